/*
 * Turns a console font file into glyph bitmaps plus a map from code points to glyph numbers.
 * LoadPsfFont reads the whole file into memory through zlib and hands the bytes to ParsePsfFont,
 * which tells the two PSF versions apart by their magic bytes and reduces both headers to the same
 * few fields. The bitmaps are copied out next, and the Unicode table straight after them goes to
 * the reader for that version. Failures come back as an empty optional with a message in `error`.
 */
#include "console/picture/psf_font.h"

#include <zlib.h>

#include <algorithm>

namespace tks {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01, kPsf1ModeHasTable = 0x02, kPsf1ModeHasSeq = 0x04;
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;

// The caller must make sure that four bytes can be read at `at`. The top byte is widened before
// its shift because a byte of 0x80 or more would not fit a signed int when moved up by 24.
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// PSF1: per glyph, 16-bit little-endian code points; 0xFFFE starts the glyph's sequences (which
// a single cell cannot show, so they are skipped), 0xFFFF ends the glyph's entry.
bool ReadPsf1Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequences = false;
    for (;;) {
      // Data that ends before a glyph's 0xFFFF fails the whole font.
      if (at + 2 > d.size()) return false;
      const uint16_t v = d[at] | d[at + 1] << 8;
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) {
        inSequences = true;
      } else if (!inSequences) {
        // try_emplace keeps the first glyph that claims a code point; later duplicates are
        // ignored.
        font.glyphOf.try_emplace(v, g);
      }
    }
  }
  return true;
}

// PSF2: per glyph, UTF-8 code points; 0xFE starts the sequences, 0xFF ends the entry.
bool ReadPsf2Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  for (int g = 0; g < font.glyphCount; ++g) {
    bool inSequences = false;
    for (;;) {
      if (at >= d.size()) return false;
      const uint8_t b = d[at];
      if (b == 0xFF) {
        ++at;
        break;
      }
      if (b == 0xFE) {
        inSequences = true;
        ++at;
        continue;
      }
      // The lead byte gives the number of continuation bytes, and -1 marks a stray continuation
      // byte. For 0xC3 0xA9, extra is 1 and the mask 0x1F, so cp becomes 3 << 6 | 0x29 = 0xE9.
      int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
      if (extra < 0 || at + extra >= d.size()) return false;
      char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
      for (int i = 1; i <= extra; ++i) cp = cp << 6 | (d[at + i] & 0x3F);
      at += 1 + extra;
      if (!inSequences) font.glyphOf.try_emplace(cp, g);
    }
  }
  return true;
}

}  // namespace

std::optional<PsfFont> ParsePsfFont(const std::vector<uint8_t>& d, std::string& error) {
  PsfFont font;
  size_t bitmapsAt = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == kPsf1Magic[0] && d[1] == kPsf1Magic[1]) {
    const uint8_t mode = d[2];
    font.width = 8;
    font.height = d[3];
    font.bytesPerRow = 1;
    font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    hasTable = mode & (kPsf1ModeHasTable | kPsf1ModeHasSeq);
    bitmapsAt = 4;
  } else if (d.size() >= 32 && std::equal(kPsf2Magic, kPsf2Magic + 4, d.begin())) {
    psf2 = true;
    const uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
                   glyphBytes = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
    // These limits come before the casts to int and keep the bitmap size to at most 65536 * 64 * 8
    // bytes. Rows are padded to whole bytes, so a width of 9 takes 2.
    if (width == 0 || width > 64 || height == 0 || height > 64 || count == 0 || count > 65536 ||
        glyphBytes != height * ((width + 7) / 8)) {
      error = "unusual PSF2 header";
      return std::nullopt;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytesPerRow = static_cast<int>((width + 7) / 8);
    font.glyphCount = static_cast<int>(count);
    hasTable = flags & kPsf2HasTable;
    bitmapsAt = headerSize;
  } else {
    error = "not a PSF font";
    return std::nullopt;
  }
  // Only PSF1 can get here with height 0, as the PSF2 branch has already refused it.
  if (font.height == 0) {
    error = "glyph height 0";
    return std::nullopt;
  }
  const size_t bitmapBytes = static_cast<size_t>(font.glyphCount) * font.height * font.bytesPerRow;
  if (bitmapsAt + bitmapBytes > d.size()) {
    error = "font file is cut short";
    return std::nullopt;
  }
  font.bitmaps.assign(d.begin() + bitmapsAt, d.begin() + bitmapsAt + bitmapBytes);
  // Without a table glyphOf would stay empty and Find could match nothing, so such a font is
  // refused.
  if (!hasTable) {
    error = "font has no Unicode table";
    return std::nullopt;
  }
  const size_t tableAt = bitmapsAt + bitmapBytes;
  if (!(psf2 ? ReadPsf2Table(d, tableAt, font) : ReadPsf1Table(d, tableAt, font))) {
    error = "font's Unicode table is cut short or malformed";
    return std::nullopt;
  }
  return font;
}

std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error) {
  // gzread reads plain files as they are, so one path serves .psf and .psf.gz alike.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  uint8_t buffer[16384];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  // gzread gives 0 at the end of the data and a negative number on an error; the result is kept so
  // that the file is closed either way.
  const bool failed = n < 0;
  gzclose(f);
  if (failed) {
    error = path + ": cannot read";
    return std::nullopt;
  }
  auto font = ParsePsfFont(data, error);
  if (!font) error = path + ": " + error;
  return font;
}

}  // namespace tks
