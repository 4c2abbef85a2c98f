// The neck view: the picker's frame and its clamps, the neck picture against the shape grids of
// the catalogue, and how the view leaves the main screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_up.h"
#include "chords/catalogue.h"
#include "console/cp866.h"
#include "console/headless/session.h"
#include "support/session_screen.h"

namespace tks {
namespace {

const std::string kPickerLegend =
    "            Выберите схему-рисунок аппликатуры и нажмите Enter         ";
const std::string kPictureLegend =
    "        Press any key to continue...                                   ";
const std::string kStringLineFirst = "  ╓──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬─";
const std::string kStringLineInner = "  ╟──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼─";
const std::string kStringLineLast = "  ╙──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴─";

const ChordCatalogue& Catalogue() {
  static const ChordCatalogue kCatalogue = [] {
    ChordCatalogue c;
    FillChordCatalogue(c);
    return c;
  }();
  return kCatalogue;
}

struct Choice {
  int root, kind, shape;
};

// From the main screen: choose the root, scroll so the kind is on the board, open the view and
// move the frame onto the diagram; Enter is left to the caller.
void PickDiagram(Session& s, const Choice& c) {
  s.key(static_cast<uint8_t>(NoteKey(c.root)));
  const int top = c.kind < 15 ? c.kind : 15;
  for (int i = 1; i < top; ++i) s.press("Down");
  s.press("F9");
  for (int i = 1; i < c.shape; ++i) s.press("Right");
  for (int i = 0; i < c.kind - top; ++i) s.press("Down");
}

// The frame stands at (column, row) and nowhere else.
void ExpectFrameAt(const Session& s, int column, int row) {
  const uint8_t topLeft = static_cast<uint8_t>(Cp866("╔")[0]);
  int corners = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) corners += s.cell(c, r) == topLeft && s.attr(c, r) == 0x0A;
  EXPECT_EQ(corners, 1);
  EXPECT_EQ(s.text(column, row, 16), "╔══════════════╗");
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(s.text(column, row + i, 1), "║") << "row " << row + i;
    EXPECT_EQ(s.text(column + 15, row + i, 1), "║") << "row " << row + i;
    EXPECT_EQ(s.attr(column + 15, row + i), 0x0A);
  }
  EXPECT_EQ(s.text(column, row + 7, 16), "╚══════════════╝");
  EXPECT_EQ(s.attr(column, row), 0x0A);
  EXPECT_EQ(s.attr(column + 15, row + 7), 0x0A);
  EXPECT_EQ(s.text(1, 25, 71), kPickerLegend);
  EXPECT_EQ(s.attr(1, 25), 0x70);
}

TEST(ShapePickerTest, FrameMovesAndStopsAtTheEdges) {
  struct Case {
    std::vector<std::string> keys;  // key names, or single letters typed
    int column, row;
  };
  const Case cases[] = {
      {{}, 1, 1},
      {{"Left", "Up"}, 1, 1},
      {{"Right", "Right"}, 31, 1},
      {{"Right", "Right", "Right", "Right", "Right", "Right"}, 61, 1},
      {{"Down", "Down", "Down"}, 1, 15},
      {{"Down", "Down", "Up"}, 1, 8},
      {{"Right", "Down", "Left", "Up"}, 1, 1},
      {{"M", "P"}, 16, 8},  // the letters of the scan codes move the frame as well
      {{"M", "K", "P", "H"}, 1, 1},
      {{"x", "F1", "Space"}, 1, 1},  // other keys leave the frame
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& k : c.keys) trace += k + " ";
    SCOPED_TRACE(trace);
    Session s(RunTablaturoskope);
    s.press("Enter");  // past the help screen
    s.press("F9");
    for (const auto& k : c.keys) {
      if (k.size() == 1)
        s.type(k);
      else
        s.press(k);
    }
    ExpectFrameAt(s, c.column, c.row);
  }
}

