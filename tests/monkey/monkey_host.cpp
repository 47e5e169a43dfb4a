/*
 * Drives the program with random keys in place of a user. Whenever the program waits, wait() has
 * choose() read the screen and pick a fitting key, types it and lets a tick pass; an entry for a
 * field is queued whole in pending_ and handed out key by key. poll() now and then types a key
 * while the program is busy. A run ends with a HostExit, thrown when the keys are used up or when
 * too much time passes between waits, and a watchdog thread ends the process if the program stops
 * calling the host. The choices come from rng_, so they depend on the seed and on the order of the
 * program's calls.
 */
#include "monkey/monkey_host.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "console/console.hpp"

namespace tv::test {

namespace {

using Clock = std::chrono::steady_clock;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Every key the program knows, as key script tokens.
std::vector<std::string> every_token() {
  // any_key() picks from this list by index, so a change to its order or length changes what a
  // seed replays. Letters, plain or with Alt or Ctrl, fill 104 of the 153 places.
  std::vector<std::string> t;
  for (char c = 'A'; c <= 'Z'; ++c) {
    t.push_back(std::string(1, c));
    t.push_back(std::string(1, static_cast<char>(std::tolower(c))));
    t.push_back(std::string("{Alt+") + c + "}");
    t.push_back(std::string("{Ctrl+") + c + "}");
  }
  for (char c = '0'; c <= '9'; ++c) t.push_back(std::string(1, c));
  for (int f = 1; f <= 10; ++f) t.push_back("{F" + std::to_string(f) + "}");
  for (const char* k : {"{Enter}", "{Esc}", "{End}", "{Up}", "{Down}", "{Left}", "{Right}", "{PgUp}", "{PgDn}",
                        "{Home}", "{Ins}", "{Del}", "{Ctrl+Left}", "{Ctrl+Right}", "{Alt+=}", "{Backspace}",
                        "{Tab}", "{Space}", "-", ".", "+", ",", "/", "\\", ":", "*", "?", "{Code 0}", "{Code 255}"})
    t.push_back(k);
  return t;
}

// The graph screen's commands and the keys its prompts take, with how often to press each.
const std::vector<std::pair<const char*, int>>& graph_keys() {
  static const std::vector<std::pair<const char*, int>> keys = {
      {"{Alt+A}", 8}, {"{F1}", 8}, {"{F2}", 8},   {"{Right}", 10}, {"{Left}", 6}, {"{Ctrl+Right}", 3},
      {"{Ctrl+Left}", 2}, {"{Up}", 2}, {"{Down}", 2}, {"{PgUp}", 2}, {"{PgDn}", 2}, {"{Alt+=}", 1},
      {"{Alt+D}", 3}, {"{Alt+H}", 2}, {"{Alt+T}", 2}, {"{Alt+X}", 2}, {"{Alt+Z}", 2}, {"{Alt+W}", 2},
      {"{Alt+P}", 1}, {"{Alt+O}", 1}, {"{Alt+S}", 2}, {"{Alt+F}", 1}, {"{Alt+G}", 1}, {"{Alt+L}", 2},
      {"{Alt+C}", 1}, {"{Alt+V}", 1}, {"{Alt+B}", 1}, {"{Alt+N}", 2}, {"{Alt+M}", 2}, {"{End}", 3},
      {"{Esc}", 1}, {"H", 1}, {"M", 2}, {"L", 2}, {"Y", 2}, {"N", 2}, {"{Enter}", 4}, {"1", 1}, {"2", 1}};
  return keys;
}

// What a field is given: numbers the prompts ask for, names, nothing, or rubbish.
const std::vector<std::string>& field_numbers() {
  static const std::vector<std::string> n = {"0",   "1",    "2",    "3",     "4",    "5",  "7",   "8",
                                             "10",  "16",   "64",   "99",    "100",  "256", "512", "1000",
                                             "8192", "9999", "99000", ".5", ".75", ".99", "-",   "-1", "0.3"};
  return n;
}

}  // namespace

MonkeyHost::MonkeyHost(const HostOptions& options, uint32_t seed, MonkeyLimits limits)
    : HeadlessHost(options), rng_(seed), limits_(limits), seed_(seed) {
  // Being set is enough: an empty value turns the trace on too.
  trace_ = std::getenv("TRACEVUE_MONKEY_TRACE") != nullptr;
  all_tokens_ = every_token();
  // Parsing the tokens now makes one that yields no key fail here and not in the middle of a run.
  for (const std::string& t : all_tokens_) key(t);
  for (const auto& [t, w] : graph_keys()) key(t);
  last_wait_ = Clock::now();
  last_wait_ns_ = now_ns();
  // Started last, because the thread reads limits_, seed_ and last_wait_ns_ straight away.
  watchdog_ = std::thread([this] {
    // Ten seconds more than check_stall() allows, so a program that still polls or sleeps is
    // stopped by the exception first.
    const auto limit = static_cast<int64_t>((limits_.stall_seconds + 10) * 1e9);
    while (!stop_) {
      // Short naps let the destructor's join return soon after stop_ is set.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (now_ns() - last_wait_ns_ > limit) {
        std::fprintf(stderr,
                     "monkey seed %u: the program stopped reaching the host (a loop that neither waits nor "
                     "polls); replay with TRACEVUE_MONKEY_FIRST_SEED=%u TRACEVUE_MONKEY_SEEDS=1\n",
                     seed_, seed_);
        // The program's thread is stuck and cannot unwind, so the process ends here without
        // running destructors.
        _exit(3);
      }
    }
  });
}

