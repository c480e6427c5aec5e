// A person's day with one real Zentile, on two desktops: openbox alone (no panel, so no tray, and
// Zentile's message that says so comes ten seconds after its start, during the day) and scripts/run's
// desktop (openbox with its mouse bindings and tint2, whose tray takes Zentile's icon). The day is a
// table of steps, each a person's action with its own checks, taken in turn at a person's pace in
// one Zentile process; after every step the person's window has the focus (_NET_ACTIVE_WINDOW and
// the keyboard), nothing of Zentile's stays shown that should not, Zentile answers the next quick
// switch within its bound, and its log holds no warning but the step's own. Every picture a step
// shows is read from the server's framebuffer file and must be its windows' own colours. At the
// end SIGTERM ends Zentile at once with status 0, its settings file holds the day's changes and
// nothing more, no window stays redirected and the keyboard and pointer are free. A step that fails
// keeps the screen (PNG) and its part of the log among the test's outputs. Another program (as a
// window manager binding it would) holds one of Zentile's keys from the start: Zentile's message of
// it is read and closed, and Zentile Preferences marks that key. Among the steps: the grid opened
// the moment a new window shows focused, the tweak overlay from the grid and back, the hot corner's
// wheel list, the preset menu, and Zentile Preferences opened from the status menu (by a second start
// where no tray runs), its Preview shown and closed and the grid's live refresh switched off there.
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
#include <string>
#include <vector>

#include "tests/platform/x11/preset_values.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/zentile_day_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

constexpr double kKeyBound = 2.0;  // seconds within which Zentile answers a key

enum class Desktop { StockOpenbox, RunScript };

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
    display_ = std::make_unique<PrivateDisplay>(
        desktop == Desktop::StockOpenbox ? "openbox" : PrivateDisplay::kOpenboxRunDesktop, false, "1920x1080x24",
        framebufferDir());
    ASSERT_FALSE(display_->display().empty()) << "a private display";
    ASSERT_TRUE(display_->managerAnnounced()) << display_->managerReport();
    view_ = std::make_unique<DayView>(display_->display());
    ASSERT_TRUE(view_->connected());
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
                        {}});
    clients_.push_back(
        {"xclock", display_->spawn({"xclock", "-bg", "yellow", "-geometry", "160x160+1700+760"}), {}, {}});
    const pid_t gtk = startGtkClient(display_->display(), "day-gtk", dir_.filePath("gtk.txt").toStdString(), 300, 560);
    children_.push_back(gtk);
    clients_.push_back({"day-gtk", gtk, {}, {}});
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
  void addXterm(const std::string& title, const std::string& colour, const std::string& geometry) {
    clients_.push_back({title,
                        display_->spawn({"xterm", "-fn", "fixed", "-bg", colour, "-fg", "white", "-T", title,
                                         "-geometry", geometry, "-e", "sleep", "900"}),
                        {},
                        {}});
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
        "zentile.features.hot_corners.info=true;zentile.preferences.debug=true",
        "QT_MESSAGE_PATTERN=%{type} %{category}: %{message}",
        "ZENTILE_TRAY_WAIT=10"};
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
  // Zentile Preferences as a person opens it: from the status menu of Zentile's icon in the tray, or
  // without a tray by starting Zentile again, as its message says. Its window once it has the focus.
  xcb_window_t openPreferences() {
    if (desktop_ == Desktop::RunScript) {
      std::optional<Rect> icon;
      for (const ShownWindow& w : zentileWindows())
        if (w.frame.size.width <= 64 && w.frame.size.height <= 64) icon = w.frame;
      EXPECT_TRUE(icon.has_value()) << "no icon of Zentile's in the tray";
      if (!icon) return XCB_WINDOW_NONE;
      view_->moveTo(Point{icon->midX(), icon->midY()});
      view_->button(true);
      view_->button(false);
      EXPECT_TRUE(waitFor([&] { return view_->shownPopUp().size.width > 0 && keys_->heldElsewhere(); }, kKeyBound))
          << "the status menu never took the keys";
      run({"xdotool", "key", "--delay", "80", "Up", "Up", "Return"});  // Settings…, above Quit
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
    for (const ShownWindow& w : zentileWindows()) {
      if (allowedBetweenSteps(w) || w.frame.size.width < 150 || w.frame.size.height < 100) continue;
      if (w.frame.minX() <= 0 && w.frame.minY() <= 0 && w.frame.size.width >= 1900) continue;  // a background
      candidates.push_back(w.frame);
      int colours = 0;
      for (const char* t : {"day-red", "day-green", "day-blue"})
        colours += pixelsNear(screen, w.frame, client(t).colour) > 60;
      const double score = colours * 10000.0 + w.frame.size.width;
      if (colours > 0 && score > best) best = score, look.grid = w.frame;
    }
    for (const Rect& r : candidates)
      if (!look.grid || !(r == *look.grid)) look.previews.push_back(r);
    std::ostringstream said;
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
      const Client* under = nullptr;
      for (const Client& c : clients_) {
        const Rect f = view_->frameOf(c.window);
        if (view_->viewable(c.window) && f.minX() <= p.midX() && p.midX() <= f.maxX() && f.minY() <= p.midY() &&
            p.midY() <= f.maxY())
          under = &c;
      }
      const int shown = under ? pixelsNear(screen, inside, under->colour) : 0;
      if (shown < inside.size.width * inside.size.height / 3)
        said << "the large preview at " << p << " does not show " << (under ? under->title : "a window under it")
             << " (" << shown << " pixels of its colour); ";
    }
    look.said = said.str();
    if (!look.said.empty()) look.said += "Zentile's windows: " + windows();
    return look;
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
    if (!shows && failedPicture_.isNull()) failedPicture_ = screenPicture();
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
  void runDay(Desktop desktop);
  void checkAfterStep(const Step& step, std::size_t since);
  void keepFailedStep(const Step& step, std::size_t since, int number);
  std::string outputFolder() const;
  void checkEnd();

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
  xcb_window_t person_ = XCB_WINDOW_NONE;  // the window the person works in
  std::string noTrayMessage_;              // the message that no tray came, once shown
  QImage failedPicture_;
  std::string blueInput_;  // the screen as a check of the step saw it fail
};

