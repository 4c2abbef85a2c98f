/*
 * Saves a display as a flat byte sequence and loads it back: nine header bytes, the cells, then
 * frame and palette only in mode 0x13. Nothing in the file records lengths or offsets, so the
 * reader relies on the writer's order and on exact sizes. A change to the layout has to be made in
 * both functions.
 */
#include "screenshot/display_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace tks {

namespace {
constexpr char kMagic[4] = {'T', 'K', 'S', 'D'};
constexpr size_t kHeader = 4 + 5;  // magic, mode, blink, cursor shown, column, row
constexpr size_t kFrameBytes = static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight;
}  // namespace

bool WriteDisplayFile(const std::string& path, const Display& d, std::string& error) {
  std::vector<char> bytes(kMagic, kMagic + 4);
  // Each value takes one byte, so only 0 to 255 survives the round trip.
  for (int v : {d.view.videoMode, int{d.view.blinkEnabled}, int{d.view.cursorVisible},
                d.view.cursorColumn, d.view.cursorRow})
    bytes.push_back(static_cast<char>(v));
  bytes.insert(bytes.end(), d.cells.begin(), d.cells.end());
  if (d.view.videoMode == 0x13) {
    // Checked before the file is opened, so a refused display leaves an existing file untouched.
    if (d.frame.size() != kFrameBytes) {
      error = "graphics display without its frame";
      return false;
    }
    bytes.insert(bytes.end(), d.frame.begin(), d.frame.end());
    bytes.insert(bytes.end(), d.palette.begin(), d.palette.end());
  }
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this covers both opening and
  // writing.
  if (!out) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

std::optional<Display> ReadDisplayFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty and fails here too. The size test comes first,
  // which keeps the fixed offsets below in range.
  if (b.size() < kHeader + kCellBytes || std::memcmp(b.data(), kMagic, 4) != 0) {
    error = path + ": not a display file";
    return std::nullopt;
  }
  Display d;
  d.view.videoMode = b[4];
  d.view.blinkEnabled = b[5] != 0;
  d.view.cursorVisible = b[6] != 0;
  d.view.cursorColumn = b[7];
  d.view.cursorRow = b[8];
  std::memcpy(d.cells.data(), &b[kHeader], kCellBytes);
  const size_t graphicsAt = kHeader + kCellBytes;
  if (d.view.videoMode == 0x13) {
    // Must match exactly: surplus bytes are refused as well as missing ones.
    if (b.size() != graphicsAt + kFrameBytes + d.palette.size()) {
      error = path + ": graphics display cut short";
      return std::nullopt;
    }
    d.frame.assign(b.begin() + graphicsAt, b.begin() + graphicsAt + kFrameBytes);
    std::memcpy(d.palette.data(), &b[graphicsAt + kFrameBytes], d.palette.size());
  } else if (b.size() != graphicsAt) {
    error = path + ": not a display file";
    return std::nullopt;
  }
  return d;
}

}  // namespace tks
