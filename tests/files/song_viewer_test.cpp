// The viewer as a song companion: the chord cursor, the board row that follows it, transposition,
// capo advice and ChordPro text, on song files of our own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "chords/catalogue.h"
#include "files/viewer_fixture.h"

namespace tks {
namespace {

using testing::Viewer;

// Chords over words, with a tab and LF line ends, lyrics that begin with "A" and "Am I", and
// chords far enough down to need the page to scroll.
std::string RiverSong() {
  std::string s = "The River\n\nAm\tG\tC\nA river runs to the sea\n";
  s += "Am      Dsus4   Cadd9   D/F#\nAm I the one\n";
  for (int i = 7; i <= 19; ++i) s += "la la la " + std::to_string(i) + "\n";
  s += "E       Am\nthe end\n";
  return s;
}

constexpr uint8_t kHighlight = 0x4F;
constexpr uint8_t kGridLine = 0xC4;  // "─" in CP866
// Pitch class of each string's open note, string 1 (high E) first.
constexpr int kOpen[7] = {0, 4, 11, 7, 2, 9, 4};

int KindOf(std::string_view suffix) {
  for (int k = 1; k <= 17; ++k)
    if (ChordSuffix(k) == suffix) return k;
  return 0;
}

struct SongViewer : Viewer {
  // The highlighted text on the page, "" when none.
  std::string Highlighted() {
    std::string out;
    for (int row = 2; row <= 14; ++row)
      for (int col = 1; col <= 80; ++col)
        if (s().attr(col, row) == kHighlight) out += s().text(col, row, 1);
    return out;
  }
  // Characters and attributes of rows `from` to `to`.
  std::string Cells(int from, int to) {
    std::string out;
    for (int row = from; row <= to; ++row)
      for (int col = 1; col <= 80; ++col) {
        out += static_cast<char>(s().cell(col, row));
        out += static_cast<char>(s().attr(col, row));
      }
    return out;
  }
  std::string Trimmed(int col, int row, int length) {
    std::string r = s().text(col, row, length);
    r.erase(0, r.find_first_not_of(' '));
    r.erase(r.find_last_not_of(' ') + 1);
    return r;
  }
  // What diagram i (0..4) of the board row sounds, low E first: -1 for a string not played.
  std::vector<int> Sounded(int i) {
    const int x = 2 + 15 * i;
    const int base = std::stoi(Trimmed(x, 16, 2));
    std::vector<int> pcs;
    for (int string = 6; string >= 1; --string) {
      const int row = 16 + string;
      if (s().attr(x, row) == 0x08) {
        pcs.push_back(-1);
        continue;
      }
      int fret = 0;
      for (int f = 1; f <= 4; ++f)
        if (s().cell(x + 3 * f - 2, row) != kGridLine) fret = base + f;
      pcs.push_back((kOpen[string] + fret) % 12);
    }
    return pcs;
  }
};

TEST_F(SongViewer, TabAndShiftTabWalkTheChordsInReadingOrder) {
  Open("river.txt", RiverSong());
  EXPECT_EQ(Highlighted(), "");
  const std::vector<std::string> order = {"Am",    "G",    "C", "Am", "Dsus4",
                                          "Cadd9", "D/F#", "E", "Am"};
  for (size_t i = 0; i < order.size(); ++i) {
    s().press("Tab");
    EXPECT_EQ(Highlighted(), order[i]) << i;
  }
  EXPECT_EQ(Range(), "8..20") << "the last chords' line came into view";
  EXPECT_EQ(s().text(9, 14, 2), "Am");
  s().press("Tab");
  EXPECT_EQ(Highlighted(), "Am") << "Tab at the last chord stays";
  EXPECT_EQ(Range(), "8..20");
  for (size_t i = order.size(); i-- > 0;) {
    EXPECT_EQ(Highlighted(), order[i]) << i;
    s().key(0, 0x0F);  // Shift-Tab
  }
  EXPECT_EQ(Highlighted(), "Am") << "Shift-Tab at the first chord stays";
  EXPECT_EQ(Range(), "3..15");
  EXPECT_EQ(s().attr(1, 2), kHighlight);
  EXPECT_EQ(s().attr(3, 2), 0x1F) << "the tab after Am is not part of it";
}

TEST_F(SongViewer, WithoutACurrentChordTabTakesTheFirstOnThePage) {
  Open("river.txt", RiverSong());
  s().press("PgDn");  // lines 8..20: the first chord on the page is E on line 20
  s().press("Tab");
  EXPECT_EQ(Highlighted(), "E");
  s().press("Esc");
  Open("river.txt", RiverSong());
  s().key(0, 0x0F);  // the last chord on lines 1..13
  EXPECT_EQ(Highlighted(), "D/F#");
}

TEST_F(SongViewer, ACatalogueChordSetsRootAndKindAsTheKeysWould) {
  Open("river.txt", RiverSong());
  s().press("Tab");  // Am
  EXPECT_EQ(ViewerChordName(), Name12("A", KindOf("m")));
  const std::string boardByTab = Cells(16, 24);
  s().press("Esc");
  const std::string mainByTab = Cells(2, 24);

  Open("river.txt", RiverSong());
  s().type("1");
  for (int k = 1; k < KindOf("m"); ++k) s().press("Right");
  EXPECT_EQ(Cells(16, 24), boardByTab) << "board row and note header as after the keys";
  s().press("Esc");
  EXPECT_EQ(Cells(2, 24), mainByTab) << "the main screen keeps the root and kind";
}

TEST_F(SongViewer, OtherChordsShowTheEnginesFingerings) {
  Open("river.txt", RiverSong());
  for (int i = 0; i < 5; ++i) s().press("Tab");  // Dsus4
  struct Case {
    std::string name;
    std::set<int> pcs;  // the chord's pitch classes
    int bass;           // the lowest note's pitch class
  };
  const Case cases[] = {
      {"Dsus4", {2, 7, 9}, 2},     // D G A
      {"Cadd9", {0, 4, 7, 2}, 0},  // C E G D
      {"D/F#", {2, 6, 9}, 6},      // D F# A over F#
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Highlighted(), c.name);
    EXPECT_EQ(Trimmed(66, 16, 15), c.name);
    for (int i = 0; i < 5; ++i) {
      std::set<int> heard;
      int lowest = -1;
      for (int pc : Sounded(i)) {
        if (pc < 0) continue;
        if (lowest < 0) lowest = pc;
        heard.insert(pc);
      }
      EXPECT_EQ(heard, c.pcs) << "diagram " << i + 1;
      EXPECT_EQ(lowest, c.bass) << "diagram " << i + 1;
    }
    s().press("Tab");
  }
  // Right brings the catalogue row back: the kind after the last catalogue chord's (E, the
  // chord after D/F#).
  s().key(0, 0x0F);
  EXPECT_EQ(Highlighted(), "D/F#");
  s().press("Right");
  EXPECT_EQ(ViewerChordName(), Name12("E", KindOf(" ") + 1));
}

// Space strums shape 1 of the board row: for a kind of the catalogue its first diagram, for any
// other chord the engine's first fingering. Checked by ear: the pitch classes of the tones.
TEST_F(SongViewer, SpacePlaysTheFirstShapeOfTheBoardRow) {
  auto pitchClass = [](double hz) {
    const int fromA = static_cast<int>(std::lround(12 * std::log2(hz / 440.0)));
    return ((fromA % 12) + 12 + 9) % 12;  // A is 9 semitones above C
  };
  Open("river.txt", RiverSong());
  struct Case {
    int tabs;
    std::set<int> pcs;  // the chord's pitch classes
    int bass;           // -1: any chord tone
  };
  const Case cases[] = {
      {1, {9, 0, 4}, -1},  // Am from the catalogue
      {4, {2, 7, 9}, 2},   // Dsus4 from the engine: D G A, D lowest
      {2, {2, 6, 9}, 6},   // D/F#: F# lowest
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.tabs; ++i) s().press("Tab");
    SCOPED_TRACE(Highlighted());
    const size_t before = s().backend().Strums().size();
    s().press("Space");
    const auto& strums = s().backend().Strums();
    ASSERT_EQ(strums.size(), before + 1);
    const std::vector<double>& hz = strums.back().hz;
    ASSERT_GE(hz.size(), 4u);
    std::set<int> heard;
    for (double f : hz) heard.insert(pitchClass(f));
    EXPECT_TRUE(std::includes(c.pcs.begin(), c.pcs.end(), heard.begin(), heard.end()));
    EXPECT_TRUE(heard.count(*c.pcs.begin())) << "the root sounds";
    if (c.bass >= 0) {
      EXPECT_EQ(pitchClass(hz.front()), c.bass) << "strummed from the bass up";
    }
    for (size_t i = 1; i < hz.size(); ++i) EXPECT_GT(hz[i], hz[i - 1]) << "low string first";
  }
}

