#include "preferences/modifier_key_twice/modifier_double_press_pane.h"

#include "preferences/framework/display_id.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include "core/bundle_resources.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "core/system/system_version.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/modifier_key_twice/modifier_measure_view.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

// Controls go above the content area's closing stretch.
void insertDoublePressContent(QVBoxLayout* layout, QWidget* w, int stretch = 0, Qt::Alignment a = {}) {
  layout->insertWidget(layout->count() - 1, w, stretch, a);
}

QString pageText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
QString joinedTitle(const core::TextKey& family, const QString& choice) {
  return QString("%1 - %2").arg(pageText(family), choice);
}

QIcon iconNamed(const char* name) {
  const QImage image = core::imageNamed(name);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon operationIcon(std::int64_t tag) {
  const QImage image = MyMethod::windowOperationIcon(tag);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon iconForFilePath(const QString& path) {
  static QFileIconProvider provider;
  const QIcon icon = provider.icon(QFileInfo(path));
  if (icon.isNull()) return {};
  return QIcon(icon.pixmap(16, 16));
}

// The fixed items of every pop-up, in menu order (0 is a separator); the right keys add -5.
struct FixedItem {
  std::int64_t tag;
  core::TextKey title;
};
const std::vector<FixedItem>& fixedItems() {
  using namespace texts;
  static const std::vector<FixedItem> items = {
      {1, kItemWindowList},
      {2, kItemPreviousWindow},
      {54, kItemPreviousSwitcher},
      {3, kItemSendBack},
      {5, kItemFavoriteWindow},
      {53, kItemDeminimize},
      {56, kItemMinimizedMenu},
      {0, {}},
      {4, kItemMenuBar},
      {6, kItemFavoriteMenu},
      {7, kItemWindowOperationMenu},
      {52, kItemSplitAssist},
      {9, kItemDesktopWindows},
      {0, {}},
      {8, kItemMoveCursor},
      {50, kItemHideCursor},
      {51, kItemWarpCursor},
  };
  return items;
}

DoublePressPageHooks::AlertAnswer qtAlert(QWidget* parent, const DoublePressPageHooks::Alert& alert) {
  QMessageBox box(parent);
  box.setText(alert.message);
  box.setInformativeText(alert.informative);
  std::vector<QAbstractButton*> buttons;
  for (int i = 0; i < alert.buttons.size(); ++i)
    buttons.push_back(box.addButton(alert.buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
  QCheckBox* check = nullptr;
  if (!alert.checkBoxTitle.isEmpty()) {
    check = new QCheckBox(alert.checkBoxTitle);
    check->setChecked(alert.checkBoxOn);
    box.setCheckBox(check);
  }
  box.exec();
  DoublePressPageHooks::AlertAnswer answer;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) answer.button = static_cast<int>(i);
  if (!box.clickedButton() && buttons.size() > 1) answer.button = 1;
  answer.checkBoxOn = check && check->isChecked();
  return answer;
}

// The double press's interval in seconds, in steps of 0.05, its value remembered as the user asks.
PStepper* makeIntervalStepper(QWidget* parent) {
  auto* stepper = new PStepper(parent);
  stepper->setObjectName("modifierFlagDoublePressIntervalStepper");
  stepper->setDecimals(2);
  stepper->setDefaultIncrement(0.05);
  stepper->recordKey = settings::recordKeyOf(settings::PreferenceKey::ModifierFlagDoublePressInterval);
  stepper->unit = pageText(texts::kSeconds);
  stepper->setSuffix(" " + pageText(texts::kSeconds));
  return stepper;
}

}  // namespace

// ---- DoublePressPopUpButton

DoublePressPopUpButton::DoublePressPopUpButton(QWidget* parent) : QPushButton(parent), menu_(new QMenu(this)) {
  setMenu(menu_);
  setStyleSheet("text-align: left; padding: 3px 8px;");
}

std::int64_t DoublePressPopUpButton::tagOf(const QAction* item) {
  return item ? item->data().toLongLong() : std::numeric_limits<std::int64_t>::min();
}
void DoublePressPopUpButton::setTag(QAction* item, std::int64_t tag) {
  item->setData(QVariant::fromValue<qlonglong>(tag));
}

QAction* DoublePressPopUpButton::addItem(const QString& title, std::int64_t tag) {
  QAction* item = menu_->addAction(title);
  setTag(item, tag);
  connect(item, &QAction::triggered, this, [this, item] {
    selectItem(item);
    emit chose();
  });
  return item;
}

QAction* DoublePressPopUpButton::itemWithTag(std::int64_t tag) const {
  for (QAction* a : menu_->actions())
    if (!a->isSeparator() && tagOf(a) == tag) return a;
  return nullptr;
}

void DoublePressPopUpButton::selectItem(QAction* item) {
  selected_ = item;
  synchronizeTitle();
}

bool DoublePressPopUpButton::selectItemWithTag(std::int64_t tag) {
  QAction* item = itemWithTag(tag);
  if (!item) return false;
  selectItem(item);
  return true;
}

void DoublePressPopUpButton::logPlace() {
  if (!window()) return;
  const QPoint at = mapTo(window(), QPoint(0, 0));
  qCDebug(lcPreferences).noquote() << "the" << objectName() << "lies at" << at.x() << at.y() << width() << height()
                                   << "in its window";
}

void DoublePressPopUpButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  logPlace();
}

void DoublePressPopUpButton::moveEvent(QMoveEvent* event) {
  QPushButton::moveEvent(event);
  logPlace();
}

std::int64_t DoublePressPopUpButton::selectedTag() const { return selected_ ? tagOf(selected_) : 0; }

void DoublePressPopUpButton::synchronizeTitle() {
  setText(selected_ ? selected_->text() : QString());
  setIcon(selected_ ? selected_->icon() : QIcon());
}

// ---- the page

PModifierFlagDoublePressViewController::PModifierFlagDoublePressViewController(QString title, QWidget* parent,
                                                                               DoublePressPageHooks hooks)
    : PViewController("PModifierFlagDoublePressViewController", std::move(title), parent), hooks_(std::move(hooks)) {
  if (!hooks_.runAlert) hooks_.runAlert = [this](const DoublePressPageHooks::Alert& a) { return qtAlert(this, a); };
  if (!hooks_.systemKeyUse) hooks_.systemKeyUse = systemKeyUseFromPlatform;
  if (!hooks_.homeDirectory) hooks_.homeDirectory = [] { return QDir::homePath().toStdString(); };
  if (!hooks_.openPanel)
    hooks_.openPanel = [this](const QString& folder, std::function<void(std::optional<QString>)> done) {
      auto* panel = new QFileDialog(window(), QString(), folder);
      panel->setFileMode(QFileDialog::ExistingFile);
      panel->setLabelText(QFileDialog::Accept, pageText(texts::kSelect));
      panel->setWindowModality(Qt::WindowModal);
      panel->setAttribute(Qt::WA_DeleteOnClose);
      connect(panel, &QFileDialog::finished, this, [panel, done](int result) {
        const QStringList files = panel->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) done(files.front());
        else done(std::nullopt);
      });
      panel->open();
    };

  auto& store = pUDC();
  setDescription(pageText(texts::kDoublePressDescription));
  addEnableSwitch(pageText(texts::kDoublePressSwitch), "FlagModifierFlagDoublePress");

  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(group);
  const core::TextKey rowTitles[] = {texts::kKeyLeftControl, texts::kKeyRightControl, texts::kKeyLeftOption,
                                     texts::kKeyRightOption, texts::kKeyLeftShift,    texts::kKeyRightShift,
                                     texts::kKeyLeftCommand, texts::kKeyRightCommand, texts::kKeyFunction};
  for (int index = 1; index <= 9; ++index) {
    KeyRow& r = row(index);
    auto* label = new QLabel(pageText(rowTitles[index - 1]), group);
    r.popUp = new DoublePressPopUpButton(group);
    r.popUp->setObjectName(QString(doublePressKey(index)->outletPrefix) + "DoublePressPopUpButton");
    qCDebug(lcPreferences).noquote() << "the" << r.popUp->objectName() << "is labelled" << label->text();
    r.popUp->addItem(pageText(texts::kItemNone), kCodeNone);
    if (isRightDoublePressKey(index)) r.popUp->addItem(pageText(texts::kItemLeftKey), kCodeLeftKey);
    r.popUp->popUpMenu()->addSeparator();
    for (const FixedItem& item : fixedItems()) {
      if (item.tag == 0) r.popUp->popUpMenu()->addSeparator();
      else r.popUp->addItem(pageText(item.title), item.tag);
    }
    r.popUp->popUpMenu()->addSeparator();
    auto addFamily = [&](std::int64_t tag, const core::TextKey& title) {
      auto* submenu = new QMenu(r.popUp);
      connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { menuWillOpen(submenu); });
      QAction* item = submenu->menuAction();
      item->setText(pageText(title));
      DoublePressPopUpButton::setTag(item, tag);
      r.popUp->popUpMenu()->addAction(item);
      return item;
    };
    r.focusWindowItem = addFamily(kCodeFocusWindowItem, texts::kFocusWindow);
    r.windowOperationItem = addFamily(kCodeWindowOperationItem, texts::kWindowManagerSection);
    r.popUp->popUpMenu()->addSeparator();
    r.fileItem = r.popUp->addItem(QString(), kCodeFile);
    r.fileItem->setVisible(false);
    r.popUp->addItem(pageText(texts::kItemChooseFile), kCodeChooseFile);
    r.popUp->addItem(pageText(texts::kItemForgetFile), kCodeForgetFile);
    connect(r.popUp, &DoublePressPopUpButton::chose, this, [this, index] { changeModifierFlagDoublePress(index); });
    r.openSettingButton = new POpenSettingButton(QString(), group);
    r.openSettingButton->setToolTip(openSettingTooltipString());
    r.openSettingButton->setText(QString::fromUtf8("→"));
    r.openSettingButton->setFixedWidth(28);
    grid->addWidget(label, index - 1, 0, Qt::AlignRight);
    grid->addWidget(r.popUp, index - 1, 1);
    grid->addWidget(r.openSettingButton, index - 1, 2);
  }
  grid->setColumnStretch(1, 1);
  // A key the keyboard never reports gets no row: a double press of it could never be seen. Its
  // stored action stays as it is.
  if (!hooks_.systemKeyUse().functionKeyReported) {
    auto* unreported = new QWidget(group);
    unreported->hide();
    KeyRow& fn = row(9);
    for (QWidget* w : {static_cast<QWidget*>(grid->itemAtPosition(8, 0)->widget()), static_cast<QWidget*>(fn.popUp),
                       static_cast<QWidget*>(fn.openSettingButton)}) {
      grid->removeWidget(w);
      w->setParent(unreported);
    }
  }
  insertDoublePressContent(contentLayout(), group);

  // The interval and the measuring field beside it.
  auto* intervalRow = new QHBoxLayout;
  auto* intervalLabel = new QLabel(pageText(texts::kDoublePressInterval), this);
  intervalRow->addWidget(intervalLabel);
  modifierFlagDoublePressIntervalStepper = makeIntervalStepper(this);
  SettingBinding::bindValue(modifierFlagDoublePressIntervalStepper, store, Setting::ModifierFlagDoublePressInterval);
  intervalRow->addWidget(modifierFlagDoublePressIntervalStepper);
  intervalRow->addStretch(1);
  // The keys' rows and the interval act only with the feature on; the measuring field below stays
  // usable, to find an interval before switching it on.
  for (QWidget* w : {static_cast<QWidget*>(group), static_cast<QWidget*>(intervalLabel),
                     static_cast<QWidget*>(modifierFlagDoublePressIntervalStepper)})
    SettingBinding::bindEnabled(w, store, SettingKey::named("FlagModifierFlagDoublePress"));
  contentLayout()->insertLayout(contentLayout()->count() - 1, intervalRow);
  insertDoublePressContent(contentLayout(), new QLabel(pageText(texts::kMeasureCaption), this));
  modifierMeasureView = new PModifierMeasureView(this);
  modifierMeasureView->setFixedHeight(56);
  insertDoublePressContent(contentLayout(), modifierMeasureView);

  // The presets as they are now; later changes arrive through the binding.
  presetDict_ = store.object("WindowOperationPresetDict");
  QPointer<PModifierFlagDoublePressViewController> alive(this);
  presetBinding_ = store.bind("values.WindowOperationPresetDict", [alive](const PlistValue& v) {
    if (alive) alive->setWindowOperationPresetDict(v);
  });
  for (int index = 1; index <= 9; ++index) initializeModifierFlagDoublePress(index);

  if (auto* delegate = AppDelegate::shared()) {
    connect(delegate, &AppDelegate::relayed, this, [this](const QString& name) {
      if (name == "ZentilePreferences.applicationWillResignActive" ||
          name == "ZentilePreferences.preferencesWindowDidResignKey")
        focusLeft();
    });
    const std::string self = std::to_string(delegate->orvanPreferencesPID());
    resetObservation_ = delegate->center().observe(
        std::string("Zentile.resetModifierFlagDoublePress"), self,
        [alive](const platform::DistributedNotification& n) {
          if (alive) alive->resetModifierFlagDoublePress(n.userInfo);
        },
        [delegate](const platform::DistributedNotification& n) {
          return delegate->isMessageFromZentile(n, "Zentile.resetModifierFlagDoublePress");
        });
  }
}

