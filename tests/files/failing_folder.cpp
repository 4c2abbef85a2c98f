#include "files/failing_folder.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

namespace tks::testing {
namespace {
bool failing = false;
dev_t failingDevice = 0;
ino_t failingInode = 0;
}  // namespace

void FailReadingOf(const std::string& path) {
  struct stat st;
  failing = !path.empty() && stat(path.c_str(), &st) == 0;
  failingDevice = failing ? st.st_dev : 0;
  failingInode = failing ? st.st_ino : 0;
}

}  // namespace tks::testing

extern "C" dirent* readdir(DIR* dir) {
  using Readdir = dirent* (*)(DIR*);
  static const auto real = reinterpret_cast<Readdir>(dlsym(RTLD_NEXT, "readdir"));
  struct stat st;
  if (tks::testing::failing && fstat(dirfd(dir), &st) == 0 &&
      st.st_dev == tks::testing::failingDevice && st.st_ino == tks::testing::failingInode) {
    errno = EACCES;
    return nullptr;
  }
  return real(dir);
}
