#include "console/terminal/lights_output.h"

#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <array>

namespace tks {

namespace {

constexpr int kFollowLocks = 0xFF;  // KDSETLED with high bits: the LEDs show the locks again

// Read by RestoreLightsNow() from a signal handler.
volatile sig_atomic_t restoreFd = -1;
volatile sig_atomic_t restoreBits = kFollowLocks;

class TtyLeds final : public LedDevice {
 public:
  explicit TtyLeds(int fd) : fd_(fd) {}
  bool GetLeds(int& bits) override {
    char c = 0;
    if (ioctl(fd_, KDGETLED, &c) != 0) return false;
    bits = c & 7;
    return true;
  }
  bool GetLockFlags(int& bits) override {
    char c = 0;
    if (ioctl(fd_, KDGKBLED, &c) != 0) return false;
    bits = c & 7;
    return true;
  }
  bool SetLeds(int bits) override {
    return ioctl(fd_, KDSETLED, static_cast<unsigned long>(bits)) == 0;
  }

 private:
  int fd_;
};

bool AnyLit(const LockStates& locks) {
  return locks.caps || locks.num || locks.scroll;
}

// The title bytes of each set of lights, by its LED bits, made once: the chase shows a new one
// every 100 ms.
const std::string& LightsTitleBytes(const LockStates& locks) {
  static const std::array<std::string, 8> bytes = [] {
    std::array<std::string, 8> made;
    for (int bits = 0; bits < 8; ++bits)
      made[bits] = TitleBytes(
          LightsTitle({(bits & LED_CAP) != 0, (bits & LED_NUM) != 0, (bits & LED_SCR) != 0}));
    return made;
  }();
  return bytes[LedBits(locks)];
}

}  // namespace

std::string LightsTitle(const LockStates& locks) {
  std::string lit;
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!lit.empty()) lit += ' ';
    lit += name;
  };
  add(locks.caps, "CAPS");
  add(locks.num, "NUM");
  add(locks.scroll, "SCROLL");
  return std::string(kPlainTitle) + " [" + (lit.empty() ? std::string(" ") : lit) + "]";
}

std::string TitleBytes(std::string_view title) {
  std::string s = "\x1b]2;";
  for (char c : title) {
    // Control characters would end or break the sequence.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s += c;
  }
  s += '\x07';
  return s;
}

int LedBits(const LockStates& locks) {
  return (locks.scroll ? LED_SCR : 0) | (locks.num ? LED_NUM : 0) | (locks.caps ? LED_CAP : 0);
}

LightsOutput::LightsOutput() = default;

LightsOutput::~LightsOutput() {
  Close();
}

void LightsOutput::Open(int fd, bool linuxConsole) {
  Close();
  own_.reset();
  int bits = 0;
  if (fd >= 0) {
    // Only a virtual console answers KDGETLED. Whether we may set them shows at the first
    // step; a refusal leaves the LEDs as they are.
    auto tty = std::make_unique<TtyLeds>(fd);
    if (tty->GetLeds(bits)) own_ = std::move(tty);
  }
  Open(own_.get(), linuxConsole);
  if (way_ == LightsWay::Console) restoreFd = fd;
}

void LightsOutput::Open(LedDevice* leds, bool linuxConsole) {
  Close();
  leds_ = leds;
  active_ = dirty_ = false;
  shown_ = {};
  way_ = leds_ ? LightsWay::Console : linuxConsole ? LightsWay::None : LightsWay::Title;
  if (way_ != LightsWay::Console) return;
  savedLeds_ = 0;
  int flags = 0;
  leds_->GetLeds(savedLeds_);
  ledsFollowed_ = leds_->GetLockFlags(flags) && flags == savedLeds_;
  restoreBits = ledsFollowed_ ? kFollowLocks : savedLeds_;
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] void LightsOutput::Show(const LockStates& locks, uint64_t nowMs) {
  if (way_ == LightsWay::None) return;
  // All off outside a stage is how the program always shows the lights: leave them alone.
  if (!AnyLit(locks) && !active_) return;
  if (active_ && shown_ == locks) return;  // nothing new; a running all-off timer keeps going
  if (!AnyLit(locks)) offSinceMs_ = nowMs;
  active_ = true;
  shown_ = locks;
  if (way_ == LightsWay::Console) {
    leds_->SetLeds(LedBits(locks));
  } else {
    dirty_ = true;
  }
}

[[gnu::hot]] void LightsOutput::AppendTerminalBytes(uint64_t nowMs, std::string& out) {
  if (active_ && !AnyLit(shown_) && nowMs >= offSinceMs_ + kLightsStageEndMs) EndStage(out);
  if (dirty_ && way_ == LightsWay::Title) out += LightsTitleBytes(shown_);
  dirty_ = false;
}

bool LightsOutput::TakeWindowTitle(uint64_t nowMs, std::string& title) {
  if (active_ && !AnyLit(shown_) && nowMs >= offSinceMs_ + kLightsStageEndMs) {
    active_ = dirty_ = false;
    shown_ = {};
    title = kPlainTitle;
    return true;
  }
  if (!dirty_) return false;
  dirty_ = false;
  title = LightsTitle(shown_);
  return true;
}

[[gnu::hot]] int LightsOutput::MsUntilDue(uint64_t nowMs) const {
  if (!active_ || AnyLit(shown_)) return -1;
  const uint64_t due = offSinceMs_ + kLightsStageEndMs;
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void LightsOutput::EndStage(std::string& out) {
  active_ = false;
  dirty_ = false;
  shown_ = {};
  if (way_ == LightsWay::Console) {
    leds_->SetLeds(ledsFollowed_ ? kFollowLocks : savedLeds_);
  } else if (way_ == LightsWay::Title) {
    // The plain name stays where the title stack is not kept; elsewhere the terminal's own
    // title comes back and is saved again for the next stage and the exit.
    out += TitleBytes(kPlainTitle);
    out += kPopTitle;
    out += kPushTitle;
  }
}

std::string LightsOutput::EnterBytes() {
  if (way_ != LightsWay::Title) return {};
  if (active_) dirty_ = true;  // the terminal showed its own title while we were away
  return std::string(kPushTitle);
}

std::string LightsOutput::LeaveBytes() const {
  if (way_ != LightsWay::Title) return {};
  // The plain name first, for terminals without a title stack.
  return active_ ? TitleBytes(kPlainTitle) + std::string(kPopTitle) : std::string(kPopTitle);
}

void LightsOutput::Close() {
  if (way_ != LightsWay::Console) return;  // the title still comes back with LeaveBytes
  if (leds_) leds_->SetLeds(ledsFollowed_ ? kFollowLocks : savedLeds_);
  restoreFd = -1;
  way_ = LightsWay::None;
  leds_ = nullptr;
  active_ = dirty_ = false;
}

void RestoreLightsNow() {
  const int fd = restoreFd;
  if (fd >= 0) ioctl(fd, KDSETLED, static_cast<unsigned long>(restoreBits));
}

}  // namespace tks
