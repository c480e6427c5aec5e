// window_list_commands.h: the words of the commands typed into the window list's search field after
// the command prefix, with their short forms, as one table: Zentile's list reads a typed word
// against it and Zentile Preferences lists it in its command sheet. Pure data.
#pragma once

#include <array>
#include <string_view>

namespace settings {

struct WindowListCommandRow {
  std::string_view word;            // as shown; typed words are compared without case
  std::string_view shortForm;       // empty: the command has none
  std::string_view descriptionKey;  // the settings application's text of what the command does
};

// The sixteen commands, in the order the sheet lists them.
const std::array<WindowListCommandRow, 16>& windowListCommandRows();

}  // namespace settings
