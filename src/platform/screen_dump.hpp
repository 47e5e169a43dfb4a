#pragma once
// The screen dumps both hosts write: NAME.txt, NAME.attr and NAME.png in a dump directory.
#include <filesystem>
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

// The graphics screen now shown as BASE.png (palette indices, scaled 2x) and BASE.svg in dir, both
// or neither; the reason when not (a text screen is shown, a file could not be written).
std::optional<std::string> write_screen_picture(const Console& con, const std::filesystem::path& dir,
                                                const std::string& base);
// The picture key: the next NAME-NNN.png and .svg in the data directory (the start directory,
// where the settings files are); the line that tells what became of it.
std::string take_picture(Console& con);

// The dumps of one run: nothing without a directory; the first failure is told on stderr once
// and remembered, so the run cannot end as a silent success.
class ScreenDumps {
 public:
  explicit ScreenDumps(std::string dir) : dir_(std::move(dir)) {}
  const std::string& dir() const { return dir_; }
  void write(const Console& con, const std::string& name);
  // NAME.png and NAME.svg of the graphics screen; on a text screen only a line on stderr. Without
  // a name, the picture key (take_picture), its line on stderr.
  void picture(Console& con, const std::string& name);
  bool failed() const { return failed_; }

 private:
  std::string dir_;
  bool failed_ = false;
};

}  // namespace tv
