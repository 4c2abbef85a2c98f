/*
 * Builds an epoll set in one pass over the given descriptors; on success the caller owns the
 * returned descriptor, and on failure no set is left open.
 */
#include "console/terminal/input_wait.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tks {

int WatchForInput(std::initializer_list<WatchedInput> fds, std::string& error) {
  const int set = epoll_create1(EPOLL_CLOEXEC);
  if (set < 0) {
    error = std::string("cannot wait for input (epoll_create1: ") + std::strerror(errno) + ")";
    return -1;
  }
  for (const WatchedInput& in : fds) {
    epoll_event ev{};
    ev.events = EPOLLIN | (in.edgeTriggered ? static_cast<uint32_t>(EPOLLET) : 0u);
    ev.data.fd = in.fd;
    if (epoll_ctl(set, EPOLL_CTL_ADD, in.fd, &ev) != 0) {
      // The message is built before close(), which may overwrite errno.
      error = std::string("cannot wait for input (epoll_ctl: ") + std::strerror(errno) + ")";
      close(set);
      return -1;
    }
  }
  return set;
}

}  // namespace tks
