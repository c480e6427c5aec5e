// instance_names.h: the session-bus names the two programs' running copies own. One copy of each
// runs per display: a user's session bus may serve several displays (a systemd user session gives
// every display of a user the same bus), so the display is part of the name. Used by both programs'
// mains, by each program's check of the other's messages and by the settings application's search
// for the running Zentile.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `identifier` with one more element naming the display `display` (as $DISPLAY gives it,
// "[host]:number[.screen]"): ":0" and ":0.0" give "org.zentile.Zentile.Display0", ":1.2"
// "….Display1_2", "localhost:10.0" "….Display10_localhost". Every character a bus name element
// cannot hold becomes "_". An empty display gives `identifier` itself.
std::string busNameOnDisplay(std::string_view identifier, std::string_view display);

// Zentile's and the settings application's names on this process's display ($DISPLAY).
std::string zentileBusName();
std::string preferencesBusName();

}  // namespace platform
