// wl_controller_pane.h: the Window List section's controller page: the switch of the list's
// per-window control buttons and slider, and the applications whose windows get none, stored under
// "NotWindowListControllerAppList" as {"path"}. The list shows while the controls are on. Zentile
// adds entries from the open list and asks the page to reload; only Zentile is heard.
#pragma once

#include <memory>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/app_list_pane.h"

namespace preferences {

class PWLControllerViewController : public PTableListViewController {
  Q_OBJECT

 public:
  explicit PWLControllerViewController(QString title, QWidget* parent = nullptr);

  // The page's description, chosen by the system version when the page is made.
  QString windowListControllerDescriptionString;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<platform::SettingsStore::Subscription> listShown_;
};

std::vector<core::TextKey> wlControllerTextKeys();

}  // namespace preferences
