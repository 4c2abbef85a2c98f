// The player's choices reach the real program from the command line and from the environment,
// the command line winning.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

TEST(PlayerOptionsInATerminal, FromTheCommandLineOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string row5;  // the help screen's first key line
    bool leftHanded;
  };
  const std::string en = "Function keys:", ru = "Функциональные  Клавиши:";
  const Case cases[] = {
      {{"--lang", "en"}, {}, en, false},
      {{}, {{"TKS_LANG", "en"}}, en, false},
      {{"--lang=ru"}, {{"TKS_LANG", "en"}}, ru, false},
      {{}, {{"TKS_LANG", "xx"}}, ru, false},
      {{"--left-handed"}, {}, ru, true},
      {{"--lang", "en"}, {{"TKS_LEFT_HANDED", "1"}}, en, true},
      {{}, {{"TKS_LEFT_HANDED", "0"}}, ru, false},
  };
  // The first string of the board's first two diagrams, for A major.
  const std::string left = "1┬──┬──┬──┬xx┐  ┬──┬xx┬──┬──┐", right = "1┌xx┬──┬──┬──┬  ┌──┬──┬xx┬──┬";
  for (const Case& c : cases) {
    SCOPED_TRACE((c.args.empty() ? c.env[0].first + "=" + c.env[0].second : c.args[0]) + " " +
                 c.row5);
    PtyOptions options;
    options.args = c.args;
    options.env = c.env;
    PtyTerminal t(options);
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
    EXPECT_EQ(t.Row(5).substr(0, c.row5.size()), c.row5);
    t.Send(PtyTerminal::Key("Enter"));
    const std::string& row2 = c.leftHanded ? left : right;
    EXPECT_TRUE(t.WaitFor([&] { return t.Row(2).rfind(row2, 0) == 0; })) << t.Row(2);
  }
}

}  // namespace
}  // namespace tks::test
