// zentile_day.h: the person's day with one real Zentile (zentile_day_test.cpp runs it on each
// desktop, zentile_day_steps.cpp holds the table of its steps): the desktop and its windows,
// Zentile and its log, the person's keys and picks, and what the checks after each step look at.
#pragma once

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/x11/preset_values.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/zentile_day_fixture.h"

namespace zentile_test {

using platform::PlistValue;

inline constexpr double kKeyBound = 2.0;  // seconds within which Zentile answers a key

// The desktops a person has: openbox alone (no panel, so no tray), scripts/run's desktop (openbox
// with tint2), fluxbox with its toolbar and IceWM with its task bar (each with its stock bindings,
// freed where Zentile needs the key as the README says), and openbox alone on two monitors of
// different sizes and offsets.
enum class Desktop { StockOpenbox, RunScript, StockFluxbox, StockIcewm, TwoMonitors };

struct DesktopFacts {
  const char* name;     // of the test's outputs
  const char* manager;  // as PrivateDisplay takes it
  bool tray;            // a tray takes Zentile's icon
};
inline DesktopFacts factsOf(Desktop d) {
  switch (d) {
    case Desktop::StockOpenbox: return {"stock-openbox", "openbox", false};
    case Desktop::RunScript: return {"run-desktop", PrivateDisplay::kOpenboxRunDesktop, true};
    case Desktop::StockFluxbox: return {"stock-fluxbox", "fluxbox", true};
    case Desktop::StockIcewm: return {"stock-icewm", PrivateDisplay::kIcewmQuickSwitchFree, true};
    case Desktop::TwoMonitors: return {"two-monitors", "openbox", false};
  }
  return {"", "", false};
}

// The two monitors of the TwoMonitors desktop on its 1920 x 1080 screen: a taller one on the left
// and the primary beside it, 120 pixels down.
inline const Rect kLeftMonitor(0, 0, 900, 1080);
inline const Rect kPrimaryMonitor(900, 120, 1020, 840);

class ZentileDay : public X11Test {
 protected:
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expectedWarnings;  // texts the step's warnings may hold
  };
  struct Client {
    std::string title;
    pid_t pid = -1;
    xcb_window_t window = XCB_WINDOW_NONE;
    Colour colour;
    std::string typed;  // where what the person types into it arrives, for the xterms that keep it
  };

  void TearDown() override {
    if (zentile_ > 0 && !waitForExit(zentile_, 0)) {
      ::kill(zentile_, SIGKILL);
      ::waitpid(zentile_, nullptr, 0);
    }
    if (display_) {
      stopSettingsApplicationsOn(display_->display());
      display_->stopClients();
    }
    X11Test::TearDown();
    keys_.reset();
    view_.reset();
    display_.reset();
  }