// The neck picture for a choice: chord line, ruler, string lines with the shape's markers at its
// real frets, string numbers, title and legend.
void ExpectNeckPicture(const Session& s, const Choice& c, int colourIndex) {
  const int raw = RawBaseFret(c.kind, c.root, c.shape);
  const int fret = raw > 11 ? raw - 12 : raw;
  std::string line = "Аккорд " + std::string(NoteName(c.root)) + std::string(ChordSuffix(c.kind)) +
                     " построенный от " + std::to_string(raw);
  if (raw > 11) line += "(" + std::to_string(fret) + ")";
  line += " лада.";
  const int length = static_cast<int>(Cp866(line).size());
  EXPECT_EQ(s.text(9, 9, length + 1), line + " ");
  EXPECT_EQ(s.attr(9, 9), 0x03);
  EXPECT_EQ(s.attr(16, 9), 0x0A);                                              // the root name
  EXPECT_EQ(s.attr(16 + static_cast<int>(NoteName(c.root).size()), 9), 0x0B);  // the suffix
  EXPECT_EQ(s.attr(9 + length - 1, 9), 0x03);
  EXPECT_EQ(s.text(1, 10, 50), "  0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 ");
  EXPECT_EQ(s.attr(3, 10), 0x0C);

  const uint8_t markerAttr = MarkerColour(colourIndex);
  const ShapeGrid& grid = Catalogue().Grid(c.kind, c.shape);
  for (int string = 1; string <= kStrings; ++string) {
    const int row = 10 + string;
    SCOPED_TRACE("string " + std::to_string(string));
    std::string expected = string == 1   ? kStringLineFirst
                           : string == 6 ? kStringLineLast
                                         : kStringLineInner;
    std::vector<uint8_t> attrs(49, 0x07);
    // Fret row i lands on neck fret fret + i - 1, in the two columns left of that fret's wire;
    // a marker for fret 0 stands left of the nut, in place of the string number.
    std::string cp = Cp866(expected);
    cp.replace(0, 2, std::to_string(string) + " ");
    attrs[0] = attrs[1] = 0x02;
    for (int i = 1; i <= kFretRows; ++i) {
      const int neckFret = fret + i - 1;
      if (!grid[i - 1][string - 1]) continue;
      const int col = 3 * neckFret + 1;
      cp.replace(col - 1, 2, MarkerStyle(1));
      attrs[col - 1] = attrs[col] = markerAttr;
    }
    EXPECT_EQ(s.text(1, row, 49), Utf8FromCp866(cp));
    for (int col = 1; col <= 49; ++col)
      EXPECT_EQ(s.attr(col, row), attrs[col - 1]) << "column " << col;
    EXPECT_EQ(s.text(50, row, 31), std::string(31, ' '));
  }
  EXPECT_EQ(s.text(44, 23, 37), "Ladogrif-Tablaturoskope V3.6 07.01.97");
  EXPECT_EQ(s.attr(44, 23), 0x03);
  EXPECT_EQ(s.attr(44, 24), 0x03);
  EXPECT_EQ(s.text(1, 25, 71), kPictureLegend);
  EXPECT_EQ(s.attr(71, 25), 0x70);
}

TEST(NeckPictureTest, RootAMajorShapeOneIsBuiltFromFretFive) {
  Session s(RunTablaturoskope);
  s.press("Enter");  // past the help screen
  s.press("F9").press("Enter");
  EXPECT_EQ(s.text(9, 9, 33), "Аккорд A  построенный от 5 лада. ");
  ExpectNeckPicture(s, Choice{1, 1, 1}, 11);
}

// The first diagram of the catalogue whose raw base fret is `fret`.
Choice FindChoice(int fret) {
  for (int kind = 1; kind <= kKinds; ++kind)
    for (int root = 1; root <= kRoots; ++root)
      for (int shape = 1; shape <= kShapes; ++shape)
        if (RawBaseFret(kind, root, shape) == fret) return Choice{root, kind, shape};
  return Choice{0, 0, 0};
}

TEST(NeckPictureTest, FretsFromTwelveUpAreDrawnFromTheNutAndZeroLikeTwelve) {
  for (int fret : {0, 11, 12, 13, 14}) {
    SCOPED_TRACE("neck fret " + std::to_string(fret));
    const Choice c = FindChoice(fret);
    ASSERT_NE(c.kind, 0) << "the catalogue has no diagram on this fret";
    Session s(RunTablaturoskope);
    s.press("Enter");  // past the help screen
    PickDiagram(s, c);
    s.press("Enter");
    ExpectNeckPicture(s, c, 11);
    const std::string raw = std::to_string(fret);
    const std::string shown = fret > 11 ? raw + "(" + std::to_string(fret - 12) + ")" : raw;
    EXPECT_NE(s.rowText(9).find("от " + shown + " лада."), std::string::npos);
  }
}

