// Generated fingerings checked against the rules of playing, worked out in the test from the
// intervals of every quality on every root.

#include "theory/generator.h"

#include <gtest/gtest.h>

#include <set>

#include "chords/catalogue.h"
#include "music_oracle.h"
#include "theory/fingering_name.h"
#include "theory/symbol.h"

namespace tks::theory {
namespace {

using test::ChordSpec;
using test::Degrees;

// Generates fingerings for chord symbols and judges them with test::BrokenRule, which works from
// tone sets written here as degree names, so the generator is not measured by its own idea of a
// chord. A symbol is often a root name joined to a quality's suffix; it passes through
// ParseChordSymbol and then GenerateFingerings or FirstFingerings. The quality table drives three
// of the tests, and the board test also uses its order as an index. The other tests pin down which
// fingerings rank first and where slash chords put their bass.
struct QualitySpec {
  std::string_view suffix;
  std::set<int> tones;
};

// Every quality the symbols know, with the board's own suffixes for its seventeen kinds.
const std::vector<QualitySpec>& AllQualities() {
  // The first seventeen entries must stay in the order of the board's kinds, because the diagram
  // test looks up kind k at index k - 1; further qualities belong after them. Tones above the
  // octave keep their height, so a ninth is 14 and not 2, and test::Omittable depends on that to
  // decide what a voicing may drop. The 7dim entry writes its diminished seventh as "6", the same
  // 9 semitones.
  static const std::vector<QualitySpec> q = {
      {"", Degrees({"1", "3", "5"})},
      {"m", Degrees({"1", "b3", "5"})},
      {"7", Degrees({"1", "3", "5", "b7"})},
      {"m+7", Degrees({"1", "b3", "5", "7"})},
      {"m6", Degrees({"1", "b3", "5", "6"})},
      {"6", Degrees({"1", "3", "5", "6"})},
      {"+5", Degrees({"1", "3", "#5"})},
      {"m-5", Degrees({"1", "b3", "b5"})},
      {"maj7", Degrees({"1", "3", "5", "7"})},
      {"7+5", Degrees({"1", "3", "#5", "b7"})},
      {"7-5", Degrees({"1", "3", "b5", "b7"})},
      {"m7", Degrees({"1", "b3", "5", "b7"})},
      {"+7+5", Degrees({"1", "3", "#5", "7"})},
      {"m7-5", Degrees({"1", "b3", "b5", "b7"})},
      {"7dim", Degrees({"1", "b3", "b5", "6"})},
      {"9", Degrees({"1", "3", "5", "b7", "9"})},
      {"-9", Degrees({"1", "3", "5", "b7", "b9"})},
      // Beyond the board.
      {"5", Degrees({"1", "5"})},
      {"sus2", Degrees({"1", "2", "5"})},
      {"sus4", Degrees({"1", "4", "5"})},
      {"7sus4", Degrees({"1", "4", "5", "b7"})},
      {"9sus4", Degrees({"1", "4", "5", "b7", "9"})},
      {"add9", Degrees({"1", "3", "5", "9"})},
      {"madd9", Degrees({"1", "b3", "5", "9"})},
      {"add11", Degrees({"1", "3", "5", "11"})},
      {"6/9", Degrees({"1", "3", "5", "6", "9"})},
      {"m6/9", Degrees({"1", "b3", "5", "6", "9"})},
      {"maj9", Degrees({"1", "3", "5", "7", "9"})},
      {"m9", Degrees({"1", "b3", "5", "b7", "9"})},
      {"11", Degrees({"1", "3", "5", "b7", "9", "11"})},
      {"m11", Degrees({"1", "b3", "5", "b7", "9", "11"})},
      {"13", Degrees({"1", "3", "5", "b7", "9", "13"})},
      {"maj13", Degrees({"1", "3", "5", "7", "9", "13"})},
      {"m13", Degrees({"1", "b3", "5", "b7", "9", "11", "13"})},
      {"7#9", Degrees({"1", "3", "5", "b7", "#9"})},
      {"7#11", Degrees({"1", "3", "5", "b7", "#11"})},
      {"7b13", Degrees({"1", "3", "5", "b7", "b13"})},
      {"9b5", Degrees({"1", "3", "b5", "b7", "9"})},
      {"9#5", Degrees({"1", "3", "#5", "b7", "9"})},
  };
  return q;
}

// The index is the pitch class with C as 0. No suffix in the table starts with b or #, since after
// a one-letter root it would read as an accidental: "C" joined to "b5" would begin with Cb.
constexpr std::string_view kRootNames[12] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                             "F#", "G",  "Ab", "A",  "Bb", "B"};

TEST(Fingerings, EveryOneOfEveryQualityOnEveryRootIsPlayable) {
  for (int root = 0; root < 12; ++root) {
    for (const QualitySpec& q : AllQualities()) {
      const std::string symbol = std::string(kRootNames[root]) + std::string(q.suffix);
      const SymbolParse p = ParseChordSymbol(symbol);
      // Fatal, because the next line dereferences the optional.
      ASSERT_TRUE(p.chord) << symbol;
      const auto all = GenerateFingerings(*p.chord);
      EXPECT_FALSE(all.empty()) << symbol;
      std::set<std::array<int, 6>> seen;
      for (const Fingering& f : all) {
        // The spec leaves bass at -1, so the lowest sounding string must carry the root and
        // inversions count as broken.
        EXPECT_EQ(test::BrokenRule({root, q.tones}, f), "") << symbol << " " << TabForm(f);
        EXPECT_TRUE(seen.insert(f.frets).second) << symbol << " twice: " << TabForm(f);
      }
      // The short list must be the exact beginning of the full one, in the same order. The size is
      // asserted first because std::equal takes its length from the first range alone and would
      // run past the end of a shorter second one.
      const auto first = FirstFingerings(*p.chord, 5);
      ASSERT_EQ(first.size(), std::min<size_t>(5, all.size()));
      EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin())) << symbol;
    }
  }
}

