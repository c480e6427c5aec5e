// list_key_focus.cpp: the open list's panel and the previous-window switcher's keep the keyboard.
// A hot-key opening holds the keyboard grab, but a list opened from the status menu, a double press
// or a hot corner does not: when another window takes the focus, the list takes it back a moment
// later (half a second after its last take-back at the soonest), so that its keys stay its own. A
// panel back with the keys closes the key panel that carried a pop-up menu, and a hot-key list whose
// modifiers were released meanwhile switches.
#include "core/model/model.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "ui/key_panel.h"

namespace window_list {

namespace {
// The favourite-item editor raised over the open list sits at this level or above.
constexpr int kRaisedEditorLevel = 9;
}  // namespace

void WindowListController::windowDidBecomeKey(core::OwnWindow* panel) {
  if (!model_.orvanLaunched.load() || !panel) return;
  const bool listPanel = panel == panels_->listPanel();
  if (!listPanel && panel != panels_->previousWindowPanel()) return;
  if (listPanel) {
    if (listDidBecomeKey_) updateWindowListHotKeyModifierFlags();
    listDidBecomeKey_ = true;
  }
  if (core::KeyPanel* key = model_.orvanKeyPanel();
      key && key->isVisible() && !model_.runningShowPopupContextMenu.load())
    key->close();
}

void WindowListController::windowDidResignKey(core::OwnWindow* panel) {
  if (!model_.orvanLaunched.load() || !panel) return;
  const bool listPanel = panel == panels_->listPanel();
  if (!listPanel && panel != panels_->previousWindowPanel()) return;
  if (!model_.runningOpenWindowList.load() || !panel->isVisible()) return;
  // The warp control shown over the list has the keys; the hot keys pressed meanwhile go to it.
  if (controls::pointerWarpShows(warp_)) return;
  keyTakeBack_.panelDidResignKey(
      model_.orvanPID.load(),
      keyCheck(listPanel, listPanel ? "the list takes the keyboard back" : "the switcher takes the keyboard back"));
}

void WindowListController::checkListTookKeyboard() {
  // The toolkit asks for the focus at the time of the last event it heard, and a focus given since
  // at a later time wins (the keyboard handed back as the last showing went, a manager's own): a
  // list opened by a hot corner or the status menu would then have no keys, so a showing that did
  // not make it key is answered as a loss is.
  if (!model_.runningOpenWindowList.load() || controls::pointerWarpShows(warp_)) return;
  ui::KeyTakeBack::Check check = keyCheck(true, "the list takes the keyboard it was shown for");
  // Once key, a later loss is the resign handler's to answer.
  check.panel = [this, shown = std::move(check.panel)]() { return listDidBecomeKey_ ? nullptr : shown(); };
  keyTakeBack_.panelDidResignKey(model_.orvanPID.load(), std::move(check));
}

ui::KeyTakeBack::Check WindowListController::keyCheck(bool listPanel, const char* tookBack) {
  ui::KeyTakeBack::Check check;
  check.panel = [this, listPanel]() -> core::OwnWindow* {
    core::OwnWindow* shown = listPanel ? panels_->listPanel() : panels_->previousWindowPanel();
    return model_.runningOpenWindowList.load() && shown && shown->isVisible() ? shown : nullptr;
  };
  check.closeForModal = [](core::OwnWindow& shown) {
    qCInfo(lcWindowList) << "a modal window took the keyboard: the list closes";
    shown.close();
  };
  if (listPanel) check.leaveKey = [this] { return favoriteEditorHasKey(); };
  check.tookBack = [tookBack] { qCDebug(lcWindowList) << tookBack; };
  check.waits = [] { qCDebug(lcWindowList) << "the keyboard is taken back once the quiet time is over"; };
  return check;
}

bool WindowListController::favoriteEditorHasKey() const {
  const core::OwnWindow* editor = favoriteEditor_ ? favoriteEditor_->editFavoriteMenuBarItemPanel() : nullptr;
  if (!editor || !editor->isVisible() || editor->level() < kRaisedEditorLevel) return false;
  const core::OwnWindow* sheet = editor->attachedSheet();
  const core::OwnWindow* sheetOnSheet = sheet ? sheet->attachedSheet() : nullptr;
  for (const core::OwnWindow* w : {editor, sheet, sheetOnSheet})
    if (w && w->isKeyWindow()) return true;
  return false;
}

}  // namespace window_list
