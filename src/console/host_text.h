#pragma once
// Host text as the program expects DOS text: a lone LF (a Unix line end) reads as CR LF; a text
// that is valid UTF-8 and holds non-ASCII characters is turned into CP866 character by
// character; any other text is taken byte for byte as CP866.

#include <string>
#include <string_view>

namespace tks {

std::string DecodeHostText(std::string_view raw);
// The same on a text of one's own, left as it is (no copy) when there is nothing to change:
// the common case of a DOS text, or of a Unix text that is plain ASCII apart from its line ends.
void DecodeHostTextInPlace(std::string& text);

// True when `raw` is well-formed UTF-8 with at least one non-ASCII character.
bool IsUtf8WithNonAscii(std::string_view raw);

}  // namespace tks
