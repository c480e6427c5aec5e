#include "preferences/window_list/wl_key_assign_list.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/window_list/wl_key_assign_texts.h"
#include "preferences/window_list/wl_sheets.h"

namespace preferences {

using platform::PlistValue;
using settings::WindowListKeyAction;

namespace {

QString wlKeyText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
QString wlKeyText(std::string_view key) { return QString::fromStdString(core::localizedString(key)); }

std::size_t wlKeyIndex(WindowListKeyAction action) { return static_cast<std::size_t>(action); }

// A pop-up of tagged items bound to an integer setting, so that restoring the defaults finds its key.
// `shown` runs after each value the binding shows.
void bindWLKeyAssignTagPopUp(QComboBox* popUp, platform::SettingsStore& store, const std::string& key,
                             std::function<void()> shown = {}) {
  QPointer<QComboBox> alive(popUp);
  auto* binding = new SettingBinding(popUp, store, SettingKey::named(key), [alive, shown](const PlistValue& v) {
    if (!alive) return;
    const int at = alive->findData(static_cast<int>(v.toInt()));
    {
      const QSignalBlocker block(alive.data());
      alive->setCurrentIndex(at < 0 ? 0 : at);
    }
    if (shown) shown();
  });
  QObject::connect(popUp, &QComboBox::activated, binding,
                   [binding, popUp] { binding->userChanged(PlistValue::integer32(popUp->currentData().toInt())); });
}

// The rows of each group, in table order; the left column's groups first.
struct WLKeyAssignGroup {
  const core::TextKey* title;
  WindowListKeyAction first, last;
  int column;
};
const WLKeyAssignGroup kWLKeyAssignGroups[] = {
    {&texts::kWLKeyAssignGroupList, WindowListKeyAction::CloseWindowList, WindowListKeyAction::Preview, 0},
    {&texts::kWLKeyAssignGroupWindow, WindowListKeyAction::ScreenShot, WindowListKeyAction::ExcludeApp, 0},
    {&texts::kWLKeyAssignGroupControls, WindowListKeyAction::Button1, WindowListKeyAction::SliderRight, 1},
    {&texts::kWLKeyAssignGroupOrder, WindowListKeyAction::OrderUp, WindowListKeyAction::FavoriteSet, 1},
    {&texts::kWLKeyAssignGroupSpaces, WindowListKeyAction::MoveActiveSpace, WindowListKeyAction::MoveSpaces, 1},
    {&texts::kWLKeyAssignGroupConditions, WindowListKeyAction::ChangeOrder, WindowListKeyAction::RestoreDefault, 1},
};

}  // namespace

WLKeyAssignConflict windowListKeyAssignConflict(
    WindowListKeyAction asking, std::int32_t keyCode,
    const std::array<std::int32_t, settings::kWindowListKeyActionCount>& current) {
  if (keyCode < 0) return {};
  for (const settings::WindowListFixedKey& fixed : settings::kWindowListFixedKeys)
    if (fixed.keyCode == keyCode) return {WLKeyAssignConflict::Kind::Fixed, fixed.owner};
  for (const auto& row : settings::windowListKeyAssignRows()) {
    if (row.action == asking || row.action == WindowListKeyAction::ChangeOrder12) continue;
    if (current[wlKeyIndex(row.action)] == keyCode) return {WLKeyAssignConflict::Kind::Row, row.action};
  }
  if (asking != WindowListKeyAction::ChangeOrder12 &&
      current[wlKeyIndex(WindowListKeyAction::ChangeOrder12)] == keyCode)
    return {WLKeyAssignConflict::Kind::Row, WindowListKeyAction::ChangeOrder12};
  return {};
}

PWLKeyAssignListViewController::PWLKeyAssignListViewController(QWidget* parent)
    : PKeyAssignListViewController("PWLKeyAssignListViewController", QString(), parent) {
  keyAssignListName = wlKeyText(texts::kWLKeyAssignListName);
  setDescription(wlKeyText(texts::kWLKeyAssignDescription));
  auto& store = pUDC();

  // The options above the rows.
  QGridLayout* optionGrid = addKeyAssignOptions(wlKeyText(texts::kWLKeyAssignModifierKeys),
                                                settingName(Setting::FlagWindowListKeyAssignModifierKeysControl),
                                                settingName(Setting::FlagWindowListKeyAssignModifierKeysAlternate),
                                                settingName(Setting::FlagWindowListKeyAssignModifierKeysCommand));
  QWidget* options = optionGrid->parentWidget();
  checkWindowListKeyAssignEnterShift = new QCheckBox(wlKeyText(texts::kWLKeyAssignEnterShift), options);
  checkWindowListKeyAssignEnterShift->setObjectName("checkWindowListKeyAssignEnterShift");
  SettingBinding::bindChecked(checkWindowListKeyAssignEnterShift, store, Setting::FlagWindowListKeyAssignEnterShift);
  optionGrid->addWidget(checkWindowListKeyAssignEnterShift, 1, 0, 1, 2);
  optionGrid->addWidget(new QLabel(wlKeyText(texts::kWLKeyAssignShortCutShift), options), 2, 0);
  windowListKeyAssignShortCutShiftPopUpButton = new QComboBox(options);
  windowListKeyAssignShortCutShiftPopUpButton->setObjectName("windowListKeyAssignShortCutShiftPopUpButton");
  // The values the open list understands: 0 reverses, 1 jumps, 2 ignores Shift, below 0 not the hot key.
  const std::pair<const core::TextKey*, int> shortcutShiftItems[] = {{&texts::kWLKeyAssignShortCutShiftBack, 0},
                                                                     {&texts::kWLKeyAssignShortCutShiftJump, 1},
                                                                     {&texts::kWLKeyAssignShortCutShiftIgnored, 2},
                                                                     {&texts::kWLKeyAssignShortCutShiftNone, -1}};
  for (const auto& [title, tag] : shortcutShiftItems)
    windowListKeyAssignShortCutShiftPopUpButton->addItem(wlKeyText(*title), tag);
  bindWLKeyAssignTagPopUp(windowListKeyAssignShortCutShiftPopUpButton, store,
                          settingName(Setting::TagWindowListKeyAssignShortCutShift));
  optionGrid->addWidget(windowListKeyAssignShortCutShiftPopUpButton, 2, 1);

  // The order pop-ups first: the ChangeOrder12 row's title names their items, whoever sets them.
  const auto retitle = [this] {
    QCheckBox* check = checks_[wlKeyIndex(WindowListKeyAction::ChangeOrder12)];
    if (check && windowListKeyAssignChangeOrder1PopUpButton && windowListKeyAssignChangeOrder2PopUpButton)
      check->setText(changeOrder12Title());
  };
  const auto makeOrderPopUp = [&](const char* name, const std::string& key) {
    auto* popUp = new QComboBox(this);
    popUp->setObjectName(name);
    for (int code = 0; code < 6; ++code) popUp->addItem(wlKeyText(texts::kWLKeyAssignOrders[code]), code);
    bindWLKeyAssignTagPopUp(popUp, store, key, retitle);
    connect(popUp, &QComboBox::currentIndexChanged, this, retitle);
    return popUp;
  };
  windowListKeyAssignChangeOrder1PopUpButton =
      makeOrderPopUp("windowListKeyAssignChangeOrder1PopUpButton", settingName(Setting::TagWindowListOrderKeyAssign1));
  windowListKeyAssignChangeOrder2PopUpButton =
      makeOrderPopUp("windowListKeyAssignChangeOrder2PopUpButton", settingName(Setting::TagWindowListOrderKeyAssign2));

  auto* columns = new QHBoxLayout;
  columns->setSpacing(12);
  QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
  for (QVBoxLayout* c : column) {
    c->setSpacing(10);
    columns->addLayout(c, 1);
  }
  for (const WLKeyAssignGroup& group : kWLKeyAssignGroups) {
    QGridLayout* grid = nullptr;
    QFrame* box = makeKeyAssignGroup(wlKeyText(*group.title), grid);
    int line = 1;
    for (auto i = wlKeyIndex(group.first); i <= wlKeyIndex(group.last); ++i) {
      const settings::WindowListKeyAssignRow& row = settings::windowListKeyAssignRows()[i];
      PKeyAssignView* view = makeKeyAssignField(box, row.key, wlKeyText(row.titleKey));
      views_[i] = view;
      keyAssignViewList.push_back(view);
      QWidget* label = nullptr;
      if (row.hasSwitch()) {
        auto* check = new QCheckBox(view->title, box);
        check->setObjectName(QString::fromLatin1(row.switchKey.data(), static_cast<qsizetype>(row.switchKey.size())));
        SettingBinding::bindChecked(check, store, SettingKey::named(std::string(row.switchKey)));
        checks_[i] = check;
        label = check;
      } else {
        label = new QLabel(view->title, box);
      }
      grid->addWidget(label, line, 0);
      grid->addWidget(view, line, 1);
      ++line;
      if (row.action == WindowListKeyAction::ChangeOrder12) {
        // "Between [order] and [order]" under the row that switches between them.
        auto* between = new QHBoxLayout;
        between->setContentsMargins(22, 0, 0, 4);
        between->addWidget(new QLabel(wlKeyText(texts::kWLKeyAssignChangeOrderBetween), box));
        windowListKeyAssignChangeOrder1PopUpButton->setParent(box);
        between->addWidget(windowListKeyAssignChangeOrder1PopUpButton);
        between->addWidget(new QLabel(wlKeyText(texts::kWLKeyAssignChangeOrderAnd), box));
        windowListKeyAssignChangeOrder2PopUpButton->setParent(box);
        between->addWidget(windowListKeyAssignChangeOrder2PopUpButton);
        between->addStretch(1);
        grid->addLayout(between, line++, 0, 1, 2);
      }
    }
    grid->setColumnStretch(0, 1);
    column[group.column]->addWidget(box);
  }
  for (QVBoxLayout* c : column) c->addStretch(1);
  contentLayout()->insertLayout(contentLayout()->count() - 1, columns);

  retitle();

  // The buttons stay under the scrolling rows.
  addKeyAssignSheetButtons();
}

PKeyAssignView* PWLKeyAssignListViewController::keyAssignView(WindowListKeyAction action) const {
  return views_[wlKeyIndex(action)];
}

QCheckBox* PWLKeyAssignListViewController::switchCheckBox(WindowListKeyAction action) const {
  return checks_[wlKeyIndex(action)];
}

QString PWLKeyAssignListViewController::changeOrder12Title() const {
  const auto& row = settings::windowListKeyAssignRow(WindowListKeyAction::ChangeOrder12);
  return QString::fromStdString(
      core::localizedFormat(row.titleKey, {windowListKeyAssignChangeOrder1PopUpButton->currentText().toStdString(),
                                           windowListKeyAssignChangeOrder2PopUpButton->currentText().toStdString()}));
}

bool PWLKeyAssignListViewController::shouldKeyAssign(PKeyAssignView* view, std::int32_t keyCode,
                                                     const std::string& keyString) {
  const auto asking = std::find(views_.begin(), views_.end(), view);
  if (asking == views_.end()) return false;
  std::array<std::int32_t, settings::kWindowListKeyActionCount> current{};
  for (std::size_t i = 0; i < views_.size(); ++i) current[i] = views_[i]->keyAssignCode();
  const auto action = static_cast<WindowListKeyAction>(asking - views_.begin());
  const WLKeyAssignConflict conflict = windowListKeyAssignConflict(action, keyCode, current);
  switch (conflict.kind) {
    case WLKeyAssignConflict::Kind::None: return true;
    case WLKeyAssignConflict::Kind::Fixed:
      return alertKeyAssign(nullptr, keyString, views_[wlKeyIndex(conflict.owner)]->title.toStdString());
    case WLKeyAssignConflict::Kind::Row: {
      PKeyAssignView* holder = views_[wlKeyIndex(conflict.owner)];
      const QString title = conflict.owner == WindowListKeyAction::ChangeOrder12 ? changeOrder12Title() : holder->title;
      return alertKeyAssign(holder, keyString, title.toStdString());
    }
  }
  return false;
}

void PWLKeyAssignListViewController::restoreDefaultKeyAssignAdditionalValues() {
  restoreDefaultKeyAssignValue(checkWindowListKeyAssignEnterShift);
  restoreDefaultKeyAssignValue(windowListKeyAssignShortCutShiftPopUpButton);
  const auto restoreSwitches = [this](WindowListKeyAction first, WindowListKeyAction last) {
    for (auto i = wlKeyIndex(first); i <= wlKeyIndex(last); ++i) restoreDefaultKeyAssignValue(checks_[i]);
  };
  restoreSwitches(WindowListKeyAction::CloseWindowList, WindowListKeyAction::Preview);
  restoreSwitches(WindowListKeyAction::Button1, WindowListKeyAction::ChangeOrder12);
  restoreDefaultKeyAssignValue(windowListKeyAssignChangeOrder1PopUpButton);
  restoreDefaultKeyAssignValue(windowListKeyAssignChangeOrder2PopUpButton);
  restoreSwitches(WindowListKeyAction::ChangeSpaceAllActive, WindowListKeyAction::RestoreDefault);
}

void beginWindowListKeyAssignSheet(QWidget* window) {
  beginKeyAssignListSheet(new PWLKeyAssignListViewController, window, "in-list");
}

}  // namespace preferences
