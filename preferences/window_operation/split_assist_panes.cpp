// split_assist_panes.cpp: see split_assist_panes.h.
#include "preferences/window_operation/split_assist_panes.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QShowEvent>
#include <algorithm>

#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

QString assistText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

std::string assistListKey(bool windowSnap) {
  return windowSnap ? settingName(Setting::WindowOperationWindowSnapAssistWithPresetItemList)
                    : settingName(Setting::WindowOperationHotKeyAssistWithPresetItemList);
}

PlistArray assistAllPresets() {
  const PlistValue dict = PViewController::pUDC().value("WindowOperationPresetDict");
  if (dict.kind() != PlistValue::Kind::Dictionary) return {};
  const auto all = dict.toDictionary().find("all");
  return all != dict.toDictionary().end() && all->second.kind() == PlistValue::Kind::Array ? all->second.toArray()
                                                                                           : PlistArray{};
}

// Shows `box` where a debug line can find it (the end-to-end tests click it).
void logAssistControl(const char* page, const QWidget* w) {
  // A check box answers on its box and title: the point is kept near its left end.
  const QPoint at = w->mapTo(w->window(), QPoint(std::min(w->width() / 2, 8), w->height() / 2));
  qCDebug(lcPreferences).nospace() << page << " " << qUtf8Printable(w->objectName()) << " in window at " << at.x()
                                   << " " << at.y();
}

}  // namespace

const std::vector<AssistPosition>& assistPositions() {
  static const std::vector<AssistPosition> positions = {
      {"Left", 103, false},
      {"Right", 104, false},
      {"Top", 105, false},
      {"Bottom", 106, true},
      {"TopLeft", 107, false},
      {"TopRight", 109, false},
      {"BottomLeft", 108, false},
      {"BottomRight", 110, true},
      {"LeftThird", 122, false},
      {"LeftTwoThirds", 123, false},
      {"CenterThird", 124, false},
      {"RightTwoThirds", 125, false},
      {"RightThird", 126, true},
      {"TopLeftThird", 155, false},
      {"TopLeftTwoThirds", 156, false},
      {"TopCenterThird", 157, false},
      {"TopRightTwoThirds", 158, false},
      {"TopRightThird", 159, true},
      {"BottomLeftThird", 160, false},
      {"BottomLeftTwoThirds", 161, false},
      {"BottomCenterThird", 162, false},
      {"BottomRightTwoThirds", 163, false},
      {"BottomRightThird", 164, true},
  };
  return positions;
}

std::int64_t smallestFreePresetAllID(const PlistArray& all) {
  std::vector<std::int64_t> taken;
  for (const PlistValue& p : all)
    if (p.kind() == PlistValue::Kind::Dictionary) taken.push_back(p["presetAllID"].toInt());
  std::int64_t id = 1;
  while (std::find(taken.begin(), taken.end(), id) != taken.end()) ++id;
  return id;
}

PlistArray togglePresetID(PlistArray list, std::int64_t id) {
  const auto it = std::find_if(list.begin(), list.end(), [id](const PlistValue& v) { return v.toInt() == id; });
  if (it != list.end()) list.erase(it);
  else list.push_back(PlistValue::integer(id));
  return list;
}

// ---- The split assist page

