#include "saver/saver_messages.h"

#include <array>

#include "console/cp866.h"

namespace tks {

const std::string& SaverMessages(int n) {
  // The two contact addresses lie in zone 9, which no network ever used.
  static const std::array<std::string, kSaverMessages> kSaverMessagesTable = {
      Cp866(" ЖУВО"),           //  1
      Cp866(" 9:999/999.9"),    //  2
      Cp866(" Иду, Курю."),     //  3
      Cp866(" 9:999/999"),      //  4
      Cp866(" ZyXel suxx!"),    //  5
      Cp866(" Шабаш"),          //  6
      Cp866(" Хорош..."),       //  7
      Cp866(" ZUL Station"),    //  8
      Cp866("Connect 115200"),  //  9
      Cp866("Не спать..."),     // 10
  };
  return kSaverMessagesTable[n - 1];
}

}  // namespace tks
