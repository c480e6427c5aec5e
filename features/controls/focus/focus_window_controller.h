// focus_window_controller.h: FocusWindowController moves the keyboard focus between the windows of
// all applications: its ten hot keys (and the modifier double press) focus the nearest window to
// the left, right, top or bottom of the focused one, the window right behind it (afterwards
// bringing the others it covered forward, so that the old one ends up behind them), or the front
// window of another display. The chosen window is raised and its application activated; the
// pointer may follow. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/focus_window.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "features/controls/focus/focus_scoring.h"
#include "platform/accessibility.h"
#include "platform/runtime.h"
#include "platform/window_server.h"

namespace core {
class Model;
class OwnWindow;
}  // namespace core
namespace settings {
class PreferencesController;
}

namespace controls {

// What a focus key asks the shell's arbitration: every panel, and no window being changed.
inline const app::Asker kFocusAsker{.refusedWhileWindowChanges = true};

class FocusWindowController : public app::FocusWindowController {
 public:
  // Both outlive the controller.
  FocusWindowController(core::Model& model, settings::PreferencesController& preferences);
  ~FocusWindowController() override;

  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  void focusWindow(const platform::HotKeyEvent* hotKey, std::int64_t number) override;
  void focusWindowDisplay(const platform::HotKeyEvent* hotKey, std::int64_t number) override;

  // The focused window of the frontmost application (its movement parent when that is on screen):
  // its number (0 when none), its bounds with its visible associated windows united in (`rect`
  // untouched when empty) and, in `group`, the numbers of those windows.
  std::uint32_t focusWindowFrontmostFocusedWindowID(std::set<std::uint32_t>& group, platform::Rect& rect);
  // The window's accessibility element, from the cache when it still answers.
  platform::AXElement focusWindowElement(std::uint32_t number, int pid);
  // Zentile's own windows at the moment: a titled one takes part like another application's.
  void setOwnWindows(std::function<std::vector<core::OwnWindow*>()> ownWindows) { ownWindows_ = std::move(ownWindows); }
  // The timer that brings the windows the old focused window covered forward after Back.
  const std::shared_ptr<platform::Timer>& focusWindowBackTimer() const { return backTimer_; }

 private:
  // The window a focus action settled on.
  struct Chosen {
    int pid = 0;
    std::uint32_t number = 0;
    int layer = 0;
    platform::Rect rect;
    platform::Rect pointerDisplay;
    platform::AXElement element;
  };
  // A window to bring forward after Back: another application's by its element, or one of
  // Zentile's own by its number.
  struct BackOther {
    int pid = 0;
    platform::AXElement element;
    std::uint32_t ownNumber = 0;
  };
  struct BackTimerInfo {
    int count = 0;
    int pid = 0;
    std::uint32_t number = 0;
    int layer = 0;
    std::vector<BackOther> otherWindows;
    platform::AXElement element;
  };

  bool passesGate(const platform::HotKeyEvent* hotKey);
  // One of Zentile's own windows with a title, shown now, by its number.
  core::OwnWindow* ownTitledWindow(std::uint32_t number) const;
  void stopBackTimer();
  // Whether a running application with a regular or accessory policy owns the window and its
  // element is found; the element in `element`.
  bool usable(int pid, std::uint32_t number, platform::AXElement& element);
  std::set<std::uint32_t> associatedSet(std::uint32_t number) const;
  // Finishes an action: raises and activates the choice and moves the pointer when asked.
  bool raiseChosen(const Chosen& chosen, bool movePointer);
  void startBackTimer(const Chosen& target, std::vector<BackOther> others);
  void timerFocusWindowBack(platform::Timer& timer);

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  app::HotKeyRegistrar hotKeys_;
  std::shared_ptr<platform::Timer> backTimer_;
  std::shared_ptr<BackTimerInfo> backInfo_;
  std::function<std::vector<core::OwnWindow*>()> ownWindows_;
};

}  // namespace controls
