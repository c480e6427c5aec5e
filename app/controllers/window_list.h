// window_list.h: the window list as the application shell sees it: its panels, the state it saves
// at termination and reloads after an import, and the insertion index of the shared window list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/screens.h"

#include "app/controllers/feature_controller.h"
#include "app/controllers/minimized_window_candidate.h"
#include "platform/accessibility.h"

namespace platform {
class SettingsStore;
}

namespace app {

// The window list's favourite window as the status menu shows it.
struct FavoriteWindowRecord {
  std::string path;                  // the application's bundle path ("" when unknown)
  std::optional<std::string> title;  // the stored title
  bool hasElement = false;           // the window has been found
  std::uint32_t number = 0;          // its window number, 0 when unknown
};

// One previous-window candidate as the hot corners' tooltip shows it.
struct PreviousWindowCandidate {
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::string title, owner, path;
  platform::Rect rect;  // window-server coordinates (origin top left)
  bool child = false;   // the window has a movement parent
};

// The window the open list switched to: its frame (origin top left) and window number.
struct WindowListSwitch {
  platform::Rect rect;
  std::int32_t number = 0;
};

class WindowListController : public FeatureController {
 public:
  virtual core::OwnWindow* windowListPanel() const = 0;
  virtual core::OwnWindow* windowListPreviousWindowPanel() const = 0;
  // Writes the list's state to the settings (termination).
  virtual void updateUserDefaults() = 0;
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // The next insertion index of the shared window list, read from the settings.
  virtual std::uint64_t initializeWindowListArrayAddIndexList() = 0;
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // The displays changed (one came, went or moved): the open list closes without a switch.
  virtual void windowListDidChangeScreen() {}
  // ---- asked by the menu-bar tools through the shell: the application selected in the open list,
  // the list's preview panel and window image view (frame in its superview, blank margins), and
  // the end of a menu the list opened.
  virtual int windowListSelectedAppPID() const { return 0; }
  virtual core::OwnWindow* windowListPreviewPanel() const { return nullptr; }
  virtual std::optional<platform::ScreenInfo> windowListPreviewPanelScreen() const { return std::nullopt; }
  virtual platform::Rect windowListWindowImageViewFrame() const { return {}; }
  virtual platform::Size windowListWindowImageViewBlankSize() const { return {}; }
  // ---- a modifier double press: `entry` names the list's action ("openWindowList",
  // "showFavoriteWindow", "hotKeyPreviousWindow", "showWindowListPreviousWindow"); false when the
  // list cannot carry it out in this version.
  virtual bool performDoublePress(const std::string& /*entry*/) { return false; }
  // ---- the status menu's commands and validation (menu: the command came from a menu item)
  virtual void openWindowList(bool /*menu*/) {}
  virtual void showFavoriteWindow() {}
  virtual void replaceFavoriteWindow() {}
  virtual void clearFavoriteWindow() {}
  // Screenshots the open list's selected window.
  virtual void windowListScreenShot() {}
  // While the list is open: 1 the selected window may become the favourite; 2 the selected item
  // has an image.
  virtual bool windowListValidateMenuItem(int /*code*/) { return false; }
  virtual void windowListMenuDidClose(int /*code*/) {}
  // Runs `use` on the favourite record under the list's own lock (it may rewrite the title);
  // false when there is no favourite record.
  virtual bool withFavoriteWindowDict(const std::function<void(FavoriteWindowRecord&)>& /*use*/) { return false; }
  // ---- told by the window tracking (any thread for the favourite hook, else main thread).
  // A window was recorded or retitled: the favourite window takes its element when it matches.
  virtual void windowListSetFavoriteWindowElement(const platform::AXElement& /*element*/, int /*pid*/,
                                                  std::uint32_t /*number*/, const std::string& /*path*/,
                                                  const std::string& /*title*/) {}
  // An application quit: the favourite window of it keeps its path and title only.
  virtual void windowListForgetFavoriteWindowOf(int /*pid*/) {}
  // A window appeared, went, was retitled or changed its state, or the focus moved (any thread): what
  // the closed list would show may have changed.
  virtual void windowListMayShowChange() {}
  // ---- the window tracking's refresh: candidates a corner gathered itself are forgotten (the
  // hot corners' own way into the list is features/window_list/list_access.h).
  virtual void setHotCornerPreviousWindowFlag(bool) {}
  // Where the pointer is best put in the open list (origin top left).
  virtual platform::Point windowListBestMousePoint() const { return {}; }
  // The move-pointer command while the list is open: switches to the selected window and closes the
  // list; the window switched to, its frame empty when there was none.
  virtual WindowListSwitch switchToSelectedWindow() { return {}; }
  virtual void windowListDidTerminateApp(int /*pid*/) {}
  // Rebuilds the open list's application control and its list for Model's active application.
  virtual void windowListChangeApp() {}
  // The list's closing animation runs.
  virtual bool windowListCloseAnimation() const { return false; }
  // Brings a recently minimised window to the front as choosing it in the list does; answers its
  // window number (nothing when no window came forward).
  virtual std::optional<std::uint32_t> windowChange(const MinimizedWindowCandidate&) { return std::nullopt; }
};

}  // namespace app
