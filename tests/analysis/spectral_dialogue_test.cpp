// The spectral settings dialogue: the window choice and its refusal, span and passes, lead/lag,
// and the description line.
#include "analysis/spectral_dialogue.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "analysis/analysis_screen.hpp"
#include "analysis/spectral_fixture.hpp"
#include "console/cp437_text.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

// Gives 1, 2, ..., n. The fixture takes its block length from the first series' size, so n is what
// sets the span limit in these tests: 64 points allow spans up to 21, 9 points allow 3.
std::vector<float> ramp(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 1.0f);
  return v;
}

// The dialogue over the fixture's machine and the points its analysis works on.
bool open_dialogue(SpectralFixture& s) {
  // The points are worked out at the call, so a test must set its series and settings before it
  // runs the dialogue.
  return spectral_dialogue(s.p.con, s.p.settings, s.p.analysis, s.p.store, points_to_analyse(s.p));
}

// Runs the dialogue to its end; true when it was abandoned.
bool dialogue(SpectralFixture& s) {
  // Stays false if the run stops before the dialogue returns; the expectation below then records
  // the failure, so a false result alone doesn't prove a normal end.
  bool abandoned = false;
  EXPECT_TRUE(s.run([&] { abandoned = open_dialogue(s); }));
  return abandoned;
}

// One span entry: the keys typed into the span field, possibly none, and the span expected in the
// settings afterwards.
struct SpanCase {
  const char* name;
  const char* typed;
  float stored;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; without it a failing case would print as raw bytes.
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class SpanEntry : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanEntry, IsStoredOddAndAtLeastThreeAndShownAtTheField) {
  const SpanCase& c = GetParam();
  // The leading 3 picks the Hanning window, the typed keys and first Enter fill the span field,
  // and the last Enter retains the number of passes.
  SpectralFixture s({ramp(64)}, std::string("3") + c.typed + "{Enter}{Enter}");
  // Differs from the fixture's span of 3, which is also the smallest span stored, so a kept value
  // can't be mistaken for a raised one.
  s.p.settings.window_span = 5;
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.p.settings.window_span, c.stored);
  EXPECT_EQ(s.p.settings.window_kind, 3);
  // "Specify New Span (Now 5): " and the field after it.
  EXPECT_EQ(s.text(11, 43, 26), "Specify New Span (Now 5): ");
  // The field starts at column 43 + 26 = 69 and is compared over four cells, so "7" must be
  // followed by three blanks: an 8 typed there has to be overwritten by the span really stored.
  EXPECT_EQ(s.text(11, 69, 4), unsigned_text(c.stored) + std::string(4 - unsigned_text(c.stored).size(), ' '));
  EXPECT_EQ(s.attr(11, 69), 78);
}

INSTANTIATE_TEST_SUITE_P(Spans, SpanEntry,
                         testing::Values(SpanCase{"eight_stores_seven", "8", 7}, SpanCase{"one_stores_three", "1", 3},
                                         SpanCase{"two_stores_three", "2", 3}, SpanCase{"six_stores_five", "6", 5},
                                         SpanCase{"empty_keeps_five", "", 5}, SpanCase{"zero_keeps_five", "0", 5},
                                         SpanCase{"nine_stays_nine", "9", 9}),
                         CaseName());

TEST(SpectralDialogue, SpanAboveAThirdOfTheBlockIsRefusedByTheField) {
  // N = 64: the field takes 0 .. 21; 23 sounds the tone and empties the field, then 21 goes in.
  SpectralFixture s({ramp(64)}, "323{Enter}21{Enter}4{Enter}");
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.p.settings.window_span, 21);
  EXPECT_EQ(s.p.settings.window_passes, 4);
  EXPECT_EQ(s.host.tones, 1);
  EXPECT_EQ(s.text(13, 43, 28), "Number of Passes (Now 1): 4 ");
}

TEST(SpectralDialogue, BlockTooShortForTheSpanRefusesEveryWindowButRaw) {
  // 8 \ 3 = 2 is below the span 3.
  SpectralFixture s({ramp(8)}, "37");
  EXPECT_FALSE(dialogue(s));
  // The message is looked up in the screens kept during long pauses, because the final screen need
  // not show it any more.
  const auto* refused = s.paused_with(15, 4, " Series Too Short for Span - Raw Periodograms Only ");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(attr_of(*refused, 15, 4), 158);
  EXPECT_EQ(s.host.tones, 2);
  // The refused 3 had replaced the fixture's 7, as the next test shows, so this 7 comes from the
  // second key.
  EXPECT_EQ(s.p.settings.window_kind, 7);
  EXPECT_EQ(s.p.settings.window_span, 3);
  // Raw periodograms have no span screen.
  EXPECT_EQ(s.text(9, 16, 49), " Specify New Spectral Window ('Enter' to Retain) ");
}