PModifierFlagDoublePressViewController::~PModifierFlagDoublePressViewController() = default;

void PModifierFlagDoublePressViewController::writeCode(int index, std::int64_t code) {
  pUDC().set(doublePressCodeKey(index), PlistValue::integer(code));
}

void PModifierFlagDoublePressViewController::setFamilyGeneric(QAction* item, std::int64_t tag,
                                                              const core::TextKey& title) {
  if (!item) return;
  DoublePressPopUpButton::setTag(item, tag);
  item->setText(pageText(title));
  if (tag == kCodeWindowOperationItem) item->setIcon(QIcon());
}

void PModifierFlagDoublePressViewController::initializeModifierFlagDoublePressMenuItems(int index, QAction* focusWindow,
                                                                                        QAction* windowOperation,
                                                                                        QAction* preset,
                                                                                        QAction* stageManager) {
  setFamilyGeneric(focusWindow, kCodeFocusWindowItem, texts::kFocusWindow);
  setFamilyGeneric(windowOperation, kCodeWindowOperationItem, texts::kWindowManagerSection);
  if (preset) updatePresetItem(index);
  setFamilyGeneric(stageManager, kCodeStageManagerItem, texts::kStageManagerSection);
  row(index).popUp->synchronizeTitle();
}

void PModifierFlagDoublePressViewController::updatePresetItem(int index) {
  KeyRow& r = row(index);
  if (!r.presetItem) return;
  const std::int64_t selected = r.popUp->selectedTag();
  if (selected > kCodePresetBase) {
    if (auto title = presetTitleForId(presetDict_, static_cast<std::uint64_t>(selected - kCodePresetBase))) {
      DoublePressPopUpButton::setTag(r.presetItem, selected);
      r.presetItem->setText(QString::fromStdString(*title));
      r.presetItem->setIcon(iconNamed("WOPresetAllTemplate"));
      return;
    }
  }
  DoublePressPopUpButton::setTag(r.presetItem, kCodePresetBase);
  r.presetItem->setText(QString::fromStdString(MyMethod::windowOperationTitle(128)) + "*");
  r.presetItem->setIcon(operationIcon(128));
}

