// The main screen's command loop, driven key by key on the headless console.

#include "app/command_loop.h"

#include <gtest/gtest.h>

#include <set>

#include "app/start_up.h"
#include "chords/board.h"
#include "chords/board_commands.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/cp866.h"
#include "console/headless/headless_backend.h"
#include "console/headless/session.h"
#include "console/scan_codes.h"
#include "program/program.h"
#include "saver/saver_messages.h"
#include "support/golden_screen.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

struct MainScreen : ::testing::Test {
  MainScreen() { s.press("Enter"); }  // past the help screen
  Session s{RunTablaturoskope};

  std::string Status() { return s.text(65, 1, 16); }
  // A mark in the middle of a grid line: any redraw of the board writes over it.
  void Scribble() { CellChar(s.console().Cells(), 12, 4) = '@'; }
  bool Redrawn() { return s.cell(12, 4) != '@'; }
  int Sweeps() {
    int n = 0;
    for (const ToneEvent& t : s.backend().Tones()) n += t.hz == 0;
    return n;  // each sweep ends in silence
  }
};

std::string Padded(std::string_view text) {
  std::string t(text);
  t.resize(16, ' ');
  return t;
}

TEST_F(MainScreen, RootKeyRecoloursTheHeaderAndRewritesOnlyTheLabels) {
  for (int i = 0; i < 4; ++i) s.press("Down");  // kinds 5, 6, 7: m6 on the top row
  Scribble();
  const auto before = s.console().Cells();
  s.type("0");  // C
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(Status(), Padded("C"));
  EXPECT_EQ(s.text(32, 1, 2), "1 ");  // m6 shape 3 on C: 12 + 1 folds to 1
  EXPECT_EQ(s.text(35, 1, 12), "Cm6         ");
  EXPECT_EQ(s.attr(35, 23), 0x0F);
  EXPECT_EQ(s.attr(35, 24), 0x0F);
  EXPECT_EQ(s.attr(1, 23), 0x0A);
  const auto after = s.console().Cells();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      size_t o = CellOffset(c, r);
      bool label = r == 1 || r == 8 || r == 15;
      bool header = (r == 23 || r == 24) && c <= 43;
      bool clock = r == 25 && c >= 72;
      if (label || clock) continue;
      EXPECT_EQ(after[o], before[o]) << "character at " << c << "," << r;
      if (!header) {
        EXPECT_EQ(after[o + 1], before[o + 1]) << "attribute at " << c << "," << r;
      }
    }
  s.type("1");  // back to A: the label becomes 10, the diagrams stay
  EXPECT_EQ(s.text(32, 1, 3), "10 ");
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(s.text(35, 1, 12), "Am6         ");
}

TEST_F(MainScreen, EveryRootKeySelectsItsRoot) {
  const char* keys = "1234567890-=";
  const char* frets[] = {"5 ", "4 ", "3 ", "2 ", "1 ", "12", "11", "10", "9 ", "8 ", "7 ", "6 "};
  for (int root = 1; root <= 12; ++root) {
    s.key(static_cast<uint8_t>(keys[root - 1]));
    const std::string_view name = NoteName(root);
    EXPECT_EQ(Status(), Padded(name));
    EXPECT_EQ(s.text(35, 8, static_cast<int>(name.size()) + 1), std::string(name) + "m");
    EXPECT_EQ(s.text(2, 15, 2), frets[root - 1]);  // kind 7, shape 1
  }
}

