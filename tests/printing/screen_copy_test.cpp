#include "printing/screen_copy.hpp"

#include <gtest/gtest.h>

#include "program/credit.hpp"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "printing/screen_printing.hpp"
#include "platform/print_decoder.hpp"
#include "support/error_of.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv {
namespace {

using test::MachineOptions;
using test::TempDir;
using test::TestMachine;
using test::with_host;

const std::string esc = "\x1B", line_end = "\r\n";

// A headless host that notes the status row whenever the program lets time pass or waits, so
// messages that stand only during a delay can be seen.
struct WatchingHost : HeadlessHost {
  using HeadlessHost::HeadlessHost;
  void sleep(Console& con, double ticks) override {
    note(con);
    HeadlessHost::sleep(con, ticks);
  }
  void wait(Console& con, uint32_t max_ticks) override {
    note(con);
    HeadlessHost::wait(con, max_ticks);
  }
  void note(const Console& con) {
    if (con.graphics_mode()) {
      std::string text;
      for (int col = 64; col <= 73; ++col) {
        const int ch = con.gfx().read_cell(status_row, col).ch;
        text += ch < 0 ? '?' : static_cast<char>(ch);
      }
      if (seen.empty() || seen.back() != text) seen.push_back(text);
      colour = con.gfx().read_cell(status_row, 64).colour;
      if (text == "* PRINT * ") printed_screen = con.gfx().pixels();
    }
  }
  // A printer that takes only so many bytes, then signals a device fault.
  PrinterResult printer_write(std::string_view bytes) override {
    if (budget < bytes.size()) return PrinterResult::device_fault;
    budget -= bytes.size();
    return HeadlessHost::printer_write(bytes);
  }
  bool showed(const std::string& text) const {
    for (const std::string& s : seen)
      if (s == text.substr(0, 10)) return true;
    return false;
  }
  int status_row = 25;
  size_t budget = SIZE_MAX;
  int colour = -1;
  std::vector<std::string> seen;
  std::vector<uint8_t> printed_screen;  // the pixels while "* PRINT *" stands, as they are copied
};

// A graphics screen of a display mode, a printer type, and the keys the copy will read.
struct Copy {
  Copy(int mode, const std::string& type, const std::string& script = "Y", bool offline = false,
       const std::string& printer = "")
      : m(with_host<WatchingHost>(
            MachineOptions{.script = script, .tone_log = true, .printer_offline = offline, .printer_file = printer})),
        host(&m.host_as<WatchingHost>()),
        con(m.con.get()),
        p(m.p.get()) {
    host->status_row = mode == 3 ? 30 : 25;
    p->settings.display_mode = mode;
    p->settings.printer_type = type;
    con->set_graphics_mode(mode);
  }
  // False when the key script ran out while the copy waited.
  bool copy() {
    return m.run([&] { screen_copy(*con, p->settings, p->graph.status_row); });
  }
  std::string printed() const { return m.dir.read("TRACEVUE.PRN"); }
  std::string status_text() const {
    std::string text;
    for (int col = 64; col <= 73; ++col) text += static_cast<char>(con->gfx().read_cell(host->status_row, col).ch);
    return text;
  }
  int last_row() const { return con->gfx().height() - 1; }
  // Frequency and ticks of each tone sounded.
  std::vector<std::string> tones() const { return m.tones(); }

