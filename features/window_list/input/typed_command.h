// typed_command.h: the search field's command line. A text that starts with the command prefix and
// is sent with the switch key is read as a command (change the order or a filter, the window-kind
// options, the default conditions, the favourite, a fixed-order or space move, all windows
// minimised or hidden, the menu-bar tools' alternative list). parseTypedCommand is a pure function
// from the text and the Shift key to the command; the controller runs it. Numbers are read checked:
// one that is not a whole number in range makes the command fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace window_list {

// The first sixteen are the shared command table's rows, in its order (settings/window_list_commands.h).
enum class CommandVerb {
  Order,
  Space,
  App,
  Minimized,
  Hidden,
  Sub,
  Float,
  Child,
  Utility,
  Default,
  Favorite,
  Up,
  Down,
  MoveTo,
  MoveToLeft,
  MoveToRight,
  AllMinimize,
  AllHide,
  SetMenuBarPlanB,
};

enum class FavoriteCommand { Select, Set, Clear };
enum class PlanBCommand { Add, Remove };

struct TypedCommand {
  CommandVerb verb = CommandVerb::Order;
  bool shift = false;
  bool hasArgument = false;
  std::string argument;  // lower-cased, after the command word and one blank

  // Order with an argument: the order tag chosen, or none (DefaultWindowListOrder is used).
  std::optional<std::int32_t> orderTag;
  // Space with an argument: the tag to select. App with an argument: -1 the active application,
  // 0 all, or nameSearch (the argument is searched among the gathered windows' applications).
  std::int64_t tag = 0;
  bool nameSearch = false;
  // Minimised or hidden with an argument: the segment (-1 none).
  std::int32_t segment = -1;
  // Sub, float, child, utility with an argument; default "on" (save); all (minimise or hide).
  bool on = false;
  FavoriteCommand favorite = FavoriteCommand::Select;
  PlanBCommand planB = PlanBCommand::Add;
  // Up, down and the space moves with an argument: the number, checked to fit in 32 bits.
  std::int32_t number = 0;

  bool operator==(const TypedCommand&) const = default;
};

// The command of `text` (which starts with the prefix character); none when the text is no valid
// command (the caller beeps). `shift`: the switch key was pressed with Shift.
std::optional<TypedCommand> parseTypedCommand(const QString& text, bool shift);

// A whole decimal number with an optional sign that fits in 32 bits; none otherwise.
std::optional<std::int32_t> parseCheckedInt(const std::string& text);

// The order tag of an order word: a leading part of "active", "space", "application", "name",
// "title" or "fixed", tested in that order.
std::optional<std::int32_t> orderTagForWord(const std::string& word);

}  // namespace window_list
