#pragma once
// The console services: the PC the program was written for, with the names it knows them by.
// The 4000-byte cell memory is the truth; drawing never does I/O, and the backend is shown the
// screen only when a key poll finds no key, before a Pause sleeps, and at WaitForRetrace.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/heap.h"

namespace tks {

class HostDisk;

// Thrown by EndProgram; the launcher returns `code` from main once the terminal is given back.
struct ProgramEnd {
  int code = 0;
  bool ctrlBreak = false;  // print ^C after the terminal is restored
};

using ScreenImage = std::array<uint8_t, kCellBytes>;
enum class ScreenSlot { One = 1, Two = 2 };

// One entry of the directory search, in the FAT form.
struct SearchEntry {
  std::string name;  // NAME.EXT, at most 12 characters, upper case, CP866
  uint8_t attr = 0;
  uint32_t size = 0;
};

// What tells one state of a file from another without reading it: a write changes its size or
// its modification and change times.
struct FileStamp {
  bool valid = false;
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

namespace attr {
inline constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08,
                         kDirectory = 0x10, kArchive = 0x20;
}

struct ConsoleOptions {
  // 640 KiB less what DOS and the program itself would occupy.
  size_t heapBytes = 640 * 1024 - 72 * 1024;
  // Host folders of drives C:, D:, ...; empty means "/" and the home folder.
  std::vector<std::string> driveRoots;
  // Host folder the program starts in; empty means the process's current directory.
  std::string startDirectory;
};

class Console {
 public:
  explicit Console(Backend& backend, ConsoleOptions options = {});
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Screen ----
  uint8_t TextAttribute() const { return attribute_; }
  void TextAttribute(uint8_t attribute) { attribute_ = attribute; }
  // Keeps the background bits 4-6; a colour above 15 also sets the blink bit.
  void SetForeground(int colour);
  void MoveCursor(int column, int row);  // 1-based; off the screen is ignored
  int CursorColumn() const { return display_.view.cursorColumn; }
  int CursorRow() const { return display_.view.cursorRow; }
  void WriteText(std::string_view text);  // CP866 bytes
  void WriteText(char ch);
  void WriteText(int number);
  void WriteText(long long number);
  void NewLine();
  void ClearToLineEnd();
  void ClearScreen();
  void SetVideoMode(int mode);  // 3 and 2: 80x25 text; 0x13: 320x200 in 256 colours
  int VideoMode() const { return display_.view.videoMode; }
  void EnableBlinking();
  void PlotPixel(int x, int y, uint8_t colour);
  // Sets consecutive palette entries from `first`; `rgb` holds red, green, blue (0..63) each.
  void WritePalette(int first, std::span<const uint8_t> rgb);
  // The text screen's cells, character then attribute, row by row.
  std::array<uint8_t, kCellBytes>& Cells() { return display_.cells; }
  const std::array<uint8_t, kCellBytes>& Cells() const { return display_.cells; }
  const Display& CurrentDisplay() const { return display_; }

  // ---- Snapshots ----
  bool AllocateSnapshots();  // false when the heap cannot hold both slots
  void ReleaseSnapshots();
  void SaveScreen(ScreenSlot slot);
  void RestoreScreen(ScreenSlot slot);
  void WaitForRetrace();
  void HideCursor();

  // ---- Keyboard ----
  // Whether a key is waiting. An empty poll shows the screen and never sleeps.
  bool KeyWaiting();
  // Whether a key is waiting, as KeyWaiting, but when none is the screen is shown and the process
  // sleeps until input arrives, the clock's next second or the backend's next timed event (a
  // blink phase, the end of a lights stage), whichever comes first. A loop of these waits for a
  // key without costing CPU.
  bool SleepUntilInput();
  // Sleeps until a key is waiting, with nothing else to do meanwhile.
  void AwaitKey();
  // Reads and forgets every key that is waiting.
  void DropWaitingKeys();
  uint8_t ReadKeyCode();  // waits; an extended key gives 0, then its scan code
  void PushKey(uint8_t ch, uint8_t scan);
  LockStates& LockKeyStates() { return locks_; }
  void FlushKeyboard();   // empties the buffer and shows the lock states on the lights
  void ShowLockLights();  // shows the lock states on the lights and leaves the buffer alone

  // ---- Speaker, time, chance ----
  void StartTone(int hz);
  void StopTone();
  // The chord rings on by itself while the program goes on; see Backend::Strum.
  void PlayChord(std::span<const double> hz);
  void StopChord();
  void Pause(int ms);
  ClockReading TimeOfDay();
  void SeedRandom();
  int RandomBelow(int n);  // 0..n-1; 0 when n <= 0
  [[noreturn]] void EndProgram(int code);

  // ---- Disks and files ----
  long long DriveSize(int drive);  // drive 1 is A:; -1 for an invalid drive
  int FindFirstEntry(std::string_view pattern, uint8_t attributes, SearchEntry& entry);
  int FindNextEntry(SearchEntry& entry);  // 0 while an entry was found
  int CountRemainingEntries();            // ends the search: how many more it would give
  int ChangeDirectory(std::string_view path);
  int OpenTextFile(std::string_view name);            // 0 on success
  int OpenHostTextFile(const std::string& hostPath);  // the same, by a path of the host
  bool TextFileEnded();
  bool TextFileFailed() const;      // a read failed part-way: the text read is not all of it
  FileStamp TextFileStamp() const;  // of the open text file as it stands now; invalid when none
  uint8_t ReadTextChar();
  std::string ReadTextLine(int maxChars);
  void ReadTextLine(int maxChars, std::string& line);  // into the caller's string
  void CloseTextFile();
  HostDisk& Disk() { return *disk_; }

  // ---- Memory ----
  BlockRef ReserveBlock(size_t n) { return heap_.Reserve(n); }
  void ReleaseBlock(BlockRef block, size_t n) { heap_.Release(block, n); }
  uint8_t* BlockData(BlockRef block) { return heap_.Data(block); }
  size_t FreeMemory() const { return heap_.FreeMemory(); }
  size_t LargestFreeBlock() const { return heap_.LargestFreeBlock(); }

 private:
  void CheckBreak();
  void PutGlyph(uint8_t ch);
  void PutText(std::string_view text);  // WriteText's full path: any length, control codes
  void Scroll();
  void Present();
  void PullKeys(bool again);
  void TakeIncoming();
  void ResetPalette();

  Backend& backend_;
  Display display_;
  uint8_t attribute_ = 0x07;
  std::vector<Keystroke> queue_;  // oldest first
  size_t queueHead_ = 0;
  int pendingScan_ = -1;  // scan code owed after an extended key's 0
  std::vector<Keystroke> incoming_;
  LockStates locks_;
  DosHeap heap_;
  BlockRef slots_[2] = {kNoBlock, kNoBlock};
  uint32_t randSeed_ = 0;
  bool polledInVain_ = false;  // the previous poll found no key, and none was read since
  std::unique_ptr<HostDisk> disk_;
};

}  // namespace tks
