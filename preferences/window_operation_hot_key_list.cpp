#include "preferences/window_operation_hot_key_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/localization.h"
#include "preferences/recording_texts.h"
#include "settings/hot_key_display_names.h"

namespace preferences {

namespace {

QString hotKeyListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

const std::vector<std::vector<std::string_view>>& windowOperationHotKeyListGroups() {
  static const std::vector<std::vector<std::string_view>> groups = {
      {"Maximize", "MaximizeSlim", "MaximizeVertical", "MaximizeHorizontal", "MaximizeProportionally",
       "MaximizeSlimProportionally", "Customize", "Zoom", "Restore", "Tweak", "Grid", "Preset"},
      {"Left", "Right", "Top", "Bottom", "MoveLeft", "MoveRight", "MoveTop", "MoveBottom", "LeftProportionally",
       "RightProportionally", "TopProportionally", "BottomProportionally", "LeftRight", "TopBottom", "MoveLeftRight",
       "MoveTopBottom"},
      {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "MoveTopLeft", "MoveTopRight", "MoveBottomLeft",
       "MoveBottomRight", "TopLeftProportionally", "TopRightProportionally", "BottomLeftProportionally",
       "BottomRightProportionally"},
      {"LeftThird", "LeftTwoThirds", "CenterThird", "RightThird", "RightTwoThirds"},
      {"TopLeftThird", "TopLeftTwoThirds", "TopCenterThird", "TopRightThird", "TopRightTwoThirds", "BottomLeftThird",
       "BottomLeftTwoThirds", "BottomCenterThird", "BottomRightThird", "BottomRightTwoThirds"},
      {"MoveCenter", "MoveCenterVertical", "MoveCenterHorizontal", "MoveLeftEdge", "MoveRightEdge", "MoveTopEdge",
       "MoveBottomEdge", "MoveTopLeftCorner", "MoveTopRightCorner", "MoveBottomLeftCorner", "MoveBottomRightCorner"},
      {"Next", "NextMaximize", "NextMoveCenter", "Previous", "PreviousMaximize", "PreviousMoveCenter"},
  };
  return groups;
}

PWOShortCutListViewController::PWOShortCutListViewController(QWidget* parent)
    : PShortCutViewController("PWOShortCutListViewController", QString(), parent) {
  setDescription(hotKeyListText(texts::kShortCutListDescription));
  QWidget* lastInChain = nullptr;
  for (const auto& group : windowOperationHotKeyListGroups()) {
    auto* box = new QFrame(this);
    box->setObjectName("settingsGroup");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (std::string_view name : group) {
      const std::string n(name);
      const std::string identifier = "Zentile.hotkey.windowOperation" + n;
      auto* recorder = new ui::ShortcutRecorder(box);
      recorder->setObjectName(QString::fromStdString("windowOperation" + n + "HotKey"));
      recorder->setSettingsKey("windowOperation" + n + "HotKey");
      recorder->setEnableKey("FlagWindowOperation" + n + "ShortCut");
      recorder->setIdentifier(identifier);
      recorder->setAllowedModifierFlags(platform::kModifierShortcutMask);
      recorder->setMinimumWidth(160);
      initializeShortcutRecorder(recorder);
      const QString title = QString::fromStdString(settings::shortCutHotKeyNameForIdentifier(identifier).value_or(n));
      auto* check = makeShortCutCheckBox(recorder, title, box);
      // Tab goes down the rows: each switch, then its recorder.
      if (lastInChain) QWidget::setTabOrder(lastInChain, check);
      QWidget::setTabOrder(check, recorder);
      lastInChain = recorder;
      grid->addWidget(check, row, 0);
      grid->addWidget(recorder, row, 1);
      recorders_.push_back(recorder);
      ++row;
    }
    grid->setColumnStretch(0, 1);
    contentLayout()->insertWidget(contentLayout()->count() - 1, box);
  }
  auto* done = new QPushButton(hotKeyListText(texts::kDone), this);
  done->setObjectName("closeSheetButton");
  done->setAutoDefault(false);
  connect(done, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
  contentLayout()->insertWidget(contentLayout()->count() - 1, done, 0, Qt::AlignRight);
}

ui::ShortcutRecorder* PWOShortCutListViewController::recorder(std::string_view name) const {
  const std::string wanted = "windowOperation" + std::string(name) + "HotKey";
  for (ui::ShortcutRecorder* r : recorders_)
    if (r->settingsKey() == wanted) return r;
  return nullptr;
}

std::optional<bool> PWOShortCutListViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder&,
                                                                             std::int32_t keyCode,
                                                                             platform::ModifierFlags flags) {
  // Without modifier keys only a function key: a plain letter would fire while typing.
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOShortCutListViewController::beginSheet(QWidget* window) {
  auto* sheet = new QDialog(window);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setWindowTitle(hotKeyListText(texts::kShortCutListButton));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  if (window) sheet->resize(std::max(560, window->width() - 80), std::max(420, window->height() - 60));
  sheet_ = sheet;
  if (AppDelegate* delegate = AppDelegate::shared()) {
    delegate->preferencesWindowAttachSheet = true;
    connect(sheet, &QDialog::finished, delegate, [delegate] { delegate->preferencesWindowAttachSheet = false; });
  }
  sheet->open();
  viewWillAppear();
  // The first row's switch takes the keyboard, so the rows are reached with Tab in table order.
  if (!recorders_.empty()) {
    if (QWidget* first = recorders_.front()->parentWidget()->findChild<PShortCutCheckBox*>()) first->setFocus();
  }
}

void PWOShortCutListViewController::closeSheetWindow() {
  if (sheet_) sheet_->done(QDialog::Rejected);
}

}  // namespace preferences
