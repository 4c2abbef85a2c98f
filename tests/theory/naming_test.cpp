// Names of chords and of fingerings, transposition, and the board's vocabulary.

#include "theory/naming.h"

#include <gtest/gtest.h>

#include "music_oracle.h"
#include "theory/fingering_name.h"
#include "theory/symbol.h"

namespace tks::theory {
namespace {

// Checks the text that chords and fingerings turn into, mostly by comparing names with tables and
// reading results back. Chords come from symbols through Parse, then go to ChordName directly,
// through Transpose, or through ToProgramChord and back; fingerings come from ParseFingering and
// go to NameFingering or TabForm. Parse reports a refused symbol with EXPECT, since gtest's fatal
// ASSERT cannot be used in a function that returns a value, and hands back a default Chord so that
// the calling test can go on.
Chord Parse(std::string_view symbol, BNaming naming = BNaming::BIsBNatural) {
  const SymbolParse p = ParseChordSymbol(symbol, naming);
  EXPECT_TRUE(p.chord) << symbol << ": " << p.refusal;
  return p.chord.value_or(Chord{});
}

TEST(ChordNames, TheBoardsKindsInItsSpellingTheRestInTodays) {
  // An empty name marks a symbol that must be refused. The signs depend on what follows them: the
  // minus in "C-6" and "C-7" means minor, but "C-9" is the seventh chord with a flat ninth, and
  // the plus in "C+6" raises the fifth.
  const std::pair<std::string_view, std::string_view> cases[] = {
      // The seventeen kinds, whatever the writer's spelling.
      {"C", "C"},
      {"Cmin", "Cm"},
      {"C7", "C7"},
      {"Cm(maj7)", "Cm+7"},
      {"C-6", "Cm6"},
      {"C6", "C6"},
      {"Caug", "C+5"},
      {"Cdim", "Cm-5"},
      {"CΔ7", "Cmaj7"},
      {"C7#5", "C7+5"},
      {"C7b5", "C7-5"},
      {"C-7", "Cm7"},
      {"Cmaj7#5", "C+7+5"},
      {"Cø", "Cm7-5"},
      {"C°7", "C7dim"},
      {"C9", "C9"},
      {"C7(b9)", "C-9"},
      // Everything else in the common spelling.
      {"Csus", "Csus4"},
      {"Cadd2", "Cadd9"},
      {"C69", "C6/9"},
      {"CM9", "Cmaj9"},
      {"C-9sus4", ""},
      {"C9sus", "C9sus4"},
      {"C7+9", "C7#9"},
      {"C5", "C5"},
      {"Cm11", "Cm11"},
      {"C13", "C13"},
      {"C7(b9,#11)", "C7b9(#11)"},
      {"C7(13)", "C7(13)"},
      {"Cmadd9", "Cmadd9"},
      // An altered fifth that no quality holds is named as an alteration.
      {"C(b5)", "C(b5)"},
      {"C+6", "C6(#5)"},
      {"Cm(#5)", "Cm(#5)"},
      {"C9(b5,#11)", "C9b5(#11)"},
      // Accidentals as written, else as the key calls for; the bass likewise.
      {"Db", "Db"},
      {"C#", "C#"},
      {"Gbm7", "Gbm7"},
      {"D/F#", "D/F#"},
      {"C/Bb", "C/Bb"},
      {"F#m/E", "F#m/E"},
      {"H7", "H7"},
      {"G/H", "G/H"},
      {"Hbmaj7", "Hbmaj7"},
      {"Bb", "Bb"},
  };
  for (const auto& [symbol, name] : cases) {
    if (name.empty()) {
      EXPECT_FALSE(ParseChordSymbol(symbol).chord) << symbol;
      continue;
    }
    EXPECT_EQ(ChordName(Parse(symbol)), name) << symbol;
    // The name reads back as the same chord.
    const Chord back = Parse(name);
    // Matching the expected text is not enough, as the name could still mean another chord to the
    // parser. "Cø" becomes "Cm7-5", which must parse to the same root, tones and bass.
    EXPECT_TRUE(SameChord(back, Parse(symbol))) << symbol << " -> " << name;
  }
}

TEST(ChordNames, TransposedChordsAreSpelledForTheirKey) {
  struct Case {
    std::string_view symbol;
    int semitones;
    std::string_view name;
  };
  // Shifts may be negative or exceed an octave: 13 moves Em to Fm, and -12 leaves E where it was.
  // A slash bass moves along with the root, so D/F# down 2 is C/E.
  const Case cases[] = {
      {"C", 1, "Db"},          {"C", 6, "F#"},       {"Am", 1, "Bbm"}, {"Am", 4, "C#m"},
      {"D/F#", -2, "C/E"},     {"G7", -2, "F7"},     {"Em", 13, "Fm"}, {"Bb", 2, "C"},
      {"F#m7-5", -1, "Fm7-5"}, {"Am/G", 3, "Cm/Bb"}, {"E", -12, "E"},  {"H", 1, "C"},
  };
  for (const Case& c : cases) {
    const Chord moved = Transpose(Parse(c.symbol), c.semitones);
    EXPECT_EQ(ChordName(moved), c.name) << c.symbol << " by " << c.semitones;
    // The remainder of a negative shift is negative, so 12 is added before the last reduction: D
    // by -2 gives (2 - 2 + 12) % 12 = 0, C.
    EXPECT_EQ(moved.root, (Parse(c.symbol).root + c.semitones % 12 + 12) % 12) << c.symbol;
  }
  // A spelling passed in overrides the accidentals the symbol was written with. With flats and the
  // letter H, A# turns into Hb and B into H; the default spelling keeps B and D#.
  Spelling flatsWithH{true, true};
  EXPECT_EQ(ChordName(Parse("A#m7"), flatsWithH), "Hbm7");
  EXPECT_EQ(ChordName(Parse("B/D#"), flatsWithH), "H/Eb");
  EXPECT_EQ(ChordName(Parse("B/D#"), Spelling{}), "B/D#");
}

TEST(ChordNames, TheBoardsRootsAndKinds) {
  // NoteIndex runs from A down by semitones; kinds by their place in the board's list.
  const struct {
    std::string_view symbol;
    int rootNote, kind;
  } cases[] = {
      {"A", 1, 1},      {"G#m", 2, 2},   {"Ab7", 2, 3},        {"Gm(maj7)", 3, 4}, {"F#m6", 4, 5},
      {"F6", 5, 6},     {"Eaug", 6, 7},  {"D#dim", 7, 8},      {"Dmaj7", 8, 9},    {"C#7#5", 9, 10},
      {"C7b5", 10, 11}, {"Hm7", 11, 12}, {"Bbmaj7#5", 12, 13}, {"Am7b5", 1, 14},   {"Adim7", 1, 15},
      {"A9", 1, 16},    {"A7b9", 1, 17},
  };
  for (const auto& c : cases) {
    const Chord chord = Parse(c.symbol);
    const auto program = ToProgramChord(chord);
    ASSERT_TRUE(program) << c.symbol;
    EXPECT_EQ(program->rootNote, c.rootNote) << c.symbol;
    EXPECT_EQ(program->kind, c.kind) << c.symbol;
    EXPECT_TRUE(SameChord(FromProgramChord(*program), chord)) << c.symbol;
  }
  // The pair of root and kind has no room for these: A/C# is a plain major triad, but its bass
  // would be lost.
  for (std::string_view other : {"Asus4", "A/C#", "A13", "A5", "Aadd9"})
    EXPECT_FALSE(ToProgramChord(Parse(other))) << other;
}

TEST(FingeringNames, SixFretsReadAsTheirChord) {
  struct Case {
    std::string_view frets;
    std::string_view names;  // the name, then every other reading after " or "
    int inversion;
  };
  // Empty names cover two outcomes: text that ParseFingering refuses, and frets that parse but get
  // no reading. "x32210" sounds C E A C E, which is C6 without its fifth or Am over C, so both
  // names are expected, in that order.
  const Case cases[] = {
      {"x02210", "Am", 0},
      {"320003", "G", 0},
      {"x00232", "D/A", 2},
      {"x32210", "C6 or Am/C", 0},
      {"022100", "E", 0},
      {"2x0232", "D/F#", 1},
      {"x02020", "A7", 0},
      {"xx0212", "D7", 0},
      {"x-3-5-5-5-3", "C", 0},
      {"8-10-10-9-8-8", "C", 0},
      {"x21202", "H7", 0},
      {"xx0233", "Dsus4", 0},
      {"x-x-10-11-10-11", "C7dim", 0},
      {"3x345x", "G13", 0},
      {"x02200", "Asus2", 0},
      {"022xxx", "E5", 0},
      {"x35363", "C7sus4", 0},
      {"x3x3 ", "", 0},
      {"xxxxxx", "", 0},
      {"012345", "", 0},
      {"355xxx", "G5", 0},
      {"x-3-2-3-2-x", "C-9", 0},
      {"320033", "G", 0},
      {"x-0-2-2-1-3", "Am7", 0},
  };
  for (const Case& c : cases) {
    std::string reason;
    const auto f = ParseFingering(c.frets, reason);
    // A refused text is right only where no name is expected; there is nothing further to name.
    if (!f) {
      EXPECT_TRUE(c.names.empty()) << c.frets << ": " << reason;
      continue;
    }
    const auto readings = NameFingering(*f);
    std::string names;
    for (const Reading& r : readings) {
      if (!names.empty()) names += " or ";
      // Accidentals follow the key of the reading, while B natural is forced to H, which is why
      // x21202 is expected as "H7".
      Spelling s = KeySpelling(r.chord);
      s.letterH = true;
      names += ChordName(r.chord, s);
    }
    EXPECT_EQ(names, c.names) << c.frets;
    // Only the first reading's inversion is compared: 0 with the root lowest, 1 for D/F# with the
    // third, 2 for D/A with the fifth. The guard keeps the index off an empty list.
    if (!readings.empty()) {
      EXPECT_EQ(readings[0].inversion, c.inversion) << c.frets;
    }
  }
}

TEST(FingeringNames, TabFormsReadAndWrite) {
  // The compact form gives one character to a string, so frets of two digits need the dashed form.
  // Output is dashed with a lower-case x, whichever form was read.
  const std::pair<std::string_view, std::string_view> good[] = {
      {"x02210", "x-0-2-2-1-0"},          {"X-0-2-2-1-0", "x-0-2-2-1-0"},
      {"8-10-10-9-8-8", "8-10-10-9-8-8"}, {"15-15-15-15-15-15", "15-15-15-15-15-15"},
      {"xxxxxx", "x-x-x-x-x-x"},
  };
  for (const auto& [text, tab] : good) {
    std::string reason;
    const auto f = ParseFingering(text, reason);
    ASSERT_TRUE(f) << text << ": " << reason;
    EXPECT_EQ(TabForm(*f), tab);
  }
  // Covers too few and too many strings, stray or doubled dashes, foreign characters, and frets
  // above 15.
  for (std::string_view bad : {"x0221", "x022100", "x-0-2-2-1", "x-0-2-2-1-0-", "16-x-x-x-x-x",
                               "x0221a", "x--0-2-2-1-0", "", "x 0 2 2 1 0", "x-0-2-2-1-100"}) {
    // Declared inside the loop so that a reason left by an earlier text cannot satisfy the check
    // for this one.
    std::string reason;
    EXPECT_FALSE(ParseFingering(bad, reason)) << bad;
    EXPECT_FALSE(reason.empty()) << bad;
  }
}

}  // namespace
}  // namespace tks::theory