TEST_F(SongViewer, TransposingRespellsTheChordsAndTwelveStepsGiveTheTextBack) {
  Open("river.txt", RiverSong());
  std::vector<std::string> original;
  for (int row = 1; row <= 15; ++row) original.push_back(s().row(row));
  s().press("Tab");
  s().type("]");
  // Am up a semitone is B flat minor: a key of flats. Columns stay where the names allow.
  EXPECT_EQ(TextRow(6), "Bbm     Ebsus4  Dbadd9  Eb/G");
  EXPECT_EQ(TextRow(5), "A river runs to the sea");
  EXPECT_EQ(TextRow(7), "Am I the one");
  EXPECT_EQ(Highlighted(), "Bbm");
  EXPECT_EQ(ViewerChordName(), Name12("Hb/A#", KindOf("m"))) << "the board follows";
  EXPECT_EQ(s().text(76, 1, 5), "   +1");
  EXPECT_NE(s().rowText(15).find("transposed +1"), std::string::npos) << s().rowText(15);
  s().type("[[[");
  // A tone down from A minor is G minor: flats again.
  EXPECT_EQ(TextRow(6), "Gm      Csus4   Bbadd9  C/E");
  EXPECT_EQ(s().text(76, 1, 5), "   -2");
  s().type("]]");  // 0
  for (int i = 0; i < 12; ++i) s().type("]");
  for (int row = 1; row <= 15; ++row)
    EXPECT_EQ(s().row(row).substr(0, 75), original[row - 1].substr(0, 75)) << row;
  EXPECT_EQ(s().text(76, 1, 5), "     ");
  EXPECT_EQ(Highlighted(), "Am");
}

