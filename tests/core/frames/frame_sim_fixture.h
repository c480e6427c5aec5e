// frame_sim_fixture.h: the fixture of the frame-primitive tests on the simulated desktop: display
// layouts built from 1440 x 900 displays, one application window, the argument record for a
// display, and the log of writes, reads and waits.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frames/frame_primitives.h"
#include "platform/sim/sim_desktop.h"
#include "tests/support/sim_scenarios.h"

namespace frame_sim {

using namespace platform;
using MyMethod::WindowFrameArgumentRecord;

// How the application answers (kept out of the case tables as a code: the behaviour record holds
// containers that make poor table entries).
enum class AppKind { Plain, MinWidth600, RefusesSize, RefusesAll, FixedSize };

inline sim::Behaviour behaviourOf(AppKind k) {
  sim::Behaviour b;
  if (k == AppKind::MinWidth600) b.minSize = Size{600, 0};
  b.refuseSize = k == AppKind::RefusesSize || k == AppKind::RefusesAll;
  b.refusePosition = k == AppKind::RefusesAll;
  b.resizable = k != AppKind::FixedSize;
  return b;
}

// Display layouts of the cases; every display is 1440 x 900 and the Dock takes no room unless
// it is put at the right or the bottom (70 points).
enum class Layout {
  Single,
  SingleDockRight,
  SingleDockBottom,
  TwoSeparate,
  TwoShared,
  ThreeShared,
  LeftShared,
  BelowShared
};

class FrameSimTest : public SimDesktopTest {
 protected:
  void layout(Layout l) {
    primary();
    const bool shared = l != Layout::Single && l != Layout::SingleDockRight && l != Layout::SingleDockBottom &&
                        l != Layout::TwoSeparate;
    // Screen coordinates: the display to the right is index 1, one to the left or below the last.
    if (l == Layout::TwoSeparate || l == Layout::TwoShared || l == Layout::ThreeShared)
      desk().addDisplay(Rect(1440, 0, 1440, 900));
    if (l == Layout::ThreeShared || l == Layout::LeftShared) desk().addDisplay(Rect(-1440, 0, 1440, 900));
    if (l == Layout::BelowShared) desk().addDisplay(Rect(0, -900, 1440, 900));
    desk().setSeparateSpaces(!shared);
    if (l == Layout::SingleDockRight) {
      desk().setDockThickness(70);
      desk().setDockOrientation(DockOrientation::Right);
    }
    if (l == Layout::SingleDockBottom) desk().setDockThickness(70);
  }
  // A 1440 x 900 primary whose visible frame runs from y 25 down to 900 (the Dock out of the way).
  void primary() {
    scene().primary(1440, 900);
    desk().setDockThickness(0);
  }
  WindowNumber window(const Rect& frame, sim::Behaviour b = {}) {
    scene().app("Doc", {{"Doc", frame}}, b);
    return desk().windowsOf(desk().appByName("Doc")->pid).front();
  }
  Rect screenTL(int i) const { return desk_->toTopLeft(desk_->screenInfos()[i].frame); }
  Rect visibleTL(int i) const { return desk_->toTopLeft(desk_->screenInfos()[i].visibleFrame); }
  WindowFrameArgumentRecord args(const Rect& target, const Rect& current, int display = 0) const {
    WindowFrameArgumentRecord a;
    a.newWindowRect = target;
    a.windowRect = current;
    a.windowScreenRect = screenTL(display);
    a.windowVisibleScreenRect = visibleTL(display);
    return a;
  }
  std::vector<std::string> writesReadsAndWaits() {
    return log().texts({sim::LogKind::Write, sim::LogKind::Read, sim::LogKind::Wait});
  }
  Rect frameOf(WindowNumber w) { return desk().window(w)->frame; }
};

}  // namespace frame_sim
