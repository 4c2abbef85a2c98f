#pragma once
// A text file named on the command line, checked before the screen is taken: it must be a
// regular file of at most 500000 bytes that reads as text, as the file selector would accept it.

#include <string>

namespace tks {

struct HostFileCheck {
  std::string refusal;    // why the file cannot be shown ("no such file", ...); empty when it can
  std::string absolute;   // the path made absolute, so a later change of folder cannot lose it
  std::string shortName;  // NAME.EXT as the file selector lists it
};

HostFileCheck CheckHostTextFile(const std::string& path);

}  // namespace tks
