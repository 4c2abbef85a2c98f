// The program in a CP866 locale on an 8-bit terminal, where the locale's capitals 0x80-0x9F are
// C1 controls (0x9B is CSI): a file and file names full of them show on the screen as the same
// screen does in a UTF-8 terminal, and no byte of that range reaches the terminal.

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>
#include <vterm.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/temp_tree.h"
#include "support/pty_terminal.h"
#include "support/shell.h"

namespace tks::test {
namespace {

// The CP866 byte of one UTF-8 glyph, or -1 when code page 866 has no such character (the PC
// pictures of the control codes).
int Cp866Byte(const std::string& glyph) {
  iconv_t cd = iconv_open("CP866", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  std::string in = glyph;
  char out[8];
  char* inPtr = in.data();
  char* outPtr = out;
  size_t inLeft = in.size(), outLeft = sizeof out;
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) || outPtr - out != 1 ? -1
                                                           : static_cast<unsigned char>(out[0]);
}

// What an 8-bit libvterm shows for one byte written to it.
std::string EightBitShows(unsigned char byte) {
  VTerm* vt = vterm_new(1, 4);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  const char c = static_cast<char>(byte);
  vterm_input_write(vt, &c, 1);
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
  std::string shown = cell.chars[0] == 0 ? " " : std::string(1, static_cast<char>(cell.chars[0]));
  vterm_free(vt);
  return cell.chars[0] < 0x80 ? shown : "?";
}

// The cells where the 8-bit screen differs from what it should show for the UTF-8 screen: the
// character of a CP866 capital 0x80-0x9F (or a glyph CP866 lacks) as a printable ASCII stand-in,
// every other character as the 8-bit terminal shows its CP866 byte, and every colour the same.
// The clock's digits may have moved on between the two runs.
std::string Differences(const PtyTerminal& utf8, const PtyTerminal& eightBit) {
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const PtyCell a = utf8.Cell(col, row), b = eightBit.Cell(col, row);
      const int byte = Cp866Byte(a.glyph);
      bool same;
      if (byte < 0 || (byte >= 0x80 && byte <= 0x9F)) {
        same = b.glyph.size() == 1 && std::isgraph(static_cast<unsigned char>(b.glyph[0]));
      } else {
        same = b.glyph == EightBitShows(static_cast<unsigned char>(byte));
      }
      if (!same && std::isdigit(static_cast<unsigned char>(a.glyph[0])) &&
          std::isdigit(static_cast<unsigned char>(b.glyph[0])))
        same = true;
      same = same && a.fg == b.fg && a.bg == b.bg;
      if (!same) {
        out.append("(").append(std::to_string(col)).append(",").append(std::to_string(row));
        out.append(") '").append(a.glyph).append("' shown as '").append(b.glyph).append("'\n");
      }
    }
  }
  return out;
}

// Builds the ru_RU.IBM866 locale under `dir`, for LOCPATH.
bool BuildCp866Locale(const std::string& dir) {
  return std::system(
             ("localedef -i ru_RU -f IBM866 " + dir + "/ru_RU.IBM866 >/dev/null 2>&1").c_str()) ==
         0;
}