  TestMachine m;
  WatchingHost* host;
  Console* con;
  Program* p;
};

std::string expected_header(const std::string& mode_name) {
  const std::string tab5(4, ' ');
  return tab5 + "Program TRACEVUE" + std::string(35, ' ') + credit_text + line_end + tab5 +
         "Graphical Analysis of Time Series Data" + std::string(22, ' ') + "Ver 1.0 - 5/88" + line_end + line_end +
         tab5 + "Screen Copy: " + mode_name + line_end + tab5 + std::string(74, '_') + line_end;
}

// A picture with something in every corner, lines in several colours, and text.
void draw_picture(GraphicsScreen& g) {
  const int last = g.height() - 1;
  g.set_pixel(0, last, 15);  // the bottom-left corner is the printed picture's first dot
  g.set_pixel(639, 0, 9);
  g.draw_line(0, 0, 639, last, 14);
  g.draw_line(100, 10, 100, last - 10, 3);
  g.draw_line(5, 7, 630, 7, 12, 0xF0F0);
  for (int x = 300; x < 340; ++x)
    for (int y = 40; y < 43; ++y) g.set_pixel(x, y, x % 3 == 0 ? 2 : 7);
  const char* text = "Offset: 1024";
  for (int i = 0; text[i] != 0; ++i) g.draw_char(3, 20 + i, static_cast<uint8_t>(text[i]), 11);
}

TEST(ScreenCopy, EpsonInMode0SendsEightyBandsOfEveryRowTwice) {
  Copy t(0, "EPS");
  t.con->gfx().set_pixel(3, 199, 1);  // band 0, bit 4, first pair
  t.con->gfx().set_pixel(15, 0, 1);   // band 1, bit 0, last pair
  ASSERT_TRUE(t.copy());
  const std::string out = t.printed();
  const std::string header = expected_header("CGA Graphics (200 X 640)");
  ASSERT_EQ(out.substr(0, header.size()), header);
  size_t at = header.size();
  EXPECT_EQ(out.substr(at, 5), esc + "A\x08" + line_end);
  at += 5;
  const std::string band_start = std::string(7, ' ') + esc + "K\x90\x01";
  for (int band = 0; band < 80; ++band) {
    ASSERT_EQ(out.substr(at, band_start.size()), band_start) << "band " << band;
    std::string image(400, '\0');
    if (band == 0) image[0] = image[1] = '\x10';
    if (band == 1) image[398] = image[399] = '\x01';
    if (band <= 1) {
      EXPECT_EQ(out.substr(at + band_start.size(), 400), image) << "band " << band;
    }
    at += band_start.size() + 400;
    ASSERT_EQ(out.substr(at, 2), line_end) << "band " << band;
    at += 2;
  }
  EXPECT_EQ(out.substr(at), esc + "A\x0C\x0C");  // wide spacing, then the form feed
  EXPECT_EQ(t.con->printer_sink().width(), 80);
}

TEST(ScreenCopy, IbmInMode3StartsBandsAtColumn1AndFollowsEachSpacingWithEsc2) {
  Copy t(3, "IBM");
  t.con->gfx().set_pixel(632, 0, 5);
  ASSERT_TRUE(t.copy());
  const std::string out = t.printed();
  const std::string header = expected_header("VGA Graphics (480 X 640)");
  ASSERT_EQ(out.substr(0, header.size()), header);
  size_t at = header.size();
  EXPECT_EQ(out.substr(at, 7), esc + "A\x08" + esc + "2" + line_end);
  at += 7;
  const std::string band_start = esc + "K\xE0\x01";
  for (int band = 0; band < 80; ++band) {
    ASSERT_EQ(out.substr(at, 4), band_start) << "band " << band;
    std::string image(480, '\0');
    image[479] = '\x80';
    if (band == 79) {
      EXPECT_EQ(out.substr(at + 4, 480), image);
    }
    ASSERT_EQ(out.substr(at + 484, 2), line_end) << "band " << band;
    at += 486;
  }
  EXPECT_EQ(out.substr(at), esc + "A\x0C" + esc + "2\x0C");
}

TEST(ScreenCopy, LaserJetInMode2SendsA44ByteRasterRowPerColumnEndingAtRow5) {
  Copy t(2, "HPL");
  for (int y = 0; y <= 349; ++y) t.con->gfx().set_pixel(1, y, 4);
  t.con->gfx().set_pixel(2, 349, 4);
  t.con->gfx().set_pixel(2, 0, 4);
  ASSERT_TRUE(t.copy());
  const std::string out = t.printed();
  const std::string header = expected_header("EGA Graphics (350 X 640)");
  ASSERT_EQ(out.substr(0, header.size()), header);
  size_t at = header.size();
  const std::string start = esc + "*p510x375Y" + esc + "*t75R" + esc + "*r1A" + line_end;
  EXPECT_EQ(out.substr(at, start.size()), start);
  at += start.size();
  const std::string row_command = esc + "*b44W";
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(out.substr(at, row_command.size()), row_command) << "row " << x;
    std::string row(44, '\0');
    if (x == 1) row = std::string(43, '\xFF') + '\xFC';  // the last byte: rows 5 .. 0, then two white bits
    if (x == 2) row[0] = '\x80', row[43] = '\x04';
    if (x <= 2) {
      EXPECT_EQ(out.substr(at + row_command.size(), 44), row) << "row " << x;
    }
    at += row_command.size() + 44;
  }
  EXPECT_EQ(out.substr(at), esc + "*rB" + esc + "E" + line_end);
}

