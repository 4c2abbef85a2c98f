#pragma once
// The seam between the console services and the outside world. The terminal backend talks to a
// real terminal; the headless backend runs on a virtual clock with scripted keys for tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tks {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellBytes = kColumns * kRows * 2;  // 4000
// Where the cell at (column, row), both 1-based, starts in the cell memory: the character, then
// the attribute in the next byte.
constexpr size_t CellOffset(int column, int row) {
  return static_cast<size_t>(((row - 1) * kColumns + (column - 1)) * 2);
}
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;

// One keystroke as the PC keyboard buffer holds it: an extended key has character code 0.
struct Keystroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool operator==(const Keystroke&) const = default;
};

struct LockStates {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool operator==(const LockStates&) const = default;
};

struct ClockReading {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Everything a backend needs to show the console: the text cells or the graphics frame.
struct Display {
  std::array<uint8_t, kCellBytes> cells{};  // character, attribute, row by row
  // How the cells are shown: a backend that sees the same view and cells has nothing to redraw.
  struct View {
    int videoMode = 3;         // 3 or 2: text; 0x13: graphics
    bool blinkEnabled = true;  // attribute bit 7 blinks rather than brightens
    bool cursorVisible = true;
    int cursorColumn = 1, cursorRow = 1;  // 1-based
    bool operator==(const View&) const = default;
  } view;
  std::vector<uint8_t> frame;          // 320x200 colour indexes while in graphics mode
  uint64_t frameVersion = 0;           // changes whenever a pixel of `frame` may have
  std::array<uint8_t, 768> palette{};  // 256 entries of red, green, blue, each 0..63
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Time of day of the backend's clock, and milliseconds on a clock that never goes back.
  virtual ClockReading TimeOfDay() = 0;
  virtual uint64_t MonotonicMs() = 0;

  // Appends the keys that have arrived to `keys`, and never sleeps. `again` says the program
  // polled in vain before and has read no key since: it is waiting for one. A backend driven by
  // a script may then hand over to its driver once the script has run out; a real one ignores it.
  virtual void PollKeys(std::vector<Keystroke>& keys, bool again) = 0;
  // Appends the keys that have arrived to `keys`; when none has, first lets the process sleep
  // until input arrives or until the screen can next need to change. A waiting program only
  // redraws its clock, so a backend may sleep to the clock's next second (or the next blink
  // phase, or the next frame in graphics mode) and still show every change.
  virtual void AwaitInput(std::vector<Keystroke>& keys) = 0;
  // True once Ctrl-Break (Ctrl-C) has been pressed; stays true.
  virtual bool BreakRequested() = 0;

  // Shows the display. Called only at the three presenting moments, never while drawing.
  virtual void Present(const Display& display) = 0;
  // Sleeps for `ms` milliseconds (keys that arrive meanwhile are kept for the next poll).
  virtual void Sleep(int ms) = 0;
  // In graphics mode: waits for the next tick of the frame clock. A tick whose present would
  // show nothing may pass at once, ahead of its time; a frame that shows goes out at its tick.
  virtual void WaitFrame() = 0;

  // 0 stops the tone.
  virtual void Tone(int hz) = 0;
  // Strums a chord: the strings' frequencies in the order they are struck, each ringing out on
  // its own; a new chord replaces the one still ringing, and an empty one stops it. Never waits.
  // A backend without a sound device plays nothing (no bell: a chord is not a warning).
  virtual void Strum(std::span<const double> hz) { (void)hz; }
  virtual void ShowLights(const LockStates& locks) = 0;
  // The bell character 0x07 written to the screen.
  virtual void Bell() {}
  // The console's lock states, for a backend that reads the keyboard as a PC does: they decide
  // how its keys read, and its lock keys switch them. Given once, before the first poll.
  virtual void AttachLocks(LockStates* /*locks*/) {}
};

}  // namespace tks