void ZentileDay::checkAfterStep(const Step& step, std::size_t since) {
  // The message that no tray came shows once its grace after the start has run out, in whichever
  // step is on then (a slow machine's start reaches the first steps later): it may stay.
  const bool noTrayDesktop = desktop_ == Desktop::StockOpenbox;
  // Of Zentile's windows only a message is the manager's (its panels are shown past it).
  const auto findNoTrayMessage = [&] {
    if (!noTrayDesktop || !noTrayMessage_.empty() || !logged("no tray on this display after")) return;
    for (const ShownWindow& w : zentileWindows())
      if (run({"xwininfo", "-id", w.id}).find("Override Redirect State: no") != std::string::npos)
        noTrayMessage_ = w.id;
  };
  // The person's window has the focus, as the manager says and as the server's keyboard has it.
  EXPECT_TRUE(waitFor([&] { return view_->activeWindow() == person_; }, kKeyBound))
      << "the active window is " << titleOf(view_->activeWindow()) << ", not " << titleOf(person_);
  EXPECT_TRUE(waitFor([&] { return view_->frameOf(view_->inputFocus()) == view_->frameOf(person_); }, kKeyBound))
      << "the keyboard's focus is on window " << view_->inputFocus() << ", not in " << titleOf(person_);
  // Nothing of Zentile's stays shown but what may.
  std::string stays;
  const bool cleared = waitFor(
      [&] {
        findNoTrayMessage();
        stays.clear();
        for (const ShownWindow& w : zentileWindows())
          if (!allowedBetweenSteps(w))
            stays +=
                w.id + " at " + std::to_string(int(w.frame.minX())) + "," + std::to_string(int(w.frame.minY())) + " ";
        return stays.empty();
      },
      kKeyBound);
  EXPECT_TRUE(cleared) << "Zentile's windows stay shown: " << stays;
  // No warning but the step's own.
  std::istringstream lines(log().substr(since));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("warning ", 0) != 0 && line.rfind("critical ", 0) != 0 && line.rfind("fatal ", 0) != 0) continue;
    const bool expected = (noTrayDesktop && line.find("no tray on this display after") != std::string::npos) ||
                          std::any_of(step.expectedWarnings.begin(), step.expectedWarnings.end(),
                                      [&](const std::string& w) { return line.find(w) != std::string::npos; });
    EXPECT_TRUE(expected) << "an unexpected warning: " << line;
  }
  // Zentile answers the next key: a quick switch away and back.
  const xcb_window_t person = person_;
  const xcb_window_t away = tapSwitch();
  EXPECT_NE(away, xcb_window_t(XCB_WINDOW_NONE))
      << "a quick switch from " << titleOf(person) << " did nothing within " << kKeyBound << " s";
  if (away != XCB_WINDOW_NONE) {
    EXPECT_EQ(tapSwitch(), person) << "the quick switch back from " << titleOf(away) << " went to "
                                   << titleOf(view_->activeWindow());
  }
  person_ = view_->activeWindow();
}