TEST_F(MainScreen, ScrollingStopsAtTheBoundsWithMarkersAndNoRedraw) {
  s.press("PgUp");  // past the first kind
  EXPECT_EQ(s.text(75, 2, 6), "Home  ");
  EXPECT_EQ(s.attr(75, 2), 0x0C);
  EXPECT_EQ(Status(), Padded(""));
  Scribble();
  s.press("Up");
  EXPECT_FALSE(Redrawn());
  s.press("Home");  // on the first kind already: the marker and the status, no redraw
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(s.text(75, 2, 4), "Home");
  EXPECT_EQ(Status(), Padded("Home"));
  s.press("Right");  // the next key clears the marker and scrolls
  EXPECT_TRUE(Redrawn());
  EXPECT_EQ(s.text(75, 2, 6), "      ");
  EXPECT_EQ(s.attr(75, 2), 0x07);
  EXPECT_EQ(s.text(35, 1, 3), "Am ");
  EXPECT_EQ(s.attr(76, 3), 0x0A);  // kind 1 leaves the white part of the list
  EXPECT_EQ(s.attr(76, 6), 0x0F);
  s.press("End");  // a redraw on the last three kinds, with the marker all the same
  EXPECT_EQ(s.text(35, 1, 5), "A7dim");
  EXPECT_EQ(s.text(35, 8, 2), "A9");
  EXPECT_EQ(s.text(35, 15, 3), "A-9");
  EXPECT_EQ(s.text(75, 21, 3), "End");
  EXPECT_EQ(Status(), Padded("End"));
  Scribble();
  s.press("End");
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(s.text(75, 21, 3), "End");
  EXPECT_EQ(Status(), Padded("End"));
  s.press("PgDn");
  EXPECT_FALSE(Redrawn());
  EXPECT_EQ(s.text(75, 21, 3), "End");
  EXPECT_EQ(Status(), Padded(""));
  s.press("Home");
  EXPECT_TRUE(Redrawn());
  EXPECT_EQ(s.text(75, 21, 6), "      ");
  EXPECT_EQ(s.text(75, 2, 4), "Home");
  EXPECT_EQ(s.text(35, 1, 2), "A ");
}

TEST_F(MainScreen, KindThirteenShapeFourShowsNoMarkerOnStringFour) {
  for (int i = 0; i < 12; ++i) s.press("PgDn");
  EXPECT_EQ(s.text(35, 1, 5), "A+7+5");
  EXPECT_EQ(s.text(47, 5, 13), "├──┼──┼──┼──┼");
  EXPECT_EQ(s.text(47, 6, 13), "├xx┼──┼──┼──┼");
}

TEST_F(MainScreen, SettingKeysShowTheirStatus) {
  struct Step {
    const char* key;
    const char* status;
    uint8_t marker;      // attribute of the marker on string 1 of the first diagram
    const char* glyphs;  // its two characters
  } steps[] = {
      {"F5", "Color 12", 0x0F, "xx"},
      {"F5", "Color 1", 0x07, "xx"},
      {"F6", "Color 12", 0x0F, "xx"},
      {"F6", "Color 11", 0x0E, "xx"},
      {"F7", "◄►", 0x0E, "◄►"},
      {"F7", "()", 0x0E, "()"},
      {"F7", "[]", 0x0E, "[]"},
      {"F7", "{}", 0x0E, "{}"},
      {"F7", "<>", 0x0E, "<>"},
      {"F7", "xx", 0x0E, "xx"},
      {"F4", "Scr-n saver off", 0, nullptr},
      {"F4", "Screen saver on", 0, nullptr},
  };
  for (const Step& step : steps) {
    s.press(step.key);
    // The status line: the text in yellow, then blanks to the end of the row.
    const int length = static_cast<int>(Cp866(step.status).size());
    EXPECT_EQ(s.text(65, 1, length), step.status) << step.key;
    EXPECT_EQ(s.text(65 + length, 1, 16 - length), std::string(16 - length, ' ')) << step.key;
    EXPECT_EQ(s.attr(65, 1), 0x0E);
    EXPECT_EQ(s.attr(65 + length, 1), 0x07);
    if (step.glyphs) {
      EXPECT_EQ(s.text(3, 2, 2), step.glyphs) << step.key << " " << step.status;
      EXPECT_EQ(s.attr(3, 2), step.marker) << step.key << " " << step.status;
    }
  }
  for (int i = 0; i < 4; ++i) s.press("F6");  // 11 down to 7, the first of the solid colours
  for (int i = 0; i < 2; ++i) s.press("F6");
  EXPECT_EQ(Status(), Padded("Color 5"));
  EXPECT_EQ(s.attr(3, 2), 0x55);  // a solid block
  EXPECT_EQ(s.attr(4, 2), 0x55);
}

