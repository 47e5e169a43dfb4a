// The real file system, through the POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

#include "console/file_system.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

class PosixFile final : public HostFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  int read(char* into, size_t size, size_t& got) override {
    for (;;) {
      const ssize_t n = ::read(fd_, into, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      got = static_cast<size_t>(n);
      return 0;
    }
  }
  int read_at(int64_t offset, char* into, size_t size, size_t& got) override {
    got = 0;
    while (got < size) {
      const ssize_t n = ::pread(fd_, into + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return 0;
  }
  int write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return ENOSPC;
      done += static_cast<size_t>(n);
    }
    return 0;
  }
  int size(int64_t& bytes) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return errno;
    bytes = st.st_size;
    return 0;
  }
  int truncate(int64_t bytes) override { return ::ftruncate(fd_, static_cast<off_t>(bytes)) == 0 ? 0 : errno; }
  int close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  int open(const fs::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) override {
    int flags = O_RDONLY;
    if (mode == OpenFor::writing) flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (mode == OpenFor::appending) flags = O_RDWR | O_CREAT | O_APPEND;
    // Non-blocking, so that a FIFO cannot hang the open; it is refused below anyway.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return errno;
    auto opened = std::make_unique<PosixFile>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EISDIR;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = std::move(opened);
    return 0;
  }

  int list(const fs::path& dir, std::vector<DirectoryEntry>& entries) override {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return ec.value();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) return ec.value();
      std::error_code type_ec;
      const fs::file_status st = it->status(type_ec);
      const FileKind k = fs::is_regular_file(st)  ? FileKind::regular
                         : fs::is_directory(st)   ? FileKind::directory
                         : fs::exists(st)         ? FileKind::other
                                                  : FileKind::none;
      entries.push_back({it->path().filename().string(), k});
    }
    return ec ? ec.value() : 0;
  }

  FileKind kind(const fs::path& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileKind::none;
    if (S_ISREG(st.st_mode)) return FileKind::regular;
    if (S_ISDIR(st.st_mode)) return FileKind::directory;
    return FileKind::other;
  }

  int remove(const fs::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int rename(const fs::path& from, const fs::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int free_space(const fs::path& dir, int64_t& bytes) override {
    struct statvfs sv {};
    if (::statvfs(dir.c_str(), &sv) != 0) return errno;
    const unsigned long long limit = std::numeric_limits<int64_t>::max();
    const unsigned long long blocks = sv.f_bavail, size = sv.f_frsize;
    bytes = static_cast<int64_t>(size != 0 && blocks > limit / size ? limit : blocks * size);
    return 0;
  }
};

}  // namespace

std::shared_ptr<FileSystem> host_file_system() {
  static const std::shared_ptr<FileSystem> system = std::make_shared<PosixFileSystem>();
  return system;
}

}  // namespace tv
