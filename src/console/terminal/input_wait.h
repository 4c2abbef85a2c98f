#pragma once
// The one wait of the terminal backend: an epoll set over the terminal and the signals'
// self-pipe, made once and kept, so an empty tick costs the kernel little.

#include <initializer_list>
#include <string>

namespace tks {

// An epoll set that watches each of `fds` for input. Gives -1 with `error` (naming the call
// that failed and why) when the set cannot be made; a program without it could not read a key.
int WatchForInput(std::initializer_list<int> fds, std::string& error);

}  // namespace tks
