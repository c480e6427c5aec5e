#include "preferences/framework/key_assign_view.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "core/keys/key_notation.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/key_display_notation.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "ui/shortcut_recorder.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString keyAssignText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

struct KeyRow {
  std::int32_t keyCode;
  const char* string;  // nullptr: the localised Space
  const char* equivalent;
};

// clang-format off
constexpr KeyRow kKeyAssignRows[] = {
    {36, "↩", "↩"}, {48, "⇥", "⇥"}, {49, nullptr, " "}, {51, "⌫", "⌫"}, {52, "⌅", "⌅"}, {76, "⌅", "⌅"},
    {71, "⌧", "⌧"},
    {65, "Pad .", "."}, {67, "Pad *", "*"}, {69, "Pad +", "+"}, {75, "Pad /", "/"}, {78, "Pad -", "-"},
    {81, "Pad =", "="}, {95, "Pad ,", ","},
    {82, "Pad 0", "0"}, {83, "Pad 1", "1"}, {84, "Pad 2", "2"}, {85, "Pad 3", "3"}, {86, "Pad 4", "4"},
    {87, "Pad 5", "5"}, {88, "Pad 6", "6"}, {89, "Pad 7", "7"}, {91, "Pad 8", "8"}, {92, "Pad 9", "9"},
    {122, "F1", "\uF704"}, {120, "F2", "\uF705"}, {99, "F3", "\uF706"}, {118, "F4", "\uF707"}, {96, "F5", "\uF708"},
    {97, "F6", "\uF709"}, {98, "F7", "\uF70A"}, {100, "F8", "\uF70B"}, {101, "F9", "\uF70C"}, {109, "F10", "\uF70D"},
    {103, "F11", "\uF70E"}, {111, "F12", "\uF70F"}, {105, "F13", "\uF710"}, {107, "F14", "\uF711"},
    {113, "F15", "\uF712"}, {106, "F16", "\uF713"}, {64, "F17", "\uF714"}, {79, "F18", "\uF715"},
    {80, "F19", "\uF716"}, {90, "F20", "\uF717"},
    {114, "?", "\uF746"}, {115, "↖", "↖"}, {116, "⇞", "⇞"}, {117, "⌦", "⌦"}, {119, "↘", "↘"}, {121, "⇟", "⇟"},
    {123, "←", "←"}, {124, "→", "→"}, {125, "↓", "↓"}, {126, "↑", "↑"},
};
// clang-format on

QString keyAssignSpaceText() { return keyAssignText(texts::kSpaceKey); }

}  // namespace

std::optional<KeyAssignKey> keyAssignKeyForKeyCode(std::int32_t keyCode) {
  if (keyCode < 0 || keyCode == platform::kVK_Escape) return std::nullopt;
  for (const KeyRow& row : kKeyAssignRows) {
    if (row.keyCode != keyCode) continue;
    return KeyAssignKey{row.string ? std::string(row.string) : keyAssignSpaceText().toStdString(), row.equivalent};
  }
  // Any other key: what it types without modifier keys, shown upper-cased.
  const std::string typed = MyMethod::keyGlyphForKeyCode(keyCode);
  if (typed.empty()) return std::nullopt;
  return KeyAssignKey{QString::fromStdString(typed).toUpper().toStdString(), typed};
}

std::int32_t keyAssignKeyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_7) return platform::kVK_ANSI_Keypad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_8: return platform::kVK_ANSI_Keypad8;
      case Qt::Key_9: return platform::kVK_ANSI_Keypad9;
      case Qt::Key_Period: return platform::kVK_ANSI_KeypadDecimal;
      case Qt::Key_Asterisk: return platform::kVK_ANSI_KeypadMultiply;
      case Qt::Key_Plus: return platform::kVK_ANSI_KeypadPlus;
      case Qt::Key_Slash: return platform::kVK_ANSI_KeypadDivide;
      case Qt::Key_Minus: return platform::kVK_ANSI_KeypadMinus;
      case Qt::Key_Equal: return platform::kVK_ANSI_KeypadEquals;
      case Qt::Key_Comma: return 95;
      case Qt::Key_Enter: return platform::kVK_ANSI_KeypadEnter;
      case Qt::Key_Clear: return platform::kVK_ANSI_KeypadClear;
      default: break;
    }
  }
  // The main Enter (next to the letters) is 52 where the keyboard has one; Qt names both Enter.
  return ui::virtualKeyCodeForQtKey(qtKey);
}

