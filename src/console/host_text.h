#pragma once
// Host text as the program expects DOS text. A text that is valid UTF-8 and holds non-ASCII
// characters is turned into CP866 character by character; one that uchardet finds in
// Windows-1251, KOI8-R or ISO-8859-5 is converted to CP866 too; any other text is taken byte for
// byte as CP866. A lone LF (a Unix line end) reads as CR LF. In a text that was decoded in any of
// these ways tabs are expanded to stops every 8 columns; a CP866 text with DOS line ends reads
// exactly as it is, tabs included.

#include <string>
#include <string_view>

namespace tks {

std::string DecodeHostText(std::string_view raw);
// The same on a text of one's own, left as it is (no copy) when there is nothing to change, the
// common case of a DOS text.
void DecodeHostTextInPlace(std::string& text);

// True when `raw` is well-formed UTF-8 with at least one non-ASCII character.
bool IsUtf8WithNonAscii(std::string_view raw);

}  // namespace tks
