// The status menu's screenshot on a real X server: the application delegate on the X11 backend
// captures the focused xterm into a file whose size is the window's, as xwininfo reports it.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "tests/platform/x11/x11_delegate_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

class X11StatusMenuTest : public zentile_test::X11DelegateTest {
 protected:
  static std::string runTool(const std::vector<std::string>& argv) {
    return platform::x11::runChildProcess(argv).standardOutput;
  }
  // "Width: 484" from xwininfo's report.
  static int xwininfoField(const std::string& report, const std::string& field) {
    const auto at = report.find(field + ": ");
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + field.size() + 2));
  }

  QTemporaryDir shots_;
};

TEST_F(X11StatusMenuTest, ScreenshotOfTheFocusedWindowIsAFileOfTheWindowsSize) {
  const xcb_window_t term = startXterm("Shot", "50x12+80+90");
  ASSERT_NE(term, XCB_WINDOW_NONE);
  store_->set("WindowListScreenShotLocationPath", platform::PlistValue::string(shots_.path().toStdString()));
  store_->set("FlagWindowListScreenShotPlaySound", platform::PlistValue::boolean(false));
  app::OrvanAppDelegate& d = launchDelegate();
  runTool({"xdotool", "windowactivate", "--sync", std::to_string(term)});
  ASSERT_TRUE(waitFor([&] { return std::stoul("0" + runTool({"xdotool", "getactivewindow"})) == term; }, 5));
  waitFor([] { return false; }, 0.5);

  d.screenshotWindow(false);
  const QStringList files = QDir(shots_.path()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("xterm")) << files[0].toStdString();
  const QImage image(QDir(shots_.path()).filePath(files[0]));
  const std::string info = runTool({"xwininfo", "-id", std::to_string(term)});
  const int border = std::max(0, xwininfoField(info, "Border width"));
  EXPECT_EQ(image.width(), xwininfoField(info, "Width") + 2 * border) << info;
  EXPECT_EQ(image.height(), xwininfoField(info, "Height") + 2 * border) << info;
}

}  // namespace
