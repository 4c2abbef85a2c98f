/*
 * Cuts names and paths to the fixed widths of a selector row. NameField and ExtField both limit
 * the path to 67 characters and pass it to SplitPath, so the two columns come from the same split.
 * Lengths are counted in bytes, which fits CP866's one byte per character.
 */
#include "files/path_routines.h"

#include <algorithm>

namespace tks {

namespace {
constexpr size_t kPathMax = 67, kNameMax = 8, kExtMax = 4;

std::string Cut(std::string_view s, size_t n) {
  return std::string(s.substr(0, n));
}

bool IsDrivePath(std::string_view p) {
  return p.size() >= 3 && p[1] == ':' && p[2] == '\\';
}
}  // namespace

std::string LowerStr(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

std::string CharStr(char c, int n) {
  // The clamp comes before the cast, since a negative n would otherwise turn into a huge size.
  return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), c);
}

std::string RightStr(std::string_view s, int n) {
  if (n <= 0 || s.empty()) return {};
  const size_t k = std::min(static_cast<size_t>(n), s.size());
  return std::string(s.substr(s.size() - k));
}

std::string PadRight(std::string_view s, int n, char c) {
  const size_t width = static_cast<size_t>(std::clamp(n, 0, 255));
  std::string out = Cut(s, width);
  out.resize(width, c);
  return out;
}

PathParts SplitPath(std::string_view path) {
  const size_t sep = path.find_last_of("\\:");
  const size_t restStart = sep == std::string_view::npos ? 0 : sep + 1;
  const std::string_view rest = path.substr(restStart);
  // The first dot splits, not the last: "C:\DIR\a.b.txt" gives "C:\DIR\", "a" and ".b.t".
  const size_t dot = rest.find('.');
  PathParts parts;
  parts.dir = Cut(path.substr(0, restStart), kPathMax);
  parts.name = Cut(rest.substr(0, dot), kNameMax);
  parts.ext = dot == std::string_view::npos ? std::string() : Cut(rest.substr(dot), kExtMax);
  return parts;
}

std::string NameField(std::string_view path) {
  path = path.substr(0, std::min(path.size(), kPathMax));
  const PathParts parts = SplitPath(path);
  // For ".." the name part is empty, so the column shows the extension part, which is "..".
  std::string field = !IsBlank(parts.name)  ? parts.name
                      : !IsBlank(parts.ext) ? parts.ext
                                            : CharStr(' ', 8);
  if (IsDrivePath(path)) field = Cut(path, 8);
  return field;
}

std::string ExtField(std::string_view path) {
  path = path.substr(0, std::min(path.size(), kPathMax));
  const PathParts parts = SplitPath(path);
  if (IsBlank(parts.name)) return CharStr(' ', 4);
  // Padding to 4 first makes the last 3 characters exactly what follows the dot: "a.c" gives ".c
  // " and then "c  ".
  return RightStr(PadRight(parts.ext, 4, ' '), 3);
}

}  // namespace tks
