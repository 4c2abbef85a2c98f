/*
 * Opens the controlling terminal, switches its mode and talks to it. OpenTty has to succeed first,
 * because raw mode is built from the mode it saved and RestoreMode does nothing without it;
 * restoring must come before CloseTty, which gives up the descriptor.
 */
#include "console/terminal/tty.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tks {

bool OpenTty(Tty& tty, std::string& error) {
  tty.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty.fd < 0) {
    error = "no terminal to run in (/dev/tty cannot be opened)";
    return false;
  }
  if (tcgetattr(tty.fd, &tty.saved) != 0) {
    error = "standard terminal is not a terminal";
    close(tty.fd);
    tty.fd = -1;
    return false;
  }
  tty.haveSaved = true;
  return true;
}

bool EnterRawMode(const Tty& tty) {
  termios raw = tty.saved;
  cfmakeraw(&raw);
  // With both at zero a read returns at once, even when no key waits.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN, not TCSAFLUSH: keys typed ahead (while starting or while suspended) are kept.
  return tcsetattr(tty.fd, TCSADRAIN, &raw) == 0;
}

void RestoreMode(const Tty& tty) {
  if (tty.fd >= 0 && tty.haveSaved) tcsetattr(tty.fd, TCSADRAIN, &tty.saved);
}

void CloseTty(Tty& tty) {
  if (tty.fd >= 0) close(tty.fd);
  tty.fd = -1;
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // A full non-blocking terminal gets up to one second to make room; a timeout gives up,
      // perhaps with part of the bytes already sent.
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool WindowSize(int fd, int& columns, int& rows) {
  winsize ws{};
  // A size of zero counts as unknown, and the caller's values stay untouched.
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

}  // namespace tks