void PModifierFlagDoublePressViewController::initializeModifierFlagDoublePress(int index) {
  if (!doublePressKey(index)) return;
  KeyRow& r = row(index);
  if (!r.popUp) return;
  if (QAction* gone = r.popUp->itemWithTag(kCodeNoLongerOffered)) r.popUp->popUpMenu()->removeAction(gone);
  const std::int32_t version = MyMethod::systemVersion();
  if (stageManagerOffered() && !r.stageManagerItem) {
    auto* submenu = new QMenu(r.popUp);
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { menuWillOpen(submenu); });
    r.stageManagerItem = submenu->menuAction();
    r.stageManagerItem->setText(pageText(texts::kStageManagerSection));
    DoublePressPopUpButton::setTag(r.stageManagerItem, kCodeStageManagerItem);
    auto* separator = new QAction(r.popUp);
    separator->setSeparator(true);
    DoublePressPopUpButton::setTag(separator, kCodeSeparatorBeforeFile);
    r.popUp->popUpMenu()->insertAction(r.fileItem, r.stageManagerItem);
    r.popUp->popUpMenu()->insertAction(r.fileItem, separator);
  }
  auto& store = pUDC();
  const std::int64_t code = store.integerForKey(doublePressCodeKey(index));
  const std::string path = store.stringForKey(doublePressFileKey(index));
  std::optional<std::string> presetTitle;
  if (code > kCodePresetBase)
    presetTitle = presetTitleForId(presetDict_, static_cast<std::uint64_t>(code - kCodePresetBase));
  DoublePressLoad load = loadDoublePressCode(index, code, version, presetTitle);
  if (load.resetKey) resetDoublePressKey(store, index);
  // Where the desktop has no Stage Manager the code shows as none and stays stored (the settings
  // may come from a system that has it).
  if (load.family == DoublePressFamily::StageManager && !r.stageManagerItem)
    load = {kCodeNone, DoublePressFamily::Fixed, false};
  switch (load.family) {
    case DoublePressFamily::FocusWindow:
      DoublePressPopUpButton::setTag(r.focusWindowItem, code);
      r.focusWindowItem->setText(joinedTitle(texts::kFocusWindow, QString::fromStdString(focusWindowTitle(code))));
      r.popUp->selectItem(r.focusWindowItem);
      initializeModifierFlagDoublePressMenuItems(index, nullptr, r.windowOperationItem, r.presetItem,
                                                 r.stageManagerItem);
      break;
    case DoublePressFamily::WindowOperation:
      DoublePressPopUpButton::setTag(r.windowOperationItem, code);
      r.windowOperationItem->setText(
          joinedTitle(texts::kWindowManagerSection, QString::fromStdString(MyMethod::windowOperationTitle(code))));
      r.windowOperationItem->setIcon(operationIcon(code));
      r.popUp->selectItem(r.windowOperationItem);
      initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, nullptr, r.presetItem, r.stageManagerItem);
      break;
    case DoublePressFamily::StageManager:
      DoublePressPopUpButton::setTag(r.stageManagerItem, code);
      r.stageManagerItem->setText(
          joinedTitle(texts::kStageManagerSection, QString::fromStdString(stageManagerTitle(code))));
      r.popUp->selectItem(r.stageManagerItem);
      initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, r.windowOperationItem, r.presetItem,
                                                 nullptr);
      break;
    case DoublePressFamily::Preset:
      DoublePressPopUpButton::setTag(r.windowOperationItem, code);
      r.windowOperationItem->setText(joinedTitle(texts::kWindowManagerSection, QString::fromStdString(*presetTitle)));
      r.windowOperationItem->setIcon(iconNamed("WOPresetAllTemplate"));
      r.popUp->selectItem(r.windowOperationItem);
      initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, nullptr, r.presetItem, r.stageManagerItem);
      break;
    case DoublePressFamily::Fixed:
      initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, r.windowOperationItem, r.presetItem,
                                                 r.stageManagerItem);
      if (!r.popUp->selectItemWithTag(load.selectedTag)) r.popUp->selectItemWithTag(kCodeNone);
      break;
  }
  r.beforeTag = r.popUp->selectedTag();
  showFile(index, parseStoredDoublePressFile(path, hooks_.homeDirectory()));
  r.popUp->synchronizeTitle();
  updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
}

