#pragma once
// The files the disk figures are measured on: a directory of many entries and text files of a
// given number of lines, written once into a scratch folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace perf {

// A directory of `entries` empty files whose names are too long for 8.3, so every one needs a
// short-name tail: the hard case for the alias generation. Kept when it is already complete.
inline void MakeDirectory(const std::string& dir, int entries) {
  namespace fs = std::filesystem;
  const std::string done = dir + "/.complete";
  if (fs::exists(done)) return;
  fs::create_directories(dir);
  char name[64];
  for (int i = 0; i < entries; ++i) {
    std::snprintf(name, sizeof name, "/tablature-%06d.txt", i);
    int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + dir + name);
    close(fd);
  }
  // The marker is a hidden file, which the selector leaves out of its list.
  int fd = open(done.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) close(fd);
}

// A DOS text file of `lines` lines ending in CR LF and `bytes` bytes in all: the line lengths
// differ by at most one, each is cut by the viewer to 80 characters. A file of that size is
// taken as already written.
inline void MakeTextFile(const std::string& path, int lines, long bytes) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == static_cast<uintmax_t>(bytes) && !ec) return;
  std::string text;
  text.reserve(static_cast<size_t>(bytes));
  const long body = bytes - 2L * lines;  // characters without the line ends
  if (lines <= 0 || body < 0) throw std::runtime_error("impossible text file size");
  static const std::string kWords =
      "Am  G  F  E   |--0--1--2--3--|  Hm7 E7 Am  / Dm G C  F  Hm7-5 E7 Am  "
      "la-la-la the river runs, the strings ring out over the water ";
  long written = 0;
  for (int l = 0; l < lines; ++l) {
    const long target = body * (l + 1) / lines;
    long len = target - written;
    for (long c = 0; c < len; ++c) text += kWords[static_cast<size_t>(written + c) % kWords.size()];
    written = target;
    text += "\r\n";
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

inline std::string ScratchFolder() {
  const char* env = std::getenv("TKS_BENCH_DATA");
  std::string dir =
      env && *env ? env : (std::filesystem::temp_directory_path() / "tks-bench").string();
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace perf
