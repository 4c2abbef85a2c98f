#pragma once
// The controlling terminal: opening /dev/tty, raw mode and giving the mode back, whole writes,
// and the window size.

#include <termios.h>

#include <string>
#include <string_view>

namespace tks {

struct Tty {
  int fd = -1;
  termios saved{};  // the mode as we found it
  bool haveSaved = false;
};

// Opens /dev/tty for reading and writing and records its mode. False with `error` when there is
// no terminal.
bool OpenTty(Tty& tty, std::string& error);
// Raw mode: no echo, no line editing, no signals from keys (Ctrl-C and Ctrl-Z arrive as bytes),
// no output processing. Keys already typed stay waiting.
bool EnterRawMode(const Tty& tty);
// Puts back the mode recorded by OpenTty.
void RestoreMode(const Tty& tty);
void CloseTty(Tty& tty);

// Writes all of `bytes`, retrying after interruptions; false when the terminal is gone.
bool WriteAll(int fd, std::string_view bytes);
// The window size in columns and rows; false when the terminal cannot tell.
bool WindowSize(int fd, int& columns, int& rows);

}  // namespace tks
