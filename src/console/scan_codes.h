#pragma once
// The PC keyboard's scan codes, as the BIOS gives them after a 0 byte for an extended key (and
// beside the character for an ordinary one). Every screen, the key decoders and the test harness
// name keys through this one table.

#include <cstdint>

namespace tks {

// Keys with a character.
constexpr uint8_t kScanEscape = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;  // also Shift+Tab, which comes with character 0
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39;

// Function keys.
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanF2 = 0x3C;
constexpr uint8_t kScanF3 = 0x3D;
constexpr uint8_t kScanF4 = 0x3E;
constexpr uint8_t kScanF5 = 0x3F;
constexpr uint8_t kScanF6 = 0x40;
constexpr uint8_t kScanF7 = 0x41;
constexpr uint8_t kScanF8 = 0x42;
constexpr uint8_t kScanF9 = 0x43;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;

// The cursor block and the keys above it.
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanInsert = 0x52;
constexpr uint8_t kScanDelete = 0x53;

// Function keys with Shift, Ctrl and Alt: F1 to F10 each in a run from these, F11 and F12 apart.
constexpr uint8_t kScanShiftF1 = 0x54;
constexpr uint8_t kScanCtrlF1 = 0x5E;
constexpr uint8_t kScanAltF1 = 0x68;
constexpr uint8_t kScanShiftF11 = 0x87;
constexpr uint8_t kScanShiftF12 = 0x88;
constexpr uint8_t kScanCtrlF11 = 0x89;
constexpr uint8_t kScanCtrlF12 = 0x8A;
constexpr uint8_t kScanAltF11 = 0x8B;
constexpr uint8_t kScanAltF12 = 0x8C;

// The cursor block with Ctrl and Alt.
constexpr uint8_t kScanCtrlHome = 0x77;
constexpr uint8_t kScanCtrlUp = 0x8D;
constexpr uint8_t kScanCtrlPgUp = 0x84;
constexpr uint8_t kScanCtrlLeft = 0x73;
constexpr uint8_t kScanCtrlRight = 0x74;
constexpr uint8_t kScanCtrlEnd = 0x75;
constexpr uint8_t kScanCtrlDown = 0x91;
constexpr uint8_t kScanCtrlPgDn = 0x76;
constexpr uint8_t kScanCtrlInsert = 0x92;
constexpr uint8_t kScanCtrlDelete = 0x93;
constexpr uint8_t kScanAltHome = 0x97;
constexpr uint8_t kScanAltUp = 0x98;
constexpr uint8_t kScanAltPgUp = 0x99;
constexpr uint8_t kScanAltLeft = 0x9B;
constexpr uint8_t kScanAltRight = 0x9D;
constexpr uint8_t kScanAltEnd = 0x9F;
constexpr uint8_t kScanAltDown = 0xA0;
constexpr uint8_t kScanAltPgDn = 0xA1;
constexpr uint8_t kScanAltInsert = 0xA2;
constexpr uint8_t kScanAltDelete = 0xA3;

// The keys of the top row and the keypad that the tables below need by name.
constexpr uint8_t kScanDigit1 = 0x02;  // 1 to 9 and 0 follow up to 0x0B
constexpr uint8_t kScanMinus = 0x0C;
constexpr uint8_t kScanEquals = 0x0D;
constexpr uint8_t kScanAltDigit1 = 0x78;  // Alt+1 to Alt+0, Alt+- and Alt+= follow up to 0x83
constexpr uint8_t kScanPadStar = 0x37;
constexpr uint8_t kScanPadMinus = 0x4A;
constexpr uint8_t kScanPadFive = 0x4C;
constexpr uint8_t kScanPadPlus = 0x4E;

// The letter keys, A to Z: the scan code of a letter key, which Ctrl and a letter and Alt and a
// letter also carry (Alt+Q reads as 0 then 0x10).
constexpr uint8_t kScanLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Alt with a key of the top row, 1 to 9, 0, - and = (shifted or not): the codes the BIOS gives
// these instead of the keys' own scan codes.
constexpr uint8_t kScanAltTopRow[12] = {0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D,
                                        0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83};
constexpr uint8_t kScanAltTab = 0xA5;
// Alt with a key that has no Alt code of its own here (punctuation, the space bar, and the
// Russian letters on those keys): an extended key that no screen knows, so it still counts.
constexpr uint8_t kScanAltOther = 0xFF;

// The characters of Enter, Escape and Space, for the screens that compare a key by its character.
constexpr uint8_t kCharEnter = 0x0D;
constexpr uint8_t kCharEscape = 0x1B;
constexpr uint8_t kCharSpace = 0x20;

}  // namespace tks