void PModifierFlagDoublePressViewController::showFile(int index, const std::optional<DoublePressFileSetting>& file) {
  KeyRow& r = row(index);
  r.shownFile = file;
  if (!file) {
    r.fileItem->setText(QString());
    r.fileItem->setToolTip(QString());
    r.fileItem->setIcon(QIcon());
    r.fileItem->setVisible(false);
    return;
  }
  const QString path = QString::fromStdString(file->path);
  const QFileInfo info(path);
  switch (file->form) {
    case DoublePressFileForm::AppleScript:
      r.fileItem->setText(info.completeBaseName());
      r.fileItem->setToolTip(pageText(texts::kExecuteAppleScript) + path);
      r.fileItem->setIcon(iconNamed("AppleScriptTemplate"));
      break;
    case DoublePressFileForm::Workflow:
    case DoublePressFileForm::WorkflowWithInput:
      r.fileItem->setText(info.completeBaseName());
      r.fileItem->setToolTip(pageText(file->form == DoublePressFileForm::Workflow ? texts::kExecuteWorkflow
                                                                                  : texts::kExecuteWorkflowInput) +
                             path);
      r.fileItem->setIcon(iconNamed("AutomatorWorkflowTemplate"));
      break;
    case DoublePressFileForm::Open:
      r.fileItem->setText(info.fileName());
      r.fileItem->setToolTip(path);
      r.fileItem->setIcon(iconForFilePath(path));
      break;
  }
  r.fileItem->setVisible(true);
}

