#include "tests/support/sim_scenarios.h"

namespace sim_scenarios {

using platform::sim::SimDesktop;

namespace {
// The union of all displays in screen coordinates, to place a new one beside the others.
Rect lastFrame(const SimDesktop& d) {
  const auto ds = d.displays();
  return ds.empty() ? Rect() : ds.back().frame;
}
}  // namespace

SceneBuilder& SceneBuilder::primary(double width, double height, double scale) {
  desk_.addDisplay(Rect(0, 0, width, height), scale);
  return *this;
}

SceneBuilder& SceneBuilder::right(double width, double height, double yOffset, double scale) {
  const Rect last = lastFrame(desk_);
  desk_.addDisplay(Rect(last.maxX(), last.minY() + yOffset, width, height), scale);
  return *this;
}

SceneBuilder& SceneBuilder::left(double width, double height, double yOffset, double scale) {
  const Rect last = lastFrame(desk_);
  desk_.addDisplay(Rect(last.minX() - width, last.minY() + yOffset, width, height), scale);
  return *this;
}

SceneBuilder& SceneBuilder::above(double width, double height, double xOffset, double scale) {
  const auto ds = desk_.displays();
  const Rect p = ds.empty() ? Rect() : ds.front().frame;
  desk_.addDisplay(Rect(p.minX() + xOffset, p.maxY(), width, height), scale);
  return *this;
}

SceneBuilder& SceneBuilder::below(double width, double height, double xOffset, double scale) {
  const auto ds = desk_.displays();
  const Rect p = ds.empty() ? Rect() : ds.front().frame;
  desk_.addDisplay(Rect(p.minX() + xOffset, p.minY() - height, width, height), scale);
  return *this;
}

SceneBuilder& SceneBuilder::dock(platform::DockOrientation side, bool autoHide) {
  desk_.setDockOrientation(side);
  desk_.setDockAutoHide(autoHide);
  return *this;
}

SceneBuilder& SceneBuilder::separateSpaces(bool separate) {
  desk_.setSeparateSpaces(separate);
  return *this;
}

SceneBuilder& SceneBuilder::app(const std::string& name, std::vector<std::pair<std::string, Rect>> windows,
                                Behaviour behaviour) {
  AppSpec spec;
  spec.name = name;
  spec.behaviour = behaviour;
  for (auto& [title, frame] : windows) {
    WindowSpec w;
    w.title = title;
    w.frame = frame;
    spec.windows.push_back(w);
  }
  pids_.push_back(desk_.addApp(spec));
  return *this;
}

}  // namespace sim_scenarios

void SimDesktopTest::SetUp() {
  VirtualRuntimeTest::SetUp();
  desk_ = std::make_unique<platform::sim::SimDesktop>();
  desk_->hookRuntime(rt);
  platform::installBackend(desk_->backend());
}

void SimDesktopTest::TearDown() {
  platform::installBackend({});
  // Work queued by the desktop must not outlive it.
  desk_->log().unhook(rt);
  desk_.reset();
  VirtualRuntimeTest::TearDown();
}

void TwoDisplaysDockBottom::SetUp() {
  using platform::Rect;
  SimDesktopTest::SetUp();
  auto b = scene();
  b.primary(1440, 900)
      .right(1920, 1080)
      .dock(platform::DockOrientation::Bottom)
      .separateSpaces(true)
      .app("Alpha", {{"Alpha 1", Rect(100, 100, 800, 600)}, {"Alpha 2", Rect(150, 150, 700, 500)}})
      .app("Beta", {{"Beta 1", Rect(1540, 100, 900, 700)}, {"Beta 2", Rect(200, 200, 600, 400)}})
      .app("Gamma", {{"Gamma 1", Rect(1600, 300, 800, 600)}, {"Gamma 2", Rect(300, 250, 640, 480)}});
  alpha = b.pids()[0];
  beta = b.pids()[1];
  gamma = b.pids()[2];
  const int pids[3] = {alpha, beta, gamma};
  for (int i = 0; i < 3; ++i) {
    const auto ws = desk().windowsOf(pids[i]);
    windows[i][0] = ws.at(0);
    windows[i][1] = ws.at(1);
  }
  desk().activateApp(alpha);
  rt.drain();
  log().clear();
}