TEST(SpectralDialogue, RefusedWindowStaysChosenAndTheNextKeyIsAwaited) {
  SpectralFixture s({ramp(8)}, "3");
  // The script runs out while the dialogue waits for a key, so the run reports false; the helper
  // that expects a finished run can't be used here.
  EXPECT_FALSE(s.run([&] { open_dialogue(s); }));
  EXPECT_EQ(s.p.settings.window_kind, 3);
  EXPECT_EQ(s.text(15, 4, 22), " Hanning Window (3) * ");
}

TEST(SpectralDialogue, BlockOfNineTakesSpanThree) {
  SpectralFixture s({ramp(9)}, "3{Enter}{Enter}");
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.host.tones, 0);
  EXPECT_EQ(s.p.settings.window_kind, 3);
  EXPECT_EQ(s.text(12, 14, 14), "Hanning Window");
  EXPECT_EQ(s.text(12, 29, 4), cp437("═══►"));
}

TEST(SpectralDialogue, NineAndXBeepAndEndAbandons) {
  // Three keys the screen doesn't take, one tone each, then End, which adds none.
  SpectralFixture s({ramp(64)}, "9x{F1}{End}");
  s.p.settings.window_kind = 2;
  EXPECT_TRUE(dialogue(s));
  EXPECT_EQ(s.host.tones, 3);
  EXPECT_EQ(s.p.settings.window_kind, 2);
}

TEST(SpectralDialogue, WindowScreenListsTheSevenWindows) {
  SpectralFixture s({ramp(64)});
  EXPECT_FALSE(s.run([&] { open_dialogue(s); }));
  EXPECT_EQ(s.text(11, 10, 17), "(1) Tukey-Hamming");
  EXPECT_EQ(s.text(13, 10, 11), "(3) Hanning");
  EXPECT_EQ(s.text(11, 32, 10), "(4) Parzen");
  EXPECT_EQ(s.text(13, 32, 16), "(6) Daniell Unit");
  EXPECT_EQ(s.text(11, 51, 20), "(7) Raw Periodograms");
  // The bracket and the digit inside it have different attributes, so the key to press stands out.
  EXPECT_EQ(s.attr(11, 51), 31);
  EXPECT_EQ(s.attr(11, 52), 30);
}

TEST(SpectralDialogue, DigitMarksTheWindowAndEnterKeepsItWithoutTheSpanScreen) {
  SpectralFixture s({ramp(64)}, "5{Enter}{Enter}");
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.p.settings.window_kind, 5);
  SpectralFixture kept({ramp(64)}, "{Enter}");
  kept.p.settings.window_kind = 5;
  EXPECT_FALSE(dialogue(kept));
  EXPECT_EQ(kept.text(9, 16, 49), " Specify New Spectral Window ('Enter' to Retain) ");
  // Column 31 is the mark's place, left of the second column of windows; a window retained with
  // Enter gets no mark.
  EXPECT_EQ(kept.text(12, 31, 1), " ");

  SpectralFixture marked({ramp(64)}, "7");
  EXPECT_FALSE(dialogue(marked));
  // CP437 code 16, the right-pointing triangle, in the cell just left of "(7)".
  EXPECT_EQ(marked.text(11, 50, 1), "\x10");
  EXPECT_EQ(marked.attr(11, 50), 28);
}

struct LagCase {
  const char* name;
  const char* typed;
  int stored;
};
void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

class LeadLagEntry : public testing::TestWithParam<LagCase> {};

TEST_P(LeadLagEntry, NonZeroReplacesTheLeadLag) {
  const LagCase& c = GetParam();
  // The first Enter retains raw periodograms, which have no span screen, so the typed keys reach
  // the lead/lag field directly.
  SpectralFixture s({ramp(64), ramp(64)}, std::string("{Enter}") + c.typed + "{Enter}");
  s.p.analysis.first_series = 1;
  s.p.analysis.second_series = 2;
  s.p.analysis.lead_lag = 5;
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.p.analysis.lead_lag, c.stored);
  EXPECT_EQ(s.text(12, 18, 44), "Specify Lead/Lag from +10 to -10  (Now  5): ");
  std::string field = s.text(12, 62, 3);
  // Trims the padding of the three-cell field, "10 " to "10". A wholly blank field becomes empty,
  // since npos + 1 is 0, and fails the comparison instead of throwing.
  field.erase(field.find_last_not_of(' ') + 1);
  EXPECT_EQ(field, std::to_string(c.stored));
  EXPECT_EQ(s.attr(12, 62), 78);
}

INSTANTIATE_TEST_SUITE_P(Lags, LeadLagEntry,
                         testing::Values(LagCase{"zero_keeps_five", "0", 5}, LagCase{"empty_keeps_five", "", 5},
                                         LagCase{"minus_three", "-3", -3}, LagCase{"ten", "10", 10}),
                         CaseName());

