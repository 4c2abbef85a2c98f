/*
 * Answers the two command-line chord requests by filling a CommandAnswer and writes nothing to a
 * stream itself. The first argument picks the branch. One turns chord symbols into ranked
 * fingerings and then into diagrams or tab lines, the other turns fingerings into chord names.
 * Both check the form of the whole line before answering, so a misplaced option yields no partial
 * output, while an argument that fails later costs only its own answer.
 */
#include "app/chord_command.h"

#include <vector>

#include "app/fingering_sheet.h"
#include "chords/sounding.h"
#include "console/shown_text.h"
#include "theory/fingering_name.h"
#include "theory/generator.h"
#include "theory/naming.h"
#include "theory/symbol.h"

namespace tks {

namespace {

// Adds one line to err. The exit code only rises: after a 1, a 2 wins, and a later 1 cannot hide
// it.
void Refuse(CommandAnswer& a, std::string_view what, std::string_view why, int code) {
  a.err += "tablaturoskope: ";
  a.err += ShownText(what);
  a.err += ": ";
  a.err += why;
  a.err += '\n';
  a.exitCode = std::max(a.exitCode, code);
}

// Options are gathered before any symbol is parsed, so they may stand anywhere and hold for every
// chord. leftHanded comes in as the player's standing choice, and the option can only turn it on.
CommandAnswer AnswerChords(std::span<const std::string_view> args, bool colour, bool leftHanded) {
  CommandAnswer a;
  bool tab = false, all = false, play = false;
  std::vector<std::string_view> symbols;
  for (std::string_view arg : args) {
    if (arg == "--tab") {
      tab = true;
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--play") {
      play = true;
    } else if (arg == "--left-handed") {
      leftHanded = true;
    } else if (arg.starts_with("--")) {
      Refuse(a, arg, "unexpected option (try --help)", 2);
      return a;
    } else {
      symbols.push_back(arg);
    }
  }
  if (symbols.empty()) {
    Refuse(a, "--chord", "give at least one chord symbol (try --help)", 2);
    return a;
  }
  // The command line is read like a song sheet: where it names B natural H, a bare B is B flat.
  const theory::BNaming naming = theory::BNamingOfSymbols(symbols);
  for (std::string_view symbol : symbols) {
    const theory::SymbolParse parse = theory::ParseChordSymbol(symbol, naming);
    if (!parse.chord) {
      Refuse(a, symbol, parse.refusal, 1);
      continue;
    }
    std::vector<theory::Fingering> fingerings = theory::GenerateFingerings(*parse.chord);
    if (fingerings.empty()) {
      Refuse(a, symbol, "no playable fingering in standard tuning", 1);
      continue;
    }
    // The list is ranked, so cutting it keeps the leading five. With --all, twelve fingerings
    // would fill rows of 5, 5 and 2.
    if (!all && fingerings.size() > kDiagramsPerRow) fingerings.resize(kDiagramsPerRow);
    // Taken from the first chord that has a fingering: when the first symbol is refused, the next
    // one answered is played.
    if (play && a.play.empty()) a.play = FingeringFrequencies(fingerings.front());
    const std::string name = theory::ChordName(*parse.chord);
    if (tab) {
      // The tab form takes neither colour nor hand, so both choices leave it unchanged.
      a.out += TabLines(name, fingerings);
    } else {
      a.out += FingeringSheet(name, fingerings, colour, leftHanded);
    }
  }
  return a;
}

CommandAnswer AnswerNames(std::span<const std::string_view> args) {
  CommandAnswer a;
  if (args.empty()) {
    Refuse(a, "--name", "give at least one fingering, such as x02210 (try --help)", 2);
    return a;
  }
  // A separate pass, so that an option at the end of the line is refused before any name is
  // written.
  for (std::string_view arg : args) {
    if (arg.starts_with("--")) {
      Refuse(a, arg, "unexpected option (try --help)", 2);
      return a;
    }
  }
  for (std::string_view arg : args) {
    std::string reason;
    const auto fingering = theory::ParseFingering(arg, reason);
    if (!fingering) {
      Refuse(a, arg, reason, 1);
      continue;
    }
    const auto readings = theory::NameFingering(*fingering);
    if (readings.empty()) {
      Refuse(a, arg, "these notes make no chord the program knows", 1);
      continue;
    }
    std::string line = theory::TabForm(*fingering) + "  ";
    for (size_t i = 0; i < readings.size(); ++i) {
      if (i > 0) line += " or ";
      // B natural is H, as the program names the strings.
      theory::Spelling spelling = theory::KeySpelling(readings[i].chord);
      spelling.letterH = true;
      line += theory::ChordName(readings[i].chord, spelling);
    }
    a.out += line + '\n';
  }
  return a;
}

}  // namespace

bool IsChordCommand(std::span<const std::string_view> args) {
  return !args.empty() && (args[0] == "--chord" || args[0] == "--name");
}

// Needs IsChordCommand to have said yes: args[0] is read unchecked, and whatever is not --chord is
// taken as --name.
CommandAnswer AnswerChordCommand(std::span<const std::string_view> args, bool colour,
                                 bool leftHanded) {
  if (args[0] == "--chord") return AnswerChords(args.subspan(1), colour, leftHanded);
  return AnswerNames(args.subspan(1));
}

}  // namespace tks
