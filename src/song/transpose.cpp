#include "song/transpose.h"

namespace tks::song {

theory::Spelling SongSpelling(const SongChords& song, int semitones) {
  theory::Spelling spelling;
  if (!song.marks.empty())
    spelling = theory::KeySpelling(theory::Transpose(song.marks.front().chord, semitones));
  spelling.letterH = song.naming == theory::BNaming::BIsBFlat;
  return spelling;
}

ShownLine TransposeLine(std::string_view line, std::span<const ChordMark> marks, int semitones,
                        theory::Spelling spelling, size_t width) {
  ShownLine out;
  size_t from = 0;  // next character of `line` to copy
  auto copyGap = [&](size_t to) {
    std::string_view gap = line.substr(from, to - from);
    // A shorter name before the gap leaves blanks, so the next chord keeps its column.
    if (out.text.size() < from && !gap.empty()) out.text.append(from - out.text.size(), ' ');
    // A longer name before the gap takes blanks from its start, but one blank always stays
    // between two chords.
    while (out.text.size() > from && gap.size() > 1 && (gap[0] == ' ' || gap[0] == '\t') &&
           (gap[1] == ' ' || gap[1] == '\t')) {
      gap.remove_prefix(1);
      ++from;
    }
    out.text.append(gap);
    from = to;
  };
  for (const ChordMark& m : marks) {
    copyGap(static_cast<size_t>(m.column));
    const std::string name = theory::ChordName(theory::Transpose(m.chord, semitones), spelling);
    out.marks.emplace_back(static_cast<int>(out.text.size()), static_cast<int>(name.size()));
    out.text += name;
    from = static_cast<size_t>(m.column + m.length);
  }
  copyGap(line.size());
  if (out.text.size() > width) out.text.resize(width);
  // A chord pushed past the edge is not shown, a chord cut by it only in part.
  const int w = static_cast<int>(width);
  for (auto& [column, length] : out.marks) {
    if (column >= w) column = w, length = 0;
    if (column + length > w) length = w - column;
  }
  return out;
}

}  // namespace tks::song
