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
//   post-and-stay <name> <object> <tag>        as post, then keeps its bus connection until its
//                                              standard input ends
//   flood <name> <count> <bytes>               posts <count> notifications, each with a string of
//                                              <bytes> bytes, as fast as it can
//   post-self <name> <tag>                     reads one line from stdin, then posts with its own
//                                              process id as the object
//   genuine <name> <bus name> <tag>            claims the bus name, prints "pid <pid>", posts as
//                                              post-self does and runs until killed
//   impersonate <name> <bus name> <tag>        connects to the bus, forks, and becomes "genuine";
//                                              the child waits for a line on stdin, then posts
//                                              <tag> under the genuine pid through the connection
//                                              made before the fork, and keeps that connection
//                                              until stdin ends
//   genuine-anyway <name> <bus name> <tag>     as genuine, but goes on when the name is held
//   genuine-then-exec <name> <bus name> <tag>  as genuine, then waits for a line, forks and runs
//                                              "sleep 30" in its own process; the child waits for
//                                              another line, then posts <tag> under that pid
//                                              through the connection that owns the name, and
//                                              keeps it until stdin ends
//   claim-then-exec <name> <bus name> <program> <tag>
//                                              claims the bus name, prints "claimed", waits for a
//                                              line, forks and runs <program> "genuine-anyway";
//                                              the child waits for another line, then posts <tag>
//                                              under that pid through the connection that owns the
//                                              name, and keeps it until stdin ends
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <QDBusConnection>
#include <vector>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/peer_link.h"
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

// The raw bytes of a "Post" signal, marshalled by the bus library itself (loaded here, as Qt keeps
// it out of reach), for a forked child that cannot use Qt's connection thread.
std::vector<char> marshalledPost(const std::string& name, const std::string& object, const std::string& payload) {
  void* lib = ::dlopen("libdbus-1.so.3", RTLD_NOW);
  if (!lib) return {};
  using NewSignal = void* (*)(const char*, const char*, const char*);
  using AppendArgs = int (*)(void*, int, ...);
  using SetSerial = void (*)(void*, unsigned);
  using Marshal = int (*)(void*, char**, int*);
  auto newSignal = reinterpret_cast<NewSignal>(::dlsym(lib, "dbus_message_new_signal"));
  auto appendArgs = reinterpret_cast<AppendArgs>(::dlsym(lib, "dbus_message_append_args"));
  auto setSerial = reinterpret_cast<SetSerial>(::dlsym(lib, "dbus_message_set_serial"));
  auto marshal = reinterpret_cast<Marshal>(::dlsym(lib, "dbus_message_marshal"));
  if (!newSignal || !appendArgs || !setSerial || !marshal) return {};
  void* msg = newSignal("/org/zentile/DistributedNotifications", "org.zentile.DistributedNotifications", "Post");
  const char* n = name.c_str();
  const char* o = object.c_str();
  const char* bytes = payload.data();
  unsigned immediately = 1;
  appendArgs(msg, 's', &n, 's', &o, 'a', 'y', &bytes, static_cast<int>(payload.size()), 'b', &immediately, 0);
  setSerial(msg, 4242);
  char* data = nullptr;
  int len = 0;
  if (!marshal(msg, &data, &len)) return {};
  return std::vector<char>(data, data + len);
}

int fdOfSessionBus() {
  void* lib = ::dlopen("libdbus-1.so.3", RTLD_NOW);
  using GetFd = int (*)(void*, int*);
  auto getFd = lib ? reinterpret_cast<GetFd>(::dlsym(lib, "dbus_connection_get_unix_fd")) : nullptr;
  int fd = -1;
  void* connection = QDBusConnection::sessionBus().internalPointer();
  if (!getFd || !connection || !getFd(connection, &fd)) return -1;
  return fd;
}

