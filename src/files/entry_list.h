#pragma once
// The list of drives, folders and files that the file selector shows, filled from the drive
// count and the current directory, with folders brought ahead of files.

#include <array>
#include <cstdint>
#include <string>

namespace tks {

struct Program;
struct SearchEntry;

// The directory search the list is filled from: the console's, or a scripted one in tests.
class EntrySearch {
 public:
  virtual ~EntrySearch() = default;
  virtual int First(SearchEntry& e) = 0;  // 0 while an entry was found
  virtual int Next(SearchEntry& e) = 0;
  virtual int CountRemaining() = 0;  // ends the search: how many more it would give
};

struct DirEntry {
  std::string Name;  // at most 12 characters: "C:\", a folder as found, a file in lower case
  std::string Info;  // at most 9: SubDirMarker, or the size right-aligned
};

// ► SUB-DIR ◄: marks drives and folders in the Info column.
inline const std::string SubDirMarker = "\x10SUB-DIR\x11";

inline constexpr int kMaxEntries = 80;

struct EntryList {
  std::array<DirEntry, kMaxEntries + 1> entry;  // positions 1 to 80; 0 is not used
  int16_t Count = 0;
  DirEntry& operator[](int position) { return entry[position]; }
  const DirEntry& operator[](int position) const { return entry[position]; }
};

// Fills the list: the drives C: upward, then the current directory's entries as the search
// gives them, leaving out "." and the hidden and system kinds. Gives Found, the number of
// entries counted, which can be far larger than the 80 kept.
int ListDirectory(Program& p, EntryList& list);
int ListDirectory(int driveCount, EntrySearch& search, EntryList& list);
// Brings every folder ahead of every file; drives and a leading ".." stay where they are.
void OrderEntries(Program& p, EntryList& list);
void SwapEntries(EntryList& list, int a, int b);
// One row of the selector window, 24 characters:
// │name     ext│info     │ with the name in 2-10, the extension in 11-13, info in 15-23.
std::string EntryRowText(const DirEntry& e);

}  // namespace tks
