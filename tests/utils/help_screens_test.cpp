#include <gtest/gtest.h>

#include <string>

#include "console/cp437_text.hpp"
#include "support/test_machine.hpp"
#include "utils/help_pages.hpp"
#include "utils/information_screens.hpp"

namespace tv {
namespace {

using test::TestMachine;

struct Help {
  Help(const std::string& script, int first_page) : m(script) { m.p->menu.help_page = first_page; }
  bool run() {
    return m.run([&] { help_screens(*m.con, m.p->keys, m.p->menu.help_page, m.p->store.graph_requested, m.p->print_caption); });
  }
  int page() const { return m.p->menu.help_page; }
  std::string prev_number() const { return m.text(25, 9, 1); }
  std::string next_number() const { return m.text(25, 72, 1); }
  TestMachine m;
};

TEST(HelpScreens, FromTheGraphScreenPage2ThenLeftToPage1ThenLeftLeaves) {
  Help h("", 2);
  EXPECT_FALSE(h.run());  // waits on page 2, shown at once
  EXPECT_EQ(h.m.text(1, 25, 31), " TRACEVUE Main Graph Commands: ");
  EXPECT_EQ(h.m.attr(1, 25), 14);
  EXPECT_EQ(h.m.p->print_caption, "TRACEVUE Help Screen 2:");

  Help left("{Left}", 2);
  EXPECT_FALSE(left.run());
  EXPECT_EQ(left.page(), 1);
  EXPECT_EQ(left.m.text(1, 22, 37), " Information about Program TRACEVUE: ");
  EXPECT_EQ(left.prev_number(), "0");
  EXPECT_EQ(left.next_number(), "8");
  EXPECT_EQ(left.m.p->print_caption, "TRACEVUE Help Screen 1:");

  Help leave("{Left}{Left}", 2);
  EXPECT_TRUE(leave.run());
  EXPECT_EQ(leave.page(), 0);
}

TEST(HelpScreens, FromTheMenuRightEightTimesReachesPage9AndOnceMoreLeaves) {
  const std::string eight = "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}";
  Help h(eight, 1);
  EXPECT_FALSE(h.run());
  EXPECT_EQ(h.page(), 9);
  EXPECT_EQ(h.next_number(), "0");
  EXPECT_EQ(h.prev_number(), "8");
  EXPECT_EQ(h.m.text(1, 7, 10), " TRACEVUE ");

  Help leave(eight + "{Right}", 1);
  EXPECT_TRUE(leave.run());
  EXPECT_EQ(leave.page(), 10);
}

TEST(HelpScreens, EndLeavesEnterRepeatsTheLastArrowAndOtherKeysAreIgnored) {
  Help h("{Right}{Enter}x{F1}{Up}", 1);
  EXPECT_FALSE(h.run());
  EXPECT_EQ(h.page(), 3);
  EXPECT_EQ(h.m.text(1, 25, 30), " Special Notations on Graphs: ");

  Help end("{Right}{End}", 1);
  EXPECT_TRUE(end.run());
  EXPECT_EQ(end.page(), 2);
  // The first-page flag borrows graph_requested and leaves it 0.
  EXPECT_EQ(end.m.p->store.graph_requested, 0);
}

TEST(HelpScreens, RowTwentyFiveFrame) {
  Help h("", 5);
  EXPECT_FALSE(h.run());
  EXPECT_EQ(h.m.row(25).substr(0, 10), "\x1B Prev (4)");
  EXPECT_EQ(h.m.attr(25, 1), 14);
  EXPECT_EQ(h.m.attr(25, 9), 10);
  EXPECT_EQ(h.m.text(25, 34, 13), "End to Return");
  EXPECT_EQ(h.m.attr(25, 34), 10);
  EXPECT_EQ(h.m.attr(25, 37), 7);
  EXPECT_EQ(h.m.text(25, 71, 10), "(4) Next \x1A");
  EXPECT_EQ(h.m.attr(25, 80), 14);
  EXPECT_EQ(h.m.row(1).substr(0, 11), std::string(11, '\xCD'));
  EXPECT_EQ(h.m.attr(1, 1), 4);
}

TEST(HelpScreens, CommandLettersInLightRedAndOptionLettersInYellow) {
  Help graph("", 2);
  graph.run();
  EXPECT_EQ(graph.m.text(12, 3, 44), "Alt G   - Toggle display of crosshatch Grid.");
  EXPECT_EQ(graph.m.attr(12, 7), 12);
  EXPECT_EQ(graph.m.attr(12, 3), 7);
  EXPECT_EQ(graph.m.attr(12, 8), 7);
  EXPECT_EQ(graph.m.text(22, 3, 9), "\x18 or \x19  -");

  Help notations("", 3);
  notations.run();
  EXPECT_EQ(notations.m.text(17, 5, 6), "Alt DL");
  EXPECT_EQ(notations.m.attr(17, 9), 12);
  EXPECT_EQ(notations.m.attr(17, 10), 7);
  EXPECT_EQ(notations.m.text(5, 6, 1), "\xD7");
  EXPECT_EQ(notations.m.text(6, 6, 1), "\x12");
  EXPECT_EQ(notations.m.text(12, 10, 5), "\x1B\x1A  -");
  EXPECT_EQ(notations.m.attr(8, 16), 14);

  Help options("", 4);
  options.run();
  EXPECT_EQ(options.m.text(6, 5, 3), "(S)");
  EXPECT_EQ(options.m.attr(6, 6), 14);
  EXPECT_EQ(options.m.attr(6, 5), 7);
  EXPECT_EQ(options.m.text(9, 27, 26), " After TRACEVUE Analyses: ");
  EXPECT_EQ(options.m.text(13, 6, 1), "W");
}

TEST(HelpScreens, AltPPrintsThePageWithItsCaptionAndStaysOnIt) {
  Help h("{Alt+P}Y", 2);
  EXPECT_FALSE(h.run());
  EXPECT_EQ(h.page(), 2);
  const std::string printed = h.m.dir.read("TRACEVUE.PRN");
  EXPECT_NE(printed.find("    TRACEVUE Help Screen 2:\r\n"), std::string::npos);
  // Row 1: the double rule as dashes around the title.
  EXPECT_NE(printed.find(std::string(24, '-') + " TRACEVUE Main Graph Commands: " + std::string(25, '-') + "\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("  Alt G   - Toggle display of crosshatch Grid."), std::string::npos);
  EXPECT_EQ(printed.back(), '\x0C');
  // Still on page 2, whose rows were left as they were.
  EXPECT_EQ(h.m.text(12, 3, 5), "Alt G");
}

TEST(HelpScreens, EveryPageFitsRows2To23And80Columns) {
  for (int page = 1; page <= help_page_count; ++page) {
    const HelpPage text = help_page_text(page);
    EXPECT_LE(text.title_col + static_cast<int>(cp437(text.title).size()) - 1, 80) << page;
    ASSERT_FALSE(text.lines.empty()) << page;
    for (const HelpLine& line : text.lines) {
      const std::string t = cp437(line.text);
      EXPECT_EQ(t.find('?'), std::string::npos) << page << ": " << line.text;
      EXPECT_GE(line.row, 2) << page << ": " << line.text;
      EXPECT_LE(line.row, 23) << page << ": " << line.text;  // rows 24 and 25 are not printed
      EXPECT_LE(line.col + static_cast<int>(t.size()) - 1, 80) << page << ": " << line.text;
    }
  }
}

}  // namespace
}  // namespace tv
