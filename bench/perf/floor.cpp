/*
 * Works out a short byte string that turns one 25 by 80 terminal screen into another, and can
 * check it by replay. ColourNamesOf and StartOf read the palette, cursor and pen from a libvterm
 * terminal; CheapestUpdate takes these with the two screens and lists the cells that look
 * different. It deals with those cells in index order as a shortest-path search whose states are
 * cursor place and pen, with Encoder supplying the pen changes and Move the cursor moves. Back
 * links from the cheapest final state give the bytes, which ReplayShows runs on a fresh terminal.
 */
#include "floor.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <vector>

#include "console/cp866.h"

namespace perf {

namespace {

// A cell is addressed by one index, row * 80 + column, so the screen runs from 0 to 1999.
constexpr int kRows = 25, kColumns = 80;
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// ShownCell attribute bits and their SGR on and off codes.
struct AttrCode {
  uint16_t bit;
  const char* on;
  const char* off;
};
// The bits must stay the same as those StartOf sets from the terminal's pen, since Ways compares
// the two to decide which codes to send.
constexpr AttrCode kAttrCodes[] = {
    {1, "1", "22"}, {2, "4", "24"}, {8, "3", "23"}, {16, "5", "25"}, {32, "7", "27"}};
constexpr uint16_t kBold = 1, kUnderline = 2, kReverse = 32;

// Underline and reverse draw a space in the foreground colour, so such a space counts as a visible
// character. For other spaces the foreground can't be seen.
bool IsBlank(const ShownCell& c) {
  return c.ch == ' ' && (c.attrs & (kUnderline | kReverse)) == 0;
}

std::string Glyph(uint32_t c) {
  std::string s;
  tks::AppendUtf8(s, c);
  return s;
}

// What a cell asks of the pen: a blank leaves the foreground and bold free.
struct Need {
  ShownPen pen;
  bool fgFree = false;
};
// Bold is dropped from a blank's need because Fits and Ways leave it as it was; the pen's colour
// and boldness can then survive a run of spaces without a code.
Need NeedOf(const ShownCell& c) {
  Need n{{c.fg, c.bg, c.attrs}, IsBlank(c)};
  if (n.fgFree) n.pen.attrs &= static_cast<uint16_t>(~kBold);
  return n;
}
bool Fits(const ShownPen& pen, const Need& need) {
  if (need.fgFree)
    return pen.bg == need.pen.bg && (pen.attrs & ~kBold) == (need.pen.attrs & ~kBold);
  return pen == need.pen;
}

// Prices pen changes for one colour tier. It keeps a reference to the names, which must outlive
// it.
class Encoder {
 public:
  Encoder(FloorTier tier, const ColourNames& names) : tier_(tier), names_(names) {}

  // The shortest SGR parameter naming `rgb` as foreground or background; empty if none can.
  const std::string& Colour(uint32_t rgb, bool fg) {
    // Foreground and background are cached apart, as the same colour has different codes in each.
    // The returned reference stays good while more colours are added, since a std::map doesn't
    // move its entries.
    auto& cache = fg ? fgCache_ : bgCache_;
    auto it = cache.find(rgb);
    if (it != cache.end()) return it->second;
    std::string best;
    auto offer = [&](std::string s) {
      if (best.empty() || s.size() < best.size()) best = std::move(s);
    };
    if (rgb == (fg ? names_.defaultFg : names_.defaultBg)) offer(fg ? "39" : "49");
    // Entries 0 to 7 count from 30 or 40 and entries 8 to 15 from 90 or 100: entry 9 is 91 as
    // foreground and 101 as background. On equal length the earlier offer stays, so 39 wins over
    // 31.
    for (int i = 0; i < 16; ++i)
      if (names_.palette[i] == rgb)
        offer(std::to_string((fg ? (i < 8 ? 30 : 90) : (i < 8 ? 40 : 100)) + (i & 7)));
    if (tier_ != FloorTier::Ansi16)
      for (int i = 0; i < 256; ++i)
        if (names_.palette[i] == rgb) offer((fg ? "38;5;" : "48;5;") + std::to_string(i));
    if (tier_ == FloorTier::TrueColour)
      offer((fg ? "38;2;" : "48;2;") + std::to_string(rgb >> 16) + ";" +
            std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF));
    return cache.emplace(rgb, best).first->second;
  }

