// dw_gesture_panes.cpp: see dw_gesture_panes.h.
#include "preferences/desktop_windows/dw_gesture_panes.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <array>

#include "preferences/app_lists/app_list_panes.h"
#include "preferences/desktop_windows/dw_alternative_hot_key.h"
#include "preferences/desktop_windows/dw_texts.h"
#include "preferences/framework/setting_binding.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString dwGestureText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The glyphs of the 34 gestures: the strokes, and "●" for a left press at the end.
const char* const kDWGestureGlyphs[PDWMouseGestureTableModel::kRowCount] = {
    "↑",   "↓",   "←",   "→", "↑↓", "↑←", "↑→", "↓↑", "↓←",  "↓→",  "←↑",  "←↓",  "←→",  "→↑",  "→↓",  "→←",   "↑↓↑",
    "↓↑↓", "↓→↑", "→←→", "●", "↑●", "↓●", "←●", "→●", "↑↓●", "↑←●", "↑→●", "↓←●", "↓→●", "←↑●", "→↑●", "↑↓↑●", "↓↑↓●"};
constexpr int kDWGestureRightClickRow = 12;
constexpr int kDWGestureClickRow = 20;

QComboBox* dwGestureTagPopUp(QWidget* parent, const char* name, const SettingKey& key,
                             const std::vector<std::pair<const core::TextKey*, int>>& items) {
  auto* popUp = new QComboBox(parent);
  popUp->setObjectName(name);
  for (const auto& [title, tag] : items) popUp->addItem(dwGestureText(*title), tag);
  bindTagPopUp(popUp, PViewController::pUDC(), key);
  return popUp;
}

}  // namespace

// ---------------------------------------------------------------- the mouse-gesture table

PDWMouseGestureTableModel::PDWMouseGestureTableModel(PDWMouseGestureViewController& pane)
    : PGestureTableModel(
          &pane, [&pane] { return pane.numberOfRowsInTableView(); },
          [&pane](const QString& identifier, int row) { return pane.objectValueForTableColumn(identifier, row); },
          texts::kDWMouseGestureColumn, texts::kDWMouseActionColumn) {}

// ---------------------------------------------------------------- the mouse-gesture page

