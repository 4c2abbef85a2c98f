#include "console/terminal/renderer.h"

#include <algorithm>
#include <array>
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

// The decimal digits of n > 0.
int Digits(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  if (n < 1000) return 3;
  int d = 4;
  for (n /= 10000; n > 0; n /= 10) ++d;
  return d;
}

// A frame is written straight into a buffer made large enough beforehand: a changed cell costs
// at most a move, a whole pen and its glyph (or an erase), well under this.
constexpr size_t kCellBound = 128;
constexpr size_t kRowBound = kColumns * kCellBound;
constexpr size_t kTailBound = 64;  // the cursor's move, its show or hide, and kSyncEnd

// "00" to "99", each number's two digits.
constexpr std::array<char, 200> kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (int n = 0; n < 100; ++n) {
    digits[2 * n] = static_cast<char>('0' + n / 10);
    digits[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

[[gnu::noinline]] char* PutLongNumber(char* p, int n) {
  return std::to_chars(p, p + 11, n).ptr;
}

char* PutNumber(char* p, int n) {
  // Rows, columns and steps are mostly one or two digits.
  if (n >= 0 && n < 10) {
    *p = static_cast<char>('0' + n);
    return p + 1;
  }
  if (n >= 10 && n < 100) {
    std::memcpy(p, &kTwoDigits[2 * n], 2);
    return p + 2;
  }
  return PutLongNumber(p, n);
}

char* PutText(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// CSI n final, n left out where it is 1.
char* PutStep(char* p, int n, char final) {
  *p++ = '\x1b';
  *p++ = '[';
  if (n != 1) p = PutNumber(p, n);
  *p++ = final;
  return p;
}

int StepSize(int n) {
  return 3 + (n != 1 ? Digits(n) : 0);
}

// PC colour order (blue is 1) to ANSI order (red is 1).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// The frame is written after room for kSyncBegin, which goes in front once the frame is known
// to need it: the frame's bytes are then written once, where they are sent from.
constexpr size_t kLead = kSyncBegin.size();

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

char* Renderer::MoveTo(int column, int row, char* p) {
  return column == atColumn_ && row == atRow_ ? p : Move(column, row, p);
}

// The shortest way from where the cursor stands: relative steps (CUF, CUB, CUU, CUD, CR, LF)
// when the position is known and they are shorter, else the absolute form. Raw mode has no
// output processing, so LF only moves down; the program never moves below its last row, so
// it never scrolls. The lengths are weighed before anything is written.
char* Renderer::Move(int column, int row, char* p) {
  const bool known = atColumn_ >= 0 && atRow_ >= 0;
  const int dr = row - atRow_, dc = column - atColumn_;
  atColumn_ = column;
  atRow_ = row;
  int absolute = 3;  // ESC [ H
  if (row != 0 || column != 0)
    absolute += Digits(row + 1) + (column != 0 ? 1 + Digits(column + 1) : 0);
  if (known) {
    int size = dr > 0 && dr <= 3 ? dr : dr != 0 ? StepSize(dr > 0 ? dr : -dr) : 0;
    // Back to the row's start and on, or back by the difference: whichever is shorter.
    bool fromStart = false;
    if (dc != 0 && column == 0) {
      size += 1;
    } else if (dc > 0) {
      size += StepSize(dc);
    } else if (dc < 0) {
      const int back = StepSize(-dc), ahead = 1 + StepSize(column);
      fromStart = ahead < back;
      size += std::min(back, ahead);
    }
    if (size < absolute) {
      if (dr > 0 && dr <= 3)
        for (int i = 0; i < dr; ++i) *p++ = '\n';
      if (dr > 3) p = PutStep(p, dr, 'B');
      if (dr < 0) p = PutStep(p, -dr, 'A');
      if (dc != 0 && column == 0) {
        *p++ = '\r';
      } else if (dc > 0) {
        p = PutStep(p, dc, 'C');
      } else if (dc < 0 && fromStart) {
        *p++ = '\r';
        p = PutStep(p, column, 'C');
      } else if (dc < 0) {
        p = PutStep(p, -dc, 'D');
      }
      return p;
    }
  }
  *p++ = '\x1b';
  *p++ = '[';
  if (row != 0 || column != 0) {
    p = PutNumber(p, row + 1);
    if (column != 0) {
      *p++ = ';';
      p = PutNumber(p, column + 1);
    }
  }
  *p++ = 'H';
  return p;
}

const Renderer::CachedColour& Renderer::CacheColour(uint32_t token, bool foreground) {
  std::string parameters;
  AppendColourParameters(token, foreground, parameters);
  CachedColour& c = colours_[ColourSlot(token, foreground)];
  c.token = ColourKey(token, foreground);
  c.size = static_cast<uint8_t>(parameters.size());
  std::memcpy(c.parameters, parameters.data(), parameters.size());
  return c;
}

char* Renderer::ChangePen(uint32_t fg, uint32_t bg, bool fgFree, char* p) {
  // A pen of colours is changed part by part; an unknown or monochrome one is set whole.
  const bool coloured = penFg_ != kUnknown && (penFg_ & 0xFF000000u) != colour::kMono;
  // A blank shows no foreground: change the background alone, or nothing.
  if (fgFree && coloured) {
    if (bg == penBg_) return p;
    *p++ = '\x1b';
    *p++ = '[';
    p = PutColour(bg, false, p);
    *p++ = 'm';
    penBg_ = bg;
    return p;
  }
  if ((fg & 0xFF000000u) == colour::kMono) {
    p = PutText(p, "\x1b[0");
    if (fg & colour::kBold) p = PutText(p, ";1");
    if (fg & colour::kUnderline) p = PutText(p, ";4");
    if (fg & colour::kReverse) p = PutText(p, ";7");
    *p++ = 'm';
  } else if (!coloured) {
    p = PutText(p, "\x1b[0;");
    p = PutColour(fg, true, p);
    *p++ = ';';
    p = PutColour(bg, false, p);
    *p++ = 'm';
  } else {
    *p++ = '\x1b';
    *p++ = '[';
    if (fg != penFg_) p = PutColour(fg, true, p);
    if (bg != penBg_) {
      if (fg != penFg_) *p++ = ';';
      p = PutColour(bg, false, p);
    }
    *p++ = 'm';
  }
  penFg_ = fg;
  penBg_ = bg;
  return p;
}

void Renderer::SetStyle(RenderStyle style) {
  style_ = style;
  for (int b = 0; b < 256; ++b) {
    const std::string_view g = GlyphBytes(style_.charset, static_cast<uint8_t>(b));
    glyphs_[b] = {};
    std::memcpy(glyphs_[b].bytes, g.data(), std::min(g.size(), sizeof glyphs_[b].bytes));
    glyphs_[b].size = static_cast<uint8_t>(std::min(g.size(), sizeof glyphs_[b].bytes));
    // Without colours a blank may be reversed, and then it shows its foreground.
    blank_[b] = style_.tier != ColourTier::Mono && g == " ";
  }
  for (auto& c : colours_) c = {};
  Invalidate();
}

bool Renderer::Blank(const TermCell& c) const {
  return blank_[c.Glyph()];
}

bool Renderer::Same(const TermCell& a, const TermCell& b) const {
  return a == b || (a.Bg() == b.Bg() && Blank(a) && Blank(b));
}

CellMask Renderer::TakeChanged(const CellGrid& next, int row, const CellMask& maybe) {
  // Most of them differ: the few that look the same are taken out.
  CellMask changed = maybe;
  changed.bits[1] &= CellMask::All().bits[1];
  maybe.ForEach([&](int col) {
    const int i = row * kColumns + col;
    if (Same(next[i], shown_[i])) changed.Clear(col);
    shown_[i] = next[i];
  });
  return changed;
}

CellMask Renderer::Changed(const CellGrid& next, int row) const {
  // Eight cells at a time: most cells of a changed row are as they were, and a block of them is
  // passed by in one comparison of its words.
  constexpr int kBlock = 8;
  constexpr size_t kWords = kBlock * sizeof(TermCell) / sizeof(uint64_t);
  static_assert(kColumns % kBlock == 0 && kBlock * sizeof(TermCell) % sizeof(uint64_t) == 0);
  CellMask changed;
  for (int col = 0; col < kColumns; col += kBlock) {
    const int i = row * kColumns + col;
    const auto* a = reinterpret_cast<const unsigned char*>(&next[i]);
    const auto* b = reinterpret_cast<const unsigned char*>(&shown_[i]);
    uint64_t differ = 0;
    for (size_t w = 0; w < kWords; ++w) {
      uint64_t x, y;
      std::memcpy(&x, a + w * 8, 8);
      std::memcpy(&y, b + w * 8, 8);
      differ |= x ^ y;
    }
    if (differ == 0) continue;
    for (int k = 0; k < kBlock; ++k)
      if (!Same(next[i + k], shown_[i + k])) changed.Set(col + k);
  }
  return changed;
}

char* Renderer::Grow(size_t size) {
  body_.resize(std::max(body_.size() * 2, size));
  return body_.data();
}

// Inlined into the frame: it runs at every run of changed cells, where a call cost a fifth of
// its work.
[[gnu::always_inline]] inline char* Renderer::Reach(const TermCell* line, int col, int tr,
                                                    int& runs, char* p) {
  const int tc = originColumn_ + col;
  if (tr != atRow_ || atColumn_ < 0 || tc < atColumn_) {
    ++runs;
    return Move(tc, tr, p);
  }
  const int gap = tc - atColumn_;
  if (gap == 0) return p;
  // On along the row: ESC [ n C, shorter than any absolute form, which names the row and a
  // column above n. A short gap of unchanged cells in the current pen is bridged by writing
  // them again instead, when that is no longer than the move: as every glyph takes a byte at
  // least, only a gap of four cells at most (ESC [ 4 C) can be.
  if (gap <= 4) {
    const int move = StepSize(gap);
    int cost = 0;
    bool samePen = true;
    for (int j = col - gap; j < col && samePen && cost <= move; ++j) {
      samePen = line[j].Bg() == penBg_ && (line[j].Fg() == penFg_ || Blank(line[j]));
      cost += glyphs_[line[j].Glyph()].size;
    }
    if (samePen && cost <= move) {
      for (int j = col - gap; j < col; ++j) p = PutGlyph(line[j], p);
      atColumn_ = tc;
      return p;
    }
  }
  ++runs;
  atColumn_ = tc;
  return PutStep(p, gap, 'C');
}

Renderer::Erased Renderer::Erase(const TermCell* line, const CellMask& changed, int col, char* p) {
  const int tc = originColumn_ + col;
  int n = 1;
  while (col + n < kColumns && Blank(line[col + n]) && line[col + n].Bg() == line[col].Bg()) ++n;
  const bool toEdge = col + n == kColumns && tc + n == terminalColumns_;
  // Whether the cell after the run changes too, so the cursor must move on over the run.
  const bool changedAfter = col + n < kColumns && changed.From(col + n) == col + n;
  // ESC [ K to the edge, else ESC [ n X.
  const int erase = toEdge ? 3 : StepSize(n);
  const int moveOn = changedAfter ? StepSize(n) : 0;
  if (erase + moveOn >= n) return {p, 0};
  p = SetPen(line[col].Fg(), line[col].Bg(), true, p);
  p = toEdge ? PutText(p, "\x1b[K") : PutStep(p, n, 'X');
  return {p, n};
}

void Renderer::Frame(const CellGrid& composed, const CursorState& cursor, std::string& out,
                     const CellMasks* cells) {
  out += Frame(composed, cursor, cells);
}

std::string_view Renderer::Frame(const CellGrid& composed, const CursorState& cursor,
                                 const CellMasks* cells) {
  // Compared and sent in the terminal's glyphs, so a pair's form changes with either cell.
  const CellGrid* grid = &composed;
  if (style_.charset == Charset::Ascii) {
    if (!ascii_) ascii_ = std::make_unique<CellGrid>();
    *ascii_ = composed;
    UseAsciiPairForms(*ascii_);
    grid = ascii_.get();
  }
  const CellGrid& next = *grid;
  // A pair's form in ASCII depends on the cell beside it: there every cell of a row is looked at.
  if (grid != &composed) cells = nullptr;
  char* p = Room(0, kLead + kTailBound) + kLead;
  int runs = 0;
  const bool full = !valid_;
  if (full) {
    p = PutText(p, "\x1b[0m\x1b[2J");
    penFg_ = penBg_ = colour::kDefault;
    runs = 2;
  }
  for (int row = 0; row < shownRows_; ++row) {
    // Most rows of a frame are as they were: one comparison of their bytes passes them by.
    if (!full && cells && !(*cells)[row].Any()) continue;
    if (!full && !cells &&
        std::memcmp(&next[row * kColumns], &shown_[row * kColumns], kColumns * sizeof(TermCell)) ==
            0)
      continue;
    const CellMask changed = full    ? CellMask::All()
                             : cells ? TakeChanged(next, row, (*cells)[row])
                                     : Changed(next, row);
    if (!full && !cells)
      std::memcpy(&shown_[row * kColumns], &next[row * kColumns], kColumns * sizeof(TermCell));
    p = Room(static_cast<size_t>(p - body_.data()), kRowBound + kTailBound);
    // Past the terminal's last column the cursor waits to wrap, and where it stands is not known:
    // a run of cells ends there.
    const int runsEnd = std::min(kColumns, terminalColumns_ - originColumn_);
    const TermCell* line = &next[row * kColumns];
    const int tr = originRow_ + row;
    const bool erase = style_.eraseInBackground;
    for (int col = changed.From(0); col < kColumns; col = changed.From(col)) {
      p = Reach(line, col, tr, runs, p);
      // A run of blanks on one background: erased in one sequence where the terminal erases
      // in the background colour and that is shorter than writing the blanks (and moving on).
      if (erase && Blank(line[col])) {
        if (const Erased erased = Erase(line, changed, col, p); erased.cells > 0) {
          p = erased.p;
          col += erased.cells;
          continue;
        }
      }
      // The changed cells from here on, glyph after glyph, up to the next unchanged cell, the
      // terminal's edge, or a blank that may be erased.
      do {
        p = SetPen(line[col], p);
        p = PutGlyph(line[col], p);
      } while (++col < runsEnd && changed.Has(col) && !(erase && Blank(line[col])));
      atColumn_ = originColumn_ + col >= terminalColumns_ ? -1 : originColumn_ + col;
      if (atColumn_ < 0) atRow_ = -1;
    }
  }
  if (full) shown_ = next;
  valid_ = true;

  if (cursor.visible && cursor.row <= shownRows_) {
    const int tc = originColumn_ + cursor.column - 1, tr = originRow_ + cursor.row - 1;
    if (p != body_.data() + kLead || !cursorKnown_ || !cursorShown_ || tc != atColumn_ ||
        tr != atRow_) {
      p = MoveTo(tc, tr, p);
      if (!cursorShown_ || !cursorKnown_) p = PutText(p, "\x1b[?25h");
    }
    cursorShown_ = true;
  } else if (cursorShown_ || !cursorKnown_) {
    p = PutText(p, "\x1b[?25l");
    cursorShown_ = false;
  }
  cursorKnown_ = true;

  if (p == body_.data() + kLead) return {};
  if (runs > 1) {
    std::memcpy(body_.data(), kSyncBegin.data(), kLead);
    p = PutText(p, kSyncEnd);
    return {body_.data(), static_cast<size_t>(p - body_.data())};
  }
  return {body_.data() + kLead, static_cast<size_t>(p - body_.data()) - kLead};
}

}  // namespace tks
