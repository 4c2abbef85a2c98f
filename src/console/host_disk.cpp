#include "console/host_disk.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

namespace tks {

HostDisk::HostDisk(std::vector<std::string> driveRoots, std::string startDirectory)
    : roots_(std::move(driveRoots)), current_(std::move(startDirectory)) {
  if (roots_.empty()) {
    roots_.push_back("/");
    const char* home = std::getenv("HOME");
    if (home && *home && std::string_view(home) != "/") roots_.push_back(home);
  }
  if (current_.empty()) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) current_ = buffer;
  }
}

HostDisk::~HostDisk() = default;

long long HostDisk::DriveSize(int drive) {
  const int index = drive - 3;  // drive 3 is C:
  if (index < 0 || index >= static_cast<int>(roots_.size())) return -1;
  struct statvfs fs;
  if (statvfs(roots_[index].c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_blocks) * static_cast<long long>(fs.f_frsize);
}

// The directory search and text files arrive with the file browser.
int HostDisk::FindFirstEntry(std::string_view, uint8_t, SearchEntry&) {
  return 18;
}
int HostDisk::FindNextEntry(SearchEntry&) {
  return 18;
}
int HostDisk::ChangeDirectory(std::string_view) {
  return 3;
}
int HostDisk::OpenTextFile(std::string_view) {
  return 2;
}
bool HostDisk::TextFileEnded() {
  return true;
}
uint8_t HostDisk::ReadTextChar() {
  return 0x1A;
}
std::string HostDisk::ReadTextLine(int) {
  return {};
}
void HostDisk::CloseTextFile() {}

}  // namespace tks
