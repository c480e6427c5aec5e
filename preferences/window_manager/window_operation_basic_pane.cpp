#include "preferences/window_manager/window_operation_basic_pane.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "core/localization.h"
#include "platform/runtime.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {
QString windowOperationBasicText(const core::TextKey& key) {
  return QString::fromStdString(core::localizedString(key));
}

// The visible area of the screen `window` is on, else of the primary screen; empty without one.
QRect basicPaneVisibleFrame(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  QRect visible = screen ? screen->availableGeometry() : QRect();
  if (visible.isEmpty() && QGuiApplication::primaryScreen())
    visible = QGuiApplication::primaryScreen()->availableGeometry();
  return visible;
}

// The menu bar with the operations menu's item: a strip, a few status items and the item's tiles.
QPixmap basicPaneMenuBarPicture() {
  QPixmap pixmap(220, 28);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath strip;
  strip.addRoundedRect(QRectF(0.5, 0.5, 219, 27), 6, 6);
  p.fillPath(strip, QColor(0x2c, 0x2c, 0x2e));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8e, 0x8e, 0x93));
  for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(100 + i * 22, 9, 10, 10));
  // Two window tiles side by side: the operations menu's mark.
  p.setBrush(QColor(0x00, 0x7a, 0xff));
  p.drawRoundedRect(QRectF(172, 7, 10, 14), 2, 2);
  p.drawRoundedRect(QRectF(184, 7, 10, 14), 2, 2);
  return pixmap;
}

int basicPaneTitleBarHeight() {
  const AppDelegate* delegate = AppDelegate::shared();
  return delegate ? static_cast<int>(delegate->preferencesWindowTitleBarHeight) : 36;
}
}  // namespace

std::optional<int> windowTopKeepingSheetOnScreen(const QRect& windowFrame, const QRect& sheetFrame,
                                                 const QRect& visibleFrame) {
  if (visibleFrame.isEmpty()) return std::nullopt;
  const int sheetBottom = sheetFrame.y() + sheetFrame.height();
  const int visibleBottom = visibleFrame.y() + visibleFrame.height();
  if (sheetBottom <= visibleBottom) return std::nullopt;
  return std::max(windowFrame.y() - (sheetBottom - visibleBottom), visibleFrame.y());
}

PWOBasicViewController::PWOBasicViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOBasicViewController", std::move(title), parent) {
  setDescription(windowOperationBasicText(texts::kMarginDescription));
  addMarginGroup();
  addHotKeyGroup();
  addFitGroup();
  connect(shortCutListButton, &QPushButton::clicked, this, [this] { sheetShortCutList(); });
  connect(menuItemListButton, &QPushButton::clicked, this, [this] { sheetMenuItemList(); });
}