PDWMouseGestureViewController::PDWMouseGestureViewController(QString title, QWidget* parent)
    : PViewController("PDWMouseGestureViewController", std::move(title), parent) {
  setDescription(dwGestureText(texts::kDWMouseDescription));
  addEnableSwitch(dwGestureText(texts::kDWMouseEnable), settingName(Setting::FlagHotKeyCycleWindowsMouseGesture));
  auto& store = pUDC();

  auto* options = new QWidget(this);
  auto* grid = new QGridLayout(options);
  grid->setContentsMargins(0, 0, 0, 0);
  checkShowTooltip = new QCheckBox(dwGestureText(texts::kDWMouseShowTooltip), options);
  checkShowTooltip->setObjectName("checkShowTooltip");
  SettingBinding::bindChecked(checkShowTooltip, store, Setting::FlagHotKeyCycleWindowsMouseGestureShowTooltip);
  grid->addWidget(checkShowTooltip, 0, 0, 1, 2);
  rightClickPopUpButton =
      dwGestureTagPopUp(options, "rightClickPopUpButton", Setting::TagHotKeyCycleWindowsMouseGestureRightMouseClick,
                        {{&texts::kDWMouseRightClickFront, 0}, {&texts::kDWMouseRightClickMenu, 1}});
  scrollPopUpButton = dwGestureTagPopUp(
      options, "scrollPopUpButton", Setting::TagHotKeyCycleWindowsMouseGestureScroll,
      {{&texts::kDWMouseScrollNothing, 0}, {&texts::kDWMouseScrollRows, 1}, {&texts::kDWMouseScrollDisplays, 2}});
  grid->addWidget(new QLabel(dwGestureText(texts::kDWMouseRightClick), options), 1, 0);
  grid->addWidget(rightClickPopUpButton, 1, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(dwGestureText(texts::kDWMouseScroll), options), 2, 0);
  grid->addWidget(scrollPopUpButton, 2, 1, Qt::AlignLeft);
  checkMoveMouseCursor = new QCheckBox(dwGestureText(texts::kDWMouseMoveCursor), options);
  checkMoveMouseCursor->setObjectName("checkMoveMouseCursor");
  SettingBinding::bindChecked(checkMoveMouseCursor, store, Setting::FlagHotKeyCycleWindowsMoveMouseCursorSwitch);
  grid->addWidget(checkMoveMouseCursor, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  tableModel = new PDWMouseGestureTableModel(*this);
  tableListView = makeGestureTableView(this, tableModel);
  contentLayout()->insertWidget(0, options);
  contentLayout()->insertWidget(1, tableListView, 1);

  QPointer<PDWMouseGestureViewController> alive(this);
  bindings_.push_back(store.bind("values.FlagHotKeyCycleWindowsMoveMouseCursorSwitch", [alive](const PlistValue& v) {
    if (alive)
      alive->setFlagHotKeyCycleWindowsMoveMouseCursorSwitch(v.isNumber() ? std::optional(v.toBool()) : std::nullopt);
  }));
  bindings_.push_back(
      store.bind("values.TagHotKeyCycleWindowsMouseGestureRightMouseClick", [alive](const PlistValue& v) {
        if (alive)
          alive->setTagHotKeyCycleWindowsMouseGestureRightMouseClick(v.isNumber() ? std::optional(v.toInt())
                                                                                  : std::nullopt);
      }));
  // Options and table show while gestures are on.
  QLabel* off = makePageNote(dwGestureText(texts::kDWMouseOff));
  off->setObjectName("offNote");
  contentLayout()->insertWidget(0, off);
  bindings_.push_back(
      showWhileSettingOn({options, tableListView}, settingName(Setting::FlagHotKeyCycleWindowsMouseGesture), off));
}

PDWMouseGestureViewController::~PDWMouseGestureViewController() = default;

void PDWMouseGestureViewController::setFlagHotKeyCycleWindowsMoveMouseCursorSwitch(std::optional<bool> value) {
  if (value == moveCursor_) return;
  moveCursor_ = value;
  ++reloads_;
  tableModel->reloadData();
}

void PDWMouseGestureViewController::setTagHotKeyCycleWindowsMouseGestureRightMouseClick(
    std::optional<std::int64_t> value) {
  if (value == rightClick_) return;
  rightClick_ = value;
  ++reloads_;
  tableModel->reloadData();
}

const char* dwMouseGestureGlyphs(int row) {
  return row >= 0 && row < PDWMouseGestureTableModel::kRowCount ? kDWGestureGlyphs[row] : "";
}

const core::TextKey& dwMouseGestureRowTextKey(int row, std::optional<std::int64_t> rightClickTag, bool moveCursor) {
  if (row == kDWGestureRightClickRow) return rightClickTag == 1 ? texts::kDWMouseLrMenu : texts::kDWBringWindowToFront;
  if (row == kDWGestureClickRow) return moveCursor ? texts::kDWMouseC2 : texts::kDWMouseC1;
  return texts::kDWMouseGestureRowTexts[static_cast<std::size_t>(row)];
}

QString PDWMouseGestureViewController::objectValueForTableColumn(const QString& identifier, int row) const {
  if (row < 0 || row >= PDWMouseGestureTableModel::kRowCount) return {};
  if (identifier == QLatin1String("GESTURE")) return QString::fromUtf8(dwMouseGestureGlyphs(row));
  return dwGestureText(dwMouseGestureRowTextKey(row, rightClick_, moveCursor_.value_or(false)));
}

// ---------------------------------------------------------------- the trackpad page

PDWTrackpadGestureViewController::PDWTrackpadGestureViewController(QString title, QWidget* parent)
    : PTrackpadGestureViewController(
          "PDWTrackpadGestureViewController", std::move(title),
          {settingName(Setting::FlagHotKeyCycleWindowsTrackpadGesture),
           {settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureZoomInOut),
            settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureRotate),
            settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureSwipeUp),
            settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureSwipeDown),
            settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureSwipeLeft),
            settingName(Setting::FlagHotKeyCycleWindowsTrackpadGestureSwipeRight)},
           texts::kDWTrackpadDescription,
           texts::kDWTrackpadEnable,
           {texts::kDWTrackpadZoomInOut, texts::kDWTrackpadRotate, texts::kDWTrackpadSwipeUp,
            texts::kDWTrackpadSwipeDown, texts::kDWTrackpadSwipeLeft, texts::kDWTrackpadSwipeRight},
           texts::kDWTrackpadSystemSettingsAbsent},
          parent) {}

// ---------------------------------------------------------------- the exclusion page

PDWExclusionViewController::PDWExclusionViewController(QString title, QWidget* parent)
    : PViewController("PDWExclusionViewController", std::move(title), parent) {
  setDescription(dwGestureText(texts::kDWExclusionDescription));
  auto& store = pUDC();
  const core::TextKey* titles[] = {&texts::kDWOnlyActiveAppWindow,         &texts::kDWOnlyNormalWindow,
                                   &texts::kDWExcludeChildWindow,          &texts::kDWExcludeMinimizedOrHiddenWindow,
                                   &texts::kDWExcludeWindowOnOtherDisplay, &texts::kDWOnlyWindowOnCenterStage};
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(16, 12, 16, 12);
  const std::vector<std::string>& keys = dwWindowFilterKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool centerStage = i + 1 == keys.size();
    // Without Stage Manager the option is left out and the group ends under the one before.
    if (centerStage && !dwStageManagerFilterOffered()) break;
    const std::string key = "FlagHotKeyCycleWindows" + keys[i];
    auto* box = new QCheckBox(dwGestureText(*titles[i]), group);
    box->setObjectName(QString::fromStdString("checkHotKeyCycleWindows" + keys[i]));
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    filterCheckBoxes.push_back(box);
    if (keys[i] == "ExcludeWindowOnOtherDisplay") checkHotKeyCycleWindowsExcludeWindowOnOtherDisplay = box;
    if (centerStage) checkHotKeyCycleWindowsOnlyWindowOnCenterStage = box;
    column->addWidget(box);
  }
  column->addWidget(makeHiddenIsMinimizedNote());
  contentLayout()->insertWidget(0, group);
}

}  // namespace preferences
