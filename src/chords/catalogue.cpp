#include "chords/catalogue.h"

namespace tks {

namespace {

// clang-format off

// Name and selecting key of every root, from A down the chromatic scale.
struct RootEntry {
  std::string_view name;
  char key;
};
constexpr RootEntry kRootTable[kRoots] = {
    /*  1 */ {"A",     '1'},
    /*  2 */ {"Ab/G#", '2'},
    /*  3 */ {"G",     '3'},
    /*  4 */ {"Gb/F#", '4'},
    /*  5 */ {"F",     '5'},
    /*  6 */ {"E",     '6'},
    /*  7 */ {"Eb/D#", '7'},
    /*  8 */ {"D",     '8'},
    /*  9 */ {"Db/C#", '9'},
    /* 10 */ {"C",     '0'},
    /* 11 */ {"H",     '-'},
    /* 12 */ {"Hb/A#", '='},
};

// ChordSuffixes: written after the root name; the major triad's is a single blank.
constexpr std::string_view kChordSuffixes[kKinds] = {
    /*  1 */ " ",
    /*  2 */ "m",
    /*  3 */ "7",
    /*  4 */ "m+7",
    /*  5 */ "m6",
    /*  6 */ "6",
    /*  7 */ "+5",
    /*  8 */ "m-5",
    /*  9 */ "maj7/+7",
    /* 10 */ "7+5",
    /* 11 */ "7-5",
    /* 12 */ "m7",
    /* 13 */ "+7+5",
    /* 14 */ "m7-5",
    /* 15 */ "7dim",
    /* 16 */ "9",
    /* 17 */ "-9",
};

// ChordCatalogue: for every kind and shape, the fret row pressed on strings 1 (high E) to
// 6 (low E); "-" leaves the string without a marker.
//
// Kind 4 (m+7), shape 3 has string 5 on fret row 4, the root in the bass (on A: x-12-10-9-9-12);
// fret row 3 there would double the major seventh and leave the chord without its root.
//
// Kind 8 (m-5), shape 5 has no cell on string 1: its fret row 4 would sound the major seventh,
// which the diminished triad does not hold, and strings 2 to 4 already give all three tones.
constexpr std::string_view kShapeTable[kKinds][kShapes] = {
    //              Shape 1        Shape 2        Shape 3        Shape 4        Shape 5
    /*  1       */ {"1 1 2 3 3 1", "3 4 3 1 1 -", "1 2 1 3 4 -", "1 3 3 3 1 1", "4 1 1 1 3 -"},
    /*  2 m     */ {"1 1 1 3 3 1", "2 4 3 1 1 -", "4 2 1 2 - -", "1 2 3 3 1 1", "4 4 4 1 - -"},
    /*  3 7     */ {"1 1 2 1 3 1", "3 2 3 1 1 -", "1 2 4 3 - -", "1 3 1 3 1 -", "2 1 1 1 3 -"},
    /*  4 m+7   */ {"1 1 1 2 3 1", "2 3 3 1 1 -", "4 1 1 2 4 -", "1 2 2 3 1 -", "4 1 2 2 - -"},
    /*  5 m6    */ {"1 3 1 3 3 1", "2 1 3 1 1 -", "3 1 2 1 3 -", "2 1 2 2 - -", "1 4 1 1 2 1"},
    /*  6 6     */ {"1 3 2 3 3 -", "3 1 3 1 1 -", "1 2 1 3 1 1", "3 3 3 3 1 1", "1 1 1 1 3 1"},
    /*  7 +5    */ {"1 2 2 3 - -", "4 1 1 2 3 -", "1 2 2 3 - -", "1 2 2 3 - -", "4 1 1 2 3 -"},
    /*  8 m-5   */ {"2 1 2 4 - -", "1 3 1 3 - -", "4 3 1 3 - -", "1 3 4 3 - -", "- 1 2 1 - -"},
    /*  9 maj7  */ {"1 1 2 2 3 1", "3 3 3 1 1 -", "1 1 1 3 4 1", "1 3 2 3 1 1", "3 1 1 1 3 -"},
    /* 10 7+5   */ {"1 2 2 1 - -", "3 2 4 1 - -", "4 1 3 2 1 -", "2 3 1 4 1 -", "2 1 1 2 - -"},
    /* 11 7-5   */ {"2 1 3 2 - -", "3 2 2 1 - -", "2 1 3 2 - -", "4 3 1 2 1 -", "3 2 2 1 - -"},
    /* 12 m7    */ {"1 1 1 1 3 1", "2 2 3 1 1 -", "3 1 3 1 1 -", "1 2 1 3 1 1", "3 1 2 2 - -"},
    /* 13 +7+5  */ {"1 2 2 2 - -", "4 4 1 2 3 -", "1 1 2 3 4 1", "2 3 2 - 1 -", "3 1 1 2 3 -"},
    /* 14 m7-5  */ {"1 4 1 1 2 1", "2 2 2 1 - -", "2 1 3 1 1 -", "4 2 1 2 1 -", "3 1 2 1 3 -"},
    /* 15 7dim  */ {"1 3 1 3 2 1", "2 1 2 1 - -", "2 1 2 1 - -", "2 1 2 1 - -", "1 3 1 3 2 1"},
    /* 16 9     */ {"3 1 2 1 3 1", "3 2 3 1 1 1", "1 2 4 1 - -", "2 2 2 1 2 -", "2 1 1 1 1 -"},
    /* 17 -9    */ {"2 1 2 1 3 1", "1 3 1 2 2 1", "2 1 2 1 2 -", "2 1 2 1 2 -", "4 1 2 4 - -"},
};

// KindFretOffsets: frets a shape of a kind starts away from the same shape of the major triad.
constexpr int kKindFretOffsets[kKinds][kShapes] = {
    //        Shape 1  2   3   4   5
    /*  1 */ {  0,   0,  0,  0,  0},
    /*  2 */ {  0,   0,  0,  0,  0},
    /*  3 */ {  0,   0,  0,  0,  0},
    /*  4 */ {  0,   0,  0,  0, -1},
    /*  5 */ {  0,   0, +1, +1,  0},
    /*  6 */ {  0,   0,  0,  0,  0},
    /*  7 */ {  0,  -1,  0, +1,  0},
    /*  8 */ { -1,  +1, -1, -1, -1},
    /*  9 */ {  0,   0,  0,  0,  0},
    /* 10 */ {  0,   0, +1,  0,  0},
    /* 11 */ { -1,   0, +1,  0, -1},
    /* 12 */ {  0,   0, +1,  0, -1},
    /* 13 */ {  0,  -1,  0,  0,  0},
    /* 14 */ {  0,   0, +1,  0, -1},
    /* 15 */ {  0,   0, +1, +1,  0},
    /* 16 */ {  0,   0,  0, -1,  0},
    /* 17 */ {  0,  -1, +2, -1,  0},
};

// BaseFretTable: the fret each shape of a chord on each root starts at; each column falls by
// one fret per root, and 12 stands where the shape could equally start at the nut.
constexpr int kBaseFretTable[kRoots][kShapes] = {
    //          Shape 1   2   3   4   5
    /*  1 A     */ { 5,  7,  9, 12,  2},
    /*  2 Ab/G# */ { 4,  6,  8, 11,  1},
    /*  3 G     */ { 3,  5,  7, 10, 12},
    /*  4 Gb/F# */ { 2,  4,  6,  9, 11},
    /*  5 F     */ { 1,  3,  5,  8, 10},
    /*  6 E     */ {12,  2,  4,  7,  9},
    /*  7 Eb/D# */ {11,  1,  3,  6,  8},
    /*  8 D     */ {10, 12,  2,  5,  7},
    /*  9 Db/C# */ { 9, 11,  1,  4,  6},
    /* 10 C     */ { 8, 10, 12,  3,  5},
    /* 11 H     */ { 7,  9, 11,  2,  4},
    /* 12 Hb/A# */ { 6,  8, 10,  1,  3},
};

// clang-format on

// Style 2 is the pair of triangles the PC shows for codes 0x11 and 0x10.
constexpr std::string_view kMarkerStyles[6] = {"xx", "\x11\x10", "()", "[]", "{}", "<>"};

constexpr uint8_t kMarkerColours[12] = {
    0x07,  //  1 light grey on black
    0x77,  //  2 light grey on light grey
    0x11,  //  3 blue on blue
    0x22,  //  4 green on green
    0x55,  //  5 magenta on magenta
    0x66,  //  6 brown on brown
    0x30,  //  7 black on cyan
    0x70,  //  8 black on light grey
    0x0B,  //  9 light cyan on black
    0x0A,  // 10 light green on black
    0x0E,  // 11 yellow on black
    0x0F,  // 12 white on black
};

}  // namespace

void FillChordCatalogue(ChordCatalogue& catalogue) {
  for (auto& kind : catalogue.grids)
    for (auto& grid : kind)
      for (auto& fretRow : grid) fretRow.fill(false);
  for (int kind = 1; kind <= kKinds; ++kind) {
    for (int shape = 1; shape <= kShapes; ++shape) {
      std::string_view entry = kShapeTable[kind - 1][shape - 1];
      // Figures stand at every second character: string s at position 2(s - 1).
      for (int string = 1; string <= kStrings; ++string) {
        char figure = entry[2 * (string - 1)];
        if (figure < '1' || figure > '4') continue;
        catalogue.grids[kind - 1][shape - 1][figure - '1'][string - 1] = true;
      }
    }
  }
}

std::string_view NoteName(int root) {
  return kRootTable[root - 1].name;
}
char NoteKey(int root) {
  return kRootTable[root - 1].key;
}

int NoteIndexOfKey(uint8_t key) {
  for (int root = 1; root <= kRoots; ++root)
    if (static_cast<uint8_t>(kRootTable[root - 1].key) == key) return root;
  return 0;
}

std::string_view ChordSuffix(int kind) {
  return kChordSuffixes[kind - 1];
}
std::string_view MarkerStyle(int style) {
  return kMarkerStyles[style - 1];
}
uint8_t MarkerColour(int index) {
  return kMarkerColours[index - 1];
}
int KindFretOffset(int kind, int shape) {
  return kKindFretOffsets[kind - 1][shape - 1];
}
int BaseFretTableEntry(int root, int shape) {
  return kBaseFretTable[root - 1][shape - 1];
}

int RawBaseFret(int kind, int root, int shape) {
  return KindFretOffset(kind, shape) + BaseFretTableEntry(root, shape);
}

int BaseFret(int kind, int root, int shape) {
  int v = RawBaseFret(kind, root, shape);
  // 13 and 14 lie an octave above frets 1 and 2; 12 itself is shown as 12, and 0 as 0.
  return v > 12 ? v - 12 : v;
}

}  // namespace tks
