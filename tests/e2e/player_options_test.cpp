// The player's choices reach the real program from the command line and from the environment,
// the command line winning.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/pty_terminal.h"

namespace tks::test {
namespace {

TEST(PlayerOptionsInATerminal, LanguageFromTheCommandLineOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string row5;  // the help screen's first key line
  };
  const Case cases[] = {
      {{"--lang", "en"}, {}, "Function keys:"},
      {{}, {{"TKS_LANG", "en"}}, "Function keys:"},
      {{"--lang=ru"}, {{"TKS_LANG", "en"}}, "Функциональные  Клавиши:"},
      {{}, {{"TKS_LANG", "xx"}}, "Функциональные  Клавиши:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row5 + (c.args.empty() ? "" : " " + c.args[0]));
    PtyOptions options;
    options.args = c.args;
    options.env = c.env;
    PtyTerminal t(options);
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
    EXPECT_EQ(t.Row(5).substr(0, c.row5.size()), c.row5);
  }
}

TEST(PlayerOptionsInATerminal, LeftHandedFromTheCommandLineOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string row2;  // the first string of the board's first two diagrams
  };
  const std::string left = "1┬──┬──┬──┬xx┐  ┬──┬xx┬──┬──┐", right = "1┌xx┬──┬──┬──┬  ┌──┬──┬xx┬──┬";
  const Case cases[] = {
      {{"--left-handed"}, {}, left},
      {{}, {{"TKS_LEFT_HANDED", "1"}}, left},
      {{}, {{"TKS_LEFT_HANDED", "0"}}, right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? c.env[0].second : c.args[0]);
    PtyOptions options;
    options.args = c.args;
    options.env = c.env;
    PtyTerminal t(options);
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitForText("Press any key to continue..."));
    t.Send(PtyTerminal::Key("Enter"));
    EXPECT_TRUE(t.WaitFor([&] { return t.Row(2).rfind(c.row2, 0) == 0; })) << t.Row(2);
  }
}

}  // namespace
}  // namespace tks::test
