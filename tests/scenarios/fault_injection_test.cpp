// Faults from outside while the whole program runs: a printer that stops part way through a
// screen copy, a disk that fills while a results file is written, a series file that is cut
// short or removed between two drawings, and a settings save whose close fails. Each ends in the
// program's own report, and what was on the disk before stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/file_system_memory.hpp"
#include "platform/headless/headless_host.hpp"
#include "program/entries.hpp"
#include "program/program.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// A headless host whose printer takes only so many bytes before it faults (once; then it is
// back), and which can change the disk before a given key of the script.
class FaultHost final : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void wait(Console& con, uint32_t max_ticks) override {
    if (const auto it = before_key.find(keys_); it != before_key.end()) it->second();
    ++keys_;
    HeadlessHost::wait(con, max_ticks);
  }
  bool printer_ready() override { return true; }
  PrinterResult printer_write(std::string_view bytes) override {
    if (printer_budget && printed.size() + bytes.size() > static_cast<size_t>(*printer_budget)) {
      printer_budget.reset();
      ++faults;
      return PrinterResult::device_fault;
    }
    printed += bytes;
    return PrinterResult::printed;
  }
  // The title screen was shown before.
  std::array<uint8_t, 3> read_markers() override { return {0, 0, ':'}; }
  void write_markers(const std::array<uint8_t, 3>&) override {}

  std::map<int, std::function<void()>> before_key;  // by the key's index in the script
  std::optional<int64_t> printer_budget;
  std::string printed;
  int faults = 0;

 private:
  int keys_ = 0;
};

// Display mode 3, N 512, ASCII files without header lines.
const std::string par = " 3 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

std::string numbered_points(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += std::to_string(i / 100.0) + "\r\n";
  return out;
}

