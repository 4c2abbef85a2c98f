#include "console/terminal/renderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/terminal/glyphs.h"

namespace tks {

namespace {

void AppendNumber(std::string& out, int n) {
  char buffer[12];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, end);
}

// PC colour order (blue is 1) to ANSI order (red is 1).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

}  // namespace

void AppendColourParameters(uint32_t token, bool foreground, std::string& out) {
  const uint32_t kind = token & 0xFF000000u;
  const uint32_t value = token & 0x00FFFFFFu;
  if (kind == colour::kRgb) {
    out += foreground ? "38;2;" : "48;2;";
    AppendNumber(out, static_cast<int>(value >> 16));
    out += ';';
    AppendNumber(out, static_cast<int>((value >> 8) & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(value & 0xFF));
  } else if (kind == colour::kIndexed) {
    out += foreground ? "38;5;" : "48;5;";
    AppendNumber(out, static_cast<int>(value & 0xFF));
  } else if (kind == colour::kAnsi) {
    const int ansi = kPcToAnsi[value & 7];
    const bool bright = (value & 8) != 0;
    AppendNumber(out, (foreground ? (bright ? 90 : 30) : (bright ? 100 : 40)) + ansi);
  } else {
    out += foreground ? "39" : "49";
  }
}

void AppendMonoPen(uint32_t token, std::string& out) {
  out += "\x1b[0";
  if (token & colour::kBold) out += ";1";
  if (token & colour::kUnderline) out += ";4";
  if (token & colour::kReverse) out += ";7";
  out += 'm';
}

void Renderer::Place(int originColumn, int originRow, int terminalColumns, int shownRows) {
  shownRows = std::clamp(shownRows, 0, kRows);
  if (originColumn == originColumn_ && originRow == originRow_ &&
      terminalColumns == terminalColumns_ && shownRows == shownRows_)
    return;
  originColumn_ = originColumn;
  originRow_ = originRow;
  terminalColumns_ = terminalColumns;
  shownRows_ = shownRows;
  Invalidate();
}

void Renderer::Invalidate() {
  valid_ = false;
  atColumn_ = atRow_ = -1;
  penFg_ = penBg_ = kUnknown;
  cursorKnown_ = false;
}

// The shortest way from where the cursor stands: relative steps (CUF, CUB, CUU, CUD, CR, LF)
// when the position is known and they are shorter, else the absolute form. Raw mode has no
// output processing, so LF only moves down; the program never moves below its last row, so
// it never scrolls.
void Renderer::MoveTo(int column, int row, std::string& out) {
  if (column == atColumn_ && row == atRow_) return;
  std::string best = "\x1b[";
  if (row != 0 || column != 0) {
    AppendNumber(best, row + 1);
    if (column != 0) {
      best += ';';
      AppendNumber(best, column + 1);
    }
  }
  best += 'H';
  if (atColumn_ >= 0 && atRow_ >= 0) {
    auto step = [](std::string& s, int n, char final) {
      s += "\x1b[";
      if (n != 1) AppendNumber(s, n);
      s += final;
    };
    const int dr = row - atRow_, dc = column - atColumn_;
    std::string relative;
    if (dr > 0 && dr <= 3) relative.append(static_cast<size_t>(dr), '\n');
    if (dr > 3) step(relative, dr, 'B');
    if (dr < 0) step(relative, -dr, 'A');
    if (dc != 0 && column == 0) {
      relative += '\r';
    } else if (dc > 0) {
      step(relative, dc, 'C');
    } else if (dc < 0) {
      // Back to the row's start and on, or back by the difference: whichever is shorter.
      std::string back, fromStart = "\r";
      step(back, -dc, 'D');
      step(fromStart, column, 'C');
      relative += fromStart.size() < back.size() ? fromStart : back;
    }
    if (relative.size() < best.size()) best = relative;
  }
  out += best;
  atColumn_ = column;
  atRow_ = row;
}

void Renderer::SetPen(uint32_t fg, uint32_t bg, bool fgFree, std::string& out) {
  if (fg == penFg_ && bg == penBg_) return;
  // A blank shows no foreground: change the background alone, or nothing.
  if (fgFree && penFg_ != kUnknown && (penFg_ & 0xFF000000u) != colour::kMono) {
    if (bg == penBg_) return;
    out += "\x1b[";
    out += ColourParameters(bg, false);
    out += 'm';
    penBg_ = bg;
    return;
  }
  if ((fg & 0xFF000000u) == colour::kMono) {
    AppendMonoPen(fg, out);
  } else if (penFg_ == kUnknown || (penFg_ & 0xFF000000u) == colour::kMono) {
    out += "\x1b[0;";
    out += ColourParameters(fg, true);
    out += ';';
    out += ColourParameters(bg, false);
    out += 'm';
  } else {
    out += "\x1b[";
    if (fg != penFg_) out += ColourParameters(fg, true);
    if (bg != penBg_) {
      if (fg != penFg_) out += ';';
      out += ColourParameters(bg, false);
    }
    out += 'm';
  }
  penFg_ = fg;
  penBg_ = bg;
}

void Renderer::SetStyle(RenderStyle style) {
  style_ = style;
  for (int b = 0; b < 256; ++b) {
    glyphs_[b] = GlyphBytes(style_.charset, static_cast<uint8_t>(b));
    // Without colours a blank may be reversed, and then it shows its foreground.
    blank_[b] = style_.tier != ColourTier::Mono && glyphs_[b] == " ";
  }
  for (auto& c : colours_) c = {};
  Invalidate();
}

const std::string& Renderer::ColourParameters(uint32_t token, bool foreground) {
  const uint32_t key = token ^ (foreground ? 0x80000000u : 0);
  CachedColour& c = colours_[(key * 2654435761u) >> 26];
  if (c.token != key) {
    c.token = key;
    c.parameters.clear();
    AppendColourParameters(token, foreground, c.parameters);
  }
  return c.parameters;
}

bool Renderer::Blank(const TermCell& c) const {
  return blank_[c.glyph];
}

bool Renderer::Same(const TermCell& a, const TermCell& b) const {
  return a == b || (a.bg == b.bg && Blank(a) && Blank(b));
}

void Renderer::Frame(const CellGrid& composed, const CursorState& cursor, std::string& out) {
  // Compared and sent in the terminal's glyphs, so a pair's form changes with either cell.
  const CellGrid* grid = &composed;
  if (style_.charset == Charset::Ascii) {
    ascii_ = composed;
    UseAsciiPairForms(ascii_);
    grid = &ascii_;
  }
  const CellGrid& next = *grid;
  std::string body;
  int runs = 0;
  const bool full = !valid_;
  if (full) {
    body += "\x1b[0m\x1b[2J";
    penFg_ = penBg_ = colour::kDefault;
    runs = 2;
  }
  for (int row = 0; row < shownRows_; ++row) {
    // Most rows of a frame are as they were: one comparison of their bytes passes them by.
    if (!full && std::memcmp(&next[row * kColumns], &shown_[row * kColumns],
                             kColumns * sizeof(TermCell)) == 0)
      continue;
    for (int col = 0; col < kColumns; ++col) {
      const int i = row * kColumns + col;
      if (!full && Same(next[i], shown_[i])) continue;
      const int tc = originColumn_ + col, tr = originRow_ + row;
      if (tr != atRow_ || tc != atColumn_) {
        // Bridge a short gap of unchanged cells in the current pen by writing them again,
        // when that is no longer than moving the cursor.
        bool bridged = false;
        if (tr == atRow_ && atColumn_ >= 0 && tc > atColumn_ && tc - atColumn_ <= 8) {
          std::string move;
          const int keepColumn = atColumn_;
          MoveTo(tc, tr, move);
          atColumn_ = keepColumn;
          const int from = i - (tc - atColumn_);
          size_t cost = 0;
          bool samePen = true;
          for (int j = from; j < i && samePen; ++j) {
            samePen = next[j].bg == penBg_ && (next[j].fg == penFg_ || Blank(next[j]));
            cost += glyphs_[next[j].glyph].size();
          }
          if (samePen && cost <= move.size()) {
            for (int j = from; j < i; ++j) body += glyphs_[next[j].glyph];
            atColumn_ = tc;
            bridged = true;
          }
        }
        if (!bridged) {
          MoveTo(tc, tr, body);
          ++runs;
        }
      }
      // A run of blanks on one background: erased in one sequence where the terminal erases
      // in the background colour and that is shorter than writing the blanks (and moving on).
      if (style_.eraseInBackground && Blank(next[i])) {
        int n = 1;
        while (col + n < kColumns && Blank(next[i + n]) && next[i + n].bg == next[i].bg) ++n;
        const bool toEdge = col + n == kColumns && tc + n == terminalColumns_;
        int changedAfter = -1;  // the next changed cell of this row after the run
        for (int j = col + n; j < kColumns && changedAfter < 0; ++j)
          if (full || !Same(next[row * kColumns + j], shown_[row * kColumns + j])) changedAfter = j;
        std::string erase = "\x1b[";
        if (toEdge) {
          erase += 'K';
        } else {
          if (n != 1) AppendNumber(erase, n);
          erase += 'X';
        }
        size_t moveOn = 0;
        if (changedAfter == col + n) moveOn = 3 + (n == 1 ? 0 : std::to_string(n).size());
        if (erase.size() + moveOn < static_cast<size_t>(n)) {
          SetPen(next[i].fg, next[i].bg, true, body);
          body += erase;
          col += n - 1;
          continue;
        }
      }
      SetPen(next[i].fg, next[i].bg, Blank(next[i]), body);
      body += glyphs_[next[i].glyph];
      // At the right edge the terminal holds the cursor in a pending-wrap state: forget it.
      atColumn_ = tc + 1 >= terminalColumns_ ? -1 : tc + 1;
      if (atColumn_ < 0) atRow_ = -1;
    }
  }
  shown_ = next;
  valid_ = true;

  if (cursor.visible && cursor.row <= shownRows_) {
    const int tc = originColumn_ + cursor.column - 1, tr = originRow_ + cursor.row - 1;
    if (!body.empty() || !cursorKnown_ || !cursorShown_ || tc != atColumn_ || tr != atRow_) {
      MoveTo(tc, tr, body);
      if (!cursorShown_ || !cursorKnown_) body += "\x1b[?25h";
    }
    cursorShown_ = true;
  } else if (cursorShown_ || !cursorKnown_) {
    body += "\x1b[?25l";
    cursorShown_ = false;
  }
  cursorKnown_ = true;

  if (body.empty()) return;
  if (runs > 1) {
    out += kSyncBegin;
    out += body;
    out += kSyncEnd;
  } else {
    out += body;
  }
}

}  // namespace tks