MonkeyHost::~MonkeyHost() {
  // Must come before the join, which would otherwise wait forever on the loop.
  stop_ = true;
  watchdog_.join();
}

// Parses a token on first use and keeps the result. Just the first step is stored, so a token has
// to stand for a single key.
const MonkeyKey& MonkeyHost::key(const std::string& token) {
  auto it = keys_.find(token);
  if (it == keys_.end()) it = keys_.emplace(token, MonkeyKey{token, parse_key_script(token).at(0)}).first;
  return it->second;
}

// Takes each weight off r until r falls inside one. With I 50, i 10 and S 8, r = 55 passes I,
// leaves 5 and gives i. The weights must add up to at least 1.
const MonkeyKey& MonkeyHost::weighted(const std::vector<std::pair<const char*, int>>& keys) {
  int total = 0;
  for (const auto& [t, w] : keys) total += w;
  int r = std::uniform_int_distribution<int>(0, total - 1)(rng_);
  for (const auto& [t, w] : keys) {
    if (r < w) return key(t);
    r -= w;
  }
  return key(keys.back().first);
}

const MonkeyKey& MonkeyHost::any_key() {
  return key(all_tokens_[std::uniform_int_distribution<size_t>(0, all_tokens_.size() - 1)(rng_)]);
}

// Queues one field's keys: 40% a listed number, 20% letters and digits, 12% nothing, 10%
// punctuation, each closed by Enter or, 6 times in 100, Esc. The other 18% is a single key of any
// kind with no Enter, after which a field still open gets a new plan.
void MonkeyHost::plan_field_entry(const Console&) {
  std::uniform_int_distribution<int> pct(0, 99);
  const int kind = pct(rng_);
  auto pick = [&](const std::string& from) {
    return std::string(1, from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)]);
  };
  if (kind < 40) {
    const auto& n = field_numbers();
    for (char c : n[std::uniform_int_distribution<size_t>(0, n.size() - 1)(rng_)]) pending_.push_back(std::string(1, c));
  } else if (kind < 60) {
    const int length = std::uniform_int_distribution<int>(1, 9)(rng_);
    for (int i = 0; i < length; ++i) pending_.push_back(pick("ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789"));
  } else if (kind < 72) {
    // Enter alone.
  } else if (kind < 82) {
    const int length = std::uniform_int_distribution<int>(1, 6)(rng_);
    for (int i = 0; i < length; ++i) pending_.push_back(pick("-.,+ 09AZaz/\\:*?\"<>|~"));
    if (pct(rng_) < 30) pending_.push_back("{Backspace}");
  } else {
    pending_.push_back(any_key().token);
    return;
  }
  pending_.push_back(pct(rng_) < 6 ? "{Esc}" : "{Enter}");
}

