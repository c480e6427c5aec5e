// The real Zentile and Zentile Preferences on a private display with openbox, two xterms and an
// xlogo. Used in the order first xterm, xlogo, second xterm, Alt-Tab released at once brings the
// xlogo forward; once the xlogo is added to the window list's exclusion list from the running
// applications' menu of the settings' Exclusion page (keys through XTest), the same Alt-Tab brings
// the first xterm instead. And a window Zentile's open list excludes from its row menu shows on the
// open Exclusion page, which Zentile asks to reload. Checks read the settings file, X queries of
// the test's own and the programs' logs.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// The test's view of the shown override-redirect windows (the list's panels, a pop-up menu).
class PopUpView : public OutsideView {
 public:
  using OutsideView::OutsideView;
  std::map<xcb_window_t, Rect> shownPopUps() {
    std::map<xcb_window_t, Rect> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (g && g->width >= 100 && g->height > 20) out[children[i]] = Rect(g->x, g->y, g->width, g->height);
    }
    return out;
  }
};

class ZentileWindowListExclusion : public BothProgramsTest {
 protected:
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  // The window list's exclusion entries as stored in Zentile's settings file.
  platform::PlistArray storedExclusions() {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find("NotWindowListAppTitleList");
    return it == values->end() ? platform::PlistArray{} : it->second.toArray();
  }
  std::string activeTitle() {
    std::string name = run({"xdotool", "getactivewindow", "getwindowname"});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  bool active(const std::string& title) { return activeTitle() == title; }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
  }
  xcb_window_t shownWindow(const std::string& pattern) {
    const auto id = static_cast<xcb_window_t>(std::strtoul(
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--onlyvisible", "--name", pattern})
            .c_str(),
        nullptr, 10));
    return id != XCB_WINDOW_NONE && view.isFramed(id) ? id : xcb_window_t{XCB_WINDOW_NONE};
  }
  // Uses the windows in `order`, the last one ending up active, each recorded in use by Zentile
  // before the next (two activations it reads together are one change).
  void use(const std::vector<std::string>& order) {
    for (const auto& title : order) {
      const xcb_window_t id = shownWindow("^" + title + "$");
      ASSERT_NE(id, xcb_window_t{XCB_WINDOW_NONE}) << title;
      if (active(title)) continue;  // nothing changes
      const std::size_t since = fileText(zentileLog).size();
      activate(title);
      ASSERT_TRUE(waitFor([&] { return active(title); }, 10)) << title << " " << activeTitle();
      const std::string said = "window " + std::to_string(id) + " recorded as in use";
      ASSERT_TRUE(waitFor([&] { return fileText(zentileLog).find(said, since) != std::string::npos; }, 20))
          << title << "\n"
          << fileText(zentileLog);
    }
  }
  // The scene: two xterms and an xlogo, then Zentile with `settings`.
  void startScene(const platform::PlistDictionary& settings) {
    ASSERT_FALSE(display.display().empty());
    ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
    for (const auto& [title, geometry] : {std::pair<std::string, std::string>{"ex-one", "40x10+60+60"},
                                          std::pair<std::string, std::string>{"ex-two", "40x10+400+60"}})
      children_.push_back(
          spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                       {"DISPLAY=" + display.display()}));
    children_.push_back(spawnWithEnv({"xlogo", "-geometry", "150x150+800+60"}, {"DISPLAY=" + display.display()}));
    for (const char* t : {"^ex-one$", "^ex-two$", "^xlogo$"})
      ASSERT_TRUE(waitFor([&] { return shownWindow(t) != XCB_WINDOW_NONE; }, 20)) << t;
    writeDomain(platform::bundle::kZentileIdentifier, settings);
    // The settings open on the Window List's Exclusion page.
    writeDomain(platform::bundle::kPreferencesIdentifier,
                {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(4)}});
    zentile =
        startZentileProgram(display.display(), dir.path().toStdString(), zentileLog,
                            "zentile.app.info=true;zentile.app.debug=true;zentile.features.window_list.debug=true;"
                            "zentile.settings.store.debug=true");
    ASSERT_TRUE(waitFor([&] { return fileText(zentileLog).find("started") != std::string::npos; }, 20))
        << fileText(zentileLog);
  }
  // The settings application on its Exclusion page; its window.
  xcb_window_t startSettings() {
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), settingsLog},
                     {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.preferences.debug=true"}));
    xcb_window_t settings = XCB_WINDOW_NONE;
    waitFor([&] { return (settings = shownWindow("^Zentile Preferences$")) != XCB_WINDOW_NONE; }, 20);
    return settings;
  }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"xdotool", "key", "--delay", "150"};
    args.insert(args.end(), names.begin(), names.end());
    run(args);
  }

  PopUpView popUps{display.display()};
  std::string zentileLog = dir.filePath("zentile.txt").toStdString();
  std::string settingsLog = dir.filePath("settings.txt").toStdString();
};

// The titles of the running applications' menu the Exclusion page opened last, from its log line.
std::vector<std::string> lastRunningMenu(const std::string& log) {
  const std::string marker = "running applications menu: ";
  const std::size_t at = log.rfind(marker);
  if (at == std::string::npos) return {};
  const std::size_t end = log.find('\n', at);
  std::vector<std::string> titles;
  std::string line =
      log.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
  for (std::size_t from = 0;;) {
    const std::size_t bar = line.find(" | ", from);
    titles.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 3;
  }
  return titles;
}

