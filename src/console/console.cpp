#include "console/console.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/host_disk.h"
#include "console/vga_palette.h"

namespace tks {

namespace {
constexpr uint8_t kBlank = ' ';
}  // namespace

Console::Console(Backend& backend, ConsoleOptions options)
    : backend_(backend),
      heap_(options.heapBytes),
      disk_(std::make_unique<HostDisk>(options.driveRoots, options.startDirectory)) {
  backend_.AttachLocks(&locks_);
  SetVideoMode(3);
}

Console::~Console() = default;

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] void Console::CheckBreak() {
  if (backend_.BreakRequested()) throw ProgramEnd{255, true};
}

// ---------------------------------------------------------------- screen

void Console::SetForeground(int colour) {
  uint8_t a = (attribute_ & 0x70) | (colour & 0x0F);
  if (colour > 15) a |= 0x80;
  attribute_ = a;
}

[[gnu::hot]] void Console::MoveCursor(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  display_.view.cursorColumn = column;
  display_.view.cursorRow = row;
}

void Console::Scroll() {
  auto& c = display_.cells;
  std::memmove(c.data(), c.data() + kColumns * 2, (kRows - 1) * kColumns * 2);
  for (int col = 1; col <= kColumns; ++col) {
    size_t o = CellOffset(col, kRows);
    c[o] = kBlank;
    c[o + 1] = attribute_;
  }
}

void Console::NewLine() {
  display_.view.cursorColumn = 1;
  if (display_.view.cursorRow == kRows)
    Scroll();
  else
    ++display_.view.cursorRow;
}

void Console::PutGlyph(uint8_t ch) {
  switch (ch) {
    case 0x07:
      backend_.Bell();
      return;
    case 0x08:
      if (display_.view.cursorColumn > 1) --display_.view.cursorColumn;
      return;
    case 0x0A:
      if (display_.view.cursorRow == kRows)
        Scroll();
      else
        ++display_.view.cursorRow;
      return;
    case 0x0D:
      display_.view.cursorColumn = 1;
      return;
    default:
      break;
  }
  size_t o = CellOffset(display_.view.cursorColumn, display_.view.cursorRow);
  display_.cells[o] = ch;
  display_.cells[o + 1] = attribute_;
  if (display_.view.cursorColumn == kColumns)
    NewLine();
  else
    ++display_.view.cursorColumn;
}

namespace {

// BEL, BS, LF and CR ring or move the cursor rather than take a cell.
constexpr bool IsControlCode(uint8_t ch) {
  constexpr uint32_t kCodes = 1u << 0x07 | 1u << 0x08 | 1u << 0x0A | 1u << 0x0D;
  return ch < 14 && (kCodes >> ch & 1u) != 0;
}

// Whether one of the eight bytes of `w` is BEL, BS, LF or CR. The borrow trick finds a byte
// below 14 (most text has none); then a byte equal to a code leaves a zero byte in `w ^ code`.
bool HoldsControlCode(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  if (((w - 14 * kOnes) & ~w & kHighs) == 0) return false;
  uint64_t zero = 0;
  for (uint64_t code : {0x07ull, 0x08ull, 0x0Aull, 0x0Dull}) {
    const uint64_t x = w ^ (code * kOnes);
    zero |= (x - kOnes) & ~x & kHighs;
  }
  return zero != 0;
}

// Eight glyphs and their attribute as the sixteen bytes of their cells.
void PutEightCells(uint8_t* cells, uint64_t glyphs, uint8_t attribute) {
  const uint64_t attributes = uint64_t{attribute} * 0x0100010001000100ull;
  for (int half = 0; half < 2; ++half) {
    // The four glyphs of this half spread to every second byte.
    uint64_t x = (glyphs >> (32 * half)) & 0xFFFFFFFFull;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x |= attributes;
    if constexpr (std::endian::native != std::endian::little) x = __builtin_bswap64(x);
    std::memcpy(cells + 8 * half, &x, 8);
  }
}

}  // namespace