  // The ways from pen `from` to one that fits `need`: the pens reached and their bytes. Both
  // the change of the differing parts alone and the reset form are offered, since they leave
  // different pens behind.
  std::vector<std::pair<ShownPen, std::string>> Ways(const ShownPen& from, const Need& need) {
    std::vector<std::pair<ShownPen, std::string>> out;
    // With a fitting pen the empty way costs nothing, so no other is offered.
    if (Fits(from, need)) {
      out.push_back({from, ""});
      return out;
    }
    {  // only what differs
      std::vector<std::string> params;
      ShownPen to = from;
      if (!need.fgFree && need.pen.fg != from.fg) {
        params.push_back(Colour(need.pen.fg, true));
        to.fg = need.pen.fg;
      }
      if (need.pen.bg != from.bg) {
        params.push_back(Colour(need.pen.bg, false));
        to.bg = need.pen.bg;
      }
      for (const auto& a : kAttrCodes) {
        // `to` keeps whatever bold `from` had, so the recorded pen still matches the terminal's
        // when a later character needs bold on or off.
        if (need.fgFree && a.bit == kBold) continue;
        const bool want = need.pen.attrs & a.bit, have = from.attrs & a.bit;
        if (want != have) params.push_back(want ? a.on : a.off);
        if (want)
          to.attrs |= a.bit;
        else
          to.attrs &= static_cast<uint16_t>(~a.bit);
      }
      if (Valid(params)) out.push_back({to, Sgr(params)});
    }
    {  // reset first: an empty first parameter is 0
      // The reset takes index 0, where Valid lets an empty entry by. A colour without a name lands
      // at a later index here and drops this way.
      std::vector<std::string> params{""};
      // After the reset the pen holds the terminal's defaults, so only what differs from those is
      // added. A blank leaves the default foreground and no bold behind, even if `from` had
      // others.
      ShownPen to{names_.defaultFg, names_.defaultBg, 0};
      if (!need.fgFree && need.pen.fg != names_.defaultFg) {
        params.push_back(Colour(need.pen.fg, true));
        to.fg = need.pen.fg;
      }
      if (need.pen.bg != names_.defaultBg) {
        params.push_back(Colour(need.pen.bg, false));
        to.bg = need.pen.bg;
      }
      for (const auto& a : kAttrCodes) {
        if (need.fgFree && a.bit == kBold) continue;
        if (need.pen.attrs & a.bit) {
          params.push_back(a.on);
          to.attrs |= a.bit;
        }
      }
      if (Valid(params)) out.push_back({to, Sgr(params)});
    }
    return out;
  }

 private:
  static bool Valid(const std::vector<std::string>& params) {
    for (size_t i = 0; i < params.size(); ++i)
      if (params[i].empty() && i > 0) return false;  // a colour with no name in this tier
    return true;
  }
  // Joins with semicolons: an empty first entry followed by 1 and 31 gives ESC [ ;1;31m, one byte
  // shorter than writing the 0.
  static std::string Sgr(const std::vector<std::string>& params) {
    std::string s = "\x1b[";
    for (size_t i = 0; i < params.size(); ++i) {
      if (i) s += ';';
      s += params[i];
    }
    if (params.size() == 1 && params[0].empty()) s = "\x1b[";
    s += 'm';
    return s;
  }

