// previous_window_panels.h: the thumbnail switcher's real panels: the thumbnail panel (the
// selected candidate's picture, application icon and optional title), the count strip under it and
// the two icon panels of the next candidates, centred at the bottom of the main screen. The panels
// show at once with a blank of the window's proportions; the picture is captured off the main
// thread and shown only while the same candidate is still selected (a candidate's picture is kept
// in its record and reused when the selection comes back). A timer refreshes the selected picture
// while the panel shows. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/panel/window_list_panels.h"
#include "platform/runtime.h"

class QLabel;
class QWidget;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace ui {
class MyPanel;
class MyPanel2;
class PreviousWindowView;
class PreviousWindowCountView;
}  // namespace ui

namespace window_list {

class PreviousWindowPanels {
 public:
  PreviousWindowPanels(core::Model& model, settings::PreferencesController& prefs, std::int32_t systemVersion);
  ~PreviousWindowPanels();

  core::OwnWindow* panel() const;
  std::vector<FadingPanel*> sidePanels() const;
  double alpha() const;
  void setAlpha(double alpha);
  bool show(ListModel& candidates);
  void selectionChanged(ListModel& candidates);
  void didClose();
  int hit(std::uint32_t windowNumber) const;
  // Called when the thumbnail panel closes, from the switcher or from outside.
  std::function<void()> onClose;

  // For tests: the panels' frames (screen coordinates) and whether a picture shows.
  platform::Rect panelFrame() const;
  platform::Rect stripFrame() const;
  bool showsImage() const { return showsImage_; }
  QWidget* panelWidget() const;

 private:
  struct Sizes;
  class Window;
  class Side;
  // Lays the thumbnail panel out for the selected candidate and asks for its picture.
  void fill(ListModel& candidates, bool first);
  void placeIcons(ListModel& candidates);
  void capture(WindowListWindowRecord* record, bool refresh);
  void startRefresh();

  core::Model& model_;
  settings::PreferencesController& prefs_;
  std::int32_t systemVersion_;
  std::unique_ptr<ui::MyPanel> panel_;
  ui::PreviousWindowView* view_ = nullptr;
  std::unique_ptr<ui::MyPanel2> strip_, icon1_, icon2_;
  ui::PreviousWindowCountView* count_ = nullptr;
  QLabel *iconImage1_ = nullptr, *iconImage2_ = nullptr;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Side> stripSide_, icon1Side_, icon2Side_;
  std::unique_ptr<Sizes> sizes_;
  ListModel* shown_ = nullptr;
  WindowListWindowRecord* selected_ = nullptr;
  std::uint64_t generation_ = 0;  // the selection's
  std::uint64_t showing_ = 0;
  double stepDate_ = 0;
  bool showsImage_ = false;
  std::shared_ptr<platform::Timer> refresh_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