[[gnu::hot]] void Console::WriteText(std::string_view text) {
  CheckBreak();
  // Most text is a label, a name or a number that ends before the row's last column: its glyphs
  // go into the cells here, up to a control code if one comes; the rest takes the full path.
  const int column = display_.view.cursorColumn;
  if (text.size() < 8 && static_cast<int>(text.size()) <= kColumns - column) {
    uint8_t* const out = display_.cells.data() + CellOffset(column, display_.view.cursorRow);
    const uint8_t attribute = attribute_;
    size_t i = 0;
    for (; i < text.size(); ++i) {
      const uint8_t ch = static_cast<uint8_t>(text[i]);
      if (IsControlCode(ch)) break;
      out[2 * i] = ch;
      out[2 * i + 1] = attribute;
    }
    display_.view.cursorColumn = column + static_cast<int>(i);
    if (i == text.size()) return;
    text.remove_prefix(i);
  }
  PutText(text);
}

void Console::PutText(std::string_view text) {
  // The glyphs that land before the row's last column go straight into the cells, eight at a
  // time while no control code is among them; the last column (which moves the cursor to the
  // next line) and the control codes take the full path.
  uint8_t* const cells = display_.cells.data();
  size_t i = 0;
  while (i < text.size()) {
    int column = display_.view.cursorColumn;
    const size_t rowStart = CellOffset(1, display_.view.cursorRow);
    const auto putEight = [&](size_t from, int at) {
      uint64_t glyphs;
      std::memcpy(&glyphs, text.data() + from, 8);
      if constexpr (std::endian::native != std::endian::little) glyphs = __builtin_bswap64(glyphs);
      if (HoldsControlCode(glyphs)) return false;
      PutEightCells(cells + rowStart + static_cast<size_t>(at - 1) * 2, glyphs, attribute_);
      return true;
    };
    bool eightDone = false;
    while (text.size() - i >= 8 && kColumns - column >= 8 && putEight(i, column)) {
      i += 8;
      column += 8;
      eightDone = true;
    }
    // A tail of fewer than eight glyphs after eight were put: the eight that end with it, the
    // cells before it written again as they are.
    if (const size_t tail = std::min(text.size() - i, static_cast<size_t>(kColumns - column));
        eightDone && tail > 0 && tail < 8 &&
        putEight(i + tail - 8, column + static_cast<int>(tail) - 8)) {
      i += tail;
      column += static_cast<int>(tail);
    }
    for (; i < text.size() && column < kColumns; ++i, ++column) {
      const uint8_t ch = static_cast<uint8_t>(text[i]);
      if (IsControlCode(ch)) break;
      cells[rowStart + static_cast<size_t>(column - 1) * 2] = ch;
      cells[rowStart + static_cast<size_t>(column - 1) * 2 + 1] = attribute_;
    }
    display_.view.cursorColumn = column;
    if (i < text.size()) PutGlyph(static_cast<uint8_t>(text[i++]));
  }
}

void Console::WriteText(char ch) {
  CheckBreak();
  // A glyph before the row's last column takes its cell and moves the cursor on; a control code
  // and the last column take the full path.
  const uint8_t glyph = static_cast<uint8_t>(ch);
  const int column = display_.view.cursorColumn;
  if (column < kColumns && !IsControlCode(glyph)) {
    uint8_t* const out = display_.cells.data() + CellOffset(column, display_.view.cursorRow);
    out[0] = glyph;
    out[1] = attribute_;
    display_.view.cursorColumn = column + 1;
    return;
  }
  PutGlyph(glyph);
}

void Console::WriteText(int number) {
  WriteText(static_cast<long long>(number));
}

void Console::WriteText(long long number) {
  // The digits are put in from the end of the buffer, the last first.
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  unsigned long long magnitude =
      number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number;
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--at = '-';
  WriteText(std::string_view(at, static_cast<size_t>(end - at)));
}

[[gnu::hot]] void Console::ClearToLineEnd() {
  // The row's bounds and the attribute are taken once, not read again after every cell's bytes.
  const uint8_t attribute = attribute_;
  uint8_t* const row = display_.cells.data() + CellOffset(1, display_.view.cursorRow);
  for (uint8_t* cell = row + 2 * (display_.view.cursorColumn - 1); cell < row + 2 * kColumns;
       cell += 2) {
    cell[0] = kBlank;
    cell[1] = attribute;
  }
}

