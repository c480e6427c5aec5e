#include "preferences/framework/shortcut_pane.h"

#include <QApplication>
#include <QHideEvent>
#include <QPointer>
#include <QPushButton>

#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/runtime.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"

namespace preferences {

using platform::PlistValue;

namespace {

constexpr const char* kRecordingMessage = "ZentilePreferences.shortcutRecorder";
constexpr const char* kIsRecordingKey = "PreferencesIsRecordingHotKey";
constexpr const char* kEnableFlagProperty = "zentileEnableFlag";

// A field of an answer that is a text; nothing when absent or of another kind.
std::optional<std::string> recordingAnswerText(const platform::PlistDictionary& info, const char* key) {
  const auto it = info.find(key);
  if (it == info.end() || it->second.kind() != PlistValue::Kind::String) return std::nullopt;
  return it->second.toString();
}

// Why the record stored under `key` does nothing although it means a key (Zentile registers nothing
// for it and keeps its switch), or nothing when it acts or means no key. Shown so, the recorder must
// not show the registered default that the store reads in its place.
std::optional<std::string> storedRecordProblem(const platform::SettingsStore& store, const std::string& key) {
  if (store.holdsUndecodedValue(key)) return core::localizedString(texts::kStoredShortcutUnreadable);
  if (settings::HotKeyRecord::isUnusable(settings::storedHotKeyRecordValue(store, key)))
    return core::localizedString(texts::kStoredShortcutUnusable);
  return std::nullopt;
}

void showRecordProblem(ui::ShortcutRecorder& recorder, const std::optional<std::string>& problem) {
  const QString tip = problem ? QString::fromStdString(*problem) : QString();
  if (recorder.toolTip() == tip) return;
  recorder.setToolTip(tip);
  if (problem)
    qCDebug(lcPreferences).noquote() << "recorder" << recorder.objectName() << "holds a record that does nothing";
}

// Whether a recorded record is the registered default's combination: both without a hot key, or
// the same key with the same modifier keys. The characters are not compared: a combination typed
// here carries this keyboard's characters, the registered one the platform's.
bool isRegisteredCombination(const platform::PlistDictionary& record, const PlistValue& registered) {
  const ui::ShortcutValue a = ui::ShortcutValue::fromPlist(record);
  const ui::ShortcutValue b = ui::ShortcutValue::fromPlist(registered.toDictionary());
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
  const auto mask = platform::kModifierShortcutMask | platform::kModifierFunction;
  return a.keyCode == b.keyCode && (a.modifierFlags & mask) == (b.modifierFlags & mask);
}

}  // namespace

PShortCutViewController::PShortCutViewController(std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  if (AppDelegate* delegate = AppDelegate::shared())
    connect(delegate, &AppDelegate::heldHotKeysChanged, this, [this] {
      for (ui::ShortcutRecorder* recorder : findChildren<ui::ShortcutRecorder*>()) markHeld(recorder);
    });
}

void PShortCutViewController::markHeld(ui::ShortcutRecorder* recorder) {
  const AppDelegate* delegate = AppDelegate::shared();
  if (!recorder || !delegate || recorder->identifier().empty()) return;
  const settings::HeldHotKeyRecord* held = delegate->heldHotKey(recorder->identifier());
  const ui::ShortcutValue& value = recorder->value();
  const bool on =
      recorder->enableKey().empty() ? enableFlag(recorder).value_or(true) : pUDC().boolForKey(recorder->enableKey());
  const auto flags = [](std::int64_t f) {
    return static_cast<platform::ModifierFlags>(f) & platform::kModifierShortcutMask;
  };
  QString text;
  if (held && on && !recorder->isRecording() && value.keyCode == held->keyCode &&
      flags(value.modifierFlags) == flags(held->modifierFlags)) {
    text = heldText(
        *held, hotKeyStringForKeyCode(static_cast<std::uint16_t>(value.keyCode), value.modifierFlags).toStdString());
  }
  if (text == recorder->caution()) return;
  recorder->setCaution(text);
  if (text.isEmpty())
    qCDebug(lcPreferences).noquote() << "recorder" << recorder->objectName() << "no longer marked held";
  else qCDebug(lcPreferences).noquote() << "recorder" << recorder->objectName() << "marked held:" << text;
}

QString PShortCutViewController::heldText(const settings::HeldHotKeyRecord& held, const std::string& key) {
  switch (held.reason) {
    case platform::HotKeyRefusal::NoSuchKey:
      return QString::fromStdString(core::localizedFormat(texts::kNoSuchKeyHereFormat, {key}));
    case platform::HotKeyRefusal::TakenHere:
      if (!held.holder.empty()) {
        const std::string holder = settings::shortCutHotKeyNameForIdentifier(held.holder).value_or(held.holder);
        return QString::fromStdString(core::localizedFormat(texts::kHeldByZentileKeyFormat, {key, holder}));
      }
      break;
    case platform::HotKeyRefusal::HeldElsewhere: break;
  }
  return QString::fromStdString(core::localizedFormat(texts::kHeldByAnotherProgramFormat, {key}));
}

PShortCutViewController::~PShortCutViewController() {
  if (auto* delegate = AppDelegate::shared(); delegate && delegate->focusRecorderPane == this) {
    delegate->focusRecorderPane = nullptr;
    delegate->focusRecorder = nullptr;
  }
}

const std::set<std::int32_t>& PShortCutViewController::functionKeyCodeSet() {
  static const std::set<std::int32_t> codes = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                               103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
  return codes;
}

QString PShortCutViewController::hotKeyStringForKeyCode(std::uint16_t keyCode, platform::ModifierFlags modifierFlags) {
  return QString::fromStdString(settings::hotKeyStringForKeyCode(keyCode, modifierFlags));
}

bool PShortCutViewController::functionKeyAllowsNoModifiers(std::int32_t keyCode, platform::ModifierFlags flags) {
  if ((flags & platform::kModifierShortcutMask) != 0) return true;
  return keyCode >= 0 && functionKeyCodeSet().count(keyCode) > 0;
}

std::optional<bool> PShortCutViewController::enableFlag(const ui::ShortcutRecorder* recorder) {
  const QVariant v = recorder ? recorder->property(kEnableFlagProperty) : QVariant();
  if (!v.isValid()) return std::nullopt;
  return v.toBool();
}

void PShortCutViewController::setEnableFlag(ui::ShortcutRecorder* recorder, bool on) {
  if (recorder) recorder->setProperty(kEnableFlagProperty, on);
}

void PShortCutViewController::initializeShortcutRecorder(ui::ShortcutRecorder* recorder) {
  if (!recorder) return;
  recorder->setDelegate(this);
  auto& store = pUDC();
  const std::string& key = recorder->settingsKey();
  if (!key.empty()) {
    QPointer<ui::ShortcutRecorder> shown(recorder);
    const auto show = [shown, &store, key](const PlistValue& stored) {
      // A recording under way owns the control; it stores its result itself.
      if (!shown || shown->isRecording()) return;
      const ui::ShortcutValue before = shown->value();
      const std::optional<std::string> problem = storedRecordProblem(store, key);
      if (!problem && stored.kind() == PlistValue::Kind::Dictionary && !stored["noHotKey"].toBool())
        shown->setValue(ui::ShortcutValue::fromPlist(stored.toDictionary()));
      else shown->setValue({});
      showRecordProblem(*shown, problem);
      if (!(shown->value() == before))
        qCDebug(lcPreferences).noquote() << "recorder" << shown->objectName() << "shows" << shown->displayText();
    };
    show(store.object(key));
    // Pages stay alive once built: a record changed elsewhere (Zentile, an import, the hot-key list
    // sheet) shows here on the next turn of the main queue, where the store's notices arrive.
    constexpr const char* kFollowerName = "zentileRecordFollower";
    if (!recorder->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly)) {
      auto* follower = new QObject(recorder);
      follower->setObjectName(kFollowerName);
      new SettingBinding(follower, store, SettingKey::named(key),
                         [show, &store, key](const PlistValue&) { show(store.object(key)); });
      connect(recorder, &ui::ShortcutRecorder::valueChanged, follower, [this, shown] { markHeld(shown); });
      connect(recorder, &ui::ShortcutRecorder::recordingEnded, follower, [this, shown] { markHeld(shown); });
    }
  }
  markHeld(recorder);
  // The switch of a recorder with an enable key is that setting: its check box is bound to it.
}

