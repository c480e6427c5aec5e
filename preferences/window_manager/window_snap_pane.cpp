#include "preferences/window_manager/window_snap_pane.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cstring>
#include <map>
#include <string>

#include "core/localization.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/hot_key_table.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_manager/window_snap_assign_list.h"
#include "preferences/window_manager/window_snap_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

namespace {

QString snapPageText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

PWOWindowSnapViewController::PWOWindowSnapViewController(QString title, QWidget* parent)
    : PViewController("PWOSnapViewController", std::move(title), parent) {
  setDescription(snapPageText(texts::kSnapDescription));
  addEnableSwitch(snapPageText(texts::kSnapSwitch), "FlagWindowOperationWindowSnap");
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);
  contentLayout()->insertWidget(0, group);
  // Everything below acts only while snapping is on.
  SettingBinding::bindEnabled(group, store, SettingKey::named("FlagWindowOperationWindowSnap"));

  snapAssignListButton = new QPushButton(snapPageText(texts::kSnapAssignList), group);
  snapAssignListButton->setObjectName("snapAssignListButton");
  connect(snapAssignListButton, &QPushButton::clicked, this, [this] { sheetSnapAssignList(); });
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addWidget(snapAssignListButton);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);

  // The switches, each bound to its setting. One that refines another sits indented inside that
  // one's row, whose enabled state it inherits: the adjacent windows' options dim with adjacent
  // tracking and, through it, with tracking itself.
  struct SnapSwitch {
    const char* key;
    core::TextKey text;
    const char* follows;
  };
  const SnapSwitch switches[] = {
      {settingName(Setting::FlagWindowOperationWindowSnapModifierKeys), texts::kSnapModifierKeys, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapRestore), texts::kSnapRestore, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapDisable), texts::kSnapDisable, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapResizeDisable), texts::kSnapResizeDisable, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapMaximizeVerticalHorizontal),
       texts::kSnapMaximizeVerticalHorizontal, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapTracking), texts::kSnapTracking, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapTrackingAdjacent), texts::kSnapTrackingAdjacent,
       settingName(Setting::FlagWindowOperationWindowSnapTracking)},
      {settingName(Setting::FlagWindowOperationWindowSnapTrackingAdjacentNoParallel),
       texts::kSnapTrackingAdjacentNoParallel, settingName(Setting::FlagWindowOperationWindowSnapTrackingAdjacent)},
      {settingName(Setting::FlagWindowOperationWindowSnapTrackingAdjacentDisable), texts::kSnapTrackingAdjacentDisable,
       settingName(Setting::FlagWindowOperationWindowSnapTrackingAdjacent)},
      {settingName(Setting::FlagWindowOperationWindowSnapCircularMove), texts::kSnapCircularMove, nullptr},
      {settingName(Setting::FlagWindowOperationWindowSnapCircularMoveShowTooltip), texts::kSnapCircularMoveTooltip,
       settingName(Setting::FlagWindowOperationWindowSnapCircularMove)},
      {"FlagWindowOperationWindowSnapBarShowMouseBar", texts::kSnapBarMouseBar, nullptr},
      {"FlagWindowOperationWindowSnapBarShowTooltip", texts::kSnapBarTooltip, nullptr},
      {"FlagWindowOperationWindowSnapBarShowTooltipFitIcon", texts::kSnapBarTooltipFitIcon,
       "FlagWindowOperationWindowSnapBarShowTooltip"},
      {"FlagWindowOperationWindowSnapBarShowTooltipSplitAssistIcon", texts::kSnapBarTooltipSplitAssistIcon,
       "FlagWindowOperationWindowSnapBarShowTooltip"},
      {settingName(Setting::FlagWindowOperationWindowSnapMouseCursorAutoMove), texts::kSnapMouseCursorAutoMove,
       nullptr},
  };
  // Each switch's area for the switches that refine it, by the switch's key.
  std::map<std::string, QVBoxLayout*> refinements;
  for (const SnapSwitch& s : switches) {
    QWidget* parentRow = group;
    QVBoxLayout* into = layout;
    if (s.follows) {
      into = refinements.at(s.follows);
      parentRow = into->parentWidget();
    }
    auto* row = new QWidget(parentRow);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(layout->spacing());
    auto* check = new QCheckBox(snapPageText(s.text), row);
    // "FlagWindowOperationWindowSnapRestore" -> "checkWindowSnapRestore".
    check->setObjectName(QString("checkWindowSnap") + (s.key + std::strlen("FlagWindowOperationWindowSnap")));
    SettingBinding::bindChecked(check, store, SettingKey::named(s.key));
    // As wide as its text, so the whole box takes the clicks.
    rowLayout->addWidget(check, 0, Qt::AlignLeft);
    auto* refining = new QWidget(row);
    auto* refiningLayout = new QVBoxLayout(refining);
    refiningLayout->setContentsMargins(20, 0, 0, 0);
    refiningLayout->setSpacing(layout->spacing());
    rowLayout->addWidget(refining);
    refinements[s.key] = refiningLayout;
    if (s.follows) SettingBinding::bindEnabled(row, store, SettingKey::named(s.follows));
    into->addWidget(row);
    switchChecks_.push_back(check);
  }
  // A switch nothing refines keeps no empty area below it.
  for (const auto& [key, area] : refinements)
    if (area->count() == 0) area->parentWidget()->hide();

  // Mission Control is held off at a display's top for a while, where the desktop has it.
  auto* delayMissionControl = new QCheckBox(snapPageText(texts::kSnapDelayMissionControl), group);
  delayMissionControl->setObjectName("checkWindowSnapDelayMissionControl");
  SettingBinding::bindChecked(delayMissionControl, store, Setting::FlagWindowOperationWindowSnapDelayMissionControl);
  layout->addWidget(delayMissionControl);
  auto* delayRow = new QWidget(group);
  delayRow->setObjectName("missionControlDelayRow");
  auto* delayLayout = new QHBoxLayout(delayRow);
  delayLayout->setContentsMargins(20, 0, 0, 0);
  delayLayout->addWidget(new QLabel(snapPageText(texts::kSnapMissionControlDelay), delayRow));
  auto* delay = new PStepper(delayRow);
  delay->setObjectName("missionControlDelayStepper");
  delay->setDecimals(1);
  delay->setDefaultIncrement(0.1);
  delay->unit = snapPageText(texts::kSeconds);
  SettingBinding::bindValue(delay, store, Setting::WindowOperationWindowSnapMissionControlDelay);
  delayLayout->addWidget(delay);
  delayLayout->addWidget(new QLabel(delay->unit, delayRow));
  delayLayout->addStretch(1);
  SettingBinding::bindEnabled(delayRow, store, Setting::FlagWindowOperationWindowSnapDelayMissionControl);
  layout->addWidget(delayRow);
  if (!missionControlOffered()) {
    delayMissionControl->hide();
    delayRow->hide();
  }
}