TEST(Fingerings, SlashChordsHaveTheirBassLowest) {
  // The bass is a pitch class, not an interval. In D/F# it is 6, the third of D (2 + 4); in C/Bb
  // it is 10, which lies outside C E G, and BrokenRule accepts such a note on the lowest sounding
  // string only.
  const struct {
    std::string_view symbol;
    ChordSpec spec;
  } cases[] = {
      {"D/F#", {2, Degrees({"1", "3", "5"}), 6}},
      {"Am/G", {9, Degrees({"1", "b3", "5"}), 7}},
      {"C/G", {0, Degrees({"1", "3", "5"}), 7}},
      {"G/H", {7, Degrees({"1", "3", "5"}), 11}},
      {"Fmaj7/C", {5, Degrees({"1", "3", "5", "7"}), 0}},
      {"C/Bb", {0, Degrees({"1", "3", "5"}), 10}},
  };
  for (const auto& c : cases) {
    const auto all = GenerateFingerings(*ParseChordSymbol(c.symbol).chord);
    EXPECT_FALSE(all.empty()) << c.symbol;
    for (const Fingering& f : all)
      EXPECT_EQ(test::BrokenRule(c.spec, f), "") << c.symbol << " " << TabForm(f);
  }
}

TEST(Fingerings, TheCommonOpenChordsComeFirst) {
  // Frets run from the low E string to the high one. "x-3-2-0-1-0" sounds C E G C E, with C
  // lowest.
  const std::pair<std::string_view, std::string_view> open[] = {
      {"C", "x-3-2-0-1-0"},     {"A", "x-0-2-2-2-0"},     {"G", "3-2-0-0-0-3"},
      {"E", "0-2-2-1-0-0"},     {"D", "x-x-0-2-3-2"},     {"Am", "x-0-2-2-1-0"},
      {"Em", "0-2-2-0-0-0"},    {"Dm", "x-x-0-2-3-1"},    {"E7", "0-2-0-1-0-0"},
      {"A7", "x-0-2-0-2-0"},    {"D7", "x-x-0-2-1-2"},    {"G7", "3-2-0-0-0-1"},
      {"C7", "x-3-2-3-1-0"},    {"B7", "x-2-1-2-0-2"},    {"Cmaj7", "x-3-2-0-0-0"},
      {"Fmaj7", "x-x-3-2-1-0"}, {"Am7", "x-0-2-0-1-0"},   {"Em7", "0-2-0-0-0-0"},
      {"Dsus4", "x-x-0-2-3-3"}, {"Asus2", "x-0-2-2-0-0"},
  };
  for (const auto& [symbol, tab] : open) {
    const auto first = FirstFingerings(*ParseChordSymbol(symbol).chord, 1);
    ASSERT_EQ(first.size(), 1u) << symbol;
    EXPECT_EQ(TabForm(first[0]), tab) << symbol;
  }
}

