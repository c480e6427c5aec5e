// wl_exclusion_pane.cpp: see wl_exclusion_pane.h.
#include "preferences/window_list/wl_exclusion_pane.h"

#include <QHeaderView>

#include "platform/workspace.h"
#include "preferences/framework/desktop_access.h"

namespace preferences {

using platform::PlistValue;

namespace {

using core::TextKey;

constexpr TextKey kExclusionAllWindows{"allWindowsString"};
constexpr TextKey kExclusionUtilityPanel{"utilityPanelString"};
constexpr TextKey kExclusionDescription{"descriptionString_PWLExclusionViewController"};
constexpr TextKey kExclusionTitleColumn{"titleColumnString_PWLExclusionViewController"};
constexpr TextKey kExclusionKindColumn{"kindColumnString_PWLExclusionViewController"};

QString wlExclusionText(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

bool exclusionEntryFlag(const platform::PlistDictionary& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->second.toBool();
}

}  // namespace

PWLExclusionViewController::PWLExclusionViewController(QString title, QWidget* parent)
    : PTableListViewController("PWLExclusionViewController", std::move(title), parent) {
  setDescription(wlExclusionText(kExclusionDescription));
  listArrayController->textColumns = {{"title", wlExclusionText(kExclusionTitleColumn)},
                                      {"kind", wlExclusionText(kExclusionKindColumn)}};
  canDragged = true;
  canDropped = true;
  listString = "NotWindowListAppTitleList";
  initialize();
  observeReload("Zentile.reinitializeInWLExclusion");
  viewDidLoad();
  auto* header = tableListView->horizontalHeader();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Stretch);
  header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
}

void PWLExclusionViewController::initialize() {
  const std::size_t before = listArray().size();
  PTableListViewController::initialize();
  // The base loaded the stored keys, path, name, icon and index; each new row gets its kind, and an
  // all-windows entry the title "-" whatever was stored.
  std::vector<AppListRow> rows = listArray();
  for (std::size_t i = before; i < rows.size(); ++i) {
    platform::PlistDictionary& entry = rows[i].entry;
    if (exclusionEntryFlag(entry, "all")) {
      entry["title"] = PlistValue::string("-");
      entry["kind"] = PlistValue::string(core::localizedString(kExclusionAllWindows));
    } else {
      entry["kind"] = PlistValue::string(
          exclusionEntryFlag(entry, "utility") ? core::localizedString(kExclusionUtilityPanel) : "-");
    }
  }
  listArrayController->reset(std::move(rows));
}

bool PWLExclusionViewController::appPathIsEqualToDict(const std::string& path,
                                                      const platform::PlistDictionary& entry) const {
  // Only an all-windows entry makes an application listed; single windows of it are not.
  return PTableListViewController::appPathIsEqualToDict(path, entry) && exclusionEntryFlag(entry, "all");
}

void PWLExclusionViewController::additionalAppDict(platform::PlistDictionary& entry) {
  entry["title"] = PlistValue::string("-");
  entry["all"] = PlistValue::boolean(true);
  entry["utility"] = PlistValue::boolean(false);
  entry["kind"] = PlistValue::string(core::localizedString(kExclusionAllWindows));
}

void PWLExclusionViewController::updateDefaultList() {
  const std::string home = desktopReachable() ? platform::workspace().homeDirectory() : std::string();
  platform::PlistArray stored;
  for (const AppListRow& row : listArray()) {
    platform::PlistDictionary entry = row.entry;
    if (const auto path = entry.find("path"); path != entry.end())
      path->second = PlistValue::string(abbreviatedAppPath(path->second.toString(), home));
    for (const char* shown : {"index", "icon", "name", "kind"}) entry.erase(shown);
    stored.push_back(PlistValue::dictionary(std::move(entry)));
  }
  pUDC().set(listString, PlistValue::array(std::move(stored)));
}

std::vector<core::TextKey> wlExclusionTextKeys() {
  return {kExclusionAllWindows, kExclusionUtilityPanel, kExclusionDescription, kExclusionTitleColumn,
          kExclusionKindColumn};
}

}  // namespace preferences
