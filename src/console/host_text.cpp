#include "console/host_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Whether the processor has AVX2 is asked of the C library, which looked when the program
// started: the compiler's own test runs CPUID a few dozen times at start-up, and each CPUID
// traps to the hypervisor on a virtual machine (some 3.5 us apiece here). The C library's header
// spells its answers in C's _Bool, which clang's C++ does not take, so a clang build keeps to the
// sixteen-byte scan.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    __has_include(<sys/platform/x86.h>)
#include <immintrin.h>
#include <sys/platform/x86.h>
#define TKS_AVX2_SCAN 1
#endif

#include "console/cp866.h"
#include "console/host_encoding.h"

namespace tks {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A CR ahead of every LF that has none.
void AppendByte(std::string& out, char c, char& previous) {
  if (c == '\n' && previous != '\r') out.push_back('\r');
  out.push_back(c);
  previous = c;
}

// Appends a run of single-byte text, giving each lone LF its CR; copies the stretches between
// line ends in one piece.
void AppendBytes(std::string& out, std::string_view run, char& previous) {
  while (!run.empty()) {
    const size_t lf = run.find('\n');
    const std::string_view piece = run.substr(0, lf);
    out.append(piece);
    if (!piece.empty()) previous = piece.back();
    if (lf == std::string_view::npos) return;
    AppendByte(out, '\n', previous);
    run.remove_prefix(lf + 1);
  }
}

// The CP866 byte for a non-ASCII character, "?" when it has none or when its glyph lives among
// the control codes (→ is 0x1A, ♪ is 0x0D): those would end a line or the file.
char Cp866Byte(long cp) {
  // The two-byte range, where Cyrillic lives, by a table built once.
  static const std::array<uint8_t, 0x800> kTwoByte = [] {
    std::array<uint8_t, 0x800> t{};
    for (char32_t c = 0x80; c < 0x800; ++c) {
      const int b = Cp866FromCodePoint(c);
      t[c] = b >= 0x80 ? static_cast<uint8_t>(b) : '?';
    }
    return t;
  }();
  if (cp < 0x80) return '?';  // a malformed sequence
  if (cp < 0x800) return static_cast<char>(kTwoByte[cp]);
  const int b = Cp866FromCodePoint(static_cast<char32_t>(cp));
  return b >= 0x80 ? static_cast<char>(b) : '?';
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

uint64_t Word(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Where the first byte of 0x80 or more stands; the size when there is none. Most text is ASCII,
// so 32 bytes are looked at in one step.
size_t FirstNonAscii(std::string_view text) {
  size_t pos = 0;
  for (; pos + 32 <= text.size(); pos += 32) {
    const char* at = text.data() + pos;
    if (((Word(at) | Word(at + 8) | Word(at + 16) | Word(at + 24)) & kHighBits) != 0) break;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

// Well-formed UTF-8 from `pos` on. A character the text's end cuts short is left for the next
// piece: its length goes to `cut` (0 when none is cut).
bool Utf8From(std::string_view text, size_t pos, size_t& cut) {
  cut = 0;
  while (pos < text.size()) {
    if (pos + 8 <= text.size() && (Word(text.data() + pos) & kHighBits) == 0) {
      pos += 8;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    const int length = Utf8SequenceLength(lead);
    if (length > 0 && pos + static_cast<size_t>(length) > text.size()) {
      cut = text.size() - pos;
      return true;
    }
    if (DecodeUtf8(text, pos) < 0) return false;
  }
  return true;
}

// The CP866 bytes of 0x80..0xFF in a single-byte encoding; nothing when iconv does not know it.
// A text converted byte by byte through them reads as one converted whole.
std::optional<std::array<char, 128>> UpperHalf(std::string_view encoding) {
  std::string bytes(128, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x80 + i);
  const std::optional<std::string> utf8 = Utf8FromEncoding(bytes, encoding);
  if (!utf8) return std::nullopt;
  std::array<char, 128> upper{};
  size_t pos = 0, n = 0;
  while (pos < utf8->size() && n < upper.size()) {
    const auto lead = static_cast<unsigned char>((*utf8)[pos]);
    upper[n++] = lead < 0x80 ? static_cast<char>(lead) : Cp866Byte(DecodeUtf8(*utf8, pos));
    if (lead < 0x80) ++pos;
  }
  // Each of the encodings converted has one character (or "?") for each byte.
  if (n == upper.size() && pos == utf8->size()) return upper;
  return std::nullopt;
}

#if defined(TKS_AVX2_SCAN)
// The blocks of PlainLength 32 bytes at a time, where the processor has AVX2: from `pos` to the
// block that holds the first odd byte, or to the last whole block.
__attribute__((target("avx2"))) size_t PlainBlocksAvx2(const unsigned char* bytes, size_t pos,
                                                       size_t size) {
  const __m256i tab = _mm256_set1_epi8('\t'), lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  for (; pos + 64 <= size; pos += 64) {
    __m256i odd = _mm256_setzero_si256();
    for (size_t half = 0; half < 64; half += 32) {
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + pos + half));
      const __m256i before =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + pos + half - 1));
      const __m256i loneLf =
          _mm256_andnot_si256(_mm256_cmpeq_epi8(before, cr), _mm256_cmpeq_epi8(c, lf));
      odd = _mm256_or_si256(odd,
                            _mm256_or_si256(c, _mm256_or_si256(_mm256_cmpeq_epi8(c, tab), loneLf)));
    }
    if (_mm256_movemask_epi8(odd) != 0) break;
  }
  return pos;
}
#endif

}  // namespace

size_t PlainLength(std::string_view text, char previous) {
  const auto plain = [](unsigned char c, unsigned char before) {
    return c < 0x80 && c != '\t' && (c != '\n' || before == '\r');
  };
  if (text.empty()) return 0;
  if (!plain(static_cast<unsigned char>(text[0]), static_cast<unsigned char>(previous))) return 0;
  // Blocks of 64 bytes are tested without a branch; the block where the plain start ends is
  // then looked at byte by byte. A text is read this way whole before its first page shows.
  constexpr size_t kBlock = 64;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t pos = 1;
#if defined(TKS_AVX2_SCAN)
  static const bool avx2 = CPU_FEATURE_ACTIVE(AVX2);
  if (avx2) pos = PlainBlocksAvx2(bytes, pos, text.size());
#endif
#if defined(__SSE2__)
  // Sixteen bytes and the sixteen ahead of them by one at a time: the high bit of each byte,
  // its tab and its LF without a CR ahead go into one mask.
  const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const auto odd16 = [&](size_t at) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at - 1));
    const __m128i loneLf = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(c, lf));
    return _mm_or_si128(c, _mm_or_si128(_mm_cmpeq_epi8(c, tab), loneLf));
  };
  for (; pos + kBlock <= text.size(); pos += kBlock) {
    const __m128i odd = _mm_or_si128(_mm_or_si128(odd16(pos), odd16(pos + 16)),
                                     _mm_or_si128(odd16(pos + 32), odd16(pos + 48)));
    if (_mm_movemask_epi8(odd) != 0) break;
  }
