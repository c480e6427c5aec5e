// hot_key_route.h: which owner the hot-key hub hands an identifier's commands to. It is built once,
// when the delegate is made, from what every owner claims: the delegate's own hot keys and those
// of each controller the feature set (composition/) gives it, exact identifiers and families (a prefix every identifier
// of the family begins with, as the presets' numbered keys). One rule decides, whatever the order
// of the claims: an exact identifier before any family, and among families the longest prefix
// ("Zentile.hotkey.windowOperationAssist" is the split assist's though the engine claims
// "Zentile.hotkey.windowOperation"). No identifier or family has two owners: a second claim is
// refused and logged. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/hot_key_claims.h"

namespace app {

class FeatureController;

class HotKeyRoute {
 public:
  // `owner` null stands for the delegate's own registrar.
  void claim(FeatureController* owner, const HotKeyClaims& claims);
  // The owner of `identifier`: nothing when nobody serves it, a null owner for the delegate's own.
  std::optional<FeatureController*> ownerOf(const std::string& identifier) const;
  // The claims refused because another owner had made them first, "<identifier or family*>".
  const std::vector<std::string>& refusedClaims() const { return refused_; }

 private:
  std::map<std::string, FeatureController*> exact_;
  std::vector<std::pair<std::string, FeatureController*>> families_;  // longest prefix first
  std::vector<std::string> refused_;
};

}  // namespace app