void PModifierFlagDoublePressViewController::updateOpenSettingButton(POpenSettingButton* button, std::int64_t tag) {
  if (!button) return;
  const OpenSettingTarget target = openSettingTargetForCode(tag);
  button->setTarget(target.mainName, target.subName);
  button->setVisible(!target.mainName.empty() || !target.subName.empty());
}

void PModifierFlagDoublePressViewController::resetModifierFlagDoublePress(const platform::PlistDictionary& userInfo) {
  const auto it = userInfo.find("type");
  if (it == userInfo.end() || !it->second.isNumber()) return;
  const std::int64_t type = it->second.toInt();
  if (type >= 1 && type <= 9) {
    initializeModifierFlagDoublePress(static_cast<int>(type));
  } else if (type >= 11 && type <= 14) {
    const int left = static_cast<int>((type - 11) * 2 + 1);
    initializeModifierFlagDoublePress(left);
    initializeModifierFlagDoublePress(left + 1);
  }
}

void PModifierFlagDoublePressViewController::setWindowOperationPresetDict(const PlistValue& dict) {
  if (dict == presetDict_) return;
  presetDict_ = dict;
  for (int index = 1; index <= 9; ++index)
    if (QAction* preset = row(index).presetItem) {
      // Later: the change may come from a handler of one of these items.
      QMenu* menu = preset->menu();
      for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (a->parent() == menu) a->deleteLater();
      }
    }
}

void PModifierFlagDoublePressViewController::viewWillDisappear() {
  if (modifierMeasureView) modifierMeasureView->resetModifierMeasureView();
  if (auto* delegate = AppDelegate::shared()) {
    delegate->ownDefaults().set("PreferencesIsMeasuringModifierKey", PlistValue::boolean(false));
    delegate->ownDefaults().synchronize();
  }
}

void PModifierFlagDoublePressViewController::focusLeft() {
  if (modifierMeasureView && window() && window()->focusWidget() == modifierMeasureView) viewWillDisappear();
}

void PModifierFlagDoublePressViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  viewWillDisappear();
}

// ---- menus

int PModifierFlagDoublePressViewController::keyOfSubmenu(QMenu* menu, QAction* KeyRow::*item) const {
  for (int index = 1; index <= 9; ++index) {
    const QAction* a = rows_[static_cast<std::size_t>(index)].*item;
    if (a && a->menu() == menu) return index;
  }
  return 0;
}

QAction* PModifierFlagDoublePressViewController::windowOperationPresetMenuItemForType(int index) {
  if (!doublePressKey(index) || !row(index).popUp) return nullptr;
  KeyRow& r = row(index);
  if (!r.presetItem) {
    auto* submenu = new QMenu(r.popUp);
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { menuWillOpen(submenu); });
    r.presetItem = submenu->menuAction();
  }
  updatePresetItem(index);
  return r.presetItem;
}

void PModifierFlagDoublePressViewController::fillSubmenu(int index, QMenu* menu) {
  KeyRow& r = row(index);
  auto add = [&](const QString& title, std::int64_t tag, const QIcon& icon = {}) {
    QAction* a = menu->addAction(icon, title);
    DoublePressPopUpButton::setTag(a, tag);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a] { changeFamilyItem(a); });
    return a;
  };
  if (r.focusWindowItem && menu == r.focusWindowItem->menu()) {
    for (std::int64_t tag : {61, 62, 63, 64, 65, 0, 66, 67, 68, 69, 70}) {
      if (tag == 0) menu->addSeparator();
      else add(QString::fromStdString(focusWindowTitle(tag)), tag);
    }
  } else if (r.stageManagerItem && menu == r.stageManagerItem->menu()) {
    for (std::int64_t tag = 1001; tag <= 1015; ++tag) {
      if (tag == 1002 || tag == 1008 || tag == 1014) menu->addSeparator();
      add(QString::fromStdString(stageManagerTitle(tag)), tag);
    }
  } else if (menu == r.windowOperationItem->menu()) {
    for (const auto& e : windowOperationMenuEntries()) {
      if (e.tag == 0) {
        menu->addSeparator();
      } else if (e.tag == kCodePresetBase) {
        menu->addAction(windowOperationPresetMenuItemForType(index));
      } else {
        // Qt menus have no alternates: the Option and Command variants are items of their own.
        add(QString::fromStdString(MyMethod::windowOperationTitle(e.tag)), e.tag, operationIcon(e.tag));
      }
    }
  } else if (r.presetItem && menu == r.presetItem->menu()) {
    for (const PresetMenuEntry& e : presetMenuEntries(presetDict_["all"].toArray())) {
      if (e.tag == -1) {
        DoublePressPopUpButton::setTag(menu->addSeparator(), -1);
        continue;
      }
      QAction* a = menu->addAction(iconNamed("WindowOperationAllMenuItemTemplate"), QString::fromStdString(e.title));
      DoublePressPopUpButton::setTag(a, e.tag);
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, a] { changeModifierFlagDoublePressWindowOperationPresetItem(a); });
    }
    if (menu->actions().isEmpty()) DoublePressPopUpButton::setTag(menu->addAction(pageText(texts::kNoItem)), -3);
    DoublePressPopUpButton::setTag(menu->addSeparator(), -1);
    QAction* edit = menu->addAction(pageText(texts::kEdit));
    DoublePressPopUpButton::setTag(edit, -2);
    connect(edit, &QAction::triggered, this, [this] { showWindowOperationPresetItemList(); });
  }
}

