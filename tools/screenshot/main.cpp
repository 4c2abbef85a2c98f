// screenshot: runs the program on the headless console and saves its text screen as PNG files.
//
//   screenshot --out DIR [--font FILE] [--songs DIR] [--cell-width 8|9] [SCENE...]
//   screenshot --list
//
// Without SCENEs it draws all of them, one DIR/<scene>.png each.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "console/picture/cell_picture.h"
#include "screenshot/png_file.h"
#include "console/picture/psf_font.h"
#include "screenshot/scenes.h"

namespace {

int Usage() {
  std::fputs(
      "usage: screenshot --out DIR [--font FILE] [--songs DIR] [--cell-width 8|9] [SCENE...]\n"
      "       screenshot --list\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, fontPath = tks::kVgaFont, songs = "docs/songs";
  int cellWidth = 9;
  std::vector<const tks::Scene*> scenes;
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
  if (outDir.empty()) return Usage();
  if (scenes.empty())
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

  for (const tks::Scene* s : scenes) {
    tks::Display display;
    try {
      display = tks::RunScene(*s, songs);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "screenshot: scene %.*s: %s\n", static_cast<int>(s->name.size()),
                   s->name.data(), e.what());
      return 1;
    }
    const tks::Picture picture = tks::RenderCells(display, glyphs, cellWidth);
    const std::string path = outDir + "/" + std::string(s->name) + ".png";
    if (!tks::WritePng(path, picture, error)) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
