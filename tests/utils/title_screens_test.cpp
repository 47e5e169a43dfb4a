#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_machine.hpp"
#include "utils/information_screens.hpp"

namespace tv {
namespace {

using test::TempDir;
using test::MachineOptions;
using test::TestMachine;

struct Tone {
  double hz, ticks;
};

std::vector<Tone> tones(const std::string& log) {
  std::vector<Tone> out;
  std::istringstream in(log);
  double tick = 0, hz = 0, ticks = 0;
  while (in >> tick >> hz >> ticks) out.push_back({hz, ticks});
  return out;
}

struct Titles {
  explicit Titles(const std::string& script) : m(MachineOptions{.script = script, .tone_log = true}) {
    // As start-up leaves the screen: white on blue, cleared.
    m.con->set_colour(7, 1);
    m.con->set_text_mode();
  }
  bool run() {
    return m.run([&] { title_screens(*m.con); });
  }
  TestMachine m;
};

TEST(TitleScreens, FirstPageFrameBannerCreditsAndKeyPrompt) {
  Titles t("");
  EXPECT_FALSE(t.run());
  const TestMachine& m = t.m;
  // The last frame of the growing box.
  EXPECT_EQ(m.text(5, 5, 1), "\xC9");
  EXPECT_EQ(m.text(19, 76, 1), "\xBC");
  EXPECT_EQ(m.attr(5, 5), 28);
  // The banner: nine rows of double-line letters from column 10.
  EXPECT_EQ(m.text(8, 10, 7), "\xCD\xCD\xCD\xCB\xCD\xCD\xCD");
  EXPECT_EQ(m.text(16, 13, 1), "\xCA");
  EXPECT_EQ(m.attr(12, 13), 31);
  for (int row = 8; row <= 16; ++row) EXPECT_NE(m.text(row, 10, 63), std::string(63, ' ')) << row;
  EXPECT_EQ(m.text(17, 48, 4), "Vers");
  EXPECT_EQ(m.attr(20, 22), 31);
  EXPECT_NE(m.text(21, 31, 20), std::string(20, ' '));
  EXPECT_EQ(m.text(25, 63, 18), " Press Any Key ...");
  EXPECT_EQ(m.attr(25, 63), 10);
}

TEST(TitleScreens, OpeningRisesIn18StepsThenTheSignal) {
  Titles t("");
  t.run();
  const std::vector<Tone> log = tones(t.m.sound_log());
  ASSERT_EQ(log.size(), 18u + 5u);
  for (int k = 0; k < 18; ++k) {
    EXPECT_NEAR(log[static_cast<size_t>(k)].hz, 810 + 58 * k, 1.0) << k;
    EXPECT_NEAR(log[static_cast<size_t>(k)].ticks, 1, 0.01) << k;
  }
  const Tone signal[] = {{1800, 1}, {32767, 2}, {1800, 1}, {32767, 1}, {1800, 4}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(log[18 + i].hz, signal[i].hz, 0.5) << i;
    EXPECT_NEAR(log[18 + i].ticks, signal[i].ticks, 0.01) << i;
  }
}

TEST(TitleScreens, SecondAndThirdPagesThenReturn) {
  Titles second("{Space}");
  EXPECT_FALSE(second.run());
  EXPECT_EQ(second.m.attr(8, 10), 31);
  EXPECT_NE(second.m.text(8, 10, 20), std::string(20, ' '));
  EXPECT_EQ(second.m.attr(1, 1), 16);  // black on blue
  for (int row : {8, 9, 10, 11, 12, 14, 16, 17, 18, 20}) EXPECT_NE(second.m.text(row, 10, 1), " ") << row;
  EXPECT_EQ(second.m.text(25, 63, 18), " Press Any Key ...");

  Titles third("{Space}{Space}");
  EXPECT_FALSE(third.run());
  for (int row : {10, 11, 12, 13, 14, 16}) EXPECT_NE(third.m.text(row, 9, 1), " ") << row;
  EXPECT_EQ(third.m.text(15, 9, 60), std::string(60, ' '));
  EXPECT_NE(third.m.row(10).find("rely on"), std::string::npos);

  Titles done("{Space}{Space}{Space}");
  EXPECT_TRUE(done.run());
  EXPECT_EQ(done.m.con->foreground(), 7);
  EXPECT_EQ(done.m.con->background(), 0);
}

}  // namespace
}  // namespace tv
