// Keys a PC has and a terminal sends as sequences, on the main board of the built program: Alt
// with a letter, F11 and F12 are extended keys the board does not know, so like Insert they
// empty the status line; an Escape before a cursor key (rxvt's Alt+Up) is that key, and never
// the Escape that ends the program.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

struct KeyCase {
  const char* name;
  const char* bytes;
  bool readsAsUp;  // on the first chord kind Up shows the Home marker
};

// ctest shows the case by its name.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Status(const PtyTerminal& t) {
  std::string s;
  for (int column = 65; column <= 80; ++column) s += t.Cell(column, 1).glyph;
  return s;
}

class KeyOnTheBoard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyOnTheBoard, EmptiesTheStatusAndTheProgramGoesOn) {
  const KeyCase& c = GetParam();
  PtyTerminal t;
  ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitFor([&] { return Status(t).rfind("Hi Everyone", 0) == 0; }));

  t.Send(c.bytes);
  const std::string blank(16, ' ');
  ASSERT_TRUE(t.WaitFor([&] { return Status(t) == blank; })) << t.ScreenText();
  const std::string marker = t.Row(2).substr(t.Row(2).size() - 6);
  if (c.readsAsUp) {
    EXPECT_EQ(marker, "Home  ") << t.ScreenText();
  } else {
    EXPECT_EQ(marker, "      ") << t.ScreenText();
  }

  t.Send("0");  // still running, and the key after it is read as itself
  ASSERT_TRUE(t.WaitFor([&] { return Status(t).rfind("C ", 0) == 0; })) << t.ScreenText();
  EXPECT_FALSE(t.Exited());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOnTheBoard,
    ::testing::Values(KeyCase{"Insert", "\x1b[2~", false}, KeyCase{"AltQ", "\x1bq", false},
                      KeyCase{"AltShiftQ", "\x1bQ", false},
                      // A string opener a person typed: nothing ends it, so it is Alt+P.
                      KeyCase{"AltShiftP", "\x1bP", false}, KeyCase{"F11", "\x1b[23~", false},
                      KeyCase{"F12", "\x1b[24~", false}, KeyCase{"RxvtAltUp", "\x1b\x1b[A", true},
                      KeyCase{"XtermAltUp", "\x1b[1;3A", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tks::test
