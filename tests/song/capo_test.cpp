// Capo advice: the fret that turns a song's chords into open shapes.

#include "song/capo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "theory/symbol.h"

namespace tks::song {
namespace {

TEST(Capo, ASongInEFlatIsPlayedWithOpenShapesUnderACapo) {
  const std::vector<std::string_view> lines = {"Eb    Cm    Ab    Bb7", "words of the song"};
  // Eb, C, Ab and Bb as pitch classes from C.
  const int roots[] = {3, 0, 8, 10};
  const SongChords song = FindSongChords(lines);
  const std::vector<CapoAdvice> ranked = RankCapoFrets(song);
  ASSERT_EQ(ranked.size(), 8u);
  const CapoAdvice& best = ranked.front();
  const CapoAdvice* none = nullptr;
  for (const CapoAdvice& a : ranked)
    if (a.fret == 0) none = &a;
  ASSERT_NE(none, nullptr);
  EXPECT_GT(best.fret, 0);
  EXPECT_GT(best.open, none->open) << "the capo makes open chords of barre chords";
  EXPECT_EQ(best.open + best.barres, 4);
  ASSERT_EQ(best.shapes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // The shape sounds the song's chord once the capo raises it by `fret` semitones.
    const auto shape = theory::ParseChordSymbol(best.shapes[i]).chord;
    ASSERT_TRUE(shape) << best.shapes[i];
    EXPECT_EQ((shape->root + best.fret) % 12, roots[i]) << best.shapes[i];
  }
  for (size_t i = 1; i < ranked.size(); ++i) {
    const bool ordered =
        ranked[i - 1].open > ranked[i].open ||
        (ranked[i - 1].open == ranked[i].open && ranked[i - 1].barres <= ranked[i].barres);
    EXPECT_TRUE(ordered) << "capo " << ranked[i].fret;
  }
}

}  // namespace
}  // namespace tks::song