bool PShortCutViewController::tieToHotKeyRow(ui::ShortcutRecorder* recorder, std::string_view hotKey) {
  if (!settings::hotKeyCatalogueRow(hotKey)) {
    qCWarning(lcPreferences).noquote() << QString::fromStdString("no hot key of Zentile is named " +
                                                                 std::string(hotKey) + "; its recorder stays untied");
    return false;
  }
  recorder->setIdentifier(settings::hotKeyIdentifier(hotKey));
  recorder->setSettingsKey(settings::hotKeySettingsKey(hotKey));
  recorder->setEnableKey(settings::hotKeySwitchKey(hotKey));
  return true;
}

ui::ShortcutRecorder* PShortCutViewController::makeHotKeyRecorder(QWidget* parent, const char* name,
                                                                  std::string_view hotKey) {
  auto* recorder = new ui::ShortcutRecorder(parent);
  recorder->setObjectName(name);
  tieToHotKeyRow(recorder, hotKey);
  recorder->setAllowedModifierFlags(platform::kModifierShortcutMask);
  recorder->setMinimumWidth(160);
  return recorder;
}

PShortCutCheckBox* PShortCutViewController::makeShortCutCheckBox(ui::ShortcutRecorder* recorder, const QString& title,
                                                                 QWidget* parent) {
  auto* box = new PShortCutCheckBox(parent);
  box->setText(title);
  box->recorder = recorder;
  if (recorder && !recorder->enableKey().empty()) {
    SettingBinding::bindChecked(box, pUDC(), SettingKey::named(recorder->enableKey()));
  } else if (recorder) {
    box->setChecked(enableFlag(recorder).value_or(false));
    connect(box, &QCheckBox::toggled, recorder, [recorder](bool on) { setEnableFlag(recorder, on); });
  }
  // After the binding: the switch is stored when the action runs.
  connect(box, &QCheckBox::clicked, this, [this, box] { enableShortCut(box); });
  return box;
}

