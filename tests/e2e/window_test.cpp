// The program in its own window, on an X server of the test's own (Xvfb): keys typed through
// the X server, and the window photographed pixel by pixel against the picture the screenshot
// tool draws of the same screen, reached by the same keys on the headless console. The
// program's clock is frozen (faketime) at the time the headless session's clock stands at, so
// the corner clock and the saver's random pattern agree too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "app/start_up.h"
#include "console/headless/session.h"
#include "console/picture/cell_picture.h"
#include "console/picture/psf_font.h"
#include "e2e/x_window.h"
#include "screenshot/display_file.h"
#include "support/pty_terminal.h"
#include "support/shell.h"

namespace tks::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kFrozenClock = "2026-12-24 20:15:00";

// A picture as 0xRRGGBB pixels.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  bool operator==(const Pixels&) const = default;
};

Pixels FromPicture(const Picture& p) {
  Pixels out{p.width, p.height, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgb8 c = p.At(x, y);
      out.rgb.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
  return out;
}

std::optional<Pixels> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Pixels p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    p.rgb.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return p;
}

// The part of `whole` at (x, y) of the size of `part`.
Pixels Crop(const Pixels& whole, int x, int y, int width, int height) {
  Pixels p{width, height, {}};
  for (int row = y; row < y + height && row < whole.height; ++row)
    for (int col = x; col < x + width && col < whole.width; ++col)
      p.rgb.push_back(whole.rgb[static_cast<size_t>(row) * whole.width + col]);
  return p;
}

std::string Difference(const Pixels& got, const Pixels& want) {
  if (got.width != want.width || got.height != want.height)
    return "window " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", picture " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < got.rgb.size(); ++i)
    if (got.rgb[i] != want.rgb[i] && differing++ == 0) first = i;
  if (differing == 0) return "";
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%zu pixels differ, the first at %zu,%zu: %06X, not %06X",
                differing, first % got.width, first / got.width, got.rgb[first], want.rgb[first]);
  return buffer;
}

