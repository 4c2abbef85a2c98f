#pragma once
// The keyboard lights of the screen saver's light stage, as a terminal session can show them.
//   Console  a Linux virtual console we may drive: the LEDs themselves (KDSETLED); their state
//            is saved when the terminal is opened and given back when the stage ends and when
//            the program ends;
//   Title    any other terminal: the lit ones in the window title, "Tablaturoskope [CAPS NUM]".
//            The terminal's own title is pushed on its title stack when the screen is taken
//            (XTWINOPS 22;2) and popped when it is given back (23;2);
//   None     the Linux console without LED access: its screen would print a title sequence.
//
// The lights change only when the program shows them; the stage is over once they have been
// all off for longer than a step of the chase takes, and then they are given back. Title bytes
// are not written here: they ride on the backend's next frame write.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace tks {

enum class LightsWay { None, Console, Title };

// All off for this long ends the stage: the chase shows each pattern for 100 ms.
inline constexpr uint64_t kLightsStageEndMs = 300;

// The window title for a set of lights: "Tablaturoskope [CAPS NUM SCROLL]" with the lit ones,
// "Tablaturoskope [ ]" for none; kPlainTitle once the stage is over.
std::string LightsTitle(const LockStates& locks);
inline constexpr std::string_view kPlainTitle = "Tablaturoskope";
// OSC 2: sets the window title.
std::string TitleBytes(std::string_view title);
inline constexpr std::string_view kPushTitle = "\x1b[22;2t";
inline constexpr std::string_view kPopTitle = "\x1b[23;2t";

// The LED bits of KDSETLED for a set of lights.
int LedBits(const LockStates& locks);

// The LED ioctls, so the console way can be tested without a console. Each gives false when
// the call fails.
struct LedDevice {
  virtual ~LedDevice() = default;
  virtual bool GetLeds(int& bits) = 0;       // KDGETLED
  virtual bool GetLockFlags(int& bits) = 0;  // KDGKBLED: the lock states the LEDs follow
  virtual bool SetLeds(int bits) = 0;        // KDSETLED; above 7: follow the lock states again
};

class LightsOutput {
 public:
  LightsOutput();
  ~LightsOutput();  // gives the LEDs back
  LightsOutput(const LightsOutput&) = delete;
  LightsOutput& operator=(const LightsOutput&) = delete;

  // Picks the way for the terminal on `fd`: the console when its LEDs answer, else the title
  // unless `linuxConsole` says the terminal is a Linux console all the same.
  void Open(int fd, bool linuxConsole);
  // The same with a given LED device (nullptr: none) for tests.
  void Open(LedDevice* leds, bool linuxConsole);

  // The lights the program shows now; `nowMs` on a monotonic clock.
  void Show(const LockStates& locks, uint64_t nowMs);
  // Ends the stage when it is due, and appends the title bytes the terminal must be sent.
  void AppendTerminalBytes(uint64_t nowMs, std::string& out);
  // The same for a window of our own, whose title has no stack: the title to show now, when it
  // has changed since the last call.
  bool TakeWindowTitle(uint64_t nowMs, std::string& title);
  // Milliseconds until the stage's end is due (0 when it is), -1 when nothing is due: how
  // long a waiting program may sleep before the next AppendTerminalBytes has work.
  int MsUntilDue(uint64_t nowMs) const;

  // Bytes for taking the screen (at start and after a resume) and for giving it back (exit,
  // suspend, crash). Taking it again shows the current lights at the next frame.
  std::string EnterBytes();
  std::string LeaveBytes() const;
  // Gives the LEDs back at the program's end. The title comes back with LeaveBytes, which
  // may be asked for before or after.
  void Close();

  LightsWay Way() const { return way_; }
  // Whether a stage is shown and not given back: what LeaveBytes gives depends on it alone.
  bool StageShown() const { return active_; }

 private:
  void EndStage(std::string& out);

  LightsWay way_ = LightsWay::None;
  LedDevice* leds_ = nullptr;
  std::unique_ptr<LedDevice> own_;  // the device Open(fd) made
  int savedLeds_ = 0;
  bool ledsFollowed_ = true;  // the LEDs showed the lock states when we found them
  bool active_ = false;       // we changed the lights and have not given them back
  bool dirty_ = false;        // a title is due
  LockStates shown_;
  uint64_t offSinceMs_ = 0;
};

// Async-signal-safe: gives the console LEDs back if this process changed them. For the crash
// restore path.
void RestoreLightsNow();

}  // namespace tks
