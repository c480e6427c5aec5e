// The distributed notification centre's delivery time over the D-Bus session bus: a post of a
// typical payload until this process's own observer runs on the main queue (through the bus daemon
// and back, with the sender's process id looked up once). Run under dbus-run-session.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "platform/notifications/dbus_notification_center.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

void BM_NotificationRoundTripOverTheBus(benchmark::State& state) {
  if (!QDBusConnection::sessionBus().isConnected()) {
    state.SkipWithError("no session bus");
    return;
  }
  DBusNotificationCenter center;
  long heard = 0;
  auto obs = center.observe("Zentile.bench.ping", std::nullopt,
                            [&](const DistributedNotification& n) { heard = n.userInfo.at("n").toInt(); });
  const PlistDictionary record = {{"identifier", PlistValue::string("Zentile.hotkey.windowListAlt1")},
                                  {"sender", PlistValue::string("beginRecording")}};
  long n = 0;
  for (auto _ : state) {
    PlistDictionary info = record;
    info["n"] = PlistValue::integer(++n);
    double start = runtime().uptime();
    center.post("Zentile.bench.ping", "1234", info, true);
    while (heard != n && runtime().uptime() - start < 5) runtime().runFor(0.0002);
    if (heard != n) {
      state.SkipWithError("not delivered within 5 s");
      break;
    }
    state.SetIterationTime(runtime().uptime() - start);
  }
}
BENCHMARK(BM_NotificationRoundTripOverTheBus)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
