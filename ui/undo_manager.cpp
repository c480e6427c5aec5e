#include "ui/undo_manager.h"

#include <utility>

namespace ui {

void UndoManager::registerUndo(std::string name, std::function<void()> action) {
  if (!action) return;
  Step step{std::move(name), std::move(action)};
  switch (state_) {
    case State::Undoing: redo_.push_back(std::move(step)); break;
    case State::Redoing: undo_.push_back(std::move(step)); break;
    case State::Idle:
      undo_.push_back(std::move(step));
      redo_.clear();
      break;
  }
}

void UndoManager::undo() {
  if (undo_.empty() || state_ != State::Idle) return;
  // Taken off first: the action may register its inverse, which must land on the other stack.
  Step step = std::move(undo_.back());
  undo_.pop_back();
  state_ = State::Undoing;
  step.action();
  state_ = State::Idle;
}

void UndoManager::redo() {
  if (redo_.empty() || state_ != State::Idle) return;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  state_ = State::Redoing;
  step.action();
  state_ = State::Idle;
}

void UndoManager::removeAllActions() {
  undo_.clear();
  redo_.clear();
}

}  // namespace ui
