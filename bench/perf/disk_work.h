#pragma once
// The disk work of the selector and the viewer, as the in-process and the whole-command disk
// figures both run it.

#include <string>

#include "app/start_up.h"
#include "console/console.h"
#include "files/entry_list.h"
#include "files/text_viewer.h"
#include "program/program.h"

namespace perf {

// The selector's listing of the current directory: the list filled and ordered. Gives Found.
inline int ListLikeSelector(tks::Program& p) {
  if (p.state.DriveCount == 0) p.state.DriveCount = tks::CountDrives(p);
  tks::EntryList list;
  const int found = tks::ListDirectory(p, list);
  tks::OrderEntries(p, list);
  return found;
}

// The viewer's loading of a file (at most 3,500 lines, one heap block each), and the release
// of its lines. Gives the number of lines loaded.
inline int LoadLikeViewer(tks::Program& p, const std::string& name) {
  tks::LineStore store;
  tks::LoadTextFile(p, store, name);
  const int lines = store.LineCount;
  tks::FreeLineStore(p, store);
  return lines;
}

// Every line of a file read through the console's text reading, with no stop at 3,500 lines:
// the cost of the reading itself over any length.
inline int ReadEveryLine(tks::Console& con, const std::string& name) {
  if (con.OpenTextFile(name) != 0) return -1;
  int n = 0;
  while (!con.TextFileEnded()) {
    con.ReadTextLine(255);
    ++n;
  }
  con.CloseTextFile();
  return n;
}

}  // namespace perf
