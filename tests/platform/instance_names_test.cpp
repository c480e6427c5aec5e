// The one name of a display, whatever spelling $DISPLAY gives it, and the bus names of the programs'
// running copies made from it: one per display, each a valid bus name whatever $DISPLAY holds, the
// same for every spelling of one display and different for two displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include <unistd.h>

#include "platform/instance/instance_names.h"

namespace {

// The bus's rules for a well-known name: two elements or more, each of letters, digits, "_" and
// "-", none empty nor starting with a digit, 255 characters at most.
bool validBusName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name.find('.') == std::string::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(name.find('.', start), name.size());
    if (end == start || (name[start] >= '0' && name[start] <= '9')) return false;
    for (std::size_t i = start; i < end; ++i) {
      const char c = name[i];
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    if (end == name.size()) return true;
    start = end + 1;
  }
}

struct NameCase {
  const char* display;
  const char* expected;
};

TEST(InstanceBusNames, NameTheDisplayInAValidElement) {
  const NameCase cases[] = {
      {":0", "org.zentile.Zentile.Display0"},
      {":0.0", "org.zentile.Zentile.Display0"},  // the default screen, spelled out
      {"unix:0", "org.zentile.Zentile.Display0"},
      {":12", "org.zentile.Zentile.Display12"},
      {":1.2", "org.zentile.Zentile.Display1_2"},
      {"localhost:10.0", "org.zentile.Zentile.Display10"},
      {"192.168.1.5:0", "org.zentile.Zentile.Display0_192_168_1_5"},
      {"tcp/Host-A.example:3", "org.zentile.Zentile.Display3_host_a_example"},
      {"/private/tmp/launch-x/org.xquartz:0", "org.zentile.Zentile.Display0__private_tmp_launch_x_org_xquartz"},
      {"[::1]:4", "org.zentile.Zentile.Display4"},
      {"[fe80::1]:4", "org.zentile.Zentile.Display4_fe80__1"},
      {"garbage", "org.zentile.Zentile.Display_garbage"},
      {":x.y", "org.zentile.Zentile.Display__x_y"},
      {"", "org.zentile.Zentile"},
  };
  for (const NameCase& c : cases) {
    const std::string name = platform::busNameOnDisplay("org.zentile.Zentile", c.display);
    EXPECT_EQ(name, c.expected) << c.display;
    EXPECT_TRUE(validBusName(name)) << name << " for " << c.display;
  }
}

// Every spelling of this machine's display 7 is ":7" (the X server behind them is one), each program
// naming its display so; another screen, number or machine stays apart; a text X would not take
// stays as it is.
TEST(InstanceBusNames, EverySpellingOfOneDisplayHasOneName) {
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string sameDisplay[] = {":7",
                                     ":7.0",
                                     ":07",
                                     ":007.00",
                                     "unix:7",
                                     "unix/:7",
                                     "unix/unix:7",
                                     "localhost:7",
                                     "LocalHost:7.0",
                                     "127.0.0.1:7",
                                     "[::1]:7",
                                     "::1:7",
                                     "tcp/localhost:7",
                                     "inet6/[::1]:7",
                                     std::string(host) + ":7"};
  for (const std::string& spelling : sameDisplay) {
    EXPECT_EQ(platform::canonicalDisplayName(spelling), ":7") << spelling;
    EXPECT_EQ(platform::busNameOnDisplay("org.zentile.Zentile", spelling), "org.zentile.Zentile.Display7") << spelling;
  }
  const NameCase others[] = {
      {":7.1", ":7.1"},
      {":70", ":70"},
      {"host-b:7", "host-b:7"},
      {"tcp/HOST-B:07.00", "host-b:7"},
      {"10.0.0.2:7", "10.0.0.2:7"},
      {"garbage", "garbage"},
      {":x", ":x"},
      {"", ""},
  };
  for (const NameCase& c : others) EXPECT_EQ(platform::canonicalDisplayName(c.display), c.expected) << c.display;
}

TEST(InstanceBusNames, AHostOfAnyLengthStillGivesAValidName) {
  const std::string host(400, 'h');
  const std::string name = platform::busNameOnDisplay("org.zentile.Zentile", host + ":0");
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(name.rfind("org.zentile.Zentile.Display0_hhh", 0), 0u) << name;
  EXPECT_TRUE(validBusName(name)) << name;
}

}  // namespace
