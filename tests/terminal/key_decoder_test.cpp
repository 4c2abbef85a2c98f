// The key decoder from raw bytes: every form of every key we know, split across reads at every
// point, and garbage that must vanish whole.

#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/scan_codes.h"

namespace tks {
namespace {

using Keys = std::vector<Keystroke>;

// F1 to F10 (their scan codes follow each other).
constexpr Keystroke F(int n) {
  return {0, static_cast<uint8_t>(kScanF1 + n - 1)};
}
constexpr Keystroke kHome{0, kScanHome}, kUp{0, kScanUp}, kPgUp{0, kScanPgUp}, kLeft{0, kScanLeft},
    kRight{0, kScanRight}, kEnd{0, kScanEnd}, kDown{0, kScanDown}, kPgDn{0, kScanPgDn},
    kInsert{0, kScanInsert}, kDelete{0, kScanDelete};
constexpr Keystroke kEnter{13, kScanEnter}, kEsc{27, kScanEscape}, kBackspace{8, kScanBackspace},
    kTab{9, kScanTab};
constexpr uint8_t Letter(char c) {
  return kScanLetters[c - 'a'];
}
constexpr Keystroke kF11{0, kScanF11}, kF12{0, kScanF12};
// Alt with a key, as the PC keyboard gives it: 0 and the key's code.
constexpr Keystroke kAltQ{0, Letter('q')}, kAltX{0, Letter('x')}, kAltP{0, Letter('p')},
    kAltO{0, Letter('o')};
constexpr Keystroke kAlt1{0, kScanAltTopRow[0]}, kAlt6{0, kScanAltTopRow[5]},
    kAlt0{0, kScanAltTopRow[9]}, kAltMinus{0, kScanAltTopRow[10]},
    kAltEquals{0, kScanAltTopRow[11]};
constexpr Keystroke kAltEscape{0, kScanEscape}, kAltEnter{0, kScanEnter},
    kAltBackspace{0, kScanBackspace};
// Alt with a key that has no Alt code on the PC: an extended key no screen knows.
constexpr Keystroke kAltOther{0, kScanAltOther};
// The PC's own values of the codes the README names.
static_assert(kAltQ.scan == 0x10 && kAlt1.scan == 0x78 && kAltEquals.scan == 0x83 &&
              kF11.scan == 0x85 && kF12.scan == 0x86);

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // xterm and VTE (and tmux, which speaks xterm to programs)
      {"xterm F1", "\x1bOP", {F(1)}},
      {"xterm F2", "\x1bOQ", {F(2)}},
      {"xterm F3", "\x1bOR", {F(3)}},
      {"xterm F4", "\x1bOS", {F(4)}},
      {"xterm F5", "\x1b[15~", {F(5)}},
      {"xterm F6", "\x1b[17~", {F(6)}},
      {"xterm F7", "\x1b[18~", {F(7)}},
      {"xterm F8", "\x1b[19~", {F(8)}},
      {"xterm F9", "\x1b[20~", {F(9)}},
      {"xterm F10", "\x1b[21~", {F(10)}},
      {"xterm Up", "\x1b[A", {kUp}},
      {"xterm Down", "\x1b[B", {kDown}},
      {"xterm Right", "\x1b[C", {kRight}},
      {"xterm Left", "\x1b[D", {kLeft}},
      {"xterm Home", "\x1b[H", {kHome}},
      {"xterm End", "\x1b[F", {kEnd}},
      {"application Up", "\x1bOA", {kUp}},
      {"application Down", "\x1bOB", {kDown}},
      {"application Right", "\x1bOC", {kRight}},
      {"application Left", "\x1bOD", {kLeft}},
      {"VTE Home", "\x1bOH", {kHome}},
      {"VTE End", "\x1bOF", {kEnd}},
      {"PgUp", "\x1b[5~", {kPgUp}},
      {"PgDn", "\x1b[6~", {kPgDn}},
      {"Insert", "\x1b[2~", {kInsert}},
      {"Delete", "\x1b[3~", {kDelete}},
      {"tmux Home", "\x1b[1~", {kHome}},
      {"tmux End", "\x1b[4~", {kEnd}},
      {"Ctrl-Up", "\x1b[1;5A", {kUp}},
      {"Shift-End", "\x1b[1;2F", {kEnd}},
      {"Shift-F1", "\x1b[1;2P", {F(1)}},
      {"Ctrl-F3", "\x1b[1;5R", {F(3)}},
      {"Ctrl-F5", "\x1b[15;5~", {F(5)}},
      {"Alt-PgDn", "\x1b[6;3~", {kPgDn}},
      {"old modified F1", "\x1bO2P", {F(1)}},
      // rxvt
      {"rxvt F1", "\x1b[11~", {F(1)}},
      {"rxvt F2", "\x1b[12~", {F(2)}},
      {"rxvt F3", "\x1b[13~", {F(3)}},
      {"rxvt F4", "\x1b[14~", {F(4)}},
      {"rxvt Home", "\x1b[7~", {kHome}},
      {"rxvt End", "\x1b[8~", {kEnd}},
      {"rxvt Shift-Up", "\x1b[a", {kUp}},
      {"rxvt Ctrl-Left", "\x1bOd", {kLeft}},
      {"rxvt Ctrl-F1", "\x1b[11^", {F(1)}},
      {"rxvt Shift-Delete", "\x1b[3$", {kDelete}},
      {"rxvt Ctrl-Shift-PgUp", "\x1b[5@", {kPgUp}},
      // the Linux console
      {"linux F1", "\x1b[[A", {F(1)}},
      {"linux F2", "\x1b[[B", {F(2)}},
      {"linux F3", "\x1b[[C", {F(3)}},
      {"linux F4", "\x1b[[D", {F(4)}},
      {"linux F5", "\x1b[[E", {F(5)}},
      // the keypad in application mode
      {"keypad Enter", "\x1bOM", {kEnter}},
      {"keypad 7", "\x1bOw", {{'7', 0}}},
      {"keypad minus", "\x1bOm", {{'-', 0}}},
      // the kitty keyboard protocol
      {"kitty Escape", "\x1b[27u", {kEsc}},
      {"kitty Enter", "\x1b[13u", {kEnter}},
      {"kitty Tab", "\x1b[9u", {kTab}},
      {"kitty Backspace", "\x1b[127u", {kBackspace}},
      {"kitty Ctrl-C", "\x1b[99;5u", {{3, Letter('c')}}},
      {"kitty a with release detail", "\x1b[97:65;1u", {{'a', 0}}},
      {"kitty Cyrillic", "\x1b[1103u", {{0xEF, 0}}},
      {"kitty Alt-x", "\x1b[120;3u", {kAltX}},
      {"kitty Alt-Shift-q", "\x1b[113;4u", {kAltQ}},
      {"kitty Ctrl-Alt-c stays Ctrl-C", "\x1b[99;7u", {{3, Letter('c')}}},
      {"modifyOtherKeys Alt-q", "\x1b[27;3;113~", {kAltQ}},
      {"modifyOtherKeys Ctrl-c", "\x1b[27;5;99~", {{3, Letter('c')}}},
      {"kitty keypad Enter", "\x1b[57414u", {kEnter}},
      // single bytes
      {"Enter", "\r", {kEnter}},
      {"Tab", "\t", {kTab}},
      {"Backspace DEL", "\x7f", {kBackspace}},
      {"Backspace BS", "\x08", {kBackspace}},
      {"Shift-Tab", "\x1b[Z", {{0, kScanTab}}},
      {"Ctrl-C", "\x03", {{3, Letter('c')}}},
      {"Ctrl-A", "\x01", {{1, Letter('a')}}},
      {"Ctrl-Z", "\x1a", {{26, Letter('z')}}},
      {"printable",
       "a Z~1=-",
       {{'a', 0}, {' ', 0}, {'Z', 0}, {'~', 0}, {'1', 0}, {'=', 0}, {'-', 0}}},
      {"Cyrillic", "аЯёп", {{0xA0, 0}, {0x9F, 0}, {0xF1, 0}, {0xAF, 0}}},
      {"mixed", "a\x1b[Ab\x1bOPя\r", {{'a', 0}, kUp, {'b', 0}, F(1), {0xEF, 0}, kEnter}},
      // F11 and F12 (xterm, VTE, rxvt, the Linux console and tmux alike)
      {"F11", "\x1b[23~", {kF11}},
      {"F12", "\x1b[24~", {kF12}},
      {"Shift-F11", "\x1b[23;2~", {kF11}},
      {"rxvt Ctrl-F12", "\x1b[24^", {kF12}},
      {"rxvt Shift-F11", "\x1b[23$", {kF11}},
      // Alt: Escape before a key, or before a whole sequence (rxvt), never a lone Escape
      {"Alt-x", "\x1bx", {kAltX}},
      {"Alt-q", "\x1bq", {kAltQ}},
      {"Alt-Shift-q", "\x1bQ", {kAltQ}},
      {"Alt-1 Alt-0 Alt-minus Alt-equals",
       "\x1b"
       "1\x1b"
       "0\x1b-\x1b=",
       {kAlt1, kAlt0, kAltMinus, kAltEquals}},
      {"Alt-Shift-1", "\x1b!", {kAlt1}},
      {"Alt-comma", "\x1b,", {kAltOther}},
      // Russian letters share their keys with Latin ones: Alt and Я is Alt+Z
      {"Alt-Cyrillic", "\x1bя\x1bЙ\x1bь", {{0, Letter('z')}, kAltQ, {0, Letter('m')}}},
      {"Alt-Cyrillic on a punctuation key", "\x1bх", {kAltOther}},
      {"Alt-Enter", "\x1b\r", {kAltEnter}},
      {"Alt-Backspace", "\x1b\x7f", {kAltBackspace}},
      {"Alt-Escape", "\x1b\x1b", {kAltEscape}},
      {"Alt with Ctrl-C stays Ctrl-C", "\x1b\x03", {{3, Letter('c')}}},
      {"rxvt Alt-Up", "\x1b\x1b[A", {kUp}},
      {"rxvt Alt-Left", "\x1b\x1bOD", {kLeft}},
      {"rxvt Alt-F11", "\x1b\x1b[23~", {kF11}},
      {"Alt-Alt-q", "\x1b\x1bq", {kAltQ}},
      {"Alt before a sequence we drop", "\x1b\x1b[200~q", {{'q', 0}}},
      // Alt and the letters that open a sequence or a string, with nothing after them
      {"Alt-Shift-O", "\x1bO", {kAltO}},
      {"Alt-[", "\x1b[", {kAltOther}},
      {"Alt-Shift-P", "\x1bP", {kAltP}},
      {"Alt-Shift-X", "\x1bX", {kAltX}},
      {"Alt-Shift-underscore", "\x1b_", {kAltMinus}},
      {"Alt-Shift-caret", "\x1b^", {kAlt6}},
      {"Alt-]", "\x1b]", {kAltOther}},
      {"Alt-Shift-P then Up", "\x1bP\x1b[A", {kAltP, kUp}},
      {"Alt-Shift-P then letters", "\x1bPab", {kAltP, {'a', 0}, {'b', 0}}},
      {"Alt-] then letters and a key", "\x1b]ab\x1bOP", {kAltOther, {'a', 0}, {'b', 0}, F(1)}},
      // garbage: dropped whole
      {"unknown tilde", "\x1b[99~", {}},
      {"bracketed paste mark", "\x1b[200~", {}},
      {"focus in", "\x1b[I", {}},
      {"cursor report", "\x1b[12;40R", {}},
      {"device attributes", "\x1b[?62;22c", {}},
      {"mode report", "\x1b[?2026;2$y", {}},
      {"secondary attributes", "\x1b[>1;10;0c", {}},
      {"long CSI", "\x1b[1;2;3;4;5;6;7;8;9;10X", {}},
      {"OSC with BEL", "\x1b]11;rgb:0000/0000/0000\x07", {}},
      {"OSC with ST", "\x1b]4;1;rgb:aa/00/00\x1b\\", {}},
      {"DCS", "\x1bP>|xterm(372)\x1b\\", {}},
      {"empty DCS", "\x1bP\x1b\\", {}},
      {"CSI over the longest we keep", "\x1b[" + Repeat("4;", 40) + "4C", {}},
      {"OSC over the longest we keep", "\x1b]0;" + std::string(5000, 'x') + "\a" + "q", {{'q', 0}}},
      {"DCS over the longest we keep", "\x1bP" + std::string(4500, 'y') + "\x1b\\q", {{'q', 0}}},
      {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
      {"invalid UTF-8", "\xff\xfe\x80", {}},
      {"broken UTF-8 then letter", "\xd0q", {{'q', 0}}},
      {"unmappable character", "€", {}},
      {"NUL and separators", std::string("\0\x1c\x1d\x1e\x1f", 5), {}},
      {"garbage between keys", "x\x1b[?1;2cy\x1b]0;t\x07z", {{'x', 0}, {'y', 0}, {'z', 0}}},
      {"CSI broken by a control", "\x1b[1\rq", {kEnter, {'q', 0}}},
  };
  return cases;
}

// Feeds `parts` at time 0 and lets the Escape delay pass.
Keys Decode(const std::vector<std::string>& parts, KeyDecoder& d) {
  Keys out;
  for (const std::string& p : parts) d.Feed(p, 0, out);
  d.Expire(1000, out);
  return out;
}

TEST(KeyDecoder, DecodesEveryForm) {
  for (const Case& c : Cases()) {
    KeyDecoder d;
    EXPECT_EQ(Decode({c.bytes}, d), c.keys) << c.what;
  }
}

TEST(KeyDecoder, SplitAcrossReadsAtEveryPoint) {
  for (const Case& c : Cases()) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder d;
      EXPECT_EQ(Decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}, d), c.keys)
          << c.what << " cut at " << cut;
    }
    KeyDecoder d;
    std::vector<std::string> bytes;
    for (char ch : c.bytes) bytes.emplace_back(1, ch);
    EXPECT_EQ(Decode(bytes, d), c.keys) << c.what << " byte by byte";
  }
}