TEST(CodePage866Terminal, CapitalsThatAreC1ControlsNeverReachTheTerminal) {
  if (RunCommand("command -v localedef").empty()) GTEST_SKIP() << "localedef is not installed";
  tks::testing::TempTree tree;
  tree.dir("locale").dir("home");
  ASSERT_TRUE(BuildCp866Locale(tree.path("locale")));
  // Every CP866 byte 0x80-0x9F: in the names (upper case, as the selector shows them) and in
  // the text, written as the bytes themselves. "AB", 0x9B, "2J" would wipe a screen.
  std::string text =
      "AB\x9b"
      "2J\r\n";
  for (int b = 0x80; b <= 0x9F; ++b) text += static_cast<char>(b);
  text += "\r\n";
  tree.file("home/АБВГДЕЖЗ.txt", text)
      .file("home/ИЙКЛМНОП.txt")
      .file("home/РСТУФХЦЧ.txt")
      .file("home/ШЩЪЫЬЭЮЯ.txt");

  auto run = [&](bool eightBit) {
    PtyOptions o;
    o.eightBit = eightBit;
    o.env = {{"HOME", tree.path("home")}};
    if (eightBit)
      o.env.insert(o.env.end(), {{"LOCPATH", tree.path("locale")}, {"LANG", "ru_RU.IBM866"}});
    o.workingDirectory = tree.path("home");
    return o;
  };
  PtyTerminal utf8(run(false)), eightBit(run(true));
  // The UTF-8 run may still be drawing too: it is read on while the two are compared.
  auto alike = [&] {
    utf8.Pump(5);
    return Differences(utf8, eightBit).empty();
  };
  ASSERT_TRUE(utf8.WaitForText("Press any key to continue..."));
  ASSERT_TRUE(eightBit.WaitFor(alike)) << Differences(utf8, eightBit);

  struct Step {
    std::string keys, utf8Shows;
  };
  const Step steps[] = {
      {PtyTerminal::Key("Enter"), "Hi Everyone"},
      {PtyTerminal::Key("F10"), "ШЩЪЫЬЭЮЯ txt"},
      {PtyTerminal::Key("Enter"), "File: АБВГДЕЖЗ.TXT"},
  };
  for (const Step& step : steps) {
    utf8.Send(step.keys);
    eightBit.Send(step.keys);
    ASSERT_TRUE(utf8.WaitForText(step.utf8Shows)) << utf8.ScreenText();
    ASSERT_TRUE(eightBit.WaitFor(alike)) << "after " << step.utf8Shows << ":\n"
                                         << Differences(utf8, eightBit) << eightBit.ScreenText();
  }
  for (unsigned char c : eightBit.Output()) ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << int(c);
}

// The Linux console in a CP866 locale is switched to UTF-8 for the run and back to its 8-bit
// code page at the end; the exit report, written after the switch back, keeps off the C1 range.
TEST(CodePage866Terminal, LinuxConsoleRunsInUtf8AndIsSwitchedBack) {
  if (RunCommand("command -v localedef").empty()) GTEST_SKIP() << "localedef is not installed";
  tks::testing::TempTree tree;
  tree.dir("locale");
  ASSERT_TRUE(BuildCp866Locale(tree.path("locale")));
  // glibc's newlocale does not free its copy of LOCPATH; a sanitizer build would end with 1.
  tree.file("lsan.supp", "leak:__argz_add_sep\n");
  PtyOptions o;
  o.env = {{"TERM", "linux"},
           {"LOCPATH", tree.path("locale")},
           {"LANG", "ru_RU.IBM866"},
           {"LSAN_OPTIONS", "suppressions=" + tree.path("lsan.supp")}};
  PtyTerminal t(o);
  ASSERT_TRUE(t.WaitForText("Определитель аппликатуры аккордов для шестиструнной гитары."))
      << t.ScreenText();
  t.Send(PtyTerminal::Key("Enter"));
  ASSERT_TRUE(t.WaitForText("Hi Everyone"));
  t.Send(PtyTerminal::Key("Escape"));
  ASSERT_TRUE(t.WaitExit(20000));
  EXPECT_EQ(t.ExitCode(), 0);
  const std::string& out = t.Output();
  const size_t on = out.find("\x1b%G"), off = out.rfind("\x1b%@");
  ASSERT_NE(on, std::string::npos);
  ASSERT_NE(off, std::string::npos);
  EXPECT_LT(on, out.find("\xd0")) << "switched before the first Cyrillic letter";
  EXPECT_GT(off, out.rfind("\x1b%G"));
  const std::string report = out.substr(off);
  EXPECT_NE(report.find("Thanks for using this program."), std::string::npos);
  for (unsigned char c : report) ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << int(c);
}

}  // namespace
}  // namespace tks::test