void PShortCutViewController::postRecordingMessage(const std::string& sender, const std::string& identifier) {
  auto* delegate = AppDelegate::shared();
  qCDebug(lcPreferences).noquote() << "recording message" << QString::fromStdString(sender)
                                   << QString::fromStdString(identifier);
  delegate->center().post(kRecordingMessage, std::to_string(delegate->orvanPreferencesPID()),
                          {{"sender", PlistValue::string(sender)}, {"identifier", PlistValue::string(identifier)}},
                          true);
}

void PShortCutViewController::postRecordingMessageOnceWritten(const std::string& sender, const std::string& identifier,
                                                              int tries) {
  // Another program's write holding the file (Zentile's own, just after it let a key go) puts the
  // message off: the main thread never waits for the lock, and Zentile would read the record as it
  // was. A write that fails, or a lock held past a few seconds, sends it all the same.
  constexpr int kTries = 100;
  constexpr double kRetry = 0.05;
  auto& store = pUDC();
  if (!store.synchronize()) {
    if (!store.writesFail() && tries < kTries) {
      QPointer<PShortCutViewController> self(this);
      platform::runtime().after(kRetry, [self, sender, identifier, tries] {
        if (self) self->postRecordingMessageOnceWritten(sender, identifier, tries + 1);
      });
      return;
    }
    qCWarning(lcPreferences) << "Zentile's settings could not be written before a hot key change";
  }
  postRecordingMessage(sender, identifier);
}

void PShortCutViewController::setFocusRecorder(ui::ShortcutRecorder* recorder) {
  auto* delegate = AppDelegate::shared();
  if (recorder) {
    delegate->focusRecorder = recorder;
    delegate->focusRecorderPane = this;
  } else if (delegate->focusRecorderPane == this || !delegate->focusRecorder) {
    delegate->focusRecorder = nullptr;
    delegate->focusRecorderPane = nullptr;
  }
}