PWOSplitAssistViewController::PWOSplitAssistViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOSplitAssistViewController", std::move(title), parent) {
  setDescription(assistText(texts::kAssistDescription));
  auto& store = pUDC();
  auto* triggers = new QFrame(this);
  triggers->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(triggers);
  checkWindowOperationHotKeyAssist = new QCheckBox(assistText(texts::kAssistHotKeyTrigger), triggers);
  checkWindowOperationHotKeyAssist->setObjectName("checkWindowOperationHotKeyAssist");
  SettingBinding::bindChecked(checkWindowOperationHotKeyAssist, store,
                              SettingKey::named("FlagWindowOperationHotKeyAssist"));
  checkWindowOperationWindowSnapAssist = new QCheckBox(assistText(texts::kAssistWindowSnapTrigger), triggers);
  checkWindowOperationWindowSnapAssist->setObjectName("checkWindowOperationWindowSnapAssist");
  SettingBinding::bindChecked(checkWindowOperationWindowSnapAssist, store,
                              SettingKey::named("FlagWindowOperationWindowSnapAssist"));
  windowOperationHotKeyAssistButton = new QPushButton(assistText(texts::kAssistPlacements), triggers);
  windowOperationHotKeyAssistButton->setObjectName("windowOperationHotKeyAssistButton");
  windowOperationWindowSnapAssistButton = new QPushButton(assistText(texts::kAssistPlacements), triggers);
  windowOperationWindowSnapAssistButton->setObjectName("windowOperationWindowSnapAssistButton");
  SettingBinding::bindEnabled(windowOperationHotKeyAssistButton, store,
                              SettingKey::named("FlagWindowOperationHotKeyAssist"));
  SettingBinding::bindEnabled(windowOperationWindowSnapAssistButton, store,
                              SettingKey::named("FlagWindowOperationWindowSnapAssist"));
  for (QPushButton* b : {windowOperationHotKeyAssistButton, windowOperationWindowSnapAssistButton}) {
    const bool snap = b == windowOperationWindowSnapAssistButton;
    connect(b, &QPushButton::clicked, this, [this, b, snap] {
      std::unique_ptr<QMenu> menu = assistMenu(snap);
      popUpMenuAtButton(menu.get(), b);
    });
  }
  grid->addWidget(checkWindowOperationHotKeyAssist, 0, 0);
  grid->addWidget(windowOperationHotKeyAssistButton, 0, 1, Qt::AlignLeft);
  grid->addWidget(checkWindowOperationWindowSnapAssist, 1, 0);
  grid->addWidget(windowOperationWindowSnapAssistButton, 1, 1, Qt::AlignLeft);
  contentLayout()->insertWidget(contentLayout()->count() - 1, triggers);

  auto* hotKeys = new QFrame(this);
  hotKeys->setObjectName("settingsGroup");
  auto* row = new QGridLayout(hotKeys);
  windowOperationAssistHotKey = new ui::ShortcutRecorder(hotKeys);
  windowOperationAssistHotKey->setObjectName("windowOperationAssistHotKey");
  tieToHotKeyRow(windowOperationAssistHotKey, "windowOperationAssist");
  windowOperationAssistHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  windowOperationAssistHotKey->setMinimumWidth(160);
  initializeShortcutRecorder(windowOperationAssistHotKey);
  row->addWidget(makeShortCutCheckBox(windowOperationAssistHotKey, assistText(texts::kAssistHotKey), hotKeys), 0, 0);
  row->addWidget(windowOperationAssistHotKey, 0, 1, Qt::AlignLeft);
  descriptionTextField = new QLabel(hotKeys);
  descriptionTextField->setObjectName("windowOperationAssistShortcutChangeDirectionDescription");
  descriptionTextField->setWordWrap(true);
  row->addWidget(descriptionTextField, 1, 0, 1, 2);
  contentLayout()->insertWidget(contentLayout()->count() - 1, hotKeys);

  // The explanation follows the switch and the hot key.
  for (const char* key : {"FlagWindowOperationAssistShortCut", "windowOperationAssistHotKey"}) {
    auto* holder = new QObject(this);
    new SettingBinding(holder, store, SettingKey::named(key), [this](const PlistValue&) { updateDescription(); });
  }
}

void PWOSplitAssistViewController::updateDescription() {
  auto& store = pUDC();
  QString key = assistText(texts::kAssistOwnKey);
  const PlistValue record = store.value("windowOperationAssistHotKey");
  if (store.value("FlagWindowOperationAssistShortCut").toBool() && record.kind() == PlistValue::Kind::Dictionary &&
      !record["noHotKey"].toBool())
    key = hotKeyStringForKeyCode(static_cast<std::uint16_t>(record["keyCode"].toInt()),
                                 static_cast<platform::ModifierFlags>(record["modifierFlags"].toInt()));
  descriptionTextField->setText(
      QString::fromStdString(core::localizedFormat(texts::kAssistChangeDirection, {key.toStdString()})));
}