// The margin's switch, its value and whether maximising keeps it.
void PWOBasicViewController::addMarginGroup() {
  auto& store = pUDC();
  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(16, 12, 16, 12);
  groupLayout->setSpacing(10);
  contentLayout()->insertWidget(0, group);

  auto* margin = new QCheckBox(windowOperationBasicText(texts::kMarginSwitch), group);
  margin->setObjectName("checkWindowOperationMargin");
  SettingBinding::bindChecked(margin, store, Setting::FlagWindowOperationMargin);
  groupLayout->addWidget(margin);

  // Label, step buttons around the slider, number field with its stepper, unit.
  auto* row = new QWidget(group);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(24, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->addWidget(new QLabel(windowOperationBasicText(texts::kMarginValue), row), 0, 0);
  marginDecrease = new PSliderButton(row);
  marginDecrease->setText(QStringLiteral("−"));
  marginDecrease->setObjectName("marginDecrease");
  marginSlider = new PSlider(row);
  marginSlider->setObjectName("marginSlider");
  marginSlider->setDoubleRange(0, 100, 0);
  marginSlider->setMinimumWidth(220);
  marginSlider->unit = windowOperationBasicText(texts::kPoints);
  marginIncrease = new PSliderButton(row);
  marginIncrease->setText(QStringLiteral("+"));
  marginIncrease->setObjectName("marginIncrease");
  for (PSliderButton* b : {marginDecrease, marginIncrease}) {
    b->slider = marginSlider;
    b->step.increment = 1;
    b->step.shiftIncrement = 10;
  }
  marginIncrease->step.increase = true;
  marginStepper = new PStepper(row);
  marginStepper->setObjectName("marginStepper");
  marginStepper->setRange(0, 100);
  marginStepper->setDecimals(0);
  marginStepper->setDefaultIncrement(1);
  marginStepper->unit = marginSlider->unit;
  marginStepper->slider = marginSlider;
  marginStepper->setMinimumWidth(80);
  marginStepper->setAlignment(Qt::AlignRight);
  grid->addWidget(marginDecrease, 0, 1);
  grid->addWidget(marginSlider, 0, 2);
  grid->addWidget(marginIncrease, 0, 3);
  grid->addWidget(marginStepper, 0, 4);
  grid->addWidget(new QLabel(marginSlider->unit, row), 0, 5);
  grid->setColumnStretch(6, 1);
  groupLayout->addWidget(row);
  SettingBinding::bindValue(marginSlider, store, Setting::WindowOperationMargin);
  SettingBinding::bindValue(marginStepper, store, Setting::WindowOperationMargin);

  auto* excludingBox = new QWidget(group);
  auto* excludingMaximize = new QCheckBox(windowOperationBasicText(texts::kMarginExcludingMaximize), excludingBox);
  auto* excludingRow = new QHBoxLayout(excludingBox);
  excludingRow->setContentsMargins(24, 0, 0, 0);
  excludingRow->addWidget(excludingMaximize);
  SettingBinding::bindChecked(excludingMaximize, store, Setting::FlagWindowOperationMarginExcludingMaximize);
  groupLayout->addWidget(excludingBox);

  // The margin's controls follow its switch.
  SettingBinding::bindEnabled(row, store, Setting::FlagWindowOperationMargin);
  SettingBinding::bindEnabled(excludingBox, store, Setting::FlagWindowOperationMargin);
}

// The operations menu's hot key, the lists of every operation's key and of the menu's items, and
// the menu's own icon in the panel.
void PWOBasicViewController::addHotKeyGroup() {
  auto& store = pUDC();
  auto* hotKeys = new QFrame(this);
  hotKeys->setObjectName("settingsGroup");
  auto* hotKeyGrid = new QGridLayout(hotKeys);
  hotKeyGrid->setContentsMargins(16, 12, 16, 12);
  windowOperationContextMenuHotKey = new ui::ShortcutRecorder(hotKeys);
  windowOperationContextMenuHotKey->setObjectName("windowOperationContextMenuHotKey");
  tieToHotKeyRow(windowOperationContextMenuHotKey, "windowOperationContextMenu");
  windowOperationContextMenuHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  windowOperationContextMenuHotKey->setMinimumWidth(160);
  initializeShortcutRecorder(windowOperationContextMenuHotKey);
  auto* contextMenuCheck = makeShortCutCheckBox(windowOperationContextMenuHotKey,
                                                windowOperationBasicText(texts::kContextMenuHotKey), hotKeys);
  QWidget::setTabOrder(contextMenuCheck, windowOperationContextMenuHotKey);
  hotKeyGrid->addWidget(contextMenuCheck, 0, 0);
  hotKeyGrid->addWidget(windowOperationContextMenuHotKey, 0, 1);
  shortCutListButton = new QPushButton(windowOperationBasicText(texts::kShortCutListButton), hotKeys);
  shortCutListButton->setObjectName("shortCutListButton");
  QWidget::setTabOrder(windowOperationContextMenuHotKey, shortCutListButton);
  hotKeyGrid->addWidget(shortCutListButton, 1, 0, 1, 2, Qt::AlignLeft);
  // The operations menu's items: hidden until the page has a maker of their list.
  menuItemListButton = new QPushButton(windowOperationBasicText(texts::kMenuItemListButton), hotKeys);
  menuItemListButton->setObjectName("menuItemListButton");
  menuItemListButton->setVisible(false);
  QWidget::setTabOrder(shortCutListButton, menuItemListButton);
  hotKeyGrid->addWidget(menuItemListButton, 2, 0, 1, 2, Qt::AlignLeft);
  hotKeyGrid->setColumnStretch(0, 1);
  // The operations menu as an icon of its own in the panel too, with its picture.
  checkWindowOperationContextMenuShowInMenuBar =
      new QCheckBox(windowOperationBasicText(texts::kContextMenuShowInMenuBar), hotKeys);
  checkWindowOperationContextMenuShowInMenuBar->setObjectName("checkWindowOperationContextMenuShowInMenuBar");
  SettingBinding::bindChecked(checkWindowOperationContextMenuShowInMenuBar, store,
                              SettingKey::named("FlagWindowOperationContextMenuShowInMenuBar"));
  windowOperationContextMenuShowInMenuBarImageView = new QLabel(hotKeys);
  windowOperationContextMenuShowInMenuBarImageView->setObjectName("windowOperationContextMenuShowInMenuBarImageView");
  windowOperationContextMenuShowInMenuBarImageView->setPixmap(basicPaneMenuBarPicture());
  windowOperationContextMenuShowInMenuBarImageView->setGraphicsEffect(
      new QGraphicsOpacityEffect(windowOperationContextMenuShowInMenuBarImageView));
  hotKeyGrid->addWidget(checkWindowOperationContextMenuShowInMenuBar, 3, 0, 1, 2);
  hotKeyGrid->addWidget(windowOperationContextMenuShowInMenuBarImageView, 4, 0, 1, 2, Qt::AlignLeft);
  // The key equivalents the menu's numbers announce.
  checkWindowOperationContextMenuNumberShortCut =
      new QCheckBox(windowOperationBasicText(texts::kContextMenuNumberShortCut), hotKeys);
  checkWindowOperationContextMenuNumberShortCut->setObjectName("checkWindowOperationContextMenuNumberShortCut");
  SettingBinding::bindChecked(checkWindowOperationContextMenuNumberShortCut, store,
                              SettingKey::named("FlagWindowOperationContextMenuNumberShortCut"));
  hotKeyGrid->addWidget(checkWindowOperationContextMenuNumberShortCut, 5, 0, 1, 2);
  QPointer<PWOBasicViewController> alive(this);
  bindings_.push_back(store.bind("values.FlagWindowOperationContextMenuShowInMenuBar", [alive](const PlistValue& v) {
    if (alive) alive->setFlagWindowOperationContextMenuShowInMenuBar(v.toBool());
  }));
  setFlagWindowOperationContextMenuShowInMenuBar(store.boolForKey("FlagWindowOperationContextMenuShowInMenuBar"));
  contentLayout()->insertWidget(1, hotKeys);
}

// When a window snapped by dragging fits the windows beside it; the description of toggling the
// fit during a drag shows only while it can matter.
void PWOBasicViewController::addFitGroup() {
  auto& store = pUDC();
  windowOperationFitView = new QFrame(this);
  windowOperationFitView->setObjectName("settingsGroup");
  auto* fitGrid = new QGridLayout(windowOperationFitView);
  fitGrid->setContentsMargins(16, 12, 16, 12);
  auto* fit = new QCheckBox(windowOperationBasicText(texts::kFitSwitch), windowOperationFitView);
  fit->setObjectName("checkWindowOperationFit");
  SettingBinding::bindChecked(fit, store, Setting::FlagWindowOperationFit);
  fitGrid->addWidget(fit, 0, 0, 1, 2);
  fitGrid->addWidget(new QLabel(windowOperationBasicText(texts::kFitWindowSnap), windowOperationFitView), 1, 0);
  windowOperationFitWindowSnapPopUpButton = new QComboBox(windowOperationFitView);
  windowOperationFitWindowSnapPopUpButton->setObjectName("windowOperationFitWindowSnapPopUpButton");
  windowOperationFitWindowSnapPopUpButton->addItem(windowOperationBasicText(texts::kFitWindowSnapNever), 0);
  windowOperationFitWindowSnapPopUpButton->addItem(windowOperationBasicText(texts::kFitWindowSnapAtStart), 1);
  windowOperationFitWindowSnapPopUpButton->addItem(windowOperationBasicText(texts::kFitWindowSnapToggled), 2);
  fitGrid->addWidget(windowOperationFitWindowSnapPopUpButton, 1, 1);
  windowOperationFitWindowSnapDescriptionTextField =
      new QLabel(windowOperationBasicText(texts::kFitWindowSnapDescription), windowOperationFitView);
  windowOperationFitWindowSnapDescriptionTextField->setWordWrap(true);
  windowOperationFitWindowSnapDescriptionTextField->setForegroundRole(QPalette::PlaceholderText);
  fitGrid->addWidget(windowOperationFitWindowSnapDescriptionTextField, 2, 0, 1, 3);
  fitGrid->setColumnStretch(2, 1);
  contentLayout()->insertWidget(2, windowOperationFitView);
  QPointer<QComboBox> fitPopUp(windowOperationFitWindowSnapPopUpButton);
  QPointer<QLabel> fitDescription(windowOperationFitWindowSnapDescriptionTextField);
  const auto descriptionHidden = std::make_shared<TagIsOneValueTransformer>(std::vector<double>{0}, false);
  auto showFit = [fitPopUp, fitDescription, descriptionHidden](const PlistValue& v) {
    if (fitPopUp) {
      const int at = fitPopUp->findData(static_cast<int>(v.toInt()));
      const QSignalBlocker block(fitPopUp);
      fitPopUp->setCurrentIndex(at < 0 ? 1 : at);
    }
    const auto hidden = descriptionHidden->transformedValue(v);
    if (fitDescription) fitDescription->setHidden(hidden && hidden->toBool());
  };
  showFit(store.object("TagWindowOperationFitWindowSnap"));
  bindings_.push_back(store.bind("values.TagWindowOperationFitWindowSnap", showFit));
  connect(windowOperationFitWindowSnapPopUpButton, &QComboBox::activated, this, [this] {
    pUDC().set("TagWindowOperationFitWindowSnap",
               PlistValue::integer(windowOperationFitWindowSnapPopUpButton->currentData().toInt()));
  });
}

PWOShortCutListViewController* PWOBasicViewController::sheetShortCutList() {
  auto* list = new PWOShortCutListViewController;
  QRect visible = basicPaneVisibleFrame(window());
  visible.setHeight(visible.height() - basicPaneTitleBarHeight());
  list->beginSheet(window());
  // The screen bounds the sheet; within it, the sheet keeps the size it opened at.
  if (!visible.isEmpty() && list->sheetWindow())
    list->sheetWindow()->resize(list->sheetWindow()->size().boundedTo(visible.size()));
  return list;
}

void PWOBasicViewController::setFlagWindowOperationContextMenuShowInMenuBar(bool on) {
  if (showInMenuBarKnown_ && on == showInMenuBar_) return;
  showInMenuBarKnown_ = true;
  showInMenuBar_ = on;
  menuBarImageAlpha_ = on ? 1.0 : 0.25;
  if (auto* effect =
          qobject_cast<QGraphicsOpacityEffect*>(windowOperationContextMenuShowInMenuBarImageView->graphicsEffect()))
    effect->setOpacity(menuBarImageAlpha_);
}

void PWOBasicViewController::setMenuItemListMaker(std::function<PWOMenuItemListSheet*()> maker) {
  makeMenuItemList_ = std::move(maker);
  menuItemListButton->setVisible(static_cast<bool>(makeMenuItemList_));
}

PWOMenuItemListSheet* PWOBasicViewController::sheetMenuItemList() {
  if (!makeMenuItemList_) return nullptr;
  PWOMenuItemListSheet* list = makeMenuItemList_();
  if (!list) return nullptr;
  const QRect visible = basicPaneVisibleFrame(window());
  const int titleBar = basicPaneTitleBarHeight();
  const int visibleHeight = visible.height() - titleBar;
  const int windowHeight = (window() ? window()->frameGeometry().height() : 0) - titleBar;
  if (!visible.isEmpty() && visibleHeight > 0) list->menuItemListHeight = visibleHeight;
  if (windowHeight > 0) list->menuItemListMinHeight = windowHeight;
  list->initializeArrangement();
  list->beginSheet(window());
  if (QWidget* sheet = list->sheetWindow()) {
    if (list->menuItemListMinHeight > 0) sheet->setMinimumHeight(list->menuItemListMinHeight);
    if (list->menuItemListHeight > 0) sheet->resize(sheet->width(), list->menuItemListHeight);
    // The page hears the sheet's resizes, as a window delegate would.
    menuItemListSheet_ = sheet;
    sheet->installEventFilter(this);
    menuItemListSheetDidResize();
  }
  return list;
}

bool PWOBasicViewController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menuItemListSheet_ && event->type() == QEvent::Resize) menuItemListSheetDidResize();
  return PShortCutViewController::eventFilter(watched, event);
}

