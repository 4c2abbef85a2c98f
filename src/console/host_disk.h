#pragma once
// The host's file system seen as DOS drives: C: is "/", D: the home folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace tks {

class HostDisk {
 public:
  HostDisk(std::vector<std::string> driveRoots, std::string startDirectory);
  ~HostDisk();

  long long DriveSize(int drive);
  int FindFirstEntry(std::string_view pattern, uint8_t attributes, SearchEntry& entry);
  int FindNextEntry(SearchEntry& entry);
  int ChangeDirectory(std::string_view path);
  int OpenTextFile(std::string_view name);
  bool TextFileEnded();
  uint8_t ReadTextChar();
  std::string ReadTextLine(int maxChars);
  void CloseTextFile();

 private:
  std::vector<std::string> roots_;  // host folder of C:, D:, ...
  std::string current_;
};

}  // namespace tks
