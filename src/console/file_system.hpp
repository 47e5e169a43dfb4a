#pragma once
// What the DOS-style file layer needs of the host's files: open files, directory listings,
// file kinds, removal, renaming, the replacing of a file through a temporary one and free space. Every call answers 0 or the host's errno value,
// so the program's error numbers are still decided in one place (error_number_for_errno).
// One implementation is the real file system, the other lives in memory (tests and fuzzers).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class FileKind { none, regular, directory, other };

enum class OpenFor {
  reading,    // an existing file
  writing,    // created or emptied
  appending,  // created when missing, written at its end, and readable
};

class HostFile {
 public:
  virtual ~HostFile() = default;
  // Up to `size` bytes from the current position; got = 0 at the end.
  virtual int read(char* into, size_t size, size_t& got) = 0;
  // Up to `size` bytes from `offset`, leaving the current position alone.
  virtual int read_at(int64_t offset, char* into, size_t size, size_t& got) = 0;
  // All the bytes, or an error (a short write is a full disk).
  virtual int write(std::string_view bytes) = 0;
  virtual int size(int64_t& bytes) = 0;
  virtual int truncate(int64_t bytes) = 0;
  // The last word on what was written: a failing close means the data did not arrive.
  virtual int close() = 0;
};

struct DirectoryEntry {
  std::string name;
  FileKind kind = FileKind::none;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Only regular files open; anything else is EISDIR (or the host's own refusal).
  virtual int open(const std::filesystem::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) = 0;
  // The entries of a directory (without "." and ".."), in the host's order.
  virtual int list(const std::filesystem::path& dir, std::vector<DirectoryEntry>& entries) = 0;
  // What a path names; FileKind::none when nothing (or nothing reachable) is there.
  virtual FileKind kind(const std::filesystem::path& path) = 0;
  virtual int remove(const std::filesystem::path& path) = 0;
  // Replaces `to` when it is a file.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Whether an existing file may be written over: EACCES when its mode has no write permission
  // for its owner (the DOS read-only attribute, whoever runs the program), else the host's own
  // refusal (EROFS, EACCES) or 0.
  virtual int may_write(const std::filesystem::path& path) = 0;
  // A new empty file in `dir`, under a name no other file has (created exclusively), opened for
  // writing. Until it is renamed by replace() or removed, the host's one is removed should the
  // program be ended by SIGTERM, SIGHUP or SIGINT.
  virtual int create_temporary(const std::filesystem::path& dir, std::filesystem::path& made,
                               std::unique_ptr<HostFile>& file) = 0;
  // Renames a finished temporary over `target`; an existing target's mode (and, where the host
  // allows, its owner) passes to the new file first.
  virtual int replace(const std::filesystem::path& temporary, const std::filesystem::path& target) = 0;
  virtual int free_space(const std::filesystem::path& dir, int64_t& bytes) = 0;
};

// The machine's own file system.
std::shared_ptr<FileSystem> host_file_system();

}  // namespace tv
