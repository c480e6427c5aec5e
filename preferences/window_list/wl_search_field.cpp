#include "preferences/window_list/wl_search_field.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_command_list.h"
#include "preferences/window_list/wl_search_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"
#include "settings/search_prefix_character.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString wlSearchText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

const QString& noPrefixMarker() {
  static const QString marker = QString::fromLatin1(settings::kNoPrefixCharacter.data(),
                                                    static_cast<qsizetype>(settings::kNoPrefixCharacter.size()));
  return marker;
}

// What a field shows for a value: the marker and nothing show as empty.
QString shownPrefix(const QString& value) { return value == noPrefixMarker() ? QString() : value; }

// A prefix's symbol, drawn by its image name: a list for the typed command, two windows for all
// windows, one window for the active space; the high-contrast images are drawn heavier.
QPixmap wlSearchPrefixImage(const QString& name, const QColor& ink) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(20, 20) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool high = name.endsWith(QLatin1String("High"));
  p.setPen(QPen(high ? QColor(Qt::black) : ink, high ? 2.0 : 1.4, Qt::SolidLine, Qt::RoundCap));
  if (name.startsWith(QLatin1String("SearchOrder"))) {
    for (int i = 0; i < 3; ++i) {
      p.drawPoint(QPointF(4.5, 6 + i * 4));
      p.drawLine(QPointF(7.5, 6 + i * 4), QPointF(16, 6 + i * 4));
    }
  } else if (name.startsWith(QLatin1String("SearchAll"))) {
    p.drawRoundedRect(QRectF(2.5, 6.5, 10, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(7.5, 3.5, 10, 8), 1.5, 1.5);
  } else {
    p.drawRoundedRect(QRectF(3.5, 4.5, 13, 11), 2, 2);
    p.drawLine(QPointF(3.5, 8), QPointF(16.5, 8));
  }
  return pixmap;
}

// Shows the clear item in the record item's place while Option is held in the open menu.
class WLPrefixMenuOptionWatch : public QObject {
 public:
  WLPrefixMenuOptionWatch(QAction* record, QAction* clear) : record_(record), clear_(clear) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt && record_ && clear_) {
      const bool held = e->type() == QEvent::KeyPress;
      record_->setVisible(!held);
      clear_->setVisible(held);
    }
    return false;
  }

 private:
  QPointer<QAction> record_, clear_;
};

}  // namespace

// ---------------------------------------------------------------- PWLPrefixCharacterTextField

PWLPrefixCharacterTextField::PWLPrefixCharacterTextField(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignCenter);
  setFixedWidth(44);
  popUpContextMenu = [](QMenu* menu, const QPoint& at) { menu->exec(at); };
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { keepOneCharacter(text); });
  // Return, and leaving the field with a changed text, commit it.
  connect(this, &QLineEdit::editingFinished, this, [this] { emit prefixCommitted(); });
}

void PWLPrefixCharacterTextField::keepOneCharacter(const QString& text) {
  if (defaultsKey.empty() || settings::firstWholeCharacter(text) == text) return;
  // The character just typed: the one before the insertion point.
  const QString kept = settings::wholeCharacterBefore(text, cursorPosition());
  const QSignalBlocker block(this);
  setText(kept);
}

void PWLPrefixCharacterTextField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && hasFocus()) {
    // Escape ends editing without committing.
    if (QWidget* w = window()) w->setFocus(Qt::OtherFocusReason);
    if (hasFocus()) clearFocus();
    return event->accept();
  }
  QLineEdit::keyPressEvent(event);
}