void PModifierFlagDoublePressViewController::menuWillOpen(QMenu* menu) {
  auto* delegate = AppDelegate::shared();
  if (!delegate || !delegate->orvanLaunched) return;
  int index = 0;
  for (auto item :
       {&KeyRow::focusWindowItem, &KeyRow::windowOperationItem, &KeyRow::stageManagerItem, &KeyRow::presetItem}) {
    index = keyOfSubmenu(menu, item);
    if (index) break;
  }
  if (!index) return;
  if (menu->actions().isEmpty()) fillSubmenu(index, menu);
  KeyRow& r = row(index);
  const auto actions = menu->actions();
  if ((r.focusWindowItem && menu == r.focusWindowItem->menu()) ||
      (r.stageManagerItem && menu == r.stageManagerItem->menu())) {
    const std::int64_t chosen =
        DoublePressPopUpButton::tagOf(menu == r.focusWindowItem->menu() ? r.focusWindowItem : r.stageManagerItem);
    for (QAction* a : actions)
      if (!a->isSeparator()) a->setChecked(DoublePressPopUpButton::tagOf(a) == chosen);
  } else if (menu == r.windowOperationItem->menu()) {
    const std::int64_t chosen = DoublePressPopUpButton::tagOf(r.windowOperationItem);
    const auto entries = windowOperationMenuEntries();
    const std::vector<int> marks = windowOperationMarks(entries, chosen);
    // The submenu's items follow the catalogue one to one.
    for (int i = 0; i < actions.size() && i < static_cast<int>(marks.size()); ++i) {
      QAction* a = actions[i];
      if (a->isSeparator() || a == r.presetItem) continue;
      a->setChecked(marks[static_cast<std::size_t>(i)] != 0);
      QFont f = a->font();
      f.setItalic(marks[static_cast<std::size_t>(i)] == 2);  // a mixed mark: the chosen item's group
      a->setFont(f);
    }
  } else if (r.presetItem && menu == r.presetItem->menu()) {
    std::optional<std::int64_t> chosenIndex;
    const std::int64_t tag = DoublePressPopUpButton::tagOf(r.presetItem);
    if (tag > kCodePresetBase) {
      const auto& all = presetDict_["all"].toArray();
      for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]["presetAllID"].toInt() == tag - kCodePresetBase) {
          chosenIndex = static_cast<std::int64_t>(i);
          break;
        }
    }
    for (QAction* a : actions) {
      const std::int64_t t = DoublePressPopUpButton::tagOf(a);
      if (t >= 0 && !a->isSeparator()) a->setChecked(chosenIndex && *chosenIndex == t);
    }
  }
}

void PModifierFlagDoublePressViewController::changeModifierFlagDoublePress(int index) {
  if (!doublePressKey(index)) return;
  KeyRow& r = row(index);
  const bool anyFlag = modifierFlagDoublePressFocusWindowFlag || modifierFlagDoublePressWindowOperationItemFlag ||
                       modifierFlagDoublePressWindowOperationPresetItemFlag || modifierFlagDoublePressStageManagerFlag;
  std::int64_t n = r.popUp->selectedTag();
  if (modifierFlagDoublePressFocusWindowFlag) n = kCodeFocusWindowItem;
  else if (modifierFlagDoublePressWindowOperationItemFlag) n = kCodeWindowOperationItem;
  else if (modifierFlagDoublePressWindowOperationPresetItemFlag) n = kCodePresetBase;
  else if (modifierFlagDoublePressStageManagerFlag) n = kCodeStageManagerItem;

  bool skipToSeven = false;
  bool checked = false;
  if (!anyFlag && n == kCodeForgetFile) {
    forgetFile(index);
    checked = true;
  } else if (!anyFlag && n == kCodeNone) {
    r.beforeTag = 0;
    checked = true;
  }
  if (!checked) {
    if (r.beforeTag == 0) {
      if (const auto message = firstChoiceAlert(index, MyMethod::systemVersion(), hooks_.systemKeyUse())) {
        const auto answer = hooks_.runAlert({pageText(*message),
                                             pageText(texts::kAnywayInformative),
                                             {pageText(texts::kEnable), pageText(texts::kCancel)},
                                             {},
                                             false});
        if (answer.button != 0) {
          r.popUp->selectItemWithTag(kCodeNone);
          r.beforeTag = 0;
          writeCode(index, 0);
          updateOpenSettingButton(r.openSettingButton, 0);
          return;  // the flags stay set: the submenu handler sees the refusal
        }
      }
    }
    if (n == kCodeChooseFile) {
      skipToSeven = true;
    } else if (n == kCodeFile) {
      reselectFile(index);
    } else {
      r.beforeTag = r.popUp->selectedTag();
    }
  }
  const std::int64_t selected = r.popUp->selectedTag();
  if (!skipToSeven && (selected < 10 || (selected >= 50 && selected <= 56)))
    initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, r.windowOperationItem, r.presetItem,
                                               r.stageManagerItem);
  if (!anyFlag) {
    writeCode(index, r.popUp->selectedTag());
    updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
  }
  modifierFlagDoublePressFocusWindowFlag = modifierFlagDoublePressWindowOperationItemFlag =
      modifierFlagDoublePressWindowOperationPresetItemFlag = modifierFlagDoublePressStageManagerFlag = false;
  // The panel opens after the transient -2 is stored, and its answer writes the final code.
  if (skipToSeven) chooseFile(index);
}

