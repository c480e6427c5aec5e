// instance_names.h: the session-bus names the two programs' running copies own. One copy of each
// runs per display: a user's session bus may serve several displays (a systemd user session gives
// every display of a user the same bus), so the display is part of the name. Used by both programs'
// mains, by each program's check of the other's messages and by the settings application's search
// for the running Zentile.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The one name of the display `display` (as $DISPLAY gives it, "[protocol/][host]:number[.screen]"),
// whatever spelling names it: every spelling of this machine's own server ("unix:0", "unix/:0",
// "localhost:0", "127.0.0.1:0", "[::1]:0", "::1:0", this host's name, "tcp/localhost:0") is ":0",
// the number and screen lose their leading zeros (":05" is ":5"), the default screen is left out
// (":0.0" is ":0"), and a protocol never names another server ("tcp/host:3" is "host:3"). A text
// that is no display name as X writes it stays as it is; empty stays empty.
std::string canonicalDisplayName(std::string_view display);

// `identifier` with one more element naming the display `display` by its canonical name (above):
// ":0", ":0.0" and "localhost:0" give "org.zentile.Zentile.Display0", ":1.2" "….Display1_2",
// "host-a:10.0" "….Display10_host_a". Every character a bus name element cannot hold becomes "_".
// An empty display gives `identifier` itself.
std::string busNameOnDisplay(std::string_view identifier, std::string_view display);

// Zentile's and the settings application's names on this process's display ($DISPLAY).
std::string zentileBusName();
std::string preferencesBusName();

}  // namespace platform
