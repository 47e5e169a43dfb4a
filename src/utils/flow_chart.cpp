// The flow chart of the program's menus: the main menu in the middle, the graph screen below
// it and the analysis menu at the bottom.
#include <iterator>
#include <string>

#include "console/cp437_text.hpp"
#include "program/program.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

// Written one after another in this order.
constexpr Utf8Text flow_chart_items[] = {
    {12, 4, 31, "(     ) Send to Printer  ─┐        │        ┌─  Mark Sample Block  (     )"},
    {12, 5, 30, "Alt-P"},
    {12, 72, 30, "Alt ↔"},
    {13, 30, 31, "│    ┌───┴───┐    │"},
    {14, 4, 31, "(     ) Write to Disk    ─┼────┤       ├────┼─  Graph Transforms   (     )"},
    {14, 5, 30, "Alt-W"},
    {14, 72, 30, "Alt-_"},
    {14, 37, 26, "Graph"},
    {11, 39, 31, "│"},
    {15, 30, 31, "│    └───────┘    │"},
    {10, 4, 31, "( ) Generate Test Data   ─┘        │        └─  Escape to DOS      (   )"},
    {10, 5, 30, "G"},
    {10, 72, 28, "Esc"},
    {16, 14, 31, "┌───────────────┴─────────────────┴────────────────┐"},
    {9, 30, 31, "│  └─────┬─────┘  │"},
    {8, 4, 31, "( ) Change Data Disk     ─┼──┤           ├──┼─  Set Prog Defaults  ( )"},
    {8, 5, 30, "D"},
    {8, 35, 26, "Main Menu"},
    {8, 72, 30, "S"},
    {7, 30, 31, "│  ┌─────┴─────┐  │"},
    {17, 14, 31, "│                                                  │"},
    {17, 33, 26, "Analysis Menu"},
    {17, 48, 31, "(     )"},
    {17, 49, 30, "Alt-A"},
    {6, 4, 31, "( ) Change Display Mode  ─┐        │        ┌─  Show Help Screens  ( )"},
    {18, 14, 31, "│                                                  │"},
    {19, 14, 31, "│ ( ) Autocorrelation       ( ) General Statistics │"},
    {19, 17, 30, "A"},
    {19, 43, 30, "G"},
    {6, 5, 30, "C"},
    {6, 72, 158, "H"},
    {20, 14, 31, "│ ( ) Cross-Correlation     ( ) Spectral Analysis  │"},
    {20, 17, 30, "C"},
    {20, 43, 30, "S"},
    {5, 39, 31, "│"},
    {4, 31, 31, "Name Input Files ( )"},
    {21, 14, 31, "│        ( ) Topographic (Moment) Analysis         │"},
    {21, 24, 30, "T"},
    {4, 49, 30, "I"},
    {23, 14, 31, "│                    ( ) Help                      │"},
    {23, 36, 158, "H"},
    {22, 14, 31, "│                                                  │"},
    {24, 14, 31, "└──────────────────────────────────────────────────┘"},
};

static_assert(std::size(flow_chart_items) == 43);

}  // namespace

void flow_chart(Console& con) {
  con.set_colour(7, 0);
  con.clear_screen();
  con.draw_box(3, 1, 25, 80, 32, 16, 20);
  con.print_at(1, 1, 4, std::string(80, '\xCD'));
  con.print_at(1, 24, 14, " Flow Chart for Program TRACEVUE: ");
  draw_utf8_texts(con, flow_chart_items);
  wait_any_key(con);
}

}  // namespace tv
