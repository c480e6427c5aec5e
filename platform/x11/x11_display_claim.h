// x11_display_claim.h: one copy per display and user on X11: a selection owned by an unmapped
// window of a connection of its own, announced on the root as a manager announces itself. A later
// start sends the owner's window a client message and ends.
#pragma once

#include <string>

#include "platform/instance/display_claim.h"

namespace platform::x11 {

class X11DisplayClaims final : public DisplayClaims {
 public:
  // `display` as DISPLAY names it (empty: $DISPLAY).
  explicit X11DisplayClaims(std::string display);
  std::unique_ptr<DisplayClaim> claim(const std::string& name, std::function<void()> onReopen,
                                      DisplayClaimOutcome* outcome) override;
  // The selection's name for `name` and the current user on screen `screen`
  // ("_ORG_ZENTILE_ZENTILE_U1000_S0").
  static std::string selectionName(const std::string& name, int screen);

 private:
  std::string display_;
};

}  // namespace platform::x11