TEST(KeyDecoder, LoneEscapeAfterTheDelay) {
  KeyDecoder d(25);
  Keys out;
  d.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.MsUntilExpiry(1010), 15);
  d.Expire(1024, out);
  EXPECT_TRUE(out.empty());
  d.Expire(1025, out);
  EXPECT_EQ(out, Keys{kEsc});
  EXPECT_EQ(d.MsUntilExpiry(1030), -1);
}

TEST(KeyDecoder, SequenceCompletedWithinTheDelayIsOneKey) {
  KeyDecoder d(50);
  Keys out;
  d.Feed("\x1b", 0, out);
  d.Feed("[", 30, out);
  d.Feed("A", 60, out);  // each byte came within the delay of the one before
  EXPECT_EQ(out, Keys{kUp});
}

TEST(KeyDecoder, EscapeThenLateLettersAreEscapeAndLetters) {
  KeyDecoder d(25);
  Keys out;
  d.Feed("\x1b", 0, out);
  d.Feed("[A", 40, out);  // typed after the delay: Escape, then '[' and 'A'
  EXPECT_EQ(out, (Keys{kEsc, {'[', 0}, {'A', 0}}));
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtTheDelay) {
  KeyDecoder d(25);
  Keys out;
  d.Feed("\x1b[1;", 0, out);
  d.Expire(25, out);
  EXPECT_TRUE(out.empty());
  d.Feed("A", 30, out);
  EXPECT_EQ(out, (Keys{{'A', 0}}));
}