// The order of the tests matters: queued keys go first so that an entry is not broken up, then the
// 12% of random keys, then the cursor, graphics mode and finally the text on the screen.
const MonkeyKey& MonkeyHost::choose(const Console& con) {
  std::uniform_int_distribution<int> pct(0, 99);
  if (!pending_.empty()) {
    // A copy, since pop_front() destroys the string at the front.
    const std::string t = pending_.front();
    pending_.pop_front();
    return key(t);
  }
  if (pct(rng_) < 12) {
    ++screens_seen_["any"];
    return any_key();
  }
  if (con.cursor_visible()) {
    // The directory's prefix: most often none, so the files are listed.
    if (!con.graphics_mode() && con.read_screen(1, 1, 80).find("TRACEVUE Directory Routine") != std::string::npos &&
        pct(rng_) < 80) {
      ++screens_seen_["directory prefix"];
      return key("{Enter}");
    }
    ++screens_seen_[con.graphics_mode() ? "graph field" : "field"];
    plan_field_entry(con);
    // Recurses just once, because each branch of the plan queues at least one key.
    return choose(con);
  }
  if (con.graphics_mode()) {
    ++screens_seen_["graph"];
    return weighted(graph_keys());
  }
  // The line feed keeps a phrase from matching across two rows.
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += con.read_screen(r, 1, 80) + "\n";
  note_title(screen.substr(0, 80));
  auto shows = [&](const char* text) { return screen.find(text) != std::string::npos; };
  auto one_of = [&](std::initializer_list<const char*> tokens) -> const MonkeyKey& {
    const std::vector<const char*> v(tokens);
    return key(v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)]);
  };
  if (shows("Analysis Error #")) {
    ++screens_seen_["error report"];
    return one_of({"{Enter}", "{Space}", "x"});
  }
  // Runs before a key is chosen and with none queued. The random keys above return earlier, so
  // some visits to a menu pass without this call.
  if ((shows("TRACEVUE Main Menu") || shows(" TRACEVUE Analysis Menu ") || shows("Analysis Output Options")) && at_rest)
    at_rest();
  if (shows("TRACEVUE Main Menu")) {
    ++screens_seen_["main menu"];
    return weighted({{"I", 50}, {"i", 10}, {"S", 8}, {"C", 8}, {"D", 5}, {"G", 4}, {"H", 5}, {"F", 4}, {"{Esc}", 2},
                     {"{F1}", 1}, {"x", 1}});
  }
  if (shows("Files on Drive")) {
    ++screens_seen_["directory"];
    return weighted({{"{Enter}", 35}, {"{Right}", 15}, {"{Left}", 5}, {"{Up}", 5}, {"{Down}", 5}, {"G", 22},
                     {"g", 4}, {"+", 3}, {"-", 3}, {"{Esc}", 2}, {"{F1}", 2}});
  }
  // The keys the screen names: highlighted letters "(X)" and the named keys of its prompts.
  std::vector<std::string> named;
  for (size_t i = 0; i + 2 < screen.size(); ++i)
    if (screen[i] == '(' && screen[i + 2] == ')' && std::isalnum(static_cast<unsigned char>(screen[i + 1])))
      named.push_back(std::string(1, screen[i + 1]));
  // Y/N is listed twice so that both answers are offered. "Any Key" also contains "ny Key" and so
  // adds both Enter and x.
  const std::pair<const char*, const char*> words[] = {
      {"Esc", "{Esc}"},   {"End", "{End}"},   {"Enter", "{Enter}"}, {"PgUp", "{PgUp}"}, {"PgDn", "{PgDn}"},
      {"Y/N", "Y"},       {"Y/N", "N"},       {"F1", "{F1}"},       {"Any Key", "{Enter}"}, {"+/-", "+"},
      {"+/-", "-"},       {"Home", "{Home}"}, {"ny Key", "x"}};
  for (const auto& [word, token] : words)
    if (shows(word)) named.push_back(token);
  ++screens_seen_[named.empty() ? "other" : "named keys"];
  if (named.empty()) return any_key();
  return key(named[std::uniform_int_distribution<size_t>(0, named.size() - 1)(rng_)]);
}

