#pragma once
// The screen saver: the idle check that every waiting loop runs, the chasing keyboard lights of
// the first stage, and the colour-cycling graphics screen of the second.
//
// Stages: idle (only CheckIdle runs) -> lights, after more than 25 idle seconds -> graphics, after
// more than 150 idle seconds while the lights run. A key ends either stage; the graphics stage
// drops it and leaves the keystroke (10, 10) instead, which ends the light stage at the end of its
// cycle and reaches the waiting screen as its next key.

#include <cstdint>

namespace tks {

struct Program;

inline constexpr int kLightStageAfterSeconds = 25;
inline constexpr int kGraphicsStageAfterSeconds = 150;
inline constexpr int kLightStepMs = 100;
// The pattern's colour indexes and the palette entries the animation rewrites.
inline constexpr int kPatternFirstColour = 35, kPatternColours = 65;
inline constexpr int kCycledFirstEntry = 35, kCycledEntries = 99;
// The keystroke the graphics stage leaves behind.
inline constexpr uint8_t kSaverKeyChar = 10, kSaverKeyScan = 10;

// ClockText minus LastActivityTime in seconds. The times carry no date, so a clock more than 12
// hours earlier in the day than the last activity has crossed midnight once: 24 hours are added.
// A clock less far back was set back and reads 0, as does anything before both times are set. Only
// meaningful right after ShowClock has brought ClockText up to date.
int IdleSeconds(const Program& p);

// Run by WaitForKey right after ShowClock, before every sleep. Returns at once when nothing is
// due; when a stage ran it returns only after a key has arrived, and a key is then waiting.
void CheckIdle(Program& p);

// The keyboard lights chase Caps, Caps+Num, all three, Num+Scroll, Scroll, none, one step every
// 100 ms, until a key is waiting at the end of a cycle. All three locks end off.
void RunLightStage(Program& p);
// One step of the chase; may start the graphics stage.
void LightStep(Program& p);

// The graphics stage, at once and whatever SaverEnabled says (F3). On return the keystroke
// (10, 10) is waiting, the text screen is back as it was and LastActivityTime has just been set.
void RunGraphicsSaver(Program& p);
// Fills the 320x200 graphics screen with one random colour ramp per column.
void FillSaverPattern(Program& p);
// One animation frame: advances the phase, waits for the frame, rewrites palette entries 35..133.
void CyclePalette(Program& p, uint16_t& palettePhase);

}  // namespace tks
