/*
 * Defines a getdents64 that compares the open folder's device and inode with those last armed, so
 * opening still succeeds and only fetching entries fails.
 */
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
  // The folder must exist by now: a path that cannot be looked up disarms the failure, as an empty
  // one does.
  failing = !path.empty() && stat(path.c_str(), &st) == 0;
  failingDevice = failing ? st.st_dev : 0;
  failingInode = failing ? st.st_ino : 0;
}

}  // namespace tks::testing

extern "C" ssize_t getdents64(int fd, void* buffer, size_t length) {
  using Getdents = ssize_t (*)(int, void*, size_t);
  static const auto real = reinterpret_cast<Getdents>(dlsym(RTLD_NEXT, "getdents64"));
  struct stat st;
  if (tks::testing::failing && fstat(fd, &st) == 0 && st.st_dev == tks::testing::failingDevice &&
      st.st_ino == tks::testing::failingInode) {
    errno = EACCES;
    return -1;
  }
  return real(fd, buffer, length);
}