TEST(KeyDecoder, TerminfoKeyStringsWin) {
  KeyDecoder d;
  d.AddKeyString("\x1bOw", F(10));   // instead of the keypad's 7
  d.AddKeyString("\x1b[[[X", F(9));  // a form of no built-in table
  EXPECT_EQ(Decode({"\x1bOw\x1b[[[X\x1bOx"}, d), (Keys{F(10), F(9), {'8', 0}}));
}

TEST(KeyDecoder, TheLongestKeyStringWinsAndTheFirstGivenAmongEquals) {
  KeyDecoder d;
  d.AddKeyString("\x1b[[[", F(1));
  d.AddKeyString("\x1b[[[Y", F(2));  // longer, given later
  d.AddKeyString("\x1b[[[Z", F(3));
  d.AddKeyString("\x1b[[[Y", F(4));  // the same bytes again: the first meaning stays
  const std::string bytes = "\x1b[[[Y\x1b[[[Z\x1b[[[!";
  EXPECT_EQ(Decode({bytes}, d), (Keys{F(2), F(3), F(1), {'!', 0}}));
  // A byte at a time, a string that could still become a longer one waits for its rest.
  std::vector<std::string> oneByOne;
  for (char c : bytes) oneByOne.emplace_back(1, c);
  EXPECT_EQ(Decode(oneByOne, d), (Keys{F(2), F(3), F(1), {'!', 0}}));
}

