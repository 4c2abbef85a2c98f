// Which symbols of a song sheet are chords, where they stand, and what they sound.

#include "song/song_chords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tks::song {
namespace {

// Pitch classes counted from C, written out here rather than taken from the engine.
constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, Bb = 10, B = 11, Fs = 6;

SongChords Find(const std::vector<std::string_view>& lines, std::vector<uint8_t> kinds = {}) {
  return FindSongChords(lines, kinds);
}

struct Expected {
  int line, column;
  std::string_view symbol;
  int root;
};

void ExpectMarks(const std::vector<std::string_view>& lines, const SongChords& song,
                 const std::vector<Expected>& want) {
  ASSERT_EQ(song.marks.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const ChordMark& m = song.marks[i];
    SCOPED_TRACE(want[i].symbol);
    EXPECT_EQ(m.line, want[i].line);
    EXPECT_EQ(m.column, want[i].column);
    EXPECT_EQ(lines[m.line - 1].substr(m.column, m.length), want[i].symbol);
    EXPECT_EQ(m.chord.root, want[i].root);
  }
}

TEST(SongChords, ChordLinesGiveChordsLyricsNever) {
  const std::vector<std::string_view> lines = {
      "Am\tG    C",               // 1: a tab between chords
      "A river runs to the sea",  // 2: "A" is a word here
      "Am I the one",             // 3: and "Am" too
      "| D/F# | Em7 :| x2",       // 4: bar lines and a repeat mark
      "(Gsus4) N.C. %  [Fadd9]",  // 5: brackets, no chord, a repeat sign
      "E",                        // 6: a chord alone
      "Cmaj7 and more",           // 7: a word: lyrics
  };
  const SongChords song = Find(lines);
  ExpectMarks(lines, song,
              {{1, 0, "Am", A},
               {1, 3, "G", G},
               {1, 8, "C", C},
               {4, 2, "D/F#", D},
               {4, 9, "Em7", E},
               {5, 1, "Gsus4", G},
               {5, 17, "Fadd9", F},
               {6, 0, "E", E}});
  EXPECT_EQ(song.marks[3].chord.bass, Fs);
  EXPECT_EQ(song.naming, theory::BNaming::BIsBNatural);
}

TEST(SongChords, ASongThatWritesHReadsBAsBFlat) {
  const std::vector<std::string_view> withH = {"Em   H7", "words here", "B    Em"};
  ExpectMarks(withH, Find(withH),
              {{1, 0, "Em", E}, {1, 5, "H7", B}, {3, 0, "B", Bb}, {3, 5, "Em", E}});
  const std::vector<std::string_view> withoutH = {"Em   B7", "B    Em"};
  ExpectMarks(withoutH, Find(withoutH),
              {{1, 0, "Em", E}, {1, 5, "B7", B}, {2, 0, "B", B}, {2, 5, "Em", E}});
}

TEST(SongChords, LiftedRowsTakeEveryChordAndUnreadRowsNone) {
  const std::vector<std::string_view> lines = {"Am", "Am    *riff  G", "Am"};
  const SongChords song = Find(lines, {kUnreadRow, kLiftedChordRow, kPlainRow});
  ExpectMarks(lines, song, {{2, 0, "Am", A}, {2, 13, "G", G}, {3, 0, "Am", A}});
}

TEST(SongChords, MarksOfChordLines) {
  for (std::string_view t : {"|", "||", "|:", ":|", "x2", "X3", "2x", "N.C.", "NC", "%"})
    EXPECT_TRUE(IsChordLineMark(t)) << t;
  for (std::string_view t : {"x", "Ax2", "::", "I", "-"}) EXPECT_FALSE(IsChordLineMark(t)) << t;
}

}  // namespace
}  // namespace tks::song
