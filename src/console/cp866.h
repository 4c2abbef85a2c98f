#pragma once
// Code page 866, the screen's character set: every byte is a glyph, including the PC pictures of
// the control codes 0x00-0x1F and 0x7F.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

// Unicode code point of the glyph each CP866 byte shows on the PC screen.
extern const std::array<char32_t, 256> kCp866Glyphs;

// The CP866 byte that shows `cp`, or -1 when none does.
int Cp866FromCodePoint(char32_t cp);

// UTF-8 text to CP866; a character without a CP866 glyph becomes `unmappable`.
std::string Cp866(std::string_view utf8, char unmappable = '?');
// The UTF-8 bytes of the glyph a CP866 byte shows.
std::string_view Cp866GlyphUtf8(uint8_t cp866);
// CP866 text to UTF-8, each byte as the glyph it shows.
std::string Utf8FromCp866(std::string_view cp866);
// Appends the UTF-8 encoding of `cp`.
void AppendUtf8(std::string& out, char32_t cp);
// How many bytes the UTF-8 character that starts with `lead` takes: 1 to 4, or 0 for a byte
// that starts none (a continuation byte, 0xF8 and above).
int Utf8SequenceLength(unsigned char lead);
// Decodes one UTF-8 character at `pos`; advances `pos`. Returns -1 for a malformed sequence
// (and advances by one byte).
long DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace tks