#else
  for (; pos + kBlock <= text.size(); pos += kBlock) {
    uint8_t odd = 0;  // bytes wide, so that a vector holds as many as it can
    for (size_t k = 0; k < kBlock; ++k) {
      const uint8_t c = bytes[pos + k], before = bytes[pos + k - 1];
      odd |= static_cast<uint8_t>((c & 0x80) | (c == '\t') | ((c == '\n') & (before != '\r')));
    }
    if (odd != 0) break;
  }
#endif
  while (pos < text.size() && plain(bytes[pos], bytes[pos - 1])) ++pos;
  return pos;
}

// ---------------------------------------------------------------- the survey

void HostTextSurvey::Take(std::string_view piece) {
  if (piece.empty()) return;
  if (!loneLf_) {
    for (size_t at = 0; (at = piece.find('\n', at)) != std::string_view::npos; ++at) {
      if ((at == 0 ? previous_ : piece[at - 1]) != '\r') {
        loneLf_ = true;
        break;
      }
    }
  }
  previous_ = piece.back();

  size_t from = 0;  // where the UTF-8 check goes on; every byte ahead of it is ASCII or checked
  if (!nonAscii_) {
    from = FirstNonAscii(piece);
    if (from == piece.size()) return;
    nonAscii_ = true;
  }
  if (sample_.size() < kEncodingSampleBytes) {
    const std::string_view more = piece.substr(from);
    sample_.append(more.substr(0, kEncodingSampleBytes - sample_.size()));
  }
  if (!utf8_) return;
  if (partialLength_ > 0) {
    // The character the last piece cut short, completed from this one.
    const auto length = static_cast<size_t>(Utf8SequenceLength(static_cast<uint8_t>(partial_[0])));
    const size_t need = std::min(length - partialLength_, piece.size());
    std::memcpy(partial_.data() + partialLength_, piece.data(), need);
    partialLength_ += need;
    if (partialLength_ < length) return;
    size_t pos = 0;
    if (DecodeUtf8(std::string_view(partial_.data(), length), pos) < 0) {
      utf8_ = false;
      return;
    }
    partialLength_ = 0;
    from = need;
  }
  size_t cut = 0;
  if (!Utf8From(piece, from, cut)) {
    utf8_ = false;
    return;
  }
  std::memcpy(partial_.data(), piece.data() + piece.size() - cut, cut);
  partialLength_ = cut;
}

