#include "chords/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tks {
namespace {

// Pitch classes counted in semitones above A.
constexpr int kOpenString[kStrings + 1] = {0,       /*E*/ 7, /*H*/ 2, /*G*/ 10,
                                           /*D*/ 5, /*A*/ 0, /*E*/ 7};

int RootPitch(int root) {
  return ((-(root - 1)) % 12 + 12) % 12;
}

// The intervals above the root that each kind is made of.
const std::vector<std::set<int>> kChordTones = {
    {},
    {0, 4, 7},         //  1 major
    {0, 3, 7},         //  2 m
    {0, 4, 7, 10},     //  3 7
    {0, 3, 7, 11},     //  4 m+7
    {0, 3, 7, 9},      //  5 m6
    {0, 4, 7, 9},      //  6 6
    {0, 4, 8},         //  7 +5
    {0, 3, 6},         //  8 m-5
    {0, 4, 7, 11},     //  9 maj7
    {0, 4, 8, 10},     // 10 7+5
    {0, 4, 6, 10},     // 11 7-5
    {0, 3, 7, 10},     // 12 m7
    {0, 4, 8, 11},     // 13 +7+5
    {0, 3, 6, 10},     // 14 m7-5
    {0, 3, 6, 9},      // 15 7dim
    {0, 4, 7, 10, 2},  // 16 9
    {0, 4, 7, 10, 1},  // 17 -9
};

struct CatalogueTest : ::testing::Test {
  void SetUp() override { FillChordCatalogue(catalogue); }
  ChordCatalogue catalogue;
};

// Every pressed cell, played at its diagram's base fret, sounds a tone of its chord on every
// root: a slip in the shapes, the offsets or the base frets shows here.
TEST_F(CatalogueTest, EveryPressedCellSoundsAToneOfItsChordOnEveryRoot) {
  for (int kind = 1; kind <= kKinds; ++kind)
    for (int shape = 1; shape <= kShapes; ++shape)
      for (int root = 1; root <= kRoots; ++root)
        for (int f = 1; f <= kFretRows; ++f)
          for (int s = 1; s <= kStrings; ++s) {
            if (!catalogue.Pressed(kind, shape, f, s)) continue;
            int fret = BaseFret(kind, root, shape) + f - 1;
            int interval = ((kOpenString[s] + fret - RootPitch(root)) % 12 + 12) % 12;
            EXPECT_TRUE(kChordTones[kind].count(interval))
                << "kind " << kind << " shape " << shape << " root " << NoteName(root)
                << " fret row " << f << " string " << s << " sounds interval " << interval;
          }
}

// The other half of the same promise: every diagram, on every root, sounds the root and every
// tone of its chord. Only the perfect fifth may be left out, and only of chords of four or more
// tones, as guitarists do; an altered fifth is what names its chord and must sound.
TEST_F(CatalogueTest, EveryDiagramSoundsTheRootAndEveryToneOfItsChordOnEveryRoot) {
  constexpr int kPerfectFifth = 7;
  for (int kind = 1; kind <= kKinds; ++kind)
    for (int shape = 1; shape <= kShapes; ++shape)
      for (int root = 1; root <= kRoots; ++root) {
        std::set<int> sounded;
        for (int f = 1; f <= kFretRows; ++f)
          for (int s = 1; s <= kStrings; ++s)
            if (catalogue.Pressed(kind, shape, f, s)) {
              int fret = BaseFret(kind, root, shape) + f - 1;
              sounded.insert(((kOpenString[s] + fret - RootPitch(root)) % 12 + 12) % 12);
            }
        for (int tone : kChordTones[kind]) {
          if (tone == kPerfectFifth && kChordTones[kind].size() >= 4) continue;
          EXPECT_TRUE(sounded.count(tone)) << "kind " << kind << " shape " << shape << " root "
                                           << NoteName(root) << " lacks interval " << tone;
        }
      }
}

TEST_F(CatalogueTest, ShapesPressAtMostOneCellPerStringAnd419InAll) {
  int total = 0;
  for (int kind = 1; kind <= kKinds; ++kind)
    for (int shape = 1; shape <= kShapes; ++shape)
      for (int s = 1; s <= kStrings; ++s) {
        int onString = 0;
        for (int f = 1; f <= kFretRows; ++f) onString += catalogue.Pressed(kind, shape, f, s);
        EXPECT_LE(onString, 1) << "kind " << kind << " shape " << shape << " string " << s;
        total += onString;
      }
  EXPECT_EQ(total, 419);
}

TEST_F(CatalogueTest, ShapesReadAsTheirTableRows) {
  // Fret row per string 1..6, 0 for none.
  struct Case {
    int kind, shape;
    int rows[kStrings];
  } cases[] = {
      {1, 1, {1, 1, 2, 3, 3, 1}},   // the first entry of the table
      {8, 5, {0, 1, 2, 1, 0, 0}},   // string 1 left without a cell: its fret row 4 is no chord tone
      {13, 4, {2, 3, 2, 0, 1, 0}},  // string 4 bare between pressed strings 3 and 5
      {17, 5, {4, 1, 2, 4, 0, 0}},  // the last entry
      {16, 2, {3, 2, 3, 1, 1, 1}},
  };
  for (const Case& c : cases)
    for (int s = 1; s <= kStrings; ++s)
      for (int f = 1; f <= kFretRows; ++f)
        EXPECT_EQ(catalogue.Pressed(c.kind, c.shape, f, s), c.rows[s - 1] == f)
            << "kind " << c.kind << " shape " << c.shape << " string " << s << " fret row " << f;
}

TEST_F(CatalogueTest, FillingClearsWhatWasThereBefore) {
  for (auto& kind : catalogue.grids)
    for (auto& grid : kind)
      for (auto& row : grid) row.fill(true);
  FillChordCatalogue(catalogue);
  EXPECT_FALSE(catalogue.Pressed(8, 5, 4, 1));
  EXPECT_FALSE(catalogue.Pressed(13, 4, 1, 4));
}

TEST(BaseFret, FoldsFretsAboveTwelveAndKeepsTwelveAndZero) {
  struct Case {
    int kind, root, shape, raw, shown;
  } cases[] = {
      {5, 10, 3, 13, 1},   // m6 shape 3 on C
      {17, 10, 3, 14, 2},  // -9 shape 3 on C
      {17, 11, 3, 13, 1},  // -9 shape 3 on H
      {4, 2, 5, 0, 0},     // m+7 shape 5 on Ab/G#: the open string
      {1, 6, 1, 12, 12},   // major shape 1 on E stays 12
      {5, 1, 3, 10, 10},   // m6 shape 3 on A
      {8, 5, 1, 0, 0},     // m-5 shape 1 on F
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RawBaseFret(c.kind, c.root, c.shape), c.raw)
        << c.kind << "/" << c.root << "/" << c.shape;
    EXPECT_EQ(BaseFret(c.kind, c.root, c.shape), c.shown)
        << c.kind << "/" << c.root << "/" << c.shape;
  }
  for (int kind = 1; kind <= kKinds; ++kind)
    for (int root = 1; root <= kRoots; ++root)
      for (int shape = 1; shape <= kShapes; ++shape) {
        EXPECT_GE(RawBaseFret(kind, root, shape), 0);
        EXPECT_LE(RawBaseFret(kind, root, shape), 14);
        EXPECT_LE(BaseFret(kind, root, shape), 12);
      }
}

