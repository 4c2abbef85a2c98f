/*
 * Checks the note header on rows 23 and 24 and the kind list at the right edge by reading
 * characters and colour attributes back from the fixture's console. The tests draw first and then
 * compare cells. Highlighting a root comes after drawing the header and must change attributes
 * only, so the text is captured beforehand and compared again.
 */
#include "chords/note_header.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace tks {
namespace {

struct NoteHeaderTest : ::testing::Test, BoardFixture {};

TEST_F(NoteHeaderTest, HeaderTextHasEachKeyUnderTheLastColumnOfItsName) {
  DrawNoteHeader(p);
  EXPECT_EQ(Text(1, 23, 44), "A Ab/G# G Gb/F# F E Eb/D# D Db/C# C H Hb/A# ");
  EXPECT_EQ(Text(1, 24, 44), "1     2 3     4 5 6     7 8     9 0 -     = ");
  for (int root = 1; root <= kRoots; ++root) {
    HeaderRange range = NoteHeaderRange(root);
    // A name can be wider than its key: root 2 spans columns 3 to 7 as Ab/G#, and its key 2 stands
    // in column 7.
    EXPECT_EQ(Ch(range.last, 24), static_cast<uint8_t>(NoteKey(root))) << root;
    EXPECT_EQ(Text(range.first, 23, range.last - range.first + 1), NoteName(root));
  }
}

TEST_F(NoteHeaderTest, OnlyTheCurrentRootIsWhite) {
  DrawNoteHeader(p);
  const std::string names = Text(1, 23, 43), keys = Text(1, 24, 43);
  for (int root = 1; root <= kRoots; ++root) {
    p.state.RootNote = root;
    // The header is not redrawn between roots, so each call must also turn the previous root's
    // cells back to 0x0A.
    HighlightRoot(p);
    HeaderRange range = NoteHeaderRange(root);
    for (int r : {23, 24})
      for (int c = 1; c <= 43; ++c)
        EXPECT_EQ(At(c, r), range.first <= c && c <= range.last ? 0x0F : 0x0A)
            << "root " << root << " column " << c << " row " << r;
    EXPECT_EQ(Text(1, 23, 43), names);
    EXPECT_EQ(Text(1, 24, 43), keys);
  }
  p.state.RootNote = 11;  // H: the "-" key below it turns white too
  HighlightRoot(p);
  EXPECT_EQ(At(37, 24), 0x0F);
  EXPECT_EQ(Ch(37, 24), '-');
  p.state.RootNote = 12;
  HighlightRoot(p);
  EXPECT_EQ(At(43, 24), 0x0F);
  EXPECT_EQ(Ch(43, 24), '=');
  // Column 38 is the gap between H at 37 and Hb/A#, which starts at 39, so neither highlight may
  // colour it.
  EXPECT_EQ(At(38, 23), 0x0A);
}

TEST_F(NoteHeaderTest, SetCellAttributesKeepsCharactersAndIgnoresEmptyRectangles) {
  Fill(1, 1, 80, 25, 'q', 0x07);
  // Both corners belong to the rectangle, so this one covers four cells.
  SetCellAttributes(p, 79, 24, 80, 25, 0x4E);
  EXPECT_EQ(At(80, 25), 0x4E);
  EXPECT_EQ(At(79, 24), 0x4E);
  EXPECT_EQ(At(78, 24), 0x07);
  EXPECT_EQ(Ch(80, 25), 'q');
  const auto before = con.Cells();
  SetCellAttributes(p, 5, 3, 4, 3, 0x70);   // first column beyond the last
  SetCellAttributes(p, 1, 9, 80, 8, 0x70);  // first row beyond the last
  EXPECT_EQ(con.Cells(), before);
  SetCellAttributes(p, 0, 0, 90, 30, 0x1F);  // what lies off the screen is simply not there
  EXPECT_EQ(At(1, 1), 0x1F);
  EXPECT_EQ(At(80, 25), 0x1F);
}

TEST_F(NoteHeaderTest, KindListShowsTheThreeBoardKindsInWhite) {
  const char* entries[] = {"   _", "   m", "   7", " m+7", "  m6", "   6", "  +5", " m-5", "maj7",
                           " 7+5", " 7-5", "  m7", "+7+5", "m7-5", "7dim", "   9", "  -9"};
  Fill(75, 1, 80, 25, 'Z', 0x47);
  // Top 15 lights entries 15 to 17, in rows 17 to 19, where the list ends. Nothing is cleared
  // between passes, so entries lit earlier must return to 0x0A.
  for (int top : {1, 7, 15}) {
    p.state.TopKind = top;
    DrawKindList(p);
    for (int k = 1; k <= kKinds; ++k) {
      EXPECT_EQ(Text(76, k + 2, 4), entries[k - 1]);
      EXPECT_EQ(At(76, k + 2), top <= k && k < top + 3 ? 0x0F : 0x0A) << top << " " << k;
    }
  }
  for (int r = 1; r <= 25; ++r) {  // nothing beside the entries is written
    EXPECT_EQ(Ch(75, r), 'Z');
    EXPECT_EQ(Ch(80, r), 'Z');
  }
  EXPECT_EQ(Ch(76, 2), 'Z');
  EXPECT_EQ(Ch(76, 20), 'Z');
}

}  // namespace
}  // namespace tks
