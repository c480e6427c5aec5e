#include "app/hot_keys/shortcut_recording_adapters.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QPushButton>

#include "app/app_log.h"
#include "settings/preferences_controller.h"

namespace app {

// ---- ShortcutRecorderControl

ShortcutRecorderControl::ShortcutRecorderControl(ui::ShortcutRecorder* recorder,
                                                 ui::ShortcutRecorderDelegate* canRecordDelegate)
    : recorder_(recorder), canRecord_(canRecordDelegate) {}

std::string ShortcutRecorderControl::settingsKey() const {
  return recorder_ ? recorder_->settingsKey() : std::string();
}

std::string ShortcutRecorderControl::forbiddenKeysText() const {
  return recorder_ ? recorder_->forbiddenKeysText() : std::string();
}

std::string ShortcutRecorderControl::withoutModifiersKeysText() const {
  return recorder_ ? recorder_->withoutModifiersKeysText() : std::string();
}

platform::ModifierFlags ShortcutRecorderControl::allowedModifierFlags() const {
  return recorder_ ? recorder_->allowedModifierFlags() : 0;
}

bool ShortcutRecorderControl::isRecording() const { return recorder_ && recorder_->isRecording(); }

bool ShortcutRecorderControl::areModifierFlagsValid(platform::ModifierFlags flags) const {
  return recorder_ && recorder_->areModifierFlagsValid(flags);
}

std::optional<bool> ShortcutRecorderControl::delegateCanRecord(std::int64_t keyCode, platform::ModifierFlags flags) {
  // A key code outside the platform's range names no key the recorder could take.
  if (!recorder_ || !canRecord_ || keyCode < 0 || keyCode > 0xFFFF) return std::nullopt;
  return canRecord_->shortcutRecorderCanRecord(*recorder_, static_cast<std::int32_t>(keyCode), flags);
}

void ShortcutRecorderControl::endRecordingWithValue(const platform::PlistDictionary& hotKey) {
  if (recorder_) recorder_->endRecordingWithValue(ui::ShortcutValue::fromPlist(hotKey));
}

void ShortcutRecorderControl::clearAndEndRecording() {
  if (recorder_) recorder_->clearAndEndRecording();
}

platform::Rect ShortcutRecorderControl::frame() const {
  if (!recorder_) return {};
  const QRect g = recorder_->geometry();
  return platform::Rect(g.x(), g.y(), g.width(), g.height());
}

// ---- ShortcutRecordingFeedbackDelegate

ShortcutRecordingFeedbackDelegate::ShortcutRecordingFeedbackDelegate(settings::PreferencesController& preferences,
                                                                     std::shared_ptr<ShortcutRecorderControl> control,
                                                                     ui::ShortcutRecorderDelegate* inner)
    : prefs_(preferences), control_(std::move(control)), inner_(inner) {}

bool ShortcutRecordingFeedbackDelegate::shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) {
  if (inner_ && !inner_->shortcutRecorderShouldBeginRecording(recorder)) return false;
  prefs_.showShortCutTooltip(control_);
  return true;
}

std::optional<bool> ShortcutRecordingFeedbackDelegate::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                                 std::int32_t keyCode,
                                                                                 platform::ModifierFlags flags) {
  return inner_ ? inner_->shortcutRecorderCanRecord(recorder, keyCode, flags) : std::nullopt;
}

void ShortcutRecordingFeedbackDelegate::shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) {
  prefs_.closeShortCutTooltip(false);
  if (inner_) inner_->shortcutRecorderDidEndRecording(recorder);
}

// ---- ShortcutRecordingPopoversAdapter

ShortcutRecordingPopoversAdapter::ShortcutRecordingPopoversAdapter(ui::ShortcutTooltipPopover& tooltip,
                                                                   ui::ShortcutIsRecordingPopover& isRecording)
    : tooltip_(&tooltip), isRecording_(&isRecording) {}

void ShortcutRecordingPopoversAdapter::connectButtons(settings::PreferencesController& preferences) {
  settings::PreferencesController* prefs = &preferences;
  if (tooltip_) tooltip_->onDefault = [prefs] { prefs->shortCutReturnToDefaultHotKey(); };
  if (isRecording_) {
    isRecording_->onUnregister = [prefs] { prefs->unregisterShortCutIsRecording(); };
    isRecording_->onOK = [prefs] { prefs->closeShortCutIsRecording(settings::IsRecordingCloser::OKButton); };
  }
}