TEST(KeyDecoder, Cp866TerminalSendsItsOwnBytes) {
  KeyDecoder d;
  d.SetCp866Input(true);
  // "аЯ" in CP866, then F1: the bytes are the codes themselves.
  EXPECT_EQ(Decode({"\xa0\x9f\x1bOP"}, d), (Keys{{0xA0, 0}, {0x9F, 0}, F(1)}));
}

TEST(KeyDecoder, ReportsProbeReplies) {
  KeyDecoder d;
  Keys out;
  d.Feed("\x1b[?1u", 0, out);
  auto r = d.TakeReplies();
  EXPECT_TRUE(r.kittyFlags);
  EXPECT_FALSE(r.deviceAttributes);
  d.Feed("\x1b[?62;22c", 0, out);
  r = d.TakeReplies();
  EXPECT_FALSE(r.kittyFlags);
  EXPECT_TRUE(r.deviceAttributes);
  EXPECT_TRUE(out.empty());
}

TEST(KeyDecoder, ReportsAPaletteAnswerHoweverItIsSplit) {
  const std::string answer = "\x1b]4;0;rgb:0000/0000/0000\x1b\\";
  for (const std::string& reply : {answer, std::string("\x1b]4;0;rgb:00/00/00\a")}) {
    for (size_t cut = 0; cut <= reply.size(); ++cut) {
      KeyDecoder d;
      Keys out;
      d.Feed(reply.substr(0, cut), 0, out);
      d.Feed(reply.substr(cut), 0, out);
      EXPECT_TRUE(d.TakeReplies().paletteColour) << "cut at " << cut;
      EXPECT_TRUE(out.empty());
    }
  }
  // Other strings are no palette answer: a title report, a query echoed back.
  for (const char* other : {"\x1b]l title\x1b\\", "\x1b]4;0;?\a", "\x1b]10;rgb:ff/ff/ff\a"}) {
    KeyDecoder d;
    Keys out;
    d.Feed(other, 0, out);
    EXPECT_FALSE(d.TakeReplies().paletteColour) << other;
  }
}