void PModifierFlagDoublePressViewController::changeFamilyItem(QAction* sender) {
  if (!sender) return;
  QMenu* menu = qobject_cast<QMenu*>(sender->parent());
  int index = 0;
  bool* flag = nullptr;
  QAction* KeyRow::*family = nullptr;
  core::TextKey familyTitle;
  if ((index = keyOfSubmenu(menu, &KeyRow::focusWindowItem))) {
    flag = &modifierFlagDoublePressFocusWindowFlag;
    family = &KeyRow::focusWindowItem;
    familyTitle = texts::kFocusWindow;
  } else if ((index = keyOfSubmenu(menu, &KeyRow::windowOperationItem))) {
    flag = &modifierFlagDoublePressWindowOperationItemFlag;
    family = &KeyRow::windowOperationItem;
    familyTitle = texts::kWindowManagerSection;
  } else if ((index = keyOfSubmenu(menu, &KeyRow::stageManagerItem))) {
    flag = &modifierFlagDoublePressStageManagerFlag;
    family = &KeyRow::stageManagerItem;
    familyTitle = texts::kStageManagerSection;
  } else {
    return;
  }
  KeyRow& r = row(index);
  *flag = true;
  changeModifierFlagDoublePress(index);
  if (*flag) {
    *flag = false;
  } else {
    QAction* item = r.*family;
    const std::int64_t tag = DoublePressPopUpButton::tagOf(sender);
    DoublePressPopUpButton::setTag(item, tag);
    item->setText(joinedTitle(familyTitle, sender->text()));
    if (family == &KeyRow::windowOperationItem) item->setIcon(sender->icon());
    r.popUp->selectItem(item);
    r.beforeTag = tag;
    initializeModifierFlagDoublePressMenuItems(index, family == &KeyRow::focusWindowItem ? nullptr : r.focusWindowItem,
                                               family == &KeyRow::windowOperationItem ? nullptr : r.windowOperationItem,
                                               r.presetItem,
                                               family == &KeyRow::stageManagerItem ? nullptr : r.stageManagerItem);
  }
  writeCode(index, r.popUp->selectedTag());
  updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
}

void PModifierFlagDoublePressViewController::changeModifierFlagDoublePressWindowOperationPresetItem(QAction* sender) {
  auto* delegate = AppDelegate::shared();
  QMenu* menu = sender ? qobject_cast<QMenu*>(sender->parent()) : nullptr;
  const int index = menu ? keyOfSubmenu(menu, &KeyRow::presetItem) : 0;
  if (!index) {
    if (delegate) delegate->beep();
    return;
  }
  KeyRow& r = row(index);
  auto finish = [&] {
    writeCode(index, r.popUp->selectedTag());
    updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
  };
  modifierFlagDoublePressWindowOperationPresetItemFlag = true;
  changeModifierFlagDoublePress(index);
  if (modifierFlagDoublePressWindowOperationPresetItemFlag) {
    modifierFlagDoublePressWindowOperationPresetItemFlag = false;
    return finish();
  }
  const platform::PlistArray all = presetDict_["all"].toArray();
  const std::int64_t at = DoublePressPopUpButton::tagOf(sender);
  const QString title = sender->text();
  if (at < 0 || at >= static_cast<std::int64_t>(all.size())) {
    if (delegate) delegate->beep();
    return finish();
  }
  std::uint64_t id =
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, all[static_cast<std::size_t>(at)]["presetAllID"].toInt()));
  if (id == 0) {
    const auto free = freePresetId(all);
    if (!free) {
      if (delegate) delegate->beep();
      return finish();
    }
    id = *free;
    const PlistValue dict =
        PlistValue::dictionary(presetDictWithId(presetDict_.toDictionary(), static_cast<std::size_t>(at), id));
    pUDC().set("WindowOperationPresetDict", dict);
    pUDC().synchronize();
    setWindowOperationPresetDict(dict);
    if (delegate)
      delegate->center().post("ZentilePreferences.performSelectorInWindowOperationController",
                              std::to_string(delegate->orvanPreferencesPID()),
                              {{"selector", PlistValue::string("initializeUserDefaults:")},
                               {"sender", PlistValue::string("ZentilePreferences")}},
                              true);
  }
  const std::int64_t code = kCodePresetBase + static_cast<std::int64_t>(id);
  DoublePressPopUpButton::setTag(r.windowOperationItem, code);
  r.windowOperationItem->setText(joinedTitle(texts::kWindowManagerSection, title));
  r.windowOperationItem->setIcon(iconNamed("WOPresetAllTemplate"));
  r.popUp->selectItem(r.windowOperationItem);
  r.beforeTag = code;
  initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, nullptr, r.presetItem, r.stageManagerItem);
  finish();
}

void PModifierFlagDoublePressViewController::showWindowOperationPresetItemList() {
  // In the form Zentile's bridge reads (rectangles as records, the screen's in screen coordinates).
  requestPresetEditor(window());
}

// ---- files

