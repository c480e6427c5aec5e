// window_snap_modifier_field.h: PWOWSModifierTextField, the label that stands for one modifier
// combination in the snap assignment sheet. It shows the combination's glyphs, knows its 20
// operation and segment-count keys, writes the three templates, and keeps the combination's own
// undo history: each step is a snapshot of its 36 keys (those 20 and the 16 snap-bar lists) taken
// before a change, and undoing writes it back. Main thread only.
#pragma once

#include <QLabel>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"

namespace preferences {

// A small undo manager: steps registered while undoing become redo steps, and a new step made
// outside undo and redo clears the redo history.
class SnapUndoManager {
 public:
  using Action = std::function<void()>;
  void registerUndo(Action action);
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();
  bool isUndoing() const { return undoing_; }
  bool isRedoing() const { return redoing_; }
  std::size_t undoCount() const { return undo_.size(); }

 private:
  std::vector<Action> undo_, redo_;
  bool undoing_ = false, redoing_ = false;
};

class PWOWSModifierTextField;

class PWOWSModifierTextFieldDelegate {
 public:
  virtual ~PWOWSModifierTextFieldDelegate() = default;
  // After an undo or a redo of `field`'s keys.
  virtual void undoInPWOWSModifierTextField(PWOWSModifierTextField* field) = 0;
};

class PWOWSModifierTextField : public QLabel {
  Q_OBJECT

 public:
  using Snapshot = std::map<std::string, platform::PlistValue>;

  PWOWSModifierTextField(int modifierType, PWOWSModifierTextFieldDelegate* delegate, platform::SettingsStore& store,
                         QWidget* parent = nullptr);

  int modifierType() const { return modifierType_; }
  const std::vector<std::string>& defaultsKeyArray() const { return defaultsKeyArray_; }
  SnapUndoManager& undoManager() { return undoManager_; }

  // Records a change of the store as one undo step: for `key` (or every key when nothing) where
  // the snapshot and the store both hold a value and they differ, the snapshot takes the stored
  // value; if any did, the earlier snapshot becomes the step.
  void updateUndoDict(const std::optional<std::string>& key = std::nullopt);
  // Writes `snapshot` back (a value equal to its registered default is removed), then records the
  // opposite step and tells the delegate.
  void undoWindowSnapAssignments(const Snapshot& snapshot);
  // Template 0 basic, 1 thirds, 2 move to edges and corners (any other number is 0): the
  // registered defaults of type 0, 1 or 7 written into this type's 20 keys, as one undo step.
  void applyTemplate(int templateNumber);

  const Snapshot& beforeUndoDict() const { return beforeUndoDict_; }

 private:
  int modifierType_;
  PWOWSModifierTextFieldDelegate* delegate_;
  platform::SettingsStore& store_;
  std::vector<std::string> defaultsKeyArray_;
  Snapshot beforeUndoDict_;
  SnapUndoManager undoManager_;
};

}  // namespace preferences
