#include "console/host_encoding.h"

#include <iconv.h>
#include <uchardet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

namespace tks {

namespace {

// The encodings converted, under the names uchardet gives them (iconv knows them by the same).
constexpr std::array<std::string_view, 3> kConverted = {"WINDOWS-1251", "KOI8-R", "ISO-8859-5"};

struct DetectorDelete {
  void operator()(uchardet* d) const { uchardet_delete(d); }
};

}  // namespace

std::string_view DetectCyrillicEncoding(std::string_view raw) {
  // The letters tell the encoding, and 16 KiB of them tell it as well as the whole file: from
  // the first non-ASCII byte on, so a long Latin head (a chord chart) does not hide them.
  const size_t first = static_cast<size_t>(
      std::find_if(raw.begin(), raw.end(), [](char c) { return (c & 0x80) != 0; }) - raw.begin());
  const std::string_view sample = raw.substr(first, kEncodingSampleBytes);
  if (sample.empty()) return {};
  const std::unique_ptr<uchardet, DetectorDelete> detector(uchardet_new());
  if (!detector) return {};
  if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) return {};
  uchardet_data_end(detector.get());
  const char* found = uchardet_get_charset(detector.get());
  if (!found) return {};
  for (std::string_view name : kConverted)
    if (name == found) return name;
  return {};
}

std::optional<std::string> Utf8FromEncoding(std::string_view raw, std::string_view encoding) {
  const iconv_t cd = iconv_open("UTF-8", std::string(encoding).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // One byte of a single-byte encoding is at most three bytes of UTF-8.
  std::string out(raw.size() * 3, '\0');
  char* in = const_cast<char*>(raw.data());
  size_t inLeft = raw.size();
  char* to = out.data();
  size_t toLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // A byte without a character in this encoding (0x98 in Windows-1251).
    *to++ = '?';
    --toLeft;
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace tks