void PShortCutViewController::setRecordingFlag(bool on) {
  auto& own = AppDelegate::shared()->ownDefaults();
  own.set(kIsRecordingKey, PlistValue::boolean(on));
  own.synchronize();
}

QRect PShortCutViewController::popoverAnchor(const ui::ShortcutRecorder* recorder) {
  if (!recorder || !recorder->parentWidget()) return {};
  // The frame less 2 points of height (the parent counts y downwards, so the origin stays), grown
  // by 2 points on every side: 2 beyond the left, right and top edges, ending at the bottom edge.
  QRect r = recorder->geometry();
  r.setHeight(r.height() - 2);
  r.adjust(-2, -2, 2, 2);
  return QRect(recorder->parentWidget()->mapToGlobal(r.topLeft()), r.size());
}

std::vector<QRect> PShortCutViewController::pageHeadingOnScreen() const {
  std::vector<QRect> heading;
  for (const QLabel* label : {titleTextField, descriptionTextField})
    if (label && label->isVisible() && !label->text().isEmpty())
      heading.emplace_back(label->mapToGlobal(QPoint(0, 0)), label->size());
  return heading;
}

bool PShortCutViewController::shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) {
  postRecordingMessage("beginRecording", recorder.identifier());
  setRecordingFlag(true);
  closeShortCutTooltipPopover(true);
  tooltip_ = std::make_unique<ui::ShortcutTooltipPopover>();
  tooltip_->setAnimates(false);
  tooltipController_ = std::make_unique<PShortCutTooltipViewController>(tooltip_.get());
  tooltipController_->delegate = this;
  tooltipController_->shortcutRecorder = &recorder;
  tooltipController_->viewDidLoad();
  tooltip_->showRelativeTo(popoverAnchor(&recorder), ui::PopoverSide::Right, pageHeadingOnScreen());
  setFocusRecorder(&recorder);
  return true;
}

void PShortCutViewController::shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) {
  auto& store = pUDC();
  const bool hasValue = !recorder.value().isEmpty();
  const std::string& enableKey = recorder.enableKey();
  // The switch follows the value, unless the recording was cancelled.
  if (!recorder.lastRecordingCancelled()) {
    if (enableKey.empty()) setEnableFlag(&recorder, hasValue);
    else store.set(enableKey, PlistValue::boolean(hasValue));
  }
  const std::string& key = recorder.settingsKey();
  // A cancelled recording leaves a record that does nothing as it was (it shows as no key).
  const bool keptAsItWas = recorder.lastRecordingCancelled() && !key.empty() && storedRecordProblem(store, key);
  if (!key.empty() && !keptAsItWas) {
    const platform::PlistDictionary record = recorder.value().toPlist();
    const auto& defaults = settings::MyUserRegistrationDefaults::defaultHotKeyDictList();
    const auto registered = defaults.find(key);
    if (registered != defaults.end() && isRegisteredCombination(record, registered->second)) store.remove(key);
    else store.set(key, PlistValue::dictionary(record));
    // The default recorded again reads as it did: no notice comes to clear the problem shown.
    showRecordProblem(recorder, storedRecordProblem(store, key));
  }
  // An empty recorder ends switched off, also after a cancelled recording.
  if (!hasValue && !keptAsItWas) {
    if (!enableKey.empty()) store.set(enableKey, PlistValue::boolean(false));
    else if (enableFlag(&recorder).has_value()) setEnableFlag(&recorder, false);
  }
  // Zentile reads the record when it hears the message: the file first.
  const bool written = store.synchronize();
  setFocusRecorder(&recorder);
  closeShortCutTooltipPopover(false);
  closeShortCutIsRecordingPopover(false, true);
  setRecordingFlag(false);
  if (written) postRecordingMessage("endRecording", recorder.identifier());
  else postRecordingMessageOnceWritten("endRecording", recorder.identifier());
}

void PShortCutViewController::enableShortCut(PShortCutCheckBox* sender) {
  if (!sender || !sender->recorder || sender->recorder->isRecording()) return;
  ui::ShortcutRecorder* recorder = sender->recorder;
  setFocusRecorder(recorder);
  markHeld(recorder);
  if (!recorder->value().isEmpty()) {
    postRecordingMessageOnceWritten("enableShortCut", recorder->identifier());
  } else if (sender->isChecked() && recorder->window() && recorder->window()->isActiveWindow()) {
    // A hot key switched on without a combination: record one now.
    recorder->setFocus(Qt::OtherFocusReason);
    recorder->beginRecording();
  }
}