TEST_F(ZentileWindowListExclusion, AnApplicationAddedFromTheRunningMenuIsLeftOutOfTheQuickSwitch) {
  startScene({});
  use({"ex-one", "xlogo", "ex-two"});
  // Released at once: the window used before, the xlogo.
  run({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return active("xlogo"); }, 10)) << activeTitle() << fileText(zentileLog);

  const xcb_window_t settings = startSettings();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(settingsLog);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  // From the sections past the pages and the table to the running applications' button, whose menu
  // opens as it goes down.
  keys({"Right", "Tab", "Tab", "Tab", "space"});
  std::vector<std::string> menu;
  ASSERT_TRUE(waitFor([&] { return !(menu = lastRunningMenu(fileText(settingsLog))).empty(); }, 10))
      << fileText(settingsLog);
  const auto xlogo = std::find_if(menu.begin(), menu.end(), [](const std::string& t) {
    return QString::fromStdString(t).compare("xlogo", Qt::CaseInsensitive) == 0;
  });
  ASSERT_NE(xlogo, menu.end()) << fileText(settingsLog);
  pump(0.3);
  std::vector<std::string> down(static_cast<std::size_t>(xlogo - menu.begin()) + 1, "Down");
  down.push_back("Return");
  const std::size_t written = fileText(zentileLog).size();
  keys(down);
  ASSERT_TRUE(waitFor([&] { return storedExclusions().size() == 1; }, 10)) << fileText(settingsLog);
  const platform::PlistValue entry = storedExclusions().front();
  EXPECT_NE(entry["path"].toString().find("xlogo"), std::string::npos) << entry["path"].toString();
  EXPECT_EQ(entry["title"].toString(), "-");
  EXPECT_TRUE(entry["all"].toBool());
  EXPECT_FALSE(entry["utility"].toBool());
  // Zentile's settings store says which keys it read again from its file.
  ASSERT_TRUE(waitFor([&] { return readAgainSince(fileText(zentileLog), "NotWindowListAppTitleList", written); }, 10))
      << fileText(zentileLog);

  // The same use once more: Alt-Tab now passes over the xlogo to the first xterm.
  use({"ex-one", "xlogo", "ex-two"});
  run({"xdotool", "key", "alt+Tab"});
  EXPECT_TRUE(waitFor([&] { return active("ex-one"); }, 10)) << activeTitle() << fileText(zentileLog);
}

// Where the list's last opening put the row titled `title`, from Zentile's debug lines.
std::optional<std::pair<int, int>> lastRowPosition(const std::string& log, const std::string& title) {
  const std::string needle = "\"" + title + "\" at ";
  const std::size_t at = log.rfind(needle);
  int x = 0, y = 0;
  if (at == std::string::npos || std::sscanf(log.c_str() + at + needle.size(), "%d %d", &x, &y) != 2)
    return std::nullopt;
  return std::make_pair(x, y);
}

TEST_F(ZentileWindowListExclusion, AWindowExcludedFromTheOpenListShowsOnTheOpenExclusionPage) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  const xcb_window_t settings = startSettings();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(settingsLog);
  use({"ex-one", "ex-two"});
  // The list stays open after the release; a right click on ex-one's row opens its menu, whose
  // fourth item excludes the window by its title. The list keeps the keyboard, so the pointer
  // picks the item: thirteen rows of one height and a separator.
  run({"xdotool", "mousemove", "1", "1"});
  const std::size_t before = fileText(zentileLog).size();
  run({"xdotool", "key", "alt+Tab"});
  std::optional<std::pair<int, int>> row;
  ASSERT_TRUE(
      waitFor([&] { return (row = lastRowPosition(fileText(zentileLog).substr(before), "ex-one")).has_value(); }, 10))
      << fileText(zentileLog);
  run({"xdotool", "mousemove", std::to_string(row->first - 3), std::to_string(row->second)});
  run({"xdotool", "mousemove", std::to_string(row->first), std::to_string(row->second)});
  pump(0.3);
  const auto panels = popUps.shownPopUps();
  run({"xdotool", "click", "3"});
  // The menu: the pop-up that was not there before the click.
  Rect menu;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const auto& [window, frame] : popUps.shownPopUps())
          if (!panels.count(window)) menu = frame;
        return menu.size.width > 0;
      },
      10))
      << fileText(zentileLog);
  pump(0.5);
  const double item = std::round((menu.size.height - 23) / 12);
  const Point exclude{menu.minX() + 40, menu.minY() + 10 + 3 * item};
  run({"xdotool", "mousemove", std::to_string(int(exclude.x)), std::to_string(int(exclude.y))});
  pump(0.3);
  run({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return storedExclusions().size() == 1; }, 10)) << fileText(zentileLog);
  const platform::PlistValue entry = storedExclusions().front();
  EXPECT_EQ(entry["title"].toString(), "ex-one");
  EXPECT_FALSE(entry["all"].toBool());
  // Zentile told the settings, whose open page reloaded and shows the window.
  EXPECT_TRUE(waitFor(
      [&] {
        return fileText(settingsLog).find("reloaded NotWindowListAppTitleList with xterm / ex-one") !=
               std::string::npos;
      },
      10))
      << fileText(settingsLog) << "\nZentile's log:\n"
      << fileText(zentileLog);
}

}  // namespace
}  // namespace zentile_test
