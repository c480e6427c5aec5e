// The text of an older text property (a window's WM_NAME) in UTF-8, as the client typed it: X
// clients give it as STRING (ISO Latin-1), as COMPOUND_TEXT (character sets switched by escape
// sequences: xterm's titles beyond Latin-1) or as UTF8_STRING.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

std::string latin1AsUtf8(std::string_view latin1);

// Character sets and sequences this does not know come out as U+FFFD, one for each stretch.
std::string compoundTextAsUtf8(std::string_view compoundText);

}  // namespace platform::x11
