// Other applications' in-window elements through AT-SPI: a real GTK client (a header bar drawn by
// the client, a menu bar, a notebook of three tabs) on the test's display with the accessibility
// bus the test starts. The hit test answers the client's own title-bar buttons and tabs in the
// platform's words, a tab's press selects it (the client says so on its output), the menu bar reads
// with titles, enabled state, key equivalents and check marks and an item's press runs it; an
// xterm (no AT-SPI) answers only as a window, the manager's buttons are the manager's, a stopped
// client is given up on after the element's time-out, and a top panel answers as the menu bar.
#include <QDir>
#include <QTemporaryDir>

#include "platform/platform.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11InWindowElements : public X11Test {
 protected:
  static void SetUpTestSuite() {
    X11Test::SetUpTestSuite();
    if (busPid_ < 0) busPid_ = startAccessibilityBus();
  }
  // The bus stays up until the session ends: the backend of this program keeps its connection to it.

  Accessibility& ax() { return platform::accessibility(); }
  std::string output() const { return fileText(dir.filePath("gtk.txt").toStdString()); }

  // Starts the client and waits for its window (it draws its own frame: no manager decorations).
  WindowFacts startClient(int x = 200, int y = 150) {
    clientPid = startGtkClient(std::getenv("DISPLAY"), "in-window", dir.filePath("gtk.txt").toStdString(), x, y);
    children_.push_back(clientPid);
    std::optional<WindowFacts> found;
    waitFor(
        [&] {
          for (const WindowFacts& f : this->x().windows.snapshot())
            if (f.pid == clientPid && f.viewable && f.isNormal) found = f;
          return found && output().find("ready") != std::string::npos;
        },
        20);
    EXPECT_TRUE(found) << output();
    return found.value_or(WindowFacts{});
  }
  std::string role(const AXElement& e) {
    std::string r;
    axCopyString(ax(), e, "AXRole", r);
    return r;
  }
  std::string text(const AXElement& e, const char* attribute) {
    std::string r;
    axCopyString(ax(), e, attribute, r);
    return r;
  }
  Rect frame(const AXElement& e) {
    Rect r;
    axCopyRect(ax(), e, "AXFrame", r);
    return r;
  }
  std::vector<AXElement> children(const AXElement& e, const char* attribute = "AXChildren") {
    std::vector<AXElement> out;
    axCopyElements(ax(), e, attribute, out);
    return out;
  }
  AXElement at(Point p) {
    AXElement e;
    EXPECT_EQ(ax().copyElementAtPosition(ax().createSystemWide(), p, e), AXError::Success) << p.x << "," << p.y;
    return e;
  }
  AXElement menuBar() {
    AXElement bar;
    waitFor(
        [&] { return axCopyElement(ax(), ax().createApplication(clientPid), "AXMenuBar", bar) == AXError::Success; },
        20);
    return bar;
  }

  static inline pid_t busPid_ = -1;
  QTemporaryDir dir;
  int clientPid = 0;
};