TEST(KeyDecoder, EndlessStringIsDroppedNotHoarded) {
  KeyDecoder d;
  Keys out;
  d.Feed("\x1b]" + std::string(10000, 'x'), 0, out);
  d.Feed("q", 0, out);
  d.Expire(1000, out);
  EXPECT_FALSE(out.size() > 1);
}

// A terminal string or a CSI far longer than the decoder keeps, read in pieces of every size:
// all of it goes, and the key after it comes through.
TEST(KeyDecoder, OverlongStringsAreDroppedWholeInPiecesOfEverySize) {
  const std::string body(5000, '7');
  const std::vector<std::pair<const char*, std::string>> strings = {
      {"OSC", "\x1b]0;" + body + "\a"},   {"DCS", "\x1bP" + body + "\x1b\\"},
      {"APC", "\x1b_" + body + "\x1b\\"}, {"PM", "\x1b^" + body + "\x1b\\"},
      {"SOS", "\x1bX" + body + "\x1b\\"}, {"CSI", "\x1b[" + Repeat("4;", 2500) + "4C"},
  };
  for (const auto& [what, string] : strings) {
    const std::string bytes = string + "q";
    for (size_t size = 1; size <= bytes.size(); ++size) {
      KeyDecoder d;
      Keys out;
      for (size_t at = 0; at < bytes.size(); at += size)
        d.Feed(std::string_view(bytes).substr(at, size), 0, out);
      d.Expire(1000, out);
      ASSERT_EQ(out, (Keys{{'q', 0}})) << what << " in pieces of " << size;
    }
    // Without its end: dropped when the delay has passed, and the next key is read again.
    const std::string endless = string.substr(0, string.size() - 2);
    for (size_t size : {size_t{1}, size_t{7}, size_t{4096}, endless.size()}) {
      KeyDecoder d;
      Keys out;
      for (size_t at = 0; at < endless.size(); at += size)
        d.Feed(std::string_view(endless).substr(at, size), 0, out);
      d.Feed("q", 10, out);
      d.Expire(1000, out);
      EXPECT_EQ(out, Keys{}) << what << " without its end, in pieces of " << size;
      d.Feed("q", 2000, out);
      EXPECT_EQ(out, (Keys{{'q', 0}})) << what << " without its end, in pieces of " << size;
    }
  }
}

