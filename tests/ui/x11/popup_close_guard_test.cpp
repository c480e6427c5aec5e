// A pop-up menu opened through the key panel on a real X display with openbox, while the focus goes
// to an xterm (the window manager carrying out an activation asked for before): Qt closes every
// pop-up as the application goes inactive, and the guard keeps the menu open when that comes right
// after the opening, gives the key panel the focus back, and lets a later close and one the program
// asks for through; one kept without a key panel (a status menu) takes keys and closes on Escape,
// a click elsewhere or a choice. The settle time runs on virtual time, so the machine's load cannot move it; the
// focus is read with xdotool, independently of Qt.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>

#include "platform/runtime.h"
#include "platform/runtime/virtual_runtime.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/key_panel.h"
#include "ui/popup_close_guard.h"

Q_LOGGING_CATEGORY(lcPopUpCloseGuardTest, "zentile.test.popups", QtWarningMsg)

namespace zentile_test {
namespace {

std::string popUpGuardXdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out = runChildProcess(argv).standardOutput;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class PopUpCloseGuardTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    platform::installRuntime(&rt);
  }
  void TearDown() override {
    platform::installRuntime(nullptr);
    X11Test::TearDown();
  }

  // The key panel made key, as the features do before a menu pops up from it.
  ::testing::AssertionResult keyPanelTakesTheFocus() {
    keyPanel->makeKeyAndOrderFront();
    const std::string panel = std::to_string(keyPanel->windowNumber());
    if (!waitFor(
            [&] {
              return keyPanel->isKeyWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive &&
                     popUpGuardXdotool({"getwindowfocus"}) == panel;
            },
            15))
      return ::testing::AssertionFailure() << "the key panel never had the focus";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult menuShows() {
    menu.popup(QPoint(300, 300));
    if (!waitFor([&] { return menu.isVisible() && menu.windowHandle() && menu.windowHandle()->isExposed(); }, 15))
      return ::testing::AssertionFailure() << "the menu never showed";
    return ::testing::AssertionSuccess();
  }
  // The window manager hands the focus to the xterm; Qt makes Zentile inactive a moment later.
  ::testing::AssertionResult focusGoesToTheXterm() {
    popUpGuardXdotool({"windowactivate", std::to_string(term)});
    if (!waitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 15))
      return ::testing::AssertionFailure() << "Zentile never went inactive";
    return ::testing::AssertionSuccess();
  }

  platform::VirtualRuntime rt;
  std::unique_ptr<core::KeyPanel> keyPanel = ui::makeOrvanKeyPanel(platform::Rect(400, 400, 1, 1));
  QMenu menu;
  xcb_window_t term = XCB_WINDOW_NONE;
};

TEST_F(PopUpCloseGuardTest, QtsCloseAsZentileLosesTheFocusRightAfterTheOpeningIsRefusedLaterOnesGoThrough) {
  term = startXterm("zentile pop-up focus", "60x15+500+100");
  ASSERT_NE(term, XCB_WINDOW_NONE);
  menu.addAction(QStringLiteral("Left Half"));
  menu.addAction(QStringLiteral("Right Half"));

  {
    // Right after the opening: kept open, and the key panel takes the focus back.
    ASSERT_TRUE(keyPanelTakesTheFocus());
    const ui::PopUpCloseGuard guard(menu, keyPanel.get(), lcPopUpCloseGuardTest, QStringLiteral("test menu"));
    ASSERT_TRUE(menuShows());
    ASSERT_TRUE(focusGoesToTheXterm());
    EXPECT_TRUE(menu.isVisible()) << "closed as Zentile went inactive";
    rt.drain();
    EXPECT_TRUE(keyPanelTakesTheFocus());
    EXPECT_TRUE(menu.isVisible());

    // Inactive again with the menu still open: a close the program asks for goes through.
    ASSERT_TRUE(focusGoesToTheXterm());
    ASSERT_TRUE(menu.isVisible());
    ui::PopUpCloseGuard::closeAtRequest(menu, QStringLiteral("a press seen elsewhere"));
    EXPECT_FALSE(menu.isVisible()) << "the program's own close was refused";
    rt.drain();
  }

  {
    // Past the settle time Qt's close goes through.
    ASSERT_TRUE(keyPanelTakesTheFocus());
    const ui::PopUpCloseGuard guard(menu, keyPanel.get(), lcPopUpCloseGuardTest, QStringLiteral("test menu"));
    ASSERT_TRUE(menuShows());
    rt.advance(ui::kPopUpLostFocusSettle + 0.1);
    ASSERT_TRUE(focusGoesToTheXterm());
    EXPECT_TRUE(waitFor([&] { return !menu.isVisible(); }, 15)) << "kept open long after the opening";
    rt.drain();
    EXPECT_EQ(popUpGuardXdotool({"getactivewindow"}), std::to_string(term));
    EXPECT_NE(popUpGuardXdotool({"getwindowfocus"}), std::to_string(keyPanel->windowNumber()))
        << "the focus was taken back";
  }
}

// A status menu has no key panel: the tray opens it, and the menu kept open holds the keyboard
// itself. Kept right after the opening, it still closes on each close the user asks for.
TEST_F(PopUpCloseGuardTest, AMenuKeptWithoutAKeyPanelTakesKeysAndClosesOnEscapeAClickElsewhereOrAChoice) {
  term = startXterm("zentile pop-up keys", "60x15+500+100");
  ASSERT_NE(term, XCB_WINDOW_NONE);
  menu.addAction(QStringLiteral("Left Half"));
  menu.addAction(QStringLiteral("Right Half"));
  QString chosen;
  QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* a) { chosen = a->text(); });
  const struct {
    const char* close;
    std::vector<std::string> input;
    QString chosen;
  } cases[] = {
      {"Escape", {"key", "Escape"}, {}},
      {"a click elsewhere", {"mousemove", "40", "40", "click", "1"}, {}},
      {"a chosen item", {"key", "Down", "Down", "Return"}, QStringLiteral("Right Half")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close);
    chosen.clear();
    ASSERT_TRUE(keyPanelTakesTheFocus());
    const ui::PopUpCloseGuard guard(menu, nullptr, lcPopUpCloseGuardTest, QStringLiteral("test menu"));
    ASSERT_TRUE(menuShows());
    ASSERT_TRUE(focusGoesToTheXterm());
    ASSERT_TRUE(menu.isVisible()) << "closed as Zentile went inactive";
    popUpGuardXdotool(c.input);
    EXPECT_TRUE(waitFor([&] { return !menu.isVisible(); }, 15)) << "the user's close was refused";
    EXPECT_EQ(chosen, c.chosen);
    rt.drain();
  }
}

}  // namespace
}  // namespace zentile_test
