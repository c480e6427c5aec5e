#include "features/window_operation/preset_view/preset_parameter_controls.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "core/localization.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/shortcut_recorder.h"

namespace WindowOperation {

void WOCustomizePresetStepperCell::setUnitTag(int tag) {
  if (tag == unitTag_) return;
  unitTag_ = tag;
  defaultIncrement_ = tag == 1 ? 0.1 : 1.0;
  increment_ = defaultIncrement_;
}

void WOCustomizePresetStepperCell::trackWithModifierFlags(platform::ModifierFlags flags) {
  const platform::ModifierFlags held = flags & (platform::kModifierShift | platform::kModifierControl |
                                                platform::kModifierOption | platform::kModifierCommand);
  if (held == platform::kModifierOption) increment_ = unitTag_ == 1 ? defaultIncrement_ / 10 : defaultIncrement_;
  else if (held == platform::kModifierShift) increment_ = defaultIncrement_ * 10;
  else increment_ = defaultIncrement_;
}

WOCustomizePresetTextField::WOCustomizePresetTextField(QWidget* parent) : QDoubleSpinBox(parent) {
  modifiers_ = [] { return ui::modifierFlagsForQtModifiers(QGuiApplication::queryKeyboardModifiers()); };
}

void WOCustomizePresetTextField::stepBy(int steps) {
  // Every press and repeat reads the keys held then.
  cell_.trackWithModifierFlags(modifiers_ ? modifiers_() : 0);
  setSingleStep(cell_.increment());
  QDoubleSpinBox::stepBy(steps);
}

void WOCustomizePresetTextField::mouseReleaseEvent(QMouseEvent* event) {
  QDoubleSpinBox::mouseReleaseEvent(event);
  cell_.stopTracking();
}

void WOCustomizePresetTextField::keyReleaseEvent(QKeyEvent* event) {
  QDoubleSpinBox::keyReleaseEvent(event);
  if (!event->isAutoRepeat()) cell_.stopTracking();
}

QMenu* WOCustomizePresetTextField::contextMenu() {
  auto* menu = new QMenu(this);
  QFont font = menu->font();
  font.setPointSize(12);
  menu->setFont(font);
  const std::string restore = core::localizedString(texts::kRestoreInitial);
  QAction* item = nullptr;
  if (delegate_) {
    const std::optional<std::string> initial = delegate_->initialString(*this);
    const std::string title = initial && !initial->empty() ? restore + ": \u201C" + *initial + "\u201D" : restore;
    item = menu->addAction(QString::fromStdString(title));
    connect(item, &QAction::triggered, this, [this] { restoreInitialValue(); });
  } else {
    item = menu->addAction(QString::fromStdString(restore));
    item->setEnabled(false);
  }
  return menu;
}

void WOCustomizePresetTextField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = contextMenu();
  menu->exec(event->globalPos());
  menu->deleteLater();
}

void WOCustomizePresetTextField::restoreInitialValue() {
  if (!delegate_) {
    platform::uiServices().beep();
    return;
  }
  restoreInitialFlag_ = true;
  delegate_->changeParameter(*this);
  restoreInitialFlag_ = false;
}

}  // namespace WindowOperation