std::string heldModifierGlyphs(platform::ModifierFlags flags) {
  std::string text;
  if (flags & platform::kModifierControl) text += "⌃";
  if (flags & platform::kModifierOption) text += "⌥";
  if (flags & platform::kModifierShift) text += "⇧";
  if (flags & platform::kModifierCommand) text += "⌘";
  return platform::keyNotationForDisplay(text);
}

bool isControlClick(platform::ModifierFlags flags) {
  // Shift, Option, Command and every higher bit off; the bits below Shift do not count.
  const platform::ModifierFlags relevant = flags & ~platform::ModifierFlags{platform::kModifierShift - 1};
  return relevant == platform::kModifierControl;
}

QString restoreDefaultMenuTitle(const std::optional<settings::KeyAssignRecord>& registered) {
  const QString restore = keyAssignText(texts::kRestoreDefault);
  if (!registered) return restore;
  const QString shown = registered->keyCode == 49
                            ? keyAssignSpaceText()
                            : QString::fromStdString(platform::keyNotationForDisplay(registered->string));
  if (!registered->isAssigned() && shown.isEmpty())
    return QStringLiteral("%1: %2").arg(restore, keyAssignText(texts::kNone));
  if (shown.isEmpty()) return restore;
  if (shown.size() == 1) return QStringLiteral("%1: ‘ %2 ’").arg(restore, shown);
  return QStringLiteral("%1: “%2”").arg(restore, shown);
}

// ---------------------------------------------------------------- PKeyAssignView

PKeyAssignView::PKeyAssignView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  setToolTip(keyAssignText(texts::kKeyAssignTooltip));
  setMinimumSize(64, 22);
  keyTextField = new QLabel(this);
  keyTextField->setAlignment(Qt::AlignCenter);
  keyTextField->setFocusPolicy(Qt::NoFocus);
  keyTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
  cautionImageView = new QLabel(this);
  cautionImageView->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  cautionImageView->setToolTip(keyAssignText(texts::kKeyAssignCaution));
  cautionImageView->setFocusPolicy(Qt::NoFocus);
  cautionImageView->hide();
  clearButton = new QToolButton(this);
  clearButton->setObjectName("clearButton");
  clearButton->setAutoRaise(true);
  clearButton->setFocusPolicy(Qt::NoFocus);
  clearButton->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  clearButton->setIconSize(QSize(12, 12));
  clearButton->setToolTip(keyAssignText(texts::kKeyAssignClear));
  clearButton->hide();
  connect(clearButton, &QToolButton::clicked, this, [this] { clearKeyAssign(); });
  popUpContextMenu = [](QMenu* menu, const QPoint& at) { menu->exec(at); };
  keyTextField->setText(keyAssignString());
  layoutParts();
}

PKeyAssignView::~PKeyAssignView() = default;

platform::SettingsStore& PKeyAssignView::store() const { return store_ ? *store_ : PViewController::pUDC(); }

void PKeyAssignView::setUserDefaultsKeyString(const std::string& key, platform::SettingsStore* store) {
  userDefaultsKey_ = key;
  store_ = store;
  binding_.reset();
  if (key.empty()) return;
  setKeyAssignDict(settings::KeyAssignRecord::fromPlist(this->store().object(key)));
  QPointer<PKeyAssignView> alive(this);
  binding_ = this->store().observe(key, [alive](const std::string&, const PlistValue& value) {
    if (alive) alive->setKeyAssignDict(settings::KeyAssignRecord::fromPlist(value));
  });
}

