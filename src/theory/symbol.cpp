/*
 * Turns chord symbol text into a root and optional bass as pitch classes plus a set of tones in
 * semitones above the root, or into a refusal that says why. The text is rewritten in ASCII, then
 * the root is taken off the front and a slash bass off the back, which leaves the suffix. The
 * suffix is looked up whole among the program's own spellings and otherwise goes to SuffixReader,
 * which gathers its parts from left to right and builds the tones at the end. The reading of a
 * bare B is passed in, and can first be derived from a whole list of symbols.
 */
#include "theory/symbol.h"

#include <array>
#include <utility>

#include "console/shown_text.h"
#include "theory/qualities.h"

namespace tks::theory {

namespace {

// Semitones above C, indexed by letter - 'A', so the row starts with A = 9 and C is the 0.
constexpr int kLetterPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

struct Note {
  int pitchClass = 0;
  Accidental accidental = Accidental::None;
  bool h = false;
  // Callers compare this with the text size to demand a note and nothing else, or cut here to
  // reach the suffix.
  size_t length = 0;  // characters the note took
};

// A note letter with at most one accidental at the start of `text`.
std::optional<Note> ReadNote(std::string_view text, BNaming naming) {
  if (text.empty()) return std::nullopt;
  Note note;
  const char letter = text[0];
  if (letter == 'H') {
    note.pitchClass = 11;
    note.h = true;
  } else if (letter >= 'A' && letter <= 'G') {
    note.pitchClass = kLetterPitch[letter - 'A'];
  } else {
    return std::nullopt;
  }
  note.length = 1;
  // A 'b' right after the letter belongs to the note, so "Ab5" is an A flat power chord and not an
  // A with a lowered fifth.
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    const bool flat = text[1] == 'b';
    // Adding 11 steps one semitone down without going negative: Cb is (0 + 11) % 12 = 11, and B#
    // is (11 + 1) % 12 = 0.
    note.pitchClass = (note.pitchClass + (flat ? 11 : 1)) % 12;
    note.accidental = flat ? Accidental::Flat : Accidental::Sharp;
    note.length = 2;
  } else if (letter == 'B' && naming == BNaming::BIsBFlat) {
    // Reached only without a written accidental, so "Bb" is 10 and "B#" is 0 under either naming.
    // The flat is recorded though the text has none, and length stays 1.
    note.pitchClass = 10;
    note.accidental = Accidental::Flat;
  }
  return note;
}

// Song sheets write some signs in Unicode; the parser reads them as ASCII stand-ins:
// ^ for the major-seventh triangle, o for the diminished circle, % for the half-diminished one.
std::string Normalise(std::string_view s) {
  static constexpr std::pair<std::string_view, std::string_view> kSigns[] = {
      {"\xCE\x94", "^"},      // Δ
      {"\xE2\x88\x86", "^"},  // ∆ (increment sign)
      {"\xC2\xB0", "o"},      // °
      {"\xC3\xB8", "%"},      // ø
      {"\xC3\x98", "%"},      // Ø
      {"\xE2\x99\xAD", "b"},  // ♭
      {"\xE2\x99\xAF", "#"},  // ♯
  };
  std::string out;
  // The step depends on the match: a whole sign, or one byte copied as it is, so text outside the
  // table passes through unchanged.
  for (size_t i = 0; i < s.size();) {
    bool replaced = false;
    for (const auto& [sign, ascii] : kSigns) {
      if (s.substr(i, sign.size()) == sign) {
        out += ascii;
        i += sign.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

// The program's own suffixes where they read otherwise than today's: "+7" is a major seventh,
// "-9" a seventh with a flat ninth.
constexpr std::pair<std::string_view, ToneSet> kProgramSuffixes[] = {
    {"m+7", Tones({0, 3, 7, 11})},    {"+5", Tones({0, 4, 8})},
    {"m-5", Tones({0, 3, 6})},        {"maj7/+7", Tones({0, 4, 7, 11})},
    {"+7", Tones({0, 4, 7, 11})},     {"+7+5", Tones({0, 4, 8, 11})},
    {"-9", Tones({0, 4, 7, 10, 13})}, {"7dim", Tones({0, 3, 6, 9})},
};

// Build takes the third and fifth from the family: 4 and 7 for Major, 3 and 7 for Minor, 3 and 6
// for both diminished ones, 4 and 8 for Augmented.
enum class Family { Major, Minor, Diminished, Augmented, HalfDiminished };

// Reads the quality after the root: a family (m, dim, aug, ø), a degree (6, 7, 9, 11, 13, maj7,
// 6/9, 5), suspensions, additions and alterations, these last also in parentheses.
class SuffixReader {
 public:
  explicit SuffixReader(std::string_view s) : s_(s) {}

  // Family and degree are read once and in this order; after them modifiers may follow in any
  // order until the text is used up. Tones are computed only then, because a late "sus4" or "b9"
  // changes what the degree implies.
  std::optional<ToneSet> Read(std::string& refusal) {
    ReadFamily();
    if (!ReadDegree(refusal)) return std::nullopt;
    while (pos_ < s_.size()) {
      if (Take("(")) {
        bool first = true;
        while (!Take(")")) {
          if (pos_ >= s_.size()) {
            refusal = "unclosed parenthesis";
            return std::nullopt;
          }
          // Separators count only after a first modifier. One standing right before ")" or ","
          // falls through to ReadModifier and is refused, while ", " passes as two separators in
          // two rounds.
          if (!first && (Take(",") || Take(" ")) && !At(")") && !At(",")) continue;
          if (!ReadModifier(true)) return Unknown(refusal);
          first = false;
        }
        continue;
      }
      if (Take(",") && pos_ < s_.size()) continue;
      if (!ReadModifier(false)) return Unknown(refusal);
    }
    return Build(refusal);
  }

 private:
  // substr shortens at the end of the text, so a remainder shorter than `t` simply does not match.
  // On a mismatch pos_ stays put, which lets callers chain alternatives.
  bool Take(std::string_view t) {
    if (s_.substr(pos_, t.size()) != t) return false;
    pos_ += t.size();
    return true;
  }
  bool At(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }

  std::optional<ToneSet> Unknown(std::string& refusal) {
    refusal = "unknown chord quality '" + ShownText(s_.substr(pos_)) + "'";
    return std::nullopt;
  }

  void ReadFamily() {
    // "m" is minor unless it begins a major-seventh mark: "maj", "ma7".
    const bool majorMark = At("maj") || (At("ma") && pos_ + 2 < s_.size() && s_[pos_ + 2] >= '0' &&
                                         s_[pos_ + 2] <= '9');
    // Longer spellings come first: if "m" were tried before "min", "in" would be left over and
    // refused. "madd9" is no major mark, since no digit follows "ma", so it reads as minor plus
    // add9.
    if (Take("min") || Take("mi") || (!majorMark && Take("m")) || Take("-"))
      family_ = Family::Minor;
    else if (Take("dim") || Take("o"))
      family_ = Family::Diminished;
    else if (Take("aug") || Take("+"))
      family_ = Family::Augmented;
    else if (Take("%"))
      family_ = Family::HalfDiminished;
  }

  // The number after a major-seventh mark: 7 (or none), 9, 11, 13.
  void ReadMajorDegree(bool markAloneIsSeventh) {
    if (Take("13"))
      degree_ = 13;
    else if (Take("11"))
      degree_ = 11;
    else if (Take("9"))
      degree_ = 9;
    else if (Take("7"))
      degree_ = 7;
    else if (markAloneIsSeventh)
      degree_ = 7;
    else
      return;  // "maj", "M": the major triad
    majorSeventh_ = true;
  }

  bool ReadDegree(std::string& refusal) {
    if (Take("maj") || (At("ma") && !At("madd") && Take("ma")) || Take("M")) {
      ReadMajorDegree(false);
    } else if (Take("^")) {
      // Unlike "maj" or "M", the triangle alone already means the seventh: "C^" gives {0, 4, 7,
      // 11}, "CM" the plain triad.
      ReadMajorDegree(true);
    } else if (Take("(maj7)") || Take("(^7)") || Take("(^)")) {
      degree_ = 7;
      majorSeventh_ = true;
    } else if (Take("6/9") || Take("69")) {
      // Must be tried before the plain "6", which would leave "/9" or "9" behind. It sets no
      // degree, so no seventh comes in: C6/9 is {0, 4, 7, 9, 14}.
      sixth_ = ninth_ = true;
    } else if (Take("6")) {
      sixth_ = true;
    } else if (Take("13")) {
      degree_ = 13;
    } else if (Take("11")) {
      degree_ = 11;
    } else if (Take("9")) {
      degree_ = 9;
    } else if (Take("7")) {
      degree_ = 7;
    } else if (Take("5")) {
      if (family_ != Family::Major || pos_ != s_.size()) {
        refusal = "a power chord (5) takes no other quality";
        return false;
      }
      power_ = true;
    }
    return true;
  }

  // One suspension, addition or alteration; inside parentheses a bare 9, 11 or 13 adds it.
  bool ReadModifier(bool inParentheses) {
    struct Mod {
      std::string_view text;
      int remove, add;
    };
    // Each alteration removes the natural tone and adds its neighbour; removing an absent tone
    // does nothing. Thus "C7b9#9" keeps both 13 and 15. In the additions below, -1 means that
    // nothing is removed.
    static constexpr Mod kAlterations[] = {
        {"b5", 7, 6},    {"-5", 7, 6},    {"#5", 7, 8},    {"+5", 7, 8},
        {"b9", 14, 13},  {"-9", 14, 13},  {"#9", 14, 15},  {"+9", 14, 15},
        {"#11", 17, 18}, {"+11", 17, 18}, {"b13", 21, 20}, {"-13", 21, 20},
    };
    static constexpr Mod kAdditions[] = {
        {"add9", -1, 14}, {"add2", -1, 14},  {"add11", -1, 17},
        {"add4", -1, 17}, {"add13", -1, 21}, {"add6", -1, 9},
    };
    static constexpr Mod kBare[] = {{"13", -1, 21}, {"11", -1, 17}, {"9", -1, 14}};
    if (Take("sus2")) return Suspend(2);
    if (Take("sus4")) return Suspend(5);
    // A bare "sus" means sus4, but with a digit behind it that is neither 2 nor 4 it is left
    // unread and refused.
    if (At("sus") && (pos_ + 3 == s_.size() || s_[pos_ + 3] < '0' || s_[pos_ + 3] > '9')) {
      pos_ += 3;
      return Suspend(5);
    }
    // Serves lists such as "Cm(maj7,9)", which ReadDegree does not match because no ")" follows
    // the 7. It is barred once a degree or sixth is set, so the seventh cannot be given twice.
    if (inParentheses && degree_ == 0 && !sixth_ && (Take("maj7") || Take("^7") || Take("^"))) {
      degree_ = 7;
      majorSeventh_ = true;
      return true;
    }
    for (const Mod& m : kAlterations)
      if (Take(m.text)) return Alter(m.remove, m.add);
    for (const Mod& m : kAdditions)
      if (Take(m.text)) return Alter(m.remove, m.add);
    // A bare number adds just its own tone: "C7(13)" is {0, 4, 7, 10, 21}, whereas "C13" also
    // holds the ninth, 14.
    if (inParentheses)
      for (const Mod& m : kBare)
        if (Take(m.text)) return Alter(m.remove, m.add);
    return false;
  }

  bool Suspend(int tone) {
    if (suspended_ != 0) return false;
    suspended_ = tone;
    return true;
  }
  // Returns false once the array is full, which ends the reading with a refusal; the index
  // therefore never runs past the last slot.
  bool Alter(int remove, int add) {
    changes_[changeCount_++] = {remove, add};
    return changeCount_ < static_cast<int>(changes_.size());
  }

  std::optional<ToneSet> Build(std::string& refusal) {
    if (power_) {
      if (changeCount_ || suspended_) {
        refusal = "a power chord (5) takes no other quality";
        return std::nullopt;
      }
      return Tones({0, 7});
    }
    ToneSet t = Tones({0});
    const bool minorThird = family_ == Family::Minor || family_ == Family::Diminished ||
                            family_ == Family::HalfDiminished;
    int fifth = 7;
    if (family_ == Family::Diminished || family_ == Family::HalfDiminished) fifth = 6;
    if (family_ == Family::Augmented) fifth = 8;
    if (suspended_) {
      if (minorThird && family_ == Family::Minor) {
        refusal = "a suspended chord has no third to be minor";
        return std::nullopt;
      }
      t |= Tones({suspended_});
    } else {
      t |= Tones({minorThird ? 3 : 4});
    }
    t |= Tones({fifth});
    int degree = degree_;
    // The half-diminished sign implies its seventh even without a number: "C%" is {0, 3, 6, 10}.
    if (family_ == Family::HalfDiminished && degree == 0) degree = 7;
    if (degree >= 7) {
      int seventh = majorSeventh_ ? 11 : 10;
      // A diminished seventh lies one semitone below the minor one: "Cdim7" is {0, 3, 6, 9}.
      if (family_ == Family::Diminished && !majorSeventh_) seventh = 9;
      t |= Tones({seventh});
    }
    if (degree >= 9 || ninth_) t |= Tones({14});
    // The natural eleventh clashes with a major third: a major thirteenth leaves it out.
    if (degree == 11 || (degree == 13 && minorThird)) t |= Tones({17});
    if (degree == 13) t |= Tones({21});
    if (sixth_) t |= Tones({9});
    // Changes come last so that they can replace what the degree brought in: in "C13(b9)" the 14
    // gives way to 13. They apply in written order, so "C7b9add9" keeps 13 and 14, but "C7add9b9"
    // only 13.
    for (int i = 0; i < changeCount_; ++i) {
      if (changes_[i].first >= 0) t &= ~Tones({changes_[i].first});
      t |= Tones({changes_[i].second});
    }
    return t;
  }

  std::string_view s_;
  size_t pos_ = 0;
  Family family_ = Family::Major;
  int degree_ = 0;  // 7, 9, 11, 13 or 0
  bool majorSeventh_ = false, sixth_ = false, ninth_ = false, power_ = false;
  int suspended_ = 0;
  // Pairs of the tone to remove (-1 for none) and the tone to add, in the order written.
  std::array<std::pair<int, int>, 8> changes_{};
  int changeCount_ = 0;
};

}  // namespace

// The note must fill the whole text, so "F#m" gives nullopt. Normalise is not applied here:
// accidentals count only as ASCII # and b.
std::optional<int> ParseNoteName(std::string_view text, BNaming naming) {
  auto note = ReadNote(text, naming);
  if (!note || note->length != text.size()) return std::nullopt;
  return note->pitchClass;
}

SymbolParse ParseChordSymbol(std::string_view symbol, BNaming naming) {
  SymbolParse result;
  if (symbol.empty()) {
    result.refusal = "empty chord symbol";
    return result;
  }
  // Must outlive the reader: suffix and SuffixReader hold views into this string.
  const std::string text = Normalise(symbol);
  auto root = ReadNote(text, naming);
  if (!root) {
    result.refusal = "a chord symbol starts with a note A to H";
    return result;
  }
  Chord chord;
  chord.root = root->pitchClass;
  chord.rootWritten = root->accidental;
  chord.writtenWithH = root->h;
  std::string_view suffix = std::string_view(text).substr(root->length);
  // A slash bass: the last "/" followed by a note and nothing else ("6/9" and "maj7/+7" are
  // suffixes of their own).
  if (const size_t slash = suffix.rfind('/'); slash != std::string_view::npos) {
    const std::string_view after = suffix.substr(slash + 1);
    if (auto bass = ReadNote(after, naming); bass && bass->length == after.size()) {
      // A bass equal to the root is not stored, so "C/C" has the same root, bass and tones as "C".
      if (bass->pitchClass != chord.root) chord.bass = bass->pitchClass;
      chord.bassWritten = bass->accidental;
      chord.writtenWithH = chord.writtenWithH || bass->h;
      suffix = suffix.substr(0, slash);
    } else if (!after.empty() && after[0] >= 'A' && after[0] <= 'H') {
      result.refusal = "unknown bass note '" + ShownText(after) + "'";
      return result;
    }
  }
  // Comes before the reader, which would take "+7" for an augmented seventh {0, 4, 8, 10} and "-9"
  // for a minor ninth. Only the whole suffix matches: "+7(b9)" still goes to the reader as
  // augmented.
  for (const auto& [spelling, tones] : kProgramSuffixes) {
    if (suffix == spelling) {
      chord.tones = tones;
      result.chord = chord;
      return result;
    }
  }
  SuffixReader reader(suffix);
  auto tones = reader.Read(result.refusal);
  if (!tones) return result;
  chord.tones = *tones;
  result.chord = chord;
  return result;
}

namespace {
template <typename Strings>
BNaming NamingOf(const Strings& symbols) {
  // One H as root or bass settles the naming for the whole list: with "Am", "B", "H7" the result
  // makes "B" a B flat. An empty list gives BIsBNatural.
  for (std::string_view s : symbols) {
    if (!s.empty() && s[0] == 'H') return BNaming::BIsBFlat;
    const size_t slash = s.rfind('/');
    if (slash != std::string_view::npos && slash + 1 < s.size() && s[slash + 1] == 'H')
      return BNaming::BIsBFlat;
  }
  return BNaming::BIsBNatural;
}
}  // namespace

BNaming BNamingOfSymbols(std::span<const std::string_view> symbols) {
  return NamingOf(symbols);
}
BNaming BNamingOfSymbols(std::span<const std::string> symbols) {
  return NamingOf(symbols);
}

}  // namespace tks::theory
