// menu_bar.h: the menu-bar pop-up as the application shell sees it, and the request by which the
// window list asks for it at a place.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/geometry.h"

namespace platform {
class SettingsStore;
}

namespace app {

// A pop-up asked for at a place (screen coordinates, origin bottom left): the application whose
// menu bar is copied (0: the window list's selection), the menu's top-left corner and the display
// it belongs to (empty rectangles when none was found).
struct MenuBarPopupRequest {
  int pid = 0;
  bool onlyFavorite = false;
  platform::Point location;
  platform::Rect screenRect, visibleScreenRect;
};

class MenuBarController : public FeatureController {
 public:
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // ---- the settings import: closes the favourite editor and its item sheets as their cancel
  // buttons and its close alert would.
  virtual void closeEditFavoriteMenuBarItemPanel() {}
  // ---- the pop-up's entries: a modifier double press (0 the whole menu bar, 1 the favourites
  // only), a request at a place, and a plain call (the window list's gesture: at the pointer).
  virtual void showPopupMenuBarContextMenuNumber(std::int64_t /*number*/) {}
  virtual void showPopupMenuBarContextMenuRequest(const MenuBarPopupRequest& /*request*/) {}
  virtual void showPopupMenuBarContextMenuPlain() {}
  // The favourite editor's panel, while it exists.
  virtual core::OwnWindow* editFavoriteMenuBarItemPanel() const { return nullptr; }
};

}  // namespace app