TEST(BaseFret, EachRootStartsEveryShapeOneFretBelowThePreviousRoot) {
  for (int shape = 1; shape <= kShapes; ++shape)
    for (int root = 2; root <= kRoots; ++root) {
      int above = BaseFretTableEntry(root - 1, shape);
      EXPECT_EQ(BaseFretTableEntry(root, shape), above == 1 ? 12 : above - 1)
          << "root " << root << " shape " << shape;
    }
  for (int shape = 1; shape <= kShapes; ++shape) EXPECT_EQ(KindFretOffset(1, shape), 0);
}

TEST(Roots, KeysNamesAndIndexesAgree) {
  const std::string_view names[] = {"A",     "Ab/G#", "G",     "Gb/F#", "F", "E",
                                    "Eb/D#", "D",     "Db/C#", "C",     "H", "Hb/A#"};
  const std::string_view keys = "1234567890-=";
  for (int root = 1; root <= kRoots; ++root) {
    EXPECT_EQ(NoteName(root), names[root - 1]);
    EXPECT_EQ(NoteKey(root), keys[root - 1]);
    EXPECT_EQ(NoteIndexOfKey(static_cast<uint8_t>(keys[root - 1])), root);
  }
  for (uint8_t other : {uint8_t{0}, uint8_t{'a'}, uint8_t{'+'}, uint8_t{'_'}, uint8_t{10}})
    EXPECT_EQ(NoteIndexOfKey(other), 0) << int(other);
}

TEST(Vocabulary, SuffixesStylesAndColours) {
  EXPECT_EQ(ChordSuffix(1), " ");
  EXPECT_EQ(ChordSuffix(9), "maj7/+7");
  EXPECT_EQ(ChordSuffix(17), "-9");
  for (int kind = 1; kind <= kKinds; ++kind) EXPECT_LE(ChordSuffix(kind).size(), 7u);
  EXPECT_EQ(MarkerStyle(1), "xx");
  EXPECT_EQ(MarkerStyle(2), "\x11\x10");
  EXPECT_EQ(MarkerStyle(6), "<>");
  // Indexes 2 to 6 are solid blocks: the same colour in front and behind.
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(MarkerColour(i) >> 4, MarkerColour(i) & 15) << i;
  EXPECT_EQ(MarkerColour(1), 0x07);
  EXPECT_EQ(MarkerColour(11), 0x0E);
  EXPECT_EQ(MarkerColour(12), 0x0F);
}

}  // namespace
}  // namespace tks
