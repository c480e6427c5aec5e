// The real Zentile program's pictures of windows where no compositing manager runs, on a private
// display under openbox: a white xterm used before a red one that covers most of its right half.
// With the left-bottom corner set to the cycle-windows strip, the pointer in that corner (XTest)
// shows the strip with both xterms' thumbnails; the white one's covered part shows what covers it
// (red), as the screen does, not black. The pixels are read from the root by the test's own
// connection.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileWindowPictures : public X11Test {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  std::string windowId(const std::string& title) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  long activeWindow() {
    const std::string p = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = p.find("# ");
    return at == std::string::npos ? 0 : std::strtol(p.c_str() + at + 2, nullptr, 16);
  }
  void startXterm(const std::string& title, const std::string& geometry, const std::string& background) {
    children_.push_back(spawnWithEnv(
        {"xterm", "-fn", "fixed", "-bg", background, "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
        {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowId(title).empty(); }, 20)) << title;
  }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
    const long id = std::strtol(windowId(title).c_str(), nullptr, 10);
    ASSERT_TRUE(waitFor([&] { return activeWindow() == id; }, 10)) << title;
    // As the hot corners' own test: the window tracking takes the activation in.
    pump(0.3);
  }
  // Zentile's viewable window reaching a point past the screen's left and bottom edges: the
  // strip at the left-bottom corner (none: width 0).
  Rect stripShown() {
    std::istringstream lines(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                          {"--onlyvisible", "--pid", std::to_string(zentile)}));
    for (std::string id; std::getline(lines, id);) {
      if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string info = run({"xwininfo", "-id", id});
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1000 : std::atoi(info.c_str() + at + name.size());
      };
      if (field("Absolute upper-left X:") == -1 && field("Absolute upper-left Y:") + field("Height:") == 801 &&
          field("Width:") > 100 && info.find("IsViewable") != std::string::npos)
        return Rect(0, field("Absolute upper-left Y:"), field("Width:") - 1, field("Height:") - 1);
    }
    return Rect();
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }

  PrivateDisplay display{"openbox"};
  QTemporaryDir dir;
  std::string output;
  pid_t zentile = 0;
};

TEST_F(ZentileWindowPictures, APartlyCoveredWindowsPictureShowsWhatCoversItNotBlack) {
  ASSERT_FALSE(display.display().empty());
  startXterm("pic-back", "80x30+100+100", "white");
  // Over the back xterm's right half and more.
  startXterm("pic-front", "80x40+340+80", "red");
  QDir(dir.path()).mkpath("Zentile");
  QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(
      platform::plist_json::writeSettingsFile({{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                               {"HotCornerLeftBottomCorner", PlistValue::integer(3)},
                                               {"TagHotCornerWindowListLeftMouseDown", PlistValue::integer(3)}})));
  f.close();
  output = dir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(
      display.display(), dir.path().toStdString(), output,
      "zentile.app.info=true;zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  // Used in turn: the red one is active, the white one before it.
  activate("pic-back");
  activate("pic-front");

  OutsideHand view(display.display());
  ASSERT_TRUE(view.connected());
  view.moveTo(Point{640, 400});
  view.moveTo(Point{0, 799});
  ASSERT_TRUE(waitFor([&] { return logged("cycle-windows strip shows 2 windows"); }, 10)) << fileText(output);
  Rect inside;
  ASSERT_TRUE(waitFor([&] { return (inside = stripShown()).size.width > 0; }, 10)) << fileText(output);
  const auto black = [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; };
  const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  // The picture is drawn once it is read: red shows in it then.
  EXPECT_TRUE(waitFor([&] { return view.shownShare(inside, red) > 0.2; }, 10))
      << "red share " << view.shownShare(inside, red) << ", black share " << view.shownShare(inside, black) << " in "
      << inside << "\n"
      << fileText(output);
  EXPECT_LT(view.shownShare(inside, black), 0.05) << "no black where the red xterm covers the white one";
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
}

}  // namespace
}  // namespace zentile_test
