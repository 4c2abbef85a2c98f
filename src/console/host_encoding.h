#pragma once
// Song files that are not UTF-8 come in CP866 and in the other Cyrillic single-byte encodings
// that DOS, Windows and Unix used: Windows-1251, KOI8-R and ISO-8859-5. uchardet tells which one
// a text is in, and iconv turns the three that are not CP866 into UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tks {

// The bytes the detection looks at: this many from the first non-ASCII byte on.
inline constexpr size_t kEncodingSampleBytes = 16 * 1024;

// "WINDOWS-1251", "KOI8-R" or "ISO-8859-5" when uchardet finds `raw` in one of them; empty for
// CP866, for every other encoding and for a text it cannot place, which are read as they are.
std::string_view DetectCyrillicEncoding(std::string_view raw);

// `raw`, in `encoding`, as UTF-8; a byte the encoding leaves undefined reads as "?". Nothing
// when iconv does not know the encoding.
std::optional<std::string> Utf8FromEncoding(std::string_view raw, std::string_view encoding);

}  // namespace tks
