// Fuzz target: host text as the viewer reads it. Both ways of decoding agree, every LF of the
// result ends a line with its CR, and the text read in pieces as the disk reads a file (its
// plain start as it stands, then a survey and a decoder from where that ends, pieces of a size
// the input's first byte gives) reads as the whole.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/host_text.h"

namespace {

std::string InPieces(std::string_view raw, size_t step) {
  std::string out;
  size_t plain = 0, column = 0;
  char previous = 0;
  // The plain start, found a piece at a time as the disk finds it.
  for (size_t at = 0; at < raw.size(); at += step) {
    const std::string_view piece = raw.substr(at, step);
    const size_t n = tks::PlainLength(piece, previous);
    const std::string_view start = piece.substr(0, n);
    out += start;
    plain += n;
    if (n > 0) {
      previous = start.back();
      const size_t end = start.find_last_of("\r\n");
      column = end == std::string_view::npos ? column + n : n - end - 1;
    }
    if (n < piece.size()) break;
  }
  if (plain == raw.size()) return out;
  const std::string_view rest = raw.substr(plain);
  tks::HostTextSurvey survey(previous);
  for (size_t at = 0; at < rest.size(); at += step) survey.Take(rest.substr(at, step));
  const tks::HostTextReading reading = survey.Finish();
  tks::HostTextDecoder decoder =
      plain > 0 ? tks::HostTextDecoder(reading, previous, column) : tks::HostTextDecoder(reading);
  for (size_t at = 0; at < rest.size(); at += step) decoder.Decode(rest.substr(at, step), out);
  decoder.Finish(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string decoded = tks::DecodeHostText(raw);
  std::string inPlace(raw);
  tks::DecodeHostTextInPlace(inPlace);
  if (inPlace != decoded) std::abort();
  for (size_t i = 0; i < decoded.size(); ++i)
    if (decoded[i] == '\n' && (i == 0 || decoded[i - 1] != '\r')) std::abort();
  (void)tks::IsUtf8WithNonAscii(raw);
  const size_t step = size > 0 ? 1 + data[0] % 16 : 1;
  if (InPieces(raw, step) != decoded) std::abort();
  if (InPieces(raw, size + 1) != decoded) std::abort();
  return 0;
}
