#include "console/dos_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "console/basic_error.hpp"
#include "console/file_system_short_names.hpp"
#include "console/number_text.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr size_t max_text = 255;  // longest string the program's texts can hold; a longer item is 13
constexpr size_t buffer_size = 64 * 1024;
constexpr int data_end = -1;
constexpr int ctrl_z = 26;

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Characters DOS refuses in a name; wildcards are allowed only where a search pattern stands.
bool bad_name_char(char c, bool wildcards) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 32) return true;
  if (c == '*' || c == '?') return !wildcards;
  return std::strchr("<>|\":", c) != nullptr;
}

bool blank(int c) { return c == ' ' || c == '\t'; }
bool line_end(int c) { return c == '\r' || c == '\n'; }

// A directory's entries with the DOS names the listing shows for them.
struct NamedEntries {
  std::vector<DirectoryEntry> entries;
  std::vector<std::string> dos;
};

NamedEntries named_entries(FileSystem& fs, const fs::path& dir) {
  NamedEntries n;
  if (fs.list(dir, n.entries) != 0) n.entries.clear();
  n.dos = short_names(n.entries);
  return n;
}

// The entry of dir that name means. Of the kind wanted (a directory on the way, a file at the
// end) first: the one whose DOS name it is, then the one of exactly that host name (a long name
// typed in full), then one that matches whatever its case; only then one of the other kind, so
// that its error is reported. A name nothing matches is a new file, kept as given.
fs::path match_name(FileSystem& fs, const fs::path& dir, const std::string& name, bool want_directory) {
  const NamedEntries n = named_entries(fs, dir);
  const std::string dos = [&] {
    std::string u = name;
    for (char& c : u) c = fold(c);
    return u;
  }();
  const FileKind wanted = want_directory ? FileKind::directory : FileKind::regular;
  const size_t none = n.entries.size();
  size_t by_dos[2] = {none, none}, exact[2] = {none, none}, by_case[2] = {none, none};
  for (size_t i = 0; i < n.entries.size(); ++i) {
    const DirectoryEntry& e = n.entries[i];
    const int other = e.kind == wanted ? 0 : 1;
    if (n.dos[i] == dos && by_dos[other] == none) by_dos[other] = i;
    if (e.name == name && exact[other] == none) exact[other] = i;
    if (same_name(e.name, name) && (by_case[other] == none || e.name < n.entries[by_case[other]].name))
      by_case[other] = i;
  }
  for (int other = 0; other < 2; ++other)
    for (size_t i : {by_dos[other], exact[other], by_case[other]})
      if (i != none) return dir / n.entries[i].name;
  return dir / name;
}

