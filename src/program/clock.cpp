#include "program/clock.h"

#include "program/program.h"

namespace tks {

std::string TwoDigits(int value) {
  std::string s = std::to_string(value);
  if (s.size() == 1) s.insert(s.begin(), '0');
  return s;
}

// [[gnu::hot]]: run at every step of the waiting loops (see TerminalBackend::ReadInput).
[[gnu::hot]] std::string TimeOfDayText(Program& p) {
  ClockReading t = p.con.TimeOfDay();
  // Read twice at every key (the clock and the activity stamp): a clock's fields are put in
  // place digit by digit, without the strings of TwoDigits.
  const auto inRange = [](int v) { return v >= 0 && v <= 99; };
  if (!inRange(t.hour) || !inRange(t.minute) || !inRange(t.second))
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
  char text[8];
  int at = 0;
  for (int v : {t.hour, t.minute, t.second}) {
    if (at > 0) text[at++] = ':';
    text[at++] = static_cast<char>('0' + v / 10);
    text[at++] = static_cast<char>('0' + v % 10);
  }
  return std::string(text, sizeof text);
}

void MarkActivity(Program& p) {
  AssignText(p.state.LastActivityTime, TimeOfDayText(p), kTimeTextMax);
}

void RecordStartTime(Program& p) {
  MarkActivity(p);
  p.state.StartTime = p.state.LastActivityTime;
}

[[gnu::hot]] void ShowClock(Program& p) {
  std::string now = TimeOfDayText(p);
  p.con.MoveCursor(72, 25);
  p.con.TextAttribute(0x1E);
  AssignText(p.state.ClockText, now, kTimeTextMax);
  p.con.WriteText(p.state.ClockText);
  p.con.TextAttribute(0x07);
  p.con.ClearToLineEnd();
}

namespace {
int Field(std::string_view text, size_t at) {
  if (text.size() < at + 2) return 0;
  int tens = text[at] - '0', ones = text[at + 1] - '0';
  if (tens < 0 || tens > 9 || ones < 0 || ones > 9) return 0;
  return tens * 10 + ones;
}
}  // namespace

[[gnu::hot]] int SecondsOfTimeText(std::string_view text) {
  return Field(text, 0) * 3600 + Field(text, 3) * 60 + Field(text, 6);
}

void ReportRunningTime(Program& p, std::string_view start, std::string_view end) {
  int d = SecondsOfTimeText(end) - SecondsOfTimeText(start);
  // Times of day carry no date: a run that ends earlier in the day than it began crossed
  // midnight once.
  if (d < 0) d += 24 * 3600;
  int hours = 0, minutes = 0, seconds = 0;
  while (d > 0) {
    if (d >= 3600) {
      d -= 3600;
      ++hours;
    } else if (d >= 60) {
      d -= 60;
      ++minutes;
    } else {
      seconds = d;
      d = 0;
    }
  }
  Console& c = p.con;
  c.WriteText(hours);
  c.WriteText(std::string_view(" hour(s), "));
  c.WriteText(minutes);
  c.WriteText(std::string_view(" minute(s), "));
  c.WriteText(seconds);
  c.WriteText(std::string_view(" second(s)."));
  c.NewLine();
}

}  // namespace tks
