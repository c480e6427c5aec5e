// Zentile Preferences on a private 1920 x 1080 display under openbox: every Preview button of its
// pages shows its preview wholly on the work area (the corner strip's with tint2's panel below), with the settings window at its default place
// and moved down to the screen's bottom. The panels' frames are read from a connection of the
// test's own once they have held still; a live preview's panel also once the settings application
// says it held its place against the manager (the manager may move a panel it takes later). Each
// preview also closes, its windows unmapped, by a click on its button (where a preview lies over
// it, a click on that preview, as nothing composites this screen), by a click on it and by Escape.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <algorithm>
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

using platform::PlistValue;

struct PreviewButton {
  const char* button;  // the button's name in the page's debug line
  int section;         // "SelectedIndex"
  const char* subKey;  // the section's page index key
  int page;
  bool live;  // shown through a live preview host, which says where its panel held
  // With tint2's stock panel along the screen's bottom, its tray and clock in the corner the
  // preview is drawn at.
  bool panelBelow = false;
};

const PreviewButton kPreviewButtons[] = {
    {"windowListPreviewButton", 1, "WindowListSelectedIndex", 1, true},
    {"hotKeyCycleWindowsPreviewButton", 2, "DesktopWindowsSelectedIndex", 1, true},
    {"windowOperationAssistPreviewButton", 3, "WindowOperationSelectedIndex", 3, false},
    {"windowOperationMaximizeSlimPreviewButton", 3, "WindowOperationSelectedIndex", 5, true},
    {"windowOperationPreviewButton", 3, "WindowOperationSelectedIndex", 10, true},
    {"hotCornerSpaceIndexPreviewButton", 4, "HotCornerSelectedIndex", 2, false},
    {"hotCornerPreviousWindowPreviewButton", 4, "HotCornerSelectedIndex", 4, false},
    {"hotCornerCycleWindowsPreviewButton", 4, "HotCornerSelectedIndex", 6, false, true},
    {"windowListPreviousWindowPreviewButton", 6, "SwitchWindowSelectedIndex", 2, false},
    {"warpMouseCursorPreviewButton", 7, "MouseCursorSelectedIndex", 2, false},
};

void PrintTo(const PreviewButton& b, std::ostream* os) { *os << b.button; }

