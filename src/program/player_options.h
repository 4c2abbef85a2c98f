#pragma once
// What a player chooses at the start of a run: the language of the screens and the hand the
// diagrams are drawn for. Both default to the program's own: Russian, right-handed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tks {

// The columns of every text table, in this order.
enum class Language : uint8_t { Russian = 0, English = 1 };
inline constexpr size_t kLanguages = 2;

struct PlayerOptions {
  Language language = Language::Russian;
  // Every diagram mirrored across the frets, the nut on the right.
  bool leftHanded = false;
};

// "ru" or "en"; false for anything else.
bool ParseLanguage(std::string_view name, Language& language);

// One text of a screen in every language, Russian first (UTF-8 in the source). The Russian text
// sets the cells the text owns on its screen; the others are written to fit in them.
using Phrase = std::array<std::string_view, kLanguages>;

// The phrase in `language` as CP866, padded with blanks to the width of the Russian text, so that
// every language covers exactly the cells (and leaves exactly the attributes) of the original.
std::string InLanguage(const Phrase& phrase, Language language);
// The width of a text on screen: its count of CP866 characters.
size_t ScreenWidth(std::string_view utf8);

}  // namespace tks
