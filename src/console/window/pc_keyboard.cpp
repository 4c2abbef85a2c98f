/*
 * Turns a pressed key, the modifiers held and the lock states into the keystroke a PC program
 * would read. A constant table holds four 16-bit words per key, for plain, shifted, Ctrl and Alt
 * use, and small constexpr helpers build the rows that follow a pattern. On first use an index
 * from scancode to row is made; a lookup then picks one word of the row and splits it into
 * character and scan code. Lock keys are recognised separately, so that the caller can switch
 * their state, which is passed in and not kept here.
 */
#include "console/window/pc_keyboard.h"

#include <array>
#include <cstdint>

#include "console/scan_codes.h"

namespace tks {

namespace {

// How Caps Lock and Num Lock act on a key.
enum class Kind : uint8_t {
  Plain,   // neither
  Letter,  // Caps Lock swaps the plain and the shifted character
  Pad,     // keypad: the plain word without Num Lock, the shifted one with it; Shift inverts
};

// A key's BIOS words, scan code in the high byte and character in the low one; 0: no keystroke.
struct KeyRow {
  // Also the row's place in KeyIndex, so a scancode needs a single row: of two, the later would
  // win.
  SDL_Scancode key;
  Kind kind;
  uint16_t plain, shift, ctrl, alt;
};

// Without a character the low byte is 0, which marks an extended code: W(0x1A, '[') is 0x1A5B,
// W(0x1A) is 0x1A00.
constexpr uint16_t W(uint8_t scan, uint8_t ch = 0) {
  return static_cast<uint16_t>(scan << 8 | ch);
}

// A letter key: its scan code, lower and upper case, Ctrl gives the control code, Alt 0.
constexpr KeyRow Letter(SDL_Scancode key, char upper) {
  // `upper` must be a capital from 'A' to 'Z': its distance from 'A' is the index here and gives
  // the characters below. 'C' is 2 on, so it yields 'c', 'C' and control code 3.
  const uint8_t scan = kScanLetters[upper - 'A'];
  return {
      key,    Kind::Letter, W(scan, upper - 'A' + 'a'), W(scan, upper), W(scan, upper - 'A' + 1),
      W(scan)};
}

// F1 to F10.
constexpr KeyRow Function(SDL_Scancode key, int n) {
  // `n` counts from 0 at F1 and is added to the start of four separate runs of codes.
  return {
      key, Kind::Plain, W(kScanF1 + n), W(kScanShiftF1 + n), W(kScanCtrlF1 + n), W(kScanAltF1 + n)};
}

// A key of the top row: Alt gives the row's own run of codes.
constexpr KeyRow TopRow(SDL_Scancode key, int n, char plain, char shift, uint16_t ctrl) {
  // `n` is the key's place counted from the 1 key, not its digit: the 0 key is 9, minus 10, equals
  // 11. `ctrl` is a finished word, since few of these keys have one; 0 leaves the combination
  // without a keystroke.
  return {key,  Kind::Plain,          W(kScanDigit1 + n, plain), W(kScanDigit1 + n, shift),
          ctrl, W(kScanAltDigit1 + n)};
}

// A key of the cursor block (the grey keys): the same code with or without Shift.
constexpr KeyRow Grey(SDL_Scancode key, uint8_t scan, uint8_t ctrl, uint8_t alt) {
  // Here `ctrl` and `alt` are bare scan codes, unlike the finished word TopRow takes.
  return {key, Kind::Plain, W(scan), W(scan), W(ctrl), W(alt)};
}

// A keypad key that doubles as a cursor key.
constexpr KeyRow Pad(SDL_Scancode key, uint8_t scan, char digit, uint8_t ctrl) {
  // Both words carry the same scan code; only the character, a digit or 0, tells them apart. The
  // final 0 makes Alt with such a key give nothing.
  return {key, Kind::Pad, W(scan), W(scan, digit), W(ctrl), 0};
}

// The order of rows is free, as lookups go through KeyIndex, which keeps pointers into this array.
// Keys that fit no helper are written out as plain, shift, ctrl, alt.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Kind::Plain, W(kScanEscape, 0x1B), W(kScanEscape, 0x1B),
     W(kScanEscape, 0x1B), W(kScanEscape)},
    TopRow(SDL_SCANCODE_1, 0, '1', '!', 0),
    TopRow(SDL_SCANCODE_2, 1, '2', '@', W(0x03)),  // Ctrl+2 is the NUL character
    TopRow(SDL_SCANCODE_3, 2, '3', '#', 0),
    TopRow(SDL_SCANCODE_4, 3, '4', '$', 0),
    TopRow(SDL_SCANCODE_5, 4, '5', '%', 0),
    TopRow(SDL_SCANCODE_6, 5, '6', '^', W(0x07, 0x1E)),
    TopRow(SDL_SCANCODE_7, 6, '7', '&', 0),
    TopRow(SDL_SCANCODE_8, 7, '8', '*', 0),
    TopRow(SDL_SCANCODE_9, 8, '9', '(', 0),
    TopRow(SDL_SCANCODE_0, 9, '0', ')', 0),
    TopRow(SDL_SCANCODE_MINUS, 10, '-', '_', W(kScanMinus, 0x1F)),
    TopRow(SDL_SCANCODE_EQUALS, 11, '=', '+', 0),
    {SDL_SCANCODE_BACKSPACE, Kind::Plain, W(kScanBackspace, 0x08), W(kScanBackspace, 0x08),
     W(kScanBackspace, 0x7F), W(kScanBackspace)},
    {SDL_SCANCODE_TAB, Kind::Plain, W(kScanTab, 0x09), W(kScanTab), W(0x94), W(0xA5)},
    Letter(SDL_SCANCODE_Q, 'Q'),
    Letter(SDL_SCANCODE_W, 'W'),
    Letter(SDL_SCANCODE_E, 'E'),
    Letter(SDL_SCANCODE_R, 'R'),
    Letter(SDL_SCANCODE_T, 'T'),
    Letter(SDL_SCANCODE_Y, 'Y'),
    Letter(SDL_SCANCODE_U, 'U'),
    Letter(SDL_SCANCODE_I, 'I'),
    Letter(SDL_SCANCODE_O, 'O'),
    Letter(SDL_SCANCODE_P, 'P'),
    {SDL_SCANCODE_LEFTBRACKET, Kind::Plain, W(0x1A, '['), W(0x1A, '{'), W(0x1A, 0x1B), W(0x1A)},
    {SDL_SCANCODE_RIGHTBRACKET, Kind::Plain, W(0x1B, ']'), W(0x1B, '}'), W(0x1B, 0x1D), W(0x1B)},
    {SDL_SCANCODE_RETURN, Kind::Plain, W(kScanEnter, 0x0D), W(kScanEnter, 0x0D),
     W(kScanEnter, 0x0A), W(kScanEnter)},
    Letter(SDL_SCANCODE_A, 'A'),
    Letter(SDL_SCANCODE_S, 'S'),
    Letter(SDL_SCANCODE_D, 'D'),
    Letter(SDL_SCANCODE_F, 'F'),
    Letter(SDL_SCANCODE_G, 'G'),
    Letter(SDL_SCANCODE_H, 'H'),
    Letter(SDL_SCANCODE_J, 'J'),
    Letter(SDL_SCANCODE_K, 'K'),
    Letter(SDL_SCANCODE_L, 'L'),
    {SDL_SCANCODE_SEMICOLON, Kind::Plain, W(0x27, ';'), W(0x27, ':'), 0, W(0x27)},
    {SDL_SCANCODE_APOSTROPHE, Kind::Plain, W(0x28, '\''), W(0x28, '"'), 0, W(0x28)},
    {SDL_SCANCODE_GRAVE, Kind::Plain, W(0x29, '`'), W(0x29, '~'), 0, W(0x29)},
    {SDL_SCANCODE_BACKSLASH, Kind::Plain, W(0x2B, '\\'), W(0x2B, '|'), W(0x2B, 0x1C), W(0x2B)},
    {SDL_SCANCODE_NONUSBACKSLASH, Kind::Plain, W(0x2B, '\\'), W(0x2B, '|'), W(0x2B, 0x1C), W(0x2B)},
    Letter(SDL_SCANCODE_Z, 'Z'),
    Letter(SDL_SCANCODE_X, 'X'),
    Letter(SDL_SCANCODE_C, 'C'),
    Letter(SDL_SCANCODE_V, 'V'),
    Letter(SDL_SCANCODE_B, 'B'),
    Letter(SDL_SCANCODE_N, 'N'),
    Letter(SDL_SCANCODE_M, 'M'),
    {SDL_SCANCODE_COMMA, Kind::Plain, W(0x33, ','), W(0x33, '<'), 0, W(0x33)},
    {SDL_SCANCODE_PERIOD, Kind::Plain, W(0x34, '.'), W(0x34, '>'), 0, W(0x34)},
    {SDL_SCANCODE_SLASH, Kind::Plain, W(0x35, '/'), W(0x35, '?'), 0, W(0x35)},
    {SDL_SCANCODE_SPACE, Kind::Plain, W(kScanSpace, ' '), W(kScanSpace, ' '), W(kScanSpace, ' '),
     W(kScanSpace, ' ')},
    Function(SDL_SCANCODE_F1, 0),
    Function(SDL_SCANCODE_F2, 1),
    Function(SDL_SCANCODE_F3, 2),
    Function(SDL_SCANCODE_F4, 3),
    Function(SDL_SCANCODE_F5, 4),
    Function(SDL_SCANCODE_F6, 5),
    Function(SDL_SCANCODE_F7, 6),
    Function(SDL_SCANCODE_F8, 7),
    Function(SDL_SCANCODE_F9, 8),
    Function(SDL_SCANCODE_F10, 9),
    {SDL_SCANCODE_F11, Kind::Plain, W(kScanF11), W(kScanShiftF11), W(kScanCtrlF11), W(kScanAltF11)},
    {SDL_SCANCODE_F12, Kind::Plain, W(kScanF12), W(kScanShiftF12), W(kScanCtrlF12), W(kScanAltF12)},
    Grey(SDL_SCANCODE_HOME, kScanHome, kScanCtrlHome, kScanAltHome),
    Grey(SDL_SCANCODE_UP, kScanUp, kScanCtrlUp, kScanAltUp),
    Grey(SDL_SCANCODE_PAGEUP, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp),
    Grey(SDL_SCANCODE_LEFT, kScanLeft, kScanCtrlLeft, kScanAltLeft),
    Grey(SDL_SCANCODE_RIGHT, kScanRight, kScanCtrlRight, kScanAltRight),
    Grey(SDL_SCANCODE_END, kScanEnd, kScanCtrlEnd, kScanAltEnd),
    Grey(SDL_SCANCODE_DOWN, kScanDown, kScanCtrlDown, kScanAltDown),
    Grey(SDL_SCANCODE_PAGEDOWN, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn),
    Grey(SDL_SCANCODE_INSERT, kScanInsert, kScanCtrlInsert, kScanAltInsert),
    Grey(SDL_SCANCODE_DELETE, kScanDelete, kScanCtrlDelete, kScanAltDelete),
    Pad(SDL_SCANCODE_KP_7, kScanHome, '7', kScanCtrlHome),
    Pad(SDL_SCANCODE_KP_8, kScanUp, '8', kScanCtrlUp),
    Pad(SDL_SCANCODE_KP_9, kScanPgUp, '9', kScanCtrlPgUp),
    Pad(SDL_SCANCODE_KP_4, kScanLeft, '4', kScanCtrlLeft),
    Pad(SDL_SCANCODE_KP_5, kScanPadFive, '5', 0x8F),
    Pad(SDL_SCANCODE_KP_6, kScanRight, '6', kScanCtrlRight),
    Pad(SDL_SCANCODE_KP_1, kScanEnd, '1', kScanCtrlEnd),
    Pad(SDL_SCANCODE_KP_2, kScanDown, '2', kScanCtrlDown),
    Pad(SDL_SCANCODE_KP_3, kScanPgDn, '3', kScanCtrlPgDn),
    Pad(SDL_SCANCODE_KP_0, kScanInsert, '0', kScanCtrlInsert),
    Pad(SDL_SCANCODE_KP_PERIOD, kScanDelete, '.', kScanCtrlDelete),
    {SDL_SCANCODE_KP_MULTIPLY, Kind::Plain, W(kScanPadStar, '*'), W(kScanPadStar, '*'), W(0x96),
     W(kScanPadStar)},
    {SDL_SCANCODE_KP_MINUS, Kind::Plain, W(kScanPadMinus, '-'), W(kScanPadMinus, '-'), W(0x8E),
     W(kScanPadMinus)},
    {SDL_SCANCODE_KP_PLUS, Kind::Plain, W(kScanPadPlus, '+'), W(kScanPadPlus, '+'), W(0x90),
     W(kScanPadPlus)},
    // The keys the enhanced keyboard added read as their older twins.
    {SDL_SCANCODE_KP_DIVIDE, Kind::Plain, W(0x35, '/'), W(0x35, '/'), W(0x95), W(0xA4)},
    {SDL_SCANCODE_KP_ENTER, Kind::Plain, W(kScanEnter, 0x0D), W(kScanEnter, 0x0D),
     W(kScanEnter, 0x0A), W(0xA6)},
};

