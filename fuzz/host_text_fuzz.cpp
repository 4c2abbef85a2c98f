// Fuzz target: host text as the viewer reads it. Both ways of decoding agree, and every LF of
// the result ends a line with its CR.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/host_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string decoded = tks::DecodeHostText(raw);
  std::string inPlace(raw);
  tks::DecodeHostTextInPlace(inPlace);
  if (inPlace != decoded) std::abort();
  for (size_t i = 0; i < decoded.size(); ++i)
    if (decoded[i] == '\n' && (i == 0 || decoded[i - 1] != '\r')) std::abort();
  (void)tks::IsUtf8WithNonAscii(raw);
  return 0;
}