TEST_F(MainScreen, SoundKeySweepsOnlyWhenSwitchingOn) {
  s.press("F2");
  EXPECT_EQ(Status(), Padded("Sound on"));
  const auto& tones = s.backend().Tones();
  ASSERT_EQ(tones.size(), 283u);  // 141 steps up, 141 down, and silence
  EXPECT_EQ(tones.front().hz, 175);
  EXPECT_EQ(tones[140].hz, 315);
  EXPECT_EQ(tones[141].hz, 315);
  EXPECT_EQ(tones[281].hz, 175);
  EXPECT_EQ(tones.back().hz, 0);
  EXPECT_EQ(tones[281].atMs - tones.front().atMs, 281u);  // 1 ms at each step
  s.press("F2");
  EXPECT_EQ(Status(), Padded("Sound off"));
  EXPECT_EQ(tones.size(), 283u);
}

TEST_F(MainScreen, WrongKeysSweepWhileTheSoundIsOn) {
  for (uint8_t key : {uint8_t{'q'}, uint8_t{10}, uint8_t{' '}, uint8_t{'+'}, uint8_t{13}}) {
    s.key(key);
    EXPECT_EQ(Status(), Padded("Wrong Key")) << int(key);
  }
  EXPECT_EQ(Sweeps(), 0);
  s.press("F2");
  EXPECT_EQ(Sweeps(), 1);
  s.type("q");
  EXPECT_EQ(Sweeps(), 2);
  EXPECT_EQ(Status(), Padded("Wrong Key"));
  // A key pressed during the sweep is lost: the root stays A.
  s.backend().ScriptKey({'q', 0});
  s.backend().ScriptKey({'5', 0}, 100);
  s.idle(1000);
  EXPECT_EQ(Sweeps(), 3);
  EXPECT_EQ(Status(), Padded("Wrong Key"));
  EXPECT_EQ(s.attr(1, 23), 0x0F);
}

TEST_F(MainScreen, UnknownExtendedKeysRedrawTheBoardAndEmptyTheStatus) {
  for (Keystroke k : {Keystroke{0, kScanInsert}, Keystroke{0, kScanDelete},
                      Keystroke{0, kScanLetters[0]}}) {  // Alt+A last
    s.type("4");
    Scribble();
    s.key(k.ch, k.scan);
    EXPECT_TRUE(Redrawn()) << int(k.scan);
    EXPECT_EQ(Status(), Padded("")) << int(k.scan);
    EXPECT_EQ(s.text(35, 1, 6), "Gb/F# ");
  }
}

TEST_F(MainScreen, HelpKeyShowsTheHelpAndThenTheBoard) {
  s.type("3");
  s.press("F1");
  EXPECT_SCREEN_MATCHES(s.console().Cells(), "screens/golden/help_screen.txt");
  s.burst("56");  // one closes the help, the other is dropped with it
  EXPECT_EQ(s.text(35, 1, 2), "G ");
  EXPECT_EQ(Status(), Padded(""));
  EXPECT_EQ(s.text(2, 2, 13), "┌xx┬──┬──┬──┬");
  EXPECT_EQ(s.text(2, 1, 3), "3  ");
  EXPECT_EQ(s.attr(9, 23), 0x0F);
  EXPECT_EQ(s.text(1, 25, 4), "PgUp");
}

