// control_script_text.h: the one builder of the scripts the window list's control row sends to
// other applications, and the reader of their answers.
//
// Every piece of outside text (a window title) goes in as a string literal through literal(), so a
// title such as  Report" & (do shell script "x") & "  stays text; numbers are written without the
// locale (a point, never a comma). Each line ends in a blank and a line feed, the last one included.
//
// Answers come back as the result's text form: a number, true/false, a quoted string or a list of
// these in braces, e.g. {1, 50, false, "Song", "Artist"}. readScriptAnswer turns that into values
// read by position; a malformed answer reads as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace window_list {

class ControlScriptText {
 public:
  // Appends `fragment` as it stands (script code written by us, never outside text).
  ControlScriptText& code(std::string_view fragment);
  // Appends `text` as a string expression: a quoted literal with backslashes, double quotes, line
  // feeds, returns and tabs escaped; other control characters join it as (character id N).
  ControlScriptText& literal(std::string_view text);
  ControlScriptText& integer(std::int64_t value);
  // Fixed notation with six decimals, as "%f" writes in the C locale: 0.500000.
  ControlScriptText& decimal(double value);
  // Ends the current line: a blank and a line feed.
  ControlScriptText& endLine();
  // code(fragment) and endLine() for each of `lines`.
  ControlScriptText& lines(std::initializer_list<std::string_view> lines);
  ControlScriptText& line(std::string_view fragment) { return code(fragment).endLine(); }

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// One value of an answer.
struct ScriptAnswerValue {
  enum class Kind { Number, Boolean, Text, List } kind = Kind::Number;
  double number = 0;
  bool boolean = false;
  std::string text;
  std::vector<ScriptAnswerValue> items;

  // As a 32-bit integer: numbers truncated toward zero (clamped), true 1, false 0; texts of digits
  // as their number; anything else 0.
  std::int32_t asInt32() const;
  // A flag: true, or a number other than 0.
  bool asBool() const { return asInt32() != 0; }
  std::string asText() const;
  // Item `position` (1 is the first) of a list; nothing when out of range or not a list.
  const ScriptAnswerValue* item(std::size_t position) const;
};

std::optional<ScriptAnswerValue> readScriptAnswer(std::string_view text);

}  // namespace window_list
