// The real Zentile program under openbox, fluxbox and IceWM as their Debian packages ship them (key
// bindings and all), each on a private display: the keys Zentile reports held at start-up are the
// ones the README's and the manual's table of stock bindings gives for that manager, and the
// message it shows points to that table. Checked by Zentile's log and an X query for its message.
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

struct StockManager {
  const char* manager;
  std::set<std::string> held;  // as the log writes them: the key, two blanks, what it does
};

const StockManager kStockManagers[] = {
    {PrivateDisplay::kOpenboxAsShipped,
     {"Alt+Tab  Window List", "Ctrl+Alt+Tab  Send Window to Back", "Alt+Space  Switch to Previous Window",
      "Ctrl+Alt+←  Left Half", "Ctrl+Alt+→  Right Half", "Ctrl+Alt+↑  Maximize", "Ctrl+Alt+↓  Restore"}},
    {PrivateDisplay::kFluxboxAsShipped,
     {"Alt+Tab  Window List", "Alt+Space  Switch to Previous Window", "Ctrl+Alt+←  Left Half",
      "Ctrl+Alt+→  Right Half"}},
    {PrivateDisplay::kIcewmAsShipped,
     {"Alt+Tab  Window List", "Ctrl+Alt+←  Left Half", "Ctrl+Alt+→  Right Half", "Ctrl+Alt+↓  Restore",
      "Ctrl+Alt+Shift+←  Move to Left", "Ctrl+Alt+Shift+→  Move to Right", "Ctrl+Alt+D  Center Third",
      "Ctrl+Alt+1  Top Left Third", "Ctrl+Alt+2  Top Left Two Thirds", "Ctrl+Alt+3  Top Center Third",
      "Ctrl+Alt+4  Top Right Two Thirds", "Ctrl+Alt+5  Top Right Third", "Ctrl+Alt+H  Left and Right",
      "Ctrl+Alt+T  Bottom Right Third"}},
};

class ZentileUnderStockManagers : public X11Test, public ::testing::WithParamInterface<StockManager> {
 protected:
  void TearDown() override {
    if (zentile > 0) {
      ::kill(zentile, SIGTERM);
      if (!waitForExit(zentile, 10)) ::kill(zentile, SIGKILL), ::waitpid(zentile, nullptr, 0);
    }
    X11Test::TearDown();
  }
  // The held lines of Zentile's log.
  std::set<std::string> heldKeys() const {
    const std::string prefix = "held by another program at start-up, left switched on: ";
    std::set<std::string> held;
    std::istringstream lines(fileText(output));
    for (std::string line; std::getline(lines, line);) {
      const auto at = line.find(prefix);
      if (at == std::string::npos) continue;
      std::string key = line.substr(at + prefix.size());
      key = key.substr(0, key.rfind(" ( "));
      held.insert(key);
    }
    return held;
  }
  static bool onPath(const std::string& program) {
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
  }

  QTemporaryDir dir;
  std::string output = dir.filePath("zentile.txt").toStdString();
  pid_t zentile = -1;
};

TEST_P(ZentileUnderStockManagers, TheHeldKeysAreTheTablesAndTheMessagePointsToIt) {
  PrivateDisplay display(GetParam().manager);
  ASSERT_FALSE(display.display().empty());
  std::set<std::string> expected = GetParam().held;
  // IceWM binds Ctrl+Alt+S to a web page only where xdg-open is there to open it.
  if (std::string(GetParam().manager) == PrivateDisplay::kIcewmAsShipped && onPath("xdg-open"))
    expected.insert("Ctrl+Alt+S  Left Third");

  zentile = startZentileProgram(display.display(), dir.path().toStdString(), output);
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] { return fileText(output).find("points to the stock window managers' bindings") != std::string::npos; }, 10))
      << fileText(output);
  EXPECT_EQ(heldKeys(), expected) << fileText(output);
  const auto run = [&](const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  };
  EXPECT_TRUE(waitFor([&] { return !zentileNoticeWindow(zentile, run).empty(); }, 15)) << "the message shows";
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + "-" + GetParam().manager + ".png"});
}

INSTANTIATE_TEST_SUITE_P(AsShipped, ZentileUnderStockManagers, ::testing::ValuesIn(kStockManagers),
                         [](const auto& info) {
                           std::string name = info.param.manager;
                           name = name.substr(0, name.find('-'));
                           return name;
                         });

}  // namespace
}  // namespace zentile_test