// Guards the ranking against five near-identical grips in one place, for chords whose root is not
// an open string.
TEST(Fingerings, TheFirstFiveSpreadAlongTheNeck) {
  for (std::string_view symbol : {"F", "Bm", "C#m7", "Ab7", "Ebmaj7"}) {
    const auto first = FirstFingerings(*ParseChordSymbol(symbol).chord, 5);
    ASSERT_EQ(first.size(), 5u);
    std::set<int> positions;
    for (const Fingering& f : first) {
      // 99 lies above any fret the rules allow, so the first fretted string replaces it. Open and
      // unplayed strings are skipped, as they say nothing about where the hand is.
      int lowest = 99;
      for (int fret : f.frets)
        if (fret > 0) lowest = std::min(lowest, fret);
      positions.insert(lowest);
    }
    // Of five fingerings at most two may share a position, and the outermost must lie six frets
    // apart or more. Lowest frets of 1, 3, 5, 8 and 8 would pass: four positions, spanning 7.
    EXPECT_GE(positions.size(), 4u) << symbol;
    EXPECT_GE(*positions.rbegin() - *positions.begin(), 6) << symbol;
  }
}

// Every diagram of the board's catalogue, on every root at the fret the board shows it, that
// keeps the rules of playing is among the generated fingerings of its chord.
TEST(Fingerings, TheBoardsPlayableDiagramsAreAllFound) {
  ChordCatalogue catalogue;
  FillChordCatalogue(catalogue);
  // Counts the diagrams that reach the comparison. Without the floor at the end, 17 * 12 * 5 / 4 =
  // 255, the test would also pass if the rules filtered out all of them.
  int checked = 0;
  for (int kind = 1; kind <= kKinds; ++kind) {
    const QualitySpec& q = AllQualities()[kind - 1];
    // Root 4 gives 9 - 3 = 6, F#. Root 11 gives 9 - 10 = -1, and since % keeps the sign in C++,
    // adding 12 is what turns it into 11, B.
    for (int rootNote = 1; rootNote <= kRoots; ++rootNote) {
      // NoteIndex 1 is A (pitch class 9), each next one a semitone lower.
      const int root = ((9 - (rootNote - 1)) % 12 + 12) % 12;
      const auto all = GenerateFingerings(
          *ParseChordSymbol(std::string(kRootNames[root]) + std::string(q.suffix)).chord);
      for (int shape = 1; shape <= kShapes; ++shape) {
        Fingering f;
        f.frets.fill(kUnplayed);
        const int base = BaseFret(kind, rootNote, shape);
        // Row 1 lies at the base fret, so row 3 at base 5 is fret 7. The board counts strings from
        // the high E as 1, while frets starts at the low E, hence 6 - string: string 6 lands at
        // index 0. If a string is pressed in two rows, the higher fret stays.
        for (int row = 1; row <= kFretRows; ++row)
          for (int string = 1; string <= kStrings; ++string)
            if (catalogue.Pressed(kind, shape, row, string)) f.frets[6 - string] = base + row - 1;
        // The generator only owes the fingerings that keep the rules, so a diagram that breaks one
        // is left out of the comparison.
        if (test::BrokenRule({root, q.tones}, f) != "") continue;
        ++checked;
        EXPECT_NE(std::find(all.begin(), all.end(), f), all.end())
            << "kind " << kind << " root " << kRootNames[root] << " shape " << shape << " "
            << TabForm(f);
      }
    }
  }
  // Many of the board's diagrams are inversions or three-string forms; a good share is not.
  EXPECT_GT(checked, 17 * 12 * 5 / 4);
}

// Closes the loop from symbol to fingering and back. A voicing that drops an omittable tone must
// still be recognised as the full chord.
TEST(Fingerings, NamingGivesBackTheChord) {
  for (int root = 0; root < 12; ++root) {
    for (const QualitySpec& q : AllQualities()) {
      const std::string symbol = std::string(kRootNames[root]) + std::string(q.suffix);
      const Chord chord = *ParseChordSymbol(symbol).chord;
      for (const Fingering& f : GenerateFingerings(chord)) {
        const auto readings = NameFingering(f);
        ASSERT_FALSE(readings.empty()) << symbol << " " << TabForm(f);
        // Any reading may match, not just the first, because the same notes can carry two names,
        // as with C6 and Am/C.
        EXPECT_TRUE(std::any_of(readings.begin(), readings.end(),
                                [&](const Reading& r) { return SameChord(r.chord, chord); }))
            << symbol << " " << TabForm(f);
      }
    }
  }
}

}  // namespace
}  // namespace tks::theory
