// Start-up of the real Zentile program on an X display (scripts/test's private display or any X11
// desktop with an EWMH window manager and a session bus): from process start to the line it prints
// once Model::orvanLaunched is set, then SIGTERM and the wait for its exit (not timed).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/bench_smoke.h"

namespace {

void BM_ProgramStartToLaunched(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  // The program says it is up in an info line of its shell's category.
  ::setenv("QT_LOGGING_RULES", "zentile.app.info=true", 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  for (auto _ : state) {
    QFile::remove(QString::fromStdString(output));
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execlp("sh", "sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output.c_str(), nullptr);
      ::_exit(127);
    }
    bool started = false;
    for (int i = 0; i < 20000 && !started; ++i) {
      QFile f(QString::fromStdString(output));
      started = f.open(QIODevice::ReadOnly) && f.readAll().contains("started");
      if (!started) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.PauseTiming();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (!started) state.SkipWithError("Zentile did not start");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProgramStartToLaunched)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(10));

}  // namespace

BENCHMARK_MAIN();
