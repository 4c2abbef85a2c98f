/*
 * Does chord arithmetic modulo 12: sounding pitch classes, transposition, and conversion to and
 * from the program's root-and-kind pairs through the quality table.
 */
#include "theory/chord.h"

#include "theory/qualities.h"

namespace tks::theory {

namespace {
int Mod12(int n) {
  return ((n % 12) + 12) % 12;
}
}  // namespace

uint16_t PitchClasses(const Chord& chord) {
  // Am has root 9 and tones {0, 3, 7}: the left shift keeps 9, the right shift by 3 yields the
  // wrapped 0 and 4, giving A, C and E.
  const uint16_t above = FoldToOctave(chord.tones);
  // Rotate the tones above the root onto the root's pitch class.
  uint16_t pcs =
      static_cast<uint16_t>(((above << chord.root) | (above >> (12 - chord.root))) & 0xFFFu);
  if (chord.bass >= 0) pcs |= static_cast<uint16_t>(1u << chord.bass);
  return pcs;
}

Chord Transpose(const Chord& chord, int semitones) {
  Chord moved;
  moved.root = Mod12(chord.root + semitones);
  moved.tones = chord.tones;
  // The -1 for no slash bass must pass through untouched; Mod12 would turn it into a real note.
  moved.bass = chord.bass < 0 ? -1 : Mod12(chord.bass + semitones);
  moved.writtenWithH = chord.writtenWithH;
  return moved;
}

// NoteIndex runs from A (pitch class 9) down the chromatic scale.
int NoteIndexOfPitchClass(int pitchClass) {
  // The index falls as pitch rises: A (9) gives 1, G# (8) gives 2, A# (10) wraps to 12.
  return Mod12(9 - pitchClass) + 1;
}
int PitchClassOfNoteIndex(int rootNote) {
  return Mod12(9 - (rootNote - 1));
}

std::optional<ProgramChord> ToProgramChord(const Chord& chord) {
  if (chord.bass >= 0) return std::nullopt;
  const Quality* q = FindQuality(chord.tones);
  if (!q || q->kind == 0) return std::nullopt;
  return ProgramChord{NoteIndexOfPitchClass(chord.root), q->kind};
}

Chord FromProgramChord(ProgramChord chord) {
  Chord c;
  c.root = PitchClassOfNoteIndex(chord.rootNote);
  for (const Quality& q : Qualities())
    if (q.kind == chord.kind) c.tones = q.tones;
  return c;
}

}  // namespace tks::theory
