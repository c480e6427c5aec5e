// Panels on a real X display with openbox: a non-activating panel shown over an xterm, and clicked,
// leaves the keyboard focus with the xterm; a panel made key takes it. The focus is read with
// xdotool, independently of Qt and of our backend. A key typed into the panel made key reaches the
// local monitors only, one typed into the xterm the global monitors only.
#include <gtest/gtest.h>

#include <QWindow>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/x11/x11_services.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/panels.h"

namespace zentile_test {
namespace {

std::string xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessResult r = runChildProcess(argv);
  std::string out = r.standardOutput;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class ClickCountingPanel : public ui::MyPanel2 {
 public:
  using MyPanel2::MyPanel2;
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    MyPanel2::mousePressEvent(event);
  }
};

// The display's height as the server reports it: screen coordinates count up from its bottom.
double panelFocusDisplayHeight() {
  const std::string geometry = xdotool({"getdisplaygeometry"});  // "width height"
  const auto space = geometry.find(' ');
  return space == std::string::npos ? 0 : std::stod(geometry.substr(space + 1));
}

class PanelFocusTest : public X11Test {};

TEST_F(PanelFocusTest, NonActivatingPanelLeavesTheFocusWithTheXtermUnderIt) {
  const xcb_window_t term = startXterm("zentile focus", "60x15+100+100");
  ASSERT_NE(term, XCB_WINDOW_NONE);
  xdotool({"windowactivate", "--sync", std::to_string(term)});
  ASSERT_TRUE(waitFor([&] { return xdotool({"getactivewindow"}) == std::to_string(term); }));
  const std::string focusBefore = xdotool({"getwindowfocus", "-f"});
  ASSERT_FALSE(focusBefore.empty());

  // Over the xterm: screen coordinates, origin bottom left of the display.
  const double height = panelFocusDisplayHeight();
  ASSERT_GT(height, 400);
  ClickCountingPanel panel(platform::Rect(150, height - 150 - 120, 200, 120),
                           ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel.setLevel(ui::kStatusWindowLevel);
  panel.setBackgroundColor(Qt::darkCyan);
  panel.orderFront();
  ASSERT_TRUE(waitFor([&] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
  pump(0.3);
  EXPECT_EQ(xdotool({"getactivewindow"}), std::to_string(term));
  EXPECT_EQ(xdotool({"getwindowfocus", "-f"}), focusBefore);

  // A click into the panel reaches it and still leaves the focus where it was.
  const auto geometry = xwininfoGeometry(static_cast<xcb_window_t>(panel.winId()));
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(*geometry, platform::Rect(150, 150, 200, 120));
  xdotool({"mousemove", "--sync", "250", "210", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return panel.presses > 0; }));
  pump(0.3);
  EXPECT_EQ(xdotool({"getactivewindow"}), std::to_string(term));
  EXPECT_EQ(xdotool({"getwindowfocus", "-f"}), focusBefore);

  // The same reading sees a panel that is made key take the focus.
  ui::MyPanel keyPanel(platform::Rect(400, height - 400 - 100, 100, 100), ui::kWindowStyleMaskBorderless);
  keyPanel.makeKeyAndOrderFront();
  EXPECT_TRUE(waitFor([&] { return xdotool({"getwindowfocus", "-f"}) != focusBefore; }));
  EXPECT_TRUE(waitFor([&] { return keyPanel.isKeyWindow(); }));
  EXPECT_FALSE(panel.isKeyWindow());
}

TEST_F(PanelFocusTest, AKeyTypedIntoAPanelMadeKeyReachesTheLocalMonitorsOnly) {
  const xcb_window_t term = startXterm("zentile keys", "60x15+100+100");
  ASSERT_NE(term, XCB_WINDOW_NONE);
  xdotool({"windowactivate", "--sync", std::to_string(term)});
  ASSERT_TRUE(waitFor([&] { return xdotool({"getactivewindow"}) == std::to_string(term); }));
  std::vector<std::uint16_t> global, local;
  platform::Events& events = platform::events();
  const platform::EventMask keyDown = platform::eventMaskBit(platform::EventType::KeyDown);
  const int globalMonitor =
      events.addGlobalMonitor(keyDown, [&](const platform::Event& e) { global.push_back(e.keyCode); });
  const int localMonitor =
      events.addLocalMonitor(keyDown, [&](const platform::Event& e) -> std::optional<platform::Event> {
        local.push_back(e.keyCode);
        return e;
      });
  xdotool({"key", "f"});
  ASSERT_TRUE(waitFor([&] { return global.size() == 1; })) << "the xterm's key";

  const double height = panelFocusDisplayHeight();
  ui::MyPanel keyPanel(platform::Rect(400, height - 400 - 100, 100, 100), ui::kWindowStyleMaskBorderless);
  keyPanel.makeKeyAndOrderFront();
  ASSERT_TRUE(waitFor([&] { return xdotool({"getwindowfocus"}) == std::to_string(keyPanel.winId()); }));
  // A modifier alone is no key press here either: only its change of flags is told.
  xdotool({"key", "Control_L", "r"});
  ASSERT_TRUE(waitFor([&] { return !local.empty() && local.back() == platform::kVK_ANSI_R; })) << "the panel's key";
  keyPanel.orderOut();
  xdotool({"windowactivate", "--sync", std::to_string(term)});
  ASSERT_TRUE(waitFor([&] { return xdotool({"getactivewindow"}) == std::to_string(term); }));
  // Heard in the order typed: the panel's key would stand between the two.
  xdotool({"key", "d"});
  ASSERT_TRUE(waitFor([&] { return global.size() >= 2; })) << "the xterm's second key";
  events.removeMonitor(globalMonitor);
  events.removeMonitor(localMonitor);
  EXPECT_EQ(global, (std::vector<std::uint16_t>{platform::kVK_ANSI_F, platform::kVK_ANSI_D}));
  EXPECT_EQ(local, std::vector<std::uint16_t>{platform::kVK_ANSI_R});
}

TEST_F(PanelFocusTest, AllSpacesPanelIsOnEveryDesktop) {
  ui::MyPanel2 badge(platform::Rect(600, 600, 80, 40), ui::kWindowStyleMaskNonactivatingPanel);
  badge.setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces);
  badge.orderFront();
  ASSERT_TRUE(waitFor([&] { return badge.windowHandle() && badge.windowHandle()->isExposed(); }));
  const std::string id = std::to_string(badge.winId());
  auto desktop = [&] { return runChildProcess({"xprop", "-id", id, "_NET_WM_DESKTOP"}).standardOutput; };
  EXPECT_TRUE(waitFor([&] { return desktop().find("= 4294967295") != std::string::npos; })) << desktop();
  badge.setCollectionBehavior(0);
  EXPECT_TRUE(waitFor([&] { return desktop().find("= 0") != std::string::npos; })) << desktop();
}

}  // namespace
}  // namespace zentile_test