// A shape drawn from the nut keeps its open strings in sight: their markers stand left of the
// nut, under the ruler's 0, where the number of an unplayed or fretted string stands.
TEST(NeckPictureTest, OpenStringsOfAShapeFromTheNutStayMarked) {
  struct Case {
    const char* name;
    Choice choice;
    const char* rows[kStrings];   // columns 1 to 14 of rows 11 to 16
    const char* attrs[kStrings];  // n string number, m marker, . line
  };
  const Case cases[] = {
      {"E major shape 1: 0 0 1 2 2 0 from string 1",
       {6, 1, 1},
       {"xx╓──┬──┬──┬──", "xx╟──┼──┼──┼──", "3 ╟xx┼──┼──┼──", "4 ╟──┼xx┼──┼──", "5 ╟──┼xx┼──┼──",
        "xx╙──┴──┴──┴──"},
       {"mm............", "mm............", "nn.mm.........", "nn....mm......", "nn....mm......",
        "mm............"}},
      {"A major shape 4: 0 2 2 2 0 0 from string 1",
       {1, 1, 4},
       {"xx╓──┬──┬──┬──", "2 ╟──┼xx┼──┼──", "3 ╟──┼xx┼──┼──", "4 ╟──┼xx┼──┼──", "xx╟──┼──┼──┼──",
        "xx╙──┴──┴──┴──"},
       {"mm............", "nn....mm......", "nn....mm......", "nn....mm......", "mm............",
        "mm............"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(RunTablaturoskope);
    s.press("Enter");  // past the help screen
    PickDiagram(s, c.choice);
    s.press("Enter");
    EXPECT_NE(s.rowText(9).find("от 12(0) лада."), std::string::npos);
    for (int string = 1; string <= kStrings; ++string) {
      const int row = 10 + string;
      EXPECT_EQ(s.text(1, row, 14), c.rows[string - 1]) << "string " << string;
      for (int col = 1; col <= 14; ++col) {
        const char kind = c.attrs[string - 1][col - 1];
        const uint8_t attr = kind == 'm' ? 0x0E : kind == 'n' ? 0x02 : 0x07;
        EXPECT_EQ(s.attr(col, row), attr) << "string " << string << " column " << col;
      }
    }
    ExpectNeckPicture(s, c.choice, 11);
  }
}

TEST(NeckPictureTest, EveryDiagramOfTheBoardCanBePicked) {
  // Root Eb/D#, kinds 7 to 9 on the board: each of the fifteen frame places.
  for (int row = 1; row <= 3; ++row)
    for (int shape = 1; shape <= 5; ++shape) {
      SCOPED_TRACE("row " + std::to_string(row) + " shape " + std::to_string(shape));
      Session s(RunTablaturoskope);
      s.press("Enter");  // past the help screen
      s.type("7");
      for (int i = 1; i < 7; ++i) s.press("Down");
      s.press("F9");
      for (int i = 1; i < shape; ++i) s.press("Right");
      for (int i = 1; i < row; ++i) s.press("Down");
      s.press("Enter");
      ExpectNeckPicture(s, Choice{7, 6 + row, shape}, 11);
    }
}

TEST(NeckViewTest, ClosingDropsEveryKeyAndBringsBackTheBoard) {
  struct Case {
    const char* name;
    bool enterFirst;
  };
  for (const Case c : {Case{"Esc in the picker", false}, Case{"keys on the picture", true}}) {
    SCOPED_TRACE(c.name);
    Session s(RunTablaturoskope);
    s.press("Enter");  // past the help screen
    s.type("4").press("Down");
    const std::string before = ScreenOutsideStatusAndClock(s);
    s.press("F9").press("Right");
    if (c.enterFirst) {
      s.press("Enter").burst("ab");
    } else {
      s.press("Esc");
    }
    EXPECT_EQ(ScreenOutsideStatusAndClock(s), before);
    EXPECT_EQ(s.text(65, 1, 16), std::string(16, ' '));  // no key reached the command loop
    s.type("9");                                         // the command loop reads keys again
    EXPECT_EQ(s.text(65, 1, 6), "Db/C# ");
  }
}

TEST(NeckViewTest, ColourOneBecomesElevenOnlyWhenThePictureIsShown) {
  struct Case {
    const char* name;
    bool showPicture;
    const char* statusAfterF5;
  };
  const Case cases[] = {{"picture", true, "Color 12"}, {"Esc", false, "Color 2 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(RunTablaturoskope);
    s.press("Enter");                            // past the help screen
    for (int i = 0; i < 10; ++i) s.press("F6");  // colour 11 down to 1
    ASSERT_EQ(s.text(65, 1, 7), "Color 1");
    s.press("F9");
    if (c.showPicture) {
      s.press("Enter");
      ExpectNeckPicture(s, Choice{1, 1, 1}, 11);
    }
    s.press("Esc");
    s.press("F5");
    EXPECT_EQ(s.text(65, 1, 8), c.statusAfterF5);
  }
}

TEST(NeckViewTest, SaverKeystrokeIsIgnoredByThePickerAndEndsThePicture) {
  Session s(RunTablaturoskope);
  s.press("Enter");  // past the help screen
  const std::string before = ScreenOutsideStatusAndClock(s);
  s.press("F9").press("Right").idle(152000);
  ASSERT_EQ(s.console().VideoMode(), 0x13);
  s.type("q");
  ASSERT_EQ(s.console().VideoMode(), 2);
  ExpectFrameAt(s, 16, 1);  // the picker drew its pass again
  s.press("Enter").idle(152000);
  ASSERT_EQ(s.console().VideoMode(), 0x13);
  s.type("q");
  EXPECT_EQ(ScreenOutsideStatusAndClock(s), before);
  EXPECT_EQ(s.text(65, 1, 16), std::string(16, ' '));
}

}  // namespace
}  // namespace tks