void Console::ClearScreen() {
  for (size_t o = 0; o < display_.cells.size(); o += 2) {
    display_.cells[o] = kBlank;
    display_.cells[o + 1] = attribute_;
  }
  display_.view.cursorColumn = 1;
  display_.view.cursorRow = 1;
}

void Console::ResetPalette() {
  display_.palette = StandardVgaPalette();
}

void Console::SetVideoMode(int mode) {
  display_.view.videoMode = mode;
  display_.view.blinkEnabled = true;
  display_.view.cursorVisible = true;
  ResetPalette();
  ++display_.frameVersion;
  if (mode == 0x13) {
    display_.frame.assign(kGraphicsWidth * kGraphicsHeight, 0);
  } else {
    display_.frame.clear();
    const uint8_t keep = attribute_;
    attribute_ = 0x07;
    ClearScreen();
    attribute_ = keep;
  }
}

void Console::EnableBlinking() {
  display_.view.blinkEnabled = true;
}

void Console::PlotPixel(int x, int y, uint8_t colour) {
  if (display_.view.videoMode != 0x13) return;
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return;
  display_.frame[static_cast<size_t>(y) * kGraphicsWidth + x] = colour;
  ++display_.frameVersion;
}

void Console::WritePalette(int first, std::span<const uint8_t> rgb) {
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    int entry = first + static_cast<int>(i / 3);
    if (entry < 0 || entry > 255) continue;
    for (int part = 0; part < 3; ++part) display_.palette[entry * 3 + part] = rgb[i + part] & 0x3F;
  }
}

// ---------------------------------------------------------------- snapshots

bool Console::AllocateSnapshots() {
  for (auto& slot : slots_) {
    if (slot == kNoBlock) {
      slot = heap_.Reserve(kCellBytes);
      if (slot == kNoBlock) return false;
      // A slot restored before it was ever saved gives an empty screen, never stale bytes.
      std::memset(heap_.Data(slot), 0, kCellBytes);
    }
  }
  return true;
}

void Console::ReleaseSnapshots() {
  for (int i = 1; i >= 0; --i) {
    heap_.Release(slots_[i], kCellBytes);
    slots_[i] = kNoBlock;
  }
}

void Console::SaveScreen(ScreenSlot slot) {
  BlockRef block = slots_[static_cast<int>(slot) - 1];
  if (block == kNoBlock) return;
  std::memcpy(heap_.Data(block), display_.cells.data(), kCellBytes);
}

void Console::RestoreScreen(ScreenSlot slot) {
  WaitForRetrace();
  BlockRef block = slots_[static_cast<int>(slot) - 1];
  if (block == kNoBlock) return;
  std::memcpy(display_.cells.data(), heap_.Data(block), kCellBytes);
}

[[gnu::hot]] void Console::Present() {
  backend_.Present(display_);
}

void Console::WaitForRetrace() {
  Present();
  if (display_.view.videoMode == 0x13) backend_.WaitFrame();
}

void Console::HideCursor() {
  display_.view.cursorVisible = false;
}

// ---------------------------------------------------------------- keyboard

[[gnu::hot]] void Console::PullKeys(bool again) {
  incoming_.clear();
  backend_.PollKeys(incoming_, again);
  TakeIncoming();
}

[[gnu::hot]] void Console::TakeIncoming() {
  if (queueHead_ == queue_.size()) {
    queue_.clear();
    queueHead_ = 0;
  }
  queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
}

[[gnu::hot]] bool Console::KeyWaiting() {
  CheckBreak();
  if (pendingScan_ >= 0 || queueHead_ < queue_.size()) return true;
  PullKeys(false);
  if (queueHead_ < queue_.size()) return true;
  Present();
  // A second poll in vain tells a scripted backend that the program waits for a key.
  if (polledInVain_) PullKeys(true);
  CheckBreak();
  const bool found = queueHead_ < queue_.size();
  polledInVain_ = !found;
  return found;
}

