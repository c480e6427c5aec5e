// list_peers.h: what the window list asks of the features that stand on it, each a small
// interface that feature implements: the application tools hide the other applications for the
// list's desktop entry, the hot corner that opened the list keeps the clicks on its area, and the
// menu-bar favourite editor raised above the list keeps the keyboard. composition/main.cpp hands each to
// the list (a non-owning pointer; null: the feature is absent). Main thread.
#pragma once

namespace core {
class OwnWindow;
}

namespace window_list {

class ApplicationHiding {
 public:
  virtual ~ApplicationHiding() = default;
  // Hides the other applications of the current desktop, as the tools' own menu item does.
  virtual void hideAllApp() = 0;
};

class OpeningCorner {
 public:
  virtual ~OpeningCorner() = default;
  // The corner's area panel (null while there is none).
  virtual core::OwnWindow* hotCornerBackgroundPanel() const = 0;
};

class FavoriteEditorWindow {
 public:
  virtual ~FavoriteEditorWindow() = default;
  // The favourite editor's panel, while it exists.
  virtual core::OwnWindow* editFavoriteMenuBarItemPanel() const = 0;
};

}  // namespace window_list
