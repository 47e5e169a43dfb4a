#include "console/file_system_memory.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tv {

namespace fs = std::filesystem;

namespace {

std::string key_of(const fs::path& path) {
  std::string k = ("/" / path).lexically_normal().generic_string();
  while (k.size() > 1 && k.back() == '/') k.pop_back();
  return k;
}

std::string parent_of(const std::string& key) {
  const size_t cut = key.rfind('/');
  return cut == 0 ? "/" : key.substr(0, cut);
}

class MemoryFile final : public HostFile {
 public:
  MemoryFile(std::shared_ptr<std::string> data, std::shared_ptr<MemoryFileSystem::Space> space, bool writable,
             bool appending, int close_error)
      : data_(std::move(data)), space_(std::move(space)), writable_(writable), appending_(appending),
        close_error_(close_error) {}

  int read(char* into, size_t size, size_t& got) override {
    const int e = read_at(static_cast<int64_t>(pos_), into, size, got);
    pos_ += got;
    return e;
  }
  int read_at(int64_t offset, char* into, size_t size, size_t& got) override {
    got = 0;
    if (!data_) return EBADF;
    if (offset < 0) return EINVAL;
    if (static_cast<uint64_t>(offset) >= data_->size()) return 0;
    got = std::min(size, data_->size() - static_cast<size_t>(offset));
    std::memcpy(into, data_->data() + offset, got);
    return 0;
  }
  int write(std::string_view bytes) override {
    if (!data_) return EBADF;
    if (!writable_) return EBADF;
    size_t fits = bytes.size();
    if (space_->left) fits = static_cast<size_t>(std::min<int64_t>(*space_->left, static_cast<int64_t>(fits)));
    if (appending_) pos_ = data_->size();
    if (data_->size() < pos_ + fits) data_->resize(pos_ + fits);
    std::memcpy(data_->data() + pos_, bytes.data(), fits);
    pos_ += fits;
    if (space_->left) *space_->left -= static_cast<int64_t>(fits);
    return fits < bytes.size() ? ENOSPC : 0;
  }
  int size(int64_t& bytes) override {
    if (!data_) return EBADF;
    bytes = static_cast<int64_t>(data_->size());
    return 0;
  }
  int truncate(int64_t bytes) override {
    if (!data_ || !writable_) return EBADF;
    if (bytes < 0) return EINVAL;
    data_->resize(static_cast<size_t>(bytes));
    return 0;
  }
  int close() override {
    if (!data_) return EBADF;
    data_.reset();
    return writable_ ? close_error_ : 0;
  }

