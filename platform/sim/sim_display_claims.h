// sim_display_claims.h: the simulated display's claims: a name held by one claim at a time; a
// later claim calls the holder's reopen handler and is handed over.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/instance/display_claim.h"

namespace platform::sim {

class SimDisplayClaims final : public DisplayClaims {
 public:
  SimDisplayClaims();
  ~SimDisplayClaims() override;
  std::unique_ptr<DisplayClaim> claim(const std::string& name, std::function<void()> onReopen,
                                      DisplayClaimOutcome* outcome) override;
  // Whether a claim holds `name` now.
  bool isHeld(const std::string& name) const;
  // Who holds which name (shared with the claims, which may outlive this object).
  struct Holders;

 private:
  std::shared_ptr<Holders> holders_;
};

}  // namespace platform::sim
