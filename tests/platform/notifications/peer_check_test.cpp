// The peer check: object string, bus-verified sender, executable and bus name must all name the peer.
#include "platform/notifications/peer_check.h"

#include "platform/instance/instance_names.h"
#include "platform/notifications/in_process_notification_center.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace platform {
namespace {

TEST(PeerCheckTest, ObjectIntegerValue) {
  struct Case {
    const char* object;
    long value;
  };
  const Case cases[] = {{"1234", 1234}, {"  56", 56}, {"+7", 7}, {"-8", -8},    {"12abc", 12},
                        {"abc", 0},     {"", 0},      {"0", 0},  {" 0042", 42}, {"99999999999999999999", LONG_MAX}};
  for (const Case& c : cases) EXPECT_EQ(objectIntegerValue(c.object), c.value) << c.object;
}

TEST(PeerCheckTest, ObjectSenderExecutableAndBusNameMustAllNameThePeer) {
  const long me = ::getpid();
  const std::string myExe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string mine = std::to_string(me);
  const std::string busName = "org.zentile.ZentilePreferences";
  InProcessNotificationCenter center;
  center.setNameOwner(busName, ":1.7");
  struct Case {
    const char* what;
    std::string object;
    long sender;
    std::string senderName;
    long peer;
    std::string exe;
    bool accepted;
  };
  const Case cases[] = {
      {"genuine", mine, me, ":1.7", me, myExe, true},
      {"forged object: another sender claims the peer's id", mine, me + 100000, ":1.9", me, myExe, false},
      {"object names another process", std::to_string(me + 1), me, ":1.7", me, myExe, false},
      {"peer runs another program", mine, me, ":1.7", me, "/bin/sh", false},
      {"no peer yet", "0", 0, ":1.7", 0, myExe, false},
      {"sender unknown to the bus", mine, 0, ":1.7", me, myExe, false},
      {"expected program missing", mine, me, ":1.7", me, "/nonexistent/Zentile Preferences", false},
      // The peer's pid on a connection made before it became the peer (a forked child's).
      {"borrowed pid: the connection does not own the peer's bus name", mine, me, ":1.3", me, myExe, false},
      {"sender connection unknown", mine, me, "", me, myExe, false},
  };
  for (const Case& c : cases) {
    DistributedNotification n{"ZentilePreferences.importSettings", c.object, {}, c.sender, c.senderName};
    EXPECT_EQ(isMessageFromPeer(n, {c.peer, c.exe, busName}, center), c.accepted) << c.what;
  }
  DistributedNotification genuine{"N", mine, {}, me, ":1.7"};
  EXPECT_FALSE(isMessageFromPeer(genuine, {me, myExe, ""}, center)) << "no bus name to check";
  center.setNameOwner(busName, "");  // the peer quit: nobody owns its name
  EXPECT_FALSE(isMessageFromPeer(genuine, {me, myExe, busName}, center));
  EXPECT_TRUE(center.claimName("org.zentile.Zentile"));
  EXPECT_EQ(center.nameOwner("org.zentile.Zentile"), InProcessNotificationCenter::kOwnConnection);
  center.setNameOwner(busName, ":1.7");
  EXPECT_FALSE(center.claimName(busName));  // held by another connection
  EXPECT_EQ(executableOfProcess(me), myExe);
  EXPECT_FALSE(executableOfProcess(0));
}

// The same program on another display of this bus (this process stands in for it: its own
// environment's display names the bus name it would own) is told from a forgery, which runs
// another program, speaks from a connection that owns no such name, took the name as another
// program (or another process) before it ran this one, posts in another process's name, or posts
// unsigned (a fork of the settings application's connection has no key to sign with).
TEST(PeerCheckTest, ThePeersCopyOnAnotherDisplayIsToldFromAForgery) {
  const long me = ::getpid();
  const std::string myExe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string identifier = "org.zentile.ZentilePreferences";
  const std::string theirs = busNameOnDisplay(identifier, displayOfProcess(me));
  const std::string ours = busNameOnDisplay(identifier, displayOfProcess(me) + "7");
  ASSERT_NE(theirs, ours);
  InProcessNotificationCenter center;
  center.setNameOwner(theirs, ":1.7");
  center.setNameOwner(ours, ":1.2");
  struct Case {
    const char* what;
    long sender;
    std::string senderName, exe, busName;
    bool neighbour;
  };
  const Case cases[] = {
      {"the settings application of another display", me, ":1.7", myExe, ours, true},
      {"another program", me, ":1.7", "/bin/sh", ours, false},
      {"a connection that owns no such name", me, ":1.9", myExe, ours, false},
      {"a sender the bus could not tell", 0, ":1.7", myExe, ours, false},
      {"a name of this display", me, ":1.7", myExe, theirs, false},
  };
  // Signed, as a linked settings application signs its posts for its own display's Zentile.
  const std::string proof = "3:" + std::string(64, 'a');
  for (const Case& c : cases) {
    DistributedNotification n{
        "ZentilePreferences.performSelector", std::to_string(me), {}, c.sender, c.senderName, proof};
    EXPECT_EQ(isMessageFromPeerOfAnotherDisplay(n, {me, c.exe, c.busName}, identifier, center), c.neighbour) << c.what;
  }
  for (const std::string& unsigned_ : {std::string(), std::string("3:zz"), "x:" + std::string(64, 'a')}) {
    DistributedNotification n{"ZentilePreferences.performSelector", std::to_string(me), {}, me, ":1.7", unsigned_};
    EXPECT_FALSE(isMessageFromPeerOfAnotherDisplay(n, {me, myExe, ours}, identifier, center)) << unsigned_;
  }
  DistributedNotification inAnothersName{
      "ZentilePreferences.performSelector", std::to_string(me + 1), {}, me, ":1.7", proof};
  EXPECT_FALSE(isMessageFromPeerOfAnotherDisplay(inAnothersName, {me, myExe, ours}, identifier, center));
  DistributedNotification n{"ZentilePreferences.performSelector", std::to_string(me), {}, me, ":1.7", proof};
  const BusNameOwner asItIs = center.nameOwnerProcess(theirs);
  for (const BusNameOwner& taken :
       {BusNameOwner{":1.7", me, asItIs.startTime, "/bin/sh"}, BusNameOwner{":1.7", me, asItIs.startTime + 1, myExe},
        BusNameOwner{":1.7", me + 1, asItIs.startTime, myExe}}) {
    center.setNameOwnerProcess(theirs, taken);
    EXPECT_FALSE(isMessageFromPeerOfAnotherDisplay(n, {me, myExe, ours}, identifier, center))
        << taken.executable << " " << taken.pid << " " << taken.startTime;
  }
}

TEST(PeerCheckTest, AProcessesDisplayIsTheOneItWasStartedFor) {
  char variable[] = "DISPLAY=:97.0";
  char* environment[] = {variable, nullptr};
  char sleep[] = "sleep", seconds[] = "30";
  char* args[] = {sleep, seconds, nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, args, environment), 0);
  // Until the exec has laid out the new program's memory the environment reads empty.
  std::string display;
  for (int i = 0; i < 500 && display.empty(); ++i) {
    display = displayOfProcess(child);
    if (display.empty()) ::usleep(10000);
  }
  EXPECT_EQ(display, ":97.0");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(displayOfProcess(child), "") << "gone";
  EXPECT_EQ(displayOfProcess(0), "");
}

