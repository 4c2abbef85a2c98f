#include "console/host_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/dos_names.h"
#include "console/host_text.h"

namespace tks {

namespace {

std::string RealPathOr(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  std::free(real);
  return out;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A file name pattern in the DOS form: "?" stands for one character, "*" for the rest of the
// name or the extension.
std::string PatternTemplate(std::string_view part, size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.resize(width, '?');
      break;
    }
    out.push_back(static_cast<char>(DosUpper(static_cast<uint8_t>(c))));
  }
  out.resize(width, ' ');
  return out;
}

std::string NameTemplate(std::string_view name) {
  const size_t dot = name.find('.');
  std::string base(name.substr(0, dot));
  std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + ext;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (name == "." || name == "..") return false;
  const size_t dot = pattern.find('.');
  const std::string want =
      PatternTemplate(pattern.substr(0, dot), 8) +
      PatternTemplate(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1),
                      3);
  const std::string have = NameTemplate(name);
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != '?' && want[i] != have[i]) return false;
  return true;
}

uint32_t Size32(off_t size) {
  if (size < 0) return 0;
  return static_cast<unsigned long long>(size) > UINT32_MAX ? UINT32_MAX
                                                            : static_cast<uint32_t>(size);
}

// Reads the names and kinds of a folder's entries ("." and ".." left out), the names one after
// another into one buffer, in the folder's own order: `ends` tells where each ends. The records
// are read in large pieces straight from the kernel; the buffers are sized from the folder's
// own size, so that a large folder is not copied as it grows.
bool ReadFolder(int dirFd, std::vector<char>& buffer, std::vector<uint32_t>& ends,
                std::vector<unsigned char>& types) {
  struct stat st;
  if (fstat(dirFd, &st) == 0 && st.st_size > 0) {
    const size_t size = std::min<size_t>(static_cast<size_t>(st.st_size), size_t{64} << 20);
    buffer.reserve(size);
    ends.reserve(size / 32);
    types.reserve(size / 32);
  }
  // Not filled ahead: the kernel writes only as much of it as the folder's records take, and
  // only that much of it is ever touched (a small folder's listing touches one page of it).
  constexpr size_t kChunk = size_t{1} << 16;
  const auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  bool ok = true;
  for (;;) {
    const ssize_t got = getdents64(dirFd, chunk.get(), kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* d = reinterpret_cast<const dirent64*>(chunk.get() + at);
      at += d->d_reclen;
      const char* n = d->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      const size_t length = std::strlen(n);
      if (buffer.size() + length > UINT32_MAX) {  // four gigabytes of names: not a folder
        ok = false;
        break;
      }
      buffer.insert(buffer.end(), n, n + length);
      ends.push_back(static_cast<uint32_t>(buffer.size()));
      types.push_back(d->d_type);
    }
    if (!ok) break;
  }
  return ok;
}