TEST_F(X11InWindowElements, TheHitTestAnswersTheClientsTitleBarButtonsAndTabsInThePlatformsWords) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  const WindowFacts w = startClient();
  ASSERT_NE(w.id, XCB_WINDOW_NONE);
  const Rect window = x().screens.coordinates().toAccessibility(w.frame);

  // The menu bar, found from the application, tells where the client's content starts.
  const AXElement bar = menuBar();
  ASSERT_TRUE(bar) << output();
  EXPECT_EQ(role(bar), "AXMenuBar");
  const Rect barFrame = frame(bar);
  ASSERT_GT(barFrame.size.width, 100);
  EXPECT_TRUE(rectContainsRect(window, barFrame));

  // The header bar above it holds the three buttons, named as the platform names them, each of them
  // what the hit test finds at its middle, inside the window's top strip; none is the manager's.
  struct Case {
    const char* subrole;
  };
  const Case cases[] = {{"AXCloseButton"}, {"AXMinimizeButton"}, {"AXZoomButton"}};
  std::vector<AXElement> header;
  for (double px = window.minX() + 8; px < window.maxX() - 4; px += 6) {
    const AXElement e = at(Point{px, (window.minY() + barFrame.minY()) / 2});
    if (role(e) == "AXButton" && std::find(header.begin(), header.end(), e) == header.end()) header.push_back(e);
  }
  for (const Case& c : cases) {
    const auto it = std::find_if(header.begin(), header.end(),
                                 [&](const AXElement& e) { return text(e, "AXSubrole") == c.subrole; });
    ASSERT_NE(it, header.end()) << c.subrole;
    const Rect b = frame(*it);
    EXPECT_TRUE(rectContainsRect(window, b)) << c.subrole;
    EXPECT_LT(b.minY() - window.minY(), 60) << c.subrole;
    EXPECT_EQ(at(Point{b.midX(), b.midY()}), *it) << c.subrole;
    EXPECT_FALSE(ax().ownedByWindowManager(*it));
    AXElement top;
    ASSERT_EQ(axCopyElement(ax(), *it, "AXWindow", top), AXError::Success);
    std::uint32_t number = 0;
    ASSERT_EQ(ax().getWindow(top, number), AXError::Success);
    EXPECT_EQ(number, w.id) << "the button's window is the client's X window";
    int pid = 0;
    EXPECT_EQ(ax().getPid(*it, pid), AXError::Success);
    EXPECT_EQ(pid, clientPid);
  }

  // Just below the menu bar lie the tabs: a tab of a tab group with three tabs, the first selected.
  const AXElement tab = at(Point{barFrame.minX() + 30, barFrame.maxY() + 14});
  EXPECT_EQ(role(tab), "AXRadioButton");
  EXPECT_EQ(text(tab, "AXSubrole"), "AXTabButton");
  AXElement group;
  ASSERT_EQ(axCopyElement(ax(), tab, "AXParent", group), AXError::Success);
  EXPECT_EQ(role(group), "AXTabGroup");
  const std::vector<AXElement> tabs = children(group, "AXTabs");
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(text(tabs[0], "AXTitle"), "First");
  EXPECT_EQ(text(tabs[2], "AXTitle"), "Third");
  AXElement selected;
  ASSERT_EQ(axCopyElement(ax(), group, "AXValue", selected), AXError::Success);
  EXPECT_EQ(selected, tabs[0]);
  double on = -1;
  ASSERT_EQ(axCopyNumber(ax(), tabs[0], "AXValue", on), AXError::Success);
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(rectContainsRect(frame(group), frame(tabs[2])));

  // Pressing the third tab selects it: the client says so, and the group's value follows.
  std::vector<std::string> actions;
  ASSERT_EQ(ax().copyActionNames(tabs[2], actions), AXError::Success);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "AXPress"), actions.end());
  ASSERT_EQ(ax().performAction(tabs[2], "AXPress"), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return output().find("tab 2") != std::string::npos; }, 5)) << output();
  EXPECT_TRUE(waitFor(
      [&] { return axCopyElement(ax(), group, "AXValue", selected) == AXError::Success && selected == tabs[2]; }, 5));
}

TEST_F(X11InWindowElements, TheMenuBarReadsWholeAndAnItemsPressRunsIt) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  startClient(260, 180);
  const AXElement bar = menuBar();
  ASSERT_TRUE(bar) << output();
  const std::vector<AXElement> titles = children(bar);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(role(titles[0]), "AXMenuBarItem");
  EXPECT_EQ(text(titles[0], "AXTitle"), "File");
  EXPECT_EQ(text(titles[1], "AXTitle"), "View");
  // A title holds one menu, which holds the items.
  const std::vector<AXElement> menus = children(titles[0]);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(role(menus[0]), "AXMenu");
  const std::vector<AXElement> items = children(menus[0]);
  ASSERT_EQ(items.size(), 3u);

  struct Case {
    const char* title;
    bool enabled;
    const char* cmdChar;  // "" none
    int modifiers;        // -1: no key equivalent
    bool checked;
  };
  const Case cases[] = {
      {"Open", true, "O", 4 | 8, false},  // Ctrl+O: Control without Command
      {"Wrap", true, "", -1, true},
      {"Unavailable", false, "", -1, false},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(role(items[i]), "AXMenuItem") << c.title;
    EXPECT_EQ(text(items[i], "AXTitle"), c.title);
    bool enabled = !c.enabled;
    EXPECT_EQ(axCopyBool(ax(), items[i], "AXEnabled", enabled), AXError::Success);
    EXPECT_EQ(enabled, c.enabled) << c.title;
    std::string cmd;
    const AXError cmdErr = axCopyString(ax(), items[i], "AXMenuItemCmdChar", cmd);
    if (*c.cmdChar) {
      EXPECT_EQ(cmdErr, AXError::Success) << c.title;
      EXPECT_EQ(cmd, c.cmdChar);
      double modifiers = -1;
      EXPECT_EQ(axCopyNumber(ax(), items[i], "AXMenuItemCmdModifiers", modifiers), AXError::Success);
      EXPECT_EQ(modifiers, c.modifiers) << c.title;
    } else {
      EXPECT_NE(cmdErr, AXError::Success) << c.title;
    }
    std::string mark;
    EXPECT_EQ(axCopyString(ax(), items[i], "AXMenuItemMarkChar", mark) == AXError::Success, c.checked) << c.title;
    if (c.checked) {
      EXPECT_EQ(mark, "\u2713");
    }
  }
  ASSERT_EQ(ax().performAction(items[0], "AXPress"), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return output().find("activated Open") != std::string::npos; }, 5)) << output();
}

