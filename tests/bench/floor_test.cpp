// The floor under a key's bytes must be a real sequence: replayed over the screen before, it
// gives the screen after, in every colour tier, and it is never longer than the obvious ways.

#include "floor.h"

#include <gtest/gtest.h>

#include <random>

namespace perf {
namespace {

constexpr int kCells = 80 * 25;

struct Emulator {
  VTerm* vt = vterm_new(25, 80);
  Emulator() { vterm_screen_reset(vterm_obtain_screen(vt), 1); }
  ~Emulator() { vterm_free(vt); }
};

struct TierCase {
  const char* what;
  FloorTier tier;
  int colours;  // palette entries the screens use; 0: any RGB
};
const TierCase kTiers[] = {{"truecolor", FloorTier::TrueColour, 0},
                           {"256 colours", FloorTier::Indexed256, 256},
                           {"16 colours", FloorTier::Ansi16, 16}};

ShownScreen RandomScreen(std::mt19937& rng, const ColourNames& names, int colours) {
  auto colour = [&] {
    if (colours == 0) return static_cast<uint32_t>(rng() & 0xFFFFFF);
    return names.palette[rng() % colours];
  };
  // A few colours, runs of blanks and box glyphs: the shape of the program's screens.
  const uint32_t fgs[3] = {colour(), colour(), colour()}, bgs[2] = {colour(), colour()};
  ShownScreen s(kCells);
  for (auto& c : s) {
    const uint32_t r = rng();
    c.ch = r % 3 == 0 ? U' ' : (r % 5 == 0 ? U'═' : U'a' + r % 26);
    c.fg = fgs[(r >> 8) % 3];
    c.bg = bgs[(r >> 12) % 8 == 0];
    c.attrs = (r >> 16) % 16 == 0 ? 1 : 0;
  }
  return s;
}

TEST(Floor, ReplayGivesTheScreenAfterInEveryTier) {
  Emulator e;
  const ColourNames names = ColourNamesOf(e.vt);
  for (const TierCase& t : kTiers) {
    SCOPED_TRACE(t.what);
    std::mt19937 rng(17);
    for (int round = 0; round < 40; ++round) {
      const ShownScreen before = RandomScreen(rng, names, t.colours);
      ShownScreen after = before;
      // Changes of every kind: single cells, short runs, blank runs, a whole row or screen.
      const int kind = round % 4;
      if (kind == 3) {
        after = RandomScreen(rng, names, t.colours);
      } else {
        for (int n = 0; n < 12; ++n) {
          const int at = static_cast<int>(rng() % kCells);
          const int len = kind == 0 ? 1 : 1 + static_cast<int>(rng() % 30);
          for (int i = at; i < at + len && i < kCells; ++i) {
            after[i] = before[(i * 7 + n) % kCells];
            if (kind == 2) after[i].ch = U' ';
          }
        }
      }
      FloorStart start{static_cast<int>(rng() % 80), static_cast<int>(rng() % 25),
                       {before[0].fg, before[0].bg, 0}};
      const FloorResult f = CheapestUpdate(before, after, start, t.tier, names);
      ASSERT_TRUE(ReplayShows(before, start, f.bytes, after)) << "round " << round;
      // Never dearer than painting every changed cell with its own move and full pen.
      size_t naive = 16;
      for (int i = 0; i < kCells; ++i)
        if (!SameToTheEye(before[i], after[i])) naive += 8 + 40 + 4;
      EXPECT_LE(f.bytes.size(), naive);
    }
  }
}

TEST(Floor, KnownCheapestSequences) {
  Emulator e;
  const ColourNames names = ColourNamesOf(e.vt);
  const ShownPen pen{names.palette[7], names.palette[0], 0};
  ShownScreen before(kCells);
  for (auto& c : before) c = {U'x', pen.fg, pen.bg, 0};
  struct Case {
    const char* what;
    int from;                 // cursor index
    std::vector<int> change;  // indexes that become 'y' in the same pen
    std::string bytes;
  };
  const Case cases[] = {
      {"under the cursor: the glyph alone", 85, {85}, "y"},
      {"rewriting two cells beats a move", 85, {87}, "xxy"},
      {"five cells right: a relative move", 85, {90}, "\x1b[5Cy"},
      {"two rows down, same column: line feeds", 5, {165}, "\n\ny"},
      {"far away: the absolute move", 0, {24 * 80 + 40}, "\x1b[25;41Hy"},
      {"a gap of one unchanged cell is written again", 10, {10, 12}, "yxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen after = before;
    for (int i : c.change) after[i].ch = U'y';
    const FloorStart start{c.from % 80, c.from / 80, pen};
    const FloorResult f = CheapestUpdate(before, after, start, FloorTier::Ansi16, names);
    EXPECT_EQ(f.bytes, c.bytes);
    EXPECT_TRUE(ReplayShows(before, start, f.bytes, after));
  }
  // A row of blanks to its end is erased, and a colour change sends the changed part alone.
  ShownScreen after = before;
  for (int i = 80; i < 160; ++i) after[i].ch = U' ';
  after[200].fg = names.palette[9];
  const FloorStart start{0, 1, pen};
  const FloorResult f = CheapestUpdate(before, after, start, FloorTier::Ansi16, names);
  EXPECT_EQ(f.bytes, "\x1b[?2026h\x1b[K\n\x1b[40C\x1b[91mx\x1b[?2026l");
  EXPECT_TRUE(ReplayShows(before, start, f.bytes, after));
}

}  // namespace
}  // namespace perf
