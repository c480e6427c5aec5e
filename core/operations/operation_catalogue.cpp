#include "core/operations/operation_catalogue.h"

#include "core/bundle_resources.h"
#include "core/localization.h"

namespace MyMethod {

namespace {

constexpr std::int64_t kPresetBase = 10000000;

const OperationCatalogueEntry* entryForTag(std::int64_t tag) {
  if (tag <= 0) return nullptr;
  for (const OperationCatalogueEntry& e : operationCatalogue()) {
    if (e.tag == tag) return &e;
  }
  return nullptr;
}

const OperationCatalogueEntry* entryForNumber(std::int64_t number) {
  for (const OperationCatalogueEntry& e : operationCatalogue()) {
    if (e.number == number) return &e;
  }
  return nullptr;
}

const MenuTagEntry* bareTagEntry(std::int64_t tag) {
  for (const MenuTagEntry& e : menuTagsWithoutOperation()) {
    if (e.tag == tag) return &e;
  }
  return nullptr;
}

std::string proportional(const std::string& title) { return title + " ❖"; }

}  // namespace

std::int64_t windowOperationResizeRepositionNumberForTag(std::int64_t tag) {
  if (tag > kPresetBase) return tag;
  const OperationCatalogueEntry* e = entryForTag(tag);
  return e ? e->number : 0;
}

int windowOperationResizeRepositionNumberForIdentifier(std::string_view identifier) {
  for (const OperationCatalogueEntry& e : operationCatalogue()) {
    if (*e.identifier && identifier == e.identifier) return e.number;
  }
  return 0;
}

int windowOperationResizeRepositionNumberForEdge(int edge) {
  if (edge < 1 || edge > 31 || (edge >= 9 && edge <= 16)) return 0;
  for (const OperationCatalogueEntry& e : operationCatalogue()) {
    if (e.edge == edge) return e.number;
  }
  return 0;
}

std::string windowOperationTitle(std::int64_t tag) {
  if (tag < 101 || tag > 207) return {};
  const char* key = nullptr;
  if (const OperationCatalogueEntry* e = entryForTag(tag)) key = e->titleKey;
  else if (const MenuTagEntry* b = bareTagEntry(tag)) key = b->titleKey;
  if (!key) return {};
  const std::string title = core::localizedString(key);
  return (tag >= 178 && tag <= 202) ? proportional(title) : title;
}

std::string windowOperationIconName(std::int64_t tag) {
  if (tag < 101 || tag > 206) return {};
  if (const OperationCatalogueEntry* e = entryForTag(tag)) return e->iconName;
  if (const MenuTagEntry* b = bareTagEntry(tag)) return b->iconName;
  return {};
}

QImage windowOperationIcon(std::int64_t tag) {
  const std::string name = windowOperationIconName(tag);
  return name.empty() ? QImage() : core::imageNamed(name);
}

std::string windowOperationTitleForResizeRepositionNumber(std::int64_t number) {
  const bool plain = number >= 1 && number <= 170;
  const bool proportionalVariant = number >= 201 && number <= 283;
  if (!plain && !proportionalVariant) return {};
  const OperationCatalogueEntry* e = entryForNumber(number);
  if (!e || e->titleByTagOnly || !*e->titleKey) return {};
  const std::string title = core::localizedString(e->titleKey);
  return proportionalVariant ? proportional(title) : title;
}

}  // namespace MyMethod
