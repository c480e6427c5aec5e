// undo_manager.h: UndoManager, an unlimited undo and redo history of closures with the desktop's
// usual semantics: an action registered while an undo runs becomes the redo, one registered while a
// redo runs becomes the next undo, and any other registration starts a new step and forgets the
// redo history. Actions registered between beginGrouping and endGrouping (nested pairs count as
// one) make one step, undone in the reverse order of registration. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class UndoManager {
 public:
  UndoManager() = default;
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // Records `action` as the undo of what just happened (the redo while an undo runs). Outside an
  // open group it makes a step of its own.
  void registerUndo(std::string name, std::function<void()> action);
  void beginGrouping();
  // Closes the innermost group; the outermost one becomes a step unless nothing was registered.
  void endGrouping();

  // Runs the newest step (an open group is closed first); nothing while an undo or redo runs.
  void undo();
  void redo();
  bool canUndo() const;
  bool canRedo() const { return !redo_.empty(); }
  bool isUndoing() const { return undoing_; }
  bool isRedoing() const { return redoing_; }
  // The name of the step undo or redo would run (the first name registered in it).
  std::string undoActionName() const;
  std::string redoActionName() const;
  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }

  // Forgets both histories and any open group.
  void removeAll();

  // Told after every change of what can be undone or redone.
  void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 private:
  struct Action {
    std::string name;
    std::function<void()> run;
  };
  using Step = std::vector<Action>;
  void closeOpenGroup();
  void runStep(std::vector<Step>& from, bool undoing);
  void notify() const;

  std::vector<Step> undo_, redo_;
  Step open_;
  int depth_ = 0;
  bool undoing_ = false, redoing_ = false;
  Step collected_;  // what the running undo or redo registers
  std::function<void()> changed_;
};

}  // namespace ui
