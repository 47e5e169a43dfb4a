// A headless run of 1,000 scripted keys on the main menu (C cycles the display mode, F1 sounds
// the alert), from program start to the end of the script.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "console/console.hpp"
#include "platform/headless/headless_host.hpp"
#include "program/entries.hpp"
#include "program/program.hpp"

namespace {

void BM_MenuThousandKeys(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "tracevue-bench-menu";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "TRACEVUE.DSK", std::ios::binary) << "B:\r\n";
  std::ofstream(dir / "TRACEVUE.PAR", std::ios::binary)
      << " 3 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";
  std::ofstream(dir / "markers", std::ios::binary) << std::string("\0\0:", 3);
  std::string script;
  for (int i = 0; i < 1000; ++i) script += (i % 10 == 9) ? "{F1}" : "C";
  for (auto _ : state) {
    tv::HostOptions o;
    o.headless = true;
    o.script = script;
    o.markers_file = (dir / "markers").string();
    tv::HeadlessHost host(o);
    tv::Console con(host);
    con.files().set_start_directory(dir);
    tv::Program p(con);
    try {
      tv::run(p);
    } catch (const tv::HostExit&) {
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
