#pragma once
// The PC keyboard behind the window: each SDL scancode (a key's place on the keyboard, whatever
// the host's layout) with Shift, Ctrl and Alt gives the keystroke the PC's BIOS puts into its
// buffer for that key: the US layout's character and the key's scan code, or 0 and an extended
// code (Alt+letter, Shift+F1, Ctrl+Left ...). Caps Lock and Num Lock are the console's states.

#include <SDL2/SDL_scancode.h>

#include <optional>

#include "console/backend.h"

namespace tks {

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The keystroke of `key`, or nothing for keys the BIOS keeps to itself (Shift, Ctrl, Alt, the
// locks) and for combinations a PC gives no code for (Ctrl+1).
std::optional<Keystroke> PcKeystroke(SDL_Scancode key, KeyModifiers mods, const LockStates& locks);

// The lock a key switches, if it is a lock key.
enum class LockKey { None, Caps, Num, Scroll };
LockKey LockKeyOf(SDL_Scancode key);

}  // namespace tks