QMenu* PWLPrefixCharacterTextField::makeContextMenu(bool optionHeld) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QFont font = menu->font();
  font.setPointSizeF(12);
  menu->setFont(font);
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto registered = defaults.find(defaultsKey);
  QString restoreTitle = wlSearchText(texts::kRestoreDefault);
  if (registered != defaults.end()) {
    const QString value = QString::fromStdString(registered->second.toString());
    restoreTitle = settings::firstWholeCharacter(value) == value && !value.isEmpty()
                       ? QStringLiteral("%1: ‘ %2 ’").arg(restoreTitle, value)
                       : QStringLiteral("%1: “%2”").arg(restoreTitle, value);
  }
  connect(menu->addAction(restoreTitle), &QAction::triggered, this, [this] { restoreDefault(); });
  menu->addSeparator();

  AppDelegate* delegate = AppDelegate::shared();
  const PlistValue remembered =
      delegate ? delegate->ownDefaults().object(settings::recordKeyNamed(defaultsKey)) : PlistValue();
  if (remembered.kind() == PlistValue::Kind::String) {
    const QString value = QString::fromStdString(remembered.toString());
    const bool one = settings::firstWholeCharacter(value) == value && !value.isEmpty();
    QAction* set = menu->addAction(QString::fromStdString(
        core::localizedFormat(one ? texts::kWLSearchSetCharacter : texts::kSetFormat, {value.toStdString()})));
    connect(set, &QAction::triggered, this, [this, value] { setRecordValue(value); });
  } else {
    menu->addAction(wlSearchText(texts::kSetRecordedValue))->setEnabled(false);
  }
  // Record, or with Option held the clear item in its place.
  QAction* record = menu->addAction(wlSearchText(texts::kRecordCurrentValue));
  record->setObjectName("recordCurrentValue");
  const QString first = settings::firstWholeCharacter(text());
  record->setEnabled(first.isEmpty() || !settings::isRefusedPrefixCharacter(first));
  connect(record, &QAction::triggered, this, [this] { recordCurrentValue(); });
  QAction* clear = menu->addAction(wlSearchText(texts::kClearRecordedValue));
  clear->setObjectName("clearRecordValue");
  clear->setEnabled(remembered.kind() != PlistValue::Kind::None);
  connect(clear, &QAction::triggered, this, [this] { clearRecordValue(); });
  record->setVisible(!optionHeld);
  clear->setVisible(optionHeld);
  // Option pressed or released while the menu is open swaps the two.
  auto* watch = new WLPrefixMenuOptionWatch(record, clear);
  watch->setParent(menu);
  menu->installEventFilter(watch);
  return menu;
}

void PWLPrefixCharacterTextField::contextMenuEvent(QContextMenuEvent* event) {
  if (defaultsKey.empty()) return QLineEdit::contextMenuEvent(event);
  QMenu* menu = makeContextMenu(QApplication::keyboardModifiers().testFlag(Qt::AltModifier));
  popUpContextMenu(menu, event->globalPos());
  event->accept();
}

void PWLPrefixCharacterTextField::restoreDefault() {
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  if (defaultsKey.empty()) return delegate->beep();
  auto& store = delegate->preferencesUserDefaultsController();
  store.remove(defaultsKey);
  store.synchronize();
  const PlistValue now = store.object(defaultsKey);
  setText(now.kind() == PlistValue::Kind::String ? shownPrefix(QString::fromStdString(now.toString())) : QString());
  // The commit checks it against the other prefixes and stores it explicitly.
  emit prefixCommitted();
}

void PWLPrefixCharacterTextField::setRecordValue(const QString& value) {
  if (defaultsKey.empty()) {
    if (AppDelegate* delegate = AppDelegate::shared()) delegate->beep();
    return;
  }
  setText(shownPrefix(value));
  emit prefixCommitted();
}

void PWLPrefixCharacterTextField::recordCurrentValue() {
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  if (defaultsKey.empty()) return delegate->beep();
  const QString first = settings::firstWholeCharacter(text());
  if (first.isEmpty())
    delegate->ownDefaults().set(settings::recordKeyNamed(defaultsKey),
                                PlistValue::string(std::string(settings::kNoPrefixCharacter)));
  else if (!settings::isRefusedPrefixCharacter(first))
    delegate->ownDefaults().set(settings::recordKeyNamed(defaultsKey), PlistValue::string(first.toStdString()));
  else delegate->beep();
}

void PWLPrefixCharacterTextField::clearRecordValue() {
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  if (defaultsKey.empty()) return delegate->beep();
  delegate->ownDefaults().remove(settings::recordKeyNamed(defaultsKey));
}

// ---------------------------------------------------------------- PWLSearchFieldViewController

const std::array<std::string, 3>& PWLSearchFieldViewController::prefixKeys() {
  static const std::array<std::string, 3> keys = {settingName(Setting::WindowListOrderInSearchFieldPrefixCharacter),
                                                  settingName(Setting::WindowListAllWindowTargetPrefixCharacter),
                                                  settingName(Setting::WindowListActiveSpaceTargetPrefixCharacter)};
  return keys;
}

// The suffix switches of the all-windows and the active-space prefixes.
constexpr Setting kSuffixKeys[2] = {Setting::FlagWindowListAllWindowTargetSuffix,
                                    Setting::FlagWindowListActiveSpaceTargetSuffix};

