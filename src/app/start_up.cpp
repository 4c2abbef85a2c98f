/*
 * Carries a run from an empty console to its closing report. Starting up readies the screen, sets
 * the state's first values, fills the catalogue, draws the board and enters the command loop,
 * which does not return. The report is reached from that loop and ends the program itself. Both
 * work on the one Program made here, which lives as long as the run.
 */
#include "app/start_up.h"

#include <cctype>

#include "app/command_loop.h"
#include "chords/board.h"
#include "chords/catalogue.h"
#include "console/cp866.h"
#include "program/clock.h"
#include "program/program.h"
#include "screens/credit_text.h"
#include "screens/help_screen.h"
#include "screens/title_block.h"

namespace tks {

void RunTablaturoskope(Console& console) {
  RunForPlayer(console, {});
}

void RunForPlayer(Console& console, PlayerOptions options) {
  Program p(console, options);
  StartUp(p);
}

// Takes either case and refuses anything but A to Z. Drives are numbered from 1, so 'c' gives 67 -
// 65 + 1 = 3; a size of -1 means there is no such drive.
bool DriveExists(Program& p, char letter) {
  int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return false;
  return p.con.DriveSize(upper - 'A' + 1) != -1;
}

// With C, D and F present the count is 2. It is at most 24, which fits the byte it is stored in.
int CountDrives(Program& p) {
  int count = 0;
  // A gap in the letters ends the count.
  for (char letter = 'C'; letter <= 'Z' && DriveExists(p, letter); ++letter) ++count;
  return count;
}

// Pauses after each character, so the time grows with the text: the 31 characters of the farewell
// take 31 pauses of 64.
void TypeOut(Program& p, std::string_view text) {
  for (char ch : text) {
    p.con.WriteText(ch);
    p.con.Pause(64);
  }
}

void StartUp(Program& p) {
  Console& c = p.con;
  AppState& s = p.state;
  c.SetVideoMode(3);
  RecordStartTime(p);
  c.EnableBlinking();
  if (!c.AllocateSnapshots()) {
    // Nothing is drawn without the two snapshot slots; the message is all the screen shows.
    c.WriteText(std::string_view("Not enough memory for the screen snapshots."));
    c.NewLine();
    c.EndProgram(kOutOfMemoryExitCode);
  }
  s.DriveCount = static_cast<uint8_t>(CountDrives(p));
  c.SeedRandom();
  s.KeepStatus = 1;
  s.SaverEnabled = 1;
  AssignText(s.StatusMessage, "Hi Everyone", kStatusMax);
  s.KeyCount = 0;
  s.SoundOn = 0;
  c.HideCursor();
  s.MarkerStyle = 1;
  s.ColourIndex = 11;
  ShowHelpScreen(p);
  // Must come before RedrawBoard, which reads the pressed frets of kinds 1 to 3 from the
  // catalogue.
  FillChordCatalogue(p.catalogue);
  s.TopKind = 1;
  // Name and number must agree: chord names are written from RootName, base frets are worked out
  // from RootNote.
  AssignText(s.RootName, "A", kRootNameMax);
  s.RootNote = 1;
  DrawTitleBlock(p);
  RedrawBoard(p);
  RunCommandLoop(p);
}

void ExitReport(Program& p) {
  static const std::string kFarewell = Cp866(" Thanks for using this program.");
  Console& c = p.con;
  AppState& s = p.state;
  c.WaitForRetrace();
  c.SetVideoMode(3);
  c.TextAttribute(0x03);
  c.WriteText(std::string_view(" Program  started: "));
  c.WriteText(s.StartTime);
  c.NewLine();
  c.WriteText(std::string_view(" Program canceled: "));
  // The end time is the one the clock last showed, not a fresh reading.
  c.WriteText(s.ClockText);
  c.NewLine();
  c.TextAttribute(0x0C);
  c.WriteText(std::string_view(" Elapsed time: "));
  // Uses the same two texts printed above, so the elapsed time matches the times shown.
  ReportRunningTime(p, s.StartTime, s.ClockText);
  c.TextAttribute(0x0A);
  c.WriteText(' ');
  c.WriteText(ProductName());
  c.NewLine();
  c.WriteText(' ');
  WriteCreditText(p, 1, 24);
  c.TextAttribute(0x02);
  c.WriteText(std::string_view(" ("));
  WriteCreditText(p, 25, 49);
  c.WriteText(')');
  c.TextAttribute(0x0A);
  c.NewLine();
  TypeOut(p, kFarewell);
  c.Pause(32);
  c.ReleaseSnapshots();
  // Back to the normal attribute, so the last lines do not keep the farewell's colour.
  c.TextAttribute(0x07);
  c.NewLine();
  c.WriteText(' ');
  c.WriteText(static_cast<char>(0xFB));  // the check mark
  c.NewLine();
  c.EndProgram(0);
}

}  // namespace tks
