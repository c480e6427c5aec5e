// undo_manager.h: a small undo stack with the platform's rules, for panels and editors that undo
// their own steps. An action registered while an undo runs becomes the redo of that undo; one
// registered while a redo runs becomes an undo again; one registered otherwise starts a new branch
// and forgets the redo steps. No limit on the number of steps. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class UndoManager {
 public:
  // Files `action` as the step that undoes what was just done (see above for where it goes).
  void registerUndo(std::string name, std::function<void()> action);
  // Performs the latest undo (redo) step; nothing when there is none.
  void undo();
  void redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  bool isUndoing() const { return state_ == State::Undoing; }
  bool isRedoing() const { return state_ == State::Redoing; }
  // The name of the step undo() (redo()) would perform; empty when none.
  std::string undoActionName() const { return undo_.empty() ? std::string() : undo_.back().name; }
  std::string redoActionName() const { return redo_.empty() ? std::string() : redo_.back().name; }
  void removeAllActions();

 private:
  struct Step {
    std::string name;
    std::function<void()> action;
  };
  enum class State { Idle, Undoing, Redoing };
  std::vector<Step> undo_, redo_;
  State state_ = State::Idle;
};

}  // namespace ui
