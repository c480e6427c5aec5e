// widget_bench_main.h: main() of the benchmarks whose code makes widgets (the model's key panel and
// hint panels, thumbnail views): they need a widget application, kept off any display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

inline int runWidgetBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
