#pragma once
// The disk work of the selector and the viewer, as the in-process and the whole-command disk
// figures both run it.

#include <string>

#include "console/console.h"

namespace perf {

// The selector's listing: the whole directory search of the current directory.
inline int ListCurrentDirectory(tks::Console& con) {
  tks::SearchEntry e;
  int n = 0;
  for (int r = con.FindFirstEntry("*.*", 0x3F, e); r == 0; r = con.FindNextEntry(e)) ++n;
  return n;
}

// The viewer's loading: the file read line by line, at most `maxLines` of them.
inline int LoadTextLines(tks::Console& con, const std::string& name, int maxLines) {
  if (con.OpenTextFile(name) != 0) return -1;
  int n = 0;
  while (!con.TextFileEnded() && n < maxLines) {
    con.ReadTextLine(255);
    ++n;
  }
  con.CloseTextFile();
  return n;
}

}  // namespace perf