PWLSearchFieldViewController::PWLSearchFieldViewController(QString title, QWidget* parent)
    : PViewController("PWLSearchFieldViewController", std::move(title), parent) {
  setDescription(wlSearchText(texts::kWLSearchDescription));
  auto& store = pUDC();

  // What the search looks in.
  auto* searchIn = new QFrame(this);
  searchIn->setObjectName("settingsGroup");
  auto* searchGrid = new QGridLayout(searchIn);
  searchGrid->setContentsMargins(16, 10, 16, 10);
  searchGrid->addWidget(new QLabel(wlSearchText(texts::kWLSearchIn), searchIn), 0, 0, 1, 2);
  struct Switch {
    const core::TextKey* title;
    Setting key;
    std::optional<Setting> enabledBy;  // the switch this one depends on
  };
  const Switch switches[] = {
      {&texts::kWLSearchSpaceNumber, Setting::FlagWindowListSearchSpaceNumber, std::nullopt},
      {&texts::kWLSearchSpaceNumberActive, Setting::FlagWindowListSearchSpaceNumberIncludeActiveSpace,
       Setting::FlagWindowListSearchSpaceNumber},
      {&texts::kWLSearchSpaceNumberFullscreen, Setting::FlagWindowListSearchSpaceNumberIncludeFullscreen,
       Setting::FlagWindowListSearchSpaceNumber},
      {&texts::kWLSearchAppName, Setting::FlagWindowListSearchApplicationName, std::nullopt},
      {&texts::kWLSearchAppNameActive, Setting::FlagWindowListSearchApplicationNameIncludeActiveApplication,
       Setting::FlagWindowListSearchApplicationName},
      {&texts::kWLSearchWindowTitle, Setting::FlagWindowListSearchWindowTitle, std::nullopt},
      {&texts::kWLSearchLatin, Setting::FlagWindowListSearchTransformToLatin, std::nullopt},
      {&texts::kWLSearchForwardMatch, Setting::FlagWindowListSearchForwardMatch, std::nullopt},
      {&texts::kWLSearchFirstResponder, Setting::FlagWindowListSearchFieldFirstResponder, std::nullopt},
  };
  int line = 1;
  for (const Switch& s : switches) {
    auto* box = new QCheckBox(wlSearchText(*s.title), searchIn);
    box->setObjectName(settingName(s.key));
    SettingBinding::bindChecked(box, store, s.key);
    if (s.enabledBy) SettingBinding::bindEnabled(box, store, *s.enabledBy);
    // Full-screen spaces come with Mission Control; a desktop without it (X11) has none to include.
    if (s.title == &texts::kWLSearchSpaceNumberFullscreen && !missionControlOffered()) {
      box->hide();
      continue;
    }
    searchGrid->addWidget(box, line++, s.enabledBy ? 1 : 0, 1, s.enabledBy ? 1 : 2);
  }
  searchGrid->setColumnMinimumWidth(0, 20);
  searchGrid->setColumnStretch(1, 1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, searchIn);

  // The prefix characters.
  auto* prefixGroup = new QFrame(this);
  prefixGroup->setObjectName("settingsGroup");
  auto* prefixLayout = new QVBoxLayout(prefixGroup);
  prefixLayout->setContentsMargins(16, 10, 16, 10);
  auto* special = new QCheckBox(wlSearchText(texts::kWLSearchSpecialPrefix), prefixGroup);
  constexpr Setting specialKey = Setting::FlagWindowListSearchSpecialPrefixCharacter;
  special->setObjectName(settingName(specialKey));
  SettingBinding::bindChecked(special, store, specialKey);
  prefixLayout->addWidget(special);
  windowListSearchSpecialPrefixCharacterView = new QWidget(prefixGroup);
  windowListSearchSpecialPrefixCharacterView->setObjectName("windowListSearchSpecialPrefixCharacterView");
  SettingBinding::bindEnabled(windowListSearchSpecialPrefixCharacterView, store, specialKey);
  auto* grid = new QGridLayout(windowListSearchSpecialPrefixCharacterView);
  grid->setContentsMargins(20, 4, 0, 0);
  const core::TextKey* labels[] = {&texts::kWLSearchCommandPrefix, &texts::kWLSearchAllPrefix,
                                   &texts::kWLSearchActivePrefix};
  for (int p = 0; p < 3; ++p) {
    imageViews[p] = new QLabel(windowListSearchSpecialPrefixCharacterView);
    imageViews[p]->setFixedSize(20, 20);
    textFields[p] = new PWLPrefixCharacterTextField(windowListSearchSpecialPrefixCharacterView);
    textFields[p]->setObjectName(QString::fromStdString(prefixKeys()[p]));
    textFields[p]->defaultsKey = prefixKeys()[p];
    grid->addWidget(imageViews[p], p, 0);
    grid->addWidget(new QLabel(wlSearchText(*labels[p]), windowListSearchSpecialPrefixCharacterView), p, 1);
    grid->addWidget(textFields[p], p, 2);
    PWLPrefixCharacterTextField* field = textFields[p];
    connect(field, &PWLPrefixCharacterTextField::prefixCommitted, this,
            [this, field] { changePrefixCharacterTextField(field); });
  }
  commandListButton =
      new QPushButton(wlSearchText(texts::kWLSearchCommandList), windowListSearchSpecialPrefixCharacterView);
  commandListButton->setObjectName("commandListButton");
  commandListButton->setAutoDefault(false);
  connect(commandListButton, &QPushButton::clicked, this, [this] { sheetCommandList(); });
  grid->addWidget(commandListButton, 0, 3, Qt::AlignLeft);
  QCheckBox* suffixes[2] = {new QCheckBox(wlSearchText(texts::kWLSearchAllSuffix)),
                            new QCheckBox(wlSearchText(texts::kWLSearchActiveSuffix))};
  for (int i = 0; i < 2; ++i) {
    suffixes[i]->setParent(windowListSearchSpecialPrefixCharacterView);
    suffixes[i]->setObjectName(settingName(kSuffixKeys[i]));
    SettingBinding::bindChecked(suffixes[i], store, kSuffixKeys[i]);
    grid->addWidget(suffixes[i], i + 1, 3, Qt::AlignLeft);
  }
  grid->setColumnStretch(3, 1);
  prefixLayout->addWidget(windowListSearchSpecialPrefixCharacterView);
  contentLayout()->insertWidget(contentLayout()->count() - 1, prefixGroup);

  // What a prefix that is off cannot use.
  connect(this, &PWLSearchFieldViewController::enableFlagsChanged, this, [this, suffixes] {
    commandListButton->setEnabled(enableFlags_[Command]);
    suffixes[0]->setEnabled(enableFlags_[AllWindows]);
    suffixes[1]->setEnabled(enableFlags_[ActiveSpace]);
  });

  // The mirrors follow the settings; each value is repaired as it arrives.
  QPointer<PWLSearchFieldViewController> alive(this);
  for (int p = 0; p < 3; ++p) {
    const auto prefix = static_cast<Prefix>(p);
    bindings_.push_back(store.bind("values." + prefixKeys()[p], [alive, prefix](const PlistValue& v) {
      if (alive) alive->setPrefixCharacter(prefix, v.kind() == PlistValue::Kind::String ? v.toString() : std::string());
    }));
  }

  // The images by system version: from macOS 12 the "12" set, on 11 the "11" set; older systems keep
  // the plain set, which 10.13 and earlier draw in high contrast when asked.
  const std::int32_t version = MyMethod::systemVersion();
  const char* names[3] = {"SearchOrder", "SearchAll", "SearchActive"};
  for (int p = 0; p < 3; ++p) {
    QString name = QString::fromLatin1(names[p]);
    if (version >= MyMethod::kSystemVersion12) name += QLatin1String("12Template");
    else if (version >= MyMethod::kSystemVersion11) name += QLatin1String("11Template");
    setImage(static_cast<Prefix>(p), name);
  }
  if (version <= MyMethod::kSystemVersion10_13) {
    updateImageViews();
    if (AppDelegate* delegate = AppDelegate::shared())
      connect(delegate, &AppDelegate::relayed, this, [this](const QString& name) {
        if (name == QLatin1String("ZentilePreferences.didChangeSystemColors")) updateImageViews();
      });
  }
}