void PWOBasicViewController::menuItemListSheetDidResize() {
  QWidget* settingsWindow = window();
  if (!menuItemListSheet_ || !settingsWindow || settingsWindow == menuItemListSheet_) return;
  const auto top = windowTopKeepingSheetOnScreen(settingsWindow->frameGeometry(), menuItemListSheet_->frameGeometry(),
                                                 basicPaneVisibleFrame(settingsWindow));
  if (!top) return;
  // On this desktop the sheet is a window of its own: it goes up with the settings window, as a
  // sheet hanging from it would.
  const int rise = *top - settingsWindow->frameGeometry().y();
  settingsWindow->move(settingsWindow->frameGeometry().x(), *top);
  menuItemListSheet_->move(menuItemListSheet_->frameGeometry().x(), menuItemListSheet_->frameGeometry().y() + rise);
}

std::optional<bool> PWOBasicViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                      std::int32_t keyCode,
                                                                      platform::ModifierFlags flags) {
  // The operations menu's key: without modifier keys only a function key.
  if (&recorder == windowOperationContextMenuHotKey) return functionKeyAllowsNoModifiers(keyCode, flags);
  return true;
}

void PWOBasicViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the item list's button is, once the window has laid the page out.
  QPointer<PWOBasicViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive || !alive->menuItemListButton->isVisible()) return;
    const QPoint at = alive->menuItemListButton->mapTo(alive->window(), alive->menuItemListButton->rect().center());
    qCDebug(lcPreferences).nospace() << "window operation basic menuItemListButton in window at " << at.x() << " "
                                     << at.y();
  });
}

}  // namespace preferences