void PKeyAssignView::setKeyAssignDict(const settings::KeyAssignRecord& record) {
  record_ = record;
  // While capturing, the field keeps showing what it shows (held modifier keys or the old key).
  if (!isCapturing()) keyTextField->setText(keyAssignString());
  emit keyAssignStringChanged();
  update();
}

QString PKeyAssignView::keyAssignString() const {
  if (record_.keyCode == 49) return keyAssignSpaceText();
  // The stored string keeps its glyph (Home is "↖"); the field names it as the desktop does.
  return QString::fromStdString(platform::keyNotationForDisplay(record_.string));
}

std::optional<settings::KeyAssignRecord> PKeyAssignView::registeredDefault() const {
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultKeyAssignDictList();
  const auto it = defaults.find(userDefaultsKey_);
  if (it == defaults.end()) return std::nullopt;
  return settings::KeyAssignRecord::fromPlist(it->second);
}

void PKeyAssignView::updateUserDefaults() {
  if (userDefaultsKey_.empty()) return;
  const auto registered = registeredDefault();
  // Space shows in the user's language: any Space is the default Space.
  if (registered && (*registered == record_ || (registered->keyCode == 49 && record_.keyCode == 49)))
    store().remove(userDefaultsKey_);
  else store().set(userDefaultsKey_, record_.toPlist());
}

void PKeyAssignView::clearKeyAssign() {
  setKeyAssignDict(settings::KeyAssignRecord::unassigned());
  updateUserDefaults();
  if (isCapturing()) clearFocus();
}

void PKeyAssignView::restoreDefault(bool fromMenu) {
  if (userDefaultsKey_.empty()) return;
  if (!fromMenu) {
    store().remove(userDefaultsKey_);
    return;
  }
  if (const auto registered = registeredDefault(); delegate && registered) {
    if (!delegate->shouldKeyAssign(this, registered->keyCode, registered->string)) return;
  }
  store().remove(userDefaultsKey_);
  store().synchronize();
  setKeyAssignDict(settings::KeyAssignRecord::fromPlist(store().object(userDefaultsKey_)));
  if (isCapturing()) clearFocus();
}

bool PKeyAssignView::showRestoreDefaultContextualMenu(platform::ModifierFlags flags, bool rightButton,
                                                      const QPoint& globalPos) {
  if (!rightButton && !isControlClick(flags)) return false;
  if (userDefaultsKey_.empty()) return false;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  QMenu menu(this);
  QFont font = menu.font();
  font.setPointSizeF(12);
  menu.setFont(font);
  QAction* item = menu.addAction(restoreDefaultMenuTitle(registeredDefault()));
  connect(item, &QAction::triggered, this, [this] { restoreDefault(true); });
  popUpContextMenu(&menu, globalPos);
  // The keys held may have changed while the menu was open.
  flagsChanged(ui::modifierFlagsForQtModifiers(QApplication::queryKeyboardModifiers()));
  return true;
}

bool PKeyAssignView::performKeyEquivalent(std::int32_t keyCode, platform::ModifierFlags flags) {
  if (!isCapturing()) return false;
  if (keyCode == platform::kVK_Escape) {
    clearFocus();
    return true;
  }
  if (flags & platform::kModifierShortcutMask) {
    AppDelegate::shared()->beep();
    return true;
  }
  const auto key = keyAssignKeyForKeyCode(keyCode);
  if (!key) return false;
  if (delegate && !delegate->shouldKeyAssign(this, keyCode, key->string)) return true;
  setKeyAssignDict(settings::KeyAssignRecord{keyCode, key->equivalent, key->string});
  updateUserDefaults();
  clearFocus();
  return true;
}

