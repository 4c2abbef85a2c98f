/*
 * Runs the selector as a loop of draw, wait, read and act until a file is chosen or Escape ends
 * it. SelectFile owns one Selector, which the key actions change and DrawWindow shows; the key
 * actions draw nothing themselves, so a move appears at the next pass of the loop. Enter goes
 * through ChooseEntry, which changes the directory and refills the list, refuses with a message,
 * or accepts a file whose size and content have passed.
 */
#include "files/file_selector.h"

#include <algorithm>

#include "console/cp866.h"
#include "console/scan_codes.h"
#include "console/text_test.h"
#include "files/entry_list.h"
#include "program/clock.h"
#include "program/key_table.h"
#include "program/program.h"
#include "saver/wait_for_key.h"

namespace tks {

namespace {

constexpr int kWindowRows = 16;

constexpr Phrase kPrompt = {"Выберите файл и нажмите Enter.", "Choose a file and press Enter."};
constexpr Phrase kLegend = {
    " Keys: Up Down PgUp PgDown Home End; Максимальное количество файлов 80!",
    " Keys: Up Down PgUp PgDown Home End; at most 80 files are listed!"};
constexpr Phrase kTooMany = {"Больше 80 файлов [", "Over 80 entries: ["};
constexpr Phrase kPhrases[] = {kPrompt, kLegend, kTooMany};

// Where the selector stands: the list, the first entry shown and the highlighted row.
struct Selector {
  EntryList list;
  int Found = 0;
  int TopEntry = 1;
  int CursorRow = 1;
  // The list position under the highlight: TopEntry 5 with CursorRow 3 is entry 7.
  int Highlighted() const { return TopEntry + CursorRow - 1; }
};

// The number the Info column holds: 0 for a folder or drive, and for an empty Info.
uint32_t EntrySize(const DirEntry& e) {
  if (e.Info == SubDirMarker) return 0;
  // The padding blanks are skipped, and the nine digits an Info can hold fit 32 bits: "    12345"
  // gives 12345.
  uint32_t size = 0;
  for (char c : e.Info)
    if (c >= '0' && c <= '9') size = size * 10 + static_cast<uint32_t>(c - '0');
  return size;
}

void DrawFrame(Program& p) {
  static const std::string kTop = Cp866("╔════════════════════════╗");
  static const std::string kBottom = Cp866("╚════════════════════════╝");
  static const std::string kSide = Cp866("║");
  Console& c = p.con;
  ClearBox(p, 1, 31, 1, 21, 0x07);
  c.TextAttribute(0x0F);
  c.MoveCursor(3, 2);
  c.WriteText(kTop);
  c.NewLine();
  // Sixteen rows, 3 to 18, with columns 4 to 27 left between the sides for the 24 characters of an
  // entry row.
  for (int row = 3; row <= 18; ++row) {
    c.MoveCursor(3, row);
    c.WriteText(kSide);
    c.MoveCursor(28, row);
    c.WriteText(kSide);
  }
  c.MoveCursor(3, 19);
  c.WriteText(kBottom);
  c.MoveCursor(1, 20);
  c.WriteText(InLanguage(kPrompt, p.options.language));
  c.TextAttribute(0x70);
  c.MoveCursor(1, 25);
  c.WriteText(InLanguage(kLegend, p.options.language));
}

// Puts the highlight on the first entry after the drives; with so many drives that this entry
// lies below the window, the window scrolls to it (never past the last entry).
void HighlightFirstEntry(Program& p, Selector& s) {
  const int target = p.state.DriveCount + 1;
  if (target <= kWindowRows) {
    s.TopEntry = 1;
    s.CursorRow = target;
    return;
  }
  // With 20 drives and 40 entries the target is 21, so the window starts at entry 6 and the
  // highlight is on row 16.
  const int position = std::max(1, std::min<int>(target, s.list.Count));
  s.TopEntry = std::max(1, position - (kWindowRows - 1));
  s.CursorRow = position - s.TopEntry + 1;
}

void ListEntries(Program& p, Selector& s) {
  Console& c = p.con;
  ClearBox(p, 4, 27, 3, 18, 0x1B);
  s.Found = ListDirectory(p, s.list);
  if (s.Found > kMaxEntries) {
    c.TextAttribute(0x03);
    c.MoveCursor(5, 21);
    c.WriteText(InLanguage(kTooMany, p.options.language));
    c.WriteText(s.Found);
    c.WriteText(std::string_view("]"));
  } else {
    // Wipes the count left by a larger folder listed before.
    ClearBox(p, 1, 31, 21, 21, 0x07);
  }
  OrderEntries(p, s.list);
  HighlightFirstEntry(p, s);
}

void DrawWindow(Program& p, const Selector& s) {
  Console& c = p.con;
  c.TextAttribute(0x1B);
  c.WaitForRetrace();
  for (int r = 1; r <= kWindowRows; ++r) {
    // TopEntry stays at 65 or less, so the last row reads at most position 80 of the list.
    const DirEntry& e = s.list[s.TopEntry + r - 1];
    const uint32_t size = EntrySize(e);
    // Marks what Enter will refuse by size: files that are empty or over the limit. An unused row
    // has size 0 too, and the check on Name below gives it the plain colour even under the
    // highlight.
    const bool marked = size > kMaxViewerFileSize || (size == 0 && e.Info != SubDirMarker);
    uint8_t a = r == s.CursorRow ? (marked ? 0x34 : 0x31) : (marked ? 0x1C : 0x1B);
    if (e.Name.empty()) a = 0x1B;
    c.TextAttribute(a);
    c.MoveCursor(4, r + 2);
    c.WriteText(EntryRowText(e));
  }
  MarkActivity(p);
}

// A refusal at row 1 that stays until a key is waiting (only waiting: the key is then read as
// a selector key), and is then blanked over `blanks` columns.
void ShowRefusal(Program& p, int column, std::string_view text, int blanks) {
  Console& c = p.con;
  c.TextAttribute(0x8D);
  c.MoveCursor(column, 1);
  c.WriteText(text);
  c.AwaitKey();
  c.MoveCursor(column, 1);
  c.WriteText(std::string(static_cast<size_t>(blanks), ' '));
}

void MoveUp(Program&, Selector& s) {
  if (s.CursorRow > 1)
    --s.CursorRow;
  else if (s.TopEntry > 1)
    --s.TopEntry;
}

void MoveDown(Program&, Selector& s) {
  // With 20 entries the highlight first goes down to row 16, then the window scrolls until
  // TopEntry is 5 and entry 20 is on the last row.
  if (s.CursorRow < std::min<int>(s.list.Count, kWindowRows))
    ++s.CursorRow;
  else if (s.TopEntry + 15 < s.list.Count)
    ++s.TopEntry;
}

void MoveToEnd(Program&, Selector& s) {
  if (s.list.Count > kWindowRows) {
    s.TopEntry = s.list.Count - 15;
    s.CursorRow = kWindowRows;
  } else {
    s.CursorRow = std::max<int>(s.list.Count, 1);
  }
}

void PageUp(Program& p, Selector& s) {
  if (s.TopEntry > 1) {
    s.TopEntry = std::max(1, s.TopEntry - kWindowRows);
    s.CursorRow = kWindowRows;
  } else {
    HighlightFirstEntry(p, s);
  }
}

void PageDown(Program& p, Selector& s) {
  // A full page is taken only while more than 32 entries follow the top one; otherwise the jump
  // goes to the end. With 60 entries TopEntry runs 1, 17, 33, then 45.
  if (s.list.Count - s.TopEntry > 32) {
    s.TopEntry += kWindowRows;
    s.CursorRow = 1;
  } else {
    MoveToEnd(p, s);
  }
}

// clang-format off
constexpr KeyRow<Program&, Selector&> kSelectorKeys[] = {
    {kScanUp,   MoveUp},
    {kScanDown, MoveDown},
    {kScanPgUp, PageUp},
    {kScanPgDn, PageDown},
    {kScanHome, HighlightFirstEntry},
    {kScanEnd,  MoveToEnd},
};
// clang-format on

enum class Choice { Listed, Refused, Chosen };

Choice ChooseEntry(Program& p, Selector& s) {
  static const std::string kNotText = " is not a text file";
  static const std::string kCannotEnter = "Can't enter directory!";
  static const std::string kCannotRead = " Can't read this file!";
  const DirEntry& e = s.list[s.Highlighted()];
  if (e.Info == SubDirMarker) {
    if (p.con.ChangeDirectory(e.Name) != 0) {
      ShowRefusal(p, 8, kCannotEnter, static_cast<int>(kCannotEnter.size()));
      return Choice::Refused;
    }
    // e refers into the list that this call refills, so it must not be used afterwards.
    ListEntries(p, s);
    return Choice::Listed;
  }
  const uint32_t size = EntrySize(e);
  // A row without an entry reads as size 0 and is refused here, before its empty name could be
  // opened.
  if (size == 0 || size > kMaxViewerFileSize) {
    ShowRefusal(p, 8, "Check File Size!", 16);
    return Choice::Refused;
  }
  switch (CheckTextFile(p, e.Name)) {
    case TextTest::Text:
      return Choice::Chosen;
    case TextTest::NotText:
      // The 31 blanks cover the longest message: a name of 12 characters and the 19 of kNotText.
      ShowRefusal(p, 1, e.Name + kNotText, 31);
      return Choice::Refused;
    case TextTest::Unreadable:
      ShowRefusal(p, 8, kCannotRead, static_cast<int>(kCannotRead.size()));
      return Choice::Refused;
  }
  return Choice::Refused;
}

}  // namespace

std::span<const Phrase> FileSelectorPhrases() {
  return kPhrases;
}

void ClearBox(Program& p, int x1, int x2, int y1, int y2, uint8_t a) {
  Console& c = p.con;
  c.TextAttribute(a);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      c.MoveCursor(x, y);
      c.WriteText(' ');
    }
  }
}

