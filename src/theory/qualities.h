#pragma once
// The chord qualities the program names: the seventeen kinds of the board with their own
// suffixes, and the common qualities of song sheets. The first of two qualities that fit a set
// of notes equally well is the plainer one.

#include <span>
#include <string_view>

#include "theory/chord.h"

namespace tks::theory {

struct Quality {
  ToneSet tones;
  std::string_view suffix;  // the common spelling of today
  int kind;                 // 1..17 for the board's kinds (then ChordSuffix is its name), else 0
};

std::span<const Quality> Qualities();
const Quality* FindQuality(ToneSet tones);

// The tones a fingering may leave out: the perfect fifth of chords of four or more tones, the
// ninth and eleventh of thirteenth chords, the major third and the ninth of the dominant
// eleventh (but not both: without them it is a 9sus4 and named so).
ToneSet OmittableTones(ToneSet tones);
// Whether a fingering that sounds `sounded` (tones above the root, folded into one octave as
// pitch classes: bit p = p semitones above the root) holds every tone `tones` may not omit.
bool HoldsEssentials(ToneSet tones, uint16_t sounded);
// The tones as pitch classes above the root (bit p = p semitones, 0..11).
uint16_t FoldToOctave(ToneSet tones);

}  // namespace tks::theory
