// The real Zentile program's title-bar gestures on a private display, under openbox (its own
// title-bar double click not bound: only the drag that moves) and fluxbox (its double-click shading
// taken out of its keys), the wheel also under IceWM (its double-click maximise switched off): an xterm, the title-bar double click switched on.
// A quick double click on the xterm's title bar (XTest) centres it in the work area; a double
// click held shows the move tooltip (one 41 x 41 window of Zentile's), and dragging up and
// releasing puts the xterm at the work area's top, its x as before. A wheel step up on the title
// bar maximises it, a step down restores it. Frames read with the test's own connection.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTitleBarGestures : public X11Test, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileTitleBarGestures() : display(GetParam()) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void writeSettings() {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::PlistDictionary d{{"FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(true)},
                                {"FlagWindowOperationMargin", PlistValue::boolean(false)}};
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }
  // Zentile's viewable windows of the tooltip's size.
  int tooltipsShown() {
    int n = 0;
    std::istringstream lines(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                          {"--onlyvisible", "--pid", std::to_string(zentile)}));
    for (std::string id; std::getline(lines, id);) {
      if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string info = run({"xwininfo", "-id", id});
      if (info.find("Width: 41") != std::string::npos && info.find("Height: 41") != std::string::npos &&
          info.find("IsViewable") != std::string::npos)
        ++n;
    }
    return n;
  }
  // A point in the middle of the strip the manager draws above the client.
  Point titleBarPoint(OutsideHand& hand, xcb_window_t xterm) {
    const Rect f = hand.frameOf(xterm);
    const Point client = hand.clientOrigin(xterm);
    return Point{f.minX() + f.size.width / 2, std::floor((f.minY() + client.y) / 2)};
  }
  // The client's own size (the manager may redraw its decorations as the window takes the focus).
  std::string clientSize(xcb_window_t xterm) {
    const std::string info = run({"xwininfo", "-id", std::to_string(xterm)});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? std::string() : std::to_string(std::atoi(info.c_str() + at + name.size()));
    };
    return field("Width:") + "x" + field("Height:");
  }
  // Within `place` points of the wanted top left and the given slack of its width and height.
  static bool frameNear(const Rect& f, const Rect& want, double place, double width, double height) {
    return std::fabs(f.minX() - want.minX()) <= place && std::fabs(f.minY() - want.minY()) <= place &&
           std::fabs(f.size.width - want.size.width) <= width && std::fabs(f.size.height - want.size.height) <= height;
  }
  void click(OutsideHand& hand, std::uint8_t button = 1) {
    hand.button(true, button);
    hand.button(false, button);
  }
  // Zentile started with the settings, then an xterm framed by the manager; the test's own hand.
  void startWithXterm(xcb_window_t& xterm) {
    ASSERT_FALSE(display.display().empty());
    hand_ = std::make_unique<OutsideHand>(display.display());
    OutsideHand& hand = *hand_;
    ASSERT_TRUE(hand.connected());
    writeSettings();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.features.mouse_operations.debug=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
    xterm = startFramedXterm("gestures", "60x15+120+200");
    ASSERT_NE(xterm, XCB_WINDOW_NONE);
    pump(0.5);
  }
  // An xterm titled `title`, once the manager has framed it (none when it never is).
  xcb_window_t startFramedXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    const bool framed = waitFor(
        [&] {
          xterm = static_cast<xcb_window_t>(std::strtoul(
              searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"})
                  .c_str(),
              nullptr, 10));
          // Framed and shown: a manager frames a window before it maps it.
          return xterm != XCB_WINDOW_NONE && hand_->isFramed(xterm) && hand_->viewable(xterm) &&
                 hand_->clientOrigin(xterm).y > 0;
        },
        10);
    return framed ? xterm : xcb_window_t{XCB_WINDOW_NONE};
  }

  PrivateDisplay display;
  std::unique_ptr<OutsideHand> hand_;
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
};

