// tweak_overlay_panel.h: WOTweakPanel, the tweak overlay's window: one panel laid over the whole
// display of the window being tweaked, holding the overlay's view. The panel is cut to the outline
// the view draws: where nothing composites the screen the window beneath stays in sight, and as the
// overlay takes no pointer input of its own, a click beside the outline reaches the window under it
// (and closes the overlay, as a click elsewhere does). Closing it, by whatever means, runs its close
// handler once. Main thread.
#pragma once

#include <functional>
#include <memory>

#include <QPointer>

#include "core/model/own_window.h"
#include "features/tweak/panel/tweak_overlay_view.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace tweak {

// Key only while shown, never ignoring the mouse.
class WOTweakPanel : public ui::PanelOwnWindow {
 public:
  WOTweakPanel();
  ~WOTweakPanel() override;

  WOTweakPanelView& view() { return *view_; }
  ui::MyPanel& panel() { return *panel_; }
  // Covers `frame` (screen coordinates, origin bottom left) and redraws.
  void setPanelFrame(const platform::Rect& frame);
  // Shows the panel in front; `key` also gives it the keyboard focus.
  void show(bool key);
  // Cuts the panel to what the view draws around and on the window (y-up view rectangle), again
  // after every pass, until `uncut`.
  void cutToWindowOutline(const platform::Rect& window);
  // Cuts it to the outline alone, without what the passes draw, until the next cut or `uncut`: the
  // screen beneath its labels and hints shows, to be read without them.
  void cutToOutlineAlone(const platform::Rect& window);
  // The whole display again (grid mode takes the pointer over all of it).
  void uncut();
  void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  // Told when the panel becomes and stops being the window with the keyboard focus.
  std::function<void()> didBecomeKey, didResignKey;

  // core::OwnWindow
  bool isKeyWindow() const override;
  bool ignoresMouseEvents() const override { return false; }
  void close() override;

 private:
  std::unique_ptr<ui::MyPanel> panel_;
  WOTweakPanelView* view_ = nullptr;  // owned by the panel
  std::unique_ptr<QObject> focusWatch_;
  std::function<void()> closeHandler_;
  bool closing_ = false;
  bool cut_ = false;
  bool outlineAlone_ = false;
  platform::Rect cutWindow_;
  void applyCut();
};

}  // namespace tweak