std::unique_ptr<QMenu> PWOSplitAssistViewController::assistMenu(bool windowSnap) {
  auto menu = std::make_unique<PPopUpMenu>();
  menu->setObjectName(windowSnap ? "windowSnapAssistMenu" : "hotKeyAssistMenu");
  const std::string family =
      windowSnap ? "FlagWindowOperationWindowSnapAssistWith" : "FlagWindowOperationHotKeyAssistWith";
  QStringList shown;
  for (const AssistPosition& p : assistPositions()) {
    const QImage icon = MyMethod::windowOperationIcon(p.tag);
    QAction* item = menu->addAction(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)),
                                    QString::fromStdString(MyMethod::windowOperationTitle(p.tag)));
    item->setCheckable(true);
    // The item is the setting's control: it shows the stored switch and flips it.
    auto* binding = new SettingBinding(item, pUDC(), SettingKey::named(family + p.name), [item](const PlistValue& v) {
      const QSignalBlocker quiet(item);
      item->setChecked(v.toBool());
    });
    connect(item, &QAction::toggled, binding, [binding](bool on) { binding->userChanged(PlistValue::boolean(on)); });
    shown << item->text() + (item->isChecked() ? "*" : "");
    if (p.groupEnd) menu->addSeparator();
  }
  auto* presets = new PPopUpMenu(QString::fromStdString(MyMethod::windowOperationTitle(128)) + "*", menu.get());
  presets->setObjectName(windowSnap ? "windowSnapAssistPresetMenu" : "hotKeyAssistPresetMenu");
  fillPresetMenu(presets, windowSnap);
  menu->addMenu(presets);
  qCDebug(lcPreferences).noquote() << (windowSnap ? "window snap" : "hot key")
                                   << "assist menu:" << shown.join(QStringLiteral(" | "));
  return menu;
}

void PWOSplitAssistViewController::fillPresetMenu(QMenu* menu, bool windowSnap) {
  const PlistArray all = assistAllPresets();
  const PlistArray marked = pUDC().value(assistListKey(windowSnap)).kind() == PlistValue::Kind::Array
                                ? pUDC().value(assistListKey(windowSnap)).toArray()
                                : PlistArray{};
  menu->addSeparator();
  int added = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const PlistValue& p = all[i];
    if (p.kind() != PlistValue::Kind::Dictionary) continue;
    const std::string title = p["title"].toString();
    if (title.empty()) {
      // A separator entry, only between two presets.
      const bool next = i + 1 < all.size() && !all[i + 1]["title"].toString().empty();
      if (p["modeType"].toInt() == -1 && added > 0 && next) menu->addSeparator();
      continue;
    }
    QAction* item = menu->addAction(QString::fromStdString(title));
    item->setCheckable(true);
    const std::int64_t id = p["presetAllID"].toInt();
    item->setChecked(id != 0 &&
                     std::any_of(marked.begin(), marked.end(), [id](const PlistValue& v) { return v.toInt() == id; }));
    const int index = static_cast<int>(i);
    connect(item, &QAction::triggered, this,
            [this, windowSnap, index] { changeWindowOperationPresetItem(windowSnap, index); });
    ++added;
  }
  if (added == 0) menu->addAction(assistText(texts::kAssistNoItem))->setEnabled(false);
  menu->addSeparator();
  QAction* edit = menu->addAction(assistText(texts::kAssistEdit));
  // The editor opens in Zentile: a menu left tracking would stand in front of it.
  PPopUpMenu::closesOnRightClick(edit);
  connect(edit, &QAction::triggered, this, [this] { showWindowOperationPresetItemList(); });
}