// DOS wildcard match of one part of a name: "*" any run, "?" one character (or none at the end).
bool wildcard_match(std::string_view p, std::string_view s) {
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (j < s.size()) {
    if (i < p.size() && p[i] == '*') {
      star = i++;
      mark = j;
    } else if (i < p.size() && (p[i] == '?' || fold(p[i]) == fold(s[j]))) {
      ++i;
      ++j;
    } else if (star != std::string_view::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && (p[i] == '*' || p[i] == '?')) ++i;
  return i == p.size();
}

std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

int error_number_for_errno(int host_errno, bool writing) {
  switch (host_errno) {
    case ENOENT: return err::file_not_found;
    case ENOTDIR: return err::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return writing ? err::permission_denied : err::path_file_access;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::disk_full;
    case EMFILE:
    case ENFILE: return err::too_many_files;
    case EIO: return err::device_io;
    case ENAMETOOLONG: return err::bad_file_name;
    case ENXIO:
    case ENODEV: return err::device_unavailable;
    default: return err::path_file_access;  // EISDIR, ELOOP, EBUSY and the rest
  }
}

// One open channel: the file, a read buffer for sequential input or random records, and the
// text sink (with its write buffer) for sequential output. A channel writing a replacement
// holds its temporary file and the file it is to replace.
struct DosFiles::Channel : TextSink {
  FileMode mode;
  std::unique_ptr<HostFile> file;
  int record_length;
  FileSystem* fs = nullptr;
  fs::path temporary, target;
  bool spoilt = false;  // a write failed, or the writer gave up: the replacement never happens
  std::vector<char> buf;
  size_t pos = 0, len = 0;
  bool eof = false;
  int64_t buf_offset = 0;  // random files: where in the file buf starts
  std::string out;
  int64_t col = 1;

  Channel(FileMode m, std::unique_ptr<HostFile> f, int rl) : mode(m), file(std::move(f)), record_length(rl) {}
  ~Channel() override {
    if (file) {
      spoilt = true;
      finish();
    }
  }

  // Reads until byte k ahead of the read position is in the buffer or the file has ended.
  // k stays below buffer_size, so the buffer never grows with the file.
  void fill(size_t k) {
    if (buf.empty()) buf.resize(buffer_size);
    while (pos + k >= len && !eof) {
      if (len == buf.size()) {
        std::memmove(buf.data(), buf.data() + pos, len - pos);
        len -= pos;
        pos = 0;
      }
      size_t got = 0;
      if (const int e = file->read(buf.data() + len, buf.size() - len, got)) throw BasicError(error_number_for_errno(e, false));
      if (got == 0) eof = true;
      len += got;
    }
  }
  // Byte k ahead of the read position, or data_end at the end of the file or at a Ctrl-Z.
  int peek_at(size_t k) {
    if (pos + k >= len) fill(k);
    if (pos + k >= len) return data_end;
    const auto c = static_cast<unsigned char>(buf[pos + k]);
    return c == ctrl_z ? data_end : c;
  }
  int peek() { return peek_at(0); }
  int get() {
    const int c = peek();
    if (c != data_end) ++pos;
    return c;
  }
  // Passes over one line end: CR LF, LF or a lone CR.
  void skip_line_end() {
    const int c = get();
    if (c == '\r' && peek() == '\n') get();
  }
  void skip_blanks_and_line_ends() {
    int c;
    while (blank(c = peek()) || line_end(c)) ++pos;
  }
  // After a number item: blanks, then one comma or one line end.
  void end_number_item() {
    int c;
    while (blank(c = peek())) ++pos;
    if (c == ',') ++pos;
    if (line_end(c)) skip_line_end();
  }
  void skip_byte_order_mark() {
    if (peek_at(0) == 0xEF && peek_at(1) == 0xBB && peek_at(2) == 0xBF) pos += 3;
  }

  // Random files: the bytes of the record at offset, from a buffer refilled only when the record
  // lies outside it, so a run of records costs one host read per buffer.
  std::string_view record_at(int64_t offset) {
    const auto size = static_cast<size_t>(record_length);
    auto inside = [&] { return offset >= buf_offset && offset + record_length <= buf_offset + static_cast<int64_t>(len); };
    if (!inside()) {
      if (buf.size() < std::max(buffer_size, size)) buf.resize(std::max(buffer_size, size));
      buf_offset = offset - offset % static_cast<int64_t>(buf.size());
      if (offset + record_length > buf_offset + static_cast<int64_t>(buf.size())) buf_offset = offset;
      if (const int e = file->read_at(buf_offset, buf.data(), buf.size(), len)) {
        len = 0;
        throw BasicError(error_number_for_errno(e, false));
      }
      if (!inside()) return {};
    }
    return {buf.data() + (offset - buf_offset), size};
  }

  // Random files: the bytes of the whole records from offset on, up to `bytes` of them, read at
  // once into the buffer (grown to hold them).
  std::string_view run_at(int64_t offset, size_t bytes) {
    if (buf.size() < std::max(buffer_size, bytes)) buf.resize(std::max(buffer_size, bytes));
    buf_offset = offset;
    if (const int e = file->read_at(offset, buf.data(), bytes, len)) {
      len = 0;
      throw BasicError(error_number_for_errno(e, false));
    }
    const size_t whole = len - len % static_cast<size_t>(record_length);
    return {buf.data(), whole};
  }

  void put(std::string_view bytes) override {
    out += bytes;
    col += static_cast<int64_t>(bytes.size());
    if (out.size() >= buffer_size) flush();
  }
  void newline() override {
    out += "\r\n";
    col = 1;
    if (out.size() >= buffer_size) flush();
  }
  int column() const override { return static_cast<int>(std::min<int64_t>(col, 1 << 30)); }
  int width() const override { return 1 << 30; }  // file lines never wrap

  void flush() {
    if (out.empty()) return;
    const int e = file->write(out);
    out.clear();  // lost either way; do not fail again at close
    if (e) {
      spoilt = true;
      throw BasicError(error_number_for_errno(e, true));
    }
  }
  // Flushes and closes, then puts a whole replacement in place or removes a spoilt one; 0 or
  // the error number.
  int finish() {
    int number = 0;
    try {
      flush();
    } catch (const BasicError& e) {
      number = e.number;
    }
    const int e = file->close();
    file.reset();
    if (e != 0 && number == 0) number = error_number_for_errno(e, mode != FileMode::input);
    if (temporary.empty()) return number;
    if (number == 0 && !spoilt) {
      const int r = fs->replace(temporary, target);
      if (r == 0) return 0;
      number = error_number_for_errno(r, true);
    }
    fs->remove(temporary);
    return number;
  }
};

DosFiles::DosFiles() : fs_(host_file_system()) {
  std::error_code ec;
  start_dir_ = fs::current_path(ec);
  if (ec) start_dir_ = ".";
}

// Channels still open at the end were left by a failure: their replacements do not happen.
DosFiles::~DosFiles() = default;

void DosFiles::set_start_directory(const fs::path& dir) { start_dir_ = dir; }

void DosFiles::use_file_system(std::shared_ptr<FileSystem> fs) {
  channels_.clear();
  fs_ = std::move(fs);
}

void DosFiles::map_drive(char letter, const fs::path& dir) {
  letter = fold(letter);
  if (letter < 'A' || letter > 'F') throw BasicError(err::bad_file_name);
  drives_[letter] = dir;
}

fs::path DosFiles::host_path(std::string_view dos_name) const {
  fs::path dir = start_dir_;
  if (dos_name.size() >= 2 && dos_name[1] == ':') {
    const char letter = fold(dos_name[0]);
    if (letter < 'A' || letter > 'F') throw BasicError(err::bad_file_name);
    if (auto it = drives_.find(letter); it != drives_.end()) dir = it->second;
    dos_name.remove_prefix(2);
  }
  // Components are resolved one by one, so ".." can be checked against the mapped directory.
  std::vector<fs::path> parts{dir};
  while (!dos_name.empty()) {
    const size_t cut = dos_name.find_first_of("\\/");
    const std::string_view part = dos_name.substr(0, cut);
    dos_name = cut == std::string_view::npos ? std::string_view{} : dos_name.substr(cut + 1);
    for (char c : part)
      if (bad_name_char(c, false)) throw BasicError(err::bad_file_name);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.size() == 1) throw BasicError(err::bad_file_name);
      parts.pop_back();
      continue;
    }
    parts.push_back(match_name(*fs_, parts.back(), std::string(part), !dos_name.empty()));
  }
  return parts.back();
}