PWLSearchFieldViewController::~PWLSearchFieldViewController() = default;

void PWLSearchFieldViewController::setImage(Prefix p, const QString& name) {
  imageViews[p]->setProperty("imageName", name);
  imageViews[p]->setPixmap(wlSearchPrefixImage(name, palette().color(QPalette::WindowText)));
}

std::array<QString, 3> PWLSearchFieldViewController::imageNames() const {
  return {imageViews[0]->property("imageName").toString(), imageViews[1]->property("imageName").toString(),
          imageViews[2]->property("imageName").toString()};
}

void PWLSearchFieldViewController::updateImageViews() {
  const bool high = MyMethod::increaseContrastEnabled();
  const char* names[3] = {"SearchOrder", "SearchAll", "SearchActive"};
  for (int p = 0; p < 3; ++p)
    setImage(static_cast<Prefix>(p), QString::fromLatin1(names[p]) + (high ? QLatin1String("High") : QString()));
}

void PWLSearchFieldViewController::setPrefixCharacter(Prefix p, const std::string& value) {
  if (loaded_[p] && mirrors_[p] == value) return;
  loaded_[p] = true;
  mirrors_[p] = value;
  updatePrefixCharacter(value, textFields[p]);
  enableFlags_[p] = value != settings::kNoPrefixCharacter;
  emit enableFlagsChanged();
}

