// Chord symbols as song sheets spell them, and what each means in root, tones and bass.

#include "theory/symbol.h"

#include <gtest/gtest.h>

#include "music_oracle.h"

namespace tks::theory {
namespace {

using test::Degrees;
using test::PitchOf;
using test::ToneBits;

// Feeds chord symbols to ParseChordSymbol and compares the root, tones and bass it returns with
// values worked out by the music oracle. Expected notes are written as names and turned into pitch
// classes by PitchOf; expected tones are degree sets packed by ToneBits into the bit mask that a
// chord holds. Further tests cover the double meaning of the letter B, both when the caller states
// it and when BNamingOfSymbols infers it from a song's symbols, and the reasons given for refused
// symbols. An empty bass stands for none, which the parser reports as -1.
struct Spelled {
  std::string_view symbol;
  std::string_view root;
  std::set<int> tones;
  std::string_view bass = "";
};

// Sets that several spellings share. The values are semitones above the root and are not folded
// into one octave: the flat ninth in k7b9 is 13, so its mask has bits 0, 4, 7, 10 and 13. kDim7
// takes its top note from "6", which is 9 semitones, the same as a doubly flattened seventh.
const std::set<int> kMajor = Degrees({"1", "3", "5"}), kMinor = Degrees({"1", "b3", "5"}),
                    kDom7 = Degrees({"1", "3", "5", "b7"}), kMaj7 = Degrees({"1", "3", "5", "7"}),
                    kMin7 = Degrees({"1", "b3", "5", "b7"}),
                    kMinMaj7 = Degrees({"1", "b3", "5", "7"}), kDim = Degrees({"1", "b3", "b5"}),
                    kDim7 = Degrees({"1", "b3", "b5", "6"}),
                    kHalfDim = Degrees({"1", "b3", "b5", "b7"}), kAug = Degrees({"1", "3", "#5"}),
                    k7b9 = Degrees({"1", "3", "5", "b7", "b9"}), kSus4 = Degrees({"1", "4", "5"}),
                    k7b5 = Degrees({"1", "3", "b5", "b7"}), k7s5 = Degrees({"1", "3", "#5", "b7"});

TEST(ChordSymbol, SpellingsParseToTheirTones) {
  // The expected root names the sound and not the spelling, so "Hb" and "Bb" both expect A# and
  // "Cb" expects B. Near-identical symbols are listed on purpose: "C+" is augmented and "C+7" has
  // a major seventh on a plain triad, while "Caug7" has a raised fifth and a minor seventh.
  // Likewise "C-7" is minor, but "C-9" is a major triad with a minor seventh and flat ninth.
  const Spelled cases[] = {
      // Roots, accidentals and the two names of B.
      {"C", "C", kMajor},
      {"D", "D", kMajor},
      {"E", "E", kMajor},
      {"F", "F", kMajor},
      {"G", "G", kMajor},
      {"A", "A", kMajor},
      {"B", "B", kMajor},
      {"H", "B", kMajor},
      {"Hb", "A#", kMajor},
      {"Bb", "A#", kMajor},
      {"H#", "C", kMajor},
      {"C#", "C#", kMajor},
      {"Db", "C#", kMajor},
      {"F#", "F#", kMajor},
      {"Gb", "F#", kMajor},
      {"Cb", "B", kMajor},
      {"E#", "F", kMajor},
      {"Ab", "G#", kMajor},
      {"A♭", "G#", kMajor},
      {"F♯m", "F#", kMinor},
      // Triads.
      {"Cm", "C", kMinor},
      {"Cmin", "C", kMinor},
      {"Cmi", "C", kMinor},
      {"C-", "C", kMinor},
      {"Cmaj", "C", kMajor},
      {"CM", "C", kMajor},
      {"Cdim", "C", kDim},
      {"C°", "C", kDim},
      {"Co", "C", kDim},
      {"Cm-5", "C", kDim},
      {"Caug", "C", kAug},
      {"C+", "C", kAug},
      {"C+5", "C", kAug},
      {"C(#5)", "C", kAug},
      {"C5", "C", Degrees({"1", "5"})},
      {"Csus2", "C", Degrees({"1", "2", "5"})},
      {"Csus4", "C", kSus4},
      {"Csus", "C", kSus4},
      // Sevenths.
      {"C7", "C", kDom7},
      {"Cmaj7", "C", kMaj7},
      {"CM7", "C", kMaj7},
      {"CΔ", "C", kMaj7},
      {"CΔ7", "C", kMaj7},
      {"Cma7", "C", kMaj7},
      {"C+7", "C", kMaj7},
      {"Cmaj7/+7", "C", kMaj7},
      {"Cm7", "C", kMin7},
      {"Cmin7", "C", kMin7},
      {"C-7", "C", kMin7},
      {"Cmi7", "C", kMin7},
      {"Cmmaj7", "C", kMinMaj7},
      {"Cm(maj7)", "C", kMinMaj7},
      {"CmM7", "C", kMinMaj7},
      {"Cm+7", "C", kMinMaj7},
      {"C-maj7", "C", kMinMaj7},
      {"CmΔ7", "C", kMinMaj7},
      {"Cminmaj7", "C", kMinMaj7},
      {"Cdim7", "C", kDim7},
      {"C°7", "C", kDim7},
      {"C7dim", "C", kDim7},
      {"Co7", "C", kDim7},
      {"Cm7b5", "C", kHalfDim},
      {"Cø", "C", kHalfDim},
      {"Cø7", "C", kHalfDim},
      {"Cm7-5", "C", kHalfDim},
      {"Cm7(b5)", "C", kHalfDim},
      {"C-7b5", "C", kHalfDim},
      {"C7b5", "C", k7b5},
      {"C7-5", "C", k7b5},
      {"C7(b5)", "C", k7b5},
      {"C7#5", "C", k7s5},
      {"C7+5", "C", k7s5},
      {"Caug7", "C", k7s5},
      {"C+7+5", "C", Degrees({"1", "3", "#5", "7"})},
      {"C7sus4", "C", Degrees({"1", "4", "5", "b7"})},
      {"C7sus", "C", Degrees({"1", "4", "5", "b7"})},
      // Sixths and added tones.
      {"C6", "C", Degrees({"1", "3", "5", "6"})},
      {"Cm6", "C", Degrees({"1", "b3", "5", "6"})},
      {"C-6", "C", Degrees({"1", "b3", "5", "6"})},
      {"C6/9", "C", Degrees({"1", "3", "5", "6", "9"})},
      {"C69", "C", Degrees({"1", "3", "5", "6", "9"})},
      {"C6add9", "C", Degrees({"1", "3", "5", "6", "9"})},
      {"Cm6/9", "C", Degrees({"1", "b3", "5", "6", "9"})},
      {"Cadd9", "C", Degrees({"1", "3", "5", "9"})},
      {"Cadd2", "C", Degrees({"1", "3", "5", "9"})},
      {"C(add9)", "C", Degrees({"1", "3", "5", "9"})},
      {"Cmadd9", "C", Degrees({"1", "b3", "5", "9"})},
      {"Cm(add9)", "C", Degrees({"1", "b3", "5", "9"})},
      {"Cadd11", "C", Degrees({"1", "3", "5", "11"})},
      // Extended chords.
      {"C9", "C", Degrees({"1", "3", "5", "b7", "9"})},
      {"Cmaj9", "C", Degrees({"1", "3", "5", "7", "9"})},
      {"CM9", "C", Degrees({"1", "3", "5", "7", "9"})},
      {"Cm9", "C", Degrees({"1", "b3", "5", "b7", "9"})},
      {"C9sus4", "C", Degrees({"1", "4", "5", "b7", "9"})},
      {"C11", "C", Degrees({"1", "3", "5", "b7", "9", "11"})},
      {"Cm11", "C", Degrees({"1", "b3", "5", "b7", "9", "11"})},
      {"C13", "C", Degrees({"1", "3", "5", "b7", "9", "13"})},
      {"Cmaj13", "C", Degrees({"1", "3", "5", "7", "9", "13"})},
      {"Cm13", "C", Degrees({"1", "b3", "5", "b7", "9", "11", "13"})},
      // Altered dominants.
      {"C7b9", "C", k7b9},
      {"C-9", "C", k7b9},
      {"C7(b9)", "C", k7b9},
      {"C7-9", "C", k7b9},
      {"C7#9", "C", Degrees({"1", "3", "5", "b7", "#9"})},
      {"C7(#9)", "C", Degrees({"1", "3", "5", "b7", "#9"})},
      {"C7#11", "C", Degrees({"1", "3", "5", "b7", "#11"})},
      {"C7b13", "C", Degrees({"1", "3", "5", "b7", "b13"})},
      {"C9b5", "C", Degrees({"1", "3", "b5", "b7", "9"})},
      {"C9#5", "C", Degrees({"1", "3", "#5", "b7", "9"})},
      {"C7(b9,#11)", "C", Degrees({"1", "3", "5", "b7", "b9", "#11"})},
      {"C7(b9 #11)", "C", Degrees({"1", "3", "5", "b7", "b9", "#11"})},
      {"C7b9#9", "C", Degrees({"1", "3", "5", "b7", "b9", "#9"})},
      {"C7(13)", "C", Degrees({"1", "3", "5", "b7", "13"})},
      // Slash basses.
      {"C/G", "C", kMajor, "G"},
      {"Am/G", "A", kMinor, "G"},
      {"D/F#", "D", kMajor, "F#"},
      {"G/H", "G", kMajor, "B"},
      {"G/B", "G", kMajor, "B"},
      {"C/Bb", "C", kMajor, "A#"},
      {"Fmaj7/C", "F", kMaj7, "C"},
      {"C6/9/E", "C", Degrees({"1", "3", "5", "6", "9"}), "E"},
      {"Cmaj7/+7/E", "C", kMaj7, "E"},
      {"C/C", "C", kMajor},
  };
  // Fails when the table shrinks below a hundred spellings, so that coverage cannot quietly drain
  // away.
  EXPECT_GE(std::size(cases), 100u);
  for (const Spelled& c : cases) {
    // No naming is passed, so the rows with a bare B rely on the default, B natural.
    const SymbolParse p = ParseChordSymbol(c.symbol);
    // Fatal, because the lines below read through the optional; the refusal text tells which part
    // of the symbol was not understood.
    ASSERT_TRUE(p.chord) << c.symbol << ": " << p.refusal;
    EXPECT_EQ(p.chord->root, PitchOf(c.root)) << c.symbol;
    // Comparing whole masks catches missing and surplus tones alike, and tells octaves apart:
    // "Cadd2" must set bit 14 as "Cadd9" does, whereas "Csus2" sets bit 2 and has no third.
    EXPECT_EQ(p.chord->tones, ToneBits(c.tones)) << c.symbol;
    // A slash does not always start a bass. In "C6/9/E" the first belongs to the quality and only
    // the last names the bass, E. "C/C" expects -1, since a bass equal to the root adds nothing.
    EXPECT_EQ(p.chord->bass, c.bass.empty() ? -1 : PitchOf(c.bass)) << c.symbol;
  }
}

TEST(ChordSymbol, ABareBIsBFlatWhereTheSongNamesBNaturalH) {
  struct Case {
    std::string_view symbol;
    BNaming naming;
    std::string_view root, bass;
  };
  // Only the bare letter B changes with the naming, as a root and as a bass: "Gm/B" has its bass
  // at 10 under BIsBFlat and at 11 under BIsBNatural. H stays 11, and "Hb" and "Bb" stay 10.
  const Case cases[] = {
      {"B", BNaming::BIsBFlat, "A#", ""},   {"Bm7", BNaming::BIsBFlat, "A#", ""},
      {"H7", BNaming::BIsBFlat, "B", ""},   {"Hb", BNaming::BIsBFlat, "A#", ""},
      {"Bb", BNaming::BIsBFlat, "A#", ""},  {"Gm/B", BNaming::BIsBFlat, "G", "A#"},
      {"B", BNaming::BIsBNatural, "B", ""}, {"Gm/B", BNaming::BIsBNatural, "G", "B"},
  };
  for (const Case& c : cases) {
    const SymbolParse p = ParseChordSymbol(c.symbol, c.naming);
    ASSERT_TRUE(p.chord) << c.symbol;
    EXPECT_EQ(p.chord->root, PitchOf(c.root)) << c.symbol;
    EXPECT_EQ(p.chord->bass, c.bass.empty() ? -1 : PitchOf(c.bass)) << c.symbol;
  }
  // One H is enough to settle the naming for the whole list, even as a bass, as in "G/H". Without
  // any H, a bare B is natural, also when "Bb" stands beside it.
  const std::string_view withH[] = {"Am", "G/H", "C"}, withoutH[] = {"Am", "Bb", "G/B"};
  EXPECT_EQ(BNamingOfSymbols(withH), BNaming::BIsBFlat);
  EXPECT_EQ(BNamingOfSymbols(withoutH), BNaming::BIsBNatural);
}

TEST(ChordSymbol, UnknownSymbolsAreRefusedWithAReason) {
  // reasonHas is a fragment that the refusal must contain, so the wording around it can change
  // without touching the table.
  struct Case {
    std::string_view symbol, reasonHas;
  };
  // Refusals quote the part that could not be read, or name the rule that was broken. Case matters
  // for the root, so "am" fails, and a trailing space is not trimmed. "Cm-5" is a diminished
  // triad, yet "C-5" is refused as an altered power chord. The escape character in the "\x1b" row
  // must appear as '?' in the message, which keeps a raw control sequence from reaching a terminal
  // that prints it.
  const Case cases[] = {
      {"", "empty"},        {"X", "note A to H"},    {"am", "note A to H"},
      {"7", "note A to H"}, {"C2", "'2'"},           {"Cx", "'x'"},
      {"Cmaj8", "'8'"},     {"C7(b9", "unclosed"},   {"C##", "'#'"},
      {"Csus3", "'sus3'"},  {"Cmsus4", "suspended"}, {"C5b9", "power chord"},
      {"C/X", "'/X'"},      {"C/Hm", "bass note"},   {"Cm7 ", "' '"},
      {"C7(b9,)", "'"},     {"C-5", "power chord"},  {"C\x1b[0m", "'?[0m'"},
      {"Cadd", "'add'"},
  };
  for (const Case& c : cases) {
    const SymbolParse p = ParseChordSymbol(c.symbol);
    // Not fatal, since the refusal is a plain string that can be searched even when a chord came
    // back, and the remaining symbols still get their turn.
    EXPECT_FALSE(p.chord) << c.symbol;
    EXPECT_NE(p.refusal.find(c.reasonHas), std::string::npos) << c.symbol << ": " << p.refusal;
  }
}

}  // namespace
}  // namespace tks::theory