TextTest CheckTextFile(Program& p, std::string_view name) {
  Console& c = p.con;
  if (c.OpenTextFile(name) != 0) return TextTest::Unreadable;
  // The verdict is kept until the file is closed, so that both outcomes close it.
  const bool text = PassesTextTest(c);
  c.CloseTextFile();
  return text ? TextTest::Text : TextTest::NotText;
}

std::optional<std::string> SelectFile(Program& p) {
  Selector s;
  DrawFrame(p);
  ListEntries(p, s);
  bool draw = true;
  for (;;) {
    if (draw) DrawWindow(p, s);
    draw = true;
    WaitForKey(p);
    // Codes are compared as they come: the 0 ahead of a scan code only redraws, and the scan
    // code then acts as a key of its own, as does a letter with the same code ("H" is Up).
    const uint8_t code = p.con.ReadKeyCode();
    if (code == kCharEscape) return std::nullopt;
    if (code == kCharEnter) {
      switch (ChooseEntry(p, s)) {
        case Choice::Chosen:
          return s.list[s.Highlighted()].Name;
        case Choice::Refused:
          // ShowRefusal has blanked its message and the list is unchanged, so the next pass skips
          // the redraw.
          draw = false;
          break;
        case Choice::Listed:
          break;
      }
      continue;
    }
    // A code without a row in the table changes nothing; the loop merely redraws.
    if (const auto* k = FindKeyRow(kSelectorKeys, code)) k->action(p, s);
  }
}

}  // namespace tks
