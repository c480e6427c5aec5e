// The search field's typed commands as a table: text and Shift in, the command out (or a failure,
// which beeps). Numbers are read checked: one that is no whole number in range fails.
#include <gtest/gtest.h>

#include "features/window_list/input/typed_command.h"
#include "settings/window_list_commands.h"

namespace {

using window_list::CommandVerb;
using window_list::TypedCommand;

TypedCommand cmd(CommandVerb verb, bool hasArgument = false, std::string argument = {}) {
  TypedCommand c;
  c.verb = verb;
  c.hasArgument = hasArgument;
  c.argument = std::move(argument);
  return c;
}

TEST(TypedCommand, WordsArgumentsAndTheirValues) {
  struct Case {
    const char* text;
    std::optional<TypedCommand> expected;
  };
  const auto with = [](TypedCommand c, auto&& change) {
    change(c);
    return c;
  };
  const Case cases[] = {
      {";o", cmd(CommandVerb::Order)},
      {";ORDER", cmd(CommandVerb::Order)},
      {";o ti", with(cmd(CommandVerb::Order, true, "ti"), [](TypedCommand& c) { c.orderTag = 3; })},
      {";o a", with(cmd(CommandVerb::Order, true, "a"), [](TypedCommand& c) { c.orderTag = 0; })},
      {";o ap", with(cmd(CommandVerb::Order, true, "ap"), [](TypedCommand& c) { c.orderTag = 4; })},
      {";o zz", cmd(CommandVerb::Order, true, "zz")},  // no tag: the default order decides
      {";s 2", with(cmd(CommandVerb::Space, true, "2"), [](TypedCommand& c) { c.tag = 2; })},
      {";s f", with(cmd(CommandVerb::Space, true, "f"), [](TypedCommand& c) { c.tag = -2; })},
      {";s 0", with(cmd(CommandVerb::Space, true, "0"), [](TypedCommand& c) { c.tag = -1; })},
      {";s -1", cmd(CommandVerb::Space, true, "-1")},  // not all digits: all spaces
      {";s 99999999999", std::nullopt},                // more than any space number
      {";a saf", with(cmd(CommandVerb::App, true, "saf"), [](TypedCommand& c) { c.nameSearch = true; })},
      {";a  ", with(cmd(CommandVerb::App, true, " "), [](TypedCommand& c) { c.tag = -1; })},
      {";m non", with(cmd(CommandVerb::Minimized, true, "non"), [](TypedCommand& c) { c.segment = 1; })},
      {";h yes", with(cmd(CommandVerb::Hidden, true, "yes"), [](TypedCommand& c) { c.segment = 0; })},
      {";sub yes", with(cmd(CommandVerb::Sub, true, "yes"), [](TypedCommand& c) { c.on = true; })},
      {";sub 0", cmd(CommandVerb::Sub, true, "0")},
      {";chi 3", with(cmd(CommandVerb::Child, true, "3"), [](TypedCommand& c) { c.on = true; })},
      {";d on", with(cmd(CommandVerb::Default, true, "on"), [](TypedCommand& c) { c.on = true; })},
      {";f off", with(cmd(CommandVerb::Favorite, true, "off"),
                      [](TypedCommand& c) { c.favorite = window_list::FavoriteCommand::Clear; })},
      {";up 3", with(cmd(CommandVerb::Up, true, "3"), [](TypedCommand& c) { c.number = 3; })},
      {";dn -2", with(cmd(CommandVerb::Down, true, "-2"), [](TypedCommand& c) { c.number = -2; })},
      {";mt 2", with(cmd(CommandVerb::MoveTo, true, "2"), [](TypedCommand& c) { c.number = 2; })},
      {";mtl 9", with(cmd(CommandVerb::MoveToLeft, true, "9"), [](TypedCommand& c) { c.number = 9; })},
      {";mt 2147483648", std::nullopt},   // beyond 32 bits
      {";up -2147483648", std::nullopt},  // its negation is beyond 32 bits
      {";mt two", std::nullopt},
      {";all m yes", with(cmd(CommandVerb::AllMinimize, true), [](TypedCommand& c) { c.on = true; })},
      {";all h off", cmd(CommandVerb::AllHide, true)},
      {";all m maybe", std::nullopt},
      {";all m", std::nullopt},
      {";set menubarplanb delete", with(cmd(CommandVerb::SetMenuBarPlanB, true),
                                        [](TypedCommand& c) { c.planB = window_list::PlanBCommand::Remove; })},
      {";set other yes", std::nullopt},
      {";", std::nullopt},
      {";nonsense", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_list::parseTypedCommand(QString::fromUtf8(c.text), false), c.expected) << c.text;
}

TEST(TypedCommand, EveryWordAndShortFormOfTheSharedTableReadsAsItsRowsVerb) {
  const auto& rows = settings::windowListCommandRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto verb = static_cast<CommandVerb>(i);
    for (std::string_view word : {rows[i].word, rows[i].shortForm}) {
      if (word.empty()) continue;
      const QString typed = ";" + QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())).toUpper();
      const auto c = window_list::parseTypedCommand(typed, false);
      ASSERT_TRUE(c) << word;
      EXPECT_EQ(c->verb, verb) << word;
    }
  }
}

TEST(TypedCommand, ShiftTravelsWithTheCommandAndTheArgumentKeepsItsBlanks) {
  const auto c = window_list::parseTypedCommand(QStringLiteral(";A Visual  Studio"), true);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->shift);
  EXPECT_EQ(c->argument, "visual  studio");
  EXPECT_TRUE(c->nameSearch);
  EXPECT_EQ(window_list::parseCheckedInt("+7"), 7);
  EXPECT_FALSE(window_list::parseCheckedInt("7 "));
  EXPECT_FALSE(window_list::parseCheckedInt(""));
}

}  // namespace
