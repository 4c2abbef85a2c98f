// screenshot: runs the program on the headless console and saves its screen as PNG files.
//
//   screenshot --out DIR [--font FILE] [--songs DIR] [--cell-width 8|9] [SCENE...]
//   screenshot --out DIR [--blink-hidden] --display FILE...
//   screenshot --list
//
// Without SCENEs it draws all of them, each in Russian (DIR/<scene>.png) and in English
// (DIR/<scene>.en.png). --display draws screens kept in display files instead, DIR/<file name
// without extension>.png each; --blink-hidden draws their blinking characters in the phase in
// which they are hidden. The text screen is drawn at 720x400 (or 640x400 with 8-pixel cells),
// the graphics mode's 320x200 with every pixel doubled to the same 400 lines.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "console/picture/cell_picture.h"
#include "console/picture/psf_font.h"
#include "screenshot/display_file.h"
#include "screenshot/png_file.h"
#include "screenshot/scenes.h"

namespace {

int Usage() {
  std::fputs(
      "usage: screenshot --out DIR [--font FILE] [--songs DIR] [--cell-width 8|9] [SCENE...]\n"
      "       screenshot --out DIR [--blink-hidden] --display FILE...\n"
      "       screenshot --list\n",
      stderr);
  return 2;
}

tks::Picture DrawDisplay(const tks::Display& d, const tks::CellGlyphs& glyphs, int cellWidth,
                         bool blinkHidden) {
  if (d.view.videoMode == 0x13) return tks::EnlargePicture(tks::RenderGraphics(d), 2);
  return tks::RenderCells(d, glyphs, cellWidth, tks::TextPhase{!blinkHidden, false});
}

bool Save(const std::string& path, const tks::Picture& picture) {
  std::string error;
  if (!tks::WritePng(path, picture, error)) {
    std::fprintf(stderr, "screenshot: %s\n", error.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, fontPath = tks::kVgaFont, songs = "docs/songs";
  int cellWidth = 9;
  bool blinkHidden = false;
  std::vector<const tks::Scene*> scenes;
  std::vector<std::string> displayFiles;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--list") {
      for (const auto& s : tks::Scenes())
        std::printf("%-12.*s %.*s\n", static_cast<int>(s.name.size()), s.name.data(),
                    static_cast<int>(s.description.size()), s.description.data());
      return 0;
    } else if (a == "--out" && hasValue) {
      outDir = argv[++i];
    } else if (a == "--font" && hasValue) {
      fontPath = argv[++i];
    } else if (a == "--songs" && hasValue) {
      songs = argv[++i];
    } else if (a == "--display" && hasValue) {
      displayFiles.push_back(argv[++i]);
    } else if (a == "--blink-hidden") {
      blinkHidden = true;
    } else if (a == "--cell-width" && hasValue) {
      cellWidth = std::atoi(argv[++i]);
      if (cellWidth != 8 && cellWidth != 9) return Usage();
    } else if (const tks::Scene* s = tks::FindScene(a)) {
      scenes.push_back(s);
    } else {
      std::fprintf(stderr, "screenshot: unknown scene or option '%s'\n", a.c_str());
      return Usage();
    }
  }
  if (outDir.empty() || (!displayFiles.empty() && !scenes.empty())) return Usage();
  if (scenes.empty() && displayFiles.empty())
    for (const auto& s : tks::Scenes()) scenes.push_back(&s);

  std::string error;
  auto font = tks::LoadPsfFont(fontPath, error);
  if (!font) {
    std::fprintf(stderr, "screenshot: %s\n", error.c_str());
    return 1;
  }
  std::vector<int> missing;
  const tks::CellGlyphs glyphs = tks::MapCp866Glyphs(*font, missing);
  for (int b : missing)
    std::fprintf(stderr, "screenshot: %s has no glyph for CP866 byte 0x%02X\n", fontPath.c_str(),
                 b);

  for (const std::string& file : displayFiles) {
    const auto display = tks::ReadDisplayFile(file, error);
    if (!display) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      return 1;
    }
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find_last_of('.'));
    if (!Save(outDir + "/" + stem + ".png", DrawDisplay(*display, glyphs, cellWidth, blinkHidden)))
      return 1;
  }
  for (const tks::Scene* s : scenes) {
    for (tks::Language language : {tks::Language::Russian, tks::Language::English}) {
      tks::Display display;
      try {
        display = tks::RunScene(*s, songs, tks::PlayerOptions{language, false});
      } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshot: scene %.*s: %s\n", static_cast<int>(s->name.size()),
                     s->name.data(), e.what());
        return 1;
      }
      if (!Save(outDir + "/" + tks::PictureName(*s, language),
                DrawDisplay(display, glyphs, cellWidth, false)))
        return 1;
    }
  }
  return 0;
}