namespace {
// A file whose mode forbids writing is refused as DOS refuses a read-only file, whoever runs
// the program; a write-protected disk stays 70.
void refuse_read_only(FileSystem& fs, const fs::path& path) {
  const int e = fs.may_write(path);
  if (e == 0 || e == ENOENT) return;
  throw BasicError(e == EACCES || e == EPERM ? err::path_file_access : error_number_for_errno(e, true));
}

// Opens a host file for the mode; only regular files are accepted.
std::unique_ptr<HostFile> open_host(FileSystem& fs, const fs::path& path, FileMode mode) {
  // Random files are only read here, so a missing one is reported rather than created.
  const bool writing = mode == FileMode::output || mode == FileMode::append;
  if (writing && fs.kind(path) == FileKind::regular) refuse_read_only(fs, path);
  const OpenFor how = mode == FileMode::output ? OpenFor::writing
                      : mode == FileMode::append ? OpenFor::appending
                                                 : OpenFor::reading;
  std::unique_ptr<HostFile> file;
  if (const int e = fs.open(path, how, file)) {
    if (e == ENOENT && fs.kind(path.parent_path()) != FileKind::directory) throw BasicError(err::path_not_found);
    throw BasicError(error_number_for_errno(e, writing));
  }
  return file;
}

// A temporary beside the file, for a channel that replaces it when closed whole.
std::unique_ptr<DosFiles::Channel> open_replacement(FileSystem& fs, const fs::path& path, FileMode mode) {
  // Renaming over anything but a file would fail only after the whole file had been written.
  const FileKind kind = fs.kind(path);
  if (kind == FileKind::directory || kind == FileKind::other) throw BasicError(err::path_file_access);
  if (kind == FileKind::regular) refuse_read_only(fs, path);
  fs::path temporary;
  std::unique_ptr<HostFile> file;
  if (const int e = fs.create_temporary(path.parent_path(), temporary, file)) {
    if (e == ENOENT && fs.kind(path.parent_path()) != FileKind::directory) throw BasicError(err::path_not_found);
    throw BasicError(error_number_for_errno(e, true));
  }
  auto ch = std::make_unique<DosFiles::Channel>(mode, std::move(file), 0);
  ch->fs = &fs;
  ch->temporary = std::move(temporary);
  ch->target = path;
  return ch;
}
}  // namespace