TEST(SpectralDialogue, EnteredLeadLagShowsOnTheDescriptionLine) {
  SpectralFixture s({ramp(64), ramp(64)}, "{Enter}-3{Enter}");
  s.p.settings.window_kind = 3;
  s.p.analysis.first_series = 1;
  s.p.analysis.second_series = 2;
  s.p.analysis.lead_lag = 5;
  EXPECT_FALSE(dialogue(s));
  EXPECT_EQ(s.text(15, 70, 8), " Lag -3 ");
}

TEST(SpectralDialogue, LeadLagScreenNamesBothSeriesCentred) {
  SpectralFixture s({ramp(64), ramp(64)}, "{Enter}");
  // The series are swapped so that the heading must follow their roles, not the file order.
  s.p.analysis.first_series = 2;
  s.p.analysis.second_series = 1;
  EXPECT_FALSE(s.run([&] { open_dialogue(s); }));
  // 21 + 5 + 5 + 5 + 21 = 57 characters from column 40 - 28.
  EXPECT_EQ(s.text(9, 12, 57), " Specify Lead/Lag of B.DAT re: A.DAT ('Enter' to Retain) ");
  EXPECT_EQ(s.attr(9, 12), 30);
  // B.DAT begins at 12 + 21 = 33 and A.DAT at 33 + 5 + 5 = 43, each name in its own colour.
  EXPECT_EQ(s.attr(9, 33), 26);
  EXPECT_EQ(s.attr(9, 43), 27);
  EXPECT_EQ(s.text(25, 1, 80), std::string(80, ' '));
}

struct LineCase {
  const char* name;
  int lag;
  const char* at_74;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DescriptionLine : public testing::TestWithParam<LineCase> {};

TEST_P(DescriptionLine, HanningSpanFiveTwoPasses) {
  const LineCase& c = GetParam();
  // Both pairs are bright white for the frame and yellow for the values, on blue (16 + 15, 16 +
  // 14) and on red (64 + 15, 64 + 14). A new fixture for each pair keeps the first line from
  // answering for the second.
  for (const auto& [frame, value] : {std::pair{31, 30}, std::pair{79, 78}}) {
    SpectralFixture s({ramp(64)});
    s.p.settings.window_kind = 3;
    s.p.settings.window_span = 5;
    s.p.settings.window_passes = 2;
    s.p.analysis.lead_lag = c.lag;
    window_description_line(s.p.con, s.p.settings, s.p.analysis.lead_lag, frame, value);
    EXPECT_EQ(s.text(15, 4, 56), cp437(" Hanning Window (5) * 2 Passes ═════════════════════════"));
    // The length follows the number: 4 + 4 cells for " -3 ", 4 + 3 for " 3 ".
    EXPECT_EQ(s.text(15, 70, 4 + static_cast<int>(std::string(c.at_74).size())), std::string(" Lag") + c.at_74);
    EXPECT_EQ(s.attr(15, 4), frame);
    EXPECT_EQ(s.attr(15, 21), value);  // 5
    EXPECT_EQ(s.attr(15, 22), frame);
    EXPECT_EQ(s.attr(15, 26), value);  // 2
    EXPECT_EQ(s.attr(15, 70), frame);
    // The first cell of the number, which is the minus sign for -3 and the digit for 3.
    EXPECT_EQ(s.attr(15, 75), value);
  }
}

INSTANTIATE_TEST_SUITE_P(Lags, DescriptionLine,
                         testing::Values(LineCase{"lag_minus_three", -3, " -3 "}, LineCase{"lag_three", 3, " 3 "}),
                         CaseName());

TEST(SpectralDialogue, DescriptionLineOfOnePassAndOfRawPeriodograms) {
  SpectralFixture s({ramp(64)});
  s.p.settings.window_kind = 6;
  s.p.settings.window_span = 11;
  s.p.settings.window_passes = 1;
  window_description_line(s.p.con, s.p.settings, s.p.analysis.lead_lag, 31, 30);
  EXPECT_EQ(s.text(15, 4, 37), cp437(" Daniell Unit Window (11) * 1 Pass ══"));
  // The fixture's own window is raw periodograms, whose line leaves out span and passes.
  SpectralFixture raw({ramp(64)});
  window_description_line(raw.p.con, raw.p.settings, raw.p.analysis.lead_lag, 79, 78);
  EXPECT_EQ(raw.text(15, 4, 40), cp437(" Raw Periodograms ════════════════════  "));
  // The last cell of the rule: 18 characters of text and 20 of rule from column 4 end at column
  // 41, and the two cells after it stay blank.
  EXPECT_EQ(raw.attr(15, 41), 79);
}

}  // namespace
}  // namespace tv::test
