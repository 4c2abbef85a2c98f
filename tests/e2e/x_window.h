#pragma once
// The X side of the window tests: a private Xvfb server, and the program's window on it found,
// photographed pixel by pixel, typed into (xdotool) and closed as a window manager would.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tks::test {

// An Xvfb server of our own on a free display number; stopped when destroyed.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Whether Xvfb and xdotool are installed at all.
  static bool Available();
  bool Running() const { return display_ != nullptr; }
  std::string Name() const { return name_; }  // ":N"

  // The window whose title starts with `title`, waiting up to `timeoutMs`; 0 when none.
  unsigned long FindWindow(const std::string& title, int timeoutMs = 10000);
  bool WindowExists(unsigned long window);
  // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
  std::vector<uint32_t> Grab(unsigned long window, int& width, int& height);
  // Gives the window the keyboard and types the keys (xdotool key names), one after another.
  void Key(unsigned long window, const std::string& xdotoolKeys);
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void Close(unsigned long window);

 private:
  pid_t pid_ = -1;
  std::string name_;
  void* display_ = nullptr;  // Display*
};

}  // namespace tks::test
