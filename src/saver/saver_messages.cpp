/*
 * Serves short bilingual texts from one constant table, either a single entry picked by number in
 * the language asked for or the whole table as a view.
 */
#include "saver/saver_messages.h"

namespace tks {

namespace {

// The two contact addresses lie in zone 9, which no network ever used.
constexpr Phrase kSaverMessagesTable[kSaverMessages] = {
    {" ЖУВО", " Yawn"},                    //  1
    {" 9:999/999.9", " 9:999/999.9"},      //  2
    {" Иду, Курю.", " Coffee..."},         //  3
    {" 9:999/999", " 9:999/999"},          //  4
    {" ZyXel suxx!", " ZyXel suxx!"},      //  5
    {" Шабаш", " Done"},                   //  6
    {" Хорош...", " Enough.."},            //  7
    {" ZUL Station", " ZUL Station"},      //  8
    {"Connect 115200", "Connect 115200"},  //  9
    {"Не спать...", "No sleeping"},        // 10
};

}  // namespace

std::string SaverMessages(int n, Language language) {
  // n counts from 1, so 1 reads index 0; n must stay within 1 to kSaverMessages.
  return InLanguage(kSaverMessagesTable[n - 1], language);
}

std::span<const Phrase> SaverMessagePhrases() {
  return kSaverMessagesTable;
}

}  // namespace tks