void PKeyAssignView::flagsChanged(platform::ModifierFlags flags) {
  if (!isCapturing()) return;
  const std::string held = heldModifierGlyphs(flags);
  if (held.empty()) {
    keyTextField->setText(keyAssignString());
    cautionImageView->hide();
  } else {
    keyTextField->setText(QString::fromStdString(held));
    cautionImageView->show();
  }
  update();
}

void PKeyAssignView::endCapture() {
  keyTextField->setText(keyAssignString());
  cautionImageView->hide();
  clearButton->hide();
  setToolTip(keyAssignText(texts::kKeyAssignTooltip));
  update();
}

void PKeyAssignView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  qCDebug(lcPreferences).nospace() << "key field " << qUtf8Printable(objectName()) << " takes keys";
  flagsChanged(ui::modifierFlagsForQtModifiers(QApplication::queryKeyboardModifiers()));
  clearButton->setVisible(record_.isAssigned());
  setToolTip(QString());
  update();
}

void PKeyAssignView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  endCapture();
}

void PKeyAssignView::mousePressEvent(QMouseEvent* event) {
  const platform::ModifierFlags flags = ui::modifierFlagsForQtModifiers(event->modifiers());
  if (showRestoreDefaultContextualMenu(flags, event->button() == Qt::RightButton, event->globalPosition().toPoint())) {
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
  event->accept();
}

bool PKeyAssignView::event(QEvent* event) {
  // Tab is a key to assign while capturing, not the way to the next control.
  if (event->type() == QEvent::KeyPress && isCapturing()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

namespace {
platform::ModifierFlags flagOfModifierKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift: return platform::kModifierShift;
    case Qt::Key_Control: return platform::kModifierControl;
    case Qt::Key_Alt: return platform::kModifierOption;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return platform::kModifierCommand;
    default: return 0;
  }
}
}  // namespace

void PKeyAssignView::keyPressEvent(QKeyEvent* event) {
  const platform::ModifierFlags flags = ui::modifierFlagsForQtModifiers(event->modifiers());
  if (const platform::ModifierFlags modifier = flagOfModifierKey(event->key())) {
    flagsChanged(flags | modifier);
    return event->accept();
  }
  const int qtKey = event->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event->key();
  if (performKeyEquivalent(keyAssignKeyCodeForQtKey(qtKey, event->modifiers()), flags)) return event->accept();
  QWidget::keyPressEvent(event);
}

void PKeyAssignView::keyReleaseEvent(QKeyEvent* event) {
  if (const platform::ModifierFlags modifier = flagOfModifierKey(event->key()))
    flagsChanged(ui::modifierFlagsForQtModifiers(event->modifiers()) & ~modifier);
  QWidget::keyReleaseEvent(event);
}

void PKeyAssignView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

int PKeyAssignView::fittingWidth() const {
  // The caution sign and the clear button stand 6 points in from either side, 16 wide; the name
  // keeps clear of both.
  constexpr int kSideRoom = 6 + 16 + 6, kNarrowest = 96;
  const QFontMetrics metrics(keyTextField->font());
  int widest = metrics.horizontalAdvance(keyAssignSpaceText());
  for (const KeyRow& row : kKeyAssignRows)
    if (row.string)
      widest = std::max(widest,
                        metrics.horizontalAdvance(QString::fromStdString(platform::keyNotationForDisplay(row.string))));
  return std::max(kNarrowest, widest + 2 * kSideRoom);
}

void PKeyAssignView::layoutParts() {
  const int middle = height() / 2;
  const int textHeight = keyTextField->sizeHint().height();
  keyTextField->setGeometry(0, static_cast<int>(std::lround(middle - textHeight / 2.0)), width(), textHeight);
  cautionImageView->setGeometry(6, middle - 8, 16, 16);
  clearButton->setGeometry(width() - 4 - 16, middle - 8, 16, 16);
}

void PKeyAssignView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool editing = isCapturing();
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath cap;
  cap.addRoundedRect(bounds, 5, 5);
  const QPalette pal = palette();
  p.fillPath(cap, pal.color(QPalette::Base));
  p.setPen(QPen(editing ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid), editing ? 2 : 1));
  p.drawPath(cap);
  // The old key shows dimmed while a new one is awaited.
  QPalette text = keyTextField->palette();
  text.setColor(QPalette::WindowText, editing ? pal.color(QPalette::PlaceholderText) : pal.color(QPalette::Text));
  keyTextField->setPalette(text);
}