  // ---- the desktop and its windows ----------------------------------------------------------
  void setUpDesktop(Desktop desktop) {
    desktop_ = desktop;
    std::filesystem::create_directories(framebufferDir());
    display_ = std::make_unique<PrivateDisplay>(factsOf(desktop).manager, false, "1920x1080x24", framebufferDir());
    ASSERT_FALSE(display_->display().empty()) << "a private display";
    ASSERT_TRUE(display_->managerAnnounced()) << display_->managerReport();
    view_ = std::make_unique<DayView>(display_->display());
    ASSERT_TRUE(view_->connected());
    if (desktop == Desktop::TwoMonitors) {
      // Held for the day: a RandR monitor lives while the connection that made it does.
      // The primary stands for the server's output, so the left one can go as a monitor unplugged.
      ASSERT_TRUE(view_->setMonitor("DAY-PRIMARY", true, kPrimaryMonitor));
      ASSERT_TRUE(view_->setMonitor("DAY-LEFT", false, kLeftMonitor));
      ASSERT_TRUE(waitFor([&] { return view_->monitors().size() == 2; }, 10)) << "the two monitors";
    }
    if (desktop == Desktop::StockFluxbox || desktop == Desktop::StockIcewm) {
      // The toolbar's or task bar's strut: the manager's work area ends before it.
      ASSERT_TRUE(
          waitFor([&] { return view_->workArea().size.height > 0 && view_->workArea().size.height < 1080; }, 20))
          << "the manager's bar reserves its strip: " << view_->workArea();
    }
    if (desktop == Desktop::RunScript) {
      display_->spawn({"tint2", "-c", "/etc/xdg/tint2/tint2rc"});
      // The panel's strut: the manager's work area ends above it.
      ASSERT_TRUE(
          waitFor([&] { return view_->workArea().size.height > 0 && view_->workArea().size.height < 1080; }, 20))
          << "tint2 reserves its strip";
    }
    addXterm("day-red", "red", "80x24+40+40");
    addXterm("day-green", "green", "80x24+640+140");
    // day-blue draws what the test writes to its input (an escape sequence changes its background).
    blueInput_ = dir_.filePath("blue-input.txt").toStdString();
    std::ofstream(blueInput_).flush();
    clients_.push_back({"day-blue",
                        display_->spawn({"xterm", "-fn", "fixed", "-bg", "blue", "-fg", "white", "-T", "day-blue",
                                         "-geometry", "80x24+1240+240", "-e", "tail", "-f", blueInput_}),
                        {},
                        {},
                        {}});
    clients_.push_back(
        {"xclock", display_->spawn({"xclock", "-bg", "yellow", "-geometry", "160x160+1700+760"}), {}, {}, {}});
    // On two monitors the GTK window stands on the primary: on the left one it would be a neighbour
    // that the window operations' fit stops a half at.
    const bool left = desktop != Desktop::TwoMonitors;
    const pid_t gtk = startGtkClient(display_->display(), "day-gtk", dir_.filePath("gtk.txt").toStdString(),
                                     left ? 300 : 1000, left ? 560 : 420);
    children_.push_back(gtk);
    clients_.push_back({"day-gtk", gtk, {}, {}, {}});
    for (Client& c : clients_) {
      ASSERT_TRUE(waitFor([&] { return (c.window = shownWindow(c.title)) != XCB_WINDOW_NONE; }, 30)) << c.title;
    }
    // Each window's own colour: the xterms' and the clock's backgrounds, the GTK page's white.
    client("day-red").colour = {255, 0, 0};
    client("day-green").colour = {0, 255, 0};
    client("day-blue").colour = {0, 0, 255};
    client("xclock").colour = {255, 255, 0};
    client("day-gtk").colour = {255, 255, 255};
  }
  // An xterm whose shell keeps what the person types into it (a line at a time) in a file.
  void addXterm(const std::string& title, const std::string& colour, const std::string& geometry) {
    const std::string typed = dir_.filePath(QString::fromStdString(title + "-typed.txt")).toStdString();
    clients_.push_back({title,
                        display_->spawn({"xterm", "-fn", "fixed", "-bg", colour, "-fg", "white", "-T", title,
                                         "-geometry", geometry, "-e", "sh", "-c", "exec cat >\"$0\"", typed}),
                        {},
                        {},
                        typed});
  }
  Client& client(const std::string& title) {
    for (Client& c : clients_)
      if (c.title == title) return c;
    static Client none;
    return none;
  }
  std::string framebufferDir() const { return dir_.filePath("framebuffer").toStdString(); }
  QImage screenPicture() const { return FramebufferFile(framebufferDir() + "/Xvfb_screen0").image(); }
  std::string run(const std::vector<std::string>& args) {
    return display_->runToEnd(args, dir_.filePath("client.txt").toStdString());
  }
  xcb_window_t shownWindow(const std::string& title) {
    const auto ids = display_->searchWindows({"--onlyvisible", "--name", "^" + title + "$"},
                                             dir_.filePath("search.txt").toStdString());
    if (ids.empty()) return XCB_WINDOW_NONE;
    const auto w = xcb_window_t(std::stoul(ids.front()));
    return view_->isFramed(w) ? w : xcb_window_t(XCB_WINDOW_NONE);
  }
  std::string titleOf(xcb_window_t w) {
    for (const Client& c : clients_)
      if (c.window == w) return c.title;
    return std::to_string(w);
  }