bool Console::SleepUntilInput() {
  CheckBreak();
  if (pendingScan_ >= 0 || queueHead_ < queue_.size()) return true;
  Present();
  incoming_.clear();
  backend_.AwaitInput(incoming_);
  TakeIncoming();
  CheckBreak();
  const bool found = queueHead_ < queue_.size();
  polledInVain_ = !found;
  return found;
}

void Console::AwaitKey() {
  while (!SleepUntilInput()) {
  }
}

void Console::DropWaitingKeys() {
  while (KeyWaiting()) ReadKeyCode();
}

uint8_t Console::ReadKeyCode() {
  CheckBreak();
  if (pendingScan_ >= 0) {
    uint8_t scan = static_cast<uint8_t>(pendingScan_);
    pendingScan_ = -1;
    return scan;
  }
  AwaitKey();
  polledInVain_ = false;
  Keystroke key = queue_[queueHead_++];
  if (key.ch == 0) pendingScan_ = key.scan;
  return key.ch;
}

void Console::PushKey(uint8_t ch, uint8_t scan) {
  queue_.push_back(Keystroke{ch, scan});
  polledInVain_ = false;
}

[[gnu::hot]] void Console::FlushKeyboard() {
  PullKeys(false);
  queue_.clear();
  queueHead_ = 0;
  pendingScan_ = -1;
  // No key was read: a loop that flushes and pauses (the saver's lights) still counts as
  // waiting for a key at its next poll.
  backend_.ShowLights(locks_);
}

void Console::ShowLockLights() {
  backend_.ShowLights(locks_);
}

// ---------------------------------------------------------------- speaker, time, chance

void Console::StartTone(int hz) {
  backend_.Tone(hz > 0 ? hz : 0);
}
void Console::PlayChord(std::span<const double> hz) {
  backend_.Strum(hz);
}
void Console::StopChord() {
  backend_.Strum({});
}
void Console::StopTone() {
  backend_.Tone(0);
}

[[gnu::hot]] void Console::Pause(int ms) {
  Present();
  if (ms > 0) backend_.Sleep(ms);
}

[[gnu::hot]] ClockReading Console::TimeOfDay() {
  return backend_.TimeOfDay();
}

void Console::SeedRandom() {
  ClockReading t = TimeOfDay();
  randSeed_ =
      static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

int Console::RandomBelow(int n) {
  // The linear congruential generator of the Pascal runtime the program grew up with.
  randSeed_ = randSeed_ * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<uint64_t>(randSeed_) * static_cast<uint64_t>(n)) >> 32);
}

void Console::EndProgram(int code) {
  throw ProgramEnd{code, false};
}

// ---------------------------------------------------------------- disks and files

long long Console::DriveSize(int drive) {
  return disk_->DriveSize(drive);
}
int Console::FindFirstEntry(std::string_view pattern, uint8_t attributes, SearchEntry& entry) {
  return disk_->FindFirstEntry(pattern, attributes, entry);
}
int Console::FindNextEntry(SearchEntry& entry) {
  return disk_->FindNextEntry(entry);
}
int Console::CountRemainingEntries() {
  return disk_->CountRemainingEntries();
}
int Console::ChangeDirectory(std::string_view path) {
  return disk_->ChangeDirectory(path);
}
int Console::OpenTextFile(std::string_view name) {
  return disk_->OpenTextFile(name);
}
int Console::OpenHostTextFile(const std::string& hostPath) {
  return disk_->OpenHostTextFile(hostPath);
}
bool Console::TextFileEnded() {
  return disk_->TextFileEnded();
}
bool Console::TextFileFailed() const {
  return disk_->TextFileFailed();
}
FileStamp Console::TextFileStamp() const {
  return disk_->TextFileStamp();
}
uint8_t Console::ReadTextChar() {
  return disk_->ReadTextChar();
}
std::string Console::ReadTextLine(int maxChars) {
  return disk_->ReadTextLine(maxChars);
}
void Console::ReadTextLine(int maxChars, std::string& line) {
  disk_->ReadTextLine(maxChars, line);
}
void Console::CloseTextFile() {
  disk_->CloseTextFile();
}

}  // namespace tks
