#include "saver/saver.h"

#include <array>

#include "program/clock.h"
#include "program/program.h"

namespace tks {

namespace {
constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kGraphicsMode = 0x13;
constexpr int kTextMode = 2;
}  // namespace

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] int IdleSeconds(const Program& p) {
  const AppState& s = p.state;
  if (s.ClockText.empty() || s.LastActivityTime.empty()) return 0;
  int idle = SecondsOfTimeText(s.ClockText) - SecondsOfTimeText(s.LastActivityTime);
  // The times carry no date. A clock far earlier in the day than the last activity has crossed
  // midnight; one a little earlier was set back, and that is no idle time at all.
  if (idle < -kSecondsPerDay / 2) return idle + kSecondsPerDay;
  return idle < 0 ? 0 : idle;
}

void CheckIdle(Program& p) {
  if (IdleSeconds(p) > kLightStageAfterSeconds && p.state.SaverEnabled) RunLightStage(p);
}

[[gnu::hot]] void RunLightStage(Program& p) {
  LockStates& locks = p.con.LockKeyStates();
  locks = LockStates{};
  // Each lock is switched twice per cycle, so every cycle ends with all three off.
  bool* const chase[] = {&locks.caps, &locks.num, &locks.scroll,
                         &locks.caps, &locks.num, &locks.scroll};
  do {
    for (bool* lock : chase) {
      *lock = !*lock;
      LightStep(p);
    }
  } while (!p.con.KeyWaiting());
  // The steps after the key skipped the lights; bring them back in line with the locks, which
  // are all off now, without touching the key that is waiting.
  p.con.ShowLockLights();
}

[[gnu::hot]] void LightStep(Program& p) {
  if (p.con.KeyWaiting()) return;
  ShowClock(p);
  const int idle = IdleSeconds(p);
  p.con.FlushKeyboard();  // the buffer is empty here; this brings the lights up to date
  p.con.Pause(kLightStepMs);
  if (idle > kGraphicsStageAfterSeconds && p.state.SaverEnabled) RunGraphicsSaver(p);
}

void RunGraphicsSaver(Program& p) {
  Console& con = p.con;
  // The saver's own snapshot: the screens that can open it (the chord-names screen among them)
  // keep their callers' screens in the shared slots, which must come back untouched.
  p.saverScreen = con.Cells();
  con.SetVideoMode(kGraphicsMode);
  FillSaverPattern(p);
  uint16_t palettePhase = 0;
  do {
    CyclePalette(p, palettePhase);
  } while (!con.KeyWaiting());
  con.DropWaitingKeys();
  con.PushKey(kSaverKeyChar, kSaverKeyScan);
  con.SetVideoMode(kTextMode);  // also brings the standard palette back
  con.HideCursor();
  con.WaitForRetrace();
  con.Cells() = p.saverScreen;
  MarkActivity(p);
}

void FillSaverPattern(Program& p) {
  Console& con = p.con;
  con.SeedRandom();
  int step = 1;
  for (int x = 0; x < kGraphicsWidth; ++x) {
    int c = con.RandomBelow(kPatternColours);
    for (int y = 0; y < kGraphicsHeight; ++y) {
      if (c > kPatternColours - 1) c = 1;
      con.PlotPixel(x, y, static_cast<uint8_t>(kPatternFirstColour + c));
      c += step;
    }
    step = con.RandomBelow(5) + 1;
  }
}

void CyclePalette(Program& p, uint16_t& palettePhase) {
  ++palettePhase;
  p.con.WaitForRetrace();
  std::array<uint8_t, kCycledEntries * 3> rgb;
  // Entry 135 - n takes v = phase + n, for n = 100 down to 2: entries 35 up to 133.
  for (int n = 100, i = 0; n >= 2; --n, i += 3) {
    const unsigned v = static_cast<uint16_t>(palettePhase + n);
    rgb[i] = static_cast<uint8_t>((1u - (v & 60u)) & 63u);
    rgb[i + 1] = 0;
    rgb[i + 2] = static_cast<uint8_t>((1u - (v & 65u)) & 63u);
  }
  p.con.WritePalette(kCycledFirstEntry, rgb);
}

}  // namespace tks
