// x11_backend.h: the X11 backend as a whole: opens its own connection to the X server, builds every
// platform area over it and installs them. Zentile makes one at start-up when a display is set.
#pragma once

#include <memory>
#include <string>

#include "platform/media_players/dbus_media_players.h"
#include "platform/platform.h"
#include "platform/x11/x11_accessibility.h"
#include "platform/x11/x11_events.h"
#include "platform/x11/x11_hot_keys.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_toolkit_places.h"
#include "platform/x11/x11_window_server.h"
#include "platform/x11/x11_workspace.h"

namespace platform::x11 {

class X11Backend {
 public:
  // Connects to `displayName` (nullptr: $DISPLAY). Nothing when no X server answers. When a Qt
  // application exists, X events are dispatched from its event loop from then on.
  static std::unique_ptr<X11Backend> create(const char* displayName = nullptr);
  // Why `displayName` cannot be used ("no X server answers there", "its X server has no screen 7"),
  // or empty: asked before the toolkit starts, which ends the program at once (an abort) on either.
  static std::string displayProblem(const char* displayName);
  ~X11Backend();

  // The areas, for platform::installBackend.
  Backend areas();
  // Installs the areas as the process's platform backend.
  void install();

  Context& context() { return *context_; }
  Connection& connection() { return *connection_; }
  X11UiServices& uiServices() { return *uiServices_; }
  X11Accessibility& accessibility() { return *accessibility_; }
  X11WindowServer& windowServer() { return *windowServer_; }
  X11Workspace& workspace() { return *workspace_; }
  X11Screens& screens() { return *screens_; }
  X11Events& events() { return *events_; }
  X11HotKeys& hotKeys() { return *hotKeys_; }
  Tracker& tracker() { return *tracker_; }

 private:
  X11Backend() = default;

  std::unique_ptr<Connection> connection_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<X11Screens> screens_;
  std::unique_ptr<Tracker> tracker_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Context> context_;
  std::unique_ptr<X11Accessibility> accessibility_;
  std::unique_ptr<X11WindowServer> windowServer_;
  std::unique_ptr<X11Workspace> workspace_;
  std::unique_ptr<X11Events> events_;
  std::unique_ptr<X11HotKeys> hotKeys_;
  std::unique_ptr<X11Dock> dock_;
  std::unique_ptr<X11UiServices> uiServices_;
  std::unique_ptr<X11Scripts> scripts_;
  std::unique_ptr<X11Permissions> permissions_;
  std::unique_ptr<X11SystemInfo> systemInfo_;
  std::unique_ptr<DBusMediaPlayers> mediaPlayers_ = std::make_unique<DBusMediaPlayers>();
  // With a GUI application only; goes first, before the connection it reads through.
  std::unique_ptr<ToolkitPlaces> toolkitPlaces_;
};

}  // namespace platform::x11