std::string ZentileDay::outputFolder() const {
  const char* given = std::getenv("ZENTILE_TEST_OUTPUTS");
  return (given && *given ? std::string(given) + "/" : ::testing::TempDir()) + "zentile-day-" +
         (desktop_ == Desktop::StockOpenbox ? "stock-openbox" : "run-desktop");
}

void ZentileDay::keepFailedStep(const Step& step, std::size_t since, int number) {
  std::filesystem::create_directories(outputFolder());
  const std::string base = outputFolder() + "/step-" + std::to_string(number);
  (failedPicture_.isNull() ? screenPicture() : failedPicture_).save(QString::fromStdString(base + ".png"));
  failedPicture_ = QImage();
  std::ofstream(base + ".log") << log().substr(since);
  ADD_FAILURE() << "the step \"" << step.name << "\" failed: its screen is " << base << ".png, its log " << base
                << ".log";
}

void ZentileDay::runDay(Desktop desktop) {
  ASSERT_NO_FATAL_FAILURE(setUpDesktop(desktop));
  std::error_code ignored;
  std::filesystem::remove_all(outputFolder(), ignored);  // an earlier run's
  // The day's hot corner (the left-top one shows the previous window, and its wheel the list) and
  // one preset, the right half, for every application.
  settings_["HotCornerLeftTopCorner"] = PlistValue::integer(2);
  settings_["FlagHotCornerMouseGesture"] = PlistValue::boolean(true);
  settings_["WindowOperationPresetDict"] =
      PlistValue::dictionary({{"all", PlistValue::array({PlistValue::dictionary(halfPreset("Right half", true))})}});
  // Another program (a window manager that binds it) holds the previous-window key, Shift+Alt+Space.
  ASSERT_TRUE(view_->holdKey(XK_space, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1));
  // Zentile Preferences last showed the previous window's thumbnail page, and the desktop windows' appearance.
  {
    QDir(dir_.path()).mkpath("Zentile");
    const std::string path =
        dir_.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json").toStdString();
    std::ofstream(path) << platform::plist_json::writeSettingsFile(
        {{"SelectedIndex", PlistValue::integer32(6)},
         {"SwitchWindowSelectedIndex", PlistValue::integer32(1)},
         {"DesktopWindowsSelectedIndex", PlistValue::integer32(1)}});
  }
  ASSERT_NO_FATAL_FAILURE(startZentile());
  // Its message of the held key: the person reads it and closes it.
  ASSERT_TRUE(waitFor([&] { return logged("held by another program at start-up"); }, 10)) << log();
  ASSERT_TRUE(answerZentileNotice(zentile_, [this](const std::vector<std::string>& a) { return run(a); }));
  keys_ = std::make_unique<KeyboardHeldProbe>(display_->display());
  ASSERT_TRUE(waitFor([&] { return keys_->prime(); }, 10)) << "the keyboard is free at the start";
  for (const char* t : {"day-gtk", "day-red", "day-green", "day-blue"}) ASSERT_NO_FATAL_FAILURE(use(client(t).window));
  const auto failures = [] {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  };
  int number = 0;
  for (const Step& step : steps()) {
    ++number;
    SCOPED_TRACE(std::string("step ") + std::to_string(number) + ": " + step.name);
    const int before = failures();
    const std::size_t since = log().size();
    step.act();
    // A step that stopped halfway lets go of what it held, so the day goes on.
    if (failures() != before) {
      run({"xdotool", "keyup", "super", "keyup", "alt", "keyup", "ctrl"});
      if (!waitFor([&] { return overlayGone(); }, kKeyBound)) run({"xdotool", "key", "Escape"});
      waitFor([&] { return overlayGone(); }, kKeyBound);
    }
    if (failures() == before) checkAfterStep(step, since);
    if (failures() != before) keepFailedStep(step, since, number);
  }
  checkEnd();
}

