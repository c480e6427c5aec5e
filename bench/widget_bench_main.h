// widget_bench_main.h: main() of the benchmarks whose code makes widgets (the model's key panel and
// hint panels, thumbnail views): they need a widget application, kept off any display.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>

// `beforeExit` lets a benchmark drop what it kept between runs while the application still stands:
// widgets outliving it would crash on their way out.
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeExit) beforeExit();
  return 0;
}
