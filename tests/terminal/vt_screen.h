#pragma once
// A libvterm screen to feed renderer output into and read back, cell by cell.

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tks::test {

class VtScreen {
 public:
  VtScreen(int columns = 80, int rows = 25) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~VtScreen() { vterm_free(vt_); }
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // 0-based terminal position.
  VTermScreenCell RawCell(int column, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return c;
  }
  char32_t Glyph(int column, int row) const {
    const char32_t g = RawCell(column, row).chars[0];
    return g == 0 ? U' ' : g;
  }
  // The colours as RGB 0xRRGGBB, palette entries resolved.
  uint32_t Rgb(VTermColor c) const {
    vterm_screen_convert_color_to_rgb(screen_, &c);
    return (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
  }
  VTermPos Cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace tks::test
