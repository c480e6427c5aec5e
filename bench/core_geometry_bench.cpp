// The helpers every pointer move and frame read goes through: the flips (which ask the screens at
// each call), the edge classification and the catalogue look-ups.
#include <benchmark/benchmark.h>

#include "core/displays/coordinate_flips.h"
#include "core/displays/display_order.h"
#include "core/frames/window_rect_type.h"
#include "core/keys/key_notation.h"
#include "core/operations/operation_catalogue.h"
#include "platform/platform.h"
#include "platform/screens.h"

namespace {

class ThreeScreens : public platform::Screens {
 public:
  std::vector<platform::ScreenInfo> screens() const override {
    std::vector<platform::ScreenInfo> list(3);
    list[0].frame = platform::Rect(0, 0, 1440, 900);
    list[1].frame = platform::Rect(1440, 0, 2560, 1440);
    list[2].frame = platform::Rect(-1920, 0, 1920, 1080);
    return list;
  }
  std::optional<platform::ScreenInfo> mainScreen() const override { return screens().front(); }
  bool screensHaveSeparateSpaces() const override { return true; }
  int addScreensChangedObserver(std::function<void()>) override { return 0; }
  void removeScreensChangedObserver(int) override {}
  platform::Point primaryOriginInWidgetCoordinates() const override { return {}; }
};

void BM_ConvertRectFlipped(benchmark::State& state) {
  ThreeScreens screens;
  platform::Backend backend;
  backend.screens = &screens;
  platform::installBackend(backend);
  platform::Rect r(10, 20, 300, 200);
  for (auto _ : state) {
    r = MyMethod::convertRectFlipped(r);
    benchmark::DoNotOptimize(r);
  }
  platform::installBackend({});
}
BENCHMARK(BM_ConvertRectFlipped);

void BM_WindowRectType(benchmark::State& state) {
  const platform::Rect display(0, 25, 1440, 875);
  const platform::Rect window(720, 500, 720, 400);
  for (auto _ : state) benchmark::DoNotOptimize(MyMethod::windowRectType(window, display, false));
}
BENCHMARK(BM_WindowRectType);

void BM_NumberForIdentifierLastRow(benchmark::State& state) {
  const std::string id = "Zentile.hotkey.windowOperationMaximizeSlimProportionally";
  for (auto _ : state) benchmark::DoNotOptimize(MyMethod::windowOperationResizeRepositionNumberForIdentifier(id));
}
BENCHMARK(BM_NumberForIdentifierLastRow);

void BM_KeyCodeForKeyNameLastRow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MyMethod::keyCodeForKeyName("F20"));
}
BENCHMARK(BM_KeyCodeForKeyNameLastRow);

void BM_SortThreeScreens(benchmark::State& state) {
  const std::vector<platform::ScreenInfo> screens = ThreeScreens().screens();
  for (auto _ : state) benchmark::DoNotOptimize(MyMethod::screensInMultiDisplayOrder(screens, 5));
}
BENCHMARK(BM_SortThreeScreens);

}  // namespace

BENCHMARK_MAIN();
