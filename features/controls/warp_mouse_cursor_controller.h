// warp_mouse_cursor_controller.h: the pointer-warp controller, one per process. Its hot key (or a
// modifier double press) puts the pointer on the centre of its display (or the next one in the
// user's display order) under the circular control; moving the pointer out of the hub, a click in
// it or a direction key jumps the pointer a fraction of the display's size in that direction and
// closes the control; the display keys move the control to another display; Escape, Return, the
// down arrow and clicks elsewhere close it. It also hosts the multi-display order that every
// feature listing displays asks through its PointerWarp side. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/controllers/warp_mouse_cursor.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "app/services/key_taking_panel.h"
#include "core/displays/display_order.h"
#include "features/controls/pointer_warp.h"
#include "features/controls/warp/warp_scroll.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace controls {
class WarpControlPanel;
struct WarpDisplayPanels;
class WarpEffectPanel;
class WarpOwnPanel;
}  // namespace controls

namespace features {

// What the control's opening asks the shell's arbitration: it shows over every panel.
inline const app::Asker kWarpAsker{.name = "warpMouseCursor", .looksPastEveryPanel = true};

class WarpMouseCursorController : public app::WarpMouseCursorController,
                                  public controls::PointerWarp,
                                  public app::KeyTakingPanel {
 public:
  // Both outlive the controller.
  WarpMouseCursorController(core::Model& model, settings::PreferencesController& preferences);
  ~WarpMouseCursorController() override;
  WarpMouseCursorController(const WarpMouseCursorController&) = delete;
  WarpMouseCursorController& operator=(const WarpMouseCursorController&) = delete;

  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  core::OwnWindow* warpMouseCursorPanel() const override;
  bool warpMouseCursorKeyDown(const platform::Event& event);
  // ---- app::KeyTakingPanel: the control takes the others' hot keys as its keys while it shows.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "warpMouseCursor"; }
  int keyTakingPanelRank() const override { return 10; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;

  // The two sort descriptors of the user's display order ("TagMultiDisplayOrder"), or nothing:
  // the displays then keep the system's order. Follows the setting at every call.
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const override;

  // The hot key's action (`hotKey` null for the double press): opens the control, or closes it.
  void showWarpMouseCursorView(const platform::HotKeyEvent* hotKey) override;
  // Jumps from the display's centre in a direction and closes the control.
  void warpMouseCursor(int direction, double angle);
  // Moves the control and the pointer to the next or previous display (index 0) or display N.
  void warpMouseCursorDisplay(bool next, std::size_t index);
  // A pointer move, drag or left click while the control is open.
  void warpMouseCursorMouseEvent(const platform::Event& event);
  // A scroll over the control or its numbers and badges: another display once it adds up.
  void warpMouseCursorScrollWheel(const platform::Event& event);
  // The control's display (top-left coordinates) and the displays of this opening.
  platform::Rect warpScreenRect() const { return warpScreenRect_; }
  platform::Point warpScreenCenterPoint() const { return centre_; }
  controls::WarpControlPanel* controlPanel() const { return panel_.get(); }
  // The ripple where the last jump landed, while it shows.
  controls::WarpEffectPanel* warpMouseCursorEffectPanel() const { return effect_.get(); }
  // The display numbers and badges while the control is open with two or more displays.
  const controls::WarpDisplayPanels& displayPanels() const { return *displayPanels_; }

 private:
  struct WarpScreenEntry {
    platform::Rect normalScreenRect;  // screen coordinates
    platform::Rect screenRect;        // top-left coordinates
  };
  void postPointer(platform::Point at);
  void closeControl();
  void closeEffect();
  void windowWillClose();
  void installMonitors();
  void removeWarpMouseCursorEventMonitor();
  std::vector<platform::Rect> screenRects() const;
  // The place of the control's display in this opening's list, 0 when it is not there.
  std::size_t currentIndex() const;

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  app::HotKeyRegistrar hotKeys_;
  std::unique_ptr<controls::WarpControlPanel> panel_;
  std::unique_ptr<controls::WarpOwnPanel> ownPanel_;
  std::unique_ptr<controls::WarpEffectPanel> effect_;
  std::unique_ptr<controls::WarpDisplayPanels> displayPanels_;
  std::vector<WarpScreenEntry> warpScreenArray_;
  platform::Rect warpScreenRect_;
  platform::Point centre_;
  int beforeWarpDirection_ = 0;
  // The settings of this opening as read when it opened: the controller decides from them (where
  // the pointer points, whether it left the hub, how far it jumps); the panel only draws them.
  struct Opening {
    int warpType = 0;
    double centerRadius = 0, warpDistance = 0;
  } opening_;
  bool warpLeftMouseDraggedFlag_ = false;
  bool ownsWindow(std::uint32_t windowNumber) const;
  void resetScroll();
  std::vector<int> monitors_;
  controls::WarpScrollState scroll_;
  std::shared_ptr<platform::Timer> scrollTimer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace features