class ZentilePreviewPlaces : public X11Test, public ::testing::WithParamInterface<PreviewButton> {
 protected:
  void TearDown() override {
    stopSettingsApplicationsOn(display.display());
    waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10);
    X11Test::TearDown();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  std::vector<xcb_window_t> shownWindowsOf(pid_t pid) {
    std::vector<xcb_window_t> out;
    for (const std::string& id :
         searchedWindows([&](const auto& a) { return run(a); }, {"--onlyvisible", "--pid", std::to_string(pid)}))
      out.push_back(static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10)));
    return out;
  }
  std::optional<std::pair<int, int>> pointAfter(const std::string& log, const std::string& needle) {
    const std::string text = fileText(log);
    const std::size_t at = text.rfind(needle);
    int x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(text.c_str() + at + needle.size(), "%d %d", &x, &y) != 2)
      return std::nullopt;
    return std::make_pair(x, y);
  }

  // Starts the settings application on the button's page, logging into `log`; its window and the
  // button's place in it, or false.
  bool openPage(const std::string& log, xcb_window_t& settings, std::pair<int, int>& button) {
    const PreviewButton& b = GetParam();
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
        {{"SelectedIndex", PlistValue::integer32(b.section)}, {b.subKey, PlistValue::integer32(b.page)}})));
    f.close();
    pid = spawnWithEnv(
        {settingsApplicationProgram().string()},
        {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
         "QT_LOGGING_RULES=zentile.preferences.info=true;zentile.preferences.debug=true"},
        log);
    settings = XCB_WINDOW_NONE;
    if (!waitFor(
            [&] {
              const auto ids = display.searchWindows(
                  {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"},
                  dir.filePath("search.txt").toStdString());
              if (!ids.empty()) settings = static_cast<xcb_window_t>(std::strtoul(ids.front().c_str(), nullptr, 10));
              return settings != XCB_WINDOW_NONE && view.isFramed(settings);
            },
            20))
      return false;
    std::optional<std::pair<int, int>> at;
    if (!waitFor([&] { return (at = pointAfter(log, std::string(b.button) + " in window at ")).has_value(); }, 20))
      return false;
    button = *at;
    return true;
  }
  void clickInWindow(xcb_window_t window, const std::pair<int, int>& at) {
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(at.first),
         std::to_string(at.second)});
    run({"xdotool", "click", "1"});
  }
  // The windows of the settings application shown now that `before` did not hold, once some show.
  std::vector<xcb_window_t> newlyShown(const std::vector<xcb_window_t>& before) {
    std::vector<xcb_window_t> shown;
    waitFor(
        [&] {
          shown.clear();
          for (xcb_window_t w : shownWindowsOf(pid))
            if (std::find(before.begin(), before.end(), w) == before.end()) shown.push_back(w);
          return !shown.empty();
        },
        10);
    return shown;
  }
  // The rectangles of a window's bounding shape on the screen (the whole window where unshaped).
  std::vector<Rect> shapeOf(xcb_window_t window) {
    std::vector<Rect> out;
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return out;
    }
    const Rect frame = view.frameOf(window);
    xcb_shape_get_rectangles_reply_t* r =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (r) {
      const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r);
      for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
        if (rects[i].width > 0 && rects[i].height > 0)
          out.emplace_back(frame.origin.x + rects[i].x, frame.origin.y + rects[i].y, rects[i].width, rects[i].height);
      std::free(r);
    }
    xcb_disconnect(c);
    return out;
  }
  void quit() {
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 10)) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
  }

  // Opens the button's page, places the settings window (at the screen's bottom with `bottom`),
  // presses the button and checks every window the preview shows.
  void checkPreview(bool bottom) {
    const PreviewButton& b = GetParam();
    const std::string where = bottom ? "bottom" : "default";
    const std::string log = dir.filePath(QString::fromStdString("preferences-" + where + ".txt")).toStdString();
    xcb_window_t settings = XCB_WINDOW_NONE;
    std::pair<int, int> at;
    ASSERT_TRUE(openPage(log, settings, at)) << fileText(log);
    const std::optional<std::pair<int, int>> button = at;
    const Rect screen = view.root();
    if (bottom) {
      const Rect frame = view.frameOf(settings);
      const double y = screen.size.height - frame.size.height;
      run({"xdotool", "windowmove", std::to_string(settings), "x", std::to_string(static_cast<int>(y))});
      ASSERT_TRUE(waitFor(view.frameSettledAs(settings, [&](const Rect& r) { return r.maxY() == screen.maxY(); }), 10))
          << "the settings window at the screen's bottom";
    }
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    const std::vector<xcb_window_t> before = shownWindowsOf(pid);
    const std::size_t logged = fileText(log).size();
    run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(button->first),
         std::to_string(button->second)});
    run({"xdotool", "click", "1"});
    std::vector<xcb_window_t> shown;
    ASSERT_TRUE(waitFor(
        [&] {
          shown.clear();
          for (xcb_window_t w : shownWindowsOf(pid))
            if (std::find(before.begin(), before.end(), w) == before.end()) shown.push_back(w);
          return !shown.empty();
        },
        10))
        << where << ": no preview shows\n"
        << fileText(log);
    if (b.live) {
      ASSERT_TRUE(waitFor([&] { return fileText(log).find("live preview panel", logged) != std::string::npos; }, 10))
          << where << "\n"
          << fileText(log);
    }
    const Rect work = view.workArea();
    ASSERT_GT(work.size.width, 0);
    const auto onWorkArea = [&](const Rect& r) {
      return r.size.width > 0 && r.minX() >= work.minX() && r.minY() >= work.minY() && r.maxX() <= work.maxX() &&
             r.maxY() <= work.maxY();
    };
    for (xcb_window_t w : shown) {
      Rect frame;
      EXPECT_TRUE(waitFor(view.frameSettledAs(w, [&](const Rect& r) { return onWorkArea(frame = r); }), 10))
          << b.button << " (" << where << "): window " << w << " at " << frame.origin.x << " " << frame.origin.y << " "
          << frame.size.width << "x" << frame.size.height << " off the work area " << work.size.width << "x"
          << work.size.height;
    }
    if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
      run({"import", "-window", "root", std::string(shot) + "-" + b.button + "-" + where + ".png"});
    quit();
  }

  PrivateDisplay display{"openbox", false, "1920x1080x24"};
  pid_t pid = -1;
  OutsideView view{display.display()};
  QTemporaryDir dir;
};

