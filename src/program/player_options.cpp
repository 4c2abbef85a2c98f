/*
 * Matches language names and converts phrases to CP866, where one byte is one screen cell, so
 * string sizes serve as widths.
 */
#include "program/player_options.h"

#include "console/cp866.h"

namespace tks {

bool ParseLanguage(std::string_view name, Language& language) {
  if (name == "ru") {
    language = Language::Russian;
  } else if (name == "en") {
    language = Language::English;
  } else {
    // `language` keeps the caller's earlier value here.
    return false;
  }
  return true;
}

size_t ScreenWidth(std::string_view utf8) {
  return Cp866(utf8).size();
}

std::string InLanguage(const Phrase& phrase, Language language) {
  const std::string original = Cp866(phrase[0]);
  if (language == Language::Russian) return original;
  std::string text = Cp866(phrase[static_cast<size_t>(language)]);
  // A translation longer than the Russian text is returned uncut, so the phrase itself must fit.
  if (text.size() < original.size()) text.append(original.size() - text.size(), ' ');
  return text;
}

}  // namespace tks
