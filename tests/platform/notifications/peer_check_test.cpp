// The peer check: object string, bus-verified sender and executable must all name the peer.
#include "platform/notifications/peer_check.h"

#include <gtest/gtest.h>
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
  const Case cases[] = {{"1234", 1234}, {"  56", 56}, {"+7", 7},  {"-8", -8},  {"12abc", 12},
                        {"abc", 0},     {"", 0},       {"0", 0},   {" 0042", 42}, {"99999999999999999999", LONG_MAX}};
  for (const Case& c : cases) EXPECT_EQ(objectIntegerValue(c.object), c.value) << c.object;
}

TEST(PeerCheckTest, AllThreeMustNameThePeer) {
  const long me = ::getpid();
  const std::string myExe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string mine = std::to_string(me);
  struct Case {
    const char* what;
    std::string object;
    long sender;
    long peer;
    std::string exe;
    bool accepted;
  };
  const Case cases[] = {
      {"genuine", mine, me, me, myExe, true},
      {"forged object: another sender claims the peer's id", mine, me + 100000, me, myExe, false},
      {"object names another process", std::to_string(me + 1), me, me, myExe, false},
      {"peer runs another program", mine, me, me, "/bin/sh", false},
      {"no peer yet", "0", 0, 0, myExe, false},
      {"sender unknown to the bus", mine, 0, me, myExe, false},
      {"expected program missing", mine, me, me, "/nonexistent/Zentile Preferences", false},
  };
  for (const Case& c : cases) {
    DistributedNotification n{"ZentilePreferences.importSettings", c.object, {}, c.sender};
    EXPECT_EQ(isMessageFromPeer(n, c.peer, c.exe), c.accepted) << c.what;
  }
  EXPECT_EQ(executableOfProcess(me), myExe);
  EXPECT_FALSE(executableOfProcess(0));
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