namespace {
// A popover may close from inside its own button's click: it goes once that has returned.
template <class Popover>
void dropShortcutPopover(std::unique_ptr<Popover>& popover) {
  if (popover) popover.release()->deleteLater();
}
}  // namespace

void PShortCutViewController::closeShortCutTooltipPopover(bool immediately) {
  if (!tooltip_) return;
  if (tooltip_->isVisible()) tooltip_->closePopover(immediately);
  // Shared widgets close at once either way, so the close is over now.
  dropShortcutPopover(tooltip_);
}

void PShortCutViewController::closeShortCutIsRecordingPopover(bool immediately, bool noAnimation) {
  if (!isRecording_) return;
  if (immediately || noAnimation) isRecording_->setAnimates(false);
  if (isRecording_->isVisible()) isRecording_->closePopover(immediately);
  dropShortcutPopover(isRecording_);
}

void PShortCutViewController::showShortCutIsRecordingPopover(ui::ShortcutRecorder* recorder,
                                                             const std::string& hotKeyIdentifier,
                                                             const QString& isRecordingString, bool unregister) {
  if (!isRecording_) {
    isRecording_ = std::make_unique<ui::ShortcutIsRecordingPopover>();
    isRecordingController_ = std::make_unique<PShortCutIsRecordingViewController>(isRecording_.get());
    isRecordingController_->delegate = this;
  }
  isRecordingController_->shortcutRecorder = recorder;
  isRecordingController_->hotKeyIdentifier = hotKeyIdentifier;
  isRecordingController_->isRecordingString = isRecordingString;
  isRecordingController_->unregisterFlag = unregister;
  isRecordingController_->updatePrameters();
  // Clear of the recorder's own tooltip and of the page's title and description, which a note above
  // a recorder at the top of a page would cover.
  std::vector<QRect> clearOf = pageHeadingOnScreen();
  if (tooltip_ && tooltip_->isVisible()) clearOf.push_back(tooltip_->frameGeometry());
  isRecording_->showRelativeTo(popoverAnchor(recorder), ui::PopoverSide::Above, clearOf);
  qCDebug(lcPreferences).noquote() << "recording popover shows" << isRecordingString;
  if (lcPreferences().isDebugEnabled())
    for (const QRect& heading : pageHeadingOnScreen())
      qCDebug(lcPreferences).nospace() << "recording popover page heading on screen at " << heading.x() << " "
                                       << heading.y() << " " << heading.width() << " " << heading.height();
  if (unregister && lcPreferences().isDebugEnabled()) {
    // The popover takes no keyboard: where a click reaches its button, once the loop has laid it out.
    platform::runtime().async([button = QPointer<QPushButton>(isRecording_->unregisterButton())] {
      if (!button || !button->isVisible()) return;
      const QPoint at = button->mapToGlobal(button->rect().center());
      qCDebug(lcPreferences).nospace() << "recording popover unregisterButton on screen at " << at.x() << " " << at.y();
    });
  }
  AppDelegate::shared()->beep();
}

void PShortCutViewController::restoreDefaultInPShortCutTooltipViewController(PShortCutTooltipViewController* c) {
  ui::ShortcutRecorder* recorder = c ? c->shortcutRecorder.data() : nullptr;
  if (!recorder || recorder->settingsKey().empty()) return;
  auto& store = pUDC();
  store.remove(recorder->settingsKey());
  store.synchronize();
  const PlistValue registered = store.object(recorder->settingsKey());
  const ui::ShortcutValue value = ui::ShortcutValue::fromPlist(registered.toDictionary());
  if (value.isEmpty()) recorder->clearAndEndRecording();
  else recorder->endRecordingWithValue(value);
}

