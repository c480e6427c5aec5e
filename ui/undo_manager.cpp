#include "ui/undo_manager.h"

#include <utility>

namespace ui {

void UndoManager::registerUndo(std::string name, std::function<void()> action) {
  if (!action) return;
  Action a{std::move(name), std::move(action)};
  if (undoing_ || redoing_) {
    collected_.push_back(std::move(a));
    return;
  }
  if (depth_ > 0) {
    open_.push_back(std::move(a));
    return;
  }
  undo_.push_back(Step{std::move(a)});
  redo_.clear();
  notify();
}

void UndoManager::beginGrouping() { ++depth_; }

void UndoManager::endGrouping() {
  if (depth_ == 0) return;
  if (--depth_ == 0) closeOpenGroup();
}

void UndoManager::closeOpenGroup() {
  depth_ = 0;
  if (open_.empty()) return;
  undo_.push_back(std::move(open_));
  open_.clear();
  redo_.clear();
  notify();
}

bool UndoManager::canUndo() const { return !undo_.empty() || !open_.empty(); }

void UndoManager::undo() {
  if (undoing_ || redoing_) return;
  closeOpenGroup();
  runStep(undo_, true);
}

void UndoManager::redo() {
  if (undoing_ || redoing_) return;
  closeOpenGroup();
  runStep(redo_, false);
}

void UndoManager::runStep(std::vector<Step>& from, bool undoing) {
  if (from.empty()) return;
  Step step = std::move(from.back());
  from.pop_back();
  (undoing ? undoing_ : redoing_) = true;
  collected_.clear();
  for (auto it = step.rbegin(); it != step.rend(); ++it) it->run();
  (undoing ? undoing_ : redoing_) = false;
  // The opposite step keeps the name of the step it reverses when its actions gave none.
  if (!collected_.empty() && collected_.front().name.empty() && !step.empty())
    collected_.front().name = step.front().name;
  if (!collected_.empty()) (undoing ? redo_ : undo_).push_back(std::move(collected_));
  collected_.clear();
  notify();
}

std::string UndoManager::undoActionName() const {
  if (!open_.empty()) return open_.front().name;
  return undo_.empty() || undo_.back().empty() ? std::string() : undo_.back().front().name;
}

std::string UndoManager::redoActionName() const {
  return redo_.empty() || redo_.back().empty() ? std::string() : redo_.back().front().name;
}

void UndoManager::removeAll() {
  const bool had = canUndo() || canRedo();
  undo_.clear();
  redo_.clear();
  open_.clear();
  depth_ = 0;
  if (had) notify();
}

void UndoManager::notify() const {
  if (changed_) changed_();
}

}  // namespace ui