TEST_P(ZentilePreviewPlaces, ShowsItsPreviewWhollyOnTheWorkArea) {
  ASSERT_FALSE(display.display().empty());
  if (GetParam().panelBelow) {
    display.spawn({"tint2", "-c", "/etc/xdg/tint2/tint2rc"});
    ASSERT_TRUE(waitFor([&] { return view.workArea().size.height > 0 && view.workArea().maxY() < 1080; }, 20))
        << "tint2 reserves its strip";
  }
  checkPreview(false);
  checkPreview(true);
}

TEST_P(ZentilePreviewPlaces, ClosesByItsButtonByAClickOnItAndByEscape) {
  ASSERT_FALSE(display.display().empty());
  const PreviewButton& b = GetParam();
  const std::string log = dir.filePath("preferences-closing.txt").toStdString();
  xcb_window_t settings = XCB_WINDOW_NONE;
  std::pair<int, int> button;
  ASSERT_TRUE(openPage(log, settings, button)) << fileText(log);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  const std::vector<xcb_window_t> before = shownWindowsOf(pid);
  const auto allGone = [&](const std::vector<xcb_window_t>& shown) {
    return waitFor(
        [&] { return std::none_of(shown.begin(), shown.end(), [&](xcb_window_t w) { return view.viewable(w); }); }, 10);
  };
  enum class Closer { Button, Click, Escape };
  for (const Closer closer : {Closer::Button, Closer::Click, Closer::Escape}) {
    const char* how = closer == Closer::Button ? "its button" : closer == Closer::Click ? "a click" : "Escape";
    clickInWindow(settings, button);
    const std::vector<xcb_window_t> shown = newlyShown(before);
    ASSERT_FALSE(shown.empty()) << b.button << ": no preview shows before " << how << "\n" << fileText(log);
    // Each shown window of the preview is up (and drawn) before the person reacts to it.
    for (xcb_window_t w : shown)
      ASSERT_TRUE(waitFor(view.frameSettledAs(w, [](const Rect& r) { return r.size.width > 0; }), 10));
    if (closer == Closer::Button) {
      // The button, where the preview may lie over it.
      clickInWindow(settings, button);
    } else if (closer == Closer::Click) {
      // On the preview where it covers nothing of the settings window, else on it anywhere: the
      // middle or a corner of a rectangle of its shape (a panel may show only part of itself).
      const Rect frame = view.frameOf(settings);
      std::vector<Point> points;
      for (xcb_window_t w : shown)
        for (const Rect& r : shapeOf(w))
          points.insert(points.end(), {Point{r.midX(), r.midY()}, Point{r.minX() + 2, r.minY() + 2},
                                       Point{r.maxX() - 3, r.minY() + 2}, Point{r.minX() + 2, r.maxY() - 3},
                                       Point{r.maxX() - 3, r.maxY() - 3}});
      ASSERT_FALSE(points.empty());
      const auto outside = std::find_if(points.begin(), points.end(), [&](const Point& p) {
        return p.x < frame.minX() || p.x >= frame.maxX() || p.y < frame.minY() || p.y >= frame.maxY();
      });
      const Point p = outside != points.end() ? *outside : points.front();
      run({"xdotool", "mousemove", std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y))});
      run({"xdotool", "click", "1"});
    } else {
      run({"xdotool", "key", "Escape"});
    }
    EXPECT_TRUE(allGone(shown)) << b.button << ": the preview stays after " << how << "\n" << fileText(log);
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  }
  quit();
}

INSTANTIATE_TEST_SUITE_P(EveryPreviewButton, ZentilePreviewPlaces, ::testing::ValuesIn(kPreviewButtons),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace zentile_test
