/*
 * Decides whether a path can be shown as a song and, if so, under which names. Cheap checks on the
 * file's status come first, then the path is resolved and the file is opened through a HostDisk
 * for the text test. The first check that fails fills `refusal` and ends the work.
 */
#include "console/host_song_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/host_disk.h"
#include "console/text_test.h"

namespace tks {

namespace {

constexpr off_t kLargestFile = 500000;

}  // namespace

HostFileCheck CheckHostTextFile(const std::string& path) {
  HostFileCheck out;
  struct stat st;
  // stat follows links, so a link is judged by the file it leads to.
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    out.refusal = errno == EACCES ? "permission denied" : "no such file";
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.refusal = "is a folder";
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.refusal = "is not a regular file";
    return out;
  }
  if (st.st_size > kLargestFile) {
    out.refusal = "is larger than 500000 bytes";
    return out;
  }
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) {
    out.refusal = "cannot be read";
    return out;
  }
  out.absolute = resolved;
  const size_t slash = out.absolute.rfind('/');
  // For "/song.txt" the slash is at 0 and the cut would give an empty folder, hence "/".
  const std::string folder = slash == 0 ? "/" : out.absolute.substr(0, slash);
  HostDisk disk({"/"}, folder);
  if (disk.OpenHostTextFile(out.absolute) != 0) {
    out.refusal = "cannot be read";
    return out;
  }
  const bool text = PassesTextTest(disk);
  // Closed before the verdict is looked at, so a refused file is not left open.
  disk.CloseTextFile();
  if (!text) {
    out.refusal = "is not a text file";
    return out;
  }
  out.shortName = disk.ShortNameIn(folder, out.absolute.substr(slash + 1));
  // A name the folder listing does not give (a link elsewhere, a hidden entry) shows as given.
  if (out.shortName.empty()) out.shortName = out.absolute.substr(slash + 1);
  return out;
}

}  // namespace tks
