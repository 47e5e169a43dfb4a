#include "platform/key_script.hpp"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Kind = ScriptStep::Kind;

TEST(KeyScript, TokensBecomeKeys) {
  const auto s = parse_key_script("a{{\n{Enter}{F10}{Alt+P}{Alt+=}{Ctrl+C}{Code 200}{Scan 59}{Ctrl+Right}{# note}{Wait 5}{Snap x}{Busy {Esc}}");
  ASSERT_EQ(s.size(), 13u);
  EXPECT_EQ(s[0].value, 'a');
  EXPECT_EQ(s[1].value, '{');
  EXPECT_EQ(s[2].kind, Kind::raw);
  EXPECT_EQ(s[2].value, 13);
  EXPECT_EQ(s[3].value, 68);
  EXPECT_EQ(s[4].value, 25);
  EXPECT_EQ(s[5].value, 131);
  EXPECT_EQ(s[6].value, 3);
  EXPECT_EQ(s[7].value, 200);
  EXPECT_EQ(s[8].kind, Kind::scan);
  EXPECT_EQ(s[9].value, 116);
  EXPECT_EQ(s[10].kind, Kind::wait);
  EXPECT_EQ(s[11].name, "x");
  EXPECT_EQ(s[12].kind, Kind::busy);
  EXPECT_EQ(s[12].busy_kind, 1);
}

TEST(KeyScript, MalformedScriptsAreRefused) {
  for (const char* bad : {"{Enter", "{Nope}", "{F11}", "{Code 256}", "{Wait x}", "{Snap ../x}", "{Alt+1}"})
    EXPECT_THROW(parse_key_script(bad), ScriptError) << bad;
}

std::string refusal(const char* script) {
  try {
    parse_key_script(script);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(KeyScript, TheRefusalNamesWhatIsWrong) {
  EXPECT_EQ(refusal("ab{Foo}"), "unknown key script token {Foo}");
  EXPECT_EQ(refusal("{F11}"), "unknown key script token {F11}");
  EXPECT_EQ(refusal("{F01}"), "unknown key script token {F01}");
  EXPECT_EQ(refusal("{Busy {Fx}}"), "unknown key script token {Fx}");
  EXPECT_EQ(refusal("{Code 9x}"), "bad number in {Code 9x}");
  EXPECT_EQ(refusal("{Wait -1}"), "bad number in {Wait -1}");
}

}  // namespace
}  // namespace tv
