#include "console/terminal/tone_speaker.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tks {

namespace {

constexpr long kTimerHz = 1193180;  // the PC's programmable interval timer
constexpr unsigned long kSndTone = 1ul << 2;

// Read by SilenceToneNow() from a signal handler.
volatile sig_atomic_t speakerFd = -1;

}  // namespace

bool InputDevicesPlayTones(std::string_view listing) {
  size_t at = 0;
  while ((at = listing.find("B: SND=", at)) != std::string_view::npos) {
    at += 7;
    const size_t end = listing.find('\n', at);
    // The bit mask is hexadecimal words, highest first; SND_TONE lives in the last word.
    std::string mask(listing.substr(at, end == std::string_view::npos ? end : end - at));
    const size_t space = mask.find_last_of(' ');
    if (space != std::string::npos) mask.erase(0, space + 1);
    const unsigned long bits = std::strtoul(mask.c_str(), nullptr, 16);
    if (bits & kSndTone) return true;
  }
  return false;
}

bool ConsoleSpeakerUsable(int fd) {
  if (fd < 0) return false;
  char type = 0;
  if (ioctl(fd, KDGKBTYPE, &type) != 0) return false;  // not a virtual console
  if (ioctl(fd, KIOCSOUND, 0) != 0) return false;      // not ours to sound
  const int devices = open("/proc/bus/input/devices", O_RDONLY | O_CLOEXEC);
  if (devices < 0) return false;
  std::string listing;
  char buffer[4096];
  ssize_t n;
  while ((n = read(devices, buffer, sizeof buffer)) > 0) listing.append(buffer, n);
  close(devices);
  return InputDevicesPlayTones(listing);
}

void SetConsoleSpeaker(int fd, int hz) {
  speakerFd = fd;
  const long divisor = hz > 0 ? kTimerHz / hz : 0;
  ioctl(fd, KIOCSOUND, divisor);
}

void ReleaseConsoleSpeaker() {
  SilenceToneNow();
  speakerFd = -1;
}

void SilenceToneNow() {
  const int fd = speakerFd;
  if (fd >= 0) ioctl(fd, KIOCSOUND, 0);
}

}  // namespace tks