  // ---- Zentile and its log -----------------------------------------------------------------
  std::string settingsPath() const {
    return dir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json").toStdString();
  }
  void writeSettings(const platform::PlistDictionary& values) {
    QDir(dir_.path()).mkpath("Zentile");
    const std::string path = settingsPath();
    {
      std::ofstream out(path + ".new");
      out << platform::plist_json::writeSettingsFile(values);
    }
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  }
  void startZentile() {
    writeSettings(settings_);
    output_ = dir_.filePath("zentile.txt").toStdString();
    zentile_ = spawnWithEnv({ZENTILE_PROGRAM}, zentileEnvironment(), output_);
    ASSERT_GT(zentile_, 0);
    ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 30)) << log();
    started_ = std::chrono::steady_clock::now();
  }
  // As a person's session has it: a runtime folder of the user's own among the rest.
  std::vector<std::string> zentileEnvironment() const {
    const std::string runtime = dir_.filePath("runtime").toStdString();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return {
        "XDG_RUNTIME_DIR=" + runtime,
        "XDG_CONFIG_HOME=" + dir_.path().toStdString(),
        "DISPLAY=" + display_->display(),
        "QT_QPA_PLATFORM=xcb",
        "QT_LOGGING_RULES=zentile.app.info=true;zentile.app.debug=true;zentile.features.desktop_windows.info=true;"
        "zentile.features.desktop_windows.debug=true;zentile.features.window_list.info=true;"
        "zentile.features.window_list.debug=true;zentile.settings.store.debug=true;zentile.features.tweak.debug=true;"
        "zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true;zentile.preferences.debug=true;"
        "zentile.features.app_tools.debug=true;zentile.features.split_assist.debug=true",
        "QT_MESSAGE_PATTERN=%{type} %{category}: %{message}",
        "ZENTILE_TRAY_WAIT=" + std::to_string(kTrayWait)};
  }
  std::string log() const { return fileText(output_); }
  bool logged(const std::string& text, std::size_t since = 0) const {
    return log().find(text, since) != std::string::npos;
  }
  std::size_t count(const std::string& text) const {
    const std::string all = log();
    std::size_t n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  // The text after the latest `needle` logged since the log was `since` long, to its line's end.
  std::optional<std::string> textLogged(const std::string& needle, std::size_t since) const {
    const std::string all = log();
    const std::size_t at = all.rfind(needle);
    if (at == std::string::npos || at < since) return std::nullopt;
    return all.substr(at + needle.size(), all.find('\n', at) - at - needle.size());
  }
  // A point in a window the settings application logged as `needle` "x y".
  std::optional<Point> pointLogged(const std::string& needle, std::size_t since) const {
    const auto text = textLogged(needle, since);
    int x = 0, y = 0;
    if (!text || std::sscanf(text->c_str(), "%d %d", &x, &y) != 2) return std::nullopt;
    return Point{double(x), double(y)};
  }
  void clickIn(xcb_window_t window, Point at) {
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(int(at.x)),
         std::to_string(int(at.y)), "click", "1"});
  }
  // Opens the status menu by a click on Zentile's icon in the tray and chooses the item `ups` above
  // its bottom one (Quit Zentile) with the keys; false without an icon or a menu that takes them.
  bool chooseInStatusMenu(int ups) {
    std::optional<Rect> icon;
    for (const ShownWindow& w : zentileWindows())
      if (w.frame.size.width <= 64 && w.frame.size.height <= 64) icon = w.frame;
    EXPECT_TRUE(icon.has_value()) << "no icon of Zentile's in the tray";
    if (!icon) return false;
    view_->moveTo(Point{icon->midX(), icon->midY()});
    view_->button(true);
    view_->button(false);
    const bool takes = waitFor([&] { return view_->shownPopUp().size.width > 0 && keys_->heldElsewhere(); }, kKeyBound);
    EXPECT_TRUE(takes) << "the status menu never took the keys";
    if (!takes) return false;
    std::vector<std::string> keys{"xdotool", "key", "--delay", "80"};
    keys.insert(keys.end(), std::size_t(ups), "Up");
    keys.push_back("Return");
    run(keys);
    return true;
  }
  // Zentile Preferences as a person opens it: from the status menu of Zentile's icon in the tray, or
  // without a tray by starting Zentile again, as its message says. Its window once it has the focus.
  xcb_window_t openPreferences() {
    if (factsOf(desktop_).tray) {
      if (!chooseInStatusMenu(2)) return XCB_WINDOW_NONE;  // Settings…, above Quit
    } else {
      const pid_t again =
          spawnWithEnv({ZENTILE_PROGRAM}, zentileEnvironment(), dir_.filePath("second.txt").toStdString());
      EXPECT_TRUE(waitForExit(again, 20).has_value()) << "the second start runs on";
    }
    xcb_window_t settings = XCB_WINDOW_NONE;
    EXPECT_TRUE(
        waitFor([&] { return (settings = shownWindow(platform::bundle::kPreferencesName)) != XCB_WINDOW_NONE; }, 20))
        << "Zentile Preferences never showed";
    EXPECT_TRUE(waitFor([&] { return view_->activeWindow() == settings; }, 10)) << "it never had the focus";
    return settings;
  }
  // Its Quit Zentile Preferences, and the person back in the window.
  void closePreferences(xcb_window_t settings) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    run({"xdotool", "key", "super+q"});
    EXPECT_TRUE(waitFor([&] { return !view_->viewable(settings); }, 10)) << "Super+Q left it open";
    EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display_->display()).empty(); }, 10))
        << "Zentile Preferences runs on";
    use(person_);
  }
  // Activates `w` as a pager (or a click on it) does and waits until Zentile has recorded it in use.
  void use(xcb_window_t w) {
    const std::size_t since = log().size();
    if (view_->activeWindow() != w) {
      run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
      ASSERT_TRUE(waitFor([&] { return view_->activeWindow() == w; }, 10)) << titleOf(w);
      ASSERT_TRUE(waitFor([&] { return logged("window " + std::to_string(w) + " recorded as in use", since); }, 10))
          << "Zentile never recorded " << titleOf(w) << " in use";
    }
    person_ = w;
  }
  // A quick switch (Alt+Tab tapped): the window it went to, once Zentile has recorded it in use.
  // On its way the manager's active window may be none or Zentile's own for a moment.
  xcb_window_t tapSwitch() {
    const xcb_window_t before = view_->activeWindow();
    const std::size_t since = log().size();
    run({"xdotool", "key", "alt+Tab"});
    xcb_window_t now = before;
    if (!waitFor([&] { return (now = view_->activeWindow()) != before && isClient(now); }, kKeyBound))
      return XCB_WINDOW_NONE;
    waitFor([&] { return logged("window " + std::to_string(now) + " recorded as in use", since); }, kKeyBound);
    return now;
  }
  // The manager's active window once it is one of the person's (not none, nor Zentile's own on
  // the way), within the key's bound; none when it is not.
  xcb_window_t settledActive(xcb_window_t other = XCB_WINDOW_NONE) {
    xcb_window_t now = XCB_WINDOW_NONE;
    return waitFor([&] { return isClient(now = view_->activeWindow()) && now != other; }, kKeyBound)
               ? now
               : xcb_window_t(XCB_WINDOW_NONE);
  }
  // Whether a frame fills the left or right half of `area` (a terminal sizes itself in character cells).
  static bool fillsHalf(const Rect& f, const Rect& area, bool right) {
    const double edge = right ? f.maxX() - area.maxX() : f.minX() - area.minX();
    return std::abs(edge) < 4 && std::abs(f.size.width - area.size.width / 2) < 24;
  }
  bool isClient(xcb_window_t w) const {
    return std::any_of(clients_.begin(), clients_.end(), [w](const Client& c) { return c.window == w; });
  }

  // ---- Zentile's shown windows ---------------------------------------------------------------
  std::vector<ShownWindow> zentileWindows() {
    std::vector<ShownWindow> out;
    for (const std::string& id : display_->searchWindows({"--onlyvisible", "--pid", std::to_string(zentile_)},
                                                         dir_.filePath("search.txt").toStdString())) {
      const auto w = xcb_window_t(std::stoul(id));
      const auto r = xwininfoGeometryOn(w);
      if (r) out.push_back({id, *r});
    }
    return out;
  }
  std::optional<Rect> xwininfoGeometryOn(xcb_window_t w) {
    const std::string info = run({"xwininfo", "-id", std::to_string(w)});
    if (info.find("IsViewable") == std::string::npos) return std::nullopt;
    const auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return Rect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
  }
  // Zentile's shown message (of its windows only a message is the manager's: its panels are shown
  // past it), none while it shows none.
  std::string shownMessage() {
    for (const ShownWindow& w : zentileWindows())
      if (w.frame.size.width >= 150 && w.frame.size.height >= 60 &&
          run({"xwininfo", "-id", w.id}).find("Override Redirect State: no") != std::string::npos)
        return w.id;
    return "";
  }
  // Zentile's windows a person may see between steps: a tray icon and, once it has come, the
  // message that there is no tray.
  bool allowedBetweenSteps(const ShownWindow& w) const {
    if (w.frame.size.width <= 64 && w.frame.size.height <= 64) return true;
    return !noTrayMessage_.empty() && w.id == noTrayMessage_;
  }
  // The grid's windows while it is open: the backgrounds (the whole screen), the grid panel (the
  // one showing several windows' colours) and the large previews (the rest of a preview's size).
  struct GridLook {
    std::optional<Rect> grid;
    std::vector<Rect> previews;
    std::string said;
  };
  GridLook lookAtGrid(const QImage& screen, const std::vector<std::string>& shownTitles) {
    GridLook look;
    // The grid: the window with most of the xterms' colours, the wider of two with as many (a
    // large preview's frame may reach over the grid's top).
    double best = 0;
    std::vector<Rect> candidates;
    const std::vector<Rect> displays = displayFrames();
    std::ostringstream said;
    for (const ShownWindow& w : zentileWindows()) {
      if (allowedBetweenSteps(w) || w.frame.size.width < 150 || w.frame.size.height < 100) continue;
      // A background: each display's own, the whole of it.
      if (std::any_of(displays.begin(), displays.end(), [&](const Rect& d) { return w.frame == d; })) continue;
      if (!std::any_of(displays.begin(), displays.end(),
                       [&](const Rect& d) { return platform::rectContainsRect(d, w.frame); }))
        said << "the window at " << w.frame << " is not wholly on one display; ";
      candidates.push_back(w.frame);
      int colours = 0;
      for (const char* t : {"day-red", "day-green", "day-blue"})
        // A whole picture, not the strip of one that a preview over the grid's edge covers.
        colours += pixelsNear(screen, w.frame, client(t).colour) > 1000;
      const double score = colours * 10000.0 + w.frame.size.width;
      if (colours > 0 && score > best) best = score, look.grid = w.frame;
    }
    for (const Rect& r : candidates)
      if (!look.grid || !(r == *look.grid)) look.previews.push_back(r);
    if (!look.grid) said << "no grid panel among Zentile's windows; ";
    const auto windows = [&] {
      std::ostringstream all;
      for (const Rect& r : candidates) all << r << (look.grid && r == *look.grid ? " (the grid)" : "") << "; ";
      return all.str();
    };
    for (const std::string& t : shownTitles) {
      const int n = look.grid ? pixelsNear(screen, *look.grid, client(t).colour) : 0;
      if (n < 60) said << "the grid shows no picture of " << t << " (" << n << " pixels of its colour); ";
    }
    for (const Rect& p : look.previews) {
      // A large preview lies over its window and shows it: most of its inside is that window's colour.
      const Rect inside(p.minX() + 30, p.minY() + 30, p.size.width - 60, p.size.height - 60);
      // Of the windows under it (they may overlap), the one it shows.
      const Client* under = nullptr;
      int shown = 0;
      for (const Client& c : clients_) {
        const Rect f = view_->frameOf(c.window);
        if (!view_->viewable(c.window) || !platform::rectContainsPoint(f, Point{p.midX(), p.midY()})) continue;
        const int n = pixelsNear(screen, inside, c.colour);
        if (!under || n > shown) under = &c, shown = n;
      }
      // The grid may lie over a part of it.
      const Rect covered = look.grid ? platform::rectIntersection(inside, *look.grid) : Rect();
      const double seen = inside.size.width * inside.size.height -
                          (platform::rectIsEmpty(covered) ? 0 : covered.size.width * covered.size.height);
      if (shown < seen / 3)
        said << "the large preview at " << p << " does not show " << (under ? under->title : "a window under it")
             << " (" << shown << " pixels of its colour); ";
    }
    look.said = said.str();
    if (!look.said.empty()) look.said += "Zentile's windows: " + windows();
    return look;
  }
  // The desktop a window is on (0 for the first), -1 when it says none.
  int desktopOf(xcb_window_t w) {
    const std::string said = run({"xdotool", "get_desktop_for_window", std::to_string(w)});
    return said.empty() ? -1 : std::atoi(said.c_str());
  }
  // Moves the open grid's selection to `w` with Tab, from the first selection its opening logged
  // after `since` (the items in the order the opening lists them); false when it lists no `w`.
  bool selectInGridByKeys(xcb_window_t w, std::size_t since) {
    std::istringstream lines(log().substr(since));
    std::vector<std::string> items;
    int first = -1;
    for (std::string line; std::getline(lines, line);) {
      const auto item = line.find("  window ");
      if (line.find("gathered ") != std::string::npos && line.find(" admitted") != std::string::npos) items.clear();
      if (item != std::string::npos && line.find(" of process ") != std::string::npos)
        items.push_back(line.substr(item + 9, line.find(' ', item + 9) - item - 9));
      const auto selection = line.find("first selection ");
      if (selection != std::string::npos) first = std::atoi(line.c_str() + selection + 16);
    }
    const auto at = std::find(items.begin(), items.end(), std::to_string(w));
    if (at == items.end() || first < 0) return false;
    const int steps = (int(at - items.begin()) - first + int(items.size())) % int(items.size());
    for (int i = 0; i < steps; ++i) run({"xdotool", "key", "Tab"});
    return true;
  }
  int currentDesktop() { return std::atoi(run({"xdotool", "get_desktop"}).c_str()); }
  // Points at the middle of `c`'s picture in the open grid (its own colour there); false without one.
  bool pointAtPicture(const Client& c) {
    const GridLook look = lookAtGrid(screenPicture(), {});
    return look.grid && pointAtColour(*look.grid, c.colour);
  }
  // Points at the middle of the block of `within` most of `colour`, a picture of it rather than the
  // icons that share the colour; false when no block is mostly of it.
  bool pointAtColour(const Rect& within, const Colour& colour) {
    const QImage screen = screenPicture();
    constexpr int kBlock = 24;
    int most = 0;
    Point at;
    for (int y = int(within.minY()); y + kBlock <= int(within.maxY()); y += kBlock / 2)
      for (int x = int(within.minX()); x + kBlock <= int(within.maxX()); x += kBlock / 2) {
        const int n = pixelsNear(screen, Rect(x, y, kBlock, kBlock), colour);
        if (n > most) most = n, at = Point{double(x + kBlock / 2), double(y + kBlock / 2)};
      }
    if (most < kBlock * kBlock * 3 / 4) return false;
    view_->moveTo(at);
    return true;
  }
  // The work area of the display `w` is on, as Zentile places windows on it.
  Rect areaOf(xcb_window_t w) {
    const Rect area = view_->workArea();
    if (desktop_ != Desktop::TwoMonitors) return area;
    const Rect f = view_->frameOf(w);
    for (const Rect& d : view_->monitors())
      if (platform::rectContainsPoint(d, Point{f.midX(), f.midY()})) return platform::rectIntersection(d, area);
    return area;
  }
  // The displays as the server has them: the monitors of the two-monitor desktop, else the screen.
  std::vector<Rect> displayFrames() {
    if (desktop_ == Desktop::TwoMonitors) return view_->monitors();
    return {view_->root()};
  }
  // The titles whose windows show (not minimised, not closed).
  std::vector<std::string> shownTitles() {
    std::vector<std::string> out;
    for (const Client& c : clients_)
      if (c.title != "day-gtk" && view_->viewable(c.window)) out.push_back(c.title);
    return out;
  }
  // Holds Alt+Super, taps Tab and waits until the grid shows its windows' own pictures.
  void openGrid() {
    const std::size_t before = count("opened (type");
    run({"xdotool", "keydown", "alt", "keydown", "super"});
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return count("opened (type") > before; }, kKeyBound)) << "the grid never opened";
    checkGridPictures("the open grid");
  }
  void checkGridPictures(const std::string& when) {
    std::string said;
    const auto titles = shownTitles();
    // Drawn a moment after the map: awaited as the pictures change, within the key's bound.
    const bool shows = waitFor(
        [&] {
          said = lookAtGrid(screenPicture(), titles).said;
          return said.empty();
        },
        kKeyBound + 1);
    EXPECT_TRUE(shows) << when << ": " << said;
  }
  // Lets the keys go: the grid activates its selection and closes.
  void releaseGrid() {
    const std::size_t since = log().size();
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    EXPECT_TRUE(waitFor([&] { return logged("the overlay closes", since); }, kKeyBound)) << "the grid stays open";
    waitFor([&] { return overlayGone(); }, kKeyBound);
    const xcb_window_t now = settledActive();
    EXPECT_NE(now, xcb_window_t(XCB_WINDOW_NONE)) << "no window of the person's is active after the grid";
    if (now != XCB_WINDOW_NONE) use(now);
  }
  bool overlayGone() {
    for (const ShownWindow& w : zentileWindows())
      if (!allowedBetweenSteps(w)) return false;
    return true;
  }
  // The list panel (a Zentile window at least 600 wide), if shown.
  std::optional<Rect> listPanel() {
    for (const ShownWindow& w : zentileWindows())
      if (w.frame.size.width >= 600 && !allowedBetweenSteps(w) && w.frame.size.width < 1900) return w.frame;
    return std::nullopt;
  }
  bool listShown() { return listPanel().has_value(); }

  // ---- the day -------------------------------------------------------------------------------
  // The day in order: the list and the grid's first openings, the grid's harder ones, then the
  // picks, the window operations, the compositor and the burst.
  std::vector<Step> steps();
  std::vector<Step> switchingSteps();
  std::vector<Step> gridSteps();
  std::vector<Step> pickingSteps();
  std::vector<Step> toolSteps();
  std::vector<Step> oddCaseSteps();
  void playerControlsStep();
  // Opens a panel with `open` with the person on the left monitor, unplugs that monitor under it,
  // checks that nothing of Zentile's stays where no display shows, lets the keys go with `close`,
  // and plugs the monitor in again.
  void unplugUnder(const std::function<void()>& open, const std::function<void()>& close);
  void runDay(Desktop desktop);
  void checkAfterStep(const Step& step, std::size_t since);
  void keepFailedStep(const Step& step, std::size_t since, int number);
  std::string outputFolder() const;
  void checkEnd();
  std::set<std::string> heldAtStart() const;
  std::set<std::string> heldAsTheReadmeSays() const;

  QTemporaryDir dir_;
  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<DayView> view_;
  std::unique_ptr<KeyboardHeldProbe> keys_;  // whether a menu of Zentile's holds the keyboard
  Desktop desktop_ = Desktop::StockOpenbox;
  std::vector<Client> clients_;
  platform::PlistDictionary settings_;  // the settings file as the day has made it
  std::string output_;
  pid_t zentile_ = -1;
  std::chrono::steady_clock::time_point started_;
  // How long Zentile waits for a tray before it says there is none: the day's first step opens a
  // menu before it ends, which what comes before the steps must leave time for when loaded.
  static constexpr int kTrayWait = 30;
  xcb_window_t person_ = XCB_WINDOW_NONE;  // the window the person works in
  std::string noTrayMessage_;              // the message that no tray came, once shown
  QImage failedPicture_;                   // the screen as a check of the step saw it fail
  std::string blueInput_;                  // what day-blue draws
  int typedLines_ = 0;                     // the lines typed into the person's windows
};

}  // namespace zentile_test
