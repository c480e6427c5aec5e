// wl_controller_pane.cpp: see wl_controller_pane.h.
#include "preferences/window_list/wl_controller_pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/app_lists/app_list_panes.h"
#include "preferences/preferences_log.h"

namespace preferences {

namespace {

using core::TextKey;

constexpr TextKey kControllerDescription1300{"descriptionString1300_PWLControllerViewController"};
constexpr TextKey kControllerDescription1015{"descriptionString1015_PWLControllerViewController"};
constexpr TextKey kControllerDescription1014{"descriptionString1014_PWLControllerViewController"};
constexpr TextKey kControllerDescription{"descriptionString_PWLControllerViewController"};
constexpr TextKey kControllerEnable{"enableString_PWLControllerViewController"};
constexpr TextKey kControllerList{"listString_PWLControllerViewController"};
constexpr TextKey kControllerOff{"offNoteString_PWLControllerViewController"};

const TextKey& wlControllerDescriptionKey(std::int32_t version) {
  if (version >= MyMethod::kSystemVersion13) return kControllerDescription1300;
  if (version >= MyMethod::kSystemVersion10_15) return kControllerDescription1015;
  if (version == MyMethod::kSystemVersion10_14) return kControllerDescription1014;
  return kControllerDescription;
}

QString wlControllerText(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PWLControllerViewController::PWLControllerViewController(QString title, QWidget* parent)
    : PTableListViewController("PWLControllerViewController", std::move(title), parent) {
  windowListControllerDescriptionString = wlControllerText(wlControllerDescriptionKey(MyMethod::systemVersion()));
  setDescription(windowListControllerDescriptionString);
  addEnableSwitch(wlControllerText(kControllerEnable), "FlagWindowListEnableController");
  canDragged = true;
  canDropped = true;
  listString = "NotWindowListControllerAppList";
  initialize();
  observeReload("Zentile.reinitializeInWLController");
  viewDidLoad();
  auto* caption = new QLabel(wlControllerText(kControllerList), this);
  contentLayout()->insertWidget(0, caption);
  QLabel* off = makePageNote(wlControllerText(kControllerOff));
  off->setObjectName("offNote");
  contentLayout()->insertWidget(0, off);
  // The list matters only while the controls are on.
  listShown_ =
      showWhileSettingOn({caption, tableListView, addButton->parentWidget()}, "FlagWindowListEnableController", off);
}

void PWLControllerViewController::showEvent(QShowEvent* event) {
  PTableListViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled() || !checkEnable) return;
  // Where the controls' switch has its box, once the window has laid the page out: the switch's
  // row spans the page, and a click beside its text reaches nothing.
  QPointer<QCheckBox> check(checkEnable);
  platform::runtime().async([check] {
    if (!check) return;
    QStyleOptionButton option;
    option.initFrom(check);
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    const QPoint at = check->mapTo(check->window(), box.center());
    qCDebug(lcPreferences).nospace() << "window list controls checkEnable box in window at " << at.x() << " " << at.y();
  });
}

std::vector<core::TextKey> wlControllerTextKeys() {
  return {kControllerDescription1300,
          kControllerDescription1015,
          kControllerDescription1014,
          kControllerDescription,
          kControllerEnable,
          kControllerList,
          kControllerOff};
}

}  // namespace preferences