// ---------------------------------------------------------------- PKeyAssignListViewController

PKeyAssignListViewController::PKeyAssignListViewController(std::string className, QString title, QWidget* parent)
    : PSheetViewController(std::move(className), std::move(title), parent) {}

PKeyAssignListViewController::~PKeyAssignListViewController() {
  if (monitoring_) qApp->removeEventFilter(this);
}

void PKeyAssignListViewController::makeModifierKeyCheckBoxes(const std::string& controlKey,
                                                             const std::string& optionKey,
                                                             const std::string& commandKey, QWidget* parent) {
  auto& store = pUDC();
  const auto make = [&](const char* glyph, const std::string& key) {
    // The glyph, or the key's name where the platform names keys ("Ctrl").
    auto* box = new QCheckBox(QString::fromStdString(platform::modifierKeyName(glyph)), parent);
    SettingBinding::bindChecked(box, store, SettingKey::named(key));
    connect(box, &QCheckBox::clicked, this, [this, box] { changeKeyAssignModifierKeys(box); });
    return box;
  };
  checkKeyAssignModifierKeysControl = make("⌃", controlKey);
  checkKeyAssignModifierKeysAlternate = make("⌥", optionKey);
  checkKeyAssignModifierKeysCommand = make("⌘", commandKey);
}

QHBoxLayout* PKeyAssignListViewController::makeModifierKeyRow(const QString& title, const std::string& controlKey,
                                                              const std::string& optionKey,
                                                              const std::string& commandKey, QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(title, parent));
  makeModifierKeyCheckBoxes(controlKey, optionKey, commandKey, parent);
  for (QCheckBox* box :
       {checkKeyAssignModifierKeysControl, checkKeyAssignModifierKeysAlternate, checkKeyAssignModifierKeysCommand})
    row->addWidget(box);
  row->addStretch(1);
  return row;
}

void PKeyAssignListViewController::changeKeyAssignModifierKeys(QCheckBox* sender) {
  const std::vector<QCheckBox*> boxes = {checkKeyAssignModifierKeysControl, checkKeyAssignModifierKeysAlternate,
                                         checkKeyAssignModifierKeysCommand};
  if (!sender || std::find(boxes.begin(), boxes.end(), sender) == boxes.end() || sender->isChecked()) return;
  for (QCheckBox* b : boxes)
    if (b && b->isChecked()) return;
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kAnyOneOnAlertMessage);
  alert.buttons = {core::localizedString(texts::kOKButton)};
  AppDelegate::shared()->runModalAlert(alert);
  sender->setChecked(true);
  const std::string key = SettingBinding::keyOf(sender);
  if (!key.empty()) pUDC().set(key, PlistValue::boolean(true));
}

bool PKeyAssignListViewController::alertKeyAssign(PKeyAssignView* other, const std::string& keyString,
                                                  const std::string& holderName) {
  platform::AlertRequest alert;
  const core::TextKey& format =
      QString::fromStdString(keyString).size() < 2 ? texts::kKeyAssignAlertMessage1 : texts::kKeyAssignAlertMessage2;
  alert.messageText = core::localizedFormat(format, {keyString, holderName});
  if (other) {
    alert.informativeText = core::localizedString(texts::kKeyAssignAlertInformative2);
    alert.buttons = {core::localizedString(texts::kKeyAssignReenter),
                     core::localizedString(texts::kKeyAssignUnassignAbove)};
  } else {
    alert.informativeText = core::localizedString(texts::kKeyAssignAlertInformative1);
    alert.buttons = {core::localizedString(texts::kKeyAssignReenter)};
  }
  const platform::AlertResponse answer = AppDelegate::shared()->runModalAlert(alert);
  if (other && answer.button == platform::kAlertFirstButtonReturn + 1) {
    other->clearKeyAssign();
    return true;
  }
  return false;
}