int OpenFolder(const std::string& hostDir) {
  return open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// How many bytes at the end of a text that a read limit cut off are part of a UTF-8
// character the cut left unfinished: they go, so that a UTF-8 text stays UTF-8. Only the last
// three bytes are looked at.
size_t CutCharacterBytes(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto b = static_cast<unsigned char>(text[text.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

// pread, again when a signal cut it short; -1 on an error.
ssize_t ReadAt(int fd, char* to, size_t n, uint64_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, to, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

HostDisk::HostDisk(std::vector<std::string> driveRoots, std::string startDirectory) {
  if (driveRoots.empty()) {
    driveRoots.push_back("/");
    const char* home = std::getenv("HOME");
    if (home && *home && RealPathOr(home) != "/") driveRoots.push_back(home);
  }
  for (auto& root : driveRoots) drives_.push_back({WithoutTrailingSlash(RealPathOr(root)), {}});

  if (startDirectory.empty()) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) startDirectory = buffer;
  }
  // The program starts on the drive whose root holds the start folder most closely.
  const std::string start = WithoutTrailingSlash(RealPathOr(startDirectory));
  size_t bestLength = 0;
  bool found = false;
  for (size_t i = 0; i < drives_.size(); ++i) {
    const std::string& root = drives_[i].root;
    const bool inside = root == "/" || start == root || start.starts_with(root + "/");
    if (!inside || (found && root.size() <= bestLength)) continue;
    found = true;
    bestLength = root.size();
    current_ = static_cast<int>(i);
  }
  if (found) {
    const std::string& root = drives_[current_].root;
    std::string_view rest(start);
    rest.remove_prefix(root == "/" ? 0 : root.size());
    std::vector<std::string>& path = drives_[current_].path;
    while (!rest.empty()) {
      if (rest.front() == '/') {
        rest.remove_prefix(1);
        continue;
      }
      const size_t slash = rest.find('/');
      path.emplace_back(rest.substr(0, slash));
      rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash);
    }
  }

  euid_ = geteuid();
  groups_.push_back(getegid());
  const int n = getgroups(0, nullptr);
  if (n > 0) {
    std::vector<gid_t> g(n);
    const int got = getgroups(n, g.data());
    for (int i = 0; i < got; ++i) groups_.push_back(g[i]);
  }
}

HostDisk::~HostDisk() {
  CloseTextFile();
}

HostDisk::FolderHandle::~FolderHandle() {
  if (fd >= 0) close(fd);
}

std::string HostDisk::HostPath(int drive, const std::vector<std::string>& path) const {
  std::string out = drives_[drive].root;
  for (const auto& part : path) {
    if (out.back() != '/') out.push_back('/');
    out += part;
  }
  return out;
}

std::string HostDisk::CurrentHostDirectory() const {
  return HostPath(current_, drives_[current_].path);
}

long long HostDisk::DriveSize(int drive) {
  const int index = drive - 3;  // drive 3 is C:
  if (index < 0 || index >= static_cast<int>(drives_.size())) return -1;
  struct statvfs fs;
  if (statvfs(drives_[index].root.c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_blocks) * static_cast<long long>(fs.f_frsize);
}

// ---------------------------------------------------------------- directory search

bool HostDisk::ReadListing(const std::string& hostDir, Listing& out) const {
  out = Listing{};
  out.folder = FolderHandle(OpenFolder(hostDir));
  if (out.folder.fd < 0) return false;
  std::vector<char> names;
  std::vector<uint32_t> ends;
  if (!ReadFolder(out.folder.fd, names, ends, out.types)) return false;
  // The host gives a folder in an order of its own (hash order on ext4). The short names are
  // given out, and the entries listed, as in a FAT folder that the files were copied into by
  // name: the first of two names by host name gets the plain form or the lower tail, and the
  // search runs in the order of the short names, so the first 80 by name are the ones shown.
  // The order is worked out as the search goes, so a listing that keeps 80 entries of 100,000
  // works out little more than those.
  out.order = ShortNameOrder(std::move(names), std::move(ends));
  struct statvfs fs;
  out.readOnlyMount = fstatvfs(out.folder.fd, &fs) == 0 && (fs.f_flag & ST_RDONLY);
  out.valid = true;
  out.hostDir = hostDir;
  return true;
}

size_t HostDisk::SearchLength() const {
  return listing_.order.size() + listing_.dots;
}

SearchEntry HostDisk::EntryAt(size_t index) {
  SearchEntry out;
  const size_t dots = listing_.dots;
  if (index < dots) {
    out.name = index == 0 ? "." : "..";
    out.attr = attr::kDirectory;
    return out;
  }
  const ShortNameOrder::Item& item = listing_.order[index - dots];
  const std::string_view hostName = listing_.order.HostName(item.host);
  out.name = item.shortName;
  unsigned char type = listing_.types[item.host];
  struct stat st;
  if (type == DT_REG || type == DT_LNK || type == DT_UNKNOWN) {
    // Links are followed: a link to a file is that file, a dangling one is no file. The entry
    // is looked up in the folder the listing read, by its name alone.
    const std::string name(hostName);
    const bool haveStat = fstatat(listing_.folder.fd, name.c_str(), &st, 0) == 0;
    type = !haveStat             ? DT_UNKNOWN
           : S_ISREG(st.st_mode) ? DT_REG
           : S_ISDIR(st.st_mode) ? DT_DIR
                                 : DT_UNKNOWN;
  }
  if (type == DT_DIR) {
    out.attr = attr::kDirectory;
  } else if (type == DT_REG) {
    const bool hidden = hostName[0] == '.';
    out.attr = hidden ? attr::kHidden : attr::kArchive;
    bool writable;
    if (listing_.readOnlyMount)
      writable = false;
    else if (euid_ == 0)
      writable = true;
    else if (st.st_uid == euid_)
      writable = st.st_mode & S_IWUSR;
    else if (std::find(groups_.begin(), groups_.end(), st.st_gid) != groups_.end())
      writable = st.st_mode & S_IWGRP;
    else
      writable = st.st_mode & S_IWOTH;
    if (!writable) out.attr |= attr::kReadOnly;
    out.size = Size32(st.st_size);
  } else {
    out.attr = attr::kSystem;  // devices, FIFOs, sockets, dangling links
  }
  return out;
}

int HostDisk::FindFirstEntry(std::string_view pattern, uint8_t attributes, SearchEntry& entry) {
  const std::string hostDir = CurrentHostDirectory();
  const bool fresh = listingIsFresh_ && listing_.valid && listing_.hostDir == hostDir;
  listingIsFresh_ = false;
  if (!fresh && !ReadListing(hostDir, listing_)) return kPathNotFound;
  // Below a drive root the search gives "." and ".." ahead of the entries, as DOS does.
  listing_.dots = drives_[current_].path.empty() ? 0 : 2;
  pattern_ = pattern;
  searchAttributes_ = attributes;
  searchNext_ = 0;
  return FindNextEntry(entry);
}

namespace {
// Hidden, system and directory entries come only when the attribute set asks for them.
constexpr uint8_t kOnRequest = attr::kHidden | attr::kSystem | attr::kDirectory;
}  // namespace

int HostDisk::FindNextEntry(SearchEntry& entry) {
  if (!listing_.valid) return kNoMoreFiles;
  const size_t total = SearchLength();
  while (searchNext_ < total) {
    SearchEntry candidate = EntryAt(searchNext_++);
    if ((candidate.attr & kOnRequest & ~searchAttributes_) != 0) continue;
    if (!MatchesPattern(candidate.name, pattern_)) continue;
    entry = std::move(candidate);
    return 0;
  }
  return kNoMoreFiles;
}

int HostDisk::CountRemainingEntries() {
  if (!listing_.valid) return 0;
  const size_t total = SearchLength();
  int count = 0;
  if ((searchAttributes_ & kOnRequest) == kOnRequest) {
    // Every kind of entry is asked for: the names alone decide, and a pattern of every name
    // needs not even them.
    if (pattern_ == "*.*" || pattern_ == "*") {
      count = static_cast<int>(total - std::min(searchNext_, total));
      searchNext_ = total;
      return count;
    }
    const size_t dots = listing_.dots;
    for (; searchNext_ < total; ++searchNext_) {
      const std::string_view name = searchNext_ < dots
                                        ? std::string_view(searchNext_ == 0 ? "." : "..")
                                        : listing_.order[searchNext_ - dots].shortName;
      if (MatchesPattern(name, pattern_)) ++count;
    }
  } else {
    SearchEntry e;
    while (FindNextEntry(e) == 0) ++count;
  }
  return count;
}

// ---------------------------------------------------------------- directories

std::optional<std::string> HostDisk::HostNameOf(const std::string& hostDir,
                                                std::string_view dosName) {
  const std::string key = DosUpper(dosName);
  // The names of the last search stay what they were, even if the folder changed since.
  Listing other;
  Listing* names = &listing_;
  if (!listing_.valid || listing_.hostDir != hostDir) {
    if (!ReadListing(hostDir, other)) return std::nullopt;
    names = &other;
  }
  ShortNameOrder& order = names->order;
  const uint32_t host = order.HostOfShortName(key);
  if (host != ShortNameOrder::kNone) return std::string(order.HostName(host));
  // Tools and scripts may name an entry by its host name; the program itself only ever gives
  // the short names it was shown, which are looked for first.
  if (order.HasHostName(dosName)) return std::string(dosName);
  return std::nullopt;
}

bool HostDisk::ResolveDirectory(std::string_view path, int& drive, std::vector<std::string>& where,
                                int& error) {
  drive = current_;
  if (path.size() >= 2 && path[1] == ':') {
    const int index = DosUpper(static_cast<uint8_t>(path[0])) - 'C';
    if (index < 0 || index >= static_cast<int>(drives_.size())) {
      error = kInvalidDrive;
      return false;
    }
    drive = index;
    path.remove_prefix(2);
  }
  where = drives_[drive].path;
  if (!path.empty() && (path.front() == '\\' || path.front() == '/')) where.clear();
  while (!path.empty()) {
    const size_t sep = path.find_first_of("\\/");
    const std::string_view part = path.substr(0, sep);
    path.remove_prefix(sep == std::string_view::npos ? path.size() : sep + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (where.empty()) {  // a drive root has no parent
        error = kPathNotFound;
        return false;
      }
      where.pop_back();
      continue;
    }
    auto host = HostNameOf(HostPath(drive, where), part);
    if (!host) {
      error = kPathNotFound;
      return false;
    }
    where.push_back(std::move(*host));
  }
  return true;
}

int HostDisk::ChangeDirectory(std::string_view path) {
  int drive = 0, error = 0;
  std::vector<std::string> where;
  if (!ResolveDirectory(path, drive, where, error)) return error;
  const std::string target = HostPath(drive, where);
  struct stat st;
  if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  // A folder that cannot be listed is not entered: the user would be stuck in an empty list,
  // far from the folder they came from. Some folders pass the access check and still cannot be
  // read (the kernel's /proc/1/map_files), so the folder is read here, and the search that
  // follows the change takes this listing rather than reading the folder again.
  if (faccessat(AT_FDCWD, target.c_str(), R_OK | X_OK, AT_EACCESS) != 0) return kAccessDenied;
  Listing entered;
  if (!ReadListing(target, entered)) return kAccessDenied;
  listing_ = std::move(entered);
  listingIsFresh_ = true;
  drives_[drive].path = std::move(where);
  current_ = drive;
  return 0;
}

// ---------------------------------------------------------------- text files

int HostDisk::OpenTextFile(std::string_view name) {
  CloseTextFile();
  const size_t sep = name.find_last_of("\\/:");
  const std::string_view folder =
      sep == std::string_view::npos ? std::string_view() : name.substr(0, sep + 1);
  const std::string_view file = sep == std::string_view::npos ? name : name.substr(sep + 1);
  int drive = 0, error = 0;
  std::vector<std::string> where;
  if (!ResolveDirectory(folder, drive, where, error)) return error;
  if (file.empty() || file == "." || file == "..") return kFileNotFound;
  auto host = HostNameOf(HostPath(drive, where), file);
  if (!host) return kFileNotFound;
  where.push_back(std::move(*host));
  return OpenHostTextFile(HostPath(drive, where));
}

std::string HostDisk::ShortNameIn(const std::string& hostDir, std::string_view hostName) const {
  Listing listing;
  if (!ReadListing(hostDir, listing)) return {};
  return listing.order.ShortNameOf(hostName);
}

int HostDisk::OpenHostTextFile(const std::string& path) {
  CloseTextFile();
  // Only regular files are opened, and without blocking, so a FIFO or a device can never hold
  // the program up; the kind is checked again on the open file in case it was swapped.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return kFileNotFound;
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kFileNotFound : kAccessDenied;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kAccessDenied;
  }
  textFd_ = fd;
  rawNext_ = 0;
  rawEnd_ = kTextReadLimit;
  plain_ = true;
  plainPrevious_ = 0;
  plainColumn_ = 0;
  textError_ = false;
  text_.clear();
  textPos_ = 0;
  textOpen_ = true;
  // A file whose first piece cannot be read does not open.
  ReadTextPiece();
  if (textError_) {
    CloseTextFile();
    return kAccessDenied;
  }
  return 0;
}

bool HostDisk::SurveyTextFrom(uint64_t offset) {
  // The last three bytes read are held back until more follow: where the read limit cuts the
  // file, an unfinished character there is no part of the text.
  char* const buffer = piece_.get();
  HostTextSurvey survey(plainPrevious_);
  size_t held = 0;
  while (offset < kTextReadLimit) {
    const ssize_t got = ReadAt(textFd_, buffer + held,
                               std::min<uint64_t>(kTextPiece, kTextReadLimit - offset), offset);
    if (got < 0) return false;
    if (got == 0) break;
    offset += static_cast<uint64_t>(got);
    const size_t have = held + static_cast<size_t>(got);
    const size_t taken = have - std::min(kHeldBytes, have);
    survey.Take(std::string_view(buffer, taken));
    std::memmove(buffer, buffer + taken, have - taken);
    held = have - taken;
  }
  if (offset == kTextReadLimit) {
    const size_t cut = CutCharacterBytes(std::string_view(buffer, held));
    held -= cut;
    offset -= cut;
  }
  survey.Take(std::string_view(buffer, held));
  const HostTextReading reading = survey.Finish();
  if (rawNext_ == 0)
    decoder_.emplace(reading);
  else
    decoder_.emplace(reading, plainPrevious_, plainColumn_);
  rawEnd_ = offset;
  return true;
}

bool HostDisk::ReadTextPiece() {
  if (!textOpen_) return false;
  text_.erase(0, textPos_);
  textPos_ = 0;
  eofKnown_ = false;
  watchedKnown_ = false;
  const size_t before = text_.size();
  while (text_.size() == before && rawNext_ < rawEnd_) {
    const size_t want = std::min<uint64_t>(kTextPiece, rawEnd_ - rawNext_);
    if (plain_) {
      // The plain start of a text reads as it stands whatever the rest holds: it is read
      // straight into the text, and the rest is looked at only if there is a rest.
      text_.resize(before + want);
      const ssize_t got = ReadAt(textFd_, text_.data() + before, want, rawNext_);
      const size_t have = got > 0 ? static_cast<size_t>(got) : 0;
      const size_t plain =
          PlainLength(std::string_view(text_).substr(before, have), plainPrevious_);
      text_.resize(before + plain);
      if (got <= 0) {  // the end of the file (or it went bad or shrank): the text ends here
        textError_ = textError_ || got < 0;
        rawEnd_ = rawNext_;
        break;
      }
      if (plain > 0) {
        const std::string_view start = std::string_view(text_).substr(before);
        plainPrevious_ = start.back();
        const size_t end = start.find_last_of("\r\n");
        plainColumn_ = end == std::string_view::npos ? plainColumn_ + plain : plain - end - 1;
      }
      rawNext_ += plain;
      if (plain == have) continue;
      plain_ = false;
      if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(kHeldBytes + kTextPiece);
      if (!SurveyTextFrom(rawNext_)) {
        textError_ = true;
        rawEnd_ = rawNext_;
      }
      continue;
    }
    const ssize_t got = ReadAt(textFd_, piece_.get(), want, rawNext_);
    if (got <= 0) {
      textError_ = textError_ || got < 0;
      rawEnd_ = rawNext_;
      break;
    }
    rawNext_ += static_cast<uint64_t>(got);
    decoder_->Decode(std::string_view(piece_.get(), static_cast<size_t>(got)), text_);
  }
  if (text_.size() == before && decoder_) {
    decoder_->Finish(text_);
    decoder_.reset();
  }
  return text_.size() > before;
}

FileStamp HostDisk::TextFileStamp() const {
  FileStamp stamp;
  struct stat st;
  if (textFd_ < 0 || fstat(textFd_, &st) != 0) return stamp;
  stamp.valid = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

bool HostDisk::TextFileEnded() {
  if (textPos_ == text_.size() && !ReadTextPiece()) return true;
  return text_[textPos_] == '\x1A';
}

uint8_t HostDisk::ReadTextChar() {
  if (textPos_ == text_.size() && !ReadTextPiece()) return 0x1A;
  return static_cast<uint8_t>(text_[textPos_++]);
}

std::string HostDisk::ReadTextLine(int maxChars) {
  std::string line;
  ReadTextLine(maxChars, line);
  return line;
}

void HostDisk::WatchTextBytes(std::string_view bytes) {
  watched_.assign(bytes.substr(0, kWatchedBytes));
  watchedKnown_ = false;
}

size_t HostDisk::FirstWatchedAt() {
  size_t first = text_.size();
  for (size_t i = 0; i < watched_.size(); ++i) {
    size_t& at = watchedAt_[i];
    if (!watchedKnown_ || at < textPos_) {
      const void* found =
          std::memchr(text_.data() + textPos_, watched_[i], text_.size() - textPos_);
      at = found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data())
                 : text_.size();
    }
    first = std::min(first, at);
  }
  watchedKnown_ = true;
  return first;
}

// Whether a watched byte stands in the `length` bytes of `text_` from the reading position.
bool HostDisk::WatchedByteWithin(size_t length) {
  return FirstWatchedAt() < textPos_ + length;
}

size_t HostDisk::EndOfTextAt() {
  if (!eofKnown_ || eofAt_ < textPos_) {
    const void* eof = std::memchr(text_.data() + textPos_, '\x1A', text_.size() - textPos_);
    eofAt_ = eof ? static_cast<size_t>(static_cast<const char*>(eof) - text_.data()) : text_.size();
    eofKnown_ = true;
  }
  return eofAt_;
}

size_t HostDisk::SkimWholeLines(int maxChars, size_t most, size_t* lengths) {
  if (textPos_ >= text_.size()) return 0;
  const size_t keep = maxChars > 0 ? static_cast<size_t>(maxChars) : 0;
  // No line skimmed here reaches the text's end or a watched byte.
  const size_t stop = std::min(EndOfTextAt(), FirstWatchedAt());
  const char* const data = text_.data();
  const size_t size = text_.size();
  size_t pos = textPos_, n = 0;
  while (n < most) {
    const void* cr = std::memchr(data + pos, '\r', stop - pos);
    if (!cr) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - data);
    if (at + 1 >= size) break;  // whether a LF follows is not read yet
    lengths[n++] = std::min(at - pos, keep);
    pos = at + 1;
    if (data[pos] == '\n') ++pos;
  }
  textPos_ = pos;
  lineHeldWatched_ = false;
  return n;
}

void HostDisk::ReadTextLine(int maxChars, std::string& line) {
  ReadLine(maxChars, line, false);
}

size_t HostDisk::SkimTextLine(int maxChars, std::string& line) {
  return ReadLine(maxChars, line, true);
}

size_t HostDisk::ReadLine(int maxChars, std::string& line, bool onlyWatched) {
  line.clear();
  lineHeldWatched_ = false;
  if (textPos_ == text_.size() && !ReadTextPiece()) return 0;
  const size_t keep = maxChars > 0 ? static_cast<size_t>(maxChars) : 0;
  size_t total = 0;
  // The line runs to its CR, or to the 0x1A that ends the file, which stays unread so that the
  // file reads as ended. Found with memchr, piece by piece: the viewer reads whole files this
  // way. Where the next 0x1A stands is looked up once for all the lines of a piece.
  for (;;) {
    EndOfTextAt();
    const char* begin = text_.data() + textPos_;
    size_t length = eofAt_ - textPos_;
    bool end = eofAt_ < text_.size();
    if (const void* cr = std::memchr(begin, '\r', length)) {
      length = static_cast<size_t>(static_cast<const char*>(cr) - begin);
      end = true;
    }
    if (!watched_.empty() && !lineHeldWatched_) lineHeldWatched_ = WatchedByteWithin(length);
    // A skimmed line's start is kept while the line goes on into the next piece, where a
    // watched byte may still stand; the piece it stood in is gone by then.
    if ((!onlyWatched || lineHeldWatched_ || !end) && line.size() < keep)
      line.append(begin, std::min(length, keep - line.size()));
    total += length;
    textPos_ += length;
    if (end) break;
    if (!ReadTextPiece()) break;
  }
  if (textPos_ < text_.size() && text_[textPos_] == '\r') {
    ++textPos_;
    if (textPos_ == text_.size()) ReadTextPiece();
    if (textPos_ < text_.size() && text_[textPos_] == '\n') ++textPos_;
  }
  if (onlyWatched && !lineHeldWatched_) line.clear();
  return std::min(total, keep);
}

void HostDisk::CloseTextFile() {
  if (textFd_ >= 0) close(textFd_);
  textFd_ = -1;
  textOpen_ = false;
  watched_.clear();
  lineHeldWatched_ = false;
  rawNext_ = rawEnd_ = 0;
  plain_ = true;
  piece_.reset();
  decoder_.reset();
  text_.clear();
  text_.shrink_to_fit();
  textPos_ = 0;
}

}  // namespace tks
