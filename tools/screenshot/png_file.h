#pragma once
// Writing a picture as an 8-bit RGB PNG file.

#include <string>

#include "console/picture/cell_picture.h"

namespace tks {

// False, with the reason in `error`, when the file cannot be written.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace tks
