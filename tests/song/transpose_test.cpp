// Chord lines moved to another key: names spelled for it, columns kept.

#include "song/transpose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tks::song {
namespace {

std::string Moved(std::string_view line, int semitones) {
  const std::vector<std::string_view> lines = {line};
  const SongChords song = FindSongChords(lines);
  return TransposeLine(line, song.marks, semitones, SongSpelling(song, semitones), 80).text;
}

TEST(Transpose, NamesFollowTheNewKeyAndKeepTheirColumns) {
  struct Case {
    std::string_view line;
    int semitones;
    std::string_view shown;
  };
  const Case cases[] = {
      // C up a semitone is D flat: flats; up two is D: sharps.
      {"C     Am    F     G7", 1, "Db    Bbm   Gb    Ab7"},
      {"C     Am    F     G7", 2, "D     Bm    G     A7"},
      {"C     Am    F     G7", 5, "F     Dm    Bb    C7"},
      {"C     Am    F     G7", 7, "G     Em    C     D7"},
      {"G     D/F#  Em", -2, "F     C/E   Dm"},
      // A longer name takes blanks after it, but one always stays.
      {"C D E", 1, "Db Eb F"},
      {"| A  E |", 3, "| C  G |"},
  };
  for (const Case& c : cases) EXPECT_EQ(Moved(c.line, c.semitones), c.shown) << c.line;
}

TEST(Transpose, MarksGiveWhereEachChordNowStands) {
  const std::string_view line = "C D  E";
  const std::vector<std::string_view> lines = {line};
  const SongChords song = FindSongChords(lines);
  const ShownLine shown = TransposeLine(line, song.marks, 1, SongSpelling(song, 1), 80);
  ASSERT_EQ(shown.marks.size(), 3u);
  for (const auto& [column, length] : shown.marks) EXPECT_NE(shown.text[column], ' ');
  EXPECT_EQ(shown.text.substr(shown.marks[1].first, shown.marks[1].second), "Eb");
  EXPECT_EQ(shown.marks[0].first, 0);
  // "Db Eb" fills columns 0 to 4, so F goes one past E's column with a blank before it.
  EXPECT_EQ(shown.marks[2].first, 6);
}

}  // namespace
}  // namespace tks::song