std::optional<DoublePressFileSetting> PModifierFlagDoublePressViewController::askExecuteOrOpen(const QString& path,
                                                                                               bool inputOn) {
  const std::string p = path.toStdString();
  const DoublePressFileQuestion question = fileQuestionForPath(p);
  if (question == DoublePressFileQuestion::None) return DoublePressFileSetting{DoublePressFileForm::Open, p};
  const QFileInfo info(path);
  DoublePressPageHooks::Alert alert;
  const core::TextKey format =
      question == DoublePressFileQuestion::AppleScript ? texts::kAppleScriptQuestion : texts::kWorkflowQuestion;
  alert.message = QString::fromStdString(
      core::localizedFormat(format, {info.fileName().toStdString(), info.completeBaseName().toStdString()}));
  alert.informative = QString("%1: %2").arg(pageText(texts::kPath), path);
  alert.buttons = {pageText(texts::kExecute), pageText(texts::kOpen)};
  if (question == DoublePressFileQuestion::Workflow) {
    alert.checkBoxTitle = pageText(texts::kWorkflowInput);
    alert.checkBoxOn = inputOn;
  }
  const auto answer = hooks_.runAlert(alert);
  if (answer.button != 0) return DoublePressFileSetting{DoublePressFileForm::Open, p};
  if (question == DoublePressFileQuestion::AppleScript)
    return DoublePressFileSetting{DoublePressFileForm::AppleScript, p};
  return DoublePressFileSetting{
      answer.checkBoxOn ? DoublePressFileForm::WorkflowWithInput : DoublePressFileForm::Workflow, p};
}

void PModifierFlagDoublePressViewController::chooseFile(int index) {
  KeyRow& r = row(index);
  QString folder = "/usr/share/applications";
  if (r.shownFile) {
    const QFileInfo info(QString::fromStdString(r.shownFile->path));
    if (info.exists()) folder = info.absolutePath();
  }
  QPointer<PModifierFlagDoublePressViewController> alive(this);
  hooks_.openPanel(folder, [alive, index](std::optional<QString> chosen) {
    if (!alive) return;
    auto* self = alive.data();
    KeyRow& r = self->row(index);
    if (!chosen) {
      if (!r.popUp->selectItemWithTag(r.beforeTag)) r.popUp->selectItemWithTag(kCodeNone);
    } else if (auto file = self->askExecuteOrOpen(*chosen, false)) {
      self->pUDC().set(doublePressFileKey(index),
                       PlistValue::string(storedDoublePressFile(*file, self->hooks_.homeDirectory())));
      self->showFile(index, file);
      r.popUp->selectItem(r.fileItem);
      self->initializeModifierFlagDoublePressMenuItems(index, r.focusWindowItem, r.windowOperationItem, r.presetItem,
                                                       r.stageManagerItem);
      r.beforeTag = kCodeFile;
    }
    self->writeCode(index, r.popUp->selectedTag());
    self->updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
  });
}

void PModifierFlagDoublePressViewController::reselectFile(int index) {
  KeyRow& r = row(index);
  if (!r.shownFile) return;
  const DoublePressFileSetting shown = *r.shownFile;
  const QString path = QString::fromStdString(shown.path);
  const QFileInfo info(path);
  if (info.exists()) {
    if (fileQuestionForPath(shown.path) != DoublePressFileQuestion::None) {
      const auto file = askExecuteOrOpen(path, shown.form == DoublePressFileForm::WorkflowWithInput);
      pUDC().set(doublePressFileKey(index), PlistValue::string(storedDoublePressFile(*file, hooks_.homeDirectory())));
      showFile(index, file);
      r.popUp->selectItem(r.fileItem);
    }
    r.beforeTag = kCodeFile;
    return;
  }
  hooks_.runAlert({QString::fromStdString(core::localizedFormat(texts::kNoExist, {info.fileName().toStdString()})),
                   QString("%1: %2").arg(pageText(texts::kPath), path),
                   {pageText(texts::kOK)},
                   {},
                   false});
  showFile(index, std::nullopt);
  if (r.beforeTag == kCodeFile) {
    r.popUp->selectItemWithTag(kCodeNone);
    r.beforeTag = 0;
  } else if (!r.popUp->selectItemWithTag(r.beforeTag)) {
    r.popUp->selectItemWithTag(kCodeNone);
  }
  writeCode(index, r.popUp->selectedTag());
  pUDC().set(doublePressFileKey(index), PlistValue::string(""));
  updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
  // The user chooses anew.
  QPointer<DoublePressPopUpButton> popUp(r.popUp);
  platform::runtime().async([popUp] {
    if (popUp && popUp->isVisible()) popUp->showMenu();
  });
}

void PModifierFlagDoublePressViewController::forgetFile(int index) {
  KeyRow& r = row(index);
  showFile(index, std::nullopt);
  if (r.beforeTag == kCodeFile) {
    r.popUp->selectItemWithTag(kCodeNone);
    r.beforeTag = 0;
  } else if (!r.popUp->selectItemWithTag(r.beforeTag)) {
    // The accepted code is a special item's: it stays selected.
    for (QAction* a : {r.focusWindowItem, r.windowOperationItem, r.stageManagerItem})
      if (a && DoublePressPopUpButton::tagOf(a) == r.beforeTag) r.popUp->selectItem(a);
  }
  writeCode(index, r.popUp->selectedTag());
  pUDC().set(doublePressFileKey(index), PlistValue::string(""));
  updateOpenSettingButton(r.openSettingButton, r.popUp->selectedTag());
}

}  // namespace preferences
