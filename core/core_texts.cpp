#include "core/core_texts.h"

#include <set>
#include <string_view>

#include "core/operations/operation_catalogue.h"

namespace core::texts {

std::vector<TextKey> sharedUtilityTextKeys() {
  std::vector<TextKey> keys{kSpace, kOK};
  // Several numbers share a title (the proportional variants, 81-83): each key once.
  std::set<std::string_view> seen;
  const auto add = [&](const char* key) {
    if (key && *key && seen.insert(key).second) keys.push_back({key});
  };
  for (const auto& e : MyMethod::operationCatalogue()) add(e.titleKey);
  for (const auto& e : MyMethod::menuTagsWithoutOperation()) add(e.titleKey);
  return keys;
}

std::vector<TextKey> modelTextKeys() { return {std::begin(kModelTooltips), std::end(kModelTooltips)}; }

}  // namespace core::texts