TEST_F(SongViewer, ChordProIsShownAsChordsOverLyrics) {
  Open("river.cho",
       "{title: The River}\n{subtitle: Traditional}\n[Am]A river [G]runs\n{comment: Slowly}\n"
       "{soc}\n[C]Oh [D]oh\n{eoc}\n");
  EXPECT_EQ(TextRow(2), "The River");
  EXPECT_EQ(TextRow(3), "Traditional");
  EXPECT_EQ(TextRow(5), "Am      G");
  EXPECT_EQ(TextRow(6), "A river runs");
  EXPECT_EQ(TextRow(7), "(Slowly)");
  EXPECT_EQ(TextRow(8), "Chorus:");
  EXPECT_EQ(TextRow(9), "│ C  D");
  EXPECT_EQ(TextRow(10), "│ Oh oh");
  EXPECT_EQ(Range(), "1..9");
  for (const char* chord : {"Am", "G", "C", "D"}) {
    s().press("Tab");
    EXPECT_EQ(Highlighted(), chord);
  }
}

// A text file whose lines carry both ChordPro marks is shown as ChordPro, however far apart the
// marks stand among the lines a plain text is read to (one past the 3500 kept), and exactly as
// the same text under a ChordPro name: nothing of the plain reading stays behind in memory.
TEST_F(SongViewer, ChordProMarksInsideATextFileMakeItChordPro) {
  const auto song = [](int filler) {
    std::string text = "{title: The River}\n";
    for (int i = 0; i < filler; ++i) text += "la\n";
    return text + "[Am]A river [G]runs\n";
  };
  for (int filler : {0, 3499}) {  // the chord on line 2, or on line 3501
    const std::string n = std::to_string(filler % 10);
    Open("cpro" + n + ".cho", song(filler));
    const std::string asChordPro = Cells(1, 14);
    const std::string status = s().text(17, 15, 46);  // after the name
    s().press("Esc");
    Open("text" + n + ".txt", song(filler));
    EXPECT_EQ(Cells(1, 14), asChordPro) << filler;
    EXPECT_EQ(s().text(1, 15, 16), " File: TEXT" + n + ".TXT") << filler;
    EXPECT_EQ(s().text(17, 15, 46), status) << filler;
    EXPECT_EQ(TextRow(2), "The River") << filler;
    s().press("Esc");
  }
  // On line 3502 the chord comes too late: a plain text, cut at 3500 lines.
  Open("late.txt", song(3500));
  EXPECT_EQ(TextRow(2), "{title: The River}");
  EXPECT_EQ(s().text(1, 15, 40), " File: LATE.TXT, Only First 3500 Lines, ");
}

