// A programming error that reaches the trampoline: error 51 for the user, the exception named
// on stderr, and under the strict switch the end of the run.
#include <gtest/gtest.h>

#include <stdexcept>

#include "program/entries.hpp"
#include "program/program.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

TEST(Trampoline, InternalErrorIsErrorFiftyOneWithTheExceptionOnStderr) {
  TestMachine m("x");
  m.p->strict = false;
  m.p->errors.error_handler_in_force = Handler::analysis;
  Entry next = Entry::exit;
  testing::internal::CaptureStderr();
  m.run([&] {
    try {
      throw std::logic_error("planted fault");
    } catch (const std::exception& e) {
      next = internal_error_reached(*m.p, e);
    }
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("internal error: planted fault"), std::string::npos) << err;
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # 51");
}

TEST(Trampoline, StrictSwitchLetsTheInternalErrorEndTheRun) {
  TestMachine m("x");
  testing::internal::CaptureStderr();
  EXPECT_THROW(
      {
        try {
          throw std::logic_error("planted fault");
        } catch (const std::exception& e) {
          internal_error_reached(*m.p, e);
        }
      },
      std::logic_error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("planted fault"), std::string::npos);
}

}  // namespace
}  // namespace tv::test
