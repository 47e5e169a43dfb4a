#pragma once
// The screen dumps both hosts write: NAME.txt, NAME.attr and NAME.png in a dump directory.
#include <optional>
#include <string>
#include <utility>

namespace tv {

class Console;

// Makes the dump directory when it is missing and checks that files can be written in it: the
// reason when not, for a one-line error before the run.
std::optional<std::string> prepare_dump_directory(const std::string& dir);

// Writes the three dumps of the screen now shown; the reason when one could not be written.
std::optional<std::string> write_screen_dump(const Console& con, const std::string& dir, const std::string& name);

// The dumps of one run: nothing without a directory; the first failure is told on stderr once
// and remembered, so the run cannot end as a silent success.
class ScreenDumps {
 public:
  explicit ScreenDumps(std::string dir) : dir_(std::move(dir)) {}
  const std::string& dir() const { return dir_; }
  void write(const Console& con, const std::string& name);
  bool failed() const { return failed_; }

 private:
  std::string dir_;
  bool failed_ = false;
};

}  // namespace tv
