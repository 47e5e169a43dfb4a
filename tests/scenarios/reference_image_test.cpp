// Screens compared pixel by pixel with reference images: the font, the colours and the layout
// together. On a mismatch the screen as drawn is left as tests/reference/NAME-ACTUAL.png.
// To regenerate the references after a deliberate change:
//   TRACEVUE_UPDATE_REFERENCES=1 build/tracevue_tests --gtest_filter='ReferenceImage*'
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless_host.hpp"
#include "platform/png_file.hpp"
#include "platform/sharp_scale.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

const std::filesystem::path references = std::filesystem::path(TRACEVUE_SOURCE_DIR) / "tests" / "reference";

void expect_matches_reference(const std::filesystem::path& dump, const std::string& name) {
  const auto reference = references / (name + ".png");
  const auto actual = references / (name + "-ACTUAL.png");
  if (std::getenv("TRACEVUE_UPDATE_REFERENCES")) std::filesystem::copy_file(dump, reference, std::filesystem::copy_options::overwrite_existing);
  int w = 0, h = 0, rw = 0, rh = 0;
  std::vector<uint8_t> px, ref;
  std::array<uint32_t, 16> pal{}, ref_pal{};
  ASSERT_TRUE(read_indexed_png(dump.string(), w, h, px, pal)) << dump;
  ASSERT_TRUE(read_indexed_png(reference.string(), rw, rh, ref, ref_pal)) << reference;
  const bool same = w == rw && h == rh && pal == ref_pal && px == ref;
  if (same) {
    std::filesystem::remove(actual);
  } else {
    std::filesystem::copy_file(dump, actual, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(same) << name << " differs from its reference; see " << actual;
}

TEST(ReferenceImage, MainMenu) {
  TempDir dir;
  write_start_files(dir);
  ASSERT_EQ(run_tracevue(dir.path(), "{Snap menu}"), 0);
  expect_matches_reference(dir.path() / "dump" / "menu.png", "main_menu");
}

TEST(ReferenceImage, FlowChart) {
  TempDir dir;
  write_start_files(dir);
  ASSERT_EQ(run_tracevue(dir.path(), "F{Snap flow}"), 0);
  expect_matches_reference(dir.path() / "dump" / "flow.png", "flow_chart");
}

// The real window on a virtual X display. At a {Snap} the window host writes the headless dumps
// and NAME.window.png, the pixels read back from its renderer; they must be the headless PNG of
// the same screen sharply scaled to the window's 4:3 area, pixel for pixel. Skipped without
// xvfb-run.
struct WindowCase {
  const char* name;
  int display_w, display_h;  // the virtual display; the window opens at 640 x 480 times what fits
  int window_w, window_h;  // the 4:3 area the picture fills
  const char* args = "";
  bool alt_enter = false;  // typed into the window before the first snap
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowPicture : public testing::TestWithParam<WindowCase> {};

int run_in_window(const std::filesystem::path& dir, const WindowCase& c, const std::string& script) {
  std::ofstream(dir / "script.keys", std::ios::binary) << script;
  std::string program = "'" TRACEVUE_BINARY "' --keys script.keys --dump dump"
                        " --markers markers --printer printer.prn --clock '1988-05-01 10:00:00' " +
                        std::string(c.args) + " >stdout.txt 2>stderr.txt </dev/null";
  // Alt+Enter typed into the window while the script's first {Wait} holds the menu.
  if (c.alt_enter)
    program = "sh -c \"" + program + " & p=\\$!; xdotool search --sync --name TRACEVUE windowfocus --sync key alt+Return"
              " >/dev/null 2>&1; wait \\$p\"";
  const std::string cmd = "cd '" + dir.string() + "' && TRACEVUE_STRICT=1 LSAN_OPTIONS=suppressions=" TRACEVUE_SOURCE_DIR
                          "/tests/lsan.supp:print_suppressions=0 timeout 40 xvfb-run -a -s '-screen 0 " +
                          std::to_string(c.display_w) + "x" + std::to_string(c.display_h) + "x24' " + program;
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_P(WindowPicture, IsTheHeadlessScreenSharplyScaled) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const WindowCase& c = GetParam();
  if (c.alt_enter && std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  TempDir dir;
  write_start_files(dir);
  // The menu, and the main menu's help page 1; then Esc and a key end the program.
  const std::string hold = c.alt_enter ? "{Wait 55}" : "";
  ASSERT_EQ(run_in_window(dir.path(), c, hold + "{Snap menu}H{Snap help}{End}{Esc}x"), 0) << dir.read("stderr.txt");
  for (const std::string snap : {"menu", "help"}) {
    const auto dump = dir.path() / "dump";
    int w = 0, h = 0, ww = 0, wh = 0;
    std::vector<uint8_t> indices;
    std::array<uint32_t, 16> palette{};
    std::vector<uint32_t> shown;
    ASSERT_TRUE(read_indexed_png((dump / (snap + ".png")).string(), w, h, indices, palette)) << snap;
    ASSERT_TRUE(read_rgb_png((dump / (snap + ".window.png")).string(), ww, wh, shown)) << snap;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    ASSERT_EQ(ww, c.window_w) << snap;
    ASSERT_EQ(wh, c.window_h) << snap;
    std::vector<uint32_t> rgb(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) rgb[i] = palette[indices[i] & 15];
    const std::vector<uint32_t> expected = sharp_scale(rgb, w, h, ww, wh);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != shown[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << snap << ": first at x " << first % static_cast<size_t>(ww) << " y "
                             << first / static_cast<size_t>(ww);
  }
  // The text dumps are the headless host's, row for row (the clock's row may be a second on).
  TempDir headless;
  write_start_files(headless);
  ASSERT_EQ(run_tracevue(headless.path(), "{Snap menu}H{Snap help}"), 0);
  for (const std::string snap : {"menu.txt", "menu.attr", "help.txt", "help.attr"}) {
    for (int row = 1; row <= 25; ++row) {
      if (row == 21 && snap.rfind("menu", 0) == 0) continue;
      EXPECT_EQ(dump_line(dir.path(), snap, row), dump_line(headless.path(), snap, row)) << snap << " row " << row;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dump" / "final.txt"));
}

const WindowCase window_cases[] = {
    {"window_640x480", 1024, 768, 640, 480},
    {"window_1280x960", 1600, 1200, 1280, 960},
    // Full screen on a wide display: the picture letterboxed in the middle, and as sharp.
    {"fullscreen_1280x800", 1280, 800, 1066, 800, "--fullscreen"},
    {"alt_enter_1280x800", 1280, 800, 1066, 800, "", true},
};
INSTANTIATE_TEST_SUITE_P(ReferenceImage, WindowPicture, testing::ValuesIn(window_cases), CaseName());

}  // namespace
}  // namespace tv::test