// The table by scancode, built once.
const std::array<const KeyRow*, SDL_NUM_SCANCODES>& KeyIndex() {
  static const auto index = [] {
    // Value-initialised, so a scancode without a row stays null, which PcKeystroke tests for.
    std::array<const KeyRow*, SDL_NUM_SCANCODES> a{};
    // The loop variable must be a reference: the address of a copy would dangle once the loop
    // moved on.
    for (const KeyRow& row : kKeys) a[row.key] = &row;
    return a;
  }();
  return index;
}

}  // namespace

std::optional<Keystroke> PcKeystroke(SDL_Scancode key, KeyModifiers mods, const LockStates& locks) {
  // SDL_NUM_SCANCODES is the array's size, so it is itself already out of range.
  if (key < 0 || key >= SDL_NUM_SCANCODES) return std::nullopt;
  const KeyRow* row = KeyIndex()[key];
  if (!row) return std::nullopt;
  // Alt wins over Ctrl, and Ctrl over Shift, as in the BIOS.
  uint16_t word;
  if (mods.alt) {
    // A 0 here is final: there is no falling back to the Ctrl or plain word. Locks have no say
    // with Alt or Ctrl.
    word = row->alt;
  } else if (mods.ctrl) {
    word = row->ctrl;
  } else {
    // Shift and the lock that applies to the key cancel out: with Caps Lock on, Shift+A gives 'a',
    // and with Num Lock on, Shift+keypad 7 gives Home. Caps Lock leaves '1' alone, its row being
    // Plain.
    bool shifted = mods.shift;
    if (row->kind == Kind::Letter && locks.caps) shifted = !shifted;
    if (row->kind == Kind::Pad && locks.num) shifted = !shifted;
    word = shifted ? row->shift : row->plain;
  }
  // The whole word is tested, not the character: Ctrl+2 is 0x0300, a valid keystroke with
  // character 0.
  if (word == 0) return std::nullopt;
  // Character first, then scan code: 0x1A5B becomes 0x5B and 0x1A.
  return Keystroke{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

// The window asks this before PcKeystroke and flips the state itself; these keys have no row in
// the table.
LockKey LockKeyOf(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_CAPSLOCK:
      return LockKey::Caps;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return LockKey::Num;
    case SDL_SCANCODE_SCROLLLOCK:
      return LockKey::Scroll;
    default:
      return LockKey::None;
  }
}

}  // namespace tks
