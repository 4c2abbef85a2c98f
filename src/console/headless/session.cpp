/*
 * Runs the program on its own thread and steps it from the caller's. Each scripting call queues
 * steps in the backend, then Run blocks until the program waits with the script used up, or ends.
 * Because the two sides alternate, the screen and the result fields are read between calls without
 * a lock. The constructor already runs the program to its first wait.
 */
#include "console/headless/session.h"

#include <stdexcept>

#include "console/cp866.h"
#include "console/scan_codes.h"

namespace tks {

namespace {
struct NamedKey {
  std::string_view name;
  Keystroke key;
};
// Keys without a character have `ch` 0 and are told apart by scan code; Tab and ShiftTab share a
// scan code and differ only in `ch`.
constexpr NamedKey kNamedKeys[] = {
    {"F1", {0, kScanF1}},
    {"F2", {0, kScanF2}},
    {"F3", {0, kScanF3}},
    {"F4", {0, kScanF4}},
    {"F5", {0, kScanF5}},
    {"F6", {0, kScanF6}},
    {"F7", {0, kScanF7}},
    {"F8", {0, kScanF8}},
    {"F9", {0, kScanF9}},
    {"F10", {0, kScanF10}},
    {"F11", {0, kScanF11}},
    {"F12", {0, kScanF12}},
    {"Home", {0, kScanHome}},
    {"Up", {0, kScanUp}},
    {"PgUp", {0, kScanPgUp}},
    {"Left", {0, kScanLeft}},
    {"Right", {0, kScanRight}},
    {"End", {0, kScanEnd}},
    {"Down", {0, kScanDown}},
    {"PgDn", {0, kScanPgDn}},
    {"Insert", {0, kScanInsert}},
    {"Delete", {0, kScanDelete}},
    {"Enter", {13, kScanEnter}},
    {"Esc", {27, kScanEscape}},
    {"Backspace", {8, kScanBackspace}},
    {"Tab", {9, kScanTab}},
    {"ShiftTab", {0, kScanTab}},
    {"Space", {32, kScanSpace}},
};
// 10:02:03 gives 36123 seconds, so 36123000.
uint64_t StartOfDayMs(const SessionOptions& o) {
  return ((static_cast<uint64_t>(o.hour) * 60 + o.minute) * 60 + o.second) * 1000;
}
}  // namespace

std::optional<Keystroke> KeyByName(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (k.name == name) return k.key;
  return std::nullopt;
}

Session::Session(Program program, SessionOptions options)
    : backend_(StartOfDayMs(options)), console_(backend_, options.console) {
  // Set before the thread exists, so the program sees a stopped clock from its first reading.
  if (options.timeOfDayStopped) backend_.StopTimeOfDay();
  thread_ = std::thread([this, program = std::move(program)] {
    try {
      // Inside the try, because a session closed before the first turn throws ScriptEnded here.
      backend_.AwaitFirstTurn();
      program(console_);
    } catch (const ProgramEnd& end) {
      exitCode_ = end.code;
      ctrlBreakEnded_ = end.ctrlBreak;
    } catch (const ScriptEnded&) {
    } catch (...) {
      // An exception leaving the thread function would terminate the process; it is kept for Run
      // to rethrow on the caller's thread.
      error_ = std::current_exception();
    }
    // Written before MarkFinished, whose mutex makes this and the results above visible to the
    // waiting driver.
    finished_ = true;
    backend_.MarkFinished();
  });
  Run();
}

Session::~Session() {
  // Wakes a program blocked in a wait so that join can return. It bypasses Run, so a stored error
  // is not thrown from the destructor.
  backend_.Close();
  thread_.join();
}

void Session::Run() {
  backend_.Resume();
  if (error_) {
    // Cleared first, so later calls do not throw the same error again.
    auto e = error_;
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

Session& Session::press(std::string_view keyName) {
  auto k = KeyByName(keyName);
  if (!k) throw std::invalid_argument("unknown key name: " + std::string(keyName));
  return key(k->ch, k->scan);
}

Session& Session::key(uint8_t ch, uint8_t scan) {
  backend_.ScriptKey({ch, scan});
  Run();
  return *this;
}

Session& Session::type(std::string_view utf8) {
  for (char ch : Cp866(utf8)) key(static_cast<uint8_t>(ch), 0);
  return *this;
}

Session& Session::burst(std::string_view utf8) {
  // Nothing runs between these calls, so the clock stands still and all keys get one arrival time.
  for (char ch : Cp866(utf8)) backend_.ScriptKey({static_cast<uint8_t>(ch), 0});
  Run();
  return *this;
}

Session& Session::idle(uint64_t ms) {
  backend_.ScriptIdle(ms);
  Run();
  return *this;
}

Session& Session::ctrlBreak() {
  backend_.RequestBreak();
  Run();
  return *this;
}

uint8_t Session::cell(int column, int row) const {
  return console_.Cells()[CellOffset(column, row)];
}

uint8_t Session::attr(int column, int row) const {
  return console_.Cells()[CellOffset(column, row) + 1];
}

std::string Session::row(int r) const {
  std::string s;
  for (int c = 1; c <= kColumns; ++c) s.push_back(static_cast<char>(cell(c, r)));
  return s;
}

std::string Session::text(int column, int r, int length) const {
  std::string s;
  // Columns past the right edge are left out, so the result may hold fewer than `length`
  // characters.
  for (int c = column; c < column + length && c <= kColumns; ++c)
    s.push_back(static_cast<char>(cell(c, r)));
  return Utf8FromCp866(s);
}

}  // namespace tks
