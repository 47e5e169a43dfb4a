#pragma once
// The layout lives with the program state: the series folder fills it before the title lines,
// and the graph folder reads the files through the series folder.
#include "program/graph_layout.hpp"
