#include "app/hot_keys/hot_key_route.h"

#include <algorithm>

#include "app/app_log.h"

namespace app {

void HotKeyRoute::claim(FeatureController* owner, const HotKeyClaims& claims) {
  const auto refuse = [this](const std::string& claimed) {
    qCWarning(lcApp).noquote() << "the hot key" << claimed.c_str()
                               << "is claimed by two owners: the first keeps it, the second never hears of it";
    refused_.push_back(claimed);
  };
  for (const std::string& identifier : claims.identifiers) {
    const auto [at, added] = exact_.emplace(identifier, owner);
    if (!added && at->second != owner) refuse(identifier);
  }
  for (const std::string& family : claims.families) {
    const auto same =
        std::find_if(families_.begin(), families_.end(), [&](const auto& f) { return f.first == family; });
    if (same != families_.end()) {
      if (same->second != owner) refuse(family + "*");
      continue;
    }
    const auto longer = [&](const auto& f) { return f.first.size() >= family.size(); };
    families_.insert(std::partition_point(families_.begin(), families_.end(), longer), {family, owner});
  }
}

std::optional<FeatureController*> HotKeyRoute::ownerOf(const std::string& identifier) const {
  if (const auto at = exact_.find(identifier); at != exact_.end()) return at->second;
  for (const auto& [prefix, owner] : families_)
    if (identifier.size() > prefix.size() && identifier.compare(0, prefix.size(), prefix) == 0) return owner;
  return std::nullopt;
}

}  // namespace app
