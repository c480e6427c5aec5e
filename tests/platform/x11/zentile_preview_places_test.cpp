// Zentile Preferences on a private 1920 x 1080 display under openbox: every Preview button of its
// pages shows its preview wholly on the work area, with the settings window at its default place
// and moved down to the screen's bottom. The panels' frames are read from a connection of the
// test's own once they have held still; a live preview's panel also once the settings application
// says it held its place against the manager (the manager may move a panel it takes later).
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
  // Zentile's strip reaches one pixel past the screen's edges at its corner, so its rounded end
  // never shows there; its preview is drawn by the strip's own geometry.
  int bleed = 0;
};

const PreviewButton kPreviewButtons[] = {
    {"windowListPreviewButton", 1, "WindowListSelectedIndex", 1, true},
    {"hotKeyCycleWindowsPreviewButton", 2, "DesktopWindowsSelectedIndex", 1, true},
    {"windowOperationAssistPreviewButton", 3, "WindowOperationSelectedIndex", 3, false},
    {"windowOperationMaximizeSlimPreviewButton", 3, "WindowOperationSelectedIndex", 5, true},
    {"windowOperationPreviewButton", 3, "WindowOperationSelectedIndex", 10, true},
    {"hotCornerSpaceIndexPreviewButton", 4, "HotCornerSelectedIndex", 2, false},
    {"hotCornerPreviousWindowPreviewButton", 4, "HotCornerSelectedIndex", 4, false},
    {"hotCornerCycleWindowsPreviewButton", 4, "HotCornerSelectedIndex", 6, false, 1},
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

  // Opens the button's page, places the settings window (at the screen's bottom with `bottom`),
  // presses the button and checks every window the preview shows.
  void checkPreview(bool bottom) {
    const PreviewButton& b = GetParam();
    const std::string where = bottom ? "bottom" : "default";
    const std::string log = dir.filePath(QString::fromStdString("preferences-" + where + ".txt")).toStdString();
    QDir(dir.path()).mkpath("Zentile");
    {
      QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
          {{"SelectedIndex", PlistValue::integer32(b.section)}, {b.subKey, PlistValue::integer32(b.page)}})));
    }
    const pid_t pid = spawnWithEnv(
        {settingsApplicationProgram().string()},
        {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
         "QT_LOGGING_RULES=zentile.preferences.info=true;zentile.preferences.debug=true"},
        log);
    xcb_window_t settings = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitFor(
        [&] {
          const auto ids = display.searchWindows(
              {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"},
              dir.filePath("search.txt").toStdString());
          if (!ids.empty()) settings = static_cast<xcb_window_t>(std::strtoul(ids.front().c_str(), nullptr, 10));
          return settings != XCB_WINDOW_NONE && view.isFramed(settings);
        },
        20))
        << fileText(log);
    std::optional<std::pair<int, int>> button;
    ASSERT_TRUE(
        waitFor([&] { return (button = pointAfter(log, std::string(b.button) + " in window at ")).has_value(); }, 20))
        << fileText(log);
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
      return r.size.width > 0 && r.minX() >= work.minX() - b.bleed && r.minY() >= work.minY() - b.bleed &&
             r.maxX() <= work.maxX() + b.bleed && r.maxY() <= work.maxY() + b.bleed;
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
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 10)) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
  }

  PrivateDisplay display{"openbox", false, "1920x1080x24"};
  OutsideView view{display.display()};
  QTemporaryDir dir;
};

TEST_P(ZentilePreviewPlaces, ShowsItsPreviewWhollyOnTheWorkArea) {
  ASSERT_FALSE(display.display().empty());
  checkPreview(false);
  checkPreview(true);
}

INSTANTIATE_TEST_SUITE_P(EveryPreviewButton, ZentilePreviewPlaces, ::testing::ValuesIn(kPreviewButtons),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace zentile_test
