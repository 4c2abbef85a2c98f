#include "chords/board.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace tks {
namespace {

struct BoardTest : ::testing::Test, BoardFixture {};

TEST_F(BoardTest, EmptyGridIsSixLinesOfFourFretsInTheCurrentAttribute) {
  con.TextAttribute(0x07);
  DrawEmptyGrid(p, 17, 9);
  EXPECT_EQ(Text(17, 9, 13), "┌──┬──┬──┬──┬");
  for (int r = 10; r <= 13; ++r) EXPECT_EQ(Text(17, r, 13), "├──┼──┼──┼──┼");
  EXPECT_EQ(Text(17, 14, 13), "└──┴──┴──┴──┴");
  EXPECT_EQ(Ch(30, 9), ' ');
  EXPECT_EQ(At(29, 14), 0x07);
}

// For either hand, in the attribute in force, with the cells beside it untouched and the
// cursor after its last line, as the writing of its lines leaves it.
TEST_F(BoardTest, EmptyGridOfEitherHandEndsWithTheCursorAfterItsLastLine) {
  for (bool left : {false, true}) {
    p.options.leftHanded = left;
    con.TextAttribute(0x07);
    con.ClearScreen();
    con.TextAttribute(0x1E);
    DrawEmptyGrid(p, 62, 16);
    EXPECT_EQ(Text(62, 16, 13), left ? "┬──┬──┬──┬──┐" : "┌──┬──┬──┬──┬");
    EXPECT_EQ(Text(62, 18, 13), left ? "┼──┼──┼──┼──┤" : "├──┼──┼──┼──┼");
    EXPECT_EQ(Text(62, 21, 13), left ? "┴──┴──┴──┴──┘" : "└──┴──┴──┴──┴");
    EXPECT_EQ(At(62, 16), 0x1E);
    EXPECT_EQ(At(74, 21), 0x1E);
    EXPECT_EQ(At(61, 18), 0x07);
    EXPECT_EQ(At(75, 21), 0x07);
    EXPECT_EQ(At(62, 22), 0x07);
    EXPECT_EQ(con.CursorColumn(), 75);
    EXPECT_EQ(con.CursorRow(), 21);
  }
}

TEST_F(BoardTest, MarkersTakeStyleAndColourAndReplaceTheirCellsOnly) {
  con.TextAttribute(0x07);
  DrawEmptyGrid(p, 2, 2);
  p.state.MarkerStyle = 2;
  p.state.ColourIndex = 3;
  DrawShapeMarkers(p, 1, 1, 2, 2);  // 1 1 2 3 3 1
  // String 3 on fret row 2: columns 2 + 3*2 - 2 = 6 and 7 of row 4.
  EXPECT_EQ(Ch(6, 4), 0x11);
  EXPECT_EQ(Ch(7, 4), 0x10);
  EXPECT_EQ(At(6, 4), 0x11);
  EXPECT_EQ(Text(2, 4, 13), "├──┼◄►┼──┼──┼");
  EXPECT_EQ(Text(2, 2, 13), "┌◄►┬──┬──┬──┬");
  EXPECT_EQ(Text(2, 6, 13), "├──┼──┼◄►┼──┼");
  EXPECT_EQ(At(5, 4), 0x07);  // the fret wire keeps the grid's attribute
  EXPECT_EQ(con.TextAttribute(), 0x07);
}

// A row of diagrams is the five empty grids with their shapes' markers over them, as drawn one
// by one, for every kind, hand, marker style and colour; nothing else of the screen changes.
TEST_F(BoardTest, DiagramRowIsTheGridsWithTheirShapesMarkersOverThem) {
  BoardFixture one;
  const auto scribble = [](BoardFixture& f) {
    for (size_t i = 0; i < kCellBytes; ++i)
      f.con.Cells()[i] = static_cast<uint8_t>(i * 7 + (i >> 5));
    f.con.MoveCursor(40, 12);
  };
  constexpr int kColumns[kShapes] = {2, 17, 32, 47, 62};
  for (bool left : {false, true})
    for (int style = 1; style <= 6; ++style)
      for (int colour = 1; colour <= 12; ++colour)
        for (int kind = 1; kind <= kKinds; ++kind) {
          const int y = kind % 2 ? 9 : 17;
          for (BoardFixture* f : {static_cast<BoardFixture*>(this), &one}) {
            f->p.options.leftHanded = left;
            f->p.state.MarkerStyle = style;
            f->p.state.ColourIndex = colour;
            scribble(*f);
          }
          con.TextAttribute(0x07);
          for (int shape = 1; shape <= kShapes; ++shape) {
            DrawEmptyGrid(p, kColumns[shape - 1], y);
            DrawShapeMarkers(p, kind, shape, kColumns[shape - 1], y);
          }
          one.con.TextAttribute(0x4E);
          DrawDiagramRow(one.p, kind, y);
          ASSERT_TRUE(one.con.Cells() == con.Cells())
              << "kind " << kind << " style " << style << " colour " << colour << " left " << left;
          EXPECT_EQ(one.con.TextAttribute(), 0x07);
          EXPECT_EQ(one.con.CursorColumn(), 40);
          EXPECT_EQ(one.con.CursorRow(), 12);
        }
}

TEST_F(BoardTest, MarkersLeaveTheCursorAfterTheLastOneDrawn) {
  con.TextAttribute(0x07);
  DrawEmptyGrid(p, 2, 2);
  DrawShapeMarkers(p, 1, 1, 2, 2);  // 1 1 2 3 3 1: fret row 3 on string 5 comes last
  EXPECT_EQ(con.CursorColumn(), 11);
  EXPECT_EQ(con.CursorRow(), 6);
  EXPECT_EQ(con.TextAttribute(), 0x07);
}

TEST_F(BoardTest, ShapeWithoutACellOnAStringLeavesItsLineBare) {
  con.TextAttribute(0x07);
  DrawEmptyGrid(p, 47, 2);
  DrawShapeMarkers(p, 13, 4, 47, 2);  // 2 3 2 - 1 -
  EXPECT_EQ(Text(47, 5, 13), "├──┼──┼──┼──┼");
  EXPECT_EQ(Text(47, 6, 13), "├xx┼──┼──┼──┼");
}

TEST_F(BoardTest, MarkersAtXZeroStartInColumnOne) {
  DrawShapeMarkers(p, 1, 1, 0, 11);
  EXPECT_EQ(Text(1, 11, 2), "xx");  // string 1 on fret row 1
  EXPECT_EQ(Text(4, 13, 2), "xx");  // string 3 on fret row 2
  EXPECT_EQ(At(1, 11), 0x0E);
}

TEST_F(BoardTest, BaseFretBlankCoversTheSecondDigitOfALongerNumber) {
  p.state.TopKind = 1;
  DrawBaseFrets(p, 1, 6, 1);  // root E: 12 2 4 7 9
  EXPECT_EQ(Text(2, 1, 3), "12 ");
  DrawBaseFrets(p, 1, 1, 1);  // root A: 5 7 9 12 2
  EXPECT_EQ(Text(2, 1, 3), "5  ");
  EXPECT_EQ(Text(47, 1, 3), "12 ");
  EXPECT_EQ(At(2, 1), 0x0C);
  DrawBaseFrets(p, 8, 2, 4);  // m+7 on Ab/G#: shape 5 starts on the open string
  EXPECT_EQ(Text(62, 8, 2), "0 ");
}

TEST_F(BoardTest, ShortChordNameLeavesNoTraceOfALongOne) {
  p.state.RootName = "Ab/G#";
  DrawChordName(p, 35, 1, 9);
  EXPECT_EQ(Text(35, 1, 12), "Ab/G#maj7/+7");
  EXPECT_EQ(At(39, 1), 0x0A);
  EXPECT_EQ(At(40, 1), 0x0B);
  p.state.RootName = "A";
  DrawChordName(p, 35, 1, 1);
  EXPECT_EQ(Text(35, 1, 13), "A            ");
  EXPECT_EQ(At(35, 1), 0x0A);
  EXPECT_EQ(At(36, 1), 0x0B);  // the major suffix is a blank
  EXPECT_EQ(At(37, 1), 0x0A);
  EXPECT_EQ(con.TextAttribute(), 0x07);
}

TEST_F(BoardTest, KindListIsLeftOutWhileTheViewerIsOpen) {
  Fill(76, 3, 79, 19, 'Z', 0x4F);
  p.state.ViewerOpen = 1;
  DrawBoardLabels(p);
  for (int r = 3; r <= 19; ++r) EXPECT_EQ(Text(76, r, 4), "ZZZZ") << r;
  p.state.ViewerOpen = 0;
  DrawBoardLabels(p);
  EXPECT_EQ(Text(76, 3, 4), "   _");
}

TEST_F(BoardTest, ViewerRowClearsItsRowsAndDrawsOneKind) {
  Fill(1, 16, 80, 22, '#', 0x1F);
  p.state.ViewerOpen = 1;
  p.state.TopKind = 17;
  p.state.RootNote = 10;
  p.state.RootName = "C";
  uint64_t presents = backend.Presents();
  DrawViewerRow(p);
  EXPECT_GT(backend.Presents(), presents);  // waited for the retrace before writing
  for (int r = 17; r <= 22; ++r) {
    EXPECT_EQ(Text(1, r, 1), std::to_string(r - 16));
    EXPECT_EQ(At(1, r), 0x02);
    EXPECT_EQ(Text(75, r, 6), "      ") << r;  // cleared to the line end, no kind list
  }
  EXPECT_EQ(Text(2, 17, 13), "┌──┬xx┬──┬──┬");  // -9 shape 1: 2 1 2 1 3 1
  EXPECT_EQ(Text(2, 16, 3), "8 #");             // number and one blank; row 16 is not cleared
  EXPECT_EQ(Text(32, 16, 2), "2 ");             // -9 shape 3 on C: 14 folds to 2
  EXPECT_EQ(Text(68, 16, 3), "C-9");
}

TEST_F(BoardTest, StringNumbersClearOnlyWhenAsked) {
  Fill(1, 5, 80, 10, '#', 0x1F);
  con.MoveCursor(1, 5);
  DrawStringNumbers(p, false);
  EXPECT_EQ(Text(1, 5, 3), "1##");
  EXPECT_EQ(con.CursorRow(), 11);
  con.MoveCursor(1, 5);
  DrawStringNumbers(p, true);
  EXPECT_EQ(Text(1, 10, 3), "6  ");
  EXPECT_EQ(At(80, 10), 0x02);
}

}  // namespace
}  // namespace tks
