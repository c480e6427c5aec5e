// One drag step on the preset parameter view's screen map, from the pointer event to the map
// painted: the hit zone's resize computed afresh from the press, the parameters written back, the
// preview frame recomputed, the fields updated and the map repainted. Target: under 4 ms.
#include <benchmark/benchmark.h>

#include <QMouseEvent>

#include "bench/widget_bench_main.h"
#include "features/window_operation/preset_view/preset_parameter_view.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/sim/sim_desktop.h"

namespace {

using platform::Rect;
using WindowOperation::PresetParameterSet;
using WindowOperation::PresetScreenMap;
using WindowOperation::WOCustomizePresetView;

void sendToMap(PresetScreenMap& map, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, map.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QCoreApplication::sendEvent(&map, &e);
}

// A simulated desktop of one display: the map asks its window server for the desktop picture.
class PresetViewBenchDesk {
 public:
  PresetViewBenchDesk() {
    platform::installRuntime(&rt_);
    desk_.addDisplay(Rect(0, 0, 1920, 1080));
    platform::installBackend(desk_.backend());
  }
  ~PresetViewBenchDesk() {
    platform::installBackend({});
    platform::installRuntime(nullptr);
  }

 private:
  platform::VirtualRuntime rt_;
  platform::sim::SimDesktop desk_;
};

void BM_PresetMapDragStepToPainted(benchmark::State& state) {
  PresetViewBenchDesk desk;
  WOCustomizePresetView view;
  WindowOperation::PresetEditContext context;
  context.windowScreenID = 1;
  context.windowScreenRect = Rect(0, 0, 1920, 1080);
  context.windowVisibleScreenRect = Rect(0, 25, 1920, 1055);
  context.windowRect = Rect(200, 200, 800, 600);
  context.screens = {{1, context.windowScreenRect, context.windowVisibleScreenRect}};
  view.setContext(context);
  view.resize(700, 520);
  view.show();
  QCoreApplication::processEvents();
  PresetParameterSet p;
  p.xFlag = p.yFlag = p.widthFlag = p.heightFlag = true;
  p.widthUnitTag = 1;
  p.xValue = 200;
  p.yValue = 200;
  p.widthValue = 40;
  p.heightValue = 600;
  view.updateParameters(p);
  PresetScreenMap& map = *view.screenMap();
  const Rect v = map.viewRect();
  const QPointF edge(v.origin.x + v.size.width, v.origin.y + v.size.height / 2);
  sendToMap(map, QEvent::MouseButtonPress, edge, Qt::LeftButton);
  if (!map.dragging()) state.SkipWithError("the press found no edge");
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 40;
    sendToMap(map, QEvent::MouseMove, edge + QPointF(step, 0), Qt::LeftButton);
    map.repaint();
  }
  sendToMap(map, QEvent::MouseButtonRelease, edge, Qt::NoButton);
  state.counters["widthPercent"] = view.parameters().widthValue;
}
BENCHMARK(BM_PresetMapDragStepToPainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
