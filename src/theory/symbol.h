#pragma once
// Chord symbols as song sheets write them: "Am7", "F#m7b5", "C7(b9)", "D/F#", "Hb", "Gmaj7/+7".

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "theory/chord.h"

namespace tks::theory {

// What a bare "B" means. H is always B natural and Hb B flat; "Bb" and "B#" keep their usual
// meaning. A song that names B natural "H" uses a bare "B" for B flat: the caller decides.
enum class BNaming { BIsBNatural, BIsBFlat };

struct SymbolParse {
  std::optional<Chord> chord;
  std::string refusal;  // why the symbol was refused, when `chord` is empty
};

// Parses one symbol (surrounding blanks are not allowed: the caller splits). Refuses what it
// does not know rather than guessing.
SymbolParse ParseChordSymbol(std::string_view symbol, BNaming naming = BNaming::BIsBNatural);

// BIsBFlat when any of the symbols names a root or bass "H" (or "Hb"), else BIsBNatural.
BNaming BNamingOfSymbols(std::span<const std::string_view> symbols);
BNaming BNamingOfSymbols(std::span<const std::string> symbols);

// A note name alone ("F#", "Hb", "B"), as a pitch class; nullopt when it is none.
std::optional<int> ParseNoteName(std::string_view text, BNaming naming = BNaming::BIsBNatural);

}  // namespace tks::theory
