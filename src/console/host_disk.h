#pragma once
// The host's file system seen as DOS drives: C: is "/", D: the home folder (or the folders a
// test names). The current drive and directory are kept here, never by chdir, so the process
// and other sessions in it are unaffected. Every host entry is seen under its DOS short name;
// the names of the last search map back to the host names for ChangeDirectory and
// OpenTextFile. Nothing here writes to the disk, and nothing opens what is not a regular file
// or a directory.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/host_text.h"
#include "console/short_name_order.h"

namespace tks {

class HostDisk {
 public:
  HostDisk(std::vector<std::string> driveRoots, std::string startDirectory);
  ~HostDisk();

  long long DriveSize(int drive);
  int FindFirstEntry(std::string_view pattern, uint8_t attributes, SearchEntry& entry);
  int FindNextEntry(SearchEntry& entry);
  // Ends the search and gives how many more entries FindNextEntry would have given; a listing
  // that only counts what lies beyond what it keeps need not look at each of them.
  int CountRemainingEntries();
  int ChangeDirectory(std::string_view path);
  int OpenTextFile(std::string_view name);
  // A file by its host path, read as OpenTextFile reads one.
  int OpenHostTextFile(const std::string& path);
  // The short name a search of `hostDir` gives the entry `hostName`; empty when it has none.
  std::string ShortNameIn(const std::string& hostDir, std::string_view hostName) const;
  bool TextFileEnded();
  // A read of the open text failed part-way: what was read of it is not the whole text.
  bool TextFileFailed() const { return textError_; }
  FileStamp TextFileStamp() const;
  uint8_t ReadTextChar();
  std::string ReadTextLine(int maxChars);
  // The same into a string of the caller's, whose room is used again line after line.
  void ReadTextLine(int maxChars, std::string& line);
  // Up to kWatchedBytes bytes the lines of the open text are watched for: after each
  // ReadTextLine, LineHeldWatchedByte says whether the line, the part past maxChars too, held
  // one. Each is looked for once a piece rather than once a line, so a reader that needs to look
  // closer only at the few lines that hold one skips a search of every other line. Closing the
  // text ends the watch.
  static constexpr size_t kWatchedBytes = 4;
  void WatchTextBytes(std::string_view bytes);
  bool LineHeldWatchedByte() const { return lineHeldWatched_; }
  // Reads a line as ReadTextLine does, but puts it in `line` only where it held a watched byte
  // (empty otherwise), and gives how many characters ReadTextLine would have kept of it. A
  // reader that needs only the lengths of most lines is spared their copies.
  size_t SkimTextLine(int maxChars, std::string& line);
  // Skims up to `most` lines as SkimTextLine would, as long as each is whole in the text read
  // so far (its CR and the byte after it there) and holds neither a watched byte nor the 0x1A
  // that ends the text; puts in `lengths` what SkimTextLine would give of each, and gives how
  // many it skimmed. None where the next line needs a closer look: the caller reads that one
  // with SkimTextLine. A reader of the lengths of thousands of lines is spared a call a line.
  size_t SkimWholeLines(int maxChars, size_t most, size_t* lengths);
  void CloseTextFile();

  int CurrentDrive() const { return current_ + 3; }  // 3 is C:
  std::string CurrentHostDirectory() const;

  // DOS error codes the services give.
  static constexpr int kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5, kInvalidDrive = 15,
                       kNoMoreFiles = 18;
  // A text file is read up to this many bytes.
  static constexpr size_t kTextReadLimit = 2 * 1024 * 1024;
  // It is read this many bytes at a time; at no time is more of it held. A text that is not
  // plain ASCII with DOS line ends is read twice from where that ends: once to tell how it
  // reads, once to read it (host_text.h).
  static constexpr size_t kTextPiece = 16 * 1024;

 private:
  struct Drive {
    std::string root;               // host folder, no trailing "/" except for "/" itself
    std::vector<std::string> path;  // host names of the folders below the root
  };
  // The entries of one host folder under their short names, in name order. Attributes
  // and sizes are looked up as the search reaches each entry, and the order itself is worked
  // out only as far as the search goes.
  // The folder a listing was read from, open while the listing is kept.
  struct FolderHandle {
    int fd = -1;
    FolderHandle() = default;
    explicit FolderHandle(int f) : fd(f) {}
    FolderHandle(FolderHandle&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FolderHandle& operator=(FolderHandle&& other) noexcept {
      std::swap(fd, other.fd);
      return *this;
    }
    ~FolderHandle();
  };
  struct Listing {
    bool valid = false;
    FolderHandle folder;
    std::string hostDir;
    std::vector<unsigned char> types;  // as the folder read gave them (DT_*), in folder order
    ShortNameOrder order;
    bool readOnlyMount = false;
    size_t dots = 0;  // 2 below a drive root, where the search gives "." and ".." first
  };

  std::string HostPath(int drive, const std::vector<std::string>& path) const;
  bool ReadListing(const std::string& hostDir, Listing& out) const;
  SearchEntry EntryAt(size_t index);  // index counts "." and ".." below a root
  size_t SearchLength() const;
  std::optional<std::string> HostNameOf(const std::string& hostDir, std::string_view dosName);
  // Follows a DOS path from the current directory; false with `error` when it leads nowhere.
  bool ResolveDirectory(std::string_view path, int& drive, std::vector<std::string>& where,
                        int& error);

  std::vector<Drive> drives_;
  int current_ = 0;

  Listing listing_;
  bool listingIsFresh_ = false;  // read by ChangeDirectory, not yet searched
  size_t searchNext_ = 0;
  std::string pattern_;
  uint8_t searchAttributes_ = 0;

  // Decodes the next piece of the open text file onto `text_`, after dropping what was read;
  // false at the end of the file.
  bool ReadTextPiece();
  // Tells how the text from `offset` to its end reads, once its plain start has been passed
  // on; false when the file cannot be read.
  bool SurveyTextFrom(uint64_t offset);
  bool WatchedByteWithin(size_t length);
  // Where the first 0x1A, or the first watched byte, at or after the reading position stands.
  size_t EndOfTextAt();
  size_t FirstWatchedAt();
  size_t ReadLine(int maxChars, std::string& line, bool onlyWatched);

  static constexpr size_t kHeldBytes = 3;
  bool textOpen_ = false;
  int textFd_ = -1;
  uint64_t rawNext_ = 0, rawEnd_ = 0;  // where the next piece starts, and where the text ends
  std::unique_ptr<char[]> piece_;      // kTextPiece bytes and the three held back
  // All read so far was plain (see PlainLength): passed on as it stands, with no decoder yet.
  bool plain_ = true;
  char plainPrevious_ = 0;
  size_t plainColumn_ = 0;
  bool textError_ = false;  // a read failed: the text ended there
  std::optional<HostTextDecoder> decoder_;
  std::string text_;  // the DOS text of what was read of the file, from textPos_ on unread
  size_t textPos_ = 0;
  // Where the first 0x1A at or after the reading position stands in `text_` (its size when
  // none does), once looked up for the piece.
  size_t eofAt_ = 0;
  bool eofKnown_ = false;
  // The watched bytes, and where the first of each at or after the reading position stands in
  // `text_` (its size when none does), once looked up for the piece.
  std::string watched_;
  std::array<size_t, kWatchedBytes> watchedAt_{};
  bool watchedKnown_ = false;
  bool lineHeldWatched_ = false;

  uint32_t euid_ = 0;
  std::vector<uint32_t> groups_;
};

}  // namespace tks
