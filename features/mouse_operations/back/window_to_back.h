// window_to_back.h: sending the focused window of the frontmost application (failing that, the
// frontmost normal window) down the stack of its display: one step at a time (the window right
// behind it comes forward and is activated; holding the hot key repeats the step at the key-repeat
// rate and keeps pushing the same window until every modifier key is let go), or to the very back
// of its layer at once. A step raises the window right behind the target and activates it, as
// every feature raises windows; the very back is one request to the window manager to put the
// target under the others (the platform's orderWindowBelow), and the front one of them is raised
// and activated. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/window_server.h"

namespace core {
class Model;
class OwnWindow;
}  // namespace core
namespace platform {
class Timer;
}

namespace mouse_operations {

// The window a send-to-back sequence pushes down, and the display and space it works on
// (top-left coordinates).
struct WindowToBackRecord {
  std::int32_t windowAppPID = 0;
  std::int32_t windowNumber = 0;
  std::uint64_t windowSpaceID = 0;
  platform::Rect windowScreenRect;
};

// A window to bring forward: another application's by its element, or one of Zentile's own.
struct RaiseCandidateRecord {
  std::int32_t pid = 0;
  std::int32_t number = 0;
  platform::AXElement element;
  core::OwnWindow* orvanWindow = nullptr;
};

class WindowToBack {
 public:
  // What the controller supplies. `pre` is the delegate's arbitration (true when none is set);
  // `busy` whether another feature's panel or a window change forbids a step after the first try;
  // `ownWindows` Zentile's windows at the moment; `closeBackgroundPanel` ends the mouse operations'
  // background panel; `releaseLeftButton` lets go of a held left button before a pointer-mode step
  // raises a window (true when it did).
  struct Hooks {
    std::function<bool(const platform::HotKeyEvent*)> pre;
    std::function<bool()> busy;
    std::function<std::vector<core::OwnWindow*>()> ownWindows;
    std::function<void()> closeBackgroundPanel;
    std::function<bool(platform::Point)> releaseLeftButton;
  };
  WindowToBack(core::Model& model, Hooks hooks);
  ~WindowToBack();
  WindowToBack(const WindowToBack&) = delete;
  WindowToBack& operator=(const WindowToBack&) = delete;

  // The command: a hot key's press (its release only stops the key repeat), or, with null, a
  // modifier double press, a single step in a fresh sequence that beeps when nothing moved.
  void sendWindowToBack(const platform::HotKeyEvent* hotKey);
  // The command that puts the window below every other one of its layer on its display (or space);
  // `hotKey` null for the menu and the double press.
  void sendWindowToBackmost(const platform::HotKeyEvent* hotKey);

  // One step. `done` hears the outcome: true when a window came forward. While an application
  // activated by an earlier step is still coming forward, a step with retry count below 30 tries
  // again every 0.1 s; `done` then hears the outcome of the last try (false when the sequence was
  // reset meanwhile). `generation` is the current windowToBackGeneration().
  void windowToBack(bool pointerMode, platform::Point mousePoint, std::uint64_t generation, int retryCount,
                    std::function<void(bool)> done = {});
  // Ends a sequence: a new generation, no target, no modifier monitors, no key repeat.
  void windowToBackResetParameters();
  // A sequence's target chosen by the caller (the right-button hold on a title bar).
  void setWindowToBackWindowDict(const WindowToBackRecord& record) { target_ = record; }

  std::uint64_t windowToBackGeneration() const { return generation_; }
  const std::optional<WindowToBackRecord>& windowToBackWindowDict() const { return target_; }
  bool keyRepeating() const { return static_cast<bool>(repeatDelayTimer_) || static_cast<bool>(repeatTimer_); }

  // Retry counts of the callers: 0 may retry; this one never does.
  static constexpr int kNoRetry = 2147483647;

 private:
  struct Target {
    std::int32_t pid = 0;
    std::int32_t number = 0;
    int layer = 0;
    platform::Rect rect;
  };
  struct Place {
    std::uint64_t spaceID = 0;
    platform::Rect display;
  };
  struct Scene {
    std::size_t screenCount = 0;
    bool separate = false;
    std::vector<platform::WindowInfo> list;
  };
  bool step(bool pointerMode, platform::Point mousePoint);
  // The spaces are settled (no switch under way); fills the screen facts.
  bool readScene(Scene& scene);
  // Procedure of the target: the frontmost application's focused window, else the frontmost
  // eligible one. `backmost` asks for its layer and server bounds too.
  std::optional<Target> chooseTarget(const Scene& scene, bool backmost);
  Place placeOf(const Scene& scene, const Target& target);
  // A listed window may take part: no movement parent, real bounds, at least 20 x 10, on the
  // sequence's display (or space).
  bool eligible(const Scene& scene, const platform::WindowInfo& w, const Place& place);
  std::optional<RaiseCandidateRecord> raiseCandidate(const platform::WindowInfo& w);
  bool raiseAndActivate(const RaiseCandidateRecord& candidate, bool pointerMode, platform::Point mousePoint);
  core::OwnWindow* ownTitledWindow(std::int32_t number) const;
  bool listedBounds(const platform::WindowInfo& w, platform::Rect& bounds) const;
  void stopKeyRepeat();
  void removeMonitors();

  core::Model& model_;
  Hooks hooks_;
  std::optional<WindowToBackRecord> target_;
  std::uint64_t generation_ = 0;
  int globalMonitor_ = 0;
  int localMonitor_ = 0;
  std::shared_ptr<platform::Timer> repeatDelayTimer_;
  std::shared_ptr<platform::Timer> repeatTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mouse_operations
