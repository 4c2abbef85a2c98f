#pragma once
// Small shell helpers of the end-to-end tests: run a command and take its output, quote a word
// for the shell, read a whole file, look at a process.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tks::test {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    pclose(f);
  }
  return out;
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The first child of process `pid`, or 0.
inline int FirstChild(int pid) {
  const std::string p = std::to_string(pid);
  return std::atoi(ReadWholeFile("/proc/" + p + "/task/" + p + "/children").c_str());
}

// The state letter of process `pid` as /proc shows it ('T' stopped, 'S' sleeping...), or 0.
inline char ProcessState(int pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : 0;
}

}  // namespace tks::test
