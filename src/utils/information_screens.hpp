#pragma once
#include <string>

namespace tv {
class Console;
struct KeyState;
void title_screens(Console& con);
void flow_chart(Console& con);
// Help from page `page`, which follows the pages turned; returns on End or when paging past the
// first or last page. first_page is the flag of the first page shown (the store's
// graph_requested serves, and is false after); print_caption names the page for Alt P.
void help_screens(Console& con, KeyState& keys, int& page, bool& first_page, std::string& print_caption);
void show_help_page(Console& con, int page);
}  // namespace tv
