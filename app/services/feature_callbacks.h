// feature_callbacks.h: what each feature tells the shell about its own panels (opened, closed,
// asked to refresh the shared window list, its application commands), one interface per feature.
// Implemented by the delegate (app/own_windows/feature_callbacks.cpp, app/own_windows/own_panel_callbacks.cpp); codes
// outside each list are ignored. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace core {
class OwnWindow;
}

namespace app {

struct WindowListRefreshRequest;

class WindowListCallbacks {
 public:
  virtual void windowListControllerInOpen(std::uint32_t code) = 0;
  virtual void windowListControllerPostOpen(std::uint32_t code, const platform::Rect& windowRect,
                                            std::uint32_t windowID) = 0;
  // Code 3 takes the list's refresh request (null: nothing for code 3).
  virtual void windowListControllerMethod(std::uint32_t code, WindowListRefreshRequest* request = nullptr) = 0;
  virtual bool windowListControllerPreClose() const = 0;
  virtual void windowListControllerPostClose(const std::optional<platform::RunningApplication>& chosen) = 0;

 protected:
  ~WindowListCallbacks() = default;
};

class DesktopWindowsCallbacks {
 public:
  virtual void desktopWindowsControllerMethod(std::uint32_t code) = 0;
  // Records in the shared window list, at once, those of `onScreen` (the window server's on-screen
  // list as an opening read it) that the tracking has not taken in yet: a window mapped a moment
  // before the opening, whose notices the tracking follows only after a delay.
  virtual void desktopWindowsControllerTakeInNewWindows(const std::vector<platform::WindowInfo>& onScreen) = 0;
  virtual bool desktopWindowsControllerPreClose() const = 0;
  virtual void desktopWindowsControllerPostClose(const std::optional<platform::RunningApplication>& chosen) = 0;

 protected:
  ~DesktopWindowsCallbacks() = default;
};

class HotCornerCallbacks {
 public:
  virtual void hotCornerControllerMethod() = 0;

 protected:
  ~HotCornerCallbacks() = default;
};

// The window list's preview as the menu-bar tools place themselves by it.
struct WindowListPreviewAnswer {
  platform::Rect rect;
  std::optional<platform::ScreenInfo> screen;
};

class MenuBarCallbacks {
 public:
  // "rect" (and "screen" while the preview shows) into `answer` when given; true while the
  // window list's preview is visible.
  virtual bool menuBarControllerWindowListPreviewIsVisible(WindowListPreviewAnswer* answer) = 0;
  virtual int menuBarControllerInShow() = 0;
  virtual void menuBarControllerMenuDidClose(int value) = 0;
  virtual void menuBarControllerWindowWillClose(core::OwnWindow* window) = 0;

 protected:
  ~MenuBarCallbacks() = default;
};

class WindowOperationCallbacks {
 public:
  virtual void windowOperationControllerWindowWillClose(core::OwnWindow* window) = 0;
  virtual void windowOperationControllerPreShow() = 0;

 protected:
  ~WindowOperationCallbacks() = default;
};

class WorkflowInputCallbacks {
 public:
  virtual void workflowInputControllerWindowWillClose(core::OwnWindow* window) = 0;

 protected:
  ~WorkflowInputCallbacks() = default;
};

class ApplicationCallbacks {
 public:
  virtual void applicationControllerHideShowAll(std::uint32_t code) = 0;
  virtual void applicationControllerQuitAll() = 0;
  virtual void applicationControllerReboot(bool holdCommandKey) = 0;
  virtual void applicationControllerWindowWillClose(core::OwnWindow* window) = 0;
  virtual void applicationControllerWindowDidMiniaturize(core::OwnWindow* window) = 0;
  virtual void applicationControllerWindowDidDeminiaturize(core::OwnWindow* window) = 0;
  virtual bool applicationControllerValidateMenuItem() const = 0;

 protected:
  ~ApplicationCallbacks() = default;
};

}  // namespace app
