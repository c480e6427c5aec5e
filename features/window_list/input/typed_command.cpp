// typed_command.cpp: reading the search field's commands.
#include "features/window_list/input/typed_command.h"

#include <array>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include <QStringList>

#include "settings/window_list_commands.h"

namespace window_list {

namespace {

bool startsWith(const std::string& whole, const std::string& part) {
  return !part.empty() && whole.compare(0, part.size(), part) == 0;
}

bool isYes(const std::string& w) { return w == "yes" || w == "on" || w == "1"; }
bool isNo(const std::string& w) { return w == "no" || w == "off" || w == "0"; }

// The one-word and argument forms share the command words; the first sixteen verbs are the shared
// table's rows in its order. Words are compared lower-cased, as the text is.
static_assert(static_cast<int>(CommandVerb::MoveToRight) == 15, "the verbs of the shared words come first, in order");
std::optional<CommandVerb> verbFor(const std::string& word) {
  const auto& rows = settings::windowListCommandRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QString full = QString::fromLatin1(rows[i].word.data(), static_cast<qsizetype>(rows[i].word.size()));
    if (word == full.toLower().toStdString() || (!rows[i].shortForm.empty() && word == rows[i].shortForm))
      return static_cast<CommandVerb>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> parseCheckedInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::optional<std::int32_t> orderTagForWord(const std::string& word) {
  static const std::array<std::pair<const char*, std::int32_t>, 6> kOrders = {
      {{"active", 0}, {"space", 1}, {"application", 4}, {"name", 2}, {"title", 3}, {"fixed", 5}}};
  for (const auto& [name, tag] : kOrders)
    if (startsWith(name, word)) return tag;
  return std::nullopt;
}

std::optional<TypedCommand> parseTypedCommand(const QString& text, bool shift) {
  if (text.isEmpty()) return std::nullopt;
  const QString body = text.mid(1).toLower();
  const QStringList words = body.split(QLatin1Char(' '));  // two blanks in a row give an empty word
  std::vector<std::string> w;
  for (const QString& s : words) w.push_back(s.toStdString());

  TypedCommand c;
  c.shift = shift;
  if (w.size() >= 3 && w[0] == "all") {
    if (w[1] == "minimize" || w[1] == "m") c.verb = CommandVerb::AllMinimize;
    else if (w[1] == "hide" || w[1] == "h") c.verb = CommandVerb::AllHide;
    else return std::nullopt;
    if (!isYes(w[2]) && !isNo(w[2])) return std::nullopt;
    c.hasArgument = true;
    c.on = isYes(w[2]);
    return c;
  }
  if (w.size() >= 3 && w[0] == "set") {
    if (w[1] != "menubarplanb") return std::nullopt;
    c.verb = CommandVerb::SetMenuBarPlanB;
    c.hasArgument = true;
    if (isYes(w[2])) c.planB = PlanBCommand::Add;
    else if (isNo(w[2]) || w[2] == "delete") c.planB = PlanBCommand::Remove;
    else return std::nullopt;
    return c;
  }
  const auto verb = verbFor(w[0]);
  if (!verb) return std::nullopt;
  c.verb = *verb;
  if (w.size() == 1) return c;

  c.hasArgument = true;
  c.argument = body.mid(words[0].size() + 1).toStdString();
  const std::string& arg = c.argument;
  switch (c.verb) {
    case CommandVerb::Order: c.orderTag = orderTagForWord(arg); break;
    case CommandVerb::Space:
      if (arg.empty()) c.tag = 0;
      else if (arg == "0" || startsWith("active", arg)) c.tag = -1;
      else if (startsWith("fullscreen", arg)) c.tag = -2;
      else if (arg.find_first_not_of("0123456789") == std::string::npos) {
        const auto n = parseCheckedInt(arg);
        if (!n) return std::nullopt;  // more digits than any space number
        c.tag = *n > 0 ? *n : 0;
      } else {
        c.tag = 0;
      }
      break;
    case CommandVerb::App:
      if (arg.empty()) c.tag = 0;
      else if (arg == " " || startsWith("active", arg)) c.tag = -1;
      else c.nameSearch = true;
      break;
    case CommandVerb::Minimized:
    case CommandVerb::Hidden:
      if (arg == "yes" || arg == "on" || arg == "1") c.segment = 0;
      else if (arg == "non" || arg == "2") c.segment = 1;
      else c.segment = -1;
      break;
    case CommandVerb::Sub:
    case CommandVerb::Float:
    case CommandVerb::Child:
    case CommandVerb::Utility:
      if (arg == "yes" || arg == "on") {
        c.on = true;
      } else if (!arg.empty() && arg.find_first_not_of("+-0123456789") == std::string::npos) {
        const auto n = parseCheckedInt(arg);
        if (!n) return std::nullopt;
        c.on = *n >= 1;
      }
      break;
    case CommandVerb::Default: c.on = arg == "on"; break;
    case CommandVerb::Favorite:
      c.favorite = arg == "on" ? FavoriteCommand::Set : arg == "off" ? FavoriteCommand::Clear : FavoriteCommand::Select;
      break;
    case CommandVerb::Up:
    case CommandVerb::Down:
    case CommandVerb::MoveTo:
    case CommandVerb::MoveToLeft:
    case CommandVerb::MoveToRight: {
      const auto n = parseCheckedInt(arg);
      // Negating the number must stay in range too (a move up by n goes -n places).
      if (!n || *n == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
      c.number = *n;
      break;
    }
    default: break;
  }
  return c;
}

}  // namespace window_list
