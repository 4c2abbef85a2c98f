// Left-handed diagrams: the main board and the neck view mirrored across the frets, the nut on
// the right, and nothing else of the screen changed. The mirror is written here from the drawing
// rules, and the shapes are read back from the mirrored screen and checked as music.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

using Cells = std::array<uint8_t, kCellBytes>;

Cells Screen(bool leftHanded, std::initializer_list<const char*> keys) {
  // One drive, the folder of the README's song, for the viewer.
  const char* source = std::getenv("TKS_SOURCE_DIR");
  const std::string songs = std::string(source ? source : ".") + "/docs/songs";
  SessionOptions options;
  options.console.driveRoots = {songs};
  options.console.startDirectory = songs;
  Session s(
      [leftHanded](Console& c) {
        RunForPlayer(c, {Language::Russian, leftHanded});
      },
      options);
  s.press("Space");  // past the help screen
  for (std::string_view k : keys) k.size() == 1 ? s.type(k) : s.press(k);
  return s.console().Cells();
}

// A line glyph seen in a mirror: corners and tees that open to one side open to the other.
uint8_t MirrorGlyph(uint8_t ch) {
  static const std::map<uint8_t, uint8_t> kPairs = {
      {0xDA, 0xBF}, {0xC3, 0xB4}, {0xC0, 0xD9},   // ┌┐ ├┤ └┘
      {0xD6, 0xB7}, {0xC7, 0xB6}, {0xD3, 0xBD}};  // ╓╖ ╟╢ ╙╜
  for (auto [a, b] : kPairs) {
    if (ch == a) return b;
    if (ch == b) return a;
  }
  return ch;
}

constexpr int kDiagramColumns[] = {2, 17, 32, 47, 62};

// The board as the other hand sees it: in each diagram's 13 columns the edge and the fret wires
// (every third column) change ends, and the two cells of each fret row move as one, so a
// marker reads the same way round. Everything outside the diagrams stays. Its own inverse.
Cells MirrorBoard(const Cells& in, std::initializer_list<int> rowTops = {2, 9, 16}) {
  Cells out = in;
  for (int top : rowTops)
    for (int x : kDiagramColumns)
      for (int row = top; row < top + 6; ++row)
        for (int k = 0; k <= 12; ++k) {
          const int to = k % 3 == 0 ? 12 - k : 13 - 3 * (k / 3 + 1) + (k % 3 - 1);
          CellChar(out, x + to, row) =
              k % 3 == 0 ? MirrorGlyph(CellChar(in, x + k, row)) : CellChar(in, x + k, row);
          CellAttr(out, x + to, row) = CellAttr(in, x + k, row);
        }
  return out;
}

// Semitones above A of the open strings, string 1 (high E) to string 6.
constexpr int kOpenString[] = {7, 2, 10, 5, 0, 7};
const std::set<int> kMajorTriad = {0, 4, 7};

bool IsMarker(const Cells& cells, int column, int row) {
  return CellAttr(cells, column, row) == 0x0E;  // marker colour 11, yellow, at start
}

TEST(LeftHanded, MainBoardIsTheRightHandedBoardInTheMirror) {
  const Cells right = Screen(false, {}), left = Screen(true, {});
  EXPECT_TRUE(MirrorBoard(left) == right);
  EXPECT_TRUE(MirrorBoard(right) == left);
  EXPECT_FALSE(left == right);
  // The nut edge is on the right of every diagram, the open end on the left.
  EXPECT_EQ(CellChar(left, 14, 2), 0xBF);  // ┐
  EXPECT_EQ(CellChar(left, 2, 2), 0xC2);   // ┬

  // Read back from the mirrored screen, the top row sounds A major in every shape: fret row f
  // of a diagram at x has its cells at x + 13 - 3f, and the red number over the diagram is the
  // fret of fret row 1.
  for (int x : kDiagramColumns) {
    SCOPED_TRACE(x);
    const int base = std::stoi(std::string{static_cast<char>(CellChar(left, x, 1)),
                                           static_cast<char>(CellChar(left, x + 1, 1))});
    std::set<int> tones;
    for (int string = 1; string <= 6; ++string) {
      int fret = -1;  // the highest pressed fret is the one that sounds
      for (int f = 1; f <= 4; ++f)
        if (IsMarker(left, x + 13 - 3 * f, 1 + string)) fret = base + f - 1;
      if (fret >= 0) tones.insert((kOpenString[string - 1] + fret) % 12);
    }
    EXPECT_EQ(tones, kMajorTriad);
  }
}