void PShortCutViewController::closeInPShortCutIsRecordingViewController(PShortCutIsRecordingViewController* c,
                                                                        bool unregister) {
  if (c && unregister) {
    setFocusRecorder(c->shortcutRecorder.data());
    postRecordingMessage("unregister", c->hotKeyIdentifier);
  }
  if (isRecording_) {
    isRecording_->setAnimates(true);
    isRecording_->closePopover(false);
  }
  dropShortcutPopover(isRecording_);
}

void PShortCutViewController::shortCutIsRecordingHotKey(const platform::DistributedNotification& n) {
  auto* recorder = qobject_cast<ui::ShortcutRecorder*>(AppDelegate::shared()->focusRecorder.data());
  const auto identifier = recordingAnswerText(n.userInfo, "identifier");
  const auto text = recordingAnswerText(n.userInfo, "string");
  if (!recorder || !identifier || !text || !recorder->isRecording()) return;
  const auto keyCode = n.userInfo.count("keyCode") ? n.userInfo.at("keyCode").toInt(-1) : -1;
  const auto flags = static_cast<platform::ModifierFlags>(
      n.userInfo.count("modifierFlags") ? n.userInfo.at("modifierFlags").toInt() : 0);
  bool unregister = !identifier->empty();
  if (unregister) {
    const std::optional<bool> can = shortcutRecorderCanRecord(*recorder, static_cast<std::int32_t>(keyCode), flags);
    unregister = (!can || *can) && recorder->areModifierFlagsValid(flags);
  }
  showShortCutIsRecordingPopover(recorder, *identifier, QString::fromStdString(*text), unregister);
}

void PShortCutViewController::shortCutRegisterHotKeyError(const platform::DistributedNotification& n) {
  auto* delegate = AppDelegate::shared();
  auto* recorder = qobject_cast<ui::ShortcutRecorder*>(delegate->focusRecorder.data());
  const auto identifier = recordingAnswerText(n.userInfo, "identifier");
  const auto message = recordingAnswerText(n.userInfo, "message");
  const auto informative = recordingAnswerText(n.userInfo, "informative");
  if (!recorder || !identifier || !message || !informative) return;
  platform::AlertRequest alert;
  alert.messageText = *message;
  alert.informativeText = *informative;
  alert.buttons = {core::localizedString(texts::kOKButton)};
  if (!identifier->empty()) alert.buttons.push_back(core::localizedString(texts::kUnregisterAboveButton));
  qCDebug(lcPreferences).noquote() << "hot key alert:" << QString::fromStdString(*message)
                                   << QString::fromStdString(*informative);
  const platform::AlertResponse answer = delegate->runModalAlert(alert);
  if (!identifier->empty() && answer.button == platform::kAlertFirstButtonReturn + 1) {
    postRecordingMessage("unregister", *identifier);
  } else if (!recorder->enableKey().empty()) {
    // Zentile could not register it: the hot key stays off.
    pUDC().set(recorder->enableKey(), PlistValue::boolean(false));
  }
}

void PShortCutViewController::shortCutDidUnregisterHotKey(const platform::DistributedNotification& n) {
  auto* recorder = qobject_cast<ui::ShortcutRecorder*>(AppDelegate::shared()->focusRecorder.data());
  const ui::ShortcutValue freed = ui::ShortcutValue::fromPlist(n.userInfo);
  // A record without a usable combination changes nothing.
  if (recorder && !n.userInfo.empty() && !freed.isEmpty()) {
    if (recorder->isRecording()) {
      recorder->endRecordingWithValue(freed);
    } else {
      recorder->setValue(freed);
      postRecordingMessage("register", recorder->identifier());
    }
  }
  AppDelegate::shared()->focusRecorder = nullptr;
  AppDelegate::shared()->focusRecorderPane = nullptr;
}

void PShortCutViewController::viewWillAppear() {
  PViewController::viewWillAppear();
  setFocusRecorder(nullptr);
}

void PShortCutViewController::viewWillDisappear() {
  setFocusRecorder(nullptr);
  closeShortCutTooltipPopover(true);
  closeShortCutIsRecordingPopover(true, true);
}

void PShortCutViewController::hideEvent(QHideEvent* event) {
  viewWillDisappear();
  PViewController::hideEvent(event);
}

}  // namespace preferences