void PWLSearchFieldViewController::updatePrefixCharacter(const std::string& value, PWLPrefixCharacterTextField* field) {
  if (!field) return;
  if (value == settings::kNoPrefixCharacter || field->defaultsKey.empty()) {
    field->setText(QString());
    return;
  }
  auto& store = pUDC();
  const std::string marker(settings::kNoPrefixCharacter);
  if (value.empty()) {
    store.set(field->defaultsKey, PlistValue::string(marker));
    return;
  }
  const QString text = QString::fromStdString(value);
  const QString first = settings::firstWholeCharacter(text);
  if (settings::isRefusedPrefixCharacter(first)) {
    store.set(field->defaultsKey, PlistValue::string(marker));
  } else if (first == text) {
    field->setText(first);
  } else {
    // More than one character: the first alone stays; the write comes back through the binding.
    store.set(field->defaultsKey, PlistValue::string(first.toStdString()));
  }
}

void PWLSearchFieldViewController::changePrefixCharacterTextField(PWLPrefixCharacterTextField* sender) {
  if (!sender || sender->defaultsKey.empty() || committing_) return;
  AppDelegate* delegate = AppDelegate::shared();
  if (!delegate) return;
  committing_ = true;
  auto& store = pUDC();
  const std::string key = sender->defaultsKey;
  const std::string marker(settings::kNoPrefixCharacter);
  const auto switchOff = [&] {
    sender->setText(QString());
    store.set(key, PlistValue::string(marker));
    store.synchronize();
  };
  const QString c = settings::firstWholeCharacter(sender->text());
  if (c.isEmpty()) {
    switchOff();
    committing_ = false;
    return;
  }
  if (settings::isRefusedPrefixCharacter(c)) {
    platform::AlertRequest alert;
    alert.messageText = core::localizedFormat(texts::kWLSearchRefused, {c.toStdString()});
    alert.informativeText = core::localizedString(texts::kWLSearchInformative1);
    alert.buttons = {core::localizedString(texts::kOKButton)};
    sender->setText(c);
    delegate->runModalAlert(alert);
    switchOff();
    giveFocusBack(sender);
    committing_ = false;
    return;
  }
  // The first prefix that is on and has the same character, in the order command, all, active.
  const core::TextKey* formats[3] = {&texts::kWLSearchOrderAlert, &texts::kWLSearchAllAlert,
                                     &texts::kWLSearchActiveAlert};
  int conflict = -1;
  for (int p = 0; p < 3 && conflict < 0; ++p) {
    if (textFields[p] == sender) continue;
    const std::string& other = mirrors_[p];
    if (other.empty() || other == settings::kNoPrefixCharacter) continue;
    if (settings::firstWholeCharacter(QString::fromStdString(other)) == c) conflict = p;
  }
  if (conflict < 0) {
    sender->setText(c);
    store.set(key, PlistValue::string(c.toStdString()));
    store.synchronize();
    committing_ = false;
    return;
  }
  const std::string otherKey = textFields[conflict]->defaultsKey;
  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(*formats[conflict], {c.toStdString()});
  if (!otherKey.empty()) {
    alert.informativeText = core::localizedString(texts::kWLSearchInformative2);
    alert.buttons = {core::localizedString(texts::kOKButton), core::localizedString(texts::kWLSearchMoveHere)};
  } else {
    alert.informativeText = core::localizedString(texts::kWLSearchInformative1);
    alert.buttons = {core::localizedString(texts::kOKButton)};
  }
  sender->setText(c);
  const platform::AlertResponse answer = delegate->runModalAlert(alert);
  if (!otherKey.empty() && answer.button == platform::kAlertFirstButtonReturn + 1) {
    // The character moves here and the other prefix is switched off.
    store.set(otherKey, PlistValue::string(marker));
    store.set(key, PlistValue::string(c.toStdString()));
    store.synchronize();
  } else {
    switchOff();
    giveFocusBack(sender);
  }
  committing_ = false;
}

void PWLSearchFieldViewController::giveFocusBack(PWLPrefixCharacterTextField* field) {
  // After the alert and the end of editing have been handled.
  QPointer<PWLPrefixCharacterTextField> alive(field);
  platform::runtime().async([alive] {
    if (alive && !alive->hasFocus()) alive->setFocus(Qt::OtherFocusReason);
  });
}

PWLCommandListViewController* PWLSearchFieldViewController::sheetCommandList() {
  auto* list = new PWLCommandListViewController;
  list->beginSheet(window());
  return list;
}

}  // namespace preferences