HostTextReading HostTextSurvey::Finish() {
  HostTextReading reading;
  if (partialLength_ > 0) utf8_ = false;  // the text ends in the middle of a character
  if (utf8_ && nonAscii_) {
    reading.form = HostTextReading::Form::Utf8;
    return reading;
  }
  if (nonAscii_) {
    const std::string_view encoding = DetectCyrillicEncoding(sample_);
    if (!encoding.empty()) {
      if (const auto upper = UpperHalf(encoding)) {
        reading.form = HostTextReading::Form::Converted;
        reading.upper = *upper;
        return reading;
      }
    }
  }
  reading.form = loneLf_ ? HostTextReading::Form::CrLf : HostTextReading::Form::AsIs;
  return reading;
}

// ---------------------------------------------------------------- the decoder

void HostTextDecoder::Decode(std::string_view piece, std::string& out) {
  const size_t from = out.size();
  switch (reading_.form) {
    case HostTextReading::Form::AsIs:
      out.append(piece);
      return;
    case HostTextReading::Form::CrLf:
      AppendBytes(out, piece, previous_);
      break;
    case HostTextReading::Form::Utf8:
      DecodeUtf8Piece(piece, out);
      break;
    case HostTextReading::Form::Converted:
      DecodeConverted(piece, out);
      break;
  }
  ExpandTabs(out, from);
}

void HostTextDecoder::Finish(std::string& out) {
  const size_t from = out.size();
  // Each byte of an unfinished character is malformed on its own.
  out.append(partialLength_, '?');
  if (partialLength_ > 0) previous_ = '?';
  partialLength_ = 0;
  ExpandTabs(out, from);
}

void HostTextDecoder::DecodeUtf8Piece(std::string_view piece, std::string& out) {
  std::string joined;
  std::string_view text = piece;
  if (partialLength_ > 0) {
    joined.assign(partial_.data(), partialLength_);
    joined.append(piece);
    text = joined;
    partialLength_ = 0;
  }
  size_t pos = 0;
  if (!started_) {
    // A byte-order mark is no character of the text; the first piece may hold part of it.
    if (text.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(text)) {
      std::memcpy(partial_.data(), text.data(), text.size());
      partialLength_ = text.size();
      return;
    }
    started_ = true;
    if (text.starts_with(kByteOrderMark)) pos = kByteOrderMark.size();
  }
  while (pos < text.size()) {
    size_t ascii = pos;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    AppendBytes(out, text.substr(pos, ascii - pos), previous_);
    pos = ascii;
    if (pos == text.size()) break;
    const int length = Utf8SequenceLength(static_cast<uint8_t>(text[pos]));
    if (length > 0 && pos + static_cast<size_t>(length) > text.size()) {
      partialLength_ = text.size() - pos;
      std::memcpy(partial_.data(), text.data() + pos, partialLength_);
      break;
    }
    out.push_back(Cp866Byte(DecodeUtf8(text, pos)));
    previous_ = out.back();
  }
}

void HostTextDecoder::DecodeConverted(std::string_view piece, std::string& out) {
  std::string mapped(piece);
  for (char& c : mapped) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) c = reading_.upper[b - 0x80];
  }
  AppendBytes(out, mapped, previous_);
}

// Tabs to blanks up to the next stop of every 8 columns, counted from the last line end, so
// that chord lines stay over their syllables. Only what was appended from `from` on is new.
void HostTextDecoder::ExpandTabs(std::string& out, size_t from) {
  const std::string_view added = std::string_view(out).substr(from);
  if (added.find('\t') == std::string_view::npos) {
    const size_t end = added.find_last_of("\r\n");
    column_ = end == std::string_view::npos ? column_ + added.size() : added.size() - end - 1;
    return;
  }
  std::string expanded;
  expanded.reserve(added.size() + added.size() / 8);
  for (char c : added) {
    if (c == '\t') {
      const size_t blanks = 8 - column_ % 8;
      expanded.append(blanks, ' ');
      column_ += blanks;
      continue;
    }
    expanded.push_back(c);
    column_ = c == '\r' || c == '\n' ? 0 : column_ + 1;
  }
  out.resize(from);
  out += expanded;
}

// ---------------------------------------------------------------- whole texts

void DecodeHostTextInPlace(std::string& text) {
  HostTextSurvey survey;
  survey.Take(text);
  const HostTextReading reading = survey.Finish();
  if (reading.form == HostTextReading::Form::AsIs) return;
  HostTextDecoder decoder(reading);
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  decoder.Decode(text, out);
  decoder.Finish(out);
  text = std::move(out);
}

std::string DecodeHostText(std::string_view raw) {
  std::string text(raw);
  DecodeHostTextInPlace(text);
  return text;
}

bool IsUtf8WithNonAscii(std::string_view raw) {
  const size_t first = FirstNonAscii(raw);
  size_t cut = 0;
  return first < raw.size() && Utf8From(raw, first, cut) && cut == 0;
}

}  // namespace tks
