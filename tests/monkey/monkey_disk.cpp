/*
 * Fills an in-memory file system with series files and turns a seed into the settings text and
 * faults of one run. The series files are built from constant seeds, so they don't vary with the
 * run's seed; just monkey_setup() depends on it. It draws its choices from one generator in source
 * order, so adding, dropping or moving a draw changes what a given seed produces from there on.
 * describe() condenses the result into one line of text.
 */
#include "monkey/monkey_disk.hpp"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace tv::test {

namespace {

// The noise sits inside the parentheses, so it grows with scale like the waves do. The last value
// gets its line_end too, which lets callers append further text directly.
std::string points_text(int count, double scale, const char* line_end, uint32_t seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 0.3);
  std::ostringstream out;
  for (int i = 0; i < count; ++i) out << scale * (std::sin(i / 9.0) + 0.5 * std::cos(i / 31.0) + noise(rng)) << line_end;
  return out.str();
}

std::string records(int count, int length) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // Bytes after the float keep the filler 0x5A: a 12-byte record holds 4 bytes of value and 8 of
    // filler. The copy below needs length to be at least 4.
    std::string rec(static_cast<size_t>(length), '\x5A');
    const float v = static_cast<float>(std::sin(i / 7.0) * 100 + i % 13);
    std::memcpy(rec.data(), &v, sizeof v);
    out += rec;
  }
  return out;
}

