#pragma once
// The chords of a song sheet: the symbols of its chord lines (lines that hold nothing but chord
// symbols, bar lines, repeat marks such as x2, N.C., % and brackets around these) and of the
// chord rows lifted out of ChordPro's inline [Am] chords. Lyric lines never give a chord: "A" in
// "A river runs" is a word. Whether a bare B is B or B flat is decided once for the whole song.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "theory/chord.h"
#include "theory/symbol.h"

namespace tks::song {

struct ChordMark {
  int line = 0;    // 1-based, as the viewer counts lines
  int column = 0;  // 0-based offset of the symbol in the line
  int length = 0;
  theory::Chord chord;
};

struct SongChords {
  std::vector<ChordMark> marks;  // in reading order
  theory::BNaming naming = theory::BNaming::BIsBNatural;
};

// How a line is read: as a chord line or lyrics, as a chord row lifted out of ChordPro text
// (every symbol on it that reads as a chord counts, whatever else stands there), or not at all
// (a title, a comment).
enum RowKind : uint8_t { kPlainRow = 0, kLiftedChordRow = 1, kUnreadRow = 2 };

// `lines[i]` is line i + 1, read as `rowKinds[i]` says (plain when it has no entry).
SongChords FindSongChords(std::span<const std::string_view> lines,
                          std::span<const uint8_t> rowKinds = {});
// The same on `count` lines that `line(i)` gives one at a time, for lines kept elsewhere.
SongChords FindSongChords(size_t count, const std::function<std::string_view(size_t)>& line,
                          std::span<const uint8_t> rowKinds = {});

// Whether one token of a chord line is a mark other than a chord: a bar line (|, ||, |:, :|),
// a repeat mark (x2, 2x), N.C. or %. Brackets are taken off by the caller.
bool IsChordLineMark(std::string_view token);

}  // namespace tks::song
