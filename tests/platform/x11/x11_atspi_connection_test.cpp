// The accessibility bus reached through an address whose server takes the connection and never
// says a word (a hung bus): every question comes back within the asker's own time-out, also the
// first one, which makes the connection, and one asked while that attempt still waits; once the
// attempt has waited its two seconds, questions answer nothing at once. Each counts as unanswered.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/x11/atspi/atspi_client.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::x11::AtspiClient;

// A listening socket nobody reads from: connects succeed, the greeting never comes.
class SilentBus {
 public:
  SilentBus() {
    path_ = dir_.filePath("bus").toStdString();
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    path_.copy(a.sun_path, sizeof(a.sun_path) - 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd_, 8) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool listening() const { return fd_ >= 0; }
  std::string address() const { return "unix:path=" + path_; }

 private:
  QTemporaryDir dir_;
  std::string path_;
  int fd_ = -1;
};

// Sets a variable for the test's length, putting back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Asks `client` for the element at a point with `timeout`; whether it came back within `bound`
// seconds (a hung question never does: the bound is far past the time-out, for loaded machines).
// Each answer also says the question went unanswered: the asker tells that apart from nothing lying
// at the point.
bool answersWithin(AtspiClient& client, double timeout, double bound) {
  auto asked = std::async(std::launch::async, [&client, timeout] {
    bool unanswered = false;
    client.elementAt(static_cast<int>(::getpid()), Point{10, 10}, Rect(0, 0, 100, 100), timeout, &unanswered);
    return unanswered;
  });
  const bool back = asked.wait_for(std::chrono::duration<double>(bound)) == std::future_status::ready;
  const bool unanswered = asked.get();  // the question still ends, at the latest with its attempt
  EXPECT_TRUE(unanswered) << "a question the bus never took counted as answered";
  return back;
}

TEST(X11AtspiConnection, AHungBusHoldsNoQuestionPastItsOwnTimeOut) {
  SilentBus bus;
  ASSERT_TRUE(bus.listening());
  const ScopedEnv address("AT_SPI_BUS_ADDRESS", bus.address());
  // No session bus to fall back on: the silent one is the only way.
  const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  AtspiClient client;

  // The first question makes the attempt; a second one, asked while it still waits, waits no
  // longer than its own bound either.
  auto second = std::async(std::launch::async, [&client] { return answersWithin(client, 0.3, 1.5); });
  EXPECT_TRUE(answersWithin(client, 0.3, 1.5)) << "the first question waited past its time-out";
  EXPECT_TRUE(second.get()) << "a question asked during the attempt waited past its time-out";

  // Past the attempt's two seconds, even a question with a long time-out answers nothing at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  EXPECT_TRUE(answersWithin(client, 30, 1.5)) << "a question waited on an attempt that has had its time";
}

}  // namespace
