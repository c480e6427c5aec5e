#include "preferences/window_manager/window_snap_modifier_field.h"

#include <QApplication>

#include "settings/window_snap_assignment.h"

namespace preferences {

using platform::PlistValue;

void SnapUndoManager::registerUndo(Action action) {
  if (undoing_) {
    redo_.push_back(std::move(action));
    return;
  }
  undo_.push_back(std::move(action));
  if (!redoing_) redo_.clear();
}

void SnapUndoManager::undo() {
  if (undo_.empty()) return;
  Action action = std::move(undo_.back());
  undo_.pop_back();
  undoing_ = true;
  action();
  undoing_ = false;
}

void SnapUndoManager::redo() {
  if (redo_.empty()) return;
  Action action = std::move(redo_.back());
  redo_.pop_back();
  redoing_ = true;
  action();
  redoing_ = false;
}

PWOWSModifierTextField::PWOWSModifierTextField(int modifierType, PWOWSModifierTextFieldDelegate* delegate,
                                               platform::SettingsStore& store, QWidget* parent)
    : QLabel(parent), modifierType_(modifierType), delegate_(delegate), store_(store) {
  setObjectName(QString("modifierTextField%1").arg(modifierType));
  // Window titles and glyphs are plain text.
  setTextFormat(Qt::PlainText);
  setText(QString::fromStdString(settings::modifierFlagsStringForModifierType(modifierType)));
  if (const auto tooltip = settings::modifierFlagsTooltipForModifierType(modifierType)) {
    setToolTip(QString::fromStdString(*tooltip));
  }
  defaultsKeyArray_ = settings::windowSnapDefaultsKeyArray(modifierType);
  std::vector<std::string> keys = defaultsKeyArray_;
  for (auto& k : settings::windowSnapBarListKeyArray(modifierType)) keys.push_back(std::move(k));
  for (const std::string& key : keys) {
    const PlistValue value = store_.object(key);
    if (!value.isNone()) beforeUndoDict_[key] = value;
  }
}

void PWOWSModifierTextField::updateUndoDict(const std::optional<std::string>& key) {
  const Snapshot snapshot = beforeUndoDict_;
  bool changed = false;
  auto take = [&](const std::string& k) {
    const auto it = beforeUndoDict_.find(k);
    if (it == beforeUndoDict_.end()) return;  // not one of this type's keys
    const PlistValue stored = store_.object(k);
    if (stored.isNone() || stored == it->second) return;
    it->second = stored;
    changed = true;
  };
  if (key) {
    take(*key);
  } else {
    for (const auto& entry : snapshot) take(entry.first);
  }
  if (!changed) return;
  undoManager_.registerUndo([this, snapshot] { undoWindowSnapAssignments(snapshot); });
}

void PWOWSModifierTextField::undoWindowSnapAssignments(const Snapshot& snapshot) {
  bool changed = false;
  for (const auto& [key, value] : snapshot) {
    const PlistValue stored = store_.object(key);
    if (stored.isNone() || stored == value) continue;
    if (store_.registeredObject(key) == value) {
      store_.remove(key);
    } else {
      store_.set(key, value);
    }
    changed = true;
  }
  if (!changed) return;
  store_.synchronize();
  updateUndoDict(std::nullopt);
  if (delegate_) delegate_->undoInPWOWSModifierTextField(this);
}

void PWOWSModifierTextField::applyTemplate(int templateNumber) {
  const int sourceType = templateNumber == 1 ? 1 : (templateNumber == 2 ? 7 : 0);
  const std::vector<std::string> source = settings::windowSnapDefaultsKeyArray(sourceType);
  for (std::size_t i = 0; i < defaultsKeyArray_.size() && i < source.size(); ++i) {
    const std::string& key = defaultsKeyArray_[i];
    const PlistValue value = store_.registeredObject(source[i]);
    if (store_.registeredObject(key) == value) {
      store_.remove(key);
    } else {
      store_.set(key, value);
    }
  }
  updateUndoDict(std::nullopt);
}

}  // namespace preferences
