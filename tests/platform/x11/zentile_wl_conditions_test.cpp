// The real Zentile and Zentile Preferences on a private display with openbox and three xterms, one
// of them minimised: the window list opened with Alt-Tab lists the minimised xterm; a click on
// "Exclude" of the minimised-window filter on the settings application's List Conditions page
// stores the default conditions' filter, and the next opening of the list leaves that xterm out.
// The list's rows and the page's segments are read from the programs' debug lines; the minimised
// state from the xterm's WM_STATE and the stored filter from the settings file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistDictionary;
using platform::PlistValue;

class ZentileListConditionsPage : public BothProgramsTest {
 protected:
  ZentileListConditionsPage() {
    logRules = "zentile.app.info=true;zentile.preferences.debug=true;zentile.features.window_list.debug=true";
  }
  void TearDown() override {
    runOnDisplay({"xdotool", "keyup", "alt"});
    BothProgramsTest::TearDown();
  }
  std::optional<std::int64_t> storedInteger(const char* key) {
    const auto values =
        platform::plist_json::readSettingsFile(fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()))
            .value_or(PlistDictionary{});
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second.toInt();
  }
  std::string windowId(const std::string& title) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, {"--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  bool mapped(const std::string& title) {
    return !searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                         {"--onlyvisible", "--name", "^" + title + "$"})
                .empty();
  }
  bool iconic(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && runOnDisplay({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }
  bool active(const std::string& title) {
    return runOnDisplay({"xdotool", "getactivewindow", "getwindowname"}) == title + "\n";
  }
  // The titles of the rows the list's latest opening showed.
  std::set<std::string> lastRows() {
    const std::string text = fileText(log);
    std::set<std::string> rows;
    const std::size_t from = text.rfind("opening (sender");
    if (from == std::string::npos) return rows;
    for (std::size_t at = text.find("row ", from); at != std::string::npos; at = text.find("row ", at + 4)) {
      const std::size_t q1 = text.find('"', at), q2 = text.find('"', q1 + 1);
      if (q1 == std::string::npos || q2 == std::string::npos) break;
      rows.insert(text.substr(q1 + 1, q2 - q1 - 1));
    }
    return rows;
  }
  // Opens the list with Alt held, waits for its rows, closes it with Escape; the rows it showed.
  std::set<std::string> rowsOfAnOpening() {
    const std::size_t before = count("expand button at");
    runOnDisplay({"xdotool", "keydown", "alt"});
    runOnDisplay({"xdotool", "key", "Tab"});
    const bool shown = waitFor([&] { return count("expand button at") > before; }, 10);
    runOnDisplay({"xdotool", "key", "Escape"});
    runOnDisplay({"xdotool", "keyup", "alt"});
    EXPECT_TRUE(shown) << fileText(log);
    return lastRows();
  }
  // Where the page logged a segment, in its window.
  std::optional<std::pair<int, int>> segment(const std::string& control, int index) {
    const std::string text = fileText(log);
    const std::string needle = "conditions 0 " + control + " segment " + std::to_string(index) + " in window at ";
    const std::size_t at = text.rfind(needle);
    if (at == std::string::npos) return std::nullopt;
    int x = 0, y = 0;
    if (std::sscanf(text.c_str() + at + needle.size(), "%d %d", &x, &y) != 2) return std::nullopt;
    return std::make_pair(x, y);
  }
};

TEST_F(ZentileListConditionsPage, ExcludingMinimisedWindowsOnThePageTakesThemOutOfTheNextList) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The settings application opens on the Window List's List Conditions page.
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(2)}});
  const char* titles[] = {"wl-one", "wl-two", "wl-three"};
  int x = 60;
  for (const char* t : titles) {
    children_.push_back(spawnWithEnv(
        {"xterm", "-fn", "fixed", "-T", t, "-geometry", "40x10+" + std::to_string(x) + "+60", "-e", "sleep", "300"},
        {"DISPLAY=" + display.display()}));
    x += 340;
  }
  for (const char* t : titles) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
  zentile = startZentile(log);
  ASSERT_TRUE(waitFor([&] { return count("Zentile 0.1.0 started") > 0; }, 20)) << fileText(log);
  for (const char* t : titles) {
    activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, t);
    ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t;
  }
  runOnDisplay({"xdotool", "windowminimize", "--sync", windowId("wl-one")});
  ASSERT_TRUE(waitFor([&] { return iconic("wl-one"); }, 10));
  pump(0.3);

  const std::set<std::string> all = rowsOfAnOpening();
  EXPECT_TRUE(all.count("wl-one")) << "the minimised xterm is listed by default; " << fileText(log);
  EXPECT_TRUE(all.count("wl-two"));

  // A second start opens the settings application; its page says where the filter's segments are.
  const pid_t again = startZentile(dir.filePath("second.txt").toStdString());
  ASSERT_TRUE(waitForExit(again, 20));
  std::optional<std::pair<int, int>> exclude;
  ASSERT_TRUE(waitFor([&] { return (exclude = segment("minimizedWindowSegmentedControl", 1)).has_value(); }, 20))
      << fileText(log);
  std::string settings;
  ASSERT_TRUE(waitFor(
      [&] {
        settings =
            searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                         {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"});
        settings = settings.substr(0, settings.find('\n'));
        return !settings.empty() &&
               view.isFramed(static_cast<xcb_window_t>(std::strtoul(settings.c_str(), nullptr, 10)));
      },
      20));
  runOnDisplay({"xdotool", "windowactivate", "--sync", settings});
  pump(0.3);
  runOnDisplay({"xdotool", "mousemove", "--window", settings, std::to_string(exclude->first),
                std::to_string(exclude->second), "click", "1"});
  ASSERT_TRUE(waitFor([&] { return storedInteger("DefaultWindowListMinimizedWindowIndex") == 1; }, 10))
      << fileText(log);

  // Zentile reads the stored conditions at its next opening: the minimised xterm is left out.
  activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, "wl-two");
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10));
  pump(0.5);
  const std::set<std::string> filtered = rowsOfAnOpening();
  EXPECT_FALSE(filtered.count("wl-one")) << fileText(log);
  EXPECT_TRUE(filtered.count("wl-two"));
  EXPECT_TRUE(filtered.count("wl-three"));
}

}  // namespace
}  // namespace zentile_test
