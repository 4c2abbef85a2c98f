#pragma once
// Runs a program on the headless console, one step of a script at a time, the way a user would:
// each key is given once the program waits, and the screen can be read between steps.
//
//   Session s(RunTablaturoskope);
//   s.press("Enter").type("3").idle(26000);
//   EXPECT_EQ(s.text(1, 23, 1), "A");

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace tks {

struct SessionOptions {
  int hour = 10, minute = 0, second = 0;  // time of day when the session starts
  bool timeOfDayStopped = false;          // and it stays so (the program's own time passes)
  ConsoleOptions console;
};

// The keystroke a key name stands for: "F1".."F10", "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "PgDn", "Insert", "Delete", "Enter", "Esc", "Backspace", "Tab", "Space".
std::optional<Keystroke> KeyByName(std::string_view name);

class Session {
 public:
  using Program = std::function<void(Console&)>;
  explicit Session(Program program, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Each of these adds to the script and lets the program run until it waits again.
  Session& press(std::string_view keyName);    // one named key
  Session& type(std::string_view utf8);        // one key per character, each after the last
  Session& key(uint8_t ch, uint8_t scan = 0);  // one raw keystroke
  Session& burst(std::string_view utf8);       // all characters at the same moment
  Session& idle(uint64_t ms);                  // no key for ms milliseconds
  Session& ctrlBreak();

  // The screen, 1-based. Characters are CP866 bytes; text() gives UTF-8.
  uint8_t cell(int column, int row) const;
  uint8_t attr(int column, int row) const;
  std::string row(int row) const;                           // 80 CP866 bytes
  std::string text(int column, int row, int length) const;  // UTF-8
  std::string rowText(int row) const { return text(1, row, 80); }

  bool finished() const { return finished_; }
  std::optional<int> exitCode() const { return exitCode_; }
  bool ctrlBreakEnded() const { return ctrlBreakEnded_; }
  Console& console() { return console_; }
  HeadlessBackend& backend() { return backend_; }
  uint64_t nowMs() const { return backend_.NowMs(); }

 private:
  void Run();

  HeadlessBackend backend_;
  Console console_;
  std::thread thread_;
  bool finished_ = false;
  bool ctrlBreakEnded_ = false;
  std::optional<int> exitCode_;
  std::exception_ptr error_;
};

}  // namespace tks
