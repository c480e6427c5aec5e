// window_snap_drag_fixture.h: the window snap's drag scenarios on the simulated desktop: a press on
// Alpha's front window, drag steps that move it as the window manager would, and the release, all
// through the engine's handlers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_events.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/panels.h"
#include "ui/snap_bar_tooltip_view.h"
#include "ui/snap_bar_view.h"
#include "ui/snap_preview_view.h"

namespace window_snap_tests {

using namespace window_operation_tests;
using platform::Event;
using platform::EventType;
using platform::Point;

inline std::string snapDragRectText(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.origin.x)) + ", " + std::to_string(static_cast<int>(r.origin.y)) +
         ", " + std::to_string(static_cast<int>(r.size.width)) + ", " +
         std::to_string(static_cast<int>(r.size.height)) + ")";
}

// The split assist as far as the snap's release drives it.
class SnapReleaseRecordingAssist : public WindowOperation::SplitAssistHooks {
 public:
  bool windowOperationAssistPanelIsVisible() const override { return false; }
  void closeWindowOperationAssistPanel() override {}
  bool FlagWindowOperationHotKeyAssist() const override { return true; }
  bool FlagWindowOperationWindowSnapAssist() const override { return true; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t) override { return false; }
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override { calls.push_back("reset"); }
  void setWindowSnapFlag(bool flag) override { calls.push_back("alongEdge " + std::to_string(flag)); }
  void preShowWindowOperationAssist(std::int32_t, const Rect& screen, const Rect&, std::int32_t, bool) override {
    calls.push_back("preShow " + snapDragRectText(screen) + " window at " + snapDragRectText(frameNow()));
  }
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t n, const Rect&, const Rect&, const Rect& frame,
                                                    const Rect&, Point, double) override {
    calls.push_back("placed " + std::to_string(n) + " " + snapDragRectText(frame));
  }
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t, std::int64_t, std::int32_t, std::int32_t,
                                                    std::optional<double>) override {}
  void windowOperationAssistWindowOperationWindowSnap1(std::uint64_t n, const Rect& screen) override {
    calls.push_back("edge " + std::to_string(n) + " " + snapDragRectText(screen));
  }
  bool showWindowOperationAssist(bool, std::int32_t, std::int32_t, double) override {
    calls.push_back("show");
    return true;
  }
  std::vector<std::uint64_t> windowOperationAssistResizeRepositionNumberArray(const Rect& frame, const Rect& fitted,
                                                                              const Rect&, double) override {
    calls.push_back("areas beside " + snapDragRectText(frame) + " window " + snapDragRectText(fitted));
    return areas;
  }
  std::function<Rect()> frameNow;
  std::vector<std::uint64_t> areas;  // the free areas a preset's frame leaves
  std::vector<std::string> calls;
};

class WindowSnapDragTest : public EngineScenarioTest {
 protected:
  platform::WindowNumber win() const { return windows[0][0]; }
  platform::sim::SimEvents& input() { return platform::sim::simEvents(desk()); }

  // The press at `at` (top-left) on the front window, as the shell hands it on.
  // `lead`: how far the pointer has gone on since the press event by the time the snap hears of it.
  void press(Point at, Point lead = {0, 0}) {
    grab_ = at;
    last_ = at;
    start_ = front();
    input().inject(Event::mouse(EventType::LeftMouseDown, at));
    rt.drain();
    // The location in the window counts from its bottom left.
    const Point inWindow{at.x - start_.origin.x, start_.origin.y + start_.size.height - at.y};
    engine->windowOperationWindowSnapLeftMouseDown(win(), alpha, inWindow, Point{at.x + lead.x, at.y + lead.y}, nullptr,
                                                   false);
  }
  // The pointer goes to `to` (top-left) and the window follows it, kept by the grabbed point.
  void dragTo(Point to) {
    input().injectMove(to);
    rt.drain();
    Rect moved = start_;
    moved.origin.x += to.x - grab_.x;
    moved.origin.y += to.y - grab_.y;
    desk().setWindowFrame(win(), moved);
    step(EventType::LeftMouseDragged, to);
  }
  // A side drag: the window's frame becomes `frame` with the pointer at `to`.
  void resizeTo(Point to, const Rect& frame) {
    input().injectMove(to);
    rt.drain();
    desk().setWindowFrame(win(), frame);
    step(EventType::LeftMouseDragged, to);
  }
  // The pointer goes to `to` and the window keeps whatever size it has now.
  void dragKeepingSize(Point to) {
    input().injectMove(to);
    rt.drain();
    desk().setWindowFrame(win(), Rect(start_.origin.x + to.x - grab_.x, start_.origin.y + to.y - grab_.y,
                                      front().size.width, front().size.height));
    step(EventType::LeftMouseDragged, to);
  }
  void releaseAt(Point at) {
    input().inject(Event::mouse(EventType::LeftMouseUp, at));
    rt.drain();
    step(EventType::LeftMouseUp, at);
  }
  void step(EventType type, Point at) {
    Event e = Event::mouse(type, at);
    e.deltaX = at.x - last_.x;
    e.deltaY = at.y - last_.y;
    last_ = at;
    e.windowNumber = static_cast<std::uint32_t>(win());
    e.timestamp = rt.uptime();
    if (type == EventType::LeftMouseUp) {
      engine->windowOperationWindowSnapLeftMouseUp(win(), e);
    } else {
      engine->windowOperationWindowSnapLeftMouseDragged(win(), e);
    }
  }
  std::int64_t edge() const { return engine->snapState.windowOperationWindowSnapEdge; }

  Point grab_, last_;
  Rect start_;
};

}  // namespace window_snap_tests
