#include "platform/sim/sim_display_claims.h"

namespace platform::sim {

struct SimDisplayClaims::Holders {
  std::map<std::string, std::function<void()>> reopenByName;
};

namespace {

class SimDisplayClaim final : public DisplayClaim {
 public:
  SimDisplayClaim(std::weak_ptr<SimDisplayClaims::Holders> holders, std::string name)
      : holders_(std::move(holders)), name_(std::move(name)) {}
  ~SimDisplayClaim() override;

 private:
  std::weak_ptr<SimDisplayClaims::Holders> holders_;
  std::string name_;
};

}  // namespace

SimDisplayClaims::SimDisplayClaims() : holders_(std::make_shared<Holders>()) {}
SimDisplayClaims::~SimDisplayClaims() = default;

SimDisplayClaim::~SimDisplayClaim() {
  if (auto holders = holders_.lock()) holders->reopenByName.erase(name_);
}

std::unique_ptr<DisplayClaim> SimDisplayClaims::claim(const std::string& name, std::function<void()> onReopen,
                                                      DisplayClaimOutcome* outcome) {
  auto held = holders_->reopenByName.find(name);
  if (held != holders_->reopenByName.end()) {
    // Copied: the handler may release the claim it belongs to.
    const std::function<void()> reopen = held->second;
    if (reopen) reopen();
    if (outcome) *outcome = DisplayClaimOutcome::HandedOver;
    return nullptr;
  }
  holders_->reopenByName[name] = std::move(onReopen);
  if (outcome) *outcome = DisplayClaimOutcome::Owner;
  return std::make_unique<SimDisplayClaim>(holders_, name);
}

bool SimDisplayClaims::isHeld(const std::string& name) const { return holders_->reopenByName.count(name) > 0; }

}  // namespace platform::sim
