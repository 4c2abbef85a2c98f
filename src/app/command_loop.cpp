/*
 * Runs the main screen one key at a time. Each pass shows the status left by the pass before,
 * waits, reads a key and hands it to an action, which changes the shared state and sets the next
 * status. The action's PassEnd then decides how much of the board is drawn again. Actions may push
 * TopKind one step out of range, because ClampTopKind settles it at the end of the pass.
 */
#include "app/command_loop.h"

#include <string>

#include "app/start_up.h"
#include "chords/board.h"
#include "chords/board_commands.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/scan_codes.h"
#include "files/text_viewer.h"
#include "neck/neck_view.h"
#include "program/clock.h"
#include "program/program.h"
#include "saver/saver.h"
#include "saver/saver_messages.h"
#include "saver/wait_for_key.h"
#include "screens/chord_names.h"
#include "screens/help_screen.h"

namespace tks {

namespace {

// The text is only stored here; ShowStatusLine puts it on the screen when the next pass begins.
void SetStatus(Program& p, std::string_view text) {
  AssignText(p.state.StatusMessage, text, kStatusMax);
}

// Column 75 on rows 2 and 21 is what RunCommandPass wipes after the next key, so a marker moved
// elsewhere would stay on the screen.
void WriteMarker(Program& p, int row, std::string_view text) {
  p.con.TextAttribute(0x0C);
  p.con.MoveCursor(75, row);
  p.con.WriteText(text);
  p.con.TextAttribute(0x07);
}
void WriteHomeMarker(Program& p) {
  WriteMarker(p, 2, "Home");
}
void WriteEndMarker(Program& p) {
  WriteMarker(p, 21, "End");
}

// No bound is checked here: on kind 1 this gives 0, which ClampTopKind answers with the Home mark.
// The key's table entry must therefore end in Rows or Tail.
void KindUp(Program& p) {
  --p.state.TopKind;
}
void KindDown(Program& p) {
  ++p.state.TopKind;
}

void FirstKind(Program& p) {
  WriteHomeMarker(p);
  // On the first kind already, 0 lets ClampTopKind show the bound without a redraw.
  p.state.TopKind = p.state.TopKind == 1 ? 0 : 1;
  SetStatus(p, "Home");
}

void LastKind(Program& p) {
  WriteEndMarker(p);
  p.state.TopKind = p.state.TopKind == kLastTopKind ? kLastTopKind + 1 : kLastTopKind;
  SetStatus(p, "End");
}

void ToggleSound(Program& p) {
  // The sweep sounds before the flag turns, so switching on is heard and switching off is silent.
  if (p.state.SoundOn == 0) Beep(p);
  p.state.SoundOn = 1 - p.state.SoundOn;
  SetStatus(p, p.state.SoundOn ? "Sound on" : "Sound off");
}

void ToggleSaver(Program& p) {
  p.state.SaverEnabled = 1 - p.state.SaverEnabled;
  MarkActivity(p);
  SetStatus(p, p.state.SaverEnabled ? "Screen saver on" : "Scr-n saver off");
}

void ShowColourStatus(Program& p) {
  SetStatus(p, "Color " + std::to_string(p.state.ColourIndex));
}

void NextColour(Program& p) {
  // Changes the state alone; the markers take the new colour when the pass ends with Rows and the
  // diagrams are copied again.
  StepColour(p.state, +1);
  ShowColourStatus(p);
}

void PreviousColour(Program& p) {
  StepColour(p.state, -1);
  ShowColourStatus(p);
}

void ChangeMarkerStyle(Program& p) {
  NextMarkerStyle(p.state);
  // The status shows the marker's own characters as a sample of the new style.
  SetStatus(p, MarkerStyle(p.state.MarkerStyle));
}

void OpenFileViewer(Program& p) {
  // Set before the viewer starts, since the board's drawing code leaves out the kind list while
  // this is not 0.
  p.state.ViewerOpen = 1;
  BrowseAndView(p);
}

// clang-format off
constexpr ExtendedKeyAction kExtendedKeys[] = {
    {kScanUp,    KindUp,            PassEnd::Rows},
    {kScanLeft,  KindUp,            PassEnd::Rows},
    {kScanPgUp,  KindUp,            PassEnd::Rows},
    {kScanDown,  KindDown,          PassEnd::Rows},
    {kScanRight, KindDown,          PassEnd::Rows},
    {kScanPgDn,  KindDown,          PassEnd::Rows},
    {kScanHome,  FirstKind,         PassEnd::Rows},
    {kScanEnd,   LastKind,          PassEnd::Rows},
    {kScanF1,    ShowHelpScreen,    PassEnd::Tail},
    {kScanF2,    ToggleSound,       PassEnd::Next},
    {kScanF3,    RunGraphicsSaver,  PassEnd::Tail},
    {kScanF4,    ToggleSaver,       PassEnd::Next},
    {kScanF5,    NextColour,        PassEnd::Rows},
    {kScanF6,    PreviousColour,    PassEnd::Rows},
    {kScanF7,    ChangeMarkerStyle, PassEnd::Rows},
    {kScanF8,    ShowChordNames,    PassEnd::Tail},
    {kScanF9,    ShowNeckView,      PassEnd::Own},
    {kScanF10,   OpenFileViewer,    PassEnd::Own},
};
// clang-format on

void ChooseRoot(Program& p, int root) {
  // The state comes first, because the status and the labels below read the root from it. The
  // diagrams depend on the kind alone, so new base frets and chord names are enough and the key
  // can end with Next.
  SelectRoot(p.state, root);
  SetStatus(p, p.state.RootName);
  HighlightRoot(p);
  // The kind list stays as it is: it shows the kinds on the board, whatever their root.
  DrawBoardRootLabels(p);
}

// Ordinary keys: Escape, the twelve root keys of the top row, and everything else.
PassEnd HandleOrdinaryKey(Program& p, uint8_t key) {
  // ExitReport does not return, so Escape never reaches the root lookup.
  if (key == kCharEscape) ExitReport(p);
  if (int root = NoteIndexOfKey(key); root != 0) {
    ChooseRoot(p, root);
    return PassEnd::Next;
  }
  WrongKey(p);
  return PassEnd::Next;
}

PassEnd HandleExtendedKey(Program& p, uint8_t scan) {
  for (const ExtendedKeyAction& k : kExtendedKeys) {
    if (k.scan == scan) {
      k.action(p);
      return k.end;
    }
  }
  // An unlisted key still ends in ClampTopKind, which draws the whole board again when TopKind is
  // in range.
  return PassEnd::Tail;
}

}  // namespace

std::span<const ExtendedKeyAction> ExtendedKeyTable() {
  return kExtendedKeys;
}

void ShowStatusLine(Program& p) {
  Console& c = p.con;
  c.MoveCursor(65, 1);
  c.TextAttribute(0x0E);
  c.WriteText(p.state.StatusMessage);
  c.TextAttribute(0x07);
  // Wipes what is left of a longer status, in the normal attribute set just before.
  c.ClearToLineEnd();
}

void Beep(Program& p) {
  Console& c = p.con;
  // 141 tones up and 141 down with a pause of 1 after each, 282 pauses in all, during which the
  // program does nothing else.
  for (int hz = 175; hz <= 315; ++hz) {
    c.StartTone(hz);
    c.Pause(1);
  }
  for (int hz = 315; hz >= 175; --hz) {
    c.StartTone(hz);
    c.Pause(1);
  }
  c.StopTone();
  // Keys pressed during the sweep are dropped.
  c.DropWaitingKeys();
}

void WrongKey(Program& p) {
  SetStatus(p, "Wrong Key");
  if (p.state.SoundOn == 1) Beep(p);
}

// A single step leaves the range only from the bound itself, so the board already shows the right
// kinds and a mark is enough. Inside the range, the rows alone suffice only if the string numbers
// still stand.
void ClampTopKind(Program& p, bool boardStands) {
  switch (ClampKind(p.state, kLastTopKind)) {
    case KindBound::BelowFirst:
      WriteHomeMarker(p);
      break;
    case KindBound::AboveLast:
      WriteEndMarker(p);
      break;
    case KindBound::Inside:
      if (boardStands)
        RedrawBoardRows(p);
      else
        RedrawBoard(p);
      break;
  }
}

void RunCommandPass(Program& p) {
  AppState& s = p.state;
  Console& c = p.con;
  s.KeepStatus = 0;
  ShowStatusLine(p);
  MarkActivity(p);
  WaitForKey(p);
  // Now and then a message of the idle texts fills an empty (or one-letter) status.
  if (s.KeyCount > 20 && s.StatusMessage.size() < 2) {
    SetStatus(p, SaverMessages(1 + c.RandomBelow(kSaverMessages), p.options.language));
    s.KeyCount = 0;
    s.KeepStatus = 1;
  }
  if (s.KeepStatus == 0) s.StatusMessage.clear();
  ++s.KeyCount;
  c.TextAttribute(0x07);
  // The Home and End marks go before the key is handled, so that a mark its action writes survives
  // until the next key.
  c.MoveCursor(75, 2);
  c.ClearToLineEnd();
  c.MoveCursor(75, 21);
  c.ClearToLineEnd();
  s.LastKey = c.ReadKeyCode();
  PassEnd end;
  // An extended key arrives as 0 followed by its scan code. Both are read in one pass, or the scan
  // code would be taken for an ordinary key.
  if (s.LastKey == 0) {
    s.LastKey = c.ReadKeyCode();
    end = HandleExtendedKey(p, s.LastKey);
  } else {
    end = HandleOrdinaryKey(p, s.LastKey);
  }
  if (end == PassEnd::Tail || end == PassEnd::Rows) ClampTopKind(p, end == PassEnd::Rows);
}

void RunCommandLoop(Program& p) {
  for (;;) RunCommandPass(p);
}

}  // namespace tks
