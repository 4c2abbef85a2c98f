/*
 * Checks the stored credit line and the routine that writes part of it, reading the result back
 * from the console's cells. The range counts from 1 and includes both ends.
 */
#include "screens/credit_text.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace tks {
namespace {

struct CreditTextTest : ::testing::Test, ScreenFixture {};

TEST_F(CreditTextTest, IsKeptShiftedAndReadsBackAsFiftyCharacters) {
  con.MoveCursor(1, 5);
  WriteCreditText(p, 1, 50);
  const std::string plain = Text(1, 5, 50);
  EXPECT_EQ(plain, "Tablaturoskope (c) 1997 guitar chords made simple.");
  // Not one byte is stored as its own character.
  for (int i = 0; i < kCreditLength; ++i)
    EXPECT_NE(CreditText[i], static_cast<uint8_t>(plain[i])) << i;
  EXPECT_NE(CreditShift, 0);
}

TEST_F(CreditTextTest, WritesARangeAtTheCursorInTheCurrentAttribute) {
  con.TextAttribute(0x03);
  con.MoveCursor(44, 24);
  WriteCreditText(p, 1, 37);
  EXPECT_EQ(Text(44, 24, 37), "Tablaturoskope (c) 1997 guitar chords");
  EXPECT_EQ(At(44, 24), 0x03);
  EXPECT_EQ(At(80, 24), 0x03);  // ends exactly at the right edge
  // 37 characters from column 44 fill the row to column 80, so the cursor wraps to the next row
  // and nothing is written there.
  EXPECT_EQ(Ch(1, 25), ' ');
  EXPECT_EQ(con.CursorRow(), 25);
  EXPECT_EQ(con.CursorColumn(), 1);

  con.MoveCursor(10, 3);
  WriteCreditText(p, 25, 49);
  // Characters 25 to 49 are 25 long; the 26th cell read is the untouched blank after them.
  EXPECT_EQ(Text(10, 3, 26), "guitar chords made simple ");

  const auto before = con.Cells();
  con.MoveCursor(7, 7);
  WriteCreditText(p, 5, 4);  // an empty range writes nothing
  EXPECT_EQ(con.Cells(), before);
  EXPECT_EQ(con.CursorColumn(), 7);
  EXPECT_EQ(con.CursorRow(), 7);
}

}  // namespace
}  // namespace tks
