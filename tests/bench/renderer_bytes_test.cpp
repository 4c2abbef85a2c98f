// The renderer's bytes for the main screen's keys stay near the floor under them: replayed into
// an emulator, each frame is weighed against the cheapest sequence found for the same change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"
#include "floor.h"

namespace perf {
namespace {

using tks::ColourTier;

// The screens after each key of a mixed run: root changes, scrolls, the kind list, the neck.
std::vector<tks::Display> KeyScreens() {
  tks::SessionOptions options;
  options.timeOfDayStopped = true;
  tks::Session s(tks::RunTablaturoskope, options);
  s.press("Enter");
  std::vector<std::string> keys;
  for (const char* k : {"2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "1"})
    keys.push_back(k);
  for (int i = 0; i < 6; ++i) keys.push_back("Down");
  for (int i = 0; i < 6; ++i) keys.push_back("Up");
  for (int i = 0; i < 6; ++i) keys.push_back("F7");
  for (int i = 0; i < 3; ++i) keys.insert(keys.end(), {"F9", "Esc"});
  std::vector<tks::Display> screens;
  auto take = [&] {
    tks::Display d;
    d.view.cursorVisible = false;
    for (int row = 1; row <= tks::kRows; ++row)
      for (int col = 1; col <= tks::kColumns; ++col) {
        d.cells[((row - 1) * tks::kColumns + col - 1) * 2] = s.cell(col, row);
        d.cells[((row - 1) * tks::kColumns + col - 1) * 2 + 1] = s.attr(col, row);
      }
    screens.push_back(d);
  };
  take();
  for (const std::string& k : keys) {
    if (tks::KeyByName(k))
      s.press(k);
    else
      s.type(k);
    take();
  }
  return screens;
}

struct TierCase {
  const char* what;
  ColourTier tier;
  FloorTier floor;
  bool erase;
};

TEST(RendererBytes, KeysCostLittleMoreThanTheFloor) {
  const std::vector<tks::Display> screens = KeyScreens();
  for (const TierCase& t :
       {TierCase{"truecolor", ColourTier::TrueColour, FloorTier::TrueColour, false},
        TierCase{"256 colours", ColourTier::Indexed256, FloorTier::Indexed256, false},
        TierCase{"16 colours, erasing blanks", ColourTier::Ansi16, FloorTier::Ansi16, true}}) {
    SCOPED_TRACE(t.what);
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    const ColourNames names = ColourNamesOf(vt);
    tks::Renderer renderer({t.tier, tks::Charset::Utf8, t.erase});
    size_t ours = 0, floor = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
      tks::CellGrid grid;
      tks::ComposeText(screens[i], t.tier, true, grid);
      const ShownScreen before = ScreenOf(screen);
      const FloorStart start = StartOf(vt);
      const std::string_view bytes = renderer.Frame(grid, {});
      vterm_input_write(vt, bytes.data(), bytes.size());
      if (i == 0) continue;  // the first frame paints everything, and is not a key's
      const ShownScreen after = ScreenOf(screen);
      ours += bytes.size();
      floor += CheapestUpdate(before, after, start, t.floor, names).bytes.size();
    }
    vterm_free(vt);
    // Within the goal for a key's bytes: 1.15 times the floor.
    EXPECT_GT(floor, 0u);
    EXPECT_LE(ours * 100, floor * 115) << ours << " bytes against the floor's " << floor;
  }
}

}  // namespace
}  // namespace perf