  FloorTier tier_;
  const ColourNames& names_;
  std::map<uint32_t, std::string> fgCache_, bgCache_;
};

// A count of 1 is the default of the cursor and erase sequences that use this, so it is left out:
// ESC [ C moves one column.
std::string Number(int n) {
  return n == 1 ? "" : std::to_string(n);
}

// The shortest cursor move between two 0-based positions (autowrap off, no scrolling).
std::string Move(int fromCol, int fromRow, int toCol, int toRow) {
  if (fromCol == toCol && fromRow == toRow) return "";
  std::string best;
  auto offer = [&](std::string s) {
    if (best.empty() || s.size() < best.size()) best = std::move(s);
  };
  {
    // Row and column 1 are defaults and can be omitted: the top left corner is ESC [ H, and row 0,
    // column 4 is ESC [ ;5H.
    std::string cup = "\x1b[";
    if (toRow != 0) cup += std::to_string(toRow + 1);
    if (toCol != 0) cup += ";" + std::to_string(toCol + 1);
    offer(cup + "H");
  }
  std::vector<std::string> vertical;
  const int dr = toRow - fromRow;
  if (dr == 0) vertical.push_back("");
  // Line feeds are counted as keeping the column, so the terminal must not turn them into CR LF.
  // For one row down a line feed is 1 byte against 3 for ESC [ B.
  if (dr > 0) {
    vertical.push_back(std::string(dr, '\n'));
    vertical.push_back("\x1b[" + Number(dr) + "B");
  }
  if (dr < 0) vertical.push_back("\x1b[" + Number(-dr) + "A");
  if (dr != 0) vertical.push_back("\x1b[" + std::to_string(toRow + 1) + "d");
  std::vector<std::string> horizontal;
  const int dc = toCol - fromCol;
  if (dc == 0) horizontal.push_back("");
  if (dc > 0) horizontal.push_back("\x1b[" + Number(dc) + "C");
  if (dc < 0) {
    horizontal.push_back(std::string(-dc, '\b'));
    horizontal.push_back("\x1b[" + Number(-dc) + "D");
  }
  if (toCol == 0) horizontal.push_back("\r");
  // Returning to column 0 and stepping right doesn't depend on the old column; for column 1 it is
  // ESC [ C after the CR.
  if (toCol > 0) horizontal.push_back("\r\x1b[" + Number(toCol) + "C");
  horizontal.push_back(toCol == 0 ? "\x1b[G" : "\x1b[" + std::to_string(toCol + 1) + "G");
  // The two parts are independent, so each vertical form is tried with each horizontal one. An
  // unchanged row or column contributes an empty form.
  for (const auto& v : vertical)
    for (const auto& h : horizontal) offer(v + h);
  return best;
}

// What later costs depend on: two paths that reach the same cursor and pen are interchangeable
// from there, so only the cheaper is kept.
struct StateKey {
  int cursor;  // row * 80 + column
  ShownPen pen;
  bool operator<(const StateKey& o) const {
    return std::tie(cursor, pen.fg, pen.bg, pen.attrs) <
           std::tie(o.cursor, o.pen.fg, o.pen.bg, o.pen.attrs);
  }
};
// The best known path to a state. `piece` holds just the bytes of its last step; `fromStep` and
// `from` name the state before it, and `runs` counts cursor moves before writes, plus erases.
struct Node {
  size_t cost = SIZE_MAX;
  int runs = 0;
  int fromStep = -1;
  StateKey from{};
  std::string piece;
};

// With autowrap off the cursor stays in the last column: index 10 leads to 11, but 79 stays 79.
int After(int index) {  // where the cursor stands after writing the cell at `index`
  return index % kColumns == kColumns - 1 ? index : index + 1;
}

}  // namespace

