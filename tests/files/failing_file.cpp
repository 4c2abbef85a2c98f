#include "files/failing_file.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tks::testing {
namespace {
bool failing = false;
dev_t failingDevice = 0;
ino_t failingInode = 0;
uint64_t failingFrom = 0;
}  // namespace

void FailReadingFrom(const std::string& path, uint64_t offset) {
  struct stat st;
  failing = !path.empty() && stat(path.c_str(), &st) == 0;
  failingDevice = failing ? st.st_dev : 0;
  failingInode = failing ? st.st_ino : 0;
  failingFrom = offset;
}

}  // namespace tks::testing

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static const auto real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
  struct stat st;
  if (tks::testing::failing && offset >= 0 &&
      static_cast<uint64_t>(offset) + length > tks::testing::failingFrom && fstat(fd, &st) == 0 &&
      st.st_dev == tks::testing::failingDevice && st.st_ino == tks::testing::failingInode) {
    errno = EIO;
    return -1;
  }
  return real(fd, buffer, length, offset);
}
