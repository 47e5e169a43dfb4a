#pragma once
// A file descriptor that closes itself, and opening that never waits for the other end.
#include <unistd.h>

#include <string>
#include <utility>

namespace tv {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) reset(std::exchange(o.fd_, -1));
    return *this;
  }
  ~UniqueFd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held; the result of close, 0 when none was held.
  int reset(int fd = -1) {
    const int r = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = fd;
    return r;
  }

 private:
  int fd_ = -1;
};

// open(2) with O_NONBLOCK, so a FIFO without a reader (or writer) fails or reads as empty instead
// of stopping the program; errno says why when the result holds no descriptor.
UniqueFd open_without_waiting(const std::string& path, int flags, int mode = 0666);

// Writes all bytes to a descriptor that may not block: a full pipe is waited on for at most
// patience_ms in all. 0 when everything was written, else the errno of the failure (EAGAIN
// when the other end took nothing in that time, ENOSPC when a device took only part).
int write_all(int fd, const char* data, size_t size, int patience_ms);

}  // namespace tv
