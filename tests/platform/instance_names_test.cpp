// The bus names of the programs' running copies: one per display, each a valid bus name whatever
// $DISPLAY holds, the same for two spellings of one display and different for two displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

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
      {"localhost:10.0", "org.zentile.Zentile.Display10_localhost"},
      {"192.168.1.5:0", "org.zentile.Zentile.Display0_192_168_1_5"},
      {"tcp/host-a.example:3", "org.zentile.Zentile.Display3_tcp_host_a_example"},
      {"/private/tmp/launch-x/org.xquartz:0", "org.zentile.Zentile.Display0__private_tmp_launch_x_org_xquartz"},
      {"[::1]:4", "org.zentile.Zentile.Display4____1_"},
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

TEST(InstanceBusNames, AHostOfAnyLengthStillGivesAValidName) {
  const std::string host(400, 'h');
  const std::string name = platform::busNameOnDisplay("org.zentile.Zentile", host + ":0");
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(name.rfind("org.zentile.Zentile.Display0_hhh", 0), 0u) << name;
  EXPECT_TRUE(validBusName(name)) << name;
}

}  // namespace