// The whole program over a disk in memory: TRACEVUE.DSK and TRACEVUE.PAR in /tracevue, drive B
// in /data holding LEVEL.DAT.
struct FaultRun {
  explicit FaultRun(const std::string& script)
      : disk(laid_out_disk()),
        m(with_host<FaultHost>(MachineOptions{
            .script = script, .file_system = disk, .start_directory = "/tracevue", .drives = {{'B', "/data"}}})),
        host(&m.host_as<FaultHost>()),
        con(m.con.get()),
        p(m.p.get()) {}
  static std::shared_ptr<MemoryFileSystem> laid_out_disk() {
    auto d = std::make_shared<MemoryFileSystem>();
    d->write_file("/tracevue/TRACEVUE.DSK", "B:\r\n");
    d->write_file("/tracevue/TRACEVUE.PAR", par);
    d->write_file("/data/LEVEL.DAT", numbered_points(1024));
    return d;
  }
  // Runs until the script is used up (false) or the program ends (true).
  bool go() {
    return m.run([&] { run(*p); });
  }
  std::string text(int r, int c, int n) const { return con->read_screen(r, c, n); }
  std::string file(const std::string& path) const { return disk->read_file(path).value_or("<none>"); }
  // The names in a directory: whatever a writer left there shows.
  std::vector<std::string> names_in(const std::string& dir) const {
    std::vector<DirectoryEntry> entries;
    disk->list(dir, entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
  }
  bool exists(const std::string& path) const { return disk->read_file(path).has_value(); }

  std::shared_ptr<MemoryFileSystem> disk;
  TestMachine m;
  FaultHost* host;
  Console* con;
  Program* p;
};

constexpr const char* to_graph = "I{Enter}{Enter}G";  // the directory, LEVEL.DAT, graph it
constexpr const char* first_words = "Program TRACEVUE";  // every results file starts so

// ---- the printer

TEST(FaultInjection, PrinterFailingMidCopyEndsTheCopyAndTheGraphScreenGoesOn) {
  // The second copy, with the printer back, shows the graph and its data were kept.
  FaultRun t(std::string(to_graph) + "{Alt+P}Y{Alt+P}Y");
  t.host->printer_budget = 700;
  EXPECT_FALSE(t.go());
  EXPECT_EQ(t.host->faults, 1);
  EXPECT_TRUE(t.con->graphics_mode());
  EXPECT_EQ(t.p->errors.error_handler_in_force, Handler::analysis);  // the graph screen's own
  for (int col = 64; col <= 73; ++col) EXPECT_EQ(t.con->gfx().read_cell(30, col).ch, ' ') << col;
  EXPECT_EQ(t.p->store.file_count, 1);
  EXPECT_FLOAT_EQ(t.p->store.series_values(1, 3), 0.03f);
  const size_t first = t.host->printed.find("Program TRACEVUE");
  const size_t second = t.host->printed.find("Program TRACEVUE", first + 1);
  ASSERT_NE(second, std::string::npos) << "the second copy did not start";
  EXPECT_LE(second, 700u);  // the first copy stopped at the fault
  EXPECT_GT(t.host->printed.size() - second, 10 * second) << "the second copy is whole";
}

// ---- the results writer

// From the graph: Alt W, prefix RUN, drive B, no subdirectory, then the keys given.
std::string write_block(const std::string& then) { return std::string(to_graph) + "{Alt+W}RUN{Enter}B{Enter}" + then; }

TEST(FaultInjection, DiskFillingWhileAResultsFileIsWrittenIsReportedAndKeepsTheLinesWritten) {
  FaultRun t(write_block("W"));
  t.disk->fill_after(3000);
  EXPECT_FALSE(t.go());
  EXPECT_EQ(t.text(10, 27, 28), "TRACEVUE Analysis Error # 61");
  EXPECT_EQ(t.text(12, 30, 15), "     Disk Full.");
  const std::string kept = t.file("/data/RUN.DAT");
  EXPECT_EQ(kept.rfind(first_words, 0), 0u);
  EXPECT_EQ(kept.size(), 3000u);
}

TEST(FaultInjection, DiskFillingWhileAFileIsReplacedKeepsTheOldFileWhole) {
  FaultRun t(write_block("YWx"));
  t.disk->write_file("/data/RUN.DAT", "old bytes\r\n");
  t.disk->fill_after(3000);
  EXPECT_FALSE(t.go());
  EXPECT_EQ(t.p->errors.error_number, err::disk_full);
  EXPECT_EQ(t.file("/data/RUN.DAT"), "old bytes\r\n");
  EXPECT_EQ(t.names_in("/data"), (std::vector<std::string>{"LEVEL.DAT", "RUN.DAT"}));
  EXPECT_EQ(t.text(25, 64, 17), "Press Any Key ...");
}

TEST(FaultInjection, DiskTooFullForTheFirstLinesLeavesNoFileAndAsksForTheNameAgain) {
  FaultRun t(write_block("Wx"));
  t.disk->fill_after(40);
  EXPECT_FALSE(t.go());
  EXPECT_EQ(t.p->errors.error_number, err::disk_full);
  EXPECT_FALSE(t.exists("/data/RUN.DAT"));
  EXPECT_EQ(t.text(10, 5, 17), "Prefix of Files: ");
}

// ---- the generator

TEST(FaultInjection, DiskFillingWhileASeriesIsGeneratedKeepsTheOldSeries) {
  FaultRun t("G{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}WTEST{Enter}");
  t.disk->write_file("/data/TEST.GEN", "old series\r\n");
  t.disk->fill_after(3000);
  EXPECT_FALSE(t.go());
  EXPECT_EQ(t.text(10, 27, 28), "TRACEVUE Analysis Error # 61");
  EXPECT_EQ(t.file("/data/TEST.GEN"), "old series\r\n");
  EXPECT_EQ(t.names_in("/data"), (std::vector<std::string>{"LEVEL.DAT", "TEST.GEN"}));
}

// ---- the series files between two drawings

TEST(FaultInjection, SeriesFileCutShortBetweenDrawingsIsDrawnAsFarAsItGoes) {
  // A new offset reads the file again.
  FaultRun t(std::string(to_graph) + "{Alt+O}1{Enter}");
  t.host->before_key[4] = [&] { t.disk->write_file("/data/LEVEL.DAT", numbered_points(100)); };
  EXPECT_FALSE(t.go());
  EXPECT_TRUE(t.con->graphics_mode());
  EXPECT_EQ(t.p->store.points_read(1), 99);
  EXPECT_FLOAT_EQ(t.p->store.series_values(1, 1), 0.02f);
}

TEST(FaultInjection, SeriesFileRemovedBetweenDrawingsIsReportedAndTheMenuKeepsTheFiles) {
  for (const std::string after : {"", "x"}) {
    FaultRun t(std::string(to_graph) + "{Alt+O}1{Enter}" + after);
    t.host->before_key[4] = [&] { t.disk->remove("/data/LEVEL.DAT"); };
    EXPECT_FALSE(t.go());
    if (after.empty()) {
      EXPECT_EQ(t.text(10, 27, 28), "TRACEVUE Analysis Error # 53");
      EXPECT_EQ(t.text(12, 28, 25), "TRACEVUE Irregular Error.");
    } else {
      EXPECT_EQ(t.text(5, 31, 20), " TRACEVUE Main Menu ");
      EXPECT_EQ(t.p->store.file_count, 1);
      EXPECT_EQ(t.p->store.file_names(1), "level.dat");
    }
  }
}

// ---- the settings save

TEST(FaultInjection, SettingsSaveFailingAtCloseIsReportedAndTheOldFileStays) {
  // S, Enter on the eight prompts of the first screen, P, Enter on the three of the second, P.
  const std::string keys = "S{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}P{Enter}{Enter}{Enter}P";
  for (const std::string after : {"", "x"}) {
    FaultRun t(keys + after);
    t.disk->fail_close(ENOSPC);
    EXPECT_FALSE(t.go());
    if (after.empty()) {
      EXPECT_EQ(t.text(10, 27, 28), "TRACEVUE Analysis Error # 61");
      EXPECT_EQ(t.text(12, 30, 15), "     Disk Full.");
    } else {
      EXPECT_EQ(t.text(5, 31, 20), " TRACEVUE Main Menu ");
    }
    EXPECT_EQ(t.file("/tracevue/TRACEVUE.PAR"), par);
    EXPECT_EQ(t.names_in("/tracevue"), (std::vector<std::string>{"TRACEVUE.DSK", "TRACEVUE.PAR"}));
  }
}

}  // namespace
}  // namespace tv::test