void DosFiles::open(std::string_view name, FileMode mode, int channel, int record_length) {
  if (channel < 1 || channel > 255) throw BasicError(err::bad_file_number);
  if (channels_.count(channel)) throw BasicError(err::file_already_open);
  if (mode == FileMode::random && (record_length < 1 || record_length > 32767))
    throw BasicError(err::illegal_function_call);
  if (name.empty() || std::strchr("\\/:", name.back())) throw BasicError(err::bad_file_name);
  const fs::path path = host_path(name);
  const bool replacing =
      mode == FileMode::replace || (mode == FileMode::output && fs_->kind(path) == FileKind::regular);
  auto ch = replacing ? open_replacement(*fs_, path, mode)
                      : std::make_unique<Channel>(mode, open_host(*fs_, path, mode), record_length);
  if (mode == FileMode::input) ch->skip_byte_order_mark();
  // A DOS end-of-file mark would hide everything appended after it.
  int64_t size = 0;
  char last = 0;
  size_t got = 0;
  if (mode == FileMode::append && ch->file->size(size) == 0 && size > 0 &&
      ch->file->read_at(size - 1, &last, 1, got) == 0 && got == 1 && last == ctrl_z)
    if (const int e = ch->file->truncate(size - 1)) throw BasicError(error_number_for_errno(e, true));
  channels_[channel] = std::move(ch);
}

void DosFiles::close(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  const std::unique_ptr<Channel> ch = std::move(it->second);
  channels_.erase(it);
  if (const int number = ch->finish()) throw BasicError(number);
}

void DosFiles::close_all() {
  int first = 0;
  for (auto& [n, ch] : channels_)
    if (const int number = ch->finish(); first == 0) first = number;
  channels_.clear();
  if (first) throw BasicError(first);
}

void DosFiles::discard(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  it->second->spoilt = true;
  channels_.erase(it);  // the channel finishes as it goes
}

void DosFiles::discard_all() {
  for (auto& [n, ch] : channels_) ch->spoilt = true;
  channels_.clear();
}

bool DosFiles::is_open(int channel) const { return channels_.count(channel) != 0; }

DosFiles::Channel& DosFiles::channel(int n) {
  auto it = channels_.find(n);
  if (it == channels_.end()) throw BasicError(err::bad_file_number);
  return *it->second;
}

namespace {
DosFiles::Channel& in_mode(DosFiles::Channel& ch, bool sequential_input) {
  const bool input = ch.mode == FileMode::input;
  const bool output = ch.mode == FileMode::output || ch.mode == FileMode::append || ch.mode == FileMode::replace;
  if (sequential_input ? !input : !output) throw BasicError(err::bad_file_number);
  return ch;
}
}  // namespace

std::string DosFiles::read_item(int n) {
  Channel& ch = in_mode(channel(n), true);
  // Blanks and the line ends of empty lines stand before an item, never make one.
  ch.skip_blanks_and_line_ends();
  int c = ch.peek();
  if (c == data_end) throw BasicError(err::input_past_end);
  std::string item;
  auto keep = [&](int b) {
    if (item.size() == max_text) throw BasicError(err::type_mismatch);
    item += static_cast<char>(b);
  };
  if (c == '"') {
    ch.get();
    while ((c = ch.peek()) != data_end && c != '"' && !line_end(c)) keep(ch.get());
    if (c == '"') ch.get();
    // What follows the closing quote is dropped, but counts toward the item's length.
    for (size_t length = item.size(); (c = ch.peek()) != data_end && c != ',' && !line_end(c); ++length) {
      if (length >= max_text) throw BasicError(err::type_mismatch);
      ch.get();
    }
  } else {
    while ((c = ch.peek()) != data_end && c != ',' && !line_end(c)) keep(ch.get());
    while (!item.empty() && blank(item.back())) item.pop_back();
  }
  if (c == ',') ch.get();
  if (line_end(c)) ch.skip_line_end();
  return item;
}

namespace {
bool ends_number(int c) { return c == data_end || c == ',' || line_end(c) || blank(c); }

double number_of(std::string_view item) {
  const std::optional<double> v = read_whole_number(item);
  if (!v) throw BasicError(err::type_mismatch);
  return *v;
}
}  // namespace

