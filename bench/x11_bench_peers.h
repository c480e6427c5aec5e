// x11_bench_peers.h: other X11 programs that the benchmarks time beside Zentile in the same run, on
// the same display and clients: alttab (a resident window switcher, `alttab` on the PATH, or the
// program ZENTILE_BENCH_ALTTAB names) and skippy-xd (a resident exposé; the binary
// ZENTILE_BENCH_SKIPPY names, built by scripts/bench-peers, its sample configuration beside it).
// A peer that is not there, and every peer under the smoke run, is left out. The time of a peer's
// opening starts at its key (alttab's Control-Tab, so Zentile keeps Alt-Tab) or at the write of
// skippy-xd's activate command into its FIFO.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"

namespace x11_bench {

// Median, least and greatest of a figure, as `name`, `name_min` and `name_max` ("_ms" kept last).
inline void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  const bool ms = name.size() > 3 && name.compare(name.size() - 3, 3, "_ms") == 0;
  const std::string stem = ms ? name.substr(0, name.size() - 3) : name;
  const std::string unit = ms ? "_ms" : "";
  state.counters[name] = values[values.size() / 2];
  state.counters[stem + "_min" + unit] = values.front();
  state.counters[stem + "_max" + unit] = values.back();
}

// The machine's load average over the last minute, to give beside the figures.
inline double loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? f.readLine().split(' ').value(0).toDouble() : 0;
}

// skippy-xd as a daemon with a configuration of its own whose pipe is a FIFO here.
class SkippyPeer {
 public:
  SkippyPeer() {
    const char* program = std::getenv("ZENTILE_BENCH_SKIPPY");
    if (benchSmoke() || !program || !*program || !dir_.isValid()) return;
    QFile sample(QFileInfo(QString::fromLocal8Bit(program)).dir().filePath(QStringLiteral("skippy-xd.sample.rc")));
    if (!sample.open(QIODevice::ReadOnly)) return;
    fifo_ = dir_.filePath(QStringLiteral("fifo")).toStdString();
    if (::mkfifo(fifo_.c_str(), 0600) != 0) return;
    QByteArray rc;
    for (const QByteArray& line : sample.readAll().split('\n'))
      rc += (line.trimmed().startsWith("pipePath") ? QByteArray("pipePath = ") + fifo_.c_str() : line) + '\n';
    QDir(dir_.path()).mkpath(QStringLiteral("skippy-xd"));
    QFile out(dir_.filePath(QStringLiteral("skippy-xd/skippy-xd.rc")));
    if (!out.open(QIODevice::WriteOnly) || out.write(rc) != rc.size()) return;
    out.close();
    pid_ = spawn({"sh", "-c", "XDG_CONFIG_HOME=\"$1\" exec \"$0\" --start-daemon >/dev/null 2>&1", program,
                  dir_.path().toStdString()});
    // The daemon reads its pipe once it has taken the screen's windows in.
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ~SkippyPeer() {
    if (pid_ > 0) stopProcesses({pid_});
  }
  SkippyPeer(const SkippyPeer&) = delete;
  SkippyPeer& operator=(const SkippyPeer&) = delete;

  bool running() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }
  pid_t pid() const { return pid_; }
  // Its overview shown (the activate command) or closed (the deactivate command).
  void open() { command(1); }
  void close() { command(3); }

 private:
  void command(char byte) {
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    ::close(fd);
  }

  QTemporaryDir dir_;
  std::string fifo_;
  pid_t pid_ = -1;
};

// alttab as a daemon on Control-Tab.
class AlttabPeer {
 public:
  AlttabPeer() {
    if (benchSmoke()) return;
    const char* named = std::getenv("ZENTILE_BENCH_ALTTAB");
    std::string program = named && *named ? named : run("command -v alttab");
    program = program.substr(0, program.find('\n'));
    if (program.empty()) return;
    pid_ = spawn({"sh", "-c", "exec \"$0\" -mk Control_L -kk Tab >/dev/null 2>&1", program});
    // It grabs its keys once it has read the screen.
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ~AlttabPeer() {
    if (pid_ > 0) stopProcesses({pid_});
  }
  AlttabPeer(const AlttabPeer&) = delete;
  AlttabPeer& operator=(const AlttabPeer&) = delete;

  bool running() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace x11_bench