TEST_F(X11InWindowElements, WithoutAtSpiOnlyTheWindowAnswersAndTheManagersButtonsAreItsOwn) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  int pid = 0;
  const xcb_window_t term = startXterm("no-atspi", "60x15+300+300", &pid);
  const auto f = x().windows.facts(term);
  ASSERT_TRUE(f);
  const Rect client = x().screens.coordinates().toAccessibility(f->clientRect);
  const AXElement hit = at(Point{client.midX(), client.midY()});
  EXPECT_EQ(role(hit), "AXWindow");
  AXElement bar;
  EXPECT_NE(axCopyElement(ax(), ax().createApplication(pid), "AXMenuBar", bar), AXError::Success);
  AXElement close;
  ASSERT_EQ(axCopyElement(ax(), hit, "AXCloseButton", close), AXError::Success);
  EXPECT_TRUE(ax().ownedByWindowManager(close)) << "openbox draws this window's buttons";
  EXPECT_FALSE(ax().ownedByWindowManager(hit));
}

TEST_F(X11InWindowElements, AStoppedClientIsGivenUpOnAfterTheElementsTimeOut) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  startClient(320, 200);
  const AXElement bar = menuBar();
  ASSERT_TRUE(bar) << output();
  ::kill(clientPid, SIGSTOP);
  ASSERT_EQ(ax().setMessagingTimeout(bar, 0.2), AXError::Success);
  std::string r;
  EXPECT_EQ(axCopyString(ax(), bar, "AXTitle", r), AXError::CannotComplete);
  ::kill(clientPid, SIGCONT);
  EXPECT_TRUE(waitFor([&] { return axCopyString(ax(), bar, "AXRole", r) == AXError::Success; }, 5));
  EXPECT_EQ(r, "AXMenuBar");
}

TEST_F(X11InWindowElements, ATopPanelAnswersAsTheMenuBar) {
  const std::string rc = dir.filePath("tint2rc").toStdString();
  std::ofstream(rc) << "panel_items = C\npanel_position = top center horizontal\npanel_size = 100% 28\n"
                       "strut_policy = follow_size\npanel_layer = top\ntime1_format = %H:%M\n";
  const int panel = spawn({"tint2", "-c", rc});
  std::optional<WindowFacts> dock;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const WindowFacts& f : x().windows.snapshot())
          if (f.pid == panel && f.isDock && f.viewable) dock = f;
        return dock.has_value();
      },
      10));
  const Rect strip = x().screens.coordinates().toAccessibility(dock->frame);
  EXPECT_EQ(strip.minY(), 0);
  AXElement hit;
  ASSERT_TRUE(waitFor(
      [&] {
        return ax().copyElementAtPosition(ax().createSystemWide(), Point{strip.midX(), strip.midY()}, hit) ==
                   AXError::Success &&
               role(hit) == "AXMenuBar";
      },
      5))
      << role(hit);
  EXPECT_EQ(frame(hit), strip);
}

}  // namespace
}  // namespace zentile_test