 private:
  std::shared_ptr<std::string> data_;
  std::shared_ptr<MemoryFileSystem::Space> space_;
  bool writable_, appending_;
  int close_error_;
  size_t pos_ = 0;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem() { clear(); }

void MemoryFileSystem::clear() {
  files_.clear();
  modes_.clear();
  directories_ = {"/"};
  vanishing_.clear();
  space_ = std::make_shared<Space>();
  read_only_ = false;
  close_error_ = 0;
}

void MemoryFileSystem::make_directory(const fs::path& path) {
  for (std::string k = key_of(path); k != "/"; k = parent_of(k)) directories_.insert(k);
}

void MemoryFileSystem::write_file(const fs::path& path, std::string bytes) {
  const std::string k = key_of(path);
  make_directory(parent_of(k));
  files_[k] = std::make_shared<std::string>(std::move(bytes));
}

std::optional<std::string> MemoryFileSystem::read_file(const fs::path& path) const {
  const auto it = files_.find(key_of(path));
  if (it == files_.end()) return std::nullopt;
  return *it->second;
}

constexpr uint32_t new_file_mode = 0644;

void MemoryFileSystem::set_mode(const fs::path& path, uint32_t bits) { modes_[key_of(path)] = bits; }

uint32_t MemoryFileSystem::mode(const fs::path& path) const {
  const auto it = modes_.find(key_of(path));
  return it == modes_.end() ? new_file_mode : it->second;
}

void MemoryFileSystem::fill_after(int64_t bytes) { space_->left = bytes; }
void MemoryFileSystem::set_read_only(bool on) { read_only_ = on; }
void MemoryFileSystem::vanish_on_open(const fs::path& path) { vanishing_.insert(key_of(path)); }
void MemoryFileSystem::fail_close(int host_errno) { close_error_ = host_errno; }

int MemoryFileSystem::parent_error(const std::string& key) const {
  for (std::string up = parent_of(key);; up = parent_of(up)) {
    if (directories_.count(up)) return up == parent_of(key) ? 0 : ENOENT;
    if (files_.count(up)) return ENOTDIR;
    if (up == "/") return ENOENT;
  }
}

int MemoryFileSystem::open(const fs::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) {
  const std::string k = key_of(path);
  if (vanishing_.erase(k)) files_.erase(k);
  if (const int e = parent_error(k)) return e;
  if (directories_.count(k)) return EISDIR;
  auto it = files_.find(k);
  const bool writing = mode != OpenFor::reading;
  if (writing && read_only_) return EROFS;
  if (writing && it != files_.end() && !(this->mode(path) & 0200)) return EACCES;
  if (it == files_.end()) {
    if (!writing) return ENOENT;
    it = files_.emplace(k, std::make_shared<std::string>()).first;
  }
  if (mode == OpenFor::writing) it->second->clear();
  file = std::make_unique<MemoryFile>(it->second, space_, writing, mode == OpenFor::appending, close_error_);
  return 0;
}

int MemoryFileSystem::list(const fs::path& dir, std::vector<DirectoryEntry>& entries) {
  const std::string k = key_of(dir);
  if (!directories_.count(k)) return files_.count(k) ? ENOTDIR : ENOENT;
  const std::string prefix = k == "/" ? "/" : k + "/";
  auto child = [&](const std::string& key) {
    if (key.compare(0, prefix.size(), prefix) != 0) return false;
    if (key.size() > prefix.size() && key.find('/', prefix.size()) == std::string::npos)
      entries.push_back({key.substr(prefix.size()), FileKind::none});
    return true;
  };
  for (auto it = files_.lower_bound(prefix); it != files_.end() && child(it->first); ++it)
    if (!entries.empty() && entries.back().kind == FileKind::none) entries.back().kind = FileKind::regular;
  for (auto it = directories_.lower_bound(prefix); it != directories_.end() && child(*it); ++it)
    if (!entries.empty() && entries.back().kind == FileKind::none) entries.back().kind = FileKind::directory;
  return 0;
}

FileKind MemoryFileSystem::kind(const fs::path& path) {
  const std::string k = key_of(path);
  if (directories_.count(k)) return FileKind::directory;
  return files_.count(k) ? FileKind::regular : FileKind::none;
}

int MemoryFileSystem::remove(const fs::path& path) {
  const std::string k = key_of(path);
  if (const int e = parent_error(k)) return e;
  if (directories_.count(k)) return EISDIR;
  if (!files_.count(k)) return ENOENT;
  if (read_only_) return EROFS;
  files_.erase(k);
  modes_.erase(k);
  return 0;
}

int MemoryFileSystem::rename(const fs::path& from, const fs::path& to) {
  const std::string a = key_of(from), b = key_of(to);
  if (const int e = parent_error(a)) return e;
  if (const int e = parent_error(b)) return e;
  if (!files_.count(a)) return directories_.count(a) ? EXDEV : ENOENT;  // files only here
  if (directories_.count(b)) return EISDIR;
  if (read_only_) return EROFS;
  if (a == b) return 0;
  files_[b] = files_[a];
  files_.erase(a);
  modes_.erase(b);
  if (const auto it = modes_.find(a); it != modes_.end()) {
    modes_[b] = it->second;
    modes_.erase(it);
  }
  return 0;
}

int MemoryFileSystem::may_write(const fs::path& path) {
  const std::string k = key_of(path);
  if (!files_.count(k)) return directories_.count(k) ? EISDIR : ENOENT;
  if (read_only_) return EROFS;
  return (mode(path) & 0200) ? 0 : EACCES;
}

int MemoryFileSystem::create_temporary(const fs::path& dir, fs::path& made, std::unique_ptr<HostFile>& file) {
  const std::string d = key_of(dir);
  if (!directories_.count(d)) return files_.count(d) ? ENOTDIR : ENOENT;
  if (read_only_) return EROFS;
  std::string k;
  do {
    k = (d == "/" ? "" : d) + "/.tracevue-" + std::to_string(++temporaries_made_) + ".tmp";
  } while (files_.count(k) || directories_.count(k));
  made = k;
  return open(made, OpenFor::writing, file);
}

int MemoryFileSystem::replace(const fs::path& temporary, const fs::path& target) {
  const std::string t = key_of(target);
  const bool existed = files_.count(t) != 0;
  const uint32_t bits = mode(target);
  if (const int e = rename(temporary, target)) return e;
  if (existed) set_mode(target, bits);
  return 0;
}

int MemoryFileSystem::free_space(const fs::path& dir, int64_t& bytes) {
  if (kind(dir) != FileKind::directory) return ENOENT;
  bytes = space_->left ? std::max<int64_t>(0, *space_->left) : std::numeric_limits<int32_t>::max();
  return 0;
}

}  // namespace tv