TEST_F(SongViewer, CapoAdviceForASongInEFlat) {
  Open("eflat.txt", "Eb    Cm    Ab    Bb7\nwords of the song\n");
  const int roots[] = {3, 0, 8, 10};  // Eb C Ab Bb
  std::set<int> frets;
  for (int step = 0; step < 3; ++step) {
    s().type("c");
    const std::string row = s().rowText(15);
    ASSERT_EQ(row.rfind(" Capo ", 0), 0u) << row;
    const int fret = std::stoi(row.substr(6));
    frets.insert(fret);
    // The shapes named after "Capo n:", each sounding the song's chord once the capo raises it.
    std::vector<std::string> shapes;
    size_t at = row.find(':') + 1;
    for (int i = 0; i < 4; ++i) {
      at = row.find_first_not_of(' ', at);
      const size_t end = row.find(' ', at);
      shapes.push_back(row.substr(at, end - at));
      at = end;
    }
    const int pcOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    for (int i = 0; i < 4; ++i) {
      int pc = pcOf[shapes[i][0] - 'A'];
      if (shapes[i].size() > 1 && shapes[i][1] == 'b') pc += 11;
      if (shapes[i].size() > 1 && shapes[i][1] == '#') pc += 1;
      EXPECT_EQ((pc + fret) % 12, roots[i]) << shapes[i] << " with capo " << fret;
    }
    if (step == 0) {
      EXPECT_GT(fret, 0) << row;
    }
  }
  EXPECT_EQ(frets.size(), 3u) << "c steps through the next best frets";
  s().press("Esc");
  EXPECT_TRUE(ViewerOpen()) << "Escape leaves the advice first";
  EXPECT_EQ(s().rowText(15).rfind(" File: EFLAT.TXT", 0), 0u);
  s().press("Esc");
  EXPECT_FALSE(ViewerOpen());
}

TEST_F(SongViewer, ASongNamedAtStartOpensWithoutTheHelpScreen) {
  t.dir("home").file("home/My Song.txt", RiverSong());
  SessionOptions o;
  o.console.driveRoots = {t.path("c"), t.path("d")};
  o.console.startDirectory = t.path("c/work");
  const std::string path = t.path("home/My Song.txt");
  session = std::make_unique<Session>(
      [path](Console& c) { RunForPlayer(c, {}, path, "MYSONG~1.TXT"); }, o);
  EXPECT_TRUE(ViewerOpen());
  EXPECT_EQ(s().text(1, 15, 21), " File: MYSONG~1.TXT, ");
  EXPECT_EQ(TextRow(2), "The River");
  s().press("Tab");
  EXPECT_EQ(Highlighted(), "Am");
  s().press("Esc");
  EXPECT_FALSE(ViewerOpen());
  EXPECT_EQ(s().text(1, 23, 1), "A") << "the main screen's note header";
  EXPECT_EQ(s().text(35, 1, 2), "Am") << "the main board from the chord left in the viewer";
}

}  // namespace
}  // namespace tks
