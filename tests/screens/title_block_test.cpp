/*
 * Fills the console with # in attribute 0x4F, draws the title block over it and checks the cells,
 * so whatever the block leaves alone still shows as the filling.
 */
#include "screens/title_block.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace tks {
namespace {

struct TitleBlockTest : ::testing::Test, ScreenFixture {};

TEST_F(TitleBlockTest, DrawsRowsTwentyTwoToTwentyFiveOverWhateverIsThere) {
  con.TextAttribute(0x4F);
  for (int r = 1; r <= 24; ++r) {
    con.MoveCursor(1, r);
    con.WriteText(std::string(80, '#'));
  }
  // One character fewer than the other rows, because writing column 80 moves the cursor to a next
  // row and there is none below. That cell stays blank, hence the blank ending the expected row
  // 25.
  con.MoveCursor(1, 25);
  con.WriteText(std::string(79, '#'));
  DrawTitleBlock(p);
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(Text(1, r, 80), std::string(80, '#')) << r;
  EXPECT_EQ(Text(1, 22, 80),
            "########Определитель аппликатуры аккордов для шестиструнной гитары.#############");
  EXPECT_EQ(At(9, 22), 0x0D);
  EXPECT_EQ(At(8, 22), 0x4F);
  EXPECT_EQ(Text(1, 23, 80),
            "A Ab/G# G Gb/F# F E Eb/D# D Db/C# C H Hb/A#Ladogrif-Tablaturoskope V3.6 07.01.97");
  EXPECT_EQ(Text(1, 24, 80),
            "1     2 3     4 5 6     7 8     9 0 -     =Tablaturoskope (c) 1997 guitar chords");
  EXPECT_EQ(At(44, 23), 0x03);
  EXPECT_EQ(At(80, 24), 0x03);
  EXPECT_EQ(At(1, 23), 0x0F);  // root A
  EXPECT_EQ(At(3, 23), 0x0A);
  // The legend leaves columns 72 to 80 to the clock.
  EXPECT_EQ(Text(1, 25, 80),
            "PgUp PgDown Home End  F1 F2 F5 F6 F7 F8 F9 F10  1 2 3 4 5 6 7 8 9 0 - "
            "=######## ");
  // The bar ends at column 71; from 72 on the filling keeps its attribute.
  EXPECT_EQ(At(71, 25), 0x70);
  EXPECT_EQ(At(72, 25), 0x4F);
  EXPECT_EQ(con.TextAttribute(), 0x07);
}

}  // namespace
}  // namespace tks
