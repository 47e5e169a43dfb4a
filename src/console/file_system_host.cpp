// The real file system, through the POSIX calls.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

#include "console/file_system.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The temporaries a signal must not leave behind. Only the handler reads the slots while they
// may change, so a slot's path is complete before it is marked used and unmarked before reuse.
struct TemporarySlot {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
constexpr int slot_count = 64;
TemporarySlot temporary_slots[slot_count];
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction handlers_before[std::size(ending_signals)];
bool handler_installed[std::size(ending_signals)] = {};
std::mutex slots_mutex;
int live_temporaries = 0;

extern "C" void remove_temporaries_and_end(int sig) {
  for (TemporarySlot& t : temporary_slots)
    if (t.used) ::unlink(t.path);
  // Then the end the signal would have had without us.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
}

// The handlers stand only while a temporary exists, so the rest of the time the program's own
// (the window's quit event, an ignored SIGHUP under nohup) stay as they were.
void install_handlers() {
  for (size_t i = 0; i < std::size(ending_signals); ++i) {
    struct sigaction ours {};
    ours.sa_handler = remove_temporaries_and_end;
    sigfillset(&ours.sa_mask);
    struct sigaction before {};
    ::sigaction(ending_signals[i], nullptr, &before);
    handler_installed[i] = before.sa_handler != SIG_IGN;
    if (handler_installed[i]) ::sigaction(ending_signals[i], &ours, &handlers_before[i]);
  }
}

void restore_handlers() {
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (handler_installed[i]) ::sigaction(ending_signals[i], &handlers_before[i], nullptr);
}

// Holds back the ending signals while a temporary and its slot come and go together.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

bool remember_temporary(const std::string& path) {
  std::lock_guard lock(slots_mutex);
  for (TemporarySlot& t : temporary_slots) {
    if (t.used) continue;
    std::memcpy(t.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t.used = 1;
    if (live_temporaries++ == 0) install_handlers();
    return true;
  }
  return false;
}

void forget_temporary(const std::string& path) {
  std::lock_guard lock(slots_mutex);
  for (TemporarySlot& t : temporary_slots) {
    if (!t.used || path != t.path) continue;
    t.used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (--live_temporaries == 0) restore_handlers();
    return;
  }
}

// Hidden (the directory listing passes over dot files) and unlike any name the program writes.
std::string temporary_name() {
  static std::mt19937 pick{std::random_device{}()};
  static std::mutex pick_mutex;
  std::lock_guard lock(pick_mutex);
  return ".tracevue-" + std::to_string(::getpid()) + "-" + std::to_string(pick() % 1000000000u) + ".tmp";
}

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

  int remove(const fs::path& path) override {
    if (::unlink(path.c_str()) != 0) return errno;
    forget_temporary(path.string());
    return 0;
  }

  int rename(const fs::path& from, const fs::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int may_write(const fs::path& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if ((st.st_mode & S_IWUSR) == 0) return EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }

  int create_temporary(const fs::path& dir, fs::path& made, std::unique_ptr<HostFile>& file) override {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string path = (dir / temporary_name()).string();
      if (path.size() >= PATH_MAX) return ENAMETOOLONG;
      const SignalsHeld held;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return errno;
      if (!remember_temporary(path)) {
        ::close(fd);
        ::unlink(path.c_str());
        return EMFILE;
      }
      file = std::make_unique<PosixFile>(fd);
      made = path;
      return 0;
    }
    return EEXIST;
  }

  int replace(const fs::path& temporary, const fs::path& target) override {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      // The owner first: a change of owner clears the set-id bits that the mode then restores.
      if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::chown(temporary.c_str(), st.st_uid, st.st_gid);
      }
      if (::chmod(temporary.c_str(), st.st_mode & 07777) != 0) return errno;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
    forget_temporary(temporary.string());
    return 0;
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
