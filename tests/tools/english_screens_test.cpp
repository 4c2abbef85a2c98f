// The screens in English: each is kept as a golden screen, and each keeps the Russian screen's
// layout, cell for cell: the same attribute everywhere, so only the words differ. The help
// screen alone adds text, the suffixes in today's names beside its key lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screenshot/scenes.h"
#include "support/golden_screen.h"
#include "support/screen_cells.h"

namespace tks {
namespace {

std::string SongFolder() {
  const char* source = std::getenv("TKS_SOURCE_DIR");
  return std::string(source ? source : ".") + "/docs/songs";
}

uint8_t Ch(const Display& d, int column, int row) {
  return CellChar(d.cells, column, row);
}
uint8_t At(const Display& d, int column, int row) {
  return CellAttr(d.cells, column, row);
}

TEST(EnglishScreens, KeepTheRussianLayoutCellForCell) {
  struct Case {
    const char* scene;
    bool words;  // the screen has Russian words, so some characters must differ
  };
  const Case cases[] = {{"help", true}, {"main", true},     {"chord-names", true},
                        {"neck", true}, {"selector", true}, {"viewer", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Scene* scene = FindScene(c.scene);
    ASSERT_NE(scene, nullptr);
    const Display ru = RunScene(*scene, SongFolder(), {Language::Russian, false});
    const Display en = RunScene(*scene, SongFolder(), {Language::English, false});
    EXPECT_SCREEN_MATCHES(en.cells, std::string("tools/golden/") + c.scene + ".en.txt");
    int differing = 0;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        differing += Ch(ru, column, row) != Ch(en, column, row);
        const bool suffixLegend =
            c.scene == std::string("help") && column >= 49 && row >= 5 && row <= 14;
        if (suffixLegend) continue;
        EXPECT_EQ(At(ru, column, row), At(en, column, row))
            << "column " << column << " row " << row;
      }
    EXPECT_EQ(differing > 0, c.words) << differing << " cells differ";
  }
}

}  // namespace
}  // namespace tks