TEST_F(MainScreen, RandomStatusMessagesComeAfterTwentyOneQuietKeys) {
  std::set<std::string> messages;
  for (int n = 1; n <= kSaverMessages; ++n) messages.insert(Utf8FromCp866(SaverMessages(n)));
  auto shown = [&] {
    std::string t = Status();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  for (int i = 1; i <= 21; ++i) {
    s.press("Insert");
    ASSERT_EQ(shown(), "") << "key " << i;
  }
  s.press("Insert");  // the 22nd key
  EXPECT_TRUE(messages.count(shown())) << shown();
  for (int i = 1; i <= 20; ++i) {
    s.press("Insert");
    ASSERT_EQ(shown(), "") << "key " << i << " after the message";
  }
  s.press("Insert");
  EXPECT_TRUE(messages.count(shown())) << shown();
  // A key with a status of its own hides the message chosen with it, and the count restarts.
  for (int i = 1; i <= 20; ++i) s.press("Insert");
  s.press("F5");
  EXPECT_EQ(shown(), "Color 12");
  for (int i = 1; i <= 20; ++i) {
    s.press("Insert");
    ASSERT_EQ(shown(), "") << "key " << i << " after F5";
  }
  s.press("Insert");
  EXPECT_TRUE(messages.count(shown())) << shown();
}

TEST_F(MainScreen, ShapesAndLabelsOnTheLastRootAndKindsWithOtherMarkers) {
  s.type("=").press("End").press("F7");
  for (int i = 0; i < 8; ++i) s.press("F6");  // 11 down to 3: blue on blue
  EXPECT_EQ(Status(), Padded("Color 3"));
  EXPECT_SCREEN_MATCHES(s.console().Cells(), "app/golden/main_screen_hb_last_kinds.txt");
}

// Single passes on a program of its own, to look at the counters the screen does not show.
struct CommandPass : ::testing::Test {
  CommandPass() {
    FillChordCatalogue(p.catalogue);
    p.state.StatusMessage.clear();
  }
  void Pass(uint8_t ch, uint8_t scan = 0) {
    con.PushKey(ch, scan);
    RunCommandPass(p);
  }
  HeadlessBackend backend;
  Console con{backend};
  Program p{con};
};

TEST_F(CommandPass, KeyCountWrapsWhileEveryKeySetsAStatus) {
  p.state.KeyCount = 250;
  p.state.StatusMessage = "Color 11";
  for (int i = 0; i < 10; ++i) Pass(0, kScanF5);
  EXPECT_EQ(p.state.KeyCount, 4);  // 250 + 10 wrapped at 256, no message on the way
  EXPECT_EQ(p.state.StatusMessage.substr(0, 6), "Color ");
  EXPECT_EQ(p.state.LastKey, kScanF5);
}

TEST_F(CommandPass, MessageComesOnlyOverAnEmptyOrOneLetterStatus) {
  p.state.KeyCount = 21;
  p.state.StatusMessage = "Ab/G#";
  Pass(0, kScanInsert);
  EXPECT_EQ(p.state.StatusMessage, "");
  EXPECT_EQ(p.state.KeyCount, 22);
  EXPECT_EQ(p.state.KeepStatus, 0);
  p.state.StatusMessage = "H";
  Pass(0, kScanInsert);
  EXPECT_EQ(p.state.KeyCount, 1);
  EXPECT_EQ(p.state.KeepStatus, 1);
  EXPECT_GE(p.state.StatusMessage.size(), 2u);
  EXPECT_LE(p.state.StatusMessage.size(), 16u);
}

TEST_F(CommandPass, ExtendedKeyTableHoldsEachScanCodeOnce) {
  std::set<uint8_t> seen;
  for (const ExtendedKeyAction& k : ExtendedKeyTable()) {
    EXPECT_TRUE(seen.insert(k.scan).second) << int(k.scan);
    EXPECT_NE(k.action, nullptr);
  }
  for (int scan = kScanF1; scan <= kScanF10; ++scan) EXPECT_TRUE(seen.count(scan)) << scan;
  for (int scan :
       {kScanHome, kScanUp, kScanPgUp, kScanLeft, kScanRight, kScanEnd, kScanDown, kScanPgDn})
    EXPECT_TRUE(seen.count(scan));
}

// What the board shows after any run of root changes, scrolls, jumps and looks is what a board
// drawn whole from the state they lead to shows: no cell of an earlier state is left behind.
TEST(BoardAfterKeys, IsTheBoardDrawnWholeFromTheStateTheKeysLeadTo) {
  constexpr std::string_view kRootKeys = "1234567890-=";
  // F1's help screen, left by any key, clears the screen: the board is drawn whole after it.
  const std::string_view kOtherKeys[] = {"Up",   "Down", "PgUp", "PgDn", "Left", "Right",
                                         "Home", "End",  "F5",   "F6",   "F7",   "F1"};
  for (bool left : {false, true}) {
    Session s([left](Console& c) { RunForPlayer(c, {Language::Russian, left}); });
    s.press("Enter");
    // The state the keys lead to, kept here by the keys' own rules.
    int root = 1, top = 1, colour = 11, style = 1;
    uint32_t seed = left ? 7 : 1;
    for (int n = 0; n < 300; ++n) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t pick = (seed >> 16) % 24;
      std::string key;
      if (pick < kRootKeys.size()) {
        key = std::string(1, kRootKeys[pick]);
        root = static_cast<int>(pick) + 1;
        s.type(key);
      } else {
        key = kOtherKeys[pick - kRootKeys.size()];
        if (key == "Up" || key == "PgUp" || key == "Left") top = std::max(1, top - 1);
        if (key == "Down" || key == "PgDn" || key == "Right") top = std::min(kLastTopKind, top + 1);
        if (key == "Home") top = 1;
        if (key == "End") top = kLastTopKind;
        if (key == "F5") colour = colour % 12 + 1;
        if (key == "F6") colour = colour == 1 ? 12 : colour - 1;
        if (key == "F7") style = style % 6 + 1;
        s.press(key);
        if (key == "F1") s.press("Enter");
      }
      HeadlessBackend backend;
      Console con{backend};
      Program whole{con, {Language::Russian, left}};
      FillChordCatalogue(whole.catalogue);
      SelectRoot(whole.state, root);
      whole.state.TopKind = top;
      whole.state.ColourIndex = colour;
      whole.state.MarkerStyle = style;
      DrawNoteHeader(whole);
      RedrawBoard(whole);
      // The labels' row above the board up to the status line, the board and the kind list
      // beside it (the bound marks "Home" and "End" stand over its ends), and the note header. A
      // blank shows only its background: the one after a base fret keeps the red of the number it
      // once followed.
      const auto same = [&](int c1, int r1, int c2, int r2) {
        for (int r = r1; r <= r2; ++r)
          for (int c = c1; c <= c2; ++c) {
            const uint8_t ch = CellChar(con.Cells(), c, r), attribute = CellAttr(con.Cells(), c, r);
            const uint8_t shown = ch == ' ' ? 0x70 : 0xFF;
            if (s.cell(c, r) != ch || (s.attr(c, r) & shown) != (attribute & shown))
              return testing::AssertionFailure() << "column " << c << " row " << r;
          }
        return testing::AssertionSuccess();
      };
      const std::string after = "after key " + std::to_string(n) + " (" + key + ")";
      ASSERT_TRUE(same(1, 1, 64, 1)) << after;
      ASSERT_TRUE(same(1, 2, 74, 21)) << after;
      ASSERT_TRUE(same(76, 3, 80, 20)) << after;
      ASSERT_TRUE(same(1, 23, 43, 24)) << after;
      // By the test's own count, not the board's: the three kinds on the board stand in white in
      // the kind list, the others in green.
      for (int k = 1; k <= kKinds; ++k)
        ASSERT_EQ(s.attr(79, k + 2), top <= k && k < top + 3 ? 0x0F : 0x0A)
            << after << ", kind " << k;
    }
  }
}

}  // namespace
}  // namespace tks