TEST(PeerCheckTest, PeerExecutableInTheBundleLayout) {
  const std::string zentile = "/opt/b/Zentile.app/Contents/MacOS/Zentile";
  const std::string prefs =
      "/opt/b/Zentile.app/Contents/Preferences/Zentile Preferences.app/Contents/MacOS/Zentile Preferences";
  EXPECT_EQ(peerExecutableFor(zentile), prefs);
  EXPECT_EQ(peerExecutableFor(prefs), zentile);
  for (const char* outside : {"/usr/bin/Zentile", "/opt/Other.app/Contents/MacOS/Zentile",
                              "/opt/Zentile Preferences.app/Contents/MacOS/Zentile Preferences", ""})
    EXPECT_FALSE(peerExecutableFor(outside)) << outside;
}

}  // namespace
}  // namespace platform

// A /proc file read as its process ends fails with "No such process"; the stream's buffer throws
// for a failed read. A directory's read fails the same way (EISDIR): nothing is thrown, "" comes
// back, and a readable file gives its text.
TEST(PeerCheckTest, AProcFileThatCannotBeReadGivesNothingInsteadOfThrowing) {
  EXPECT_EQ(platform::procFileText("/proc/self"), "");
  EXPECT_EQ(platform::procFileText("/proc/self/no-such-file"), "");
  const std::string stat = platform::procFileText("/proc/self/stat");
  EXPECT_EQ(stat.rfind(std::to_string(::getpid()) + " (", 0), 0u) << stat;
}