// A number item ends at a blank as well, as numeric input always did: "1 2 3" on one line is
// three values, not 123. The item is read where it lies in the buffer.
float DosFiles::read_number_item(int n) {
  Channel& ch = in_mode(channel(n), true);
  ch.skip_blanks_and_line_ends();
  const int first = ch.peek();
  if (first == '"' || first == data_end) return to_single(number_of(read_item(n)));
  size_t k = 0;
  while (k < max_text && !ends_number(ch.peek_at(k))) ++k;
  if (!ends_number(ch.peek_at(k))) {
    ch.pos += k + 1;
    throw BasicError(err::type_mismatch);
  }
  // peek_at keeps every byte before pos + k in the buffer, so the item is there whole.
  const std::string_view item(ch.buf.data() + ch.pos, k);
  const std::optional<double> v = read_whole_number(item);
  ch.pos += k;
  ch.end_number_item();
  if (!v) throw BasicError(err::type_mismatch);
  return to_single(*v);
}

int64_t DosFiles::skip_number_items(int n, int64_t count) {
  Channel& ch = in_mode(channel(n), true);
  int64_t done = 0;
  for (; done < count; ++done) {
    ch.skip_blanks_and_line_ends();
    const int c = ch.peek();
    if (c == data_end) break;
    if (c == '"') {
      read_item(n);
      continue;
    }
    // Straight through the buffer: this is most of the work when a long file is drawn from an
    // offset. An item is passed over only as far as it could be read.
    size_t k = 0;
    for (;;) {
      const char* const start = ch.buf.data() + ch.pos;
      const char* const end = ch.buf.data() + std::min(ch.len, ch.pos + max_text + 1);
      const char* p = start + k;
      while (p < end && !(*p == ',' || *p == '\r' || *p == '\n' || *p == ' ' || *p == '\t' || *p == ctrl_z)) ++p;
      k = static_cast<size_t>(p - start);
      if (k > max_text) {
        ch.pos += k;
        throw BasicError(err::type_mismatch);
      }
      if (p < end || ch.peek_at(k) == data_end) break;
    }
    ch.pos += k;
    ch.end_number_item();
  }
  return done;
}

float DosFiles::to_single(double v) {
  if (!(std::fabs(v) <= FLT_MAX)) throw BasicError(err::overflow);
  return static_cast<float>(v);
}

std::string DosFiles::read_line(int n) {
  Channel& ch = in_mode(channel(n), true);
  if (ch.peek() == data_end) throw BasicError(err::input_past_end);
  std::string line;
  int c;
  while ((c = ch.peek()) != data_end && !line_end(c)) {
    ch.get();
    if (line.size() == max_text) throw BasicError(err::type_mismatch);
    line += static_cast<char>(c);
  }
  if (line_end(c)) ch.skip_line_end();
  return line;
}

// True when no item follows: only blanks and line ends remain before the end of the file or a
// Ctrl-Z. So a last line end, a trailing blank line or trailing blanks give no extra value and
// no error 62. Looking ahead does not consume, so read_line still sees what follows.
bool DosFiles::at_end(int n) {
  Channel& ch = in_mode(channel(n), true);
  for (size_t k = 0;; ++k) {
    if (k + 1 == buffer_size) {  // a run of blanks longer than the buffer: pass over it
      ch.pos += k;
      k = 0;
    }
    const int c = ch.peek_at(k);
    if (c == data_end) return true;
    if (!blank(c) && !line_end(c)) return false;
  }
}

void DosFiles::write_items(int n, std::initializer_list<Item> items, End end) {
  print_items(sink(n), items, end);
}

void DosFiles::write_using(int n, std::string_view picture, std::initializer_list<double> values,
                           End end) {
  print_using_items(sink(n), picture, values, end);
}

TextSink& DosFiles::sink(int n) { return in_mode(channel(n), false); }

void DosFiles::flush(int n) { channel(n).flush(); }

// Records end within 32 bits: record_length * n of every record read fits in 32 bits.
std::string_view DosFiles::record_bytes(int n, int32_t record_number) {
  Channel& ch = channel(n);
  if (ch.mode != FileMode::random) throw BasicError(err::bad_file_number);
  if (record_number < 1) return {};
  const int64_t end = static_cast<int64_t>(record_number) * ch.record_length;
  if (end > std::numeric_limits<int32_t>::max()) return {};
  return ch.record_at(end - ch.record_length);
}

