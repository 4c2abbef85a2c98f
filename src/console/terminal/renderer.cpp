#include "console/terminal/renderer.h"

#include <algorithm>
#include <charconv>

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

void Renderer::MoveTo(int column, int row, std::string& out) {
  if (column == atColumn_ && row == atRow_) return;
  out += "\x1b[";
  if (row != 0 || column != 0) {
    AppendNumber(out, row + 1);
    if (column != 0) {
      out += ';';
      AppendNumber(out, column + 1);
    }
  }
  out += 'H';
  atColumn_ = column;
  atRow_ = row;
}

void Renderer::SetPen(uint32_t fg, uint32_t bg, std::string& out) {
  if (fg == penFg_ && bg == penBg_) return;
  if ((fg & 0xFF000000u) == colour::kMono) {
    AppendMonoPen(fg, out);
  } else if (penFg_ == kUnknown || (penFg_ & 0xFF000000u) == colour::kMono) {
    out += "\x1b[0;";
    AppendColourParameters(fg, true, out);
    out += ';';
    AppendColourParameters(bg, false, out);
    out += 'm';
  } else {
    out += "\x1b[";
    if (fg != penFg_) AppendColourParameters(fg, true, out);
    if (bg != penBg_) {
      if (fg != penFg_) out += ';';
      AppendColourParameters(bg, false, out);
    }
    out += 'm';
  }
  penFg_ = fg;
  penBg_ = bg;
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
    for (int col = 0; col < kColumns; ++col) {
      const int i = row * kColumns + col;
      if (!full && next[i] == shown_[i]) continue;
      const int tc = originColumn_ + col, tr = originRow_ + row;
      if (tr != atRow_ || tc != atColumn_) {
        // Bridge a short gap of unchanged cells in the current pen by writing them again,
        // when that is shorter than moving the cursor.
        bool bridged = false;
        if (tr == atRow_ && atColumn_ >= 0 && tc > atColumn_ && tc - atColumn_ <= 4) {
          const int from = i - (tc - atColumn_);
          size_t cost = 0;
          bool samePen = true;
          for (int j = from; j < i; ++j) {
            samePen = samePen && next[j].fg == penFg_ && next[j].bg == penBg_;
            cost += GlyphBytes(style_.charset, next[j].glyph).size();
          }
          if (samePen && cost < 6) {
            for (int j = from; j < i; ++j) body += GlyphBytes(style_.charset, next[j].glyph);
            atColumn_ = tc;
            bridged = true;
          }
        }
        if (!bridged) {
          MoveTo(tc, tr, body);
          ++runs;
        }
      }
      SetPen(next[i].fg, next[i].bg, body);
      body += GlyphBytes(style_.charset, next[i].glyph);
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