std::string at(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

// An entry listed twice is twice as likely. The list must not be empty, and the result refers into
// it, so a caller passing a temporary has to copy the value within the same expression.
template <class T>
const T& pick(std::mt19937& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

}  // namespace

void write_series_files(MemoryFileSystem& fs) {
  fs.make_directory(monkey_start);
  fs.write_file(at(monkey_data, "PLAIN.DAT"), points_text(1100, 1, "\r\n", 1));
  fs.write_file(at(monkey_data, "ONEHEAD.TXT"), "Daily level, station 4\r\n" + points_text(700, 40, "\r\n", 2));
  fs.write_file(at(monkey_data, "TWOHEAD.DAT"),
                "Sunspots\r\nMonthly means 1749-\r\n" + points_text(2100, 0.01, "\r\n", 3));
  fs.write_file(at(monkey_data, "LFONLY.DAT"), "Header with LF\n" + points_text(300, 5, "\n", 4) + "\x1A");
  fs.write_file(at(monkey_data, "BIG.DAT"), points_text(9000, 2, "\r\n", 5));
  fs.write_file(at(monkey_data, "COMMAS.DAT"), "1,2,3,4,5,6,7,8,-9,10,11,12,13,14,15,16,17\r\n");
  fs.write_file(at(monkey_data, "REC4.RND"), records(1500, 4));
  fs.write_file(at(monkey_data, "REC8.RND"), records(600, 8));
  // 257 * 12 + 3 = 3087 bytes, so the file ends in an incomplete record.
  fs.write_file(at(monkey_data, "REC12.RND"), records(257, 12) + "xyz");
  fs.write_file(at(monkey_data, "REC512.RND"), records(90, 512));
  fs.write_file(at(monkey_data, "TEST.GEN"),
                " 0 + 1 *COS[ .1 *(I- 0 )] + 0 *SIN[ .2 *(I- 0 )] + 0 *RAND - 0 *RAND\r\n" +
                    points_text(512, 1, "\r\n", 6));
  std::string binary;
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(rng() & 0xFF);
  fs.write_file(at(monkey_data, "BINARY.EXE"), binary);
  fs.write_file(at(monkey_data, "EMPTY.DAT"), "");
  fs.write_file(at(monkey_data, "BADITEMS.DAT"), "1\r\n2\r\nNaN\r\nabc\r\n1e\r\n--3\r\n\r\n4\r\n" + points_text(60, 1, "\r\n", 8));
  // 3.4E38 just fits a single, 1E39 is beyond it and 1E-45 lies at its smallest denormal.
  fs.write_file(at(monkey_data, "HUGE.DAT"), "1E38\r\n-3E38\r\n3.4E38\r\n1E-45\r\n0\r\n1E39\r\n" + points_text(50, 1e37, "\r\n", 9));
  std::string constant;
  for (int i = 0; i < 600; ++i) constant += "5\r\n";
  fs.write_file(at(monkey_data, "CONSTANT.DAT"), constant);
  fs.write_file(at(monkey_data, "SHORT.DAT"), "1\r\n2\r\n3\r\n");
  fs.write_file(at(monkey_data, "a long series name.txt"), points_text(400, 3, "\r\n", 10));
  fs.write_file(at(monkey_data, "SERIES/INNER.DAT"), points_text(800, 1, "\r\n", 11));
  fs.write_file(at(monkey_second, "OTHER.DAT"), points_text(520, 1, "\r\n", 12));
}

MonkeySetup monkey_setup(uint32_t seed) {
  // The product wraps at 32 bits and spreads neighbouring seeds: 0 starts the generator at 17, 1
  // at 2654435778.
  std::mt19937 rng(seed * 2654435761u + 17);
  std::uniform_int_distribution<int> pct(0, 99);
  MonkeySetup s;
  const int mode = static_cast<int>(seed % 4);
  s.adapter_code = pick(rng, std::vector<int>{144, 144, 144, 210, 132, 134, 129});
  auto number = [](double v) {
    std::ostringstream o;
    o << ' ' << v << ' ';
    return o.str();
  };
  // Braced initialisers are evaluated from left to right, so the draws follow the order of the
  // lines.
  const std::vector<std::string> lines = {
      number(mode),
      number(pick(rng, std::vector<int>{4, 16, 64, 256, 512, 512, 1024, 2048, 8192})),
      number(pick(rng, std::vector<int>{0, 0, 0, 7, 100, 1000, 99000})),
      number(pick(rng, std::vector<double>{0, 1, 1, 7.5, 1000})),
      number(pct(rng) < 20 ? 1 : 0),
      number(pick(rng, std::vector<double>{.9, .5, .99})),
      number(pct(rng) < 25 ? 1 : 0),
      number(pick(rng, std::vector<int>{0, 1, 1, 2})),
      number(pick(rng, std::vector<int>{4, 4, 8, 12, 512})),
      number(std::uniform_int_distribution<int>(1, 7)(rng)),
      number(pick(rng, std::vector<int>{3, 5, 9, 99})),
      number(std::uniform_int_distribution<int>(1, 10)(rng)),
      pct(rng) < 50 ? "SPS" : "BMD",
      pick(rng, std::vector<std::string>{"EPS", "HPL", "IBM"}),
  };
  const int broken = pct(rng);
  // One draw settles the file's state: 0 to 4 keeps five lines, 5 to 7 replaces the text below,
  // and 8 to 99 leaves it whole.
  const size_t kept = broken < 5 ? 5 : lines.size();  // a file that ends early
  for (size_t i = 0; i < kept; ++i) s.par += lines[i] + "\r\n";
  if (broken >= 5 && broken < 8) s.par = "abc\r\n\x01\x02\r\n";
  s.dsk = pct(rng) < 5 ? std::nullopt : std::optional<std::string>("B:\r\n");
  // The byte count is drawn just when the fault is on, so the draws after it shift between seeds.
  // A limit of 0 is still a limit; no limit is an empty optional.
  if (pct(rng) < 15) s.faults.disk_fills_after = std::uniform_int_distribution<int64_t>(0, 40000)(rng);
  s.faults.fail_close = pct(rng) < 5;
  s.faults.printer_offline = pct(rng) < 15;
  if (pct(rng) < 20) s.faults.printer_fails_after = std::uniform_int_distribution<int64_t>(0, 30000)(rng);
  return s;
}

std::string MonkeySetup::describe() const {
  std::ostringstream o;
  o << "adapter " << adapter_code << ", TRACEVUE.PAR [";
  for (char c : par) o << (c == '\r' ? '|' : c == '\n' ? ' ' : c);
  o << "]" << (dsk ? "" : ", no TRACEVUE.DSK");
  if (faults.disk_fills_after) o << ", disk full after " << *faults.disk_fills_after << " bytes";
  if (faults.fail_close) o << ", closes fail";
  if (faults.printer_offline) o << ", printer offline";
  if (faults.printer_fails_after) o << ", printer fails after " << *faults.printer_fails_after << " bytes";
  return o.str();
}

}  // namespace tv::test