std::string_view DosFiles::record_run(int n, int32_t first_record, int32_t count) {
  Channel& ch = channel(n);
  if (ch.mode != FileMode::random) throw BasicError(err::bad_file_number);
  if (first_record < 1 || count < 1) return {};
  // Records past the 32-bit end are none, as for record_bytes.
  const int64_t start = static_cast<int64_t>(first_record - 1) * ch.record_length;
  const int64_t limit = std::numeric_limits<int32_t>::max();
  const int64_t end = std::min(start + static_cast<int64_t>(count) * ch.record_length, limit - limit % ch.record_length);
  if (end <= start) return {};
  return ch.run_at(start, static_cast<size_t>(end - start));
}

bool DosFiles::read_record(int n, int32_t record_number, std::string& bytes) {
  const std::string_view r = record_bytes(n, record_number);
  if (r.empty()) return false;
  bytes.assign(r);
  return true;
}

// Lengths beyond 32 bits are cut to the largest 32-bit value, so record_length * n of every
// counted record fits in 32 bits.
int32_t DosFiles::record_count(int n) {
  Channel& ch = channel(n);
  if (ch.mode != FileMode::random) throw BasicError(err::bad_file_number);
  int64_t size = 0;
  if (const int e = ch.file->size(size)) throw BasicError(error_number_for_errno(e, false));
  const int64_t length = std::min<int64_t>(size, std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(length / ch.record_length);
}

// A missing or unreadable directory lists no files.
std::vector<std::string> DosFiles::find_files(std::string_view pattern) const {
  size_t cut = pattern.find_last_of("\\/");
  cut = cut != std::string_view::npos ? cut + 1 : (pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0);
  const fs::path dir = host_path(pattern.substr(0, cut));
  const std::string_view mask = pattern.substr(cut);
  for (char c : mask)
    if (bad_name_char(c, true)) throw BasicError(err::bad_file_name);
  const auto [mask_base, mask_ext] = split_extension(mask);

  std::vector<std::string> names;
  if (mask.empty()) return names;
  const NamedEntries n = named_entries(*fs_, dir);
  for (size_t i = 0; i < n.entries.size(); ++i) {
    const DirectoryEntry& e = n.entries[i];
    if (n.dos[i].empty() || e.kind != FileKind::regular) continue;
    const auto [base, ext] = split_extension(n.dos[i]);
    if (wildcard_match(mask_base, base) && wildcard_match(mask_ext, ext))
      names.push_back(same_name(e.name, n.dos[i]) ? e.name : n.dos[i]);
  }
  return names;
}

void DosFiles::delete_file(std::string_view name) {
  const fs::path path = host_path(name);
  if (fs_->kind(path) == FileKind::directory) throw BasicError(err::path_file_access);
  const int e = fs_->remove(path);
  if (e == 0) return;
  if (e == ENOENT && fs_->kind(path.parent_path()) != FileKind::directory) throw BasicError(err::path_not_found);
  throw BasicError(error_number_for_errno(e, true));
}

void DosFiles::rename_file(std::string_view from, std::string_view to) {
  const fs::path a = host_path(from), b = host_path(to);
  if (fs_->kind(b) == FileKind::directory) throw BasicError(err::path_file_access);
  const int e = fs_->rename(a, b);
  if (e == 0) return;
  if (e == ENOENT && fs_->kind(a.parent_path()) != FileKind::directory) throw BasicError(err::path_not_found);
  throw BasicError(error_number_for_errno(e, true));
}

bool DosFiles::file_exists(std::string_view name) const {
  try {
    open_host(*fs_, host_path(name), FileMode::input)->close();
    return true;
  } catch (const BasicError&) {
    return false;
  }
}

bool DosFiles::directory_exists(std::string_view name) const {
  try {
    return fs_->kind(host_path(name)) == FileKind::directory;
  } catch (const BasicError&) {
    return false;
  }
}

FreeSpace DosFiles::free_disk_space(int drive) const {
  if (drive < 0 || drive > 6) return {0, err::invalid_drive};
  fs::path dir = start_dir_;
  if (drive > 0)
    if (auto it = drives_.find(static_cast<char>('A' + drive - 1)); it != drives_.end()) dir = it->second;
  int64_t bytes = 0;
  if (const int e = fs_->free_space(dir, bytes))
    return {0, e == ENOENT || e == ENOTDIR ? err::disk_not_ready : error_number_for_errno(e, false)};
  return {bytes, 0};
}

}  // namespace tv
