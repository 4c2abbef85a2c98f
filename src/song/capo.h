#pragma once
// Capo advice: for each capo fret from 0 to 7, the shapes a song's chords are played with and how
// easy they are by the engine's own first choice of fingering: an open chord (an open string
// sounds and no finger goes past the fourth fret) is easy, anything else takes a barre or a
// movable form.

#include <string>
#include <vector>

#include "song/song_chords.h"

namespace tks::song {

inline constexpr int kHighestCapo = 7;

struct CapoAdvice {
  int fret = 0;
  int open = 0;    // of the song's different chords, how many play as open chords
  int barres = 0;  // how many need a barre or a movable form (or have no fingering)
  std::vector<std::string> shapes;  // the chords to play, in the order the song first has them
};

// Every capo fret 0..7, the best first: most open chords, then fewest barres, then the lower fret.
std::vector<CapoAdvice> RankCapoFrets(const SongChords& song);

}  // namespace tks::song
