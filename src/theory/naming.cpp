#include "theory/naming.h"

#include <array>

#include "chords/catalogue.h"
#include "theory/qualities.h"

namespace tks::theory {

namespace {

constexpr std::array<std::string_view, 12> kSharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};
constexpr std::array<std::string_view, 12> kFlatNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "Gb", "G",  "Ab", "A",  "Bb", "B"};

bool IsMinor(ToneSet tones) {
  return HasTone(tones, 3) && !HasTone(tones, 4);
}

// Tones beyond a quality that a name can add in parentheses.
struct Extra {
  int tone;
  std::string_view text;
};
constexpr Extra kExtras[] = {{13, "b9"},  {14, "9"},   {15, "#9"}, {17, "11"},
                             {18, "#11"}, {20, "b13"}, {21, "13"}};

Spelling SpellingFor(Accidental written, Spelling key) {
  if (written == Accidental::Flat) key.flats = true;
  if (written == Accidental::Sharp) key.flats = false;
  return key;
}

}  // namespace

Spelling KeySpelling(const Chord& chord) {
  // Major keys on C, Db, Eb, F, Ab, Bb and minor keys on C, D, Eb, F, G, Bb are written in flats.
  constexpr uint16_t kMajorFlats = (1 << 0) | (1 << 1) | (1 << 3) | (1 << 5) | (1 << 8) | (1 << 10);
  constexpr uint16_t kMinorFlats = (1 << 0) | (1 << 2) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 10);
  const uint16_t flats = IsMinor(chord.tones) ? kMinorFlats : kMajorFlats;
  return Spelling{static_cast<bool>((flats >> chord.root) & 1), chord.writtenWithH};
}

std::string NoteName(int pitchClass, Spelling spelling) {
  std::string name(spelling.flats ? kFlatNames[pitchClass] : kSharpNames[pitchClass]);
  if (spelling.letterH && name[0] == 'B') name[0] = 'H';
  return name;
}

std::string ChordSuffixOf(ToneSet tones) {
  if (const Quality* q = FindQuality(tones)) {
    if (q->kind == 0) return std::string(q->suffix);
    // The board's suffixes, but for the major triad's blank and the double "maj7/+7", which
    // would read as a slash chord.
    if (q->kind == 1) return "";
    if (q->kind == 9) return "maj7";
    return std::string(tks::ChordSuffix(q->kind));
  }
  // The largest known quality the tones hold, with the rest added in parentheses.
  const Quality* best = nullptr;
  ToneSet extraMask = 0;
  for (const Extra& e : kExtras) extraMask |= Tones({e.tone});
  for (const Quality& q : Qualities()) {
    if ((tones & q.tones) != q.tones || ((tones & ~q.tones) & ~extraMask) != 0) continue;
    if (!best || __builtin_popcount(q.tones) > __builtin_popcount(best->tones)) best = &q;
  }
  if (!best && !HasTone(tones, 7)) {
    // A fifth altered where no quality has it: the chord with a perfect fifth, altered.
    for (const auto& [fifth, text] : {std::pair{6, "b5"}, std::pair{8, "#5"}}) {
      if (!HasTone(tones, fifth)) continue;
      std::string base = ChordSuffixOf((tones & ~Tones({fifth})) | Tones({7}));
      if (base.starts_with("(")) break;
      if (base.ends_with(")")) {
        base.insert(base.size() - 1, std::string(",") + text);
        return base;
      }
      return base + "(" + text + ")";
    }
  }
  if (!best) {
    // Not a chord of any known quality: its tones as intervals.
    std::string text = "(";
    for (int t = 1; t < 24; ++t)
      if (HasTone(tones, t)) {
        if (text.size() > 1) text += ',';
        text += std::to_string(t);
      }
    text += ')';
    return text;
  }
  // The common spelling under added tones: "-9(#11)" would read as a minor ninth.
  std::string text(best->suffix);
  std::string added;
  for (const Extra& e : kExtras)
    if (HasTone(tones & ~best->tones, e.tone)) {
      if (!added.empty()) added += ',';
      added += e.text;
    }
  text += '(';
  text += added;
  text += ')';
  return text;
}

std::string ChordName(const Chord& chord, Spelling spelling) {
  std::string name = NoteName(chord.root, spelling);
  name += ChordSuffixOf(chord.tones);
  if (chord.bass >= 0) {
    name += '/';
    name += NoteName(chord.bass, spelling);
  }
  return name;
}

std::string ChordName(const Chord& chord) {
  const Spelling key = KeySpelling(chord);
  const Spelling root = SpellingFor(chord.rootWritten, key);
  std::string name = NoteName(chord.root, root);
  name += ChordSuffixOf(chord.tones);
  if (chord.bass >= 0) {
    // The bass follows its own written accidental, else the root's.
    name += '/';
    name += NoteName(chord.bass, SpellingFor(chord.bassWritten, root));
  }
  return name;
}

}  // namespace tks::theory
