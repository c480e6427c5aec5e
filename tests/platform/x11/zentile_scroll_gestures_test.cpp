// The real Zentile program's scroll gestures on a private display under openbox. A GTK client and a
// Qt client, each with three tabs, with the accessibility bus the test starts on that display: a
// wheel step down (XTest) over the tab row selects the next tab (the client says so on its output;
// without Zentile the same step changes nothing), and a second step, over the panel then left under
// the pointer, the one after it. A top tint2 panel with a strut stands in for the menu bar:
// with the menu-bar scroll set to switch desktops, a wheel step down over it switches to the next
// desktop (_NET_CURRENT_DESKTOP read back with xprop). A right click on the maximise button the Qt
// client draws itself, the client stopped between press and release: the next hot key is served
// while Zentile's question to that client still waits.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

#include <X11/keysym.h>

namespace zentile_test {
namespace {

using platform::PlistValue;

// The test's hand through XTest: the wheel is buttons 4 (up) and 5 (down).
class ScrollHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  void wheel(std::uint8_t button) {
    for (const std::uint8_t type : {std::uint8_t(XCB_BUTTON_PRESS), std::uint8_t(XCB_BUTTON_RELEASE)})
      xcb_test_fake_input(c_, type, button, XCB_CURRENT_TIME, root_, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
};

class ZentileScrollGestures : public X11Test {
 protected:
  ZentileScrollGestures() : display("openbox") {}
  ~ZentileScrollGestures() override {
    if (bus > 0) ::kill(bus, SIGTERM), ::waitpid(bus, nullptr, 0);
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void writeSettings(const platform::PlistDictionary& d) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }
  void startZentile(const std::string& moreLogging = "") {
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.features.mouse_operations.debug=true" + moreLogging);
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  }
  std::string currentDesktop() {
    const std::string p = run({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
    const auto at = p.find("= ");
    return at == std::string::npos ? "" : p.substr(at + 2, 1);
  }
  // The frame of the first viewable window named `title`, from xwininfo.
  std::optional<Rect> windowFrame(const std::string& title) {
    const std::string id = searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"});
    if (id.empty()) return std::nullopt;
    const std::string info = run({"xwininfo", "-id", id.substr(0, id.find('\n'))});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    if (field("Width:") <= 0) return std::nullopt;
    return Rect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
  }

  PrivateDisplay display;
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
  pid_t bus = -1;
};

// The same over either toolkit's client. Qt steps its own tab bar by the wheel: there Zentile
// leaves the step to it, so that a notch is still one tab.
struct ScrollTabsClient {
  const char* name;
  Point second;  // the second tab's middle, from the window's top left (the toolkit's own layout)
};

class ZentileScrollTabs : public ZentileScrollGestures, public ::testing::WithParamInterface<ScrollTabsClient> {};

INSTANTIATE_TEST_SUITE_P(Toolkits, ZentileScrollTabs,
                         ::testing::Values(ScrollTabsClient{"gtk", {110, 95}}, ScrollTabsClient{"qt", {85, 72}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ZentileScrollTabs, WheelStepsOverAClientsTabsSelectTheNextTabsOneByOne) {
  ASSERT_FALSE(display.display().empty());
  bus = startAccessibilityBus();
  ASSERT_GE(bus, 0) << "no accessibility bus";
  const std::string client = configDir.filePath("client.txt").toStdString();
  const bool qt = std::string(GetParam().name) == "qt";
  children_.push_back(qt ? startQtClient(display.display(), "scroll-tabs", client, 200, 150)
                         : startGtkClient(display.display(), "scroll-tabs", client, 200, 150));
  ASSERT_TRUE(waitFor([&] { return fileText(client).find("ready") != std::string::npos; }, 20)) << fileText(client);
  std::optional<Rect> frame;
  ASSERT_TRUE(waitFor([&] { return (frame = windowFrame("scroll-tabs")).has_value(); }, 10));
  const Point second{frame->minX() + GetParam().second.x, frame->minY() + GetParam().second.y};
  auto tabLines = [&] {
    std::string lines;
    const std::string text = fileText(client);
    for (std::size_t at = text.find("tab "); at != std::string::npos; at = text.find("tab ", at + 1))
      lines += text.substr(at, text.find('\n', at) - at) + ";";
    return lines;
  };

  ScrollHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(second);
  pump(0.3);
  if (!qt) {
    // Without Zentile a wheel step there leaves the tab as it is.
    hand.wheel(5);
    pump(1.0);
    ASSERT_EQ(tabLines(), "") << fileText(client);
  }

  writeSettings({{"FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(true)},
                 {"FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel", PlistValue::boolean(true)}});
  startZentile();
  hand.moveTo(Point{second.x + 2, second.y});
  pump(0.3);
  hand.wheel(5);
  EXPECT_TRUE(waitFor([&] { return tabLines() == "tab 1;"; }, 10)) << fileText(client) << fileText(output);
  if (qt) {
    // Zentile read the tab list and left it to Qt: one notch, one tab.
    EXPECT_TRUE(waitFor([&] { return logged("finds no tabs it may step"); }, 10)) << fileText(output);
    EXPECT_EQ(tabLines(), "tab 1;");
    return;
  }
  // The panel left under the pointer takes the next step, from the tab the first one selected.
  ASSERT_TRUE(waitFor([&] { return logged("the panel under the pointer takes the next steps"); }, 10))
      << fileText(output);
  hand.wheel(5);
  EXPECT_TRUE(waitFor([&] { return tabLines() == "tab 1;tab 2;"; }, 10)) << tabLines() << fileText(output);
  // The step is logged once the client has answered it, which may come after its own line.
  EXPECT_TRUE(waitFor([&] { return logged("tab-bar scroll on the panel from tab 1 to 2 selected"); }, 10))
      << fileText(output);
}

TEST_F(ZentileScrollGestures, AWheelStepOverATopPanelSwitchesToTheNextDesktop) {
  ASSERT_FALSE(display.display().empty());
  const std::string rc = configDir.filePath("tint2rc").toStdString();
  std::ofstream(rc) << "panel_items = C\npanel_position = top center horizontal\npanel_size = 100% 28\n"
                       "strut_policy = follow_size\npanel_layer = top\ntime1_format = %H:%M\n";
  children_.push_back(spawnWithEnv({"tint2", "-c", rc}, {"DISPLAY=" + display.display()},
                                   configDir.filePath("tint2.txt").toStdString()));
  ASSERT_TRUE(waitFor(
      [&] {
        return !searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--class", "tint2"}).empty();
      },
      10));
  writeSettings({{"FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(true)},
                 {"FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel", PlistValue::boolean(true)},
                 {"TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow", PlistValue::integer(2)}});
  startZentile();
  ASSERT_EQ(currentDesktop(), "0");

  ScrollHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{500, 12});
  pump(0.3);
  hand.wheel(5);
  EXPECT_TRUE(waitFor([&] { return currentDesktop() == "1"; }, 10)) << currentDesktop() << fileText(output);
  pump(0.5);
  EXPECT_EQ(currentDesktop(), "1") << "one notch, one desktop";
}

// The client stopped between the press and the release of the right button on its maximise
// button: the release's work asks that client what lies beside the button (a menu it may have
// opened), which it cannot answer until the time-out. The hot key pressed next is served before
// that time-out is logged: the question waits off the main thread. The window starts at the work
// area's corner (no panel here): the maximise first places it there with its old size, then grows
// it, and the question asked between the two must still find the client under the press.
TEST_F(ZentileScrollGestures, AHotKeyIsServedAtOnceAfterARightClickOnAStoppedClientsMaximiseButton) {
  ASSERT_FALSE(display.display().empty());
  bus = startAccessibilityBus();
  ASSERT_GE(bus, 0) << "no accessibility bus";
  const std::string client = configDir.filePath("client.txt").toStdString();
  const pid_t qt = startQtClient(display.display(), "stopped-buttons", client, 0, 0);
  children_.push_back(qt);
  ASSERT_TRUE(waitFor([&] { return fileText(client).find("ready") != std::string::npos; }, 20)) << fileText(client);
  std::optional<Rect> frame;
  ASSERT_TRUE(waitFor([&] { return (frame = windowFrame("stopped-buttons")).has_value(); }, 10));
  ASSERT_TRUE(frame->minX() == 0 && frame->minY() == 0) << frame->minX() << " " << frame->minY();

  writeSettings({{"FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(true)},
                 {"FlagMouseOperationControlButtonRightMouseClick", PlistValue::boolean(true)},
                 {"TagMouseOperationControlButtonGreenButtonRightMouseClick", PlistValue::integer(11)}});
  startZentile(";zentile.platform.x11=true");
  ASSERT_TRUE(waitFor([&] { return logged("hot key Zentile.hotkey.moveMouseCursor registered"); }, 10))
      << fileText(output);

  // The maximise button of the client's own title row (Minimize, Maximize, Close at its top
  // right, 64 points wide each), inside the corner the control buttons are looked for in.
  ScrollHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{frame->maxX() - 90, frame->minY() + 14});
  pump(0.3);
  hand.button(true, 3);
  ASSERT_TRUE(waitFor([&] { return logged("control-button right press on button 2"); }, 10)) << fileText(output);
  ::kill(qt, SIGSTOP);
  hand.button(false, 3);
  ASSERT_TRUE(waitFor([&] { return logged("control-button right release on window"); }, 10)) << fileText(output);

  // Control-Alt-Super-M, the pointer move's hot key.
  for (const int k : {XK_Control_L, XK_Alt_L, XK_Super_L, XK_m}) hand.key(xcb_keysym_t(k), true);
  for (const int k : {XK_m, XK_Super_L, XK_Alt_L, XK_Control_L}) hand.key(xcb_keysym_t(k), false);
  const std::string served = "hot key Zentile.hotkey.moveMouseCursor pressed";
  const std::string unanswered = "did not say within";
  EXPECT_TRUE(waitFor([&] { return logged(served); }, 15)) << fileText(output);
  // The right click was taken, and the question it asked the stopped client times out after.
  EXPECT_TRUE(waitFor([&] { return logged("control-button right click 11"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return logged(unanswered); }, 10)) << fileText(output);
  const std::string log = fileText(output);
  EXPECT_LT(log.find(served), log.find(unanswered)) << log;
  ::kill(qt, SIGCONT);
}

}  // namespace
}  // namespace zentile_test
