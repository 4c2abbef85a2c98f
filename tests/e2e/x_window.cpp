/*
 * Runs a private X server and works on its windows by two routes: xdotool commands find windows
 * and type keys, while an Xlib connection reads attributes and pixels and sends the close message.
 * Both reach the same server, so an id found by one is valid for the other. The constructor may
 * end without a connection, so Running() must be true before the Xlib methods are called.
 */
#include "e2e/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/shell.h"

namespace tks::test {

namespace {

bool OnPath(const char* tool) {
  return RunCommand(std::string("command -v ") + tool + " 2>/dev/null").find(tool) !=
         std::string::npos;
}

Display* Dpy(void* d) {
  return static_cast<Display*>(d);
}

// Xlib's default handler ends the process. With this one, a request on a vanished window just
// fails, and the callers see 0 or null.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

bool XvfbServer::Available() {
  return OnPath("Xvfb") && OnPath("xdotool");
}

XvfbServer::XvfbServer() {
  if (!Available()) return;
  XSetErrorHandler(IgnoreXErrors);
  // Starting points are spread over 70 to 169 by process id, so parallel runs seldom try the same
  // number: pid 12345 starts at 115.
  for (int n = 70 + getpid() % 100; n < 300 && !display_; ++n) {
    struct stat st {};
    const std::string number = std::to_string(n);
    const std::string lock = std::string("/tmp/.X").append(number).append("-lock");
    const std::string socket = std::string("/tmp/.X11-unix/X").append(number);
    if (stat(lock.c_str(), &st) == 0 || stat(socket.c_str(), &st) == 0) continue;
    name_ = std::string(":").append(number);
    pid_ = fork();
    if (pid_ == 0) {
      execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      // _exit skips the exit handlers and stdio buffers copied from the parent.
      _exit(127);
    }
    // Up to 100 rounds of 20 ms, about 2 s, for the server to answer.
    for (int i = 0; i < 100 && !display_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (stat(socket.c_str(), &st) == 0) display_ = XOpenDisplay(name_.c_str());
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // taken by another server meanwhile
        // The child is already reaped here, so its pid must not be signalled later.
        pid_ = -1;
        break;
      }
    }
    if (!display_ && pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
}

XvfbServer::~XvfbServer() {
  // The connection closes while the server still lives, as Xlib ends the process on a broken
  // connection.
  if (display_) XCloseDisplay(Dpy(display_));
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

unsigned long XvfbServer::FindWindow(const std::string& title, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    const std::string out =
        RunCommand("DISPLAY=" + name_ + " xdotool search --onlyvisible --name " +
                   ShellQuote("^" + title) + " 2>/dev/null");
    // strtoul stops at the line end, so the first of several matches is taken.
    if (!out.empty()) return std::strtoul(out.c_str(), nullptr, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return 0;
}

bool XvfbServer::WindowExists(unsigned long window) {
  XWindowAttributes a{};
  // An unmapped window counts as gone too.
  return XGetWindowAttributes(Dpy(display_), window, &a) != 0 && a.map_state == IsViewable;
}

std::vector<uint32_t> XvfbServer::Grab(unsigned long window, int& width, int& height) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(Dpy(display_), window, &a)) return {};
  XImage* image = XGetImage(Dpy(display_), window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return {};
  width = a.width;
  height = a.height;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return pixels;
}

void XvfbServer::Key(unsigned long window, const std::string& xdotoolKeys) {
  // --sync holds the keys back until the window has the focus.
  RunCommand("DISPLAY=" + name_ + " xdotool windowfocus --sync " + std::to_string(window) +
             " key " + xdotoolKeys + " 2>&1");
}

void XvfbServer::Close(unsigned long window) {
  Display* d = Dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  // XSendEvent only queues the event, and no reply is awaited that would push it out.
  XFlush(d);
}

}  // namespace tks::test