// The neck picture, 49 columns mirrored: fret f's wire from column 3 + 3f to 47 - 3f, its two
// cells from 3f + 1 to 48 - 3f, its number on the ruler ending on its wire.
void ExpectMirroredNeck(const Cells& right, const Cells& left, int neckFret) {
  for (int row = 1; row <= 25; ++row) {
    if (row >= 10 && row <= 16) continue;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(CellChar(left, column, row), CellChar(right, column, row)) << column << "," << row;
      EXPECT_EQ(CellAttr(left, column, row), CellAttr(right, column, row)) << column << "," << row;
    }
  }
  for (int f = 0; f <= 15; ++f) {
    const std::string number = std::to_string(f);
    for (size_t i = 0; i < number.size(); ++i) {
      EXPECT_EQ(
          CellChar(left, 48 - 3 * f - static_cast<int>(number.size()) + static_cast<int>(i), 10),
          number[i])
          << "ruler, fret " << f;
    }
  }
  std::set<int> tones;
  bool open = false;
  for (int string = 1; string <= 6; ++string) {
    const int row = 10 + string;
    // The string numbers right of the nut, where an open string's marker may cover them.
    if (!IsMarker(left, 49, row)) {
      EXPECT_EQ(CellChar(left, 49, row), '0' + string);
    }
    int sounding = -1;
    for (int f = 0; f <= 15; ++f) {
      if (f > 0) {
        EXPECT_EQ(CellChar(left, 50 - 3 * f, row), MirrorGlyph(CellChar(right, 3 * f, row)));
      }
      const bool pressed = IsMarker(right, 3 * f + 1, row);
      EXPECT_EQ(IsMarker(left, 48 - 3 * f, row), pressed) << "string " << string << " fret " << f;
      EXPECT_EQ(IsMarker(left, 49 - 3 * f, row), pressed) << "string " << string << " fret " << f;
      if (pressed) {
        EXPECT_EQ(CellChar(left, 48 - 3 * f, row), CellChar(right, 3 * f + 1, row));
        sounding = f;
      }
    }
    if (sounding >= 0) tones.insert((kOpenString[string - 1] + sounding) % 12);
    open = open || sounding == 0;
  }
  EXPECT_EQ(tones, kMajorTriad);
  EXPECT_EQ(open, neckFret % 12 == 0);
}

TEST(LeftHanded, NeckViewIsMirroredWithReadableFretNumbers) {
  struct Case {
    std::initializer_list<const char*> keys;
    int neckFret;  // of A major: shape 1 at fret 5, shape 4 at 12, drawn from the nut
  };
  const Case cases[] = {{{"F9", "Enter"}, 5}, {{"F9", "Right", "Right", "Right", "Enter"}, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neckFret);
    ExpectMirroredNeck(Screen(false, c.keys), Screen(true, c.keys), c.neckFret);
  }
}

TEST(LeftHanded, TheViewersBoardRowIsMirroredToo) {
  // The song opened with F10 and Enter, the row moved to the next kind and back.
  const std::initializer_list<const char*> keys = {"F10", "Enter", "Right", "Left", "3"};
  const Cells right = Screen(false, keys), left = Screen(true, keys);
  ASSERT_EQ(CellChar(right, 1, 1), 'L');  // the viewer's title row
  EXPECT_TRUE(MirrorBoard(left, {17}) == right);
  EXPECT_FALSE(left == right);
}

TEST(LeftHanded, EveryKeyActsAsBefore) {
  // The same keys lead to the same state: after the neck view and its picker, root C, two
  // kinds down and a colour change, the mirrored board is the right-handed one in the mirror.
  const std::initializer_list<const char*> keys = {"F9",   "Down",  "Right", "Esc", "0",
                                                   "Down", "Down",  "F5",    "F7",  "F9",
                                                   "Left", "Enter", "Space"};
  EXPECT_TRUE(MirrorBoard(Screen(true, keys)) == Screen(false, keys));
}

}  // namespace
}  // namespace tks
