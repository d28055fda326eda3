// fxhost's command table: every row becomes a command of the command line
// whose help works, and the command line picks the row it names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/cli/commands/command_table.h"

namespace {

using fxhost::cli::Command;
using fxhost::cli::CommandLine;
using fxhost::cli::Commands;

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const Command& command : Commands()) names.emplace_back(command.name);
  return names;
}

class CommandRow : public testing::TestWithParam<std::string> {
 protected:
  const Command& Row() const {
    for (const Command& command : Commands()) {
      if (GetParam() == command.name) return command;
    }
    throw std::logic_error("no row " + GetParam());
  }
};

TEST_P(CommandRow, HelpListsItsDescriptionAndOptions) {
  CommandLine cli;
  const std::vector<const char*> args{"fxhost", GetParam().c_str(), "--help"};
  EXPECT_THROW(cli.app().parse(static_cast<int>(args.size()), args.data()), CLI::CallForHelp);
  const CLI::App* command = cli.app().get_subcommand(GetParam());
  ASSERT_NE(command, nullptr);
  const std::string help = command->help();
  EXPECT_NE(help.find(Row().description), std::string::npos) << help;
  for (const CLI::Option* option : command->get_options()) {
    EXPECT_NE(help.find(option->get_name()), std::string::npos) << option->get_name() << "\n" << help;
  }
  EXPECT_TRUE(Row().addOptions != nullptr && Row().run != nullptr);
}

TEST_P(CommandRow, IsChosenByItsName) {
  CommandLine cli;
  // Only the name: a command that requires more is refused, but the parse
  // gets as far as choosing it.
  const std::vector<const char*> args{"fxhost", GetParam().c_str()};
  try {
    cli.app().parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError&) {
  }
  EXPECT_EQ(cli.Chosen().name, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandRow, testing::ValuesIn(Names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(CommandTable, RefusesACommandWithoutARow) {
  CommandLine cli;
  const std::vector<const char*> args{"fxhost", "publish"};
  EXPECT_THROW(cli.app().parse(static_cast<int>(args.size()), args.data()), CLI::ParseError);
}

}  // namespace
