#pragma once
// A console display kept in a file, so that a picture can be drawn of a screen that another
// program (a test driving a session) got to: the video mode, blinking, the cursor, the 4000
// bytes of cells, and in graphics mode the frame and the palette.

#include <optional>
#include <string>

#include "console/backend.h"

namespace tks {

bool WriteDisplayFile(const std::string& path, const Display& display, std::string& error);
std::optional<Display> ReadDisplayFile(const std::string& path, std::string& error);

}  // namespace tks
