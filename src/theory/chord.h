#pragma once
// A chord as music: a root, the tones above it, and an optional bass note under it. Pitch
// classes count semitones from C (C = 0, C# = 1, ... B = 11); a tone is its distance from the
// root in semitones, with the ninth, eleventh and thirteenth an octave up (14, 17, 21), so a
// suspended second (2) and an added ninth (14) stay apart.

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tks::theory {

// Bit n set: the tone n semitones above the root sounds (n = 0..23).
using ToneSet = uint32_t;
constexpr ToneSet Tones(std::initializer_list<int> semitones) {
  ToneSet set = 0;
  for (int s : semitones) set |= ToneSet{1} << s;
  return set;
}
constexpr bool HasTone(ToneSet set, int semitones) {
  return (set >> semitones) & 1u;
}

// How a symbol wrote a note: with a flat, a sharp, or neither. Names keep the writer's choice.
enum class Accidental : int8_t { None, Flat, Sharp };

struct Chord {
  int root = 0;       // pitch class
  ToneSet tones = 0;  // always holds 0, the root
  int bass = -1;      // pitch class of a slash bass; -1 when the root is the lowest note
  Accidental rootWritten = Accidental::None, bassWritten = Accidental::None;
  bool writtenWithH = false;  // the symbol named B natural "H"
};

// Same music: root, tones and bass (how the symbol spelled them does not count).
inline bool SameChord(const Chord& a, const Chord& b) {
  return a.root == b.root && a.tones == b.tones && a.bass == b.bass;
}

// Pitch classes that sound in the chord (bit p = pitch class p), the bass included.
uint16_t PitchClasses(const Chord& chord);

// The chord moved by `semitones` (any sign); the written accidentals are dropped, so names
// follow the new key.
Chord Transpose(const Chord& chord, int semitones);

// The program's own vocabulary: a root as NoteIndex (1 = A, 2 = Ab/G#, ... 12 = Hb/A#) and one of
// the seventeen chord kinds (1..17, as ChordSuffix numbers them).
struct ProgramChord {
  int rootNote = 0;
  int kind = 0;
};
// When the chord is one of the seventeen kinds in root position (no slash bass).
std::optional<ProgramChord> ToProgramChord(const Chord& chord);
Chord FromProgramChord(ProgramChord chord);
int NoteIndexOfPitchClass(int pitchClass);  // 1..12
int PitchClassOfNoteIndex(int rootNote);    // 0..11

}  // namespace tks::theory
