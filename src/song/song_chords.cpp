#include "song/song_chords.h"

#include <algorithm>
#include <cctype>

namespace tks::song {

namespace {

struct Token {
  int column = 0;
  std::string_view text;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A line cut at blanks and bar lines; the bar lines are tokens of their own.
void SplitTokens(std::string_view line, std::vector<Token>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    if (line[i] == '|') {
      while (end < line.size() && (line[end] == '|' || line[end] == ':')) ++end;
    } else {
      while (end < line.size() && !IsBlank(line[end]) && line[end] != '|') ++end;
      // ":" ahead of a bar line belongs to it (":|").
      if (end < line.size() && line[end] == '|' && end > i && line[end - 1] == ':') {
        size_t colon = end - 1;
        if (colon > i) {
          out.push_back({static_cast<int>(i), line.substr(i, colon - i)});
          i = colon;
        }
        while (end < line.size() && (line[end] == '|' || line[end] == ':')) ++end;
      }
    }
    out.push_back({static_cast<int>(i), line.substr(i, end - i)});
    i = end;
  }
}

// The token without the brackets around it; `column` moves past the opening ones.
std::string_view Unbracketed(std::string_view text, int& column) {
  while (!text.empty() && (text.front() == '(' || text.front() == '[')) {
    text.remove_prefix(1);
    ++column;
  }
  while (!text.empty() && (text.back() == ')' || text.back() == ']')) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

struct LineResult {
  std::vector<ChordMark> marks;
  bool chordLine = false;
};

// Reads one line: on a chord line every token must be a chord or a mark; on a lifted row the
// tokens that read as chords are taken and the others left.
void ReadLine(std::string_view line, int number, bool lifted, theory::BNaming naming,
              std::vector<Token>& tokens, std::vector<ChordMark>& out) {
  SplitTokens(line, tokens);
  const size_t first = out.size();
  for (const Token& t : tokens) {
    int column = t.column;
    const std::string_view core = Unbracketed(t.text, column);
    if (core.empty() || IsChordLineMark(core)) continue;
    // A chord symbol starts with its root's letter; most words of a lyric line do not.
    const auto parsed = core[0] >= 'A' && core[0] <= 'H' ? theory::ParseChordSymbol(core, naming)
                                                         : theory::SymbolParse{};
    if (parsed.chord) {
      out.push_back({number, column, static_cast<int>(core.size()), *parsed.chord});
    } else if (!lifted) {
      out.resize(first);  // a word: a lyric line
      return;
    }
  }
}

}  // namespace

bool IsChordLineMark(std::string_view t) {
  if (t.empty()) return false;
  if (t.find_first_not_of("|:") == std::string_view::npos) return t.find('|') != t.npos;
  if (t == "%" || t == "N.C." || t == "N.C" || t == "NC" || t == "n.c.") return true;
  // x2, X3, 2x, x12
  if ((t.front() == 'x' || t.front() == 'X') && AllDigits(t.substr(1))) return true;
  if ((t.back() == 'x' || t.back() == 'X') && AllDigits(t.substr(0, t.size() - 1))) return true;
  return false;
}

SongChords FindSongChords(std::span<const std::string_view> lines,
                          std::span<const uint8_t> rowKinds) {
  return FindSongChords(
      lines.size(), [&](size_t i) { return lines[i]; }, rowKinds);
}

SongChords FindSongChords(size_t count, const std::function<std::string_view(size_t)>& line,
                          std::span<const uint8_t> rowKinds) {
  SongChords song;
  std::vector<Token> tokens;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t kind = i < rowKinds.size() ? rowKinds[i] : uint8_t{kPlainRow};
    if (kind == kUnreadRow) continue;
    const bool lifted = kind == kLiftedChordRow;
    ReadLine(line(i), static_cast<int>(i + 1), lifted, theory::BNaming::BIsBNatural, tokens,
             song.marks);
  }
  // A song that names B natural H means B flat by a bare B. "H" reads the same either way, so
  // the first reading finds every H the song writes. The naming changes only what a letter B
  // means, never whether a symbol reads as a chord, so the same symbols are chords and only
  // those with a B are read again.
  const bool h = std::any_of(song.marks.begin(), song.marks.end(),
                             [](const ChordMark& m) { return m.chord.writtenWithH; });
  if (!h) return song;
  song.naming = theory::BNaming::BIsBFlat;
  for (ChordMark& m : song.marks) {
    const std::string_view symbol =
        line(static_cast<size_t>(m.line - 1))
            .substr(static_cast<size_t>(m.column), static_cast<size_t>(m.length));
    if (symbol.find('B') == std::string_view::npos) continue;
    if (const auto parsed = theory::ParseChordSymbol(symbol, song.naming); parsed.chord)
      m.chord = *parsed.chord;
  }
  return song;
}

}  // namespace tks::song
