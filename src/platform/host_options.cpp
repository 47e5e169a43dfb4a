#include "platform/host_options.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tv {

namespace {
HostTime parse_clock(const std::string& s) {
  HostTime t;
  int h = 0, m = 0, sec = 0;
  char tail = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &h, &m, &sec, &tail) != 6 ||
      t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 ||
      sec > 59)
    throw OptionError("--clock wants \"YYYY-MM-DD HH:MM:SS\", not \"" + s + "\"");
  t.seconds = h * 3600.0 + m * 60.0 + sec;
  return t;
}
}  // namespace

HostOptions parse_host_options(int argc, const char* const* argv) {
  HostOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw OptionError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--keys" || a == "--type") {
      if (o.script || o.keys_file) throw OptionError("give either --keys or --type, once");
      if (a == "--keys") {
        o.keys_file = value();
      } else {
        o.script = value();
      }
    } else if (a == "--dump") {
      o.dump_dir = value();
    } else if (a == "--examples") {
      o.examples_dir = value();
      if (o.examples_dir.empty()) throw OptionError("--examples wants the samples' directory");
    } else if (a == "--drive") {
      const std::string v = value();
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v.empty() ? 0 : v[0])));
      if (v.size() < 3 || v[1] != '=' || letter < 'A' || letter > 'F')
        throw OptionError("--drive wants L=DIR with L one of A-F, not \"" + v + "\"");
      o.drives.emplace_back(letter, v.substr(2));
    } else if (a == "--adapter") {
      const std::string v = value();
      static const std::pair<const char*, int> codes[] = {{"vga", 144}, {"ega", 132}, {"ega-mono", 134},
                                                           {"cga", 129}, {"mono", 0},   {"herc", 210}};
      bool found = false;
      for (const auto& [name, code] : codes)
        if (v == name) o.adapter_code = code, found = true;
      if (!found) throw OptionError("--adapter wants vga, ega, ega-mono, cga, mono or herc, not \"" + v + "\"");
    } else if (a == "--markers") {
      o.markers_file = value();
    } else if (a == "--printer") {
      o.printer_file = value();
    } else if (a == "--error-status") {
      o.error_status = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--printer-offline") {
      o.printer_offline = true;
    } else if (a == "--clock") {
      o.clock = parse_clock(value());
    } else if (a == "--sound-log") {
      o.sound_log = value();
    } else if (a == "--timeout") {
      const std::string v = value();
      char* end = nullptr;
      o.timeout_seconds = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != 0 || !(o.timeout_seconds > 0))
        throw OptionError("--timeout wants a number of seconds, not \"" + v + "\"");
    } else {
      throw OptionError("unknown option " + a + " (try --help)");
    }
  }
  return o;
}

std::string host_options_help() {
  return
      "usage: tracevue [--headless] [--keys FILE | --type SCRIPT] [--dump DIR] [--drive L=DIR]...\n"
      "                [--adapter vga|ega|ega-mono|cga|mono|herc] [--markers FILE] [--printer FILE]\n"
      "                [--printer-offline] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--sound-log FILE] [--timeout SECONDS]\n"
      "                [--examples DIR] [--error-status] [--fullscreen]\n"
      "options:\n"
      "  --headless             no window; virtual time that moves only while the program waits\n"
      "  --keys FILE            type the key script in FILE first\n"
      "  --type SCRIPT          type SCRIPT first\n"
      "  --dump DIR             NAME.txt, NAME.attr and NAME.png at each {Snap NAME} and at the end (final);\n"
      "                         the window adds NAME.window.png, the window's own pixels\n"
      "  --drive L=DIR          map drive letter A-F to a directory (others: the start directory)\n"
      "  --adapter vga|ega|ega-mono|cga|mono|herc   the display adapter (default vga)\n"
      "  --markers FILE         the three resident marker bytes (default: per user, cleared at restart)\n"
      "  --printer FILE         printer output is appended to FILE (default TRACEVUE.PRN)\n"
      "  --printer-offline      the printer is never ready\n"
      "  --clock \"YYYY-MM-DD HH:MM:SS\"   where the clock starts (default: now)\n"
      "  --sound-log FILE       one line per tone: TICK FREQUENCY_HZ DURATION_TICKS\n"
      "  --timeout SECONDS      headless: end with status 3 after this many seconds (default 60)\n"
      "  --examples DIR         run in the user's data directory ($XDG_DATA_HOME/tracevue, else\n"
      "                         ~/.local/share/tracevue), made from the samples in DIR when it is not there\n"
      "                         yet and used as it is from then on (make run does this)\n"
      "  --error-status         end with status 5 when the run showed an error report; each report shown\n"
      "                         is also one line on stderr: tracevue: error N (MESSAGE)\n"
      "  --fullscreen           the window starts full screen (Alt+Enter switches either way)\n"
      "  --help                 this text\n"
      "  --version              the program's version\n"
      "samples: the window started where there is no TRACEVUE.DSK or TRACEVUE.PAR runs as with\n"
      "  --examples PREFIX/share/tracevue/examples when the program is installed with its samples\n"
      "exit status: 0 done, 1 no window could be opened, 2 bad options, script, dump or examples directory,\n"
      "  3 timeout, 4 programming error under TRACEVUE_STRICT, 5 an error report was shown (with\n"
      "  --error-status), 6 no graphics adapter (\"Graphics Adapter Required.\", as with --adapter mono)\n"
      "environment: TRACEVUE_STRICT=1 makes a programming error end the run with status 4 instead of\n"
      "  showing error 51\n"
      "key script: characters type themselves (line ends ignored, {{ types {); tokens:\n"
      "  {Enter} {Esc} {Tab} {Backspace} {Space} {F1}..{F10} {Up} {Down} {Left} {Right} {Home} {End}\n"
      "  {PgUp} {PgDn} {Ins} {Del} {Ctrl+Left} {Ctrl+Right} {Alt+A}..{Alt+Z} {Alt+=} {Ctrl+A}..{Ctrl+Z}\n"
      "  {Code N} {Scan N} {Wait N} {Busy KEY} {Snap NAME} {Picture} {Picture NAME} {# comment}\n"
      "pictures: F12 (the window's and the page's key; {Picture} in a script) on a graphics screen saves\n"
      "  TRACEVUE-NNN.png (the screen doubled) and TRACEVUE-NNN.svg (its lines and text) in the start\n"
      "  directory; {Picture NAME} writes NAME.png and NAME.svg into the dump directory instead\n";
}

std::optional<KeyScriptReader> open_key_script(const HostOptions& o) {
  if (o.script) return KeyScriptReader(*o.script);
  if (o.keys_file) return KeyScriptReader::open_file(*o.keys_file);
  return std::nullopt;
}

std::string default_markers_file() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return std::string(dir) + "/tracevue.markers";
  return "/tmp/tracevue-" + std::to_string(getuid()) + ".markers";
}

}  // namespace tv
