// A programming error that reaches the trampoline: error 51 for the user, the exception named
// on stderr, and under the strict switch the end of the run.
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <stdexcept>

#include "program/entries.hpp"
#include "program/program.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

TEST(Trampoline, InternalErrorIsErrorFiftyOneWithTheExceptionOnStderr) {
  TestMachine m("x");
  m.p->strict = false;
  m.p->errors.error_handler_in_force = Handler::analysis;
  Entry next = Entry::exit;
  CapturedStderr stderr_text;
  m.run([&] {
    try {
      throw std::logic_error("planted fault");
    } catch (const std::exception& e) {
      next = internal_error_reached(*m.p, e);
    }
  });
  const std::string err = stderr_text.text();
  EXPECT_NE(err.find("internal error: planted fault"), std::string::npos) << err;
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # 51");
}

TEST(Trampoline, StrictSwitchLetsTheInternalErrorEndTheRun) {
  TestMachine m("x");
  CapturedStderr stderr_text;
  EXPECT_THROW(
      {
        try {
          throw std::logic_error("planted fault");
        } catch (const std::exception& e) {
          internal_error_reached(*m.p, e);
        }
      },
      std::logic_error);
  EXPECT_NE(stderr_text.text().find("planted fault"), std::string::npos);
}

// A failure from a screen, trapped by the trampoline: the number the report shows and where the
// analysis handler goes on (the analysis menu, from an analysis).
struct Failure {
  const char* name;
  StepFunction screen;
  const char* heading;
};
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class TrappedStep : public testing::TestWithParam<Failure> {};

TEST_P(TrappedStep, ShowsTheFailuresNumberAndGoesOnWhereTheHandlerSays) {
  TestMachine m("x");
  m.p->strict = false;
  m.p->errors.error_handler_in_force = Handler::analysis;
  m.p->errors.graph_or_analysis = ErrorOrigin::analysis;
  Entry next = Entry::exit;
  {
    CapturedStderr quiet;  // the exception's name, checked above
    m.run([&] { next = trapped_step(*m.p, Entry::general_statistics, GetParam().screen); });
  }
  EXPECT_EQ(m.text(10, 27, 28), GetParam().heading);
  EXPECT_EQ(next, Entry::analysis_menu);
}

INSTANTIATE_TEST_SUITE_P(
    Trampoline, TrappedStep,
    testing::Values(Failure{"basic_error", [](Program&, Entry) -> Entry { throw BasicError(err::division_by_zero); },
                            "TRACEVUE Analysis Error # 11"},
                    Failure{"out_of_memory", [](Program&, Entry) -> Entry { throw std::bad_alloc(); },
                            "TRACEVUE Analysis Error # 7 "},
                    Failure{"programming_error", [](Program&, Entry) -> Entry { throw std::logic_error("x"); },
                            "TRACEVUE Analysis Error # 51"}),
    CaseName{});

}  // namespace
}  // namespace tv::test