TEST(ScreenCopy, LaserJetInMode1FillsTwoBitsPerPixel) {
  Copy t(1, "HPL");
  t.con->gfx().set_pixel(0, 199, 6);  // first byte, bits 7-6
  t.con->gfx().set_pixel(0, 194, 6);  // second byte, bits 5-4
  t.con->gfx().set_pixel(0, 0, 6);    // the 50th byte holds rows 3 .. 0: bits 1-0
  ASSERT_TRUE(t.copy());
  const std::string out = t.printed();
  const std::string start = esc + "*p400x375Y" + esc + "*t75R" + esc + "*r1A" + line_end + esc + "*b50W";
  const size_t at = out.find(start);
  ASSERT_NE(at, std::string::npos);
  std::string row(50, '\0');
  row[0] = '\xC0', row[1] = '\x30', row[48] = '\x00', row[49] = '\x03';
  EXPECT_EQ(out.substr(at + start.size(), 50), row);
  EXPECT_EQ(out.size() - at, start.size() - 6 + 640 * (6 + 50) + 4 + 2 + 2);
}

TEST(ScreenCopy, NoAtThePromptPrintsNothingAndClearsIt) {
  Copy t(3, "EPS", "x{F1}n");
  ASSERT_TRUE(t.copy());
  EXPECT_EQ(t.printed(), "");
  EXPECT_TRUE(t.host->showed("PRT (Y/N)?"));
  EXPECT_EQ(t.host->colour, 12);
  EXPECT_EQ(t.status_text(), std::string(10, ' '));
  EXPECT_EQ(t.p->graph.status_row, 30);
}

TEST(ScreenCopy, PromptWaitsOnTheStatusRow) {
  Copy t(1, "EPS", "");
  EXPECT_FALSE(t.copy());  // waits for Y or N
  EXPECT_EQ(t.status_text(), "PRT (Y/N)?");
  EXPECT_EQ(t.con->gfx().read_cell(25, 64).colour, 12);
}

TEST(ScreenCopy, PrinterNotReadyShowsFixPtrAndPrintsNothing) {
  Copy t(2, "EPS", "y", true);
  ASSERT_TRUE(t.copy());
  EXPECT_TRUE(t.host->showed("*FIX PTR* "));
  EXPECT_FALSE(t.host->showed("* PRINT * "));
  EXPECT_EQ(t.printed(), "");
  EXPECT_EQ(t.status_text(), std::string(10, ' '));
}

TEST(ScreenCopy, InMode0TheMessagesKeepTheScreensOneColour) {
  Copy t(0, "EPS", "y");
  ASSERT_TRUE(t.copy());
  EXPECT_TRUE(t.host->showed("* PRINT *  "));
  EXPECT_EQ(t.host->colour, 1);
  EXPECT_EQ(t.con->foreground(), 7);
}

TEST(ScreenCopy, AnyOtherPrinterTypeGetsTheHeaderAndAFormFeed) {
  Copy t(2, "XYZ");
  ASSERT_TRUE(t.copy());
  EXPECT_EQ(t.printed(), expected_header("EGA Graphics (350 X 640)") + "\x0C");
}

TEST(ScreenCopy, ASecondCopyStartsItsHeaderOnALineOfItsOwn) {
  Copy t(3, "EPS", "YY");
  draw_picture(t.con->gfx());
  ASSERT_TRUE(t.copy());
  const std::string first = t.printed();
  ASSERT_TRUE(t.copy());
  EXPECT_EQ(t.printed(), first + line_end + first);
}

