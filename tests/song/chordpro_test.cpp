// ChordPro text as the viewer shows it.

#include "song/chordpro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "song/song_chords.h"

namespace tks::song {
namespace {

TEST(ChordPro, FilesAreKnownByNameOrByTheirLines) {
  const std::vector<std::string> plain = {"Am  G", "words"};
  const std::vector<std::string> marked = {"{title: Song}", "[Am]words"};
  // The same two lines count as ChordPro or not by the extension alone, in either case of letters.
  for (std::string_view name : {"a.cho", "B.CRD", "c.chopro", "d.chordpro", "e.pro"})
    EXPECT_TRUE(IsChordProFile(name, plain)) << name;
  EXPECT_FALSE(IsChordProFile("song.txt", plain));
  // With an extension that says nothing, the directive line {title: Song} decides.
  EXPECT_TRUE(IsChordProFile("song.txt", marked));
  EXPECT_FALSE(IsChordProFile("song.txt", std::vector<std::string>{"[Am]words", "more"}))
      << "brackets alone are no ChordPro";
}

TEST(ChordPro, ChordsAreLiftedOverTheirSyllables) {
  const std::vector<std::string> file = {
      "{title: The River}",
      "# a note for the writer only",
      "{subtitle: Traditional}",
      "{key: Am}",
      "[Am]A river [G]runs to the [C]sea",
      "{comment: Slowly}",
      "{start_of_chorus}",
      "[F]Oh [G]oh",
      "{end_of_chorus}",
      "[Am][E7]",
      "Am I the one",
  };
  // Each chord starts in the column of the text after its bracket: "A river " is 8 characters, so
  // G stands at column 8. In the chorus both rows shift by the two characters of the bar prefix. A
  // line of chords without words gives one row, and neither the # note nor the key is shown.
  const ShownSong shown = ChordProAsShown(file);
  const std::vector<std::string> want = {
      "The River",
      "Traditional",
      "",
      "Am      G           C",
      "A river runs to the sea",
      "(Slowly)",
      "Chorus:",
      "\xB3 F  G",
      "\xB3 Oh oh",
      "Am E7",
      "Am I the one",
  };
  EXPECT_EQ(shown.lines, want);
  ASSERT_EQ(shown.rowKinds.size(), want.size());
  EXPECT_EQ(shown.rowKinds[0], kUnreadRow);
  EXPECT_EQ(shown.rowKinds[3], kLiftedChordRow);
  EXPECT_EQ(shown.rowKinds[4], kPlainRow);

  // The views point into shown.lines, so those strings must stay unchanged while the views are
  // used.
  std::vector<std::string_view> views(shown.lines.begin(), shown.lines.end());
  const SongChords song = FindSongChords(views, shown.rowKinds);
  std::vector<std::string> found;
  // Lines count from 1 but columns from 0.
  for (const ChordMark& m : song.marks)
    found.emplace_back(views[m.line - 1].substr(m.column, m.length));
  // The last line adds nothing, as its "Am" is a word.
  EXPECT_EQ(found, (std::vector<std::string>{"Am", "G", "C", "F", "G", "Am", "E7"}));
}

}  // namespace
}  // namespace tks::song
