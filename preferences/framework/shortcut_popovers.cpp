#include "preferences/framework/shortcut_popovers.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "core/localization.h"
#include "platform/key_display_notation.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/preferences_texts.h"
#include "settings/hot_key_display_names.h"
#include "settings/my_user_registration_defaults.h"

namespace preferences {

namespace {

QString popoverText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

std::vector<ui::ModifierRun> allowedModifierRuns(platform::ModifierFlags flags) {
  struct Modifier {
    platform::ModifierFlags flag;
    const char* glyph;
    const core::TextKey* name;
  };
  const Modifier order[] = {{platform::kModifierControl, "⌃", &texts::kControlKeyName},
                            {platform::kModifierOption, "⌥", &texts::kOptionKeyName},
                            {platform::kModifierShift, "⇧", &texts::kShiftKeyName},
                            {platform::kModifierCommand, "⌘", &texts::kCommandKeyName}};
  std::vector<ui::ModifierRun> runs;
  for (const Modifier& m : order) {
    if (!(flags & m.flag)) continue;
    // "⌃ Control"; where the platform names the keys, its name alone ("Ctrl").
    const bool glyphs = platform::keyNotationStyle() == platform::KeyNotationStyle::Glyphs;
    runs.push_back({(runs.empty() ? QString() : QStringLiteral(", ")) +
                        QString::fromStdString(glyphs ? std::string(m.glyph) : platform::modifierKeyName(m.glyph)),
                    true});
    if (glyphs) runs.push_back({QStringLiteral(" ") + popoverText(*m.name), false});
  }
  if (runs.empty()) runs.push_back({popoverText(texts::kNone), true});
  return runs;
}

void PShortCutTooltipViewController::viewDidLoad() {
  std::string settingsKey;
  QString forbidden = popoverText(texts::kNone), without = forbidden;
  platform::ModifierFlags flags = 0;
  if (shortcutRecorder) {
    settingsKey = shortcutRecorder->settingsKey();
    if (!shortcutRecorder->forbiddenKeysText().empty())
      forbidden = QString::fromStdString(shortcutRecorder->forbiddenKeysText());
    if (!shortcutRecorder->withoutModifiersKeysText().empty())
      without = QString::fromStdString(shortcutRecorder->withoutModifiersKeysText());
    flags = shortcutRecorder->allowedModifierFlags();
  }
  view_->setTexts(allowedModifierRuns(flags), forbidden, without);

  const QString restore = popoverText(texts::kRestoreDefault);
  if (!delegate || settingsKey.empty()) {
    view_->setDefaultButton(restore, false);
  } else {
    const auto& defaults = settings::MyUserRegistrationDefaults::defaultHotKeyDictList();
    const auto it = defaults.find(settingsKey);
    if (it == defaults.end()) {
      view_->setDefaultButton(restore, false);
    } else {
      const platform::PlistValue& d = it->second;
      const QString keyText = d["noHotKey"].toBool()
                                  ? popoverText(texts::kNone)
                                  : QString::fromStdString(settings::hotKeyStringForKeyCode(
                                        static_cast<std::uint16_t>(d["keyCode"].toInt()),
                                        static_cast<platform::ModifierFlags>(d["modifierFlags"].toInt())));
      view_->setDefaultButton(keyText.isEmpty() ? restore : restore + QStringLiteral(": ") + keyText, true);
    }
  }
  view_->onDefault = [this] { restoreDefault(); };
}

void PShortCutTooltipViewController::restoreDefault() {
  if (delegate) delegate->restoreDefaultInPShortCutTooltipViewController(this);
}

PShortCutIsRecordingViewController::PShortCutIsRecordingViewController(ui::ShortcutIsRecordingPopover* view)
    : view_(view) {
  view_->unregisterButton()->setProperty("tag", 1);
  view_->okButton()->setProperty("tag", 0);
  view_->onUnregister = [this] { closeShortCutIsRecording(1); };
  view_->onOK = [this] { closeShortCutIsRecording(0); };
}

void PShortCutIsRecordingViewController::updatePrameters() {
  view_->setText(isRecordingString);
  view_->unregisterButton()->setVisible(unregisterFlag);
}

void PShortCutIsRecordingViewController::closeShortCutIsRecording(int senderTag) {
  if (delegate) delegate->closeInPShortCutIsRecordingViewController(this, senderTag == 1 && unregisterFlag);
}

QRect limitedPopoverFrame(const QRect& computed, bool opensAboveOrBelow, int limitX, bool fixedLeftOrigin,
                          const QRect& visible) {
  if (!opensAboveOrBelow) return computed;
  QRect frame = computed;
  if (limitX > frame.left()) {
    frame.moveLeft(limitX);
    if (frame.right() > visible.right()) frame.moveRight(visible.right());
  } else if (fixedLeftOrigin && limitX < frame.left()) {
    frame.moveLeft(limitX);
    if (frame.left() < visible.left()) frame.moveLeft(visible.left());
  }
  return frame;
}

PPopover::PPopover(QWidget* parent) : ui::AnchoredPopover(parent) {}

void PPopover::showRelativeToRect(const QRect& rect, QWidget* anchor, ui::PopoverSide side) {
  const QRect global(anchor->mapToGlobal(rect.topLeft()), rect.size());
  showRelativeTo(global, side);
  QWidget* superview = anchor->parentWidget();
  if (!superview || !superview->window()) return;
  const int limit = superview->mapToGlobal(QPoint(static_cast<int>(limitLeftOrigin), 0)).x();
  // The screen whose frame, one point larger on every side, holds the popover; else the primary.
  QRect visible;
  for (const QScreen* s : QGuiApplication::screens()) {
    if (s->geometry().adjusted(-1, -1, 1, 1).contains(geometry())) {
      visible = s->availableGeometry();
      break;
    }
  }
  if (visible.isNull() && QGuiApplication::primaryScreen())
    visible = QGuiApplication::primaryScreen()->availableGeometry();
  setGeometry(limitedPopoverFrame(geometry(), side != ui::PopoverSide::Right, limit, fixedLeftOrigin, visible));
}

}  // namespace preferences
