/*
 * Holds the known chord qualities as exact tone sets and decides which of their tones a fingering
 * may leave out. FindQuality matches a whole set, while HoldsEssentials accepts partial voicings:
 * it removes what OmittableTones allows, folds the rest into one octave and asks that each
 * remaining tone sounds. The table is constant, so pointers and spans into it stay valid.
 */
#include "theory/qualities.h"

#include <array>

namespace tks::theory {

namespace {

// clang-format off
constexpr std::array<Quality, 42> kQualities = {{
    // The board's kinds, in its order.
    {Tones({0, 4, 7}),             "",        1},
    {Tones({0, 3, 7}),             "m",       2},
    {Tones({0, 4, 7, 10}),         "7",       3},
    {Tones({0, 3, 7, 11}),         "m(maj7)", 4},
    {Tones({0, 3, 7, 9}),          "m6",      5},
    {Tones({0, 4, 7, 9}),          "6",       6},
    {Tones({0, 4, 8}),             "aug",     7},
    {Tones({0, 3, 6}),             "dim",     8},
    {Tones({0, 4, 7, 11}),         "maj7",    9},
    {Tones({0, 4, 8, 10}),         "7#5",     10},
    {Tones({0, 4, 6, 10}),         "7b5",     11},
    {Tones({0, 3, 7, 10}),         "m7",      12},
    {Tones({0, 4, 8, 11}),         "maj7#5",  13},
    {Tones({0, 3, 6, 10}),         "m7b5",    14},
    {Tones({0, 3, 6, 9}),          "dim7",    15},
    {Tones({0, 4, 7, 10, 14}),     "9",       16},
    {Tones({0, 4, 7, 10, 13}),     "7b9",     17},
    // The common qualities beyond them.
    {Tones({0, 7}),                "5",       0},
    {Tones({0, 2, 7}),             "sus2",    0},
    {Tones({0, 5, 7}),             "sus4",    0},
    {Tones({0, 5, 7, 10}),         "7sus4",   0},
    {Tones({0, 4, 7, 14}),         "add9",    0},
    {Tones({0, 3, 7, 14}),         "madd9",   0},
    {Tones({0, 4, 7, 17}),         "add11",   0},
    {Tones({0, 4, 7, 9, 14}),      "6/9",     0},
    {Tones({0, 3, 7, 9, 14}),      "m6/9",    0},
    {Tones({0, 4, 7, 11, 14}),     "maj9",    0},
    {Tones({0, 3, 7, 10, 14}),     "m9",      0},
    {Tones({0, 5, 7, 10, 14}),     "9sus4",   0},
    {Tones({0, 4, 7, 10, 15}),     "7#9",     0},
    {Tones({0, 4, 7, 10, 18}),     "7#11",    0},
    {Tones({0, 4, 7, 10, 20}),     "7b13",    0},
    {Tones({0, 4, 6, 10, 14}),     "9b5",     0},
    {Tones({0, 4, 8, 10, 14}),     "9#5",     0},
    {Tones({0, 4, 7, 10, 14, 17}), "11",      0},
    {Tones({0, 3, 7, 10, 14, 17}), "m11",     0},
    // The natural eleventh clashes with a major third, so the major thirteenths leave it out.
    {Tones({0, 4, 7, 10, 14, 21}), "13",      0},
    {Tones({0, 4, 7, 11, 14, 21}), "maj13",   0},
    {Tones({0, 3, 7, 10, 14, 17, 21}), "m13", 0},
    {Tones({0, 3, 7, 11, 14}),     "m(maj9)", 0},
    {Tones({0, 4, 7, 10, 13, 15}), "7b9#9",   0},
    {Tones({0, 4, 7, 10, 15, 20}), "7#9b13",  0},
}};
// clang-format on

int Count(ToneSet set) {
  return __builtin_popcount(set);
}

}  // namespace

// Row order matters: NameFingering adds the row index to its cost, so earlier rows win ties, and
// its factor of 100 needs the table to stay within 100 rows.
std::span<const Quality> Qualities() {
  return kQualities;
}

// Octaves count in the match: {0, 2, 7} is found as sus2, but {0, 7, 14} gives null.
const Quality* FindQuality(ToneSet tones) {
  for (const Quality& q : kQualities)
    if (q.tones == tones) return &q;
  return nullptr;
}

ToneSet OmittableTones(ToneSet tones) {
  ToneSet omit = 0;
  if (Count(tones) >= 4 && HasTone(tones, 7)) omit |= Tones({7});
  const bool seventh = HasTone(tones, 10) || HasTone(tones, 11);
  // Thirteenths are tested first because m13 also holds 17 and a seventh; in this branch the third
  // stays required.
  if (HasTone(tones, 21)) {
    omit |= tones & Tones({14, 17});
  } else if (HasTone(tones, 17) && seventh) {
    omit |= tones & Tones({14});
    // The dominant eleventh {0, 4, 7, 10, 14, 17} may thus omit 4, 7 and 14; m11 has no 4, so its
    // minor third must sound.
    if (HasTone(tones, 10)) omit |= tones & Tones({4});
  }
  return omit;
}

uint16_t FoldToOctave(ToneSet tones) {
  return static_cast<uint16_t>((tones | (tones >> 12)) & 0xFFFu);
}

// `sounded` counts semitones from the root, not from C, and extra notes in it are not refused. A
// dominant eleventh needs 2 or 4 to sound: {0, 5, 7, 10} fails, though each missing tone could be
// omitted alone.
bool HoldsEssentials(ToneSet tones, uint16_t sounded) {
  const ToneSet omit = OmittableTones(tones);
  if ((FoldToOctave(tones & ~omit) & ~sounded) != 0) return false;
  // An eleventh chord without both its third and its ninth is a 9sus4.
  if (HasTone(omit, 4) && HasTone(omit, 14) && !(sounded & (1u << 4)) && !(sounded & (1u << 2)))
    return false;
  return true;
}

}  // namespace tks::theory
