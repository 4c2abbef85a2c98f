#pragma once
// A program context on a headless console, with the catalogue filled, for drawing tests that
// call the board procedures directly.

#include "chords/catalogue.h"
#include "support/screen_fixture.h"

namespace tks {

struct BoardFixture : ScreenFixture {
  BoardFixture() { FillChordCatalogue(p.catalogue); }
};

}  // namespace tks
