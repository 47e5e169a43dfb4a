#pragma once
// A file system wrapped so a test can hold the program to what it may do with the user's disk:
// nothing is written, removed or renamed outside the allowed directories; a file whose writing
// failed never replaces another one; an existing results file is never emptied by a rewrite that
// then fails; and a results file whose first lines could not be written, a temporary file or a
// generated series that failed, does not stay behind.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/file_system.hpp"

namespace tv::test {

class RecordingFileSystem final : public FileSystem {
 public:
  RecordingFileSystem(std::shared_ptr<FileSystem> inner, std::vector<std::filesystem::path> allowed_roots)
      : inner_(std::move(inner)) {
    for (const auto& r : allowed_roots) roots_.push_back(key_of(r));
  }

  // Everything the program did that it must not do, one line each.
  const std::vector<std::string>& violations() const { return violations_; }
  // Files whose writing failed somewhere (a full disk, a failing close).
  int failed_writes() const { return failed_writes_; }
  int64_t bytes_written() const { return bytes_written_; }

  // Results files whose header lines failed must be gone once the writer has dealt with them:
  // asked when the program is back at a screen of its own or has ended.
  void check_left_files() {
    for (const auto& [key, attempt] : last_attempt_) {
      if (!attempt->failed_early || attempt->open_handles > 0) continue;
      if (inner_->kind(key) == FileKind::regular)
        violate(key + ": its first lines could not be written, yet the file was left on the disk (" +
                std::to_string(attempt->line_ends_at_failure) + " lines)");
    }
  }

  int open(const std::filesystem::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) override {
    if (mode == OpenFor::reading) return inner_->open(path, mode, file);
    const std::string key = key_of(path);
    check_allowed("write", key);
    const bool existed = inner_->kind(path) == FileKind::regular;
    std::unique_ptr<HostFile> opened;
    const int e = inner_->open(path, mode, opened);
    if (e != 0) return e;
    record(key, existed && mode == OpenFor::writing && guarded(key), std::move(opened), file);
    return 0;
  }
  int create_temporary(const std::filesystem::path& dir, std::filesystem::path& made,
                       std::unique_ptr<HostFile>& file) override {
    check_allowed("write", key_of(dir / "x"));
    std::unique_ptr<HostFile> opened;
    const int e = inner_->create_temporary(dir, made, opened);
    if (e != 0) return e;
    temporaries_.insert(key_of(made));
    record(key_of(made), false, std::move(opened), file);
    return 0;
  }
  int may_write(const std::filesystem::path& path) override { return inner_->may_write(path); }
  int list(const std::filesystem::path& dir, std::vector<DirectoryEntry>& entries) override {
    return inner_->list(dir, entries);
  }
  FileKind kind(const std::filesystem::path& path) override { return inner_->kind(path); }
  int remove(const std::filesystem::path& path) override {
    const std::string key = key_of(path);
    check_allowed("remove", key);
    const int e = inner_->remove(path);
    if (e == 0) {
      last_attempt_.erase(key);
      temporaries_.erase(key);
    }
    return e;
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return moved(from, to, inner_->rename(from, to));
  }
  int replace(const std::filesystem::path& temporary, const std::filesystem::path& target) override {
    return moved(temporary, target, inner_->replace(temporary, target));
  }
  int free_space(const std::filesystem::path& dir, int64_t& bytes) override { return inner_->free_space(dir, bytes); }

 private:
  struct Attempt;
  void record(const std::string& key, bool replaced_a_file, std::unique_ptr<HostFile> opened,
              std::unique_ptr<HostFile>& file) {
    auto attempt = std::make_shared<Attempt>();
    attempt->key = key;
    attempt->replaced_a_file = replaced_a_file;
    attempt->open_handles = 1;
    last_attempt_[key] = attempt;
    file = std::make_unique<RecordingFile>(*this, std::move(opened), attempt);
  }
  // Bookkeeping of a rename or replace the inner file system has answered with e.
  int moved(const std::filesystem::path& from, const std::filesystem::path& to, int e) {
    const std::string a = key_of(from), b = key_of(to);
    check_allowed("rename from", a);
    check_allowed("rename to", b);
    const auto it = last_attempt_.find(a);
    const bool failed = it != last_attempt_.end() && it->second->failed;
    if (e != 0) return e;
    temporaries_.erase(a);
    if (failed) violate(a + ": written with a failure, yet it replaced " + b);
    if (it != last_attempt_.end()) {
      auto attempt = it->second;
      last_attempt_.erase(it);
      attempt->key = b;
      last_attempt_[b] = attempt;
    } else {
      last_attempt_.erase(b);
    }
    return 0;
  }