// A printer that faults while the copy is sent: the copy ends as with a printer that is not
// ready, and the caller goes on.
struct FaultCase {
  std::string name;
  int mode;
  std::string type;
  std::string printer;  // empty: a file that takes the bytes
  size_t budget;        // bytes it takes before the fault
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ScreenCopyFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ScreenCopyFault, EndsWithFixPtrAndTheAlertToneThenABlankField) {
  const FaultCase& c = GetParam();
  Copy t(c.mode, c.type, "Y", false, c.printer);
  t.host->budget = c.budget;
  draw_picture(t.con->gfx());
  EXPECT_EQ(test::error_of([&] { ASSERT_TRUE(t.copy()); }), 0);
  ASSERT_GE(t.host->seen.size(), 3u);
  const std::vector<std::string> shown(t.host->seen.end() - 3, t.host->seen.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"PRT (Y/N)?", "* PRINT * ", "*FIX PTR* "}));
  EXPECT_EQ(t.host->colour, 12);
  EXPECT_EQ(t.status_text(), std::string(10, ' '));
  EXPECT_EQ(t.tones(), (std::vector<std::string>{"500 1", "1000 3"}));  // the alert tone, not the done tone
  EXPECT_EQ(t.con->printer_sink().width(), 80);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCopyFault,
    testing::Values(FaultCase{"out_of_paper_at_the_header", 3, "HPL", "/dev/full", SIZE_MAX},
                    FaultCase{"device_fault_in_the_third_band", 3, "EPS", "", 1500},
                    FaultCase{"device_fault_in_a_raster_row", 1, "HPL", "", 5000}),
    test::CaseName{});

TEST(ScreenCopy, TheCopyAfterAFaultStartsAfresh) {
  Copy t(3, "EPS", "YY");
  t.host->budget = 1500;
  draw_picture(t.con->gfx());
  ASSERT_TRUE(t.copy());
  const std::string partial = t.printed();
  t.host->budget = SIZE_MAX;
  ASSERT_TRUE(t.copy());
  Copy whole(3, "EPS");
  draw_picture(whole.con->gfx());
  ASSERT_TRUE(whole.copy());
  const std::string all = t.printed(), again = whole.printed();
  ASSERT_GT(partial.size(), 1000u);
  ASSERT_LT(partial.size(), 1500u);
  EXPECT_TRUE(all.size() == partial.size() + again.size() && all.substr(partial.size()) == again)
      << "the second copy is not a whole copy: " << all.size() << " bytes after " << partial.size();
}

TEST(ScreenCopy, TonesBeforeThePromptAndAfterTheCopy) {
  Copy t(3, "EPS");
  ASSERT_TRUE(t.copy());
  EXPECT_EQ(t.tones(), (std::vector<std::string>{"500 1", "1000 1"}));
}

