// hot_key_claims.h: the hot-key identifiers one owner serves, as a controller claims them
// (feature_controller.h) and the hub's route takes them (app/hot_keys/hot_key_route.h).
#pragma once

#include <string>
#include <vector>

namespace app {

struct HotKeyClaims {
  std::vector<std::string> identifiers;  // compared exactly
  std::vector<std::string> families;     // prefixes
  // The catalogue's owner whose rows the identifiers are (settings/hot_key_catalogue.h); the hub's
  // wiring test holds each identifier to a row of this owner.
  std::string owner{};
};

}  // namespace app
