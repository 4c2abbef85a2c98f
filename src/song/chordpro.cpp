#include "song/chordpro.h"

#include <cctype>

#include "song/song_chords.h"
#include "theory/symbol.h"

namespace tks::song {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Directive {
  std::string name;
  std::string_view value;
};

// A directive's line is braced once its blanks are trimmed; nothing else of it decides that.
bool IsDirectiveLine(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed.front() == '{' && trimmed.back() == '}';
}

// "{title: Song}" as a directive; false for a line that is none.
bool ReadDirective(std::string_view line, Directive& d) {
  line = Trimmed(line);
  if (!IsDirectiveLine(line)) return false;
  line = line.substr(1, line.size() - 2);
  const size_t sep = line.find_first_of(": ");
  d.name = Lower(Trimmed(line.substr(0, sep)));
  d.value = sep == std::string_view::npos ? std::string_view() : Trimmed(line.substr(sep + 1));
  return true;
}

bool HasBracketChord(std::string_view line) {
  for (size_t open = line.find('['); open != std::string_view::npos;
       open = line.find('[', open + 1)) {
    const size_t close = line.find(']', open);
    if (close == std::string_view::npos) return false;
    if (theory::ParseChordSymbol(line.substr(open + 1, close - open - 1)).chord) return true;
  }
  return false;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// CP866 "│": the left side of a chorus.
constexpr std::string_view kChorusBar = "\xB3 ";

}  // namespace

bool IsChordProName(std::string_view name) {
  const std::string lower = Lower(name);
  for (std::string_view ext : {".cho", ".crd", ".chopro", ".chordpro", ".pro"})
    if (EndsWith(lower, ext)) return true;
  return false;
}

// Run on every line of a plain text as it is read, so the directive is only recognised, never
// read into its name and value.
bool ChordProMarks::Take(std::string_view line) {
  directive = directive || IsDirectiveLine(Trimmed(line));
  chord = chord || HasBracketChord(line);
  return directive && chord;
}

bool IsChordProFile(std::string_view name, std::span<const std::string> lines) {
  if (IsChordProName(name)) return true;
  ChordProMarks marks;
  for (const std::string& line : lines)
    if (marks.Take(line)) return true;
  return false;
}

ShownSong ChordProAsShown(std::span<const std::string> lines) {
  ShownSong top, body;
  bool chorus = false;
  auto add = [&](ShownSong& to, std::string text, uint8_t kind) {
    if (chorus && &to == &body) text.insert(0, kChorusBar);
    to.lines.push_back(std::move(text));
    to.rowKinds.push_back(kind);
  };
  Directive d;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '#') continue;  // a comment of the file's writer
    if (ReadDirective(line, d)) {
      if (d.name == "title" || d.name == "t" || d.name == "subtitle" || d.name == "st") {
        add(top, std::string(d.value), kUnreadRow);
      } else if (d.name == "comment" || d.name == "c" || d.name == "comment_italic" ||
                 d.name == "ci" || d.name == "comment_box" || d.name == "cb") {
        add(body, "(" + std::string(d.value) + ")", kUnreadRow);
      } else if (d.name == "start_of_chorus" || d.name == "soc") {
        add(body, "Chorus:", kUnreadRow);
        chorus = true;
      } else if (d.name == "end_of_chorus" || d.name == "eoc") {
        chorus = false;
      } else if (d.name == "chorus") {
        add(body, "(Chorus)", kUnreadRow);
      }
      continue;
    }
    // Each [chord] stands over the syllable after it; where two would meet, the lyric is
    // stretched so one blank stays between them.
    std::string chords, lyric;
    bool any = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const size_t close = line[i] == '[' ? line.find(']', i) : std::string::npos;
      if (close == std::string::npos) {
        lyric += line[i];
        continue;
      }
      size_t column = lyric.size();
      if (!chords.empty() && chords.size() + 1 > column) {
        lyric.append(chords.size() + 1 - column, ' ');
        column = lyric.size();
      }
      chords.resize(column, ' ');
      chords.append(line, i + 1, close - i - 1);
      any = true;
      i = close;
    }
    if (any) add(body, chords, kLiftedChordRow);
    if (!any || !Trimmed(lyric).empty()) add(body, lyric, kPlainRow);
  }
  if (!top.lines.empty()) add(top, "", kUnreadRow);
  top.lines.insert(top.lines.end(), body.lines.begin(), body.lines.end());
  top.rowKinds.insert(top.rowKinds.end(), body.rowKinds.begin(), body.rowKinds.end());
  return top;
}

}  // namespace tks::song