void ShortcutRecordingPopoversAdapter::setTooltipTexts(const std::vector<ModifierTextRun>& modifiers,
                                                       const std::string& forbiddenKeys,
                                                       const std::string& withoutModifiersKeys) {
  if (!tooltip_) return;
  std::vector<ui::ModifierRun> runs;
  runs.reserve(modifiers.size());
  for (const ModifierTextRun& m : modifiers) runs.push_back({QString::fromStdString(m.text), m.glyph});
  tooltip_->setTexts(runs, QString::fromStdString(forbiddenKeys), QString::fromStdString(withoutModifiersKeys));
}

void ShortcutRecordingPopoversAdapter::setDefaultButton(const std::string& title, bool enabled) {
  if (tooltip_) tooltip_->setDefaultButton(QString::fromStdString(title), enabled);
}

bool ShortcutRecordingPopoversAdapter::isTooltipShown() const { return tooltip_ && tooltip_->isVisible(); }

QRect ShortcutRecordingPopoversAdapter::globalAnchor(const platform::Rect& anchor) const {
  const QRect local(static_cast<int>(std::lround(anchor.minX())), static_cast<int>(std::lround(anchor.minY())),
                    static_cast<int>(std::lround(std::abs(anchor.size.width))),
                    static_cast<int>(std::lround(std::abs(anchor.size.height))));
  // Without a view of its own the anchor lies in the parent of the recorder that records.
  QWidget* view = anchorView_.data();
  if (!view) {
    if (auto* recorder = qobject_cast<ui::ShortcutRecorder*>(QApplication::focusWidget()))
      view = recorder->parentWidget();
  }
  if (!view) return local;
  return QRect(view->mapToGlobal(local.topLeft()), local.size());
}

HotKeyRecordingEnvironment focusedRecorderEnvironment(
    std::function<std::optional<settings::HotKeyRecord>(const std::string& identifier)> unregister) {
  HotKeyRecordingEnvironment e;
  e.applicationIsActive = [] { return QApplication::activeWindow() != nullptr; };
  // The latest one made stays alive: the popover's release button ends that recorder's recording
  // through the weak reference its offer keeps.
  auto latest = std::make_shared<std::shared_ptr<settings::HotKeyRecorderControl>>();
  e.keyWindowRecorder = [latest]() -> std::shared_ptr<settings::HotKeyRecorderControl> {
    auto* recorder = qobject_cast<ui::ShortcutRecorder*>(QApplication::focusWidget());
    if (!recorder) return nullptr;
    *latest = std::make_shared<ShortcutRecorderControl>(recorder, recorder->delegate());
    return *latest;
  };
  e.unregisterHotKeyForIdentifier = std::move(unregister);
  return e;
}

void ShortcutRecordingPopoversAdapter::showTooltip(const platform::Rect& anchor, PopoverEdge edge, bool animates) {
  if (!tooltip_) return;
  tooltip_->setAnimates(animates);
  tooltip_->showRelativeTo(globalAnchor(anchor), static_cast<ui::PopoverSide>(edge));
}

void ShortcutRecordingPopoversAdapter::closeTooltip(bool immediately) {
  if (tooltip_) tooltip_->closePopover(immediately);
}

void ShortcutRecordingPopoversAdapter::setIsRecordingText(const std::string& text) {
  if (isRecording_) isRecording_->setText(QString::fromStdString(text));
}

void ShortcutRecordingPopoversAdapter::setUnregisterButtonHidden(bool hidden) {
  if (isRecording_) isRecording_->unregisterButton()->setHidden(hidden);
}

void ShortcutRecordingPopoversAdapter::setUnregisterButtonEnabled(bool enabled) {
  if (isRecording_) isRecording_->unregisterButton()->setEnabled(enabled);
}

bool ShortcutRecordingPopoversAdapter::isIsRecordingShown() const { return isRecording_ && isRecording_->isVisible(); }

void ShortcutRecordingPopoversAdapter::showIsRecording(const platform::Rect& anchor, PopoverEdge edge, bool animates) {
  if (!isRecording_) return;
  isRecording_->setAnimates(animates);
  isRecording_->showRelativeTo(globalAnchor(anchor), static_cast<ui::PopoverSide>(edge));
  qCInfo(lcApp).noquote() << "shortcut refused:" << isRecording_->text();
  const QPushButton* release = isRecording_->unregisterButton();
  if (lcApp().isDebugEnabled() && !release->isHidden()) {
    const QPoint at = release->mapToGlobal(release->rect().center());
    qCDebug(lcApp).nospace() << "in-use popover release button at " << at.x() << " " << at.y();
  }
}

void ShortcutRecordingPopoversAdapter::closeIsRecording(bool animates, bool immediately) {
  if (!isRecording_) return;
  isRecording_->setAnimates(animates);
  isRecording_->closePopover(immediately);
}

}  // namespace app
