#pragma once
// The last text screen, written to the normal screen as the program leaves, so what it said
// last (the exit report) stays above the shell prompt: the rows up to the last one with
// something on it, or up to the cursor's row when that is further down, in their colours.

#include <string>

#include "console/backend.h"
#include "console/terminal/render_style.h"

namespace tks {

void AppendExitScreen(const Display& display, const RenderStyle& style, std::string& out);

}  // namespace tks