void MonkeyHost::note_title(const std::string& row) {
  // The title is the row's longest run of letters and blanks.
  std::string best, run;
  // The added \x01 ends the last run, which would otherwise be lost when it reaches the end of the
  // row. Among runs of equal length the first one wins.
  for (char c : row + '\x01') {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '\'') {
      run += c;
    } else {
      const size_t a = run.find_first_not_of(' '), b = run.find_last_not_of(' ');
      if (a != std::string::npos && b - a + 1 > best.size()) best = run.substr(a, b - a + 1);
      run.clear();
    }
  }
  if (best.size() > 48) best.resize(48);
  ++titles_seen_[best];
}

void MonkeyHost::note_wait() {
  last_wait_ = Clock::now();
  last_wait_ns_ = now_ns();
  polls_ = 0;
}

// Throws the same number the watchdog exits with; a run that used up its keys throws 0.
void MonkeyHost::stall(Console& con) {
  stalled_ = true;
  finish(con);
  throw HostExit{3};
}

// The time counts from the last wait(); polls and sleeps do not restart it.
void MonkeyHost::check_stall(Console& con) {
  if (Clock::now() - last_wait_ > std::chrono::duration<double>(limits_.stall_seconds)) stall(con);
}

void MonkeyHost::wait(Console& con, uint32_t max_ticks) {
  // Has to precede note_wait(), which restarts the time being checked.
  check_stall(con);
  note_wait();
  if (keys_typed_ >= limits_.keys) throw HostExit{0};
  // A loop that does something between polls (the menu clock) sees time pass now and then.
  if (max_ticks != 0 && std::uniform_int_distribution<int>(0, 99)(rng_) < 10) {
    // No key is typed on this path, so the wait does not count towards the limit.
    HeadlessHost::sleep(con, max_ticks);
    return;
  }
  const MonkeyKey& k = choose(con);
  if (trace_) {
    std::string top = con.graphics_mode() ? "(graphics)" : con.read_screen(1, 1, 80);
    std::fprintf(stderr, "%6d %-14s %s\n", keys_typed_, k.token.c_str(), top.c_str());
  }
  type_script_key(con.keyboard(), k.step);
  ++keys_typed_;
  recent_.push_back(k.token);
  if (recent_.size() > 400) recent_.pop_front();
  HeadlessHost::sleep(con, 1);
}

void MonkeyHost::poll(Console& con) {
  // The clock is read on every 256th poll only, to keep polling cheap.
  if (++polls_ % 256 == 0) check_stall(con);
  // Now and then a key arrives while the program works: End or Esc stop it, others are typed ahead.
  if (std::uniform_int_distribution<int>(0, 39999)(rng_) == 0) {
    // One third each for any key, End and Esc. These keys are not counted in keys_typed_, and
    // recent_ marks them as Busy.
    const MonkeyKey& k = std::uniform_int_distribution<int>(0, 2)(rng_) == 0 ? any_key()
                         : std::uniform_int_distribution<int>(0, 1)(rng_) == 0 ? key("{End}")
                                                                                : key("{Esc}");
    type_script_key(con.keyboard(), k.step);
    recent_.push_back("{Busy " + k.token + "}");
    if (recent_.size() > 400) recent_.pop_front();
  }
}

void MonkeyHost::sleep(Console& con, double ticks) {
  check_stall(con);
  HeadlessHost::sleep(con, ticks);
}

PrinterResult MonkeyHost::printer_write(std::string_view bytes) {
  if (printer_offline_) return PrinterResult::device_fault;
  // A refused write counts too, so the fault lasts: with a budget of 100, writes of 60 and 40
  // bytes print, and one more byte makes that write and the later ones fail.
  printed_ += static_cast<int64_t>(bytes.size());
  if (printer_budget_ && printed_ > *printer_budget_) return PrinterResult::device_fault;
  return PrinterResult::printed;
}

std::string MonkeyHost::recent_keys() const {
  std::string s;
  for (const std::string& k : recent_) s += k;
  return s;
}

}  // namespace tv::test