void ZentileDay::checkEnd() {
  SCOPED_TRACE("the end of the day");
  const auto asked = std::chrono::steady_clock::now();
  ::kill(zentile_, SIGTERM);
  const auto status = waitForExit(zentile_, 5);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  ASSERT_TRUE(status.has_value()) << "Zentile runs on 5 s after SIGTERM";
  zentile_ = -1;
  EXPECT_LE(took, 0.5) << "SIGTERM ended Zentile after " << took << " s";
  EXPECT_TRUE(exitedWithStatusZero(*status));
  std::string error;
  const auto stored = platform::plist_json::readSettingsFile(fileText(settingsPath()), &error);
  ASSERT_TRUE(stored.has_value()) << error;
  EXPECT_EQ(platform::plist_json::writeSettingsFile(*stored), platform::plist_json::writeSettingsFile(settings_))
      << "the settings file holds more or less than the day's changes";
  EXPECT_TRUE(view_->redirectedTops().empty()) << "windows stay redirected";
  EXPECT_TRUE(view_->keyboardFree()) << "the keyboard stays held";
  EXPECT_TRUE(view_->pointerFree()) << "the pointer stays held";
}

std::vector<ZentileDay::Step> ZentileDay::switchingSteps() {
  const std::vector<std::string> none;
  return {
      {"Alt+Tab tapped",
       [this] {
         const xcb_window_t to = tapSwitch();
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the tap switched nothing";
         person_ = to;
       },
       none},
      {"Alt+Tab held, the list looked at and let go",
       [this] {
         const xcb_window_t from = view_->activeWindow();
         run({"xdotool", "keydown", "alt"});
         run({"xdotool", "key", "Tab"});
         EXPECT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
         pump(0.8);  // the person reads the list
         run({"xdotool", "keyup", "alt"});
         const xcb_window_t to = settledActive(from);
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the list switched nothing";
         use(to);
       },
       none},
      {"a rest of 15 s, then the grid",
       [this] {
         waitFor([] { return false; },
                 15 - std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
         if (desktop_ == Desktop::StockOpenbox) {
           ASSERT_TRUE(waitFor([&] { return logged("no tray on this display after"); }, 10)) << "no message of no tray";
           const auto run = [this](const std::vector<std::string>& a) { return this->run(a); };
           ASSERT_TRUE(waitFor([&] { return !(noTrayMessage_ = zentileNoticeWindow(zentile_, run)).empty(); }, 10))
               << "the message that no tray came never showed";
         }
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       {"no tray on this display after"}},
      {"the grid back to back",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::gridSteps() {
  const std::vector<std::string> none;
  return {
      {"a covered window drew, then the grid",
       [this] {
         // The person drags day-green over day-blue, then day-blue's program draws (a new background).
         Client& blue = client("day-blue");
         const Rect covered = view_->frameOf(blue.window);
         const Rect green = view_->frameOf(client("day-green").window);
         run({"xdotool", "windowmove", "--sync", std::to_string(client("day-green").window),
              std::to_string(int(covered.minX())), std::to_string(int(covered.minY()))});
         ASSERT_TRUE(
             waitFor(view_->frameSettledAs(client("day-green").window,
                                           [&](const Rect& f) { return std::abs(f.minX() - covered.minX()) < 30; }),
                     5));
         std::ofstream(blueInput_, std::ios::app) << "\033]11;cyan\007";
         blue.colour = {0, 255, 255};
         pump(1.0);  // the person waits for the program
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         run({"xdotool", "windowmove", "--sync", std::to_string(client("day-green").window),
              std::to_string(int(green.minX())), std::to_string(int(green.minY()))});
       },
       none},
      {"a window closed under the open grid",
       [this] {
         const pid_t brief = display_->spawn({"xterm", "-fn", "fixed", "-bg", "magenta", "-T", "day-brief", "-geometry",
                                              "40x10+900+600", "-e", "sleep", "900"});
         xcb_window_t w = XCB_WINDOW_NONE;
         ASSERT_TRUE(waitFor([&] { return (w = shownWindow("day-brief")) != XCB_WINDOW_NONE; }, 20));
         clients_.push_back({"day-brief", brief, w, {255, 0, 255}});
         // The person sees it focused and opens the grid at once.
         if (view_->activeWindow() != w) run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
         ASSERT_TRUE(waitFor([&] { return view_->activeWindow() == w; }, 10)) << "day-brief never had the focus";
         person_ = w;
         ASSERT_NO_FATAL_FAILURE(openGrid());
         ::kill(brief, SIGTERM);
         EXPECT_TRUE(waitFor([&] { return !view_->viewable(w); }, 10)) << "day-brief never closed";
         checkGridPictures("the grid after day-brief closed");
         releaseGrid();
       },
       none},
      {"a window minimised, then the grid",
       [this] {
         const xcb_window_t minimised = person_;
         run({"xdotool", "windowminimize", "--sync", std::to_string(minimised)});
         ASSERT_TRUE(waitFor([&] { return view_->activeWindow() != minimised; }, 10));
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         use(minimised);  // the person brings it back
       },
       none},
      {"Zentile Preferences opened, the held key marked, the grid's Preview shown and closed, the live refresh "
       "switched off there, the grid twice",
       [this] {
         const std::size_t since = log().size();
         const xcb_window_t settings = openPreferences();
         ASSERT_NE(settings, xcb_window_t(XCB_WINDOW_NONE));
         // It opens on the previous window's thumbnail page, whose key another program holds.
         EXPECT_TRUE(waitFor([&] { return logged("recorder windowListPreviousWindowHotKey marked held", since); }, 10))
             << "the held key is not marked";
         // Up the sidebar to the desktop windows, on the page the section last showed: the appearance.
         run({"xdotool", "key", "--delay", "80", "Up", "Up", "Up", "Up"});
         std::optional<Point> preview, refresh;
         ASSERT_TRUE(waitFor(
             [&] {
               preview = pointLogged("desktop windows appearance hotKeyCycleWindowsPreviewButton in window at ", since);
               refresh = pointLogged(
                   "desktop windows appearance checkHotKeyCycleWindowsRefreshWindowImage in window at ", since);
               return preview && refresh;
             },
             10))
             << "the desktop windows' appearance page never showed";
         // The Preview shows the grid as it is set (a window of the settings'), and goes again.
         const std::size_t shown = log().size();
         clickIn(settings, *preview);
         std::optional<std::string> panel;
         ASSERT_TRUE(
             waitFor([&] { return (panel = textLogged("desktop windows preview cell ", shown)).has_value(); }, 10))
             << "the Preview never showed";
         const auto panelWindow = xcb_window_t(std::stoul(panel->substr(panel->rfind("panel ") + 6)));
         EXPECT_TRUE(waitFor([&] { return view_->viewable(panelWindow); }, kKeyBound))
             << "the Preview's panel never mapped";
         clickIn(settings, *preview);
         EXPECT_TRUE(waitFor([&] { return !view_->viewable(panelWindow); }, kKeyBound)) << "the Preview stays";
         // The live refresh's switch, off: Zentile reads it from its settings.
         const std::size_t switched = log().size();
         clickIn(settings, *refresh);
         settings_["FlagHotKeyCycleWindowsRefreshWindowImage"] = PlistValue::boolean(false);
         EXPECT_TRUE(
             waitFor([&] { return readAgainSince(log(), "FlagHotKeyCycleWindowsRefreshWindowImage", switched); }, 10))
             << "Zentile never read the switch";
         closePreferences(settings);
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::pickingSteps() {
  const std::vector<std::string> none;
  return {
      {"xclock picked in the list, then taps",
       [this] {
         const std::string clock = std::to_string(client("xclock").window);
         const std::size_t since = log().size();
         run({"xdotool", "keydown", "alt"});
         run({"xdotool", "key", "Tab"});
         ASSERT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
         run({"xdotool", "key", "f"});
         run({"xdotool", "keyup", "alt"});
         run({"xdotool", "type", "--delay", "80", "xclock"});
         run({"xdotool", "key", "Return"});
         EXPECT_TRUE(waitFor([&] { return logged("the switch to window " + clock + " has ended", since); }, kKeyBound))
             << "the list never switched to xclock";
       },
       none},
      {"xclock picked in the grid, then taps",
       [this] {
         const std::string clock = std::to_string(client("xclock").window);
         ASSERT_NO_FATAL_FAILURE(openGrid());
         const GridLook look = lookAtGrid(screenPicture(), {});
         ASSERT_TRUE(look.grid.has_value()) << look.said;
         // The person points at the yellow picture.
         const QImage screen = screenPicture();
         const Colour yellow = client("xclock").colour;
         long sx = 0, sy = 0, n = 0;
         for (int y = int(look.grid->minY()); y < int(look.grid->maxY()); ++y)
           for (int x = int(look.grid->minX()); x < int(look.grid->maxX()); ++x)
             if (yellow.near(screen.pixel(x, y))) sx += x, sy += y, ++n;
         ASSERT_GT(n, 60) << "no picture of xclock in the grid";
         const std::size_t since = log().size();
         view_->moveTo(Point{double(sx / n), double(sy / n)});
         EXPECT_TRUE(waitFor([&] { return logged("the pointer selects window", since); }, kKeyBound));
         releaseGrid();
         EXPECT_TRUE(logged("picks window " + clock, since)) << "the grid never picked xclock";
         // The pointer goes back over the person's window.
         const Rect f = view_->frameOf(person_);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none},
      {"a window-operation key, then the split assist fills the other half",
       [this] {
         const Rect area = view_->workArea();
         const xcb_window_t left = person_;
         run({"xdotool", "key", "ctrl+alt+Left"});
         EXPECT_TRUE(waitFor(view_->frameSettledAs(left, [&](const Rect& f) { return fillsHalf(f, area, false); }), 5))
             << view_->frameOf(left) << " for the left half of " << area;
         // The assist offers the other windows for the right half: the person takes its choice.
         ASSERT_TRUE(waitFor([&] { return !overlayGone(); }, kKeyBound)) << "the split assist never showed";
         pump(0.8);  // the person looks at the offer
         run({"xdotool", "key", "Return"});
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the split assist stays";
         EXPECT_TRUE(waitFor(
             [&] {
               return std::any_of(clients_.begin(), clients_.end(), [&](const Client& c) {
                 return c.window != left && fillsHalf(view_->frameOf(c.window), area, true);
               });
             },
             5))
             << "no window fills the right half of " << area;
         // The chosen window has the focus, or the left one keeps it when the chosen takes none.
         const xcb_window_t now = settledActive();
         ASSERT_NE(now, xcb_window_t(XCB_WINDOW_NONE)) << "no window of the person's is active after the assist";
         use(now);
       },
       none},
      {"a compositing manager started and stopped under the open grid",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         const pid_t compositor = display_->spawn({"xcompmgr"});
         EXPECT_TRUE(waitFor([&] { return view_->compositorRunning(); }, 10)) << "xcompmgr never took the screen";
         checkGridPictures("the grid under xcompmgr");
         ::kill(compositor, SIGTERM);
         waitForExit(compositor, 5);
         checkGridPictures("the grid after xcompmgr stopped");
         releaseGrid();
         EXPECT_TRUE(waitFor([&] { return !view_->compositorRunning(); }, kKeyBound)) << "xcompmgr stays";
       },
       none},
      {"a burst of 100 windows made and closed",
       [this] {
         const std::vector<xcb_window_t> burst = view_->makeWindows(100);
         EXPECT_TRUE(waitFor([&] { return view_->framed(burst) == 100; }, 30))
             << view_->framed(burst) << " of 100 framed";
         pump(1.0);  // the person looks at the heap
         view_->destroyWindows(burst);
         EXPECT_TRUE(waitFor([&] { return view_->framed(burst) == 0; }, 30));
         use(person_);  // the person clicks back into the window
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::toolSteps() {
  const std::vector<std::string> none;
  return {
      {"the tweak overlay from the grid, one step right, and back to the grid",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         const std::size_t since = log().size();
         run({"xdotool", "key", "KP_Add"});
         const std::string opened = "opened on window ";
         ASSERT_TRUE(waitFor([&] { return logged(opened, since); }, kKeyBound)) << "the tweak overlay never opened";
         const std::string all = log();
         const auto tweaked =
             xcb_window_t(std::strtoul(all.c_str() + all.find(opened, since) + opened.size(), nullptr, 10));
         const Rect before = view_->frameOf(tweaked);
         run({"xdotool", "keyup", "super", "keyup", "alt"});
         run({"xdotool", "key", "Right"});
         EXPECT_TRUE(waitFor(
             view_->frameSettledAs(tweaked, [&](const Rect& f) { return f.minX() == before.minX() + 1; }), kKeyBound))
             << titleOf(tweaked) << " at " << view_->frameOf(tweaked) << ", was " << before;
         run({"xdotool", "key", "Return"});
         ASSERT_TRUE(waitFor([&] { return logged("closed on window", since); }, kKeyBound))
             << "the tweak overlay stays";
         checkGridPictures("the grid back from the tweak overlay");
         run({"xdotool", "keydown", "alt", "keydown", "super"});
         releaseGrid();
       },
       none},
      {"the hot corner's wheel list, and a pick in it",
       [this] {
         const std::size_t since = log().size();
         view_->glideTo(Point{0, 0}, Point{-6, -6});
         ASSERT_TRUE(waitFor([&] { return logged("fired: previous window", since); }, kKeyBound))
             << "the corner never fired";
         const xcb_window_t from = view_->activeWindow();
         view_->button(true, 4);  // the wheel up
         view_->button(false, 4);
         ASSERT_TRUE(waitFor(
             [&] {
               const auto list = listPanel();
               return list && view_->frameOf(view_->inputFocus()) == *list;
             },
             kKeyBound))
             << "the wheel's list never took the keys";
         run({"xdotool", "key", "Return"});
         const xcb_window_t to = settledActive(from);
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the wheel's list switched nothing";
         const Rect f = view_->frameOf(to);
         view_->glideTo(Point{f.midX(), f.midY()}, Point{});
         EXPECT_TRUE(waitFor([&] { return logged("the corner visit ends", since); }, kKeyBound));
         use(to);
       },
       none},
      {"the preset menu, and its preset for the window",
       [this] {
         const Rect area = view_->workArea();
         const xcb_window_t w = person_;
         run({"xdotool", "key", "ctrl+alt+p"});
         // The menu takes the keys through a key window of Zentile's, once the manager focuses it.
         ASSERT_TRUE(waitFor(
             [&] {
               return view_->shownPopUp().size.width > 0 &&
                      view_->pidOf(view_->inputFocus()) == std::uint32_t(zentile_);
             },
             kKeyBound))
             << "the preset menu never took the keys (the focus is on " << view_->inputFocus() << ")";
         run({"xdotool", "key", "Down", "Return"});
         EXPECT_TRUE(waitFor(view_->frameSettledAs(w, [&](const Rect& f) { return fillsHalf(f, area, true); }), 5))
             << titleOf(w) << " at " << view_->frameOf(w) << " for the right half of " << area;
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the preset menu stays";
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::steps() {
  std::vector<Step> all;
  for (auto part :
       {&ZentileDay::switchingSteps, &ZentileDay::gridSteps, &ZentileDay::toolSteps, &ZentileDay::pickingSteps}) {
    std::vector<Step> rows = (this->*part)();
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

TEST_F(ZentileDay, StockOpenboxWithoutAPanel) { runDay(Desktop::StockOpenbox); }

TEST_F(ZentileDay, RunScriptDesktop) { runDay(Desktop::RunScript); }

}  // namespace
}  // namespace zentile_test
