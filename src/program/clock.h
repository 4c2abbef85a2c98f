#pragma once
// Time of day as text, the corner clock, the activity stamps and the running-time sentence.

#include <string>
#include <string_view>

namespace tks {

struct Program;

std::string TwoDigits(int value);
std::string TimeOfDayText(Program& p);
void MarkActivity(Program& p);
void RecordStartTime(Program& p);
void ShowClock(Program& p);
// Writes "H hour(s), M minute(s), S second(s)." and a new line at the cursor.
void ReportRunningTime(Program& p, std::string_view start, std::string_view end);
// Seconds since midnight of an HH:MM:SS text.
int SecondsOfTimeText(std::string_view text);

}  // namespace tks