// Esc arrives at a chosen poll while the copy runs.
struct CancelCase {
  std::string name;
  int mode;
  std::string type;
  int polls_before;  // polls that find another key first
  size_t bytes_after_header;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class ScreenCopyCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(ScreenCopyCancel, EscStopsAtOnceWithAbortedAndNoFormFeedOrReset) {
  const CancelCase& c = GetParam();
  std::string script = "Y";
  for (int i = 0; i < c.polls_before; ++i) script += "{Busy x}";
  script += "{Busy Esc}";
  Copy t(c.mode, c.type, script);
  draw_picture(t.con->gfx());
  ASSERT_TRUE(t.copy());
  EXPECT_TRUE(t.host->showed("*ABORTED* "));
  EXPECT_EQ(t.status_text(), std::string(10, ' '));
  EXPECT_EQ(t.con->printer_sink().width(), 80);

  Copy whole(c.mode, c.type);
  draw_picture(whole.con->gfx());
  ASSERT_TRUE(whole.copy());
  const std::string out = t.printed(), full = whole.printed();
  const size_t header = expected_header(c.mode == 3 ? "VGA Graphics (480 X 640)" : "EGA Graphics (350 X 640)").size();
  // What was sent is the whole copy's beginning, up to the Esc.
  EXPECT_EQ(out.size() - header, c.bytes_after_header);
  EXPECT_EQ(out, full.substr(0, out.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCopyCancel,
    testing::Values(
        // Two bands of 480 bytes sent, then 40 bytes of the third before the Esc.
        CancelCase{"Epson_mode3_in_the_third_band", 3, "EPS", 1000, 5 + 2 * (4 + 480 + 2) + 4 + 40},
        CancelCase{"Epson_mode3_before_the_first_byte", 3, "EPS", 0, 5 + 4},
        // Ten raster rows of 6 + 44 bytes sent; the eleventh row's poll finds the Esc.
        CancelCase{"LaserJet_mode2_at_the_eleventh_row", 2, "HPL", 10, 11 + 6 + 5 + 2 + 10 * (6 + 44)}),
    test::CaseName{});

// The decoded print of a picture is the screen turned a quarter turn: screen column x is
// page row row0 + x, and screen row y page column col0 + (last row - y) x copies. The screen
// is taken as it was copied, with "* PRINT *" on its status row.
struct TurnCase {
  std::string name;
  int mode;
  std::string type;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class ScreenCopyPicture : public testing::TestWithParam<TurnCase> {};

TEST_P(ScreenCopyPicture, DecodedPageIsTheScreenTurnedAQuarterTurn) {
  const TurnCase& c = GetParam();
  Copy t(c.mode, c.type);
  draw_picture(t.con->gfx());
  ASSERT_TRUE(t.copy());
  PrintDecodeOptions no_text;
  no_text.text = false;  // the header's lines only move the head
  const std::vector<PrintedPage> pages = decode_print(t.printed(), no_text);
  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage& page = pages[0];

  int col0 = -1, row0 = -1;
  for (int y = 0; y < page.height && row0 < 0; ++y)
    for (int x = 0; x < page.width && row0 < 0; ++x)
      if (page.black(x, y)) col0 = x, row0 = y;
  ASSERT_GE(row0, 0) << "a blank page";
  const int copies = c.mode <= 1 ? 2 : 1;
  const int last = t.last_row();
  const std::vector<uint8_t>& screen = t.host->printed_screen;
  ASSERT_EQ(screen.size(), static_cast<size_t>(640 * (last + 1)));
  long screen_black = 0, mismatches = 0;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y <= last; ++y) {
      const bool on_screen = screen[static_cast<size_t>(y * 640 + x)] > 0;
      screen_black += on_screen;
      for (int k = 0; k < copies; ++k)
        if (page.black(col0 + (last - y) * copies + k, row0 + x) != on_screen && ++mismatches <= 5)
          ADD_FAILURE() << "screen (" << x << ", " << y << ") copy " << k;
    }
  EXPECT_EQ(mismatches, 0);
  long page_black = 0;
  for (uint8_t d : page.dots) page_black += d;
  EXPECT_EQ(page_black, screen_black * copies) << "dots printed outside the picture";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCopyPicture,
                         testing::Values(TurnCase{"CGA_200_lines_Epson", 0, "EPS"},
                                         TurnCase{"CGA_200_lines_IBM", 0, "IBM"},
                                         TurnCase{"CGA_200_lines_LaserJet", 0, "HPL"},
                                         TurnCase{"EGA_200_lines_Epson", 1, "EPS"},
                                         TurnCase{"EGA_200_lines_IBM", 1, "IBM"},
                                         TurnCase{"EGA_200_lines_LaserJet", 1, "HPL"},
                                         TurnCase{"EGA_350_lines_Epson", 2, "EPS"},
                                         TurnCase{"EGA_350_lines_IBM", 2, "IBM"},
                                         TurnCase{"EGA_350_lines_LaserJet", 2, "HPL"},
                                         TurnCase{"VGA_480_lines_Epson", 3, "EPS"},
                                         TurnCase{"VGA_480_lines_IBM", 3, "IBM"},
                                         TurnCase{"VGA_480_lines_LaserJet", 3, "HPL"}),
                         test::CaseName{});

}  // namespace
}  // namespace tv
