#pragma once
// A song's chord lines moved to another key: every chord renamed for the new key, each keeping
// its column over the lyrics where it can, and never running into the next one.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "song/song_chords.h"
#include "theory/naming.h"

namespace tks::song {

// The spelling of the song moved by `semitones`: sharps or flats as the key calls for, the
// key taken from the song's first chord; the letter H where the song writes it.
theory::Spelling SongSpelling(const SongChords& song, int semitones);

struct ShownLine {
  std::string text;
  std::vector<std::pair<int, int>> marks;  // column and length of each chord in `text`
};

// `line` with the chords of `marks` (all on this line, in order) moved by `semitones`, cut to
// `width` columns.
ShownLine TransposeLine(std::string_view line, std::span<const ChordMark> marks, int semitones,
                        theory::Spelling spelling, size_t width);

}  // namespace tks::song
