// Zentile Preferences on an X display (scripts/test's private display or any X11 desktop with a
// window manager and a session bus): from process start to its settings window viewable, side by
// side with a bare Qt window started the same way (the program's own cost is the difference); and a
// bound setting's round trip between two programs: written to the shared settings file by this
// process, shown by the running settings application's control (its debug line).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_smoke.h"
#include "platform/settings_store/settings_store.h"

namespace {

// Whether a viewable window named `name` is on the display (any depth under the root).
bool viewableWindowNamed(xcb_connection_t* c, xcb_window_t window, const std::string& name, int depth = 0) {
  if (depth > 3) return false;
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  bool found = false;
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable) continue;
    auto* title = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr);
    if (title && xcb_get_property_value_length(title) == static_cast<int>(name.size()) &&
        std::memcmp(xcb_get_property_value(title), name.data(), name.size()) == 0)
      found = true;
    std::free(title);
    if (!found) found = viewableWindowNamed(c, children[i], name, depth + 1);
  }
  std::free(tree);
  return found;
}

// Starts `start` in a child process and times it until a window named `name` is viewable.
void timeUntilViewable(benchmark::State& state, const std::string& name, const std::function<void()>& start) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    state.SkipWithError("no X display");
    return;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      start();
      ::_exit(127);
    }
    bool shown = false;
    for (int i = 0; i < 20000 && !shown; ++i) {
      shown = viewableWindowNamed(c, root, name);
      if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.PauseTiming();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (!shown) state.SkipWithError("the window did not show");
    state.ResumeTiming();
  }
  xcb_disconnect(c);
}

void BM_PreferencesStartToWindowShown(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  timeUntilViewable(state, "Zentile Preferences",
                    [] { ::execl(ZENTILE_PREFERENCES_PROGRAM, ZENTILE_PREFERENCES_PROGRAM, nullptr); });
}
BENCHMARK(BM_PreferencesStartToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(10));

// This program started again with "--bare-window": a new process that loads Qt and shows one
// window, as the settings application's start does before its own work.
std::string gSelf;

int runBareWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare Qt Window");
  window.resize(1200, 700);
  window.show();
  return app.exec();
}

void BM_BareQtWindowStartToShown(benchmark::State& state) {
  timeUntilViewable(state, "Bare Qt Window", [] { ::execl(gSelf.c_str(), gSelf.c_str(), "--bare-window", nullptr); });
}
BENCHMARK(BM_BareQtWindowStartToShown)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(10));

void BM_BoundSettingRoundTrip(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  ::setenv("QT_LOGGING_RULES", "zentile.preferences.info=true;zentile.preferences.debug=true", 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  // The window manager's page, whose margin field is bound.
  {
    auto own = platform::SettingsStore::open("org.zentile.ZentilePreferences",
                                             {dir.path().toStdString() + "/Zentile", false, false, 0.1, false});
    own->set("SelectedIndex", platform::PlistValue::integer32(3));
    own->synchronize();
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execlp("sh", "sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PREFERENCES_PROGRAM, output.c_str(), nullptr);
    ::_exit(127);
  }
  const auto logHas = [&output](const std::string& text) {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(QByteArray::fromStdString(text));
  };
  bool up = false;
  for (int i = 0; i < 20000 && !(up = logHas("started")); ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  auto zentile = platform::SettingsStore::open("org.zentile.Zentile",
                                               {dir.path().toStdString() + "/Zentile", false, false, 0.1, false});
  int value = 20;
  for (auto _ : state) {
    // A write lands anywhere within the reader's 0.1 s file watch, not just after its last look.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::rand() % 100));
    state.ResumeTiming();
    ++value;
    zentile->set("WindowOperationMargin", platform::PlistValue::real(value));
    zentile->synchronize();
    const std::string line = "shows WindowOperationMargin = " + std::to_string(value);
    bool shown = false;
    for (int i = 0; i < 4000 && !(shown = logHas(line)); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    if (!shown) state.SkipWithError("the settings application did not show the value");
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  if (!up) state.SkipWithError("the settings application did not start");
}
BENCHMARK(BM_BoundSettingRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return runBareWindow(argc, argv);
  gSelf = argv[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
