#include "platform/samples_copy.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tv {

namespace fs = std::filesystem;

namespace {

// Where the user's copy of the samples lives: $XDG_DATA_HOME/tracevue, else ~/.local/share/tracevue.
std::optional<fs::path> samples_copy_directory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && fs::path(data).is_absolute()) return fs::path(data) / "tracevue";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tracevue";
  return std::nullopt;
}

// Paths the user gave stay where they were meant once the run moves to the samples' copy.
void anchor_paths(HostOptions& o, const fs::path& from) {
  auto anchor = [&](std::string& p) {
    if (!p.empty() && fs::path(p).is_relative()) p = (from / p).string();
  };
  anchor(o.dump_dir);
  anchor(o.markers_file);
  anchor(o.sound_log);
  for (auto& drive : o.drives) anchor(drive.second);
  if (o.printer_file != HostOptions{}.printer_file) anchor(o.printer_file);  // the default stays with the samples
}

}  // namespace

std::optional<fs::path> installed_samples() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const fs::path dir = exe.parent_path().parent_path() / "share" / "tracevue" / "examples";
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

// The program opens its settings files whatever their case.
bool has_settings_files(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "TRACEVUE.DSK" || name == "TRACEVUE.PAR") return true;
  }
  return false;
}

// The copy is made beside its place and renamed, so an interrupted one is never taken for the user's.
std::optional<std::string> enter_samples_copy(const fs::path& samples, HostOptions& o) {
  std::error_code ec;
  if (!fs::is_directory(samples, ec)) return "no samples directory " + samples.string();
  const auto dir = samples_copy_directory();
  if (!dir) return "neither XDG_DATA_HOME nor HOME names a place for the samples' copy";
  if (!fs::exists(*dir, ec)) {
    fs::create_directories(dir->parent_path(), ec);
    if (ec) return "cannot make " + dir->parent_path().string() + ": " + ec.message();
    const fs::path part = dir->parent_path() / (".tracevue-copy-" + std::to_string(getpid()));
    fs::remove_all(part, ec);
    fs::copy(samples, part, fs::copy_options::recursive, ec);
    // Installed or checked-out samples may be read-only; the user's copy is the user's to change.
    if (!ec)
      for (const auto& entry : fs::recursive_directory_iterator(part, ec))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (!ec) fs::rename(part, *dir, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::remove_all(part, ec);
      if (!fs::is_directory(*dir, ec)) return "cannot copy the samples to " + dir->string() + ": " + why;
    } else {
      std::fprintf(stderr, "tracevue: the samples are copied to %s; the program runs there and keeps your files\n",
                   dir->c_str());
    }
  }
  if (!fs::is_directory(*dir, ec)) return dir->string() + " is not a directory";
  const fs::path start = fs::current_path(ec);
  fs::current_path(*dir, ec);
  if (ec) return "cannot run in " + dir->string() + ": " + ec.message();
  anchor_paths(o, start);
  std::fprintf(stderr, "tracevue: running in %s\n", dir->c_str());
  return std::nullopt;
}

}  // namespace tv
