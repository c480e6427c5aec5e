// fit_tooltip.h: the short-lived mark of a fitted operation. Up to two outline bars lie on the
// neighbours where they face the fitted window and up to two filled edge bars inside the fitted
// window along the edges that moved; after 1.8 s they fade out together in 0.2 s. Four
// non-activating panels that ignore the mouse, owned by the engine's controller. Main thread;
// timing through the runtime (virtual time in tests).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "features/window_operation/fit/fit_driver.h"
#include "features/window_operation/panel_fade_out.h"
#include "platform/runtime.h"
#include "ui/panels.h"

namespace WindowOperation {

class FitTooltip {
 public:
  // `inset`: how far the edge bars and the outline bars' reference frames are inset (5 pt, 8 pt
  // from system 11).
  explicit FitTooltip(double inset = 8.0);
  ~FitTooltip();
  FitTooltip(const FitTooltip&) = delete;
  FitTooltip& operator=(const FitTooltip&) = delete;

  // The setting "FlagWindowOperationFitShowTooltip": 0 no panels; 1 outline and edge bars; any
  // other value outline bars only.
  int showSetting() const { return setting_; }
  // A changed value resets the state, closes what is shown, stops the timers and builds or drops
  // the panels for the new value; an equal value changes nothing.
  void setShowSetting(int value);
  // Builds the panels the setting asks for and drops the others.
  void updateWindowOperationFitTooltip();

  // What the fit driver writes and the next show displays.
  FitTooltipState& state() { return state_; }
  const FitTooltipState& state() const { return state_; }

  // Shows the bars of the current state after a fitted operation: `fitted` is the frame the window
  // got, `visibleFrame` its display's visible frame (both top-left space), `windowLevel` the fitted
  // window's level. Nothing without a first outline bar or while the setting is off.
  void show(const platform::Rect& fitted, const platform::Rect& visibleFrame, int windowLevel);
  // Closes the bars at once and resets the state.
  void close();
  // Closing before an operation: nothing before the first outline bar exists; with it on screen,
  // closes everything and lets the run loop turn for 0.01 s so the bars leave the screen before a
  // window moves; with only another bar on screen, closes everything at once; else nothing.
  void closeWindowOperationFitTooltip();

  // The panels (null when not built), for the tests: outline 0 and 1, edge 0 and 1.
  ui::Panel* outlinePanel(int i) const { return outline_[static_cast<std::size_t>(i)].get(); }
  ui::Panel* edgePanel(int i) const { return edge_[static_cast<std::size_t>(i)].get(); }
  bool anyVisible() const;

 private:
  std::unique_ptr<ui::Panel> makePanel(bool outline) const;
  void placeBar(ui::Panel& panel, const platform::Rect& topLeftRect, int level);
  void stopTimers();
  void fadeOut();

  double inset_;
  int setting_ = 1;
  FitTooltipState state_;
  std::array<std::unique_ptr<ui::Panel>, 2> outline_;
  std::array<std::unique_ptr<ui::Panel>, 2> edge_;
  std::shared_ptr<platform::Timer> timer_;
  std::unique_ptr<PanelFadeOut> fade_;
  std::vector<std::shared_ptr<platform::Timer>> retired_;
};

}  // namespace WindowOperation
