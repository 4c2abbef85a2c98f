#include "files/entry_list.h"

#include <utility>

#include "files/path_routines.h"
#include "program/program.h"

namespace tks {

namespace {

constexpr size_t kNameMax = 12, kInfoMax = 9;
const std::string kBar = "\xB3";  // │

// Attribute bytes the list leaves out: hidden or system files without the archive bit, and
// the archive bit with hidden and system together. Other mixtures stay, volume labels too.
bool IsDroppedAttribute(uint8_t a) {
  switch (a) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x26:
    case 0x27:
    case 0x28:
      return true;
    default:
      return false;
  }
}

std::string PadLeft(std::string_view s, size_t n) {
  std::string out(s.size() < n ? n - s.size() : 0, ' ');
  out += s;
  return out;
}

// The console's search of "*.*" over every kind of entry in the current directory.
class ConsoleSearch : public EntrySearch {
 public:
  explicit ConsoleSearch(Console& con) : con_(con) {}
  int First(SearchEntry& e) override { return con_.FindFirstEntry("*.*", 0x3F, e); }
  int Next(SearchEntry& e) override { return con_.FindNextEntry(e); }
  int CountRemaining() override { return con_.CountRemainingEntries(); }

 private:
  Console& con_;
};

}  // namespace

int ListDirectory(Program& p, EntryList& list) {
  ConsoleSearch search(p.con);
  return ListDirectory(p.state.DriveCount, search, list);
}

int ListDirectory(int drives, EntrySearch& search, EntryList& list) {
  for (int i = 1; i <= 17; ++i) list[i] = DirEntry{};
  for (int i = 1; i <= drives && i <= kMaxEntries; ++i) {
    list[i].Name = std::string(1, static_cast<char>('C' + i - 1)) + ":\\";
    list[i].Info = SubDirMarker;
  }
  // Counted wide: a folder of a hundred thousand entries must not wrap the count.
  int count = drives;
  SearchEntry e;
  for (int rc = search.First(e); rc == 0; rc = search.Next(e)) {
    ++count;
    if (count > kMaxEntries) {
      // The list is full: whatever else the search holds is only counted.
      count += search.CountRemaining();
      break;
    }
    DirEntry& d = list[count];
    d.Name = e.name.substr(0, kNameMax);
    if (e.attr == 0x10) {
      d.Info = SubDirMarker;
    } else {
      d.Info = std::to_string(e.size).substr(0, kInfoMax);
      d.Name = LowerStr(d.Name);
    }
    d.Info = PadLeft(d.Info, kInfoMax);
    if (IsDroppedAttribute(e.attr) || e.name == ".") {
      // Emptied, not only uncounted: the window shows the rows below the last entry, and a
      // dropped entry that no later one overwrites would stand there as a ghost.
      d = DirEntry{};
      --count;
    }
  }
  list.Count = static_cast<int16_t>(count > kMaxEntries ? kMaxEntries : count);
  return count;
}

void SwapEntries(EntryList& list, int a, int b) {
  std::swap(list[a], list[b]);
}

void OrderEntries(Program& p, EntryList& list) {
  const int drives = p.state.DriveCount;
  int boundary = drives;
  if (drives + 1 <= kMaxEntries && list[drives + 1].Name == "..") ++boundary;
  for (int pass = 0; pass < 2; ++pass) {
    const int first = boundary + 1, last = list.Count;
    for (int g = first; g <= last; ++g) {
      if (list[g].Info == SubDirMarker && g > boundary + 1) {
        SwapEntries(list, boundary + 1, g);
        ++boundary;
      }
    }
  }
}

std::string EntryRowText(const DirEntry& e) {
  std::string row = kBar + PadRight(NameField(e.Name), 9, ' ') + ExtField(e.Name);
  row = row.substr(0, 13);
  if (e.Name == "..")
    row += kBar + "\x10UP--DIR\x11" + kBar;
  else if (e.Name.size() >= 3 && e.Name[1] == ':' && e.Name[2] == '\\')
    row += kBar + "[ DRIVE ]" + kBar;
  else
    row += kBar + e.Info + kBar;
  if (e.Name.empty()) row = row.substr(0, 14) + "         " + kBar;
  return row;
}

}  // namespace tks
