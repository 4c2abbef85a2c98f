/*
 * Stands in for the C library's pread and compares the descriptor's device and inode with three
 * separately armed watches. They are tried in a fixed order: run a change, fail, serve other
 * content. The change goes first, so whatever it arms or rewrites already applies to the read that
 * triggered it.
 */
#include "files/failing_file.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tks::testing {
namespace {

struct WatchedFile {
  bool on = false;
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t offset = 0;
};

WatchedFile Watch(const std::string& path, uint64_t offset) {
  WatchedFile w;
  struct stat st;
  // The path is looked up once, here, so the file must already exist; a different file later moved
  // onto that name does not match.
  w.on = !path.empty() && stat(path.c_str(), &st) == 0;
  w.device = w.on ? st.st_dev : 0;
  w.inode = w.on ? st.st_ino : 0;
  w.offset = offset;
  return w;
}

bool Is(const WatchedFile& w, int fd) {
  struct stat st;
  return w.on && fstat(fd, &st) == 0 && st.st_dev == w.device && st.st_ino == w.inode;
}

WatchedFile failing;
WatchedFile changing;
int readsLeft = 0;  // reads taking in the changing offset before the change
std::function<void()> change;
WatchedFile serving;
std::string served;

}  // namespace

void FailReadingFrom(const std::string& path, uint64_t offset) {
  failing = Watch(path, offset);
}

void ServeInsteadOf(const std::string& path, std::string content) {
  serving = Watch(path, 0);
  served = std::move(content);
}

void ChangeBeforeReading(const std::string& path, uint64_t offset, int nth,
                         std::function<void()> changeOf) {
  changing = Watch(path, offset);
  readsLeft = nth - 1;
  change = std::move(changeOf);
}

}  // namespace tks::testing

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static const auto real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
  using namespace tks::testing;
  const auto from = static_cast<uint64_t>(offset);
  if (offset >= 0 && from <= changing.offset && changing.offset < from + length &&
      Is(changing, fd)) {
    if (readsLeft-- == 0) {
      changing.on = false;
      // Disarmed and moved out before the call, so the change may itself read the file or arm
      // another change.
      std::function<void()> run = std::move(change);
      run();
    }
  }
  // A read that crosses the offset fails whole: with offset 100, bytes 0 to 99 can be read, but
  // 101 bytes from 0 give EIO.
  if (offset >= 0 && from + length > failing.offset && Is(failing, fd)) {
    errno = EIO;
    return -1;
  }
  if (offset >= 0 && Is(serving, fd)) {
    const size_t n = from < served.size() ? std::min(length, served.size() - from) : 0;
    if (n > 0) std::memcpy(buffer, served.data() + from, n);
    return static_cast<ssize_t>(n);
  }
  return real(fd, buffer, length, offset);
}