  struct Attempt {
    std::string key;
    bool replaced_a_file = false;  // opened for writing over an existing results or settings file
    bool failed = false, failed_early = false;
    int line_ends_at_failure = 0;
    int open_handles = 0;
  };

  class RecordingFile final : public HostFile {
   public:
    RecordingFile(RecordingFileSystem& fs, std::unique_ptr<HostFile> inner, std::shared_ptr<Attempt> attempt)
        : fs_(fs), inner_(std::move(inner)), attempt_(std::move(attempt)) {}
    ~RecordingFile() override {
      if (!closed_) --attempt_->open_handles;
    }
    int read(char* into, size_t size, size_t& got) override { return inner_->read(into, size, got); }
    int read_at(int64_t offset, char* into, size_t size, size_t& got) override {
      return inner_->read_at(offset, into, size, got);
    }
    int write(std::string_view bytes) override {
      const int e = inner_->write(bytes);
      fs_.bytes_written_ += static_cast<int64_t>(bytes.size());
      if (e != 0) failed(line_ends_on_disk());
      return e;
    }
    int size(int64_t& bytes) override { return inner_->size(bytes); }
    int truncate(int64_t bytes) override { return inner_->truncate(bytes); }
    int close() override {
      const int line_ends = line_ends_on_disk();
      const int e = inner_->close();
      if (!closed_) --attempt_->open_handles;
      closed_ = true;
      if (e != 0) failed(line_ends);
      return e;
    }

   private:
    // Whole lines of the file as it stands: what a user finds in it.
    int line_ends_on_disk() {
      int n = 0;
      char chunk[4096];
      size_t got = 0;
      for (int64_t at = 0; inner_->read_at(at, chunk, sizeof chunk, got) == 0 && got > 0; at += static_cast<int64_t>(got))
        n += static_cast<int>(std::count(chunk, chunk + got, '\n'));
      return n;
    }
    void failed(int line_ends) {
      if (!attempt_->failed) {
        ++fs_.failed_writes_;
        // A results file's header is three lines; fewer than that arrived whole. A temporary
        // file or a test series that failed has no use at all.
        attempt_->line_ends_at_failure = line_ends;
        attempt_->failed_early =
            fs_.removed_on_failure(attempt_->key) || (fs_.guarded(attempt_->key) && line_ends < 3);
        if (attempt_->replaced_a_file)
          fs_.violate(attempt_->key + ": an existing file was emptied by a rewrite that then failed");
      }
      attempt_->failed = true;
    }
    RecordingFileSystem& fs_;
    std::unique_ptr<HostFile> inner_;
    std::shared_ptr<Attempt> attempt_;
    bool closed_ = false;
  };

  static std::string key_of(const std::filesystem::path& p) {
    std::string k = ("/" / p).lexically_normal().generic_string();
    while (k.size() > 1 && k.back() == '/') k.pop_back();
    return k;
  }
  static std::string upper_name(const std::string& key) {
    std::string name = key.substr(key.rfind('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
  }
  // The files the writers write under before a file is whole.
  bool temporary(const std::string& key) const { return temporaries_.count(key) != 0; }
  // A temporary file, or a generated series that would pass for a finished one.
  bool removed_on_failure(const std::string& key) const {
    const std::string name = upper_name(key);
    return temporary(key) || (name.size() > 4 && name.compare(name.size() - 4, 4, ".GEN") == 0);
  }
  // The files the writer and the settings save promise to keep whole: results files and the
  // two settings files.
  bool guarded(const std::string& key) const {
    const std::string name = upper_name(key);
    if (name == "TRACEVUE.PAR" || name == "TRACEVUE.DSK" || temporary(key)) return true;
    static const std::set<std::string> kinds{".DAT", ".ACO", ".CCO", ".ASP", ".CSP", ".MOM", ".STA"};
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && kinds.count(name.substr(dot));
  }
  void check_allowed(const char* what, const std::string& key) {
    for (const auto& r : roots_)
      if (key == r || (key.size() > r.size() && key.compare(0, r.size(), r) == 0 && key[r.size()] == '/')) return;
    violate(std::string(what) + " outside the data drive and the start directory: " + key);
  }
  void violate(std::string what) {
    if (violations_.size() < 20 && std::find(violations_.begin(), violations_.end(), what) == violations_.end())
      violations_.push_back(std::move(what));
  }

  std::shared_ptr<FileSystem> inner_;
  std::vector<std::string> roots_;
  std::map<std::string, std::shared_ptr<Attempt>> last_attempt_;
  std::set<std::string> temporaries_;
  std::vector<std::string> violations_;
  int failed_writes_ = 0;
  int64_t bytes_written_ = 0;
};

}  // namespace tv::test
