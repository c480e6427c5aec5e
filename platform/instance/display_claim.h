// display_claim.h: one running copy of a program per display and user, told apart by the display
// itself rather than by a session bus (two copies on one display may each have a bus of their
// own). The first start holds a name on the display; a later start finds the holder, tells it that
// the user opened the program again, and ends. On X11 the name is a selection, the standard way a
// manager announces itself on a display.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class DisplayClaimOutcome {
  Owner,        // this process holds the name; `onReopen` runs at each later start
  HandedOver,   // another copy holds it and was told; this process should end
  Unavailable,  // the display could not be asked: this process runs alone, unreachable
};

// The held name; released when destroyed.
class DisplayClaim {
 public:
  virtual ~DisplayClaim() = default;
};

class DisplayClaims {
 public:
  virtual ~DisplayClaims() = default;
  // Claims `name` ("org.zentile.Zentile") for this user on the display. Returns the held claim
  // when the outcome is Owner, else null. `onReopen` runs on the main thread.
  virtual std::unique_ptr<DisplayClaim> claim(const std::string& name, std::function<void()> onReopen,
                                              DisplayClaimOutcome* outcome) = 0;
};

}  // namespace platform
