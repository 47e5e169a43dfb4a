// A headless run of 1,000 scripted keys on the main menu (C cycles the display mode, F1 sounds
// the alert), from program start to the end of the script.
#include <benchmark/benchmark.h>

#include <string>

#include "program/entries.hpp"
#include "support/test_machine.hpp"

namespace {

void BM_MenuThousandKeys(benchmark::State& state) {
  std::string script;
  for (int i = 0; i < 1000; ++i) script += (i % 10 == 9) ? "{F1}" : "C";
  for (auto _ : state) {
    tv::test::TestMachine m(script);
    tv::test::write_start_files(m.dir);
    m.run([&] { tv::run(*m.p); });
  }
}
BENCHMARK(BM_MenuThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