TEST_P(ZentileTitleBarGestures, ADoubleClickCentresTheXtermAndADoubleClickDragPutsItAtTheTop) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm(xterm));
  OutsideHand& hand = *hand_;
  const Rect start = hand.frameOf(xterm);
  const std::string size = clientSize(xterm);
  const Rect area = hand.workArea();
  ASSERT_GT(area.size.width, 0);
  ASSERT_GT(hand.clientOrigin(xterm).y, start.minY()) << "the manager draws a title bar";

  // A quick double click: centred in the work area, its size kept.
  hand.moveTo(titleBarPoint(hand, xterm));
  click(hand);
  pump(0.2);  // about the middle of the double-click interval
  click(hand);
  ASSERT_TRUE(waitFor(
      [&] {
        const Rect f = hand.frameOf(xterm);
        return std::fabs(f.midX() - area.midX()) <= 2 && std::fabs(f.midY() - area.midY()) <= 2;
      },
      10))
      << hand.frameOf(xterm) << " in " << area << " from " << start << "\n"
      << fileText(output);
  const Rect centred = hand.frameOf(xterm);
  EXPECT_EQ(clientSize(xterm), size);

  // A double click held: the tooltip shows; dragged up and released: the top, x as it was.
  pump(1.0);
  const Point at = titleBarPoint(hand, xterm);
  hand.moveTo(at);
  click(hand);
  pump(0.2);  // about the middle of the double-click interval
  hand.button(true);
  EXPECT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
  for (int step = 1; step <= 6; ++step) {
    hand.moveTo(Point{at.x, at.y - 10 * step});
    pump(0.05);
  }
  hand.button(false);
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = hand.frameOf(xterm);
        return std::fabs(f.minY() - area.minY()) <= 1 && std::fabs(f.minX() - centred.minX()) <= 1;
      },
      10))
      << hand.frameOf(xterm) << " in " << area << ", centred at " << centred << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return tooltipsShown() == 0; }, 10)) << "the tooltip fades out";
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileTitleBarGestures, ::testing::Values("openbox", "fluxbox"));

// The wheel over the title bar, as it comes by default: a step up maximises the xterm into the work
// area, a step down restores the frame it had. Also under IceWM, whose held-key message (IceWM
// holds many of Zentile's keys) stands in the middle of the screen, where a centred xterm would be.
class ZentileTitleBarWheel : public ZentileTitleBarGestures {};

TEST_P(ZentileTitleBarWheel, AStepUpOnTheTitleBarMaximisesTheXtermAndAStepDownRestoresIt) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm(xterm));
  OutsideHand& hand = *hand_;
  const Rect start = hand.frameOf(xterm);
  const Rect area = hand.workArea();
  ASSERT_GT(area.size.width, 0);

  hand.moveTo(titleBarPoint(hand, xterm));
  click(hand, 4);
  ASSERT_TRUE(waitFor([&] { return frameNear(hand.frameOf(xterm), area, 2, 10, 20); }, 10))
      << hand.frameOf(xterm) << " in " << area << "\n"
      << fileText(output);

  // The pointer leaves the panel the gesture left under it; then a step down on the new title bar.
  hand.moveTo(Point{area.maxX() - 5, area.maxY() - 5});
  pump(2.5);
  hand.moveTo(titleBarPoint(hand, xterm));
  pump(0.2);
  click(hand, 5);
  EXPECT_TRUE(waitFor([&] { return frameNear(hand.frameOf(xterm), start, 1, 1, 1); }, 10))
      << hand.frameOf(xterm) << ", was " << start << "\n"
      << fileText(output);
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileTitleBarWheel, ::testing::Values("openbox", "fluxbox", "icewm"));

// A right press while the left button holds the title bar sends the xterm behind the one under it,
// under each manager (each takes the pointer for its own drag while the button is held).
class ZentileTitleBarHold : public ZentileTitleBarGestures {};

TEST_P(ZentileTitleBarHold, ARightPressWhileHoldingTheTitleBarSendsTheXtermBehind) {
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm(xterm));
  OutsideHand& hand = *hand_;
  const xcb_window_t under = startFramedXterm("under", "60x15+60+140");
  ASSERT_NE(under, XCB_WINDOW_NONE);
  for (const xcb_window_t w : {under, xterm}) run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
  const std::vector<xcb_window_t> two{under, xterm};
  ASSERT_TRUE(waitFor([&] { return hand.stackedBottomToTop(two) == two; }, 10));

  // Pressed and dragged a little, as a person holds a title bar: the manager moves the window.
  const Point at = titleBarPoint(hand, xterm);
  hand.moveTo(at);
  hand.button(true);
  ASSERT_TRUE(waitFor([&] { return logged("left press on window"); }, 10)) << fileText(output);
  const Rect before = hand.frameOf(xterm);
  // Along the bar: a busy manager may not have begun its move when the right button comes, and a
  // pointer that went down with a window left behind would be over the xterm's text by then.
  for (int step = 1; step <= 4; ++step) hand.moveTo(Point{at.x + 6 * step, at.y});
  waitFor([&] { return hand.frameOf(xterm).minX() != before.minX(); }, 3);
  hand.button(true, 3);
  EXPECT_TRUE(waitFor(
      [&] {
        return hand.stackedBottomToTop(two) == std::vector<xcb_window_t>{xterm, under};
      },
      10))
      << ::testing::PrintToString(hand.stackedBottomToTop(two)) << "\n"
      << fileText(output);
  hand.button(false, 3);
  hand.button(false);
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileTitleBarHold, ::testing::Values("openbox", "icewm"));

}  // namespace
}  // namespace zentile_test
