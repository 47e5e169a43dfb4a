// Parses the host options, builds the host and the console, and runs the program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/headless/headless_host.hpp"
#include "platform/host_options.hpp"
#include "platform/samples_copy.hpp"
#include "platform/screen_dump.hpp"
#include "program/entries.hpp"
#include "program/program.hpp"
#include "shell/batch.hpp"
#ifdef TRACEVUE_HAVE_SDL
#include "platform/sdl/sdl_host.hpp"
#endif
#ifdef TRACEVUE_WEB_HOST
#include "platform/web/web_page.hpp"
#endif

#ifndef TRACEVUE_VERSION
#define TRACEVUE_VERSION "1.0.0"
#endif

#ifdef TRACEVUE_WEB_HOST
// In a browser tab: the page is the only host, and its address gives the options.
int main(int argc, char** argv) {
  return tv::run_web_page(argc, argv, [](tv::Console& con) {
    tv::Program p(con);
    tv::run(p);
  });
}
#else

namespace {

// TRACEVUE_STRICT=1: a programming error ends the run with status 4 instead of showing error 51.
bool strict_run() {
  const char* v = std::getenv("TRACEVUE_STRICT");
  return v && std::strcmp(v, "") != 0 && std::strcmp(v, "0") != 0;
}

constexpr int internal_error_status = 4;

void set_up_drives(tv::Console& con, const tv::HostOptions& o) {
  con.files().set_start_directory(std::filesystem::current_path());
  for (const auto& [letter, dir] : o.drives) con.files().map_drive(letter, dir);
}

constexpr int bad_usage_status = 2;

namespace fs = std::filesystem;

// What a run tells a script: a dump that could not be written turns a finished run into a failed
// one, and --error-status one that showed an error report.
int ended(int status, const tv::HostOptions& o, const tv::DeviceHost& host, bool dumps_failed) {
  if (status != 0) return status;
  if (dumps_failed) return bad_usage_status;
  return o.error_status && host.error_reports() > 0 ? tv::error_report_status : 0;
}

// The program ends by itself at start-up only when it refuses the adapter; everywhere else only
// the user's Esc ends it, and that is not reached before the adapter check.
bool adapter_refused(const tv::HostOptions& o) { return o.adapter_code < 128; }

int run_headless(const tv::HostOptions& o, std::optional<tv::KeyScriptReader> script) {
  tv::HeadlessHost host(o, std::move(script));
  tv::Console con(host);
  set_up_drives(con, o);
  tv::Program p(con);
  p.strict = strict_run();
  host.guard_with_watchdog(con);
  try {
    tv::run(p);
  } catch (const tv::HostExit& e) {
    if (!host.script_error().empty()) std::fprintf(stderr, "tracevue: %s\n", host.script_error().c_str());
    return ended(e.status, o, host, host.dumps_failed());
  } catch (const std::exception&) {
    return internal_error_status;  // strict: already named on stderr
  }
  host.finish(con);
  return ended(adapter_refused(o) ? tv::no_graphics_adapter_status : 0, o, host, host.dumps_failed());
}

#ifdef TRACEVUE_HAVE_SDL
constexpr double refusal_shown_seconds = 5;

int run_window(const tv::HostOptions& o, std::optional<tv::KeyScriptReader> script) {
  tv::DeviceHost devices(o);
  tv::SdlHostOptions so;
  try {
    if (script) so.script = script->rest();  // typed first; the keyboard goes on from there
  } catch (const tv::ScriptError& e) {
    std::fprintf(stderr, "tracevue: %s\n", e.what());  // a malformed token in a pipe
    return bad_usage_status;
  }
  so.dump_dir = o.dump_dir;
  so.fullscreen = o.fullscreen;
  tv::SdlHost host(&devices, std::move(so));
  if (!host.open_window()) {
    std::fprintf(stderr, "tracevue: cannot open a window (%s); try --headless\n", host.error().c_str());
    return 1;
  }
  tv::Console con(host);
  set_up_drives(con, o);
  tv::Program p(con);
  p.strict = strict_run();
  int status = 0;
  try {
    tv::run(p);
    if (adapter_refused(o)) {
      // The refusal stays on the screen for the user to read, until a key or 5 seconds.
      status = tv::no_graphics_adapter_status;
      con.idle_key(static_cast<uint32_t>(refusal_shown_seconds * tv::ticks_per_second));
    }
  } catch (const tv::HostExit& e) {
    if (status == 0) status = e.status;
  } catch (const std::exception&) {
    return internal_error_status;  // strict: already named on stderr
  }
  host.dump(con, "final");
  return ended(status, o, devices, host.dumps_failed());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "batch") == 0) return tv::run_batch(std::vector<std::string>(argv + 2, argv + argc));
  tv::HostOptions o;
  std::optional<tv::KeyScriptReader> script;
  try {
    o = tv::parse_host_options(argc, argv);
    script = tv::open_key_script(o);  // a malformed script is refused before anything starts
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tracevue: %s\n", e.what());
    return bad_usage_status;
  }
  if (o.help) {
    std::fputs(tv::host_options_help().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("tracevue %s\n", TRACEVUE_VERSION);
    return 0;
  }
  if (std::error_code ec; !o.examples_dir.empty()) {
    if (const auto error = tv::enter_samples_copy(fs::absolute(o.examples_dir, ec), o)) {
      std::fprintf(stderr, "tracevue: %s\n", error->c_str());
      return bad_usage_status;
    }
  } else if (std::error_code cwd_error; !o.headless && !tv::has_settings_files(fs::current_path(cwd_error))) {
    // The installed program started outside a working directory of its own offers its samples.
    if (const auto samples = tv::installed_samples())
      if (const auto error = tv::enter_samples_copy(*samples, o))
        std::fprintf(stderr, "tracevue: %s; running in the current directory\n", error->c_str());
  }
  if (!o.dump_dir.empty()) {
    if (const auto error = tv::prepare_dump_directory(o.dump_dir)) {
      std::fprintf(stderr, "tracevue: %s\n", error->c_str());
      return bad_usage_status;
    }
  }
  // A printer or log that is a pipe whose reader went away is a device fault, not the end.
  std::signal(SIGPIPE, SIG_IGN);
  if (o.headless) return run_headless(o, std::move(script));
#ifdef TRACEVUE_HAVE_SDL
  return run_window(o, std::move(script));
#else
  std::fprintf(stderr, "tracevue: built without the window host; use --headless\n");
  return 1;
#endif
}
#endif  // TRACEVUE_WEB_HOST
