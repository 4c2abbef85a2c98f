#pragma once
// The diffing renderer: it remembers what the terminal shows and turns the next grid of cells
// into the fewest bytes it finds that make the terminal show it. Pure: it only builds bytes.
//
// A frame that touches more than one run of cells is wrapped in the synchronized-output marks
// (ESC[?2026h ... ESC[?2026l) so terminals that know them show it whole; a single run is one
// short write that needs no wrapping.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/terminal/cell_grid.h"
#include "console/terminal/render_style.h"

namespace tks {

class Renderer {
 public:
  explicit Renderer(RenderStyle style = {}) { SetStyle(style); }

  // Where the canvas's top-left cell sits on the terminal (0-based), the terminal's width, and
  // how many of the canvas's rows the terminal has room for (the rows below are left out).
  // Changing any of them repaints everything on the next frame.
  void Place(int originColumn, int originRow, int terminalColumns, int shownRows = kRows);
  // The terminal shows something we do not know (start, resize, resume): the next frame clears
  // it and paints every cell.
  void Invalidate();
  // Appends the bytes for the next frame to `out`; nothing when the terminal already shows it.
  // `cells` may name the only cells that can differ from the last frame: the others are passed
  // by unread. Null: any cell may.
  void Frame(const CellGrid& next, const CursorState& cursor, std::string& out,
             const CellMasks* cells = nullptr);
  // The same bytes, in the renderer's own buffer: valid until the next frame.
  std::string_view Frame(const CellGrid& next, const CursorState& cursor,
                         const CellMasks* cells = nullptr);

  // Asks the processor to bring in the cells the terminal shows on `row` (0-based), which the
  // next frame compares; it changes nothing.
  void Prefetch(int row) const { PrefetchRow(shown_, row, false); }
  const RenderStyle& Style() const { return style_; }
  // False until a frame has painted the whole canvas since the last Invalidate.
  bool Valid() const { return valid_; }
  void SetStyle(RenderStyle style);

 private:
  // The writers below put their bytes at `p` and return the end; the frame's buffer has room.
  char* MoveTo(int column, int row, char* p);  // 0-based terminal position
  char* Move(int column, int row, char* p);    // the same, from elsewhere
  // `fgFree`: the cell is a blank, whose foreground does not show.
  char* SetPen(uint32_t fg, uint32_t bg, bool fgFree, char* p) {
    // Most cells of a run are in the pen of the cell before.
    return fg == penFg_ && bg == penBg_ ? p : ChangePen(fg, bg, fgFree, p);
  }
  char* SetPen(const TermCell& c, char* p) {
    return c.Fg() == penFg_ && c.Bg() == penBg_ ? p : ChangePen(c.Fg(), c.Bg(), Blank(c), p);
  }
  char* ChangePen(uint32_t fg, uint32_t bg, bool fgFree, char* p);
  char* PutColour(uint32_t token, bool foreground, char* p) {
    const CachedColour& slot = colours_[ColourSlot(token, foreground)];
    const CachedColour& c =
        slot.token == ColourKey(token, foreground) ? slot : CacheColour(token, foreground);
    // The whole slot is copied, a fixed size the compiler moves at once; only `size` counts.
    std::memcpy(p, c.parameters, sizeof c.parameters);
    return p + c.size;
  }
  char* PutGlyph(const TermCell& c, char* p) const {
    const Glyph& g = glyphs_[c.Glyph()];
    std::memcpy(p, g.bytes, sizeof g.bytes);
    return p + g.size;
  }
  // The frame's buffer with room for `more` bytes after the first `used`; where they go.
  char* Room(size_t used, size_t more) {
    return body_.size() < used + more ? Grow(used + more) + used : body_.data() + used;
  }
  char* Grow(size_t size);
  // The cells of `row` that look other than the terminal shows them: of all, or of `maybe`.
  CellMask Changed(const CellGrid& next, int row) const;
  // Of `maybe`, whose cells the terminal is taken to show as `next` from now on.
  CellMask TakeChanged(const CellGrid& next, int row, const CellMask& maybe);
  // Brings the cursor to the changed cell `col` of the row `line` (the terminal's row `tr`), by
  // a move or by writing the unchanged cells on the way again.
  char* Reach(const TermCell* line, int col, int tr, int& runs, char* p);
  // The run of blanks from `col` of `line` erased in one sequence, where that is the shortest
  // way: the end of its bytes and how many cells it erased (none: nothing is written).
  struct Erased {
    char* p;
    int cells;
  };
  Erased Erase(const TermCell* line, const CellMask& changed, int col, char* p);
  bool Blank(const TermCell& c) const;
  // Two cells look the same: equal, or blanks on one background.
  bool Same(const TermCell& a, const TermCell& b) const;

  RenderStyle style_;
  // The style's glyph bytes of every CP866 byte, and which of them are blanks, looked up once.
  struct Glyph {
    char bytes[4];
    uint8_t size;
  };
  std::array<Glyph, 256> glyphs_{};
  std::array<bool, 256> blank_{};
  // The SGR parameters of the colour tokens met so far (foreground and background apart).
  struct CachedColour {
    uint32_t token = 0xFFFFFFFF;
    uint8_t size = 0;
    char parameters[16] = {};  // "38;2;255;255;255" at the longest
  };
  std::array<CachedColour, 64> colours_{};
  static uint32_t ColourKey(uint32_t token, bool foreground) {
    return token ^ (foreground ? 0x80000000u : 0);
  }
  static size_t ColourSlot(uint32_t token, bool foreground) {
    return (ColourKey(token, foreground) * 2654435761u) >> 26;
  }
  const CachedColour& CacheColour(uint32_t token, bool foreground);  // from now on in its slot
  CellGrid shown_{};
  std::string body_;  // the frame's buffer, kept for its size
  // The frame with the ASCII pair forms, made for an ASCII terminal only: 24 KB that no other
  // terminal's start-up needs to touch.
  std::unique_ptr<CellGrid> ascii_;
  bool valid_ = false;
  int originColumn_ = 0, originRow_ = 0, terminalColumns_ = kColumns, shownRows_ = kRows;
  // The terminal's cursor and pen as our bytes left them; -1 / kUnknown when not known.
  int atColumn_ = -1, atRow_ = -1;
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;
  uint32_t penFg_ = kUnknown, penBg_ = kUnknown;
  bool cursorShown_ = true;
  bool cursorKnown_ = false;
};

// The SGR parameters of a colour token (foreground or background), appended to `out`.
void AppendColourParameters(uint32_t token, bool foreground, std::string& out);
// The whole SGR sequence of a kMono token: the attributes alone, on the terminal's colours.
void AppendMonoPen(uint32_t token, std::string& out);

}  // namespace tks