PWOWindowSnapAssignListViewController* PWOWindowSnapViewController::sheetSnapAssignList() {
  auto* sheet = new PWOWindowSnapAssignListViewController();
  const QScreen* screen = window() && window()->screen() ? window()->screen() : QGuiApplication::primaryScreen();
  QRect visible = screen ? screen->availableGeometry() : QRect();
  if (visible.isEmpty() && QGuiApplication::primaryScreen())
    visible = QGuiApplication::primaryScreen()->availableGeometry();
  const int primaryHeight =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 0;
  sheet->windowOperationWindowSnapView->setVisibleScreenRect(
      platform::Rect(visible.x(), primaryHeight - visible.y() - visible.height(), visible.width(), visible.height()));
  // As large as the diagram and its controls need, within the screen less the title bar.
  double titleBar = 36;
  if (AppDelegate* delegate = AppDelegate::shared()) titleBar = delegate->preferencesWindowTitleBarHeight;
  if (!visible.isEmpty()) {
    sheet->preferredSize =
        sheet->contentFittingSize().boundedTo(QSize(visible.width(), visible.height() - static_cast<int>(titleBar)));
  }
  sheet->beginSheet(window());
  if (auto* dialog = qobject_cast<QDialog*>(sheet->sheetWindow())) {
    dialog->setWindowTitle(snapPageText(texts::kSnapSheetTitle));
    if (sheet->preferredSize.isValid()) dialog->resize(sheet->preferredSize);
    const QSize content = sheet->contentFittingSize();
    qCDebug(lcPreferences) << "snap assignment sheet" << dialog->width() << "x" << dialog->height() << "for content"
                           << content.width() << "x" << content.height();
    QPointer<PWOWindowSnapAssignListViewController> guarded(sheet);
    connect(dialog, &QDialog::finished, this, [guarded] {
      if (guarded) guarded->resetFlag = true;
    });
  }
  return sheet;
}

void PWOWindowSnapViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  // Where the switches are, for the end-to-end tests.
  logControlPlaces("snap page", switchChecks_);
}

void PWOWindowSnapViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  // Back on this page later, the sheet starts again with no modifier keys.
  if (!event->spontaneous()) {
    if (AppDelegate* delegate = AppDelegate::shared()) delegate->windowOperationWindowSnapModifierFlagsType = 0;
  }
}

}  // namespace preferences
