#include "app/fingering_sheet.h"

#include <algorithm>
#include <array>

#include "chords/catalogue.h"
#include "console/cp866.h"
#include "console/terminal/cell_grid.h"
#include "console/terminal/renderer.h"

namespace tks {

namespace {

// The board's colours: string numbers green, base frets light red, the root's name light green
// and its suffix light cyan, markers in the colour and the style a guitarist reads at a glance
// ("()": the board's own "xx" would read as a string not played).
constexpr uint8_t kStringNumbers = 0x02, kBaseFrets = 0x0C, kRootName = 0x0A, kSuffix = 0x0B;
constexpr int kMarkerColourIndex = 11, kMarkerStyleIndex = 3;

constexpr std::array<std::string_view, 3> kLineGlyphs[] = {
    // edge, line, fret wire
    {"┌", "─", "┬"}, {"├", "─", "┼"}, {"├", "─", "┼"},
    {"├", "─", "┼"}, {"├", "─", "┼"}, {"└", "─", "┴"},
};

// The nut edge seen in a mirror, for a left-handed player.
constexpr std::string_view kMirroredEdges[] = {"┐", "┤", "┤", "┤", "┤", "┘"};

class Painter {
 public:
  explicit Painter(bool colour) : colour_(colour) {}
  void Put(std::string_view text, uint8_t attribute = 0x07) {
    if (colour_ && attribute != pen_) {
      out_ += "\x1b[";
      if (attribute == 0x07) {
        out_ += '0';
      } else {
        AppendColourParameters(colour::kAnsi | (attribute & 0x0F), true, out_);
      }
      out_ += 'm';
      pen_ = attribute;
    }
    out_ += text;
  }
  // Every line ends in the terminal's own colours.
  void EndLine() {
    Put("", 0x07);
    out_ += '\n';
  }
  std::string& Text() { return out_; }

 private:
  bool colour_;
  uint8_t pen_ = 0x07;
  std::string out_;
};

// The fret of fret row 1: the first fret while the hand stays within the first four, else the
// lowest fretted fret.
int BaseFretOf(const theory::Fingering& f) {
  int lowest = 99, highest = 0;
  for (int fret : f.frets)
    if (fret > 0) lowest = std::min(lowest, fret), highest = std::max(highest, fret);
  return highest <= 4 ? 1 : lowest;
}

void PaintRow(Painter& p, std::span<const theory::Fingering> row, bool leftHanded) {
  // Base frets stand above each diagram's nut-side edge, as on the board.
  std::string labels(1 + 16 * row.size(), ' ');
  for (size_t i = 0; i < row.size(); ++i) {
    const std::string n = std::to_string(BaseFretOf(row[i]));
    // Mirrored, the number stays over the diagram's left end, where the board has it too.
    labels.replace((leftHanded ? 1 : 2) + 16 * i, n.size(), n);
  }
  labels.erase(labels.find_last_not_of(' ') + 1);
  p.Put(labels, kBaseFrets);
  p.EndLine();
  const std::string marker = Utf8FromCp866(MarkerStyle(kMarkerStyleIndex));
  for (int string = 1; string <= 6; ++string) {
    p.Put(std::to_string(string), kStringNumbers);
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) p.Put("  ");
      const int fret = row[i].Fret(string);
      const std::string_view openOrNot = fret == theory::kUnplayed ? "x" : fret == 0 ? "o" : " ";
      const auto& glyphs = kLineGlyphs[string - 1];
      const int fretRow = fret > 0 ? fret - BaseFretOf(row[i]) + 1 : 0;
      auto cell = [&](int r) {
        if (r == fretRow) {
          p.Put(marker, MarkerColour(kMarkerColourIndex));
        } else {
          p.Put(glyphs[1]);
          p.Put(glyphs[1]);
        }
      };
      if (leftHanded) {
        for (int r = 4; r >= 1; --r) {
          p.Put(glyphs[2]);
          cell(r);
        }
        p.Put(kMirroredEdges[string - 1]);
        p.Put(openOrNot);
      } else {
        p.Put(openOrNot);
        p.Put(glyphs[0]);
        for (int r = 1; r <= 4; ++r) {
          cell(r);
          p.Put(glyphs[2]);
        }
      }
    }
    p.EndLine();
  }
}

}  // namespace

std::string FingeringSheet(std::string_view chordName,
                           std::span<const theory::Fingering> fingerings, bool colour,
                           bool leftHanded) {
  Painter p(colour);
  // The root is the letter and its accidental; the rest is the suffix (and any slash bass).
  size_t rootLength = 1;
  if (chordName.size() > 1 && (chordName[1] == '#' || chordName[1] == 'b')) rootLength = 2;
  p.Put(chordName.substr(0, rootLength), kRootName);
  p.Put(chordName.substr(rootLength), kSuffix);
  p.EndLine();
  for (size_t at = 0; at < fingerings.size(); at += kDiagramsPerRow) {
    PaintRow(p, fingerings.subspan(at, std::min<size_t>(kDiagramsPerRow, fingerings.size() - at)),
             leftHanded);
    p.Text() += '\n';
  }
  return std::move(p.Text());
}

std::string TabLines(std::string_view chordName, std::span<const theory::Fingering> fingerings) {
  std::string out;
  for (const auto& f : fingerings) {
    out += theory::TabForm(f);
    out += "  ";
    out += chordName;
    out += '\n';
  }
  return out;
}

}  // namespace tks