void PWOSplitAssistViewController::changeWindowOperationPresetItem(bool windowSnap, int index) {
  auto& store = pUDC();
  PlistValue dict = store.value("WindowOperationPresetDict");
  PlistArray all = assistAllPresets();
  if (dict.kind() != PlistValue::Kind::Dictionary || index < 0 || index >= static_cast<int>(all.size()) ||
      all[static_cast<std::size_t>(index)].kind() != PlistValue::Kind::Dictionary) {
    AppDelegate::shared()->beep();
    return;
  }
  std::int64_t id = all[static_cast<std::size_t>(index)]["presetAllID"].toInt();
  if (id == 0) {
    id = smallestFreePresetAllID(all);
    PlistDictionary entry = all[static_cast<std::size_t>(index)].toDictionary();
    entry["presetAllID"] = PlistValue::integer(id);
    all[static_cast<std::size_t>(index)] = PlistValue::dictionary(std::move(entry));
    PlistDictionary d = dict.toDictionary();
    d["all"] = PlistValue::array(all);
    // Lists that came out empty are left out.
    for (auto it = d.begin(); it != d.end();) {
      if (it->second.kind() == PlistValue::Kind::Array && it->second.toArray().empty()) it = d.erase(it);
      else ++it;
    }
    store.set("WindowOperationPresetDict", PlistValue::dictionary(std::move(d)));
    store.synchronize();
    // Zentile reloads its presets with the new identifier.
    if (AppDelegate* delegate = AppDelegate::shared())
      delegate->center().post("ZentilePreferences.performSelectorInWindowOperationController",
                              std::to_string(delegate->orvanPreferencesPID()),
                              {{"selector", PlistValue::string("initializeUserDefaults:")},
                               {"sender", PlistValue::string("ZentilePreferences")}},
                              true);
  }
  const std::string key = assistListKey(windowSnap);
  const PlistValue current = store.value(key);
  const PlistArray list =
      togglePresetID(current.kind() == PlistValue::Kind::Array ? current.toArray() : PlistArray{}, id);
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto registered = defaults.find(key);
  if (registered != defaults.end() && registered->second == PlistValue::array(list)) store.remove(key);
  else store.set(key, PlistValue::array(list));
  store.synchronize();
}

void PWOSplitAssistViewController::showWindowOperationPresetItemList() { requestPresetEditor(window()); }

std::optional<bool> PWOSplitAssistViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                            std::int32_t keyCode,
                                                                            platform::ModifierFlags flags) {
  if (&recorder != windowOperationAssistHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOSplitAssistViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOSplitAssistViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    logAssistControl("split assist", alive->checkWindowOperationHotKeyAssist);
    logAssistControl("split assist", alive->windowOperationHotKeyAssistButton);
  });
}

// ---- The exclusion page

PWOSplitAssistExclusionViewController::PWOSplitAssistExclusionViewController(QString title, QWidget* parent)
    : PViewController("PWOSplitAssistExclusionViewController", std::move(title), parent) {
  setDescription(assistText(texts::kAssistExclusionDescription));
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* column = new QVBoxLayout(group);
  auto box = [&](const core::TextKey& label, const char* key) {
    auto* b = new QCheckBox(assistText(label), group);
    b->setObjectName(QStringLiteral("check") + QString::fromLatin1(key + 4));  // the key without its "Flag"
    SettingBinding::bindChecked(b, store, SettingKey::named(key));
    column->addWidget(b);
    return b;
  };
  checkWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay =
      box(texts::kAssistExcludeOtherDisplay,
          settingName(Setting::FlagWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay));
  // Only a desktop with Stage Manager has a centre stage.
  if (stageManagerOffered())
    checkWindowOperationWindowSnapAssistOnlyWindowOnCenterStage =
        box(texts::kAssistOnlyCenterStage,
            settingName(Setting::FlagWindowOperationWindowSnapAssistOnlyWindowOnCenterStage));
  checkWindowOperationWindowSnapAssistExcludeNonResizableWindow =
      box(texts::kAssistExcludeNonResizable,
          settingName(Setting::FlagWindowOperationWindowSnapAssistExcludeNonResizableWindow));
  box(texts::kAssistOnlyNormal, settingName(Setting::FlagWindowOperationWindowSnapAssistOnlyNormalWindow));
  box(texts::kAssistExcludeChild, settingName(Setting::FlagWindowOperationWindowSnapAssistExcludeChildWindow));
  checkWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow =
      box(texts::kAssistExcludeMinimizedOrHidden,
          settingName(Setting::FlagWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow));
  column->addWidget(makeHiddenIsMinimizedNote());
  contentLayout()->insertWidget(contentLayout()->count() - 1, group);
}

void PWOSplitAssistExclusionViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOSplitAssistExclusionViewController> alive(this);
  platform::runtime().async([alive] {
    if (alive)
      logAssistControl("split assist exclusion",
                       alive->checkWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow);
  });
}

}  // namespace preferences
