// wl_exclusion_pane.h: the Window List section's exclusion page: the applications and the single
// windows (an application's window picked by its title) the window list leaves out, stored under
// "NotWindowListAppTitleList" as {"path", "title" ("-" for all windows), "all", "utility"}. Every
// application added on the page excludes all its windows; a listed application with only single
// windows excluded is no duplicate. Each row shows its kind: all windows, a utility panel, or "-".
// Zentile adds entries from the open list and asks the page to reload; only Zentile is heard.
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/framework/app_list_pane.h"

namespace preferences {

class PWLExclusionViewController : public PTableListViewController {
  Q_OBJECT

 public:
  explicit PWLExclusionViewController(QString title, QWidget* parent = nullptr);

  void initialize() override;
  bool appPathIsEqualToDict(const std::string& path, const platform::PlistDictionary& entry) const override;
  void additionalAppDict(platform::PlistDictionary& entry) override;
  void updateDefaultList() override;
};

std::vector<core::TextKey> wlExclusionTextKeys();

}  // namespace preferences
