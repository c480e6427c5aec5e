// mo_title_bar_pane.cpp: see mo_title_bar_pane.h.
#include "preferences/mouse_trigger/mo_title_bar_pane.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/mouse_trigger/mo_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString moTitleBarText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QComboBox* moTitleBarActionPopUp(QWidget* parent, const char* name, const SettingKey& key) {
  auto* popUp = new QComboBox(parent);
  popUp->setObjectName(name);
  // The title-bar scroll actions the mouse operations carry out, by their codes.
  const std::pair<core::TextKey, int> items[] = {
      {texts::kMOTitleBarMaximize, 1},           {texts::kMOTitleBarRestore, 2},
      {texts::kMOTitleBarCustomize, 4},          {texts::kMOTitleBarMaximizeVertical, 7},
      {texts::kMOTitleBarMaximizeHorizontal, 8}, {texts::kMOTitleBarMaximizeSlim, 9}};
  for (const auto& [title, tag] : items) popUp->addItem(moTitleBarText(title), tag);
  bindTagPopUp(popUp, PViewController::pUDC(), key);
  return popUp;
}

}  // namespace

PMOTitleBarViewController::PMOTitleBarViewController(QString title, QWidget* parent)
    : PViewController("PMOTitleBarViewController", std::move(title), parent) {
  platform::SettingsStore::Options options;
  options.readOnly = true;
  options.watch = false;
  systemDefaults = platform::SettingsStore::open("NSGlobalDomain", options);

  setDescription(moTitleBarText(texts::kMOTitleBarDescription));
  addEnableSwitch(moTitleBarText(texts::kMOTitleBarEnable), "FlagMouseGestureOnWindowsTitlebar");
  auto& store = pUDC();

  auto* scroll = new QFrame(this);
  scroll->setObjectName("settingsGroup");
  auto* scrollGrid = new QGridLayout(scroll);
  scrollGrid->setContentsMargins(16, 12, 16, 12);
  const std::tuple<core::TextKey, const char*, const char*, QComboBox**> rows[] = {
      {texts::kMOTitleBarScrollUp, settingName(Setting::FlagMouseGestureOnWindowsTitlebarScrollWheelUp),
       settingName(Setting::TagMouseOperationTitleBarScrollWheelUp), &scrollUpPopUpButton},
      {texts::kMOTitleBarScrollDown, settingName(Setting::FlagMouseGestureOnWindowsTitlebarScrollWheelDown),
       settingName(Setting::TagMouseOperationTitleBarScrollWheelDown), &scrollDownPopUpButton}};
  int row = 0;
  for (const auto& [text, flag, tag, popUp] : rows) {
    auto* box = new QCheckBox(moTitleBarText(text), scroll);
    box->setObjectName(QString("check") + (flag + 4));
    SettingBinding::bindChecked(box, store, SettingKey::named(flag));
    *popUp = moTitleBarActionPopUp(scroll, tag + 3, SettingKey::named(tag));
    SettingBinding::bindEnabled(*popUp, store, SettingKey::named(flag));
    scrollGrid->addWidget(box, row, 0);
    scrollGrid->addWidget(*popUp, row, 1, Qt::AlignLeft);
    ++row;
  }
  scrollGrid->setColumnStretch(2, 1);

  auto* twice = new QFrame(this);
  twice->setObjectName("settingsGroup");
  auto* twiceColumn = new QVBoxLayout(twice);
  twiceColumn->setContentsMargins(16, 12, 16, 12);
  checkDoubleClick = new QCheckBox(moTitleBarText(texts::kMOTitleBarDoubleClick), twice);
  checkDoubleClick->setObjectName("checkMouseGestureOnWindowsTitlebarDoubleClick");
  SettingBinding::bindChecked(checkDoubleClick, store, Setting::FlagMouseGestureOnWindowsTitlebarDoubleClick);
  // The binding stores the choice first; the check runs after it, as the switch's action.
  connect(checkDoubleClick, &QCheckBox::clicked, this, [this] { enableMouseOperationTitleBarDoubleClick(); });
  twiceColumn->addWidget(checkDoubleClick);
  auto* explained = new QLabel(moTitleBarText(texts::kMOTitleBarDoubleClickDescription), twice);
  explained->setWordWrap(true);
  explained->setContentsMargins(24, 0, 0, 0);
  twiceColumn->addWidget(explained);
  checkShowTooltip = new QCheckBox(moTitleBarText(texts::kMOTitleBarShowTooltip), twice);
  checkShowTooltip->setObjectName("checkMouseGestureOnWindowsTitlebarDoubleClickShowTooltip");
  checkShowTooltip->setContentsMargins(24, 0, 0, 0);
  SettingBinding::bindChecked(checkShowTooltip, store,
                              Setting::FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip);
  SettingBinding::bindEnabled(checkShowTooltip, store, Setting::FlagMouseGestureOnWindowsTitlebarDoubleClick);
  twiceColumn->addWidget(checkShowTooltip);
  auto* delayRow = new QHBoxLayout;
  delayRow->setContentsMargins(48, 0, 0, 0);
  auto* delayLabel = new QLabel(moTitleBarText(texts::kMOTitleBarTooltipDelay), twice);
  mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper = new PStepper(twice);
  auto* delay = mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper;
  delay->setObjectName("mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper");
  delay->setDecimals(2);
  delay->setDefaultIncrement(0.05);
  delay->unit = moTitleBarText(texts::kSeconds);
  delay->setSuffix(" " + delay->unit);
  SettingBinding::bindValue(delay, store, Setting::DelayMouseGestureOnWindowsTitlebarDoubleClickTooltip);
  delayRow->addWidget(delayLabel);
  delayRow->addWidget(delay);
  delayRow->addStretch(1);
  twiceColumn->addLayout(delayRow);

  heightButton = new POpenSettingButton(moTitleBarText(texts::kMOTitleBarHeightButton), this);
  heightButton->setObjectName("heightButton");
  heightButton->setTarget("PMouseOperationViewController", "PMOTitleBarHeightViewController");

  contentLayout()->insertWidget(0, scroll);
  contentLayout()->insertWidget(1, twice);
  contentLayout()->insertWidget(2, heightButton, 0, Qt::AlignLeft);

  QPointer<PMOTitleBarViewController> alive(this);
  bindings_.push_back(store.bind("values.FlagMouseGestureOnWindowsTitlebarDoubleClick", [alive](const PlistValue& v) {
    if (alive)
      alive->setFlagMouseGestureOnWindowsTitlebarDoubleClick(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
  bindings_.push_back(
      store.bind("values.FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip", [alive](const PlistValue& v) {
        if (alive)
          alive->setFlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip(v.isNumber() ? std::optional(v.toBool())
                                                                                         : std::nullopt);
      }));
}

PMOTitleBarViewController::~PMOTitleBarViewController() = default;

void PMOTitleBarViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the double-click switch is, once the window has laid the page out.
  QPointer<PMOTitleBarViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    const QWidget* w = alive->checkDoubleClick;
    const QPoint at = w->mapTo(w->window(), QPoint(8, w->height() / 2));
    qCDebug(lcPreferences).nospace() << "title bar " << qUtf8Printable(w->objectName()) << " in window at " << at.x()
                                     << " " << at.y();
  });
}

void PMOTitleBarViewController::setFlagMouseGestureOnWindowsTitlebarDoubleClick(std::optional<bool> value) {
  if (value == doubleClick_) return;
  doubleClick_ = value;
  updateMouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag();
}

void PMOTitleBarViewController::setFlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip(std::optional<bool> value) {
  if (value == showTooltip_) return;
  showTooltip_ = value;
  updateMouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag();
}

void PMOTitleBarViewController::updateMouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag() {
  tooltipEnabled_ = doubleClick_.value_or(false) && showTooltip_.value_or(false);
  ++tooltipUpdates_;
  // The delay applies only while the tooltip shows.
  mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper->setEnabled(tooltipEnabled_);
}

void PMOTitleBarViewController::enableMouseOperationTitleBarDoubleClick() {
  if (!pUDC().boolForKey("FlagMouseGestureOnWindowsTitlebarDoubleClick")) return;
  const std::string action = systemDefaults ? systemDefaults->stringForKey("AppleActionOnDoubleClick") : "";
  const bool minimize = action == "Minimize";
  if (!minimize && action != "Maximize") return;
  const std::int32_t v = MyMethod::systemVersion();
  const bool recent = v >= MyMethod::kSystemVersion13, eleven = v >= MyMethod::kSystemVersion11;
  platform::AlertRequest request;
  request.style = platform::AlertStyle::Informational;
  request.buttons = {core::localizedString(texts::kOK)};
  const core::TextKey message = minimize
                                    ? (recent ? texts::kMOMinimizeAlertMessage1300 : texts::kMOMinimizeAlertMessage)
                                    : (recent ? texts::kMOMaximizeAlertMessage1300 : texts::kMOMaximizeAlertMessage);
  const core::TextKey informative =
      minimize ? (recent ? texts::kMOMinimizeAlertInformative1300
                         : (eleven ? texts::kMOMinimizeAlertInformative1100 : texts::kMOMinimizeAlertInformative))
               : (recent ? texts::kMOMaximizeAlertInformative1300
                         : (eleven ? texts::kMOMaximizeAlertInformative1100 : texts::kMOMaximizeAlertInformative));
  request.messageText = core::localizedString(message);
  request.informativeText = core::localizedString(informative);
  const platform::AlertResponse answer = AppDelegate::shared()->runModalAlert(request);
  if (answer.button == platform::kAlertFirstButtonReturn) {
    pUDC().set("FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(false));
    pUDC().synchronize();
    // The switch shows it at once, as the binding would once the store tells it.
    const QSignalBlocker block(checkDoubleClick);
    checkDoubleClick->setChecked(false);
    setFlagMouseGestureOnWindowsTitlebarDoubleClick(false);
  }
}

}  // namespace preferences
