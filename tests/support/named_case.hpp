#pragma once
// Parameterised tests named by their case: a case struct with a `name` (letters, digits and
// underscores) gives the test its name, so ctest lists the same readable name on every run.
#include <gtest/gtest.h>

#include <string>

namespace tv::test {

struct CaseName {
  template <class P>
  std::string operator()(const testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

}  // namespace tv::test
