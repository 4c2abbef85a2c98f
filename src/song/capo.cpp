/*
 * Ranks capo frets for a song. Its marks are reduced to distinct chords, each is moved down by the
 * capo fret, and the first fingering found for the resulting shape counts as open or barre; those
 * counts then order the list.
 */
#include "song/capo.h"

#include <algorithm>

#include "song/transpose.h"
#include "theory/generator.h"
#include "theory/naming.h"

namespace tks::song {

namespace {

// Frets 0 2 2 1 0 0 pass; 1 3 3 2 1 1 fail for want of a 0.
bool IsOpenChord(const theory::Fingering& f) {
  bool openString = false;
  for (int fret : f.frets) {
    if (fret == 0) openString = true;
    if (fret > 4) return false;
  }
  return openString;
}

}  // namespace

std::vector<CapoAdvice> RankCapoFrets(const SongChords& song) {
  std::vector<theory::Chord> distinct;
  for (const ChordMark& m : song.marks)
    if (std::none_of(distinct.begin(), distinct.end(),
                     [&](const theory::Chord& c) { return theory::SameChord(c, m.chord); }))
      distinct.push_back(m.chord);
  std::vector<CapoAdvice> out;
  for (int fret = 0; fret <= kHighestCapo; ++fret) {
    CapoAdvice a;
    a.fret = fret;
    const theory::Spelling spelling = SongSpelling(song, -fret);
    for (const theory::Chord& chord : distinct) {
      // The capo raises the pitch, so the shape drops by as much: F with the capo on 3 is played
      // as D.
      const theory::Chord shape = theory::Transpose(chord, -fret);
      const auto first = theory::FirstFingerings(shape, 1);
      if (!first.empty() && IsOpenChord(first.front()))
        ++a.open;
      else
        ++a.barres;
      a.shapes.push_back(theory::ChordName(shape, spelling));
    }
    out.push_back(std::move(a));
  }
  // Stable, so equal counts keep the lower fret first.
  std::stable_sort(out.begin(), out.end(), [](const CapoAdvice& x, const CapoAdvice& y) {
    if (x.open != y.open) return x.open > y.open;
    return x.barres < y.barres;
  });
  return out;
}

}  // namespace tks::song
