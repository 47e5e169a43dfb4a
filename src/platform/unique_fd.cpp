/*
 * Opens descriptors that do not block, and writes to them by waiting in poll() whenever they are
 * full.
 */
#include "platform/unique_fd.hpp"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <chrono>

namespace tv {

UniqueFd open_without_waiting(const std::string& path, int flags, int mode) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

int write_all(int fd, const char* data, size_t size, int patience_ms) {
  using Clock = std::chrono::steady_clock;
  // Set once, so a reader that takes a few bytes at a time cannot stretch the total wait.
  const auto give_up = Clock::now() + std::chrono::milliseconds(patience_ms);
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // Rounded down: with 0.6 ms left this is 0 and the write gives up.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    if (left <= 0) return EAGAIN;
    pollfd p{fd, POLLOUT, 0};
    // A timeout or a signal just leads to another write and deadline check.
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace tv
