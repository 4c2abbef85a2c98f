#pragma once
// The small text routines of the file selector: CP866 texts of limited length, and the split of
// a DOS path into folder, name and extension.

#include <string>
#include <string_view>

namespace tks {

// "A" to "Z" become "a" to "z"; every other character, Cyrillic letters included, stays.
std::string LowerStr(std::string_view s);
// True when s is empty or holds only blanks.
bool IsBlank(std::string_view s);
// n copies of c (n from 0 to 255).
std::string CharStr(char c, int n);
// The last n characters of s; all of s when n is larger; empty when n <= 0.
std::string RightStr(std::string_view s, int n);
// s followed by copies of c up to n characters; a longer s is cut to n.
std::string PadRight(std::string_view s, int n, char c);

struct PathParts {
  std::string dir;   // up to and including the last "\" or ":", at most 67 characters
  std::string name;  // up to the first "." of the rest, at most 8
  std::string ext;   // from that "." on, at most 4
};
PathParts SplitPath(std::string_view path);

// The name column of a selector row: the name part, else the extension part, else 8 blanks;
// a drive ("C:\") is shown as it is. At most 8 characters.
std::string NameField(std::string_view path);
// The extension column: 3 characters without the dot, or 4 blanks when there is no name.
std::string ExtField(std::string_view path);

}  // namespace tks