bool HasBlinkingCells(const Display& d) {
  for (int i = 0; i < kColumns * kRows; ++i)
    if (d.cells[i * 2 + 1] & 0x80) return true;
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (XvfbServer::Available()) server_ = new XvfbServer;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!server_ || !server_->Running()) GTEST_SKIP() << "needs Xvfb and xdotool";
    std::string error;
    auto f = LoadPsfFont(kVgaFont, error);
    ASSERT_TRUE(f) << error;
    font_ = std::move(*f);
    std::vector<int> missing;
    glyphs_ = MapCp866Glyphs(font_, missing);
    work_ = fs::temp_directory_path() /
            ("tks_window_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(work_ / "songs");
    fs::copy_file(fs::path(TKS_SONGS_DIR) / "river.txt", work_ / "songs" / "river.txt");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  // Whether the program's clock can be frozen: faketime is there, and the program is not built
  // with AddressSanitizer, whose runtime must come before any preloaded library.
  static bool ClockCanBeFrozen() {
    const char* binary = std::getenv("TKS_BINARY");
    return !RunCommand("command -v faketime 2>/dev/null").empty() && binary &&
           RunCommand("ldd " + ShellQuote(binary) + " | grep libasan").empty();
  }

  // The program started from a terminal (the pty), in the song folder; with `frozenClock`, its
  // clock stands at 20:15:00.
  std::unique_ptr<PtyTerminal> StartProgram(bool frozenClock) {
    PtyOptions o;
    o.args = {"--window", "--scale", "1"};
    if (frozenClock) {
      o.binary = RunCommand("command -v faketime");
      while (!o.binary.empty() && o.binary.back() == '\n') o.binary.pop_back();
      o.args.insert(o.args.begin(), {"-f", kFrozenClock, std::getenv("TKS_BINARY")});
    }
    o.env = {{"DISPLAY", server_->Name()},
             {"TZ", "UTC"},
             {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"LSAN_OPTIONS", "suppressions=" + std::string(TKS_SOURCE_DIR) +
                                  "/tests/e2e/window_lsan.supp:print_suppressions=0"}};
    o.workingDirectory = (work_ / "songs").string();
    return std::make_unique<PtyTerminal>(o);
  }

  // The same program on the headless console, its clock standing at the same time.
  static SessionOptions HeadlessLikeTheWindow(const fs::path& songs) {
    SessionOptions o;
    o.hour = 20;
    o.minute = 15;
    o.timeOfDayStopped = true;
    o.console.startDirectory = songs.string();
    return o;
  }

  Pixels Draw(const Display& d, bool blinkHidden = false) const {
    if (d.view.videoMode == 0x13) return FromPicture(EnlargePicture(RenderGraphics(d), 2));
    return FromPicture(RenderCells(d, glyphs_, 9, TextPhase{!blinkHidden, false}));
  }

  // The window's picture; of the graphics mode, the picture between the black bars.
  Pixels Photo(unsigned long window, bool graphics) {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb = server_->Grab(window, w, h);
    Pixels p{w, h, std::move(rgb)};
    return graphics ? Crop(p, 40, 0, 640, 400) : p;
  }

  // Waits until the window shows what `matches` accepts; gives the last photo.
  Pixels WaitForPhoto(unsigned long window, bool graphics,
                      const std::function<bool(const Pixels&)>& matches, int timeoutMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Pixels photo;
    do {
      photo = Photo(window, graphics);
      if (matches(photo)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < until);
    return photo;
  }

  // The screenshot tool's pictures of `d`: the visible blink phase, and the hidden one when
  // the screen has blinking characters.
  std::vector<Pixels> ToolPictures(const Display& d, const std::string& name) {
    std::vector<Pixels> pictures;
    std::string error;
    const std::string file = (work_ / (name + ".tksd")).string();
    EXPECT_TRUE(WriteDisplayFile(file, d, error)) << error;
    for (bool hidden : {false, true}) {
      if (hidden && !HasBlinkingCells(d)) break;
      const fs::path dir = work_ / (hidden ? "hidden" : "visible");
      fs::create_directories(dir);
      RunCommand(std::string(TKS_SCREENSHOT_TOOL) + " --out " + ShellQuote(dir.string()) +
                 (hidden ? " --blink-hidden" : "") + " --display " + ShellQuote(file) + " 2>&1");
      auto png = ReadPng((dir / (name + ".png")).string());
      EXPECT_TRUE(png) << "the tool drew no " << name;
      if (png) pictures.push_back(std::move(*png));
    }
    return pictures;
  }

  // The window shows the tool's picture of the screen the headless session is at.
  void ExpectWindowShows(unsigned long window, const Display& d, const std::string& name) {
    const std::vector<Pixels> wanted = ToolPictures(d, name);
    ASSERT_FALSE(wanted.empty());
    const Pixels photo = WaitForPhoto(window, d.view.videoMode == 0x13, [&](const Pixels& p) {
      for (const Pixels& w : wanted)
        if (p == w) return true;
      return false;
    });
    std::string why;
    for (const Pixels& w : wanted) {
      why = Difference(photo, w);
      if (why.empty()) break;
    }
    EXPECT_EQ(why, "") << "the " << name << " screen";
  }

  static XvfbServer* server_;
  PsfFont font_;
  CellGlyphs glyphs_;
  fs::path work_;
};

XvfbServer* WindowTest::server_ = nullptr;

// One step of the walk: the key as the session names it and as xdotool names it.
struct Step {
  const char* session;
  const char* xdotool;
};

TEST_F(WindowTest, ScreensAsTheScreenshotToolDrawsThem) {
  if (!ClockCanBeFrozen()) GTEST_SKIP() << "needs faketime, which a sanitized build cannot take";
  auto t = StartProgram(true);
  ASSERT_TRUE(t->Started());
  const unsigned long window = server_->FindWindow("Tablaturoskope");
  ASSERT_NE(window, 0u) << "no window appeared";
  Session s(RunTablaturoskope, HeadlessLikeTheWindow(work_ / "songs"));

  auto walk = [&](std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
      if (std::string_view(step.session).size() == 1)
        s.type(step.session);
      else
        s.press(step.session);
      // The screens drop keys typed ahead when they close, as on the PC: each key waits for
      // the screen it is meant for.
      const Display want = s.console().CurrentDisplay();
      server_->Key(window, step.xdotool);
      const Pixels wanted = Draw(want);
      WaitForPhoto(window, want.view.videoMode == 0x13, [&](const Pixels& p) {
        return p == wanted || (HasBlinkingCells(want) && p == Draw(want, true));
      });
    }
  };

  ExpectWindowShows(window, s.console().CurrentDisplay(), "help");
  walk({{"Space", "space"}, {"0", "0"}, {"Down", "Down"}});
  ExpectWindowShows(window, s.console().CurrentDisplay(), "main");
  walk({{"F9", "F9"}, {"Right", "Right"}, {"Down", "Down"}, {"Enter", "Return"}});
  ExpectWindowShows(window, s.console().CurrentDisplay(), "neck");
  walk({{"Esc", "Escape"}, {"F10", "F10"}, {"End", "End"}, {"Enter", "Return"}});
  ExpectWindowShows(window, s.console().CurrentDisplay(), "viewer");
  walk({{"Esc", "Escape"}});

  // The saver's picture: its palette moves 70 times a second, so the photo is matched with
  // the frames of the headless session, one of which it must be exactly.
  s.press("F3");
  server_->Key(window, "F3");
  std::vector<Display> frames;
  for (int i = 0; i < 70; ++i) {
    frames.push_back(s.console().CurrentDisplay());
    s.idle(14);
  }
  ASSERT_EQ(frames.back().view.videoMode, 0x13);
  Pixels photo = WaitForPhoto(window, true, [&](const Pixels& p) { return p.width == 640; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // past the first frames
  photo = Photo(window, true);
  const Pixels whole = Photo(window, false);
  const Pixels black{40, 400, std::vector<uint32_t>(40 * 400, 0)};
  EXPECT_TRUE(Crop(whole, 0, 0, 40, 400) == black && Crop(whole, 680, 0, 40, 400) == black)
      << "the bars beside the graphics are black";
  int matched = -1;
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].view.videoMode == 0x13 && Draw(frames[i]) == photo) matched = static_cast<int>(i);
  ASSERT_GE(matched, 0) << "the photo is none of the saver's frames";
  const std::vector<Pixels> tool = ToolPictures(frames[matched], "saver");
  ASSERT_EQ(tool.size(), 1u);
  EXPECT_EQ(Difference(photo, tool[0]), "") << "frame " << matched << " of the saver";

  // A key ends the saver; Escape then leaves, and the report stands in the terminal the
  // program was started from.
  server_->Key(window, "space");
  WaitForPhoto(window, false, [&](const Pixels& p) { return p.width == 720; });
  server_->Key(window, "Escape");
  ASSERT_TRUE(t->WaitExit(20000));
  EXPECT_EQ(t->ExitCode(), 0);
  EXPECT_THAT(t->NormalScreenText(), HasSubstr("Program  started: 20:15:00"));
}

TEST_F(WindowTest, ClosingTheWindowEndsAsCtrlBreak) {
  auto t = StartProgram(false);
  ASSERT_TRUE(t->Started());
  const unsigned long window = server_->FindWindow("Tablaturoskope");
  ASSERT_NE(window, 0u);
  server_->Key(window, "space");
  server_->Close(window);
  ASSERT_TRUE(t->WaitExit());
  EXPECT_EQ(t->ExitCode(), 255);
  EXPECT_FALSE(server_->WindowExists(window));
  EXPECT_THAT(t->NormalScreenText(), HasSubstr("^C"));
  EXPECT_THAT(t->NormalScreenText(), ::testing::Not(HasSubstr("Program  started")));
}

}  // namespace
}  // namespace tks::test
