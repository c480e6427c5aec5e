// display_id.h: the number Zentile knows a display by, for requests that name the display the
// settings window is on. Zentile checks it against its own list of displays, so it is the platform's
// display id wherever the desktop is reachable; Qt's screen order only stands in without one.
#pragma once

#include <cstdint>

class QScreen;

namespace preferences {

std::int64_t displayIdOf(const QScreen* screen);

}  // namespace preferences