// Decodes `bytes` cut at `cuts` (ascending offsets), all at one moment, then lets the delay pass.
Keys DecodeCut(const std::string& bytes, const std::vector<size_t>& cuts) {
  KeyDecoder d;
  Keys out;
  size_t from = 0;
  for (size_t cut : cuts) {
    d.Feed(std::string_view(bytes).substr(from, cut - from), 0, out);
    from = cut;
  }
  d.Feed(std::string_view(bytes).substr(from), 0, out);
  d.Expire(1000, out);
  return out;
}

// However the bytes are cut into reads, the keys are the same: every single cut and byte by
// byte, over real sequences side by side and over random bytes rich in what sequences are made of.
TEST(KeyDecoder, HowTheBytesAreSplitNeverChangesTheKeys) {
  std::vector<std::string> corpus;
  std::string all;
  const std::vector<Case>& cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].bytes.size() > 200) continue;
    corpus.push_back(cases[i].bytes + cases[(i + 1) % cases.size()].bytes);
    all += cases[i].bytes;
  }
  std::mt19937 random(20261224);
  const std::string alphabet =
      "\x1b\x1b\x1b[[O]P_^X\\\a0123;;:?~$^@uAqRZ\r\x03\x7f\xd0\xb0\xe2\x82\xac\xff";
  for (int n = 0; n < 3000; ++n) {
    std::string s(1 + random() % 40, ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    corpus.push_back(s);
  }
  for (const std::string& bytes : corpus) {
    const Keys whole = DecodeCut(bytes, {});
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      ASSERT_EQ(DecodeCut(bytes, {cut}), whole)
          << testing::PrintToString(bytes) << " cut at " << cut;
      everyByte.push_back(cut);
    }
    ASSERT_EQ(DecodeCut(bytes, everyByte), whole)
        << testing::PrintToString(bytes) << " byte by byte";
  }
  // All the real sequences in one stream, cut at random places.
  const Keys whole = DecodeCut(all, {});
  for (int n = 0; n < 200; ++n) {
    std::vector<size_t> cuts;
    for (size_t at = 1 + random() % 9; at < all.size(); at += 1 + random() % 9) cuts.push_back(at);
    ASSERT_EQ(DecodeCut(all, cuts), whole) << "random cuts, round " << n;
  }
}

// Alt+Shift+P and the other string openers, typed by a person: nothing ends the string, so when
// the Escape delay has passed it reads as Alt and the letter, and what was typed after it stays.
TEST(KeyDecoder, StringOpenerTypedByAPersonIsAltAndItsLetter) {
  KeyDecoder d(25);
  Keys out;
  d.Feed("\x1bP", 1000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.MsUntilExpiry(1000), 25);
  d.Expire(1025, out);
  EXPECT_EQ(out, Keys{kAltP});
  d.Feed("\x1b_", 2000, out);
  d.Feed("1", 2010, out);  // a root key typed right after it
  d.Expire(2030, out);
  EXPECT_EQ(out, Keys{kAltP});
  d.Expire(2035, out);
  EXPECT_EQ(out, (Keys{kAltP, kAltMinus, {'1', 0}}));
}

TEST(KeyDecoder, StringEndedWithinTheDelayIsDropped) {
  KeyDecoder d(25);
  Keys out;
  d.Feed("\x1b]11;rgb:0000/", 0, out);
  d.Feed("0000/0000\x1b", 20, out);
  d.Feed("\\q", 40, out);
  d.Expire(1000, out);
  EXPECT_EQ(out, (Keys{{'q', 0}}));
}

}  // namespace
}  // namespace tks
