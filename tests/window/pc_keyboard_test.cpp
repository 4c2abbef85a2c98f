// The window's keyboard: SDL scancodes with Shift, Ctrl, Alt and the locks give the keystrokes a
// PC's BIOS gives, checked against the codes of the PC's keyboard as its technical references
// list them (scan code in the high byte, character in the low one).

#include "console/window/pc_keyboard.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace tks {
namespace {

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8, kNum = 16 };

struct KeyCase {
  SDL_Scancode key;
  int mods;
  int word;  // BIOS word: scan << 8 | character; -1: no keystroke
};

std::string Describe(const KeyCase& c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s%s%s%s%s%s", SDL_GetScancodeName(c.key),
                c.mods & kShift ? "+Shift" : "", c.mods & kCtrl ? "+Ctrl" : "",
                c.mods & kAlt ? "+Alt" : "", c.mods & kCaps ? " (Caps Lock)" : "",
                c.mods & kNum ? " (Num Lock)" : "");
  return buffer;
}

TEST(PcKeyboard, KeysReadAsOnAPc) {
  const KeyCase cases[] = {
      // Letters: case by Shift and Caps Lock, control codes with Ctrl, 0 and the scan with Alt.
      {SDL_SCANCODE_A, kNone, 0x1E61},
      {SDL_SCANCODE_A, kShift, 0x1E41},
      {SDL_SCANCODE_A, kCaps, 0x1E41},
      {SDL_SCANCODE_A, kCaps | kShift, 0x1E61},
      {SDL_SCANCODE_A, kCtrl, 0x1E01},
      {SDL_SCANCODE_Z, kCtrl | kShift, 0x2C1A},
      {SDL_SCANCODE_Q, kAlt, 0x1000},
      {SDL_SCANCODE_M, kAlt | kCtrl, 0x3200},
      // The top row: the root keys, their shifted signs, Alt's own run, Ctrl's few codes.
      {SDL_SCANCODE_1, kNone, 0x0231},
      {SDL_SCANCODE_0, kNone, 0x0B30},
      {SDL_SCANCODE_MINUS, kNone, 0x0C2D},
      {SDL_SCANCODE_EQUALS, kNone, 0x0D3D},
      {SDL_SCANCODE_2, kShift, 0x0340},
      {SDL_SCANCODE_EQUALS, kShift, 0x0D2B},
      {SDL_SCANCODE_1, kCaps, 0x0231},
      {SDL_SCANCODE_1, kAlt, 0x7800},
      {SDL_SCANCODE_EQUALS, kAlt, 0x8300},
      {SDL_SCANCODE_2, kCtrl, 0x0300},
      {SDL_SCANCODE_6, kCtrl, 0x071E},
      {SDL_SCANCODE_MINUS, kCtrl, 0x0C1F},
      {SDL_SCANCODE_1, kCtrl, -1},
      // Function keys in their four runs, F11 and F12 apart.
      {SDL_SCANCODE_F1, kNone, 0x3B00},
      {SDL_SCANCODE_F10, kNone, 0x4400},
      {SDL_SCANCODE_F1, kShift, 0x5400},
      {SDL_SCANCODE_F10, kCtrl, 0x6700},
      {SDL_SCANCODE_F9, kAlt, 0x7000},
      {SDL_SCANCODE_F11, kNone, 0x8500},
      {SDL_SCANCODE_F12, kShift, 0x8800},
      {SDL_SCANCODE_F12, kAlt, 0x8C00},
      // The cursor block: the same with Shift, own codes with Ctrl and Alt.
      {SDL_SCANCODE_HOME, kNone, 0x4700},
      {SDL_SCANCODE_PAGEDOWN, kShift, 0x5100},
      {SDL_SCANCODE_LEFT, kCtrl, 0x7300},
      {SDL_SCANCODE_UP, kCtrl, 0x8D00},
      {SDL_SCANCODE_END, kAlt, 0x9F00},
      {SDL_SCANCODE_DELETE, kNone, 0x5300},
      // The keypad: cursor keys, or digits with Num Lock; Shift turns either into the other.
      {SDL_SCANCODE_KP_8, kNone, 0x4800},
      {SDL_SCANCODE_KP_8, kNum, 0x4838},
      {SDL_SCANCODE_KP_8, kNum | kShift, 0x4800},
      {SDL_SCANCODE_KP_8, kShift, 0x4838},
      {SDL_SCANCODE_KP_PERIOD, kNum, 0x532E},
      {SDL_SCANCODE_KP_5, kNone, 0x4C00},
      {SDL_SCANCODE_KP_MINUS, kNone, 0x4A2D},
      {SDL_SCANCODE_KP_ENTER, kNone, 0x1C0D},
      {SDL_SCANCODE_KP_DIVIDE, kNone, 0x352F},
      // Keys with characters of their own.
      {SDL_SCANCODE_ESCAPE, kNone, 0x011B},
      {SDL_SCANCODE_ESCAPE, kAlt, 0x0100},
      {SDL_SCANCODE_RETURN, kNone, 0x1C0D},
      {SDL_SCANCODE_RETURN, kCtrl, 0x1C0A},
      {SDL_SCANCODE_BACKSPACE, kNone, 0x0E08},
      {SDL_SCANCODE_BACKSPACE, kCtrl, 0x0E7F},
      {SDL_SCANCODE_TAB, kNone, 0x0F09},
      {SDL_SCANCODE_TAB, kShift, 0x0F00},
      {SDL_SCANCODE_SPACE, kShift, 0x3920},
      {SDL_SCANCODE_GRAVE, kShift, 0x297E},
      {SDL_SCANCODE_APOSTROPHE, kShift, 0x2822},
      {SDL_SCANCODE_SLASH, kShift, 0x353F},
      {SDL_SCANCODE_LEFTBRACKET, kCtrl, 0x1A1B},
      {SDL_SCANCODE_BACKSLASH, kCtrl, 0x2B1C},
      {SDL_SCANCODE_SEMICOLON, kAlt, 0x2700},
      // Keys the BIOS keeps to itself.
      {SDL_SCANCODE_LSHIFT, kNone, -1},
      {SDL_SCANCODE_RCTRL, kNone, -1},
      {SDL_SCANCODE_LALT, kAlt, -1},
      {SDL_SCANCODE_CAPSLOCK, kNone, -1},
      {SDL_SCANCODE_LGUI, kNone, -1},
  };
  for (const KeyCase& c : cases) {
    KeyModifiers mods;
    mods.shift = c.mods & kShift;
    mods.ctrl = c.mods & kCtrl;
    mods.alt = c.mods & kAlt;
    LockStates locks;
    locks.caps = c.mods & kCaps;
    locks.num = c.mods & kNum;
    const std::optional<Keystroke> k = PcKeystroke(c.key, mods, locks);
    if (c.word < 0) {
      EXPECT_FALSE(k) << Describe(c);
      continue;
    }
    ASSERT_TRUE(k) << Describe(c);
    EXPECT_EQ(k->scan << 8 | k->ch, c.word)
        << Describe(c) << std::hex << ": got 0x" << (k->scan << 8 | k->ch);
  }
}

TEST(PcKeyboard, LockKeysAreKnownByTheirPlace) {
  EXPECT_EQ(LockKeyOf(SDL_SCANCODE_CAPSLOCK), LockKey::Caps);
  EXPECT_EQ(LockKeyOf(SDL_SCANCODE_NUMLOCKCLEAR), LockKey::Num);
  EXPECT_EQ(LockKeyOf(SDL_SCANCODE_SCROLLLOCK), LockKey::Scroll);
  EXPECT_EQ(LockKeyOf(SDL_SCANCODE_A), LockKey::None);
}

}  // namespace
}  // namespace tks
