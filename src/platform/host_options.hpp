#pragma once
// The host options of the command line (shared by the window and the headless host).
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/host.hpp"
#include "platform/key_script.hpp"

namespace tv {

struct HostOptions {
  bool headless = false;
  bool help = false, version = false;
  std::optional<std::string> script;  // the key script text of --type
  std::optional<std::string> keys_file;  // --keys FILE: read as the run takes its keys
  std::string dump_dir;
  std::vector<std::pair<char, std::string>> drives;
  int adapter_code = 144;
  std::string markers_file;  // empty: the per-user default
  std::string printer_file = "TRACEVUE.PRN";
  bool printer_offline = false;
  std::optional<HostTime> clock;
  std::string sound_log;
  double timeout_seconds = 60;
  std::string examples_dir;  // --examples: run on the user's copy of these samples
  bool error_status = false;  // a run that showed an error report ends with error_report_status
  bool fullscreen = false;
};

// Exit statuses beyond 0-4: an error report was shown (with --error-status), and the adapter is
// one the program refuses ("Graphics Adapter Required.").
inline constexpr int error_report_status = 5, no_graphics_adapter_status = 6;

struct OptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

HostOptions parse_host_options(int argc, const char* const* argv);
std::string host_options_help();
// The key script of --type or --keys, checked whole where it can be read twice (ScriptError when
// it is malformed or cannot be read); none without either option.
std::optional<KeyScriptReader> open_key_script(const HostOptions& o);
// The default markers file: per user, in a runtime directory the system clears at restart.
std::string default_markers_file();

}  // namespace tv
