#pragma once
// A file system held in memory, with the faults a real disk can show: one that fills up, one
// that is write-protected, a file that is gone by the time it is opened, a write that fails
// only at close. Paths are absolute host paths ("/data/SERIES.DAT"); "/" always exists.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "console/file_system.hpp"

namespace tv {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();

  // Test set-up: files and directories, with any missing parent directories.
  void write_file(const std::filesystem::path& path, std::string bytes);
  void make_directory(const std::filesystem::path& path);
  std::optional<std::string> read_file(const std::filesystem::path& path) const;
  // Permission bits as a host file's: new files get 0644; without 0200 a file is read-only.
  void set_mode(const std::filesystem::path& path, uint32_t bits);
  uint32_t mode(const std::filesystem::path& path) const;
  void clear();  // back to an empty root, faults off

  // Faults.
  void fill_after(int64_t bytes);  // writes past this many more bytes fail with ENOSPC
  void set_read_only(bool on);     // creating, writing, removing and renaming fail with EROFS
  void vanish_on_open(const std::filesystem::path& path);  // listed, but gone when opened
  void fail_close(int host_errno);  // the close of every file opened for writing fails so

  int open(const std::filesystem::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) override;
  int list(const std::filesystem::path& dir, std::vector<DirectoryEntry>& entries) override;
  FileKind kind(const std::filesystem::path& path) override;
  int remove(const std::filesystem::path& path) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int may_write(const std::filesystem::path& path) override;
  int create_temporary(const std::filesystem::path& dir, std::filesystem::path& made,
                       std::unique_ptr<HostFile>& file) override;
  int replace(const std::filesystem::path& temporary, const std::filesystem::path& target) override;
  int free_space(const std::filesystem::path& dir, int64_t& bytes) override;

  struct Space {
    std::optional<int64_t> left;  // bytes that can still be written; none: unlimited
  };

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> directories_;
  std::set<std::string> vanishing_;
  std::map<std::string, uint32_t> modes_;  // files whose mode is not 0644
  int temporaries_made_ = 0;
  std::shared_ptr<Space> space_;
  bool read_only_ = false;
  int close_error_ = 0;

  // 0 when the parent of key is a directory, else the errno an operation there gets.
  int parent_error(const std::string& key) const;
};

}  // namespace tv
