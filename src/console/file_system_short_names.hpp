#pragma once
// DOS names for the entries of a host directory. A name that already is one (up to 8
// characters, a dot and up to 3, of the characters DOS allows) keeps it; a longer or odd name,
// or the second of two names that differ only in case, gets an alias of the familiar form
// SUNSPO~1.DAT, numbered on clashes. The result depends only on the set of entries, not on the
// order the host lists them in, so a directory gives the same aliases every time.
#include <string>
#include <vector>

#include "console/file_system.hpp"

namespace tv {

// The DOS name of each entry (upper case), in the order given; names beginning with "." (hidden
// on the host) get none ("").
std::vector<std::string> short_names(const std::vector<DirectoryEntry>& entries);

}  // namespace tv
