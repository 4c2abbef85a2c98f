#pragma once
// Names of chords: the program's own suffixes for its seventeen kinds ("m+7", "7-5", "-9", ...),
// the common spelling of today for every other quality ("sus4", "m9", "7#9", ...).

#include <string>

#include "theory/chord.h"

namespace tks::theory {

struct Spelling {
  bool flats = false;    // Bb rather than A#
  bool letterH = false;  // B natural is "H", B flat "Hb"
};

// Sharps or flats as the chord's key calls for (F, Bb, Eb, Ab, Db and the minor keys on D, G, C,
// F, Bb, Eb take flats), and the letter the symbol used for B natural.
Spelling KeySpelling(const Chord& chord);

std::string NoteName(int pitchClass, Spelling spelling);

// The suffix alone ("" for the major triad, "m7-5", "sus4", "7(b9,#11)").
std::string ChordSuffixOf(ToneSet tones);
// The whole name: the written accidentals of root and bass where the symbol gave them, the key's
// spelling elsewhere.
std::string ChordName(const Chord& chord);
std::string ChordName(const Chord& chord, Spelling spelling);

}  // namespace tks::theory
