#include "console/headless/session.h"

#include <stdexcept>

#include "console/cp866.h"

namespace tks {

namespace {
struct NamedKey {
  std::string_view name;
  Keystroke key;
};
constexpr NamedKey kNamedKeys[] = {
    {"F1", {0, 0x3B}},     {"F2", {0, 0x3C}},   {"F3", {0, 0x3D}},        {"F4", {0, 0x3E}},
    {"F5", {0, 0x3F}},     {"F6", {0, 0x40}},   {"F7", {0, 0x41}},        {"F8", {0, 0x42}},
    {"F9", {0, 0x43}},     {"F10", {0, 0x44}},  {"Home", {0, 0x47}},      {"Up", {0, 0x48}},
    {"PgUp", {0, 0x49}},   {"Left", {0, 0x4B}}, {"Right", {0, 0x4D}},     {"End", {0, 0x4F}},
    {"Down", {0, 0x50}},   {"PgDn", {0, 0x51}}, {"Insert", {0, 0x52}},    {"Delete", {0, 0x53}},
    {"Enter", {13, 0x1C}}, {"Esc", {27, 0x01}}, {"Backspace", {8, 0x0E}}, {"Tab", {9, 0x0F}},
    {"Space", {32, 0x39}},
};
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
  thread_ = std::thread([this, program = std::move(program)] {
    try {
      backend_.AwaitFirstTurn();
      program(console_);
    } catch (const ProgramEnd& end) {
      exitCode_ = end.code;
      ctrlBreakEnded_ = end.ctrlBreak;
    } catch (const ScriptEnded&) {
    } catch (...) {
      error_ = std::current_exception();
    }
    finished_ = true;
    backend_.MarkFinished();
  });
  Run();
}

Session::~Session() {
  backend_.Close();
  thread_.join();
}

void Session::Run() {
  backend_.Resume();
  if (error_) {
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
  return console_.Cells()[((row - 1) * kColumns + column - 1) * 2];
}

uint8_t Session::attr(int column, int row) const {
  return console_.Cells()[((row - 1) * kColumns + column - 1) * 2 + 1];
}

std::string Session::row(int r) const {
  std::string s;
  for (int c = 1; c <= kColumns; ++c) s.push_back(static_cast<char>(cell(c, r)));
  return s;
}

std::string Session::text(int column, int r, int length) const {
  std::string s;
  for (int c = column; c < column + length && c <= kColumns; ++c)
    s.push_back(static_cast<char>(cell(c, r)));
  return Utf8FromCp866(s);
}

}  // namespace tks