// Waits until standard input ends (the test closed its end or went away), bounded. A sender keeps
// its bus connection meanwhile: the receiver asks the bus for the sender's process id only once the
// message is in, and the bus no longer knows a connection that has closed.
void waitForEndOfInput(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buf[64];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd p{0, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    const ssize_t n = ::read(0, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

// In a forked child: once a line arrives on standard input, writes the marshalled message on the
// inherited bus connection and ends.
// Reads the link until the other end closes it, then says so.
void waitForClose(int fd) {
  char c = 0;
  while (::read(fd, &c, 1) > 0) {}
  say("closed");
}

[[noreturn]] void sendWhenToldAndExit(int fd, const std::vector<char>& bytes) {
  char c;
  while (::read(0, &c, 1) == 1 && c != '\n') {}
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) ::_exit(4);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  waitForEndOfInput(60);
  ::_exit(0);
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
  if (cmd == "post-and-stay" && argc == 5) {
    postAndLinger(argv[2], argv[3], argv[4]);
    say("posted");
    waitForEndOfInput(60);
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
  if (cmd == "genuine" && argc == 5) {
    if (!distributedCenter().claimName(argv[3])) return 3;
    say("pid " + std::to_string(::getpid()));
    postAndLinger(argv[2], std::to_string(::getpid()), argv[4]);
    say("posted");
    runtime().runFor(30);
    return 0;
  }
  if (cmd == "impersonate" && argc == 5) {
    int fd = fdOfSessionBus();
    if (fd < 0) return 3;
    const std::string tagged = R"({"dict":{"tag":{"string":")" + std::string(argv[4]) + R"("}}})";
    std::vector<char> bytes = marshalledPost(argv[2], std::to_string(::getpid()), tagged);
    if (bytes.empty()) return 3;
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) sendWhenToldAndExit(fd, bytes);
    ::execl("/proc/self/exe", argv[0], "genuine", argv[2], argv[3], "genuine", static_cast<char*>(nullptr));
    return 5;
  }
  if (cmd == "genuine-anyway" && argc == 5) {
    distributedCenter().claimName(argv[3]);  // may be held already; goes on regardless
    say("pid " + std::to_string(::getpid()));
    postAndLinger(argv[2], std::to_string(::getpid()), argv[4]);
    say("posted");
    runtime().runFor(30);
    return 0;
  }
  if (cmd == "genuine-then-exec" && argc == 5) {
    if (!distributedCenter().claimName(argv[3])) return 3;
    int fd = fdOfSessionBus();
    if (fd < 0) return 3;
    say("pid " + std::to_string(::getpid()));
    postAndLinger(argv[2], std::to_string(::getpid()), "genuine");
    const std::string tagged = R"({"dict":{"tag":{"string":")" + std::string(argv[4]) + R"("}}})";
    std::vector<char> bytes = marshalledPost(argv[2], std::to_string(::getpid()), tagged);
    if (bytes.empty()) return 3;
    std::string line;
    std::getline(std::cin, line);
    pid_t child = ::fork();
    if (child == 0) sendWhenToldAndExit(fd, bytes);
    ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    return 5;
  }
  if (cmd == "claim-then-exec" && argc == 6) {
    if (!distributedCenter().claimName(argv[3])) return 3;
    int fd = fdOfSessionBus();
    if (fd < 0) return 3;
    const std::string tagged = R"({"dict":{"tag":{"string":")" + std::string(argv[5]) + R"("}}})";
    std::vector<char> bytes = marshalledPost(argv[2], std::to_string(::getpid()), tagged);
    if (bytes.empty()) return 3;
    say("claimed");
    std::string line;
    std::getline(std::cin, line);
    pid_t child = ::fork();
    if (child == 0) sendWhenToldAndExit(fd, bytes);
    ::execl(argv[4], argv[4], "genuine-anyway", argv[2], argv[3], "genuine", static_cast<char*>(nullptr));
    return 5;
  }
  if (cmd == "claim-fork-exec" && argc == 6) {
    if (!distributedCenter().claimName(argv[3])) return 3;
    int fd = fdOfSessionBus();
    if (fd < 0) return 3;
    std::vector<char> bytes = marshalledPost(argv[2], std::to_string(::getpid()), argv[4]);
    if (bytes.empty()) return 3;
    say("claimed " + std::to_string(::getpid()));
    pid_t child = ::fork();
    if (child == 0) sendWhenToldAndExit(fd, bytes);
    ::execl(argv[5], argv[5], static_cast<char*>(nullptr));
    return 5;
  }
  if (cmd == "link" && argc == 3) {
    PeerLinkClient link;
    if (!link.linkTo(argv[2])) {
      say("unlinked");
      return 3;
    }
    say("key " + link.key());
    waitForEndOfInput(60);
    return 0;
  }
  if ((cmd == "link-forked" || cmd == "link-early") && argc == 3) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", argv[2]);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 3;
    const std::string key(64, 'a');
    if (cmd == "link-early") {
      // Whatever it sends before the challenge cannot name it.
      const std::string answer = std::string(32, '0') + " " + key + "\n";
      if (::write(fd, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) return 4;
      say("key " + key);
      waitForClose(fd);
      waitForEndOfInput(60);
      return 0;
    }
    std::fflush(stdout);
    if (::fork() == 0) {
      std::string challenge;
      char c = 0;
      while (::read(fd, &c, 1) == 1 && c != '\n') challenge.push_back(c);
      const std::string answer = challenge + " " + key + "\n";
      if (::write(fd, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) ::_exit(4);
      say("key " + key);
      waitForClose(fd);
      waitForEndOfInput(60);
      ::_exit(0);
    }
    waitForEndOfInput(60);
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
