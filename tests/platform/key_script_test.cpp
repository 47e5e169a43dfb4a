#include "platform/key_script.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "support/named_case.hpp"
#include "support/test_machine.hpp"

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

TEST(KeyScript, PicturesAreTheKeyOrNamedForTheDumpDirectory) {
  const auto s = parse_key_script("{Picture}{Picture graph}");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].kind, Kind::picture);
  EXPECT_EQ(s[0].name, "");
  EXPECT_EQ(s[1].kind, Kind::picture);
  EXPECT_EQ(s[1].name, "graph");
}

TEST(KeyScript, MalformedScriptsAreRefused) {
  for (const char* bad : {"{Enter", "{Nope}", "{F11}", "{Code 256}", "{Wait x}", "{Snap ../x}", "{Alt+1}",
                          "{Picture ../x}", "{Picture .hidden}", "{Picture }", "{Pictures}"})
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

// Steps as one line each, so two readings of a script compare whole.
std::string listed(const std::vector<ScriptStep>& steps) {
  std::ostringstream out;
  for (const ScriptStep& s : steps)
    out << static_cast<int>(s.kind) << ' ' << s.value << ' ' << s.busy_kind << ' ' << s.name << '\n';
  return out.str();
}

std::vector<ScriptStep> steps_of(KeyScriptReader& reader) {
  std::vector<ScriptStep> steps;
  while (auto s = reader.next()) steps.push_back(*s);
  return steps;
}

// A pipe holding the text with its writing end closed, opened by its /dev/fd path as a user's
// `--keys /dev/stdin` or `--keys <(...)` would be.
class PipeOf {
 public:
  explicit PipeOf(const std::string& text) {
    if (::pipe(fds_) != 0) throw std::runtime_error("no pipe");
    EXPECT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds_[1]);
  }
  ~PipeOf() { ::close(fds_[0]); }
  std::string path() const { return "/dev/fd/" + std::to_string(fds_[0]); }

 private:
  int fds_[2];
};

const char* const every_kind = "ab{{{Enter}\r\n{# a comment with {braces}{F10}{Busy {Esc}}{Busy x}{Wait 7}{Snap s1}{Code 7}";

TEST(KeyScriptReader, AFileOrAPipeGivesTheStepsOfTheWholeText) {
  const std::string expected = listed(parse_key_script(every_kind));
  ASSERT_EQ(parse_key_script(every_kind).size(), 10u);  // the comment ends at its first close
  test::TempDir dir;
  KeyScriptReader file = KeyScriptReader::open_file(dir.write("s.keys", every_kind).string());
  EXPECT_TRUE(file.checked());
  EXPECT_EQ(listed(steps_of(file)), expected);  // read again from the start after the check
  PipeOf pipe(every_kind);
  KeyScriptReader stream = KeyScriptReader::open_file(pipe.path());
  EXPECT_FALSE(stream.checked());
  EXPECT_EQ(listed(stream.rest()), expected);
  KeyScriptReader text(every_kind);
  EXPECT_TRUE(text.checked());
  EXPECT_EQ(listed(steps_of(text)), expected);
}

TEST(KeyScriptReader, AFileThatCannotBeReadIsRefusedByName) {
  test::TempDir dir;
  for (const std::string& path : {(dir.path() / "missing.keys").string(), dir.path().string()}) {
    try {
      KeyScriptReader::open_file(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("cannot read key script " + path, 0), 0u) << e.what();
    }
  }
}

// What a step of reading said when it refused the script, or "accepted".
std::string refusal_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "accepted";
}

// A text or a regular file is refused whole before its first step; a pipe can be read only once,
// so its steps come up to the malformed token and the token is refused when it is reached.
TEST(KeyScriptReader, AMalformedTokenIsRefusedBeforeTheRunOrWhenAPipeReachesIt) {
  const std::string script = "ab{Enter}" + std::string(20000, 'x') + "{Nope}c";
  test::TempDir dir;
  const std::string file = dir.write("bad.keys", script).string();
  EXPECT_EQ(refusal_of([&] { KeyScriptReader::open_file(file); }), "unknown key script token {Nope}");
  EXPECT_EQ(refusal_of([&] { KeyScriptReader{script}; }), "unknown key script token {Nope}");

  PipeOf pipe(script);
  KeyScriptReader stream = KeyScriptReader::open_file(pipe.path());
  int steps = 0;
  try {
    while (stream.next()) ++steps;
    ADD_FAILURE() << "the pipe's script was accepted";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "unknown key script token {Nope}");
  }
  EXPECT_EQ(steps, 3 + 20000);
}

struct LongTokenCase {
  const char* name;
  std::string script;
  std::string refusal;  // how the refusal begins
};

void PrintTo(const LongTokenCase& c, std::ostream* os) { *os << c.name; }

class LongToken : public testing::TestWithParam<LongTokenCase> {};

// A stream whose brace is never closed is refused within a token's length instead of being held
// to its end; a comment of any length is passed over.
TEST_P(LongToken, IsRefusedPastTheLimitButACommentIsNot) {
  PipeOf pipe(GetParam().script);
  KeyScriptReader stream = KeyScriptReader::open_file(pipe.path());
  const std::string said = refusal_of([&] { stream.rest(); });
  EXPECT_EQ(said.substr(0, GetParam().refusal.size()), GetParam().refusal);
}

const std::string at_limit(KeyScriptReader::max_token, 'x');
const LongTokenCase long_tokens[] = {
    {"at_the_limit", "{" + at_limit + "}", "unknown key script token {" + at_limit + "}"},
    {"past_the_limit", "{" + at_limit + "x}", "key script: a token longer than 1024 characters"},
    {"never_closed", "{" + std::string(50000, 'x'), "key script: a token longer than 1024 characters"},
    {"long_comment", "{#" + std::string(50000, 'x') + "}ok", "accepted"},
    {"comment_never_closed", "{#" + std::string(50000, 'x'), "key script: \"{\" without \"}\""},
};
INSTANTIATE_TEST_SUITE_P(KeyScriptReader, LongToken, testing::ValuesIn(long_tokens), test::CaseName());

}  // namespace
}  // namespace tv
