#pragma once
// ChordPro song files shown as a guitarist reads a song sheet: the [Am] chords lifted into a
// chord row over their syllables, {title} and {subtitle} at the top, {comment} lines kept,
// choruses marked with a bar down their left side, every other directive left out.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tks::song {

// By the name's extension (.cho, .crd, .chopro, .chordpro, .pro), or by lines that carry both
// {directives} and [chords].
bool IsChordProFile(std::string_view name, std::span<const std::string> lines);
bool IsChordProName(std::string_view name);

// The lines' part of the test, a line at a time, for a reader that keeps no lines.
struct ChordProMarks {
  bool directive = false, chord = false;
  // True once the lines so far carry both.
  bool Take(std::string_view line);
};

// A line carries a mark only if it holds one of these: a directive's brace or a chord's bracket.
// A line that holds neither leaves ChordProMarks as it was.
inline constexpr std::string_view kChordProMarkBytes = "{[";

struct ShownSong {
  std::vector<std::string> lines;
  std::vector<uint8_t> rowKinds;  // RowKind of each line
};

ShownSong ChordProAsShown(std::span<const std::string> lines);

}  // namespace tks::song