QGridLayout* PKeyAssignListViewController::addKeyAssignOptions(const QString& modifierKeysTitle,
                                                               const std::string& controlKey,
                                                               const std::string& optionKey,
                                                               const std::string& commandKey) {
  auto* options = new QFrame(this);
  options->setObjectName("settingsGroup");
  auto* grid = new QGridLayout(options);
  grid->setContentsMargins(16, 10, 16, 10);
  grid->addLayout(makeModifierKeyRow(modifierKeysTitle, controlKey, optionKey, commandKey, options), 0, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, options);
  return grid;
}

QFrame* PKeyAssignListViewController::makeKeyAssignGroup(const QString& title, QGridLayout*& grid) {
  auto* box = new QFrame(this);
  box->setObjectName("settingsGroup");
  grid = new QGridLayout(box);
  grid->setContentsMargins(14, 8, 14, 10);
  grid->setVerticalSpacing(3);
  auto* heading = new QLabel(title, box);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid->addWidget(heading, 0, 0, 1, 2);
  return box;
}

PKeyAssignView* PKeyAssignListViewController::makeKeyAssignField(QWidget* parent, std::string_view key,
                                                                 const QString& title) {
  auto* view = new PKeyAssignView(parent);
  view->setObjectName(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
  view->delegate = this;
  view->setUserDefaultsKeyString(std::string(key));
  view->title = title;
  view->setFixedWidth(view->fittingWidth());
  return view;
}

void PKeyAssignListViewController::addKeyAssignSheetButtons() {
  auto* buttonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(20, 8, 20, 12);
  const auto sheetButton = [buttonRow](const core::TextKey& title, const char* name) {
    auto* button = new QPushButton(keyAssignText(title), buttonRow);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
  };
  restoreDefaultsButton = sheetButton(texts::kRestoreDefaults, "restoreDefaultsButton");
  closeButton = sheetButton(texts::kDone, "closeSheetButton");
  buttons->addWidget(restoreDefaultsButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  static_cast<QVBoxLayout*>(layout())->addWidget(buttonRow);
  connect(restoreDefaultsButton, &QPushButton::clicked, this, [this] { restoreDefaultsKeyAssignList(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
}

void PKeyAssignListViewController::restoreDefaultsKeyAssignList() {
  if (keyAssignListName.isEmpty() || keyAssignViewList.empty()) return;
  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(texts::kKeyAssignRestoreDefaultsMessage, {keyAssignListName.toStdString()});
  alert.buttons = {core::localizedString(texts::kRestoreDefaults), core::localizedString(texts::kCancel)};
  if (AppDelegate::shared()->runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;
  for (PKeyAssignView* view : keyAssignViewList) view->restoreDefault(false);
  for (QCheckBox* box :
       {checkKeyAssignModifierKeysControl, checkKeyAssignModifierKeysAlternate, checkKeyAssignModifierKeysCommand})
    restoreDefaultKeyAssignValue(box);
  restoreDefaultKeyAssignAdditionalValues();
  pUDC().synchronize();
}

void PKeyAssignListViewController::restoreDefaultKeyAssignValue(QWidget* control) {
  const std::string key = control ? SettingBinding::keyOf(control) : std::string();
  if (!key.empty()) pUDC().remove(key);
}

void PKeyAssignListViewController::viewWillAppear() {
  PSheetViewController::viewWillAppear();
  if (monitoring_) qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  monitoring_ = true;
}

void PKeyAssignListViewController::viewWillDisappear() {
  if (monitoring_) qApp->removeEventFilter(this);
  monitoring_ = false;
}

void PKeyAssignListViewController::hideEvent(QHideEvent* event) {
  viewWillDisappear();
  PSheetViewController::hideEvent(event);
}

bool PKeyAssignListViewController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return PSheetViewController::eventFilter(watched, event);
  auto* target = qobject_cast<QWidget*>(watched);
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Only clicks in this sheet's window while one of its fields (or another view) has the focus.
  if (!target || target->window() != window() || mouse->button() != Qt::LeftButton) return false;
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != window()) return false;
  if (qobject_cast<PKeyAssignView*>(target)) return false;
  if (auto* field = qobject_cast<PKeyAssignView*>(target->parentWidget())) {
    // The clear button: a Control-click opens the field's menu instead of clearing.
    if (qobject_cast<QToolButton*>(target) && isControlClick(ui::modifierFlagsForQtModifiers(mouse->modifiers()))) {
      field->showRestoreDefaultContextualMenu(ui::modifierFlagsForQtModifiers(mouse->modifiers()), false,
                                              mouse->globalPosition().toPoint());
      return true;
    }
    return false;
  }
  // Anywhere else the capture ends, and the click goes on.
  if (qobject_cast<PKeyAssignView*>(focused)) focused->clearFocus();
  return false;
}

void PKeyAssignListViewController::beginSheet(QWidget* window) {
  PSheetViewController::beginSheet(window);
  viewWillAppear();
}

void PKeyAssignListViewController::prepareSheet(QDialog* sheet) {
  sheet->setWindowTitle(keyAssignListName);
  // The whole content without scrolling where the screen has room for it.
  const QSize content = scrollView->widget()->sizeHint();
  const QSize wanted(sheet->sizeHint().width() - scrollView->sizeHint().width() + content.width() +
                         scrollView->verticalScrollBar()->sizeHint().width(),
                     sheet->sizeHint().height() - scrollView->sizeHint().height() + content.height());
  QSize size = wanted;
  if (keyAssignListSize.isValid() && !keyAssignListSize.isEmpty()) {
    size = size.boundedTo(keyAssignListSize);
    sheet->setMaximumSize(keyAssignListSize);
  }
  sheet->resize(size);
}

void beginKeyAssignListSheet(PKeyAssignListViewController* list, QWidget* window, const char* where) {
  // The visible part of the settings window's screen (the main screen's when it has none), less its
  // title bar, caps the sheet.
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  QRect visible = screen ? screen->availableGeometry() : QRect();
  if (AppDelegate* delegate = AppDelegate::shared())
    visible.setHeight(visible.height() - static_cast<int>(delegate->preferencesWindowTitleBarHeight));
  if (!visible.isEmpty()) list->keyAssignListSize = visible.size();
  list->beginSheet(window);
  qCDebug(lcPreferences) << "the" << where << "key sheet opened," << list->keyAssignViewList.size() << "keys";
  if (!lcPreferences().isDebugEnabled()) return;
  // The sheet's own window and its fields in it, once laid out: the fields scrolled out of sight
  // are left out.
  QPointer<PKeyAssignListViewController> alive(list);
  platform::runtime().async([alive, where] {
    if (!alive || !alive->window()) return;
    qCDebug(lcPreferences).nospace() << where << " key sheet window " << alive->window()->winId();
    for (const PKeyAssignView* view : alive->keyAssignViewList) {
      if (view->visibleRegion().isEmpty()) continue;
      const QPoint at = view->mapTo(view->window(), view->rect().center());
      qCDebug(lcPreferences).nospace() << where << " key " << qUtf8Printable(view->objectName())
                                       << " field in window at " << at.x() << " " << at.y();
    }
  });
}

}  // namespace preferences
