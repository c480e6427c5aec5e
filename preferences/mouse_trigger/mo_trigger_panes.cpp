// mo_trigger_panes.cpp: see mo_trigger_panes.h.
#include "preferences/mouse_trigger/mo_trigger_panes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "core/system/system_version.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/mouse_trigger/mo_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString triggerText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

// ---------------------------------------------------------------- the control-button page

PMOControlButtonViewController::PMOControlButtonViewController(QString title, QWidget* parent)
    : PViewController("PMOControlButtonViewController", std::move(title), parent) {
  setDescription(triggerText(texts::kMOControlDescription));
  auto& store = pUDC();
  const std::vector<std::pair<core::TextKey, int>> scrollActions = {{texts::kMOControlNone, 0},
                                                                    {texts::kMOControlMenuBar, 1},
                                                                    {texts::kMOControlMenuBarFavorites, 2},
                                                                    {texts::kMOControlOperationsMenu, 11},
                                                                    {texts::kMOControlPresetsMenu, 12}};
  const std::vector<std::pair<core::TextKey, int>> clickActions = {{texts::kMOControlNone, 0},
                                                                   {texts::kMOControlHide, 1},
                                                                   {texts::kMOControlQuit, 2},
                                                                   {texts::kMOControlMaximize, 11},
                                                                   {texts::kMOControlZoom, 12},
                                                                   {texts::kMOControlTweak, 13},
                                                                   {texts::kMOControlTweakGrid, 14},
                                                                   {texts::kMOControlCustomize, 15},
                                                                   {texts::kMOControlCustomizeSize, 16},
                                                                   {texts::kMOControlMaximizeVertical, 17},
                                                                   {texts::kMOControlMaximizeHorizontal, 18},
                                                                   {texts::kMOControlMaximizeSlim, 19},
                                                                   {texts::kMOControlSplitAssist, 21}};
  const struct {
    core::TextKey title;
    const char* flag;
    const char* gesture;
  } gestures[] = {
      {texts::kMOControlScrollUp, settingName(Setting::FlagMouseOperationControlButtonScrollWheelUp), "ScrollWheelUp"},
      {texts::kMOControlScrollDown, settingName(Setting::FlagMouseOperationControlButtonScrollWheelDown),
       "ScrollWheelDown"},
      {texts::kMOControlRightClick, settingName(Setting::FlagMouseOperationControlButtonRightMouseClick),
       "RightMouseClick"}};
  // The settings keys name the buttons by colour; the columns name them by what they do, as no
  // window manager here colours them so.
  const char* const buttons[] = {"Red", "Yellow", "Green"};
  const core::TextKey buttonTitles[] = {texts::kMOControlRed, texts::kMOControlYellow, texts::kMOControlGreen};

  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  for (int b = 0; b < 3; ++b) {
    auto* head = new QLabel(triggerText(buttonTitles[b]), group);
    grid->addWidget(head, 0, b + 1);
  }
  for (int g = 0; g < 3; ++g) {
    auto* box = new QCheckBox(triggerText(gestures[g].title), group);
    box->setObjectName(QString("check") + (gestures[g].flag + 4));
    SettingBinding::bindChecked(box, store, SettingKey::named(gestures[g].flag));
    grid->addWidget(box, g + 1, 0);
    for (int b = 0; b < 3; ++b) {
      auto* popUp = new QComboBox(group);
      const std::string key =
          std::string("TagMouseOperationControlButton") + buttons[b] + "Button" + gestures[g].gesture;
      popUp->setObjectName(QString::fromStdString(key.substr(3)));
      // Three columns side by side: the titles give way rather than the page.
      popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      popUp->setMinimumContentsLength(14);
      for (const auto& [text, tag] : (g == 2 ? clickActions : scrollActions)) popUp->addItem(triggerText(text), tag);
      bindTagPopUp(popUp, store, SettingKey::named(key));
      SettingBinding::bindEnabled(popUp, store, SettingKey::named(gestures[g].flag));
      actionPopUps[g][b] = popUp;
      grid->addWidget(popUp, g + 1, b + 1);
    }
  }
  contentLayout()->insertWidget(0, group);

  auto* area = new QFrame(this);
  area->setObjectName("settingsGroup");
  auto* areaColumn = new QVBoxLayout(area);
  areaColumn->setContentsMargins(16, 12, 16, 12);
  checkMouseOperationControlButtonScrollWheelIncludeBlank = new QCheckBox(area);
  checkMouseOperationControlButtonScrollWheelIncludeBlank->setObjectName(
      "checkMouseOperationControlButtonScrollWheelIncludeBlank");
  SettingBinding::bindChecked(checkMouseOperationControlButtonScrollWheelIncludeBlank, store,
                              Setting::FlagMouseOperationControlButtonScrollWheelIncludeBlank);
  checkMouseOperationControlButtonScrollWheelIncludeMargin = new QCheckBox(area);
  checkMouseOperationControlButtonScrollWheelIncludeMargin->setObjectName(
      "checkMouseOperationControlButtonScrollWheelIncludeMargin");
  SettingBinding::bindChecked(checkMouseOperationControlButtonScrollWheelIncludeMargin, store,
                              Setting::FlagMouseOperationControlButtonScrollWheelIncludeMargin);
  // A check box shows no rich text: its title is a label beside it.
  for (auto [box, title] : {std::pair{checkMouseOperationControlButtonScrollWheelIncludeBlank, &includeBlankTitle},
                            std::pair{checkMouseOperationControlButtonScrollWheelIncludeMargin, &includeMarginTitle}}) {
    auto* row = new QHBoxLayout;
    *title = new QLabel(area);
    (*title)->setTextFormat(Qt::PlainText);
    (*title)->setBuddy(box);
    row->addWidget(box);
    row->addWidget(*title, 1);
    areaColumn->addLayout(row);
  }
  contentLayout()->insertWidget(1, area);
  contentLayout()->insertWidget(2, makePageNote(triggerText(texts::kMOControlNote)));
  updateMouseOperationControlButtonScrollWheelIncludeButton();

  QPointer<PMOControlButtonViewController> alive(this);
  bindings_.push_back(store.bind("values.FlagMouseOperationControlButtonScrollWheelUp", [alive](const PlistValue& v) {
    if (alive)
      alive->setFlagMouseOperationControlButtonScrollWheelUp(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
  bindings_.push_back(store.bind("values.FlagMouseOperationControlButtonScrollWheelDown", [alive](const PlistValue& v) {
    if (alive)
      alive->setFlagMouseOperationControlButtonScrollWheelDown(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
}

PMOControlButtonViewController::~PMOControlButtonViewController() = default;

void PMOControlButtonViewController::setFlagMouseOperationControlButtonScrollWheelUp(std::optional<bool> value) {
  if (value == up_) return;
  up_ = value;
  updateMouseOperationControlButtonScrollWheelEnableFlag();
}

void PMOControlButtonViewController::setFlagMouseOperationControlButtonScrollWheelDown(std::optional<bool> value) {
  if (value == down_) return;
  down_ = value;
  updateMouseOperationControlButtonScrollWheelEnableFlag();
}

void PMOControlButtonViewController::updateMouseOperationControlButtonScrollWheelEnableFlag() {
  scrollEnabled_ = up_.value_or(false) || down_.value_or(false);
  checkMouseOperationControlButtonScrollWheelIncludeBlank->setEnabled(scrollEnabled_);
  checkMouseOperationControlButtonScrollWheelIncludeMargin->setEnabled(scrollEnabled_);
}

void PMOControlButtonViewController::updateMouseOperationControlButtonScrollWheelIncludeButton() {
  // No picture marks the areas, so their titles say where they lie rather than a colour.
  includeBlankTitle->setText(triggerText(texts::kMOControlIncludeBlank));
  includeMarginTitle->setText(triggerText(texts::kMOControlIncludeMargin));
}

// ---------------------------------------------------------------- the tab-bar page

PMOTabBarViewController::PMOTabBarViewController(QString title, QWidget* parent)
    : PTableListViewController("PMOTabBarViewController", std::move(title), parent) {
  setDescription(triggerText(texts::kMOTabBarDescription));
  addEnableSwitch(triggerText(texts::kMOTabBarEnable),
                  settingName(Setting::FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel));
  canDragged = true;
  canDropped = true;
  listString = "NotTabScrollAppList";
  initialize();
  viewDidLoad();
  contentLayout()->insertWidget(contentLayout()->count() - 1, makePageNote(triggerText(texts::kMOTabBarNote)));
  auto& store = pUDC();
  QPointer<PMOTabBarViewController> alive(this);
  bindings_.push_back(store.bind("values.FlagMouseGestureOnWindowsTitlebar", [alive](const PlistValue& v) {
    if (alive) alive->setFlagMouseGestureOnWindowsTitlebar(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
  bindings_.push_back(
      store.bind("values.FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel", [alive](const PlistValue& v) {
        if (alive)
          alive->setFlagMouseGestureOnWindowsTitlebarTabBarScrollWheel(v.isNumber() ? std::optional(v.toBool())
                                                                                    : std::nullopt);
      }));
}

PMOTabBarViewController::~PMOTabBarViewController() = default;

void PMOTabBarViewController::setFlagMouseGestureOnWindowsTitlebar(std::optional<bool> value) {
  if (value == master_) return;
  master_ = value;
  updateMouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag();
}

void PMOTabBarViewController::setFlagMouseGestureOnWindowsTitlebarTabBarScrollWheel(std::optional<bool> value) {
  if (value == tabBar_) return;
  tabBar_ = value;
  updateMouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag();
}

void PMOTabBarViewController::updateMouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag() {
  enabled_ = master_.value_or(false) && tabBar_.value_or(false);
  // The list area is laid out only while the gesture is in effect.
  tableListView->setVisible(enabled_);
  for (QWidget* w : {static_cast<QWidget*>(addButton), static_cast<QWidget*>(removeButton),
                     static_cast<QWidget*>(addRunningAppButton)})
    if (w && w->parentWidget()) w->parentWidget()->setVisible(enabled_);
}

// ---------------------------------------------------------------- the menu-bar page

PMOMenuBarViewController::PMOMenuBarViewController(QString title, QWidget* parent)
    : PViewController("PMOMenuBarViewController", std::move(title), parent) {
  setDescription(triggerText(texts::kMOMenuBarDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 12, 16, 12);
  auto* scroll = new QCheckBox(triggerText(texts::kMOMenuBarScroll), group);
  scroll->setObjectName("checkMouseGestureOnWindowsTitlebarMenuBarScrollWheel");
  SettingBinding::bindChecked(scroll, store, Setting::FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel);
  scrollWheelPopUpButton = new QComboBox(group);
  scrollWheelPopUpButton->setObjectName("scrollWheelPopUpButton");
  scrollWheelPopUpButton->addItem(triggerText(texts::kMOMenuBarWindowList), 0);
  scrollWheelPopUpButton->addItem(triggerText(texts::kMOMenuBarDesktopWindows), 1);
  scrollWheelPopUpButton->addItem(triggerText(texts::kMOMenuBarSwitchSpace), 2);
  bindTagPopUp(scrollWheelPopUpButton, store, Setting::TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow);
  SettingBinding::bindEnabled(scrollWheelPopUpButton, store,
                              Setting::FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel);
  checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle = new QCheckBox(triggerText(texts::kMOMenuBarCycle), group);
  checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle->setObjectName(
      "checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle");
  SettingBinding::bindChecked(checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle, store,
                              Setting::FlagMouseOperationMenuBarScrollWheelSwitchSpaceCycle);
  grid->addWidget(scroll, 0, 0);
  grid->addWidget(scrollWheelPopUpButton, 0, 1, Qt::AlignLeft);
  grid->addWidget(checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle, 1, 0, 1, 2);
  grid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(0, group);
  contentLayout()->insertWidget(1, makePageNote(triggerText(texts::kMOMenuBarNote)));
  // The wrap-around option shows only while the scroll switches spaces (action 2).
  const auto onlySwitchSpace = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{2}, true);
  QPointer<QCheckBox> cycle(checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle);
  bindings_.push_back(store.bind("values.TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow",
                                 [cycle, onlySwitchSpace](const PlistValue& v) {
                                   const auto hidden = onlySwitchSpace->transformedValue(v);
                                   if (cycle) cycle->setHidden(hidden && hidden->toBool());
                                 }));
}

PMOMenuBarViewController::~PMOMenuBarViewController() = default;

}  // namespace preferences
