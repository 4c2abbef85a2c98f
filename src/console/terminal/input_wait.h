#pragma once
// The one wait of the terminal backend: an epoll set over the terminal and the signals'
// self-pipe, made once and kept, so an empty tick costs the kernel little.

#include <initializer_list>
#include <string>

namespace tks {

// A descriptor to watch, and whether it is reported only when new input comes (edge-triggered)
// rather than for as long as input waits: one whose reader always reads it to the end is
// better watched so, as the wait then does not look at it again once it is empty.
struct WatchedInput {
  WatchedInput(int descriptor, bool edge = false) : fd(descriptor), edgeTriggered(edge) {}
  int fd;
  bool edgeTriggered;
};

// An epoll set that watches each of `fds` for input. Gives -1 with `error` (naming the call
// that failed and why) when the set cannot be made; a program without it could not read a key.
int WatchForInput(std::initializer_list<WatchedInput> fds, std::string& error);

}  // namespace tks