namespace {
// Takes the colour by value because the conversion rewrites it in place. Indexed and default
// colours become plain 0xRRGGBB, so they can be compared with the cells' colours.
uint32_t Rgb(VTermScreen* screen, VTermColor c) {
  vterm_screen_convert_color_to_rgb(screen, &c);
  return (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
}
}  // namespace

// Reads the colours the terminal would show for each index and for its defaults; Encoder uses them
// to find a short code that gives exactly the same RGB.
ColourNames ColourNamesOf(VTerm* vt) {
  VTermScreen* screen = vterm_obtain_screen(vt);
  ColourNames n;
  for (int i = 0; i < 256; ++i) {
    VTermColor c;
    vterm_color_indexed(&c, static_cast<uint8_t>(i));
    n.palette[i] = Rgb(screen, c);
  }
  VTermColor fg, bg;
  vterm_state_get_default_colors(vterm_obtain_state(vt), &fg, &bg);
  n.defaultFg = Rgb(screen, fg);
  n.defaultBg = Rgb(screen, bg);
  return n;
}

// Gives the cursor and pen as the terminal stands now. Call it before the update's bytes are fed
// in, as the first move and pen change are worked out from here.
FloorStart StartOf(VTerm* vt) {
  VTermState* state = vterm_obtain_state(vt);
  VTermScreen* screen = vterm_obtain_screen(vt);
  FloorStart s;
  VTermPos pos;
  vterm_state_get_cursorpos(state, &pos);
  s.row = pos.row;
  s.column = pos.col;
  VTermValue v;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  s.pen.fg = Rgb(screen, v.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  s.pen.bg = Rgb(screen, v.color);
  const std::pair<VTermAttr, uint16_t> flags[] = {{VTERM_ATTR_BOLD, 1},
                                                  {VTERM_ATTR_UNDERLINE, 2},
                                                  {VTERM_ATTR_ITALIC, 8},
                                                  {VTERM_ATTR_BLINK, 16},
                                                  {VTERM_ATTR_REVERSE, 32}};
  for (const auto& [attr, bit] : flags) {
    vterm_state_get_penattr(state, attr, &v);
    // libvterm gives underline as a number, for its several styles, and the other four as
    // booleans; any underline style sets the one bit.
    if (attr == VTERM_ATTR_UNDERLINE ? v.number != 0 : v.boolean) s.pen.attrs |= bit;
  }
  return s;
}

// Two blanks match whatever their foreground or bold, but italic or blink must still agree. This
// decides both what needs an update and whether a replay passes.
bool SameToTheEye(const ShownCell& a, const ShownCell& b) {
  if (IsBlank(a) && IsBlank(b)) return a.bg == b.bg && (a.attrs & ~kBold) == (b.attrs & ~kBold);
  return a == b;
}

FloorResult CheapestUpdate(const ShownScreen& before, const ShownScreen& after,
                           const FloorStart& start, FloorTier tier, const ColourNames& names) {
  std::vector<int> changed;
  for (int i = 0; i < kRows * kColumns; ++i)
    if (!SameToTheEye(before[i], after[i])) changed.push_back(i);
  // Equal screens cost no bytes, even if the cursor or pen would differ; neither is part of the
  // goal.
  if (changed.empty()) return {};

  Encoder enc(tier, names);
  const size_t k = changed.size();
  // steps[s] holds the states in which the first s changed cells are right. Each offer goes to a
  // later step, so a step's nodes are final once it is expanded, and back links to them stay true.
  std::vector<std::map<StateKey, Node>> steps(k + 1);
  steps[0][{start.row * kColumns + start.column, start.pen}] = Node{0, 0, -1, {}, ""};

  auto offer = [&](size_t step, const StateKey& key, size_t cost, int runs, int fromStep,
                   const StateKey& from, std::string piece) {
    auto& slot = steps[step][key];
    if (cost < slot.cost) slot = Node{cost, runs, fromStep, from, std::move(piece)};
  };
  // A blank run can be erased when the cells it covers all end up blank on one background.
  auto erasable = [&](int i, const ShownPen& pen) {
    // An erase leaves spaces in the pen's background without attributes, so a blank in another
    // background, or with italic or blink, ends the run.
    return IsBlank(after[i]) && after[i].bg == pen.bg && (after[i].attrs & ~kBold) == 0;
  };

  for (size_t s = 0; s < k; ++s) {
    // Keep the search small: the cheapest states only.
    std::vector<std::pair<StateKey, Node>> states(steps[s].begin(), steps[s].end());
    std::sort(states.begin(), states.end(),
              [](const auto& a, const auto& b) { return a.second.cost < b.second.cost; });
    // States beyond the 48 cheapest are not extended, which bounds the time but can miss a path
    // that starts dear and ends cheap. Sorting works on a copy; steps[s] stays whole for the walk
    // back.
    if (states.size() > 48) states.resize(48);
    const int target = changed[s];
    const int tRow = target / kColumns, tCol = target % kColumns;
    const Need need = NeedOf(after[target]);
    const std::string glyph = Glyph(after[target].ch);
    for (const auto& [key, node] : states) {
      const int cRow = key.cursor / kColumns, cCol = key.cursor % kColumns;
      // Move there, then write.
      const std::string move = Move(cCol, cRow, tCol, tRow);
      // Each way leaves its own pen, so each becomes a state of its own: a dearer change now may
      // save bytes on later cells.
      for (auto& [pen, sgr] : enc.Ways(key.pen, need)) {
        std::string piece = move + sgr + glyph;
        offer(s + 1, {After(target), pen}, node.cost + piece.size(), node.runs + !move.empty(),
              static_cast<int>(s), key, piece);
      }
      // Or rewrite the unchanged cells in between, when they are on the same row just ahead.
      if (cRow == tRow && cCol < tCol && tCol - cCol <= 12) {
        std::string piece;
        ShownPen pen = key.pen;
        for (int i = key.cursor; i < target; ++i) {
          const Need n = NeedOf(after[i]);
          if (!Fits(pen, n)) {
            // Inside the gap just the shortest pen change is followed, rather than every pen, to
            // keep the number of states down.
            auto ways = enc.Ways(pen, n);
            auto best = std::min_element(ways.begin(), ways.end(), [](auto& a, auto& b) {
              return a.second.size() < b.second.size();
            });
            piece += best->second;
            pen = best->first;
          }
          piece += Glyph(after[i].ch);
        }
        for (auto& [to, sgr] : enc.Ways(pen, need)) {
          std::string p = piece + sgr + glyph;
          offer(s + 1, {After(target), to}, node.cost + p.size(), node.runs, static_cast<int>(s),
                key, p);
        }
      }
      // Or erase a blank run from here: ECH over the run, or EL to the end of the row.
      Need blank{{0, after[target].bg, 0}, true};
      // The erase can't produce a visible character or an attribute, so such a target is left to
      // the writing ways above.
      if (!IsBlank(after[target]) || (after[target].attrs & ~kBold) != 0) continue;
      for (auto& [pen, sgr] : enc.Ways(key.pen, blank)) {
        if ((pen.attrs & ~kBold) != 0) continue;
        int end = target;  // last cell the erase covers
        size_t last = s;   // last changed cell within it
        for (int i = target; i < (tRow + 1) * kColumns && erasable(i, pen); ++i) {
          end = i;
          // With changed cells 100, 101 and 104 and blanks between, erases of 1, 2 and 5 cells are
          // offered, settling one, two and three changes. Stopping early is offered too, as the
          // rest may be cheaper another way.
          if (last + 1 < k && changed[last + 1] == i) ++last;
          if (last < k && changed[last] == i) {
            const std::string piece = move + sgr + "\x1b[" + Number(end - target + 1) + "X";
            // An erase doesn't move the cursor, so the new state stands at `target`, not past the
            // run.
            offer(last + 1, {target, pen}, node.cost + piece.size(), node.runs + 1,
                  static_cast<int>(s), key, piece);
          }
        }
        // If the run reaches the last column, ESC [ K does it in 3 bytes; 70 cells by count would
        // take 5.
        if (end == (tRow + 1) * kColumns - 1) {
          const std::string piece = move + sgr + "\x1b[K";
          offer(last + 1, {target, pen}, node.cost + piece.size(), node.runs + 1,
                static_cast<int>(s), key, piece);
        }
      }
    }
  }

  // Any final cursor and pen will do, so the cheapest state of the last step wins.
  auto best = std::min_element(steps[k].begin(), steps[k].end(),
                               [](auto& a, auto& b) { return a.second.cost < b.second.cost; });
  std::vector<std::string> pieces;
  int step = static_cast<int>(k);
  StateKey key = best->first;
  const int runs = best->second.runs;
  // Walks back to step 0, the start, which has no piece. An erase may jump several steps at once.
  // The pieces come out last first and are joined in reverse below.
  while (step > 0) {
    const Node& n = steps[step][key];
    pieces.push_back(n.piece);
    step = n.fromStep;
    key = n.from;
  }
  FloorResult r;
  r.runs = runs;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) r.bytes += *it;
  // More than one run is wrapped so that the terminal can show them together. The marks add 16
  // bytes on top of the cost the search compared.
  if (runs > 1) r.bytes = std::string(kSyncBegin) + r.bytes + std::string(kSyncEnd);
  return r;
}

// Rebuilds `before` with the starting cursor and pen on a new terminal, feeds it `bytes`, and
// tells whether the result looks like `after`.
bool ReplayShows(const ShownScreen& before, const FloorStart& start, const std::string& bytes,
                 const ShownScreen& after) {
  VTerm* vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  auto rgb = [](uint32_t c) {
    return std::to_string(c >> 16) + ";" + std::to_string((c >> 8) & 0xFF) + ";" +
           std::to_string(c & 0xFF);
  };
  auto sgr = [&](const ShownPen& p) {
    std::string s = "\x1b[0;38;2;" + rgb(p.fg) + ";48;2;" + rgb(p.bg);
    for (const auto& a : kAttrCodes)
      if (p.attrs & a.bit) s += std::string(";") + a.on;
    return s + "m";
  };
  // Autowrap must be off as After assumes; otherwise a character following one in the last column
  // would land on the next row.
  std::string paint = "\x1b[?7l";
  for (int i = 0; i < kRows * kColumns; ++i) {
    const ShownCell& c = before[i];
    paint += "\x1b[" + std::to_string(i / kColumns + 1) + ";" + std::to_string(i % kColumns + 1) +
             "H" + sgr({c.fg, c.bg, c.attrs});
    tks::AppendUtf8(paint, c.ch);
  }
  // Painting leaves the cursor and pen at the last cell, so both are put back to the start before
  // the update, whose moves and pen changes are relative to them.
  paint += "\x1b[" + std::to_string(start.row + 1) + ";" + std::to_string(start.column + 1) + "H" +
           sgr(start.pen);
  vterm_input_write(vt, paint.data(), paint.size());
  // Short colour codes in `bytes` are resolved by this new terminal's own palette and defaults,
  // while the painted cells carry direct RGB.
  vterm_input_write(vt, bytes.data(), bytes.size());
  const ShownScreen shown = ScreenOf(screen);
  bool same = true;
  for (int i = 0; i < kRows * kColumns && same; ++i) same = SameToTheEye(shown[i], after[i]);
  vterm_free(vt);
  return same;
}

}  // namespace perf
