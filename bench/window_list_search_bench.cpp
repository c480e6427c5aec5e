// One keystroke of the window list's search with transliteration on: from the text change to the
// items filtered, built and arranged, the collection reloaded and the rows in sight laid out, over
// 100 windows (target: under 4 ms, so typing stays within a display frame once painting is added)
// and 1,000 windows; and arranging 100 items in each of the six orders (target: under 0.5 ms).
// Titles mix Latin and kana so the transliteration has work; it is made once per record and
// opening, as in the list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "core/localization.h"
#include "features/window_list/order/list_order.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/panel/list_data_source.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"

namespace {

std::vector<window_list::WindowListWindowRecord> searchBenchRecords(int count) {
  static const char* kOwners[] = {"Browser", "Editor", "Terminal", "Mail", "メモ", "Viewer", "カレンダー", "Player"};
  static const char* kTitles[] = {"Inbox", "Project report", "東京の地図", "build log", "トーキョー日記", "Notes"};
  std::vector<window_list::WindowListWindowRecord> records;
  for (int i = 0; i < count; ++i) {
    window_list::WindowListWindowRecord r = wl_bench::benchRecord(i);
    r.owner = kOwners[i % 8];
    r.path = std::string("/usr/share/applications/") + kOwners[i % 8] + ".app";
    r.title = std::string(kTitles[i % 6]) + " " + std::to_string(i);
    r.minimized = i % 9 == 0;
    records.push_back(r);
  }
  return records;
}

void BM_SearchKeystroke(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    auto records = searchBenchRecords(static_cast<int>(state.range(0)));
    window_list::ListModel model;
    model.open(&records);
    ui::WLCollectionView view(1300);
    view.resize(340, 600);
    window_list::CollectionIconSource icons(view, [](const window_list::WindowListWindowRecord&) {
      QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
      i.fill(Qt::blue);
      return i;
    });
    window_list::ListDataSource source(model);
    view.setDataSource(&source);
    window_list::ListEnvironment env;
    env.icons = &icons;
    env.item = {7, 0, 100};
    window_list::FilterControls controls;
    controls.conditions.order = window_list::kOrderApplicationName;
    window_list::SearchField field;
    wl_bench::ListBenchHooks hooks;
    hooks.view = &view;
    hooks.source = &source;
    window_list::rebuildList(model, window_list::ListTrigger::Controller, controls, field, env, hooks);
    // Alternate between two texts so that every iteration is a real change: "o" and "o-" (the long
    // vowel typed with a hyphen, found only through the transliteration).
    const QString texts[] = {QStringLiteral("o"), QStringLiteral("o-")};
    int k = 0;
    for (auto _ : state) {
      field.text = texts[k++ % 2];
      window_list::searchFieldChanged(model, controls, field, env, hooks);
      benchmark::DoNotOptimize(model.items.size());
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_SearchKeystroke)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ArrangeHundredItems(benchmark::State& state) {
  auto records = searchBenchRecords(100);
  std::vector<window_list::WindowListItem> items;
  for (auto& r : records) items.push_back(window_list::buildItem(r, {7, 0, 100}, nullptr));
  const std::vector<window_list::RecentUseSeparator> separators =
      window_list::recentUseSeparators(std::vector<bool>(11, true));
  window_list::SectionFacts facts;
  facts.listDate = 1e6;
  facts.separators = &separators;
  const window_list::OrderSettings settings;
  const auto order = static_cast<std::int32_t>(state.range(0));
  std::optional<std::vector<window_list::WindowListSection>> sections;
  for (auto _ : state) {
    // Each arrangement starts from the gathered order, as after a rebuild.
    state.PauseTiming();
    auto arranged = items;
    window_list::ArrangeMemory memory;
    state.ResumeTiming();
    window_list::arrangeItems(arranged, sections, order, settings, facts, memory);
    benchmark::DoNotOptimize(arranged.data());
  }
}
BENCHMARK(BM_ArrangeHundredItems)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The section titles' texts, as Zentile's table gives them.
  core::setLocalizationTable({{"nowString", "Now"},
                              {"minuteString", " minute ago"},
                              {"minutesString", " minutes ago"},
                              {"hourString", " hour ago"},
                              {"hoursString", " hours ago"},
                              {"dayString", " day ago"},
                              {"daysString", " days ago"},
                              {"weekString", " week ago"},
                              {"desktopFormatString", "Desktop %@"},
                              {"currentSpaceString_awakeFromOrvan_WindowListController", "Current"},
                              {"activeAppString_rearrangeWindowListArrayController_WindowListController", "Active"}});
  return runWidgetBenchmarks(argc, argv);
}
