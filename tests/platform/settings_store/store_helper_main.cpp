// zentile_store_helper: the second process of the settings store's and the notification centre's
// cross-process tests and benchmarks. Each command does one thing and reports on stdout:
//   write <dir> <domain> <prefix> <count> <every>
//                                              sets <prefix><i> = i for i < count, writing the file
//                                              after every <every> keys
//   loop <dir> <domain> <size>                 sets "Blob" to <size> copies of n and writes it, for
//                                              n = 0, 1, ... until killed; "ready" after the first
//   echo <dir> <domain> <seconds>              copies every change of "Ping" into "Pong"
//   watch <dir> <domain> <key> <seconds>       prints "value <v>" at the key's first change, exit 1
//                                              when none came in time
//   post <name> <object> <tag>                 posts a notification with user info {"tag": tag}
//   flood <name> <count> <bytes>               posts <count> notifications, each with a string of
//                                              <bytes> bytes, as fast as it can
//   post-self <name> <tag>                     reads one line from stdin, then posts with its own
//                                              process id as the object
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"

using namespace platform;

namespace {

std::shared_ptr<SettingsStore> openStore(const char* dir, const char* domain, bool watch) {
  SettingsStore::Options o;
  o.directory = dir;
  o.watch = watch;
  return SettingsStore::open(domain, o);
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// synchronize on the main thread answers false while the other process holds the lock; the write
// goes out at a later try, bounded here.
bool synchronizeSoon(SettingsStore& s) {
  for (int tries = 0; tries < 5000; ++tries) {
    if (s.synchronize()) return true;
    runtime().sleep(0.002);
  }
  return false;
}

// Runs the main loop until `done` or `seconds` pass.
bool runUntil(const bool& done, double seconds) {
  double end = runtime().uptime() + seconds;
  while (!done && runtime().uptime() < end) runtime().runFor(0.01);
  return done;
}

void postAndLinger(const std::string& name, const std::string& object, const std::string& tag) {
  distributedCenter().post(name, object, {{"tag", PlistValue::string(tag)}}, true);
  runtime().runFor(0.2);  // let the connection send before the process ends
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "write" && argc == 7) {
    auto s = openStore(argv[2], argv[3], false);
    int count = std::atoi(argv[5]);
    int every = std::max(1, std::atoi(argv[6]));
    for (int i = 0; i < count; ++i) {
      s->set(argv[4] + std::to_string(i), PlistValue::integer32(i));
      if ((i + 1) % every == 0 && !synchronizeSoon(*s)) return 2;
    }
    if (!synchronizeSoon(*s)) return 2;
    say("done");
    return 0;
  }
  if (cmd == "loop" && argc == 5) {
    auto s = openStore(argv[2], argv[3], false);
    std::size_t size = static_cast<std::size_t>(std::atoi(argv[4]));
    for (int n = 0;; ++n) {
      s->set("Blob", PlistValue::array(PlistArray(size, PlistValue::integer32(n))));
      if (!synchronizeSoon(*s)) return 2;
      if (n == 0) say("ready");
    }
  }
  if (cmd == "echo" && argc == 5) {
    auto s = openStore(argv[2], argv[3], true);
    SettingsStore* store = s.get();  // not owned by its own observer
    auto obs = s->observe("Ping", [store](const std::string&, const PlistValue& v) {
      store->set("Pong", v);
      store->synchronize();
    });
    say("ready");
    runtime().runFor(std::atof(argv[4]));
    return 0;
  }
  if (cmd == "watch" && argc == 6) {
    auto s = openStore(argv[2], argv[3], true);
    bool done = false;
    auto obs = s->observe(argv[4], [&](const std::string&, const PlistValue& v) {
      say("value " + v.debugString());
      done = true;
    });
    say("ready");
    return runUntil(done, std::atof(argv[5])) ? 0 : 1;
  }
  if (cmd == "post" && argc == 5) {
    postAndLinger(argv[2], argv[3], argv[4]);
    say("posted");
    return 0;
  }
  if (cmd == "post-self" && argc == 4) {
    say("pid " + std::to_string(::getpid()));
    std::string line;
    std::getline(std::cin, line);
    postAndLinger(argv[2], std::to_string(::getpid()), argv[3]);
    say("posted");
    return 0;
  }
  if (cmd == "flood" && argc == 5) {
    int count = std::atoi(argv[3]);
    std::string blob(static_cast<std::size_t>(std::atol(argv[4])), 'x');
    for (int i = 0; i < count; ++i) {
      distributedCenter().post(argv[2], "0", {{"blob", PlistValue::string(blob)}}, true);
    }
    runtime().runFor(0.5);
    say("posted");
    return 0;
  }
  std::fprintf(stderr, "zentile_store_helper: bad command line\n");
  return 64;
}
