#pragma once
// Host text as the program expects DOS text. A text that is valid UTF-8 and holds non-ASCII
// characters is turned into CP866 character by character; one that uchardet finds in
// Windows-1251, KOI8-R or ISO-8859-5 is converted to CP866 too; any other text is taken byte for
// byte as CP866. A lone LF (a Unix line end) reads as CR LF. In a text that was decoded in any of
// these ways tabs are expanded to stops every 8 columns; a CP866 text with DOS line ends reads
// exactly as it is, tabs included.
//
// How a text reads depends on all of it (one malformed byte at the end makes a text not UTF-8),
// so a file is read twice, a piece at a time: HostTextSurvey looks at every piece and decides,
// and HostTextDecoder then turns the pieces into DOS text. Pieces may be cut anywhere, in a UTF-8
// character or between a CR and its LF; no piece needs to be held after it was passed on.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

// How a host text reads as DOS text.
struct HostTextReading {
  enum class Form : uint8_t {
    AsIs,       // CP866 or ASCII with DOS line ends: byte for byte, tabs and all
    CrLf,       // the same bytes, lone LFs given their CR, tabs expanded
    Utf8,       // UTF-8 characters as CP866 bytes, lone LFs given their CR, tabs expanded
    Converted,  // bytes 0x80..0xFF through `upper`, lone LFs given their CR, tabs expanded
  };
  Form form = Form::AsIs;
  std::array<char, 128> upper{};  // Converted: the CP866 byte for each byte 0x80 + i
};

// How many bytes at the start of `text` read the same whatever the whole text turns out to be:
// ASCII other than the tab, and no lone LF (`previous` is the byte ahead of `text`). A text
// made of nothing else reads exactly as it is, and needs no survey.
size_t PlainLength(std::string_view text, char previous);

// Looks at a raw text a piece at a time, in order, and tells how it reads.
class HostTextSurvey {
 public:
  // `previous`: the last byte of a plain start (see PlainLength) that was not taken.
  explicit HostTextSurvey(char previous = 0) : previous_(previous) {}
  void Take(std::string_view piece);
  // After the last piece. Runs the encoding detection when the text asks for it.
  HostTextReading Finish();

 private:
  bool utf8_ = true;       // no malformed UTF-8 so far
  bool nonAscii_ = false;  // a byte of 0x80 or more so far
  bool loneLf_ = false;    // an LF without a CR ahead of it so far
  char previous_ = 0;      // the last byte taken
  // Up to three bytes of a UTF-8 character the last piece left unfinished.
  std::array<char, 4> partial_{};
  size_t partialLength_ = 0;
  std::string sample_;  // the encoding detection's sample: from the first non-ASCII byte on
};

// Turns a raw text into DOS text a piece at a time, as `reading` says.
class HostTextDecoder {
 public:
  explicit HostTextDecoder(const HostTextReading& reading) : reading_(reading) {}
  // The decoder of a text whose plain start (see PlainLength, at least one byte) was read as it
  // stands: it goes on after that start, which ended with `previous`, `column` bytes after its
  // last line end.
  HostTextDecoder(const HostTextReading& reading, char previous, size_t column)
      : reading_(reading), previous_(previous), column_(column), started_(true) {}
  // Appends the DOS text of the next piece to `out`.
  void Decode(std::string_view piece, std::string& out);
  // After the last piece: what an unfinished character left, as "?" (only a text that changed
  // between the survey and the reading has one).
  void Finish(std::string& out);

 private:
  void DecodeUtf8Piece(std::string_view piece, std::string& out);
  void DecodeConverted(std::string_view piece, std::string& out);
  void ExpandTabs(std::string& out, size_t from);

  HostTextReading reading_;
  char previous_ = 0;     // the last byte given out, for the lone LF
  size_t column_ = 0;     // column of the next byte given out, for the tab stops
  bool started_ = false;  // the start of the text (where a byte-order mark may stand) is past
  std::array<char, 4> partial_{};
  size_t partialLength_ = 0;
};

std::string DecodeHostText(std::string_view raw);
// The same on a text of one's own, left as it is (no copy) when there is nothing to change, the
// common case of a DOS text.
void DecodeHostTextInPlace(std::string& text);

// True when `raw` is well-formed UTF-8 with at least one non-ASCII character.
bool IsUtf8WithNonAscii(std::string_view raw);

}  // namespace tks
