// Other applications' in-window elements through AT-SPI: a real GTK client and a real Qt Widgets
// client (each a title row of buttons drawn by the client, a menu bar, three tabs) on the test's
// display with the accessibility bus the test starts; Qt names its menu titles menu items holding
// a pop-up menu, marks no tab selected and adds two hidden scroll buttons to its tab list. The hit test answers the client's own title-bar buttons and tabs in the
// platform's words, a tab's press selects it (the client says so on its output), the menu bar reads
// with titles, enabled state, key equivalents and check marks and an item's press runs it; an
// xterm (no AT-SPI) answers only as a window, the manager's buttons are the manager's, a stopped
// client is given up on after the element's time-out, and a top panel answers as the menu bar.
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/platform.h"
#include "platform/x11/x11_accessibility.h"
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
  WindowFacts startClient(int x = 200, int y = 150, bool qt = false) {
    const std::string out = dir.filePath("gtk.txt").toStdString();
    clientPid = qt ? startQtClient(std::getenv("DISPLAY"), "in-window", out, x, y)
                   : startGtkClient(std::getenv("DISPLAY"), "in-window", out, x, y);
    children_.push_back(clientPid);
    std::optional<WindowFacts> found;
    waitFor(
        [&] {
          for (const WindowFacts& f : this->x().windows.snapshot())
            if (f.pid == clientPid && f.viewable && f.frame.size.width >= 300) found = f;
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

// The same reading of either toolkit's client.
class X11InWindowToolkits : public X11InWindowElements, public ::testing::WithParamInterface<const char*> {
 protected:
  WindowFacts startToolkitClient(int x, int y) { return startClient(x, y, std::string(GetParam()) == "qt"); }
};

INSTANTIATE_TEST_SUITE_P(Toolkits, X11InWindowToolkits, ::testing::Values("gtk", "qt"));

TEST_P(X11InWindowToolkits, TheHitTestAnswersTheClientsTitleBarButtonsAndTabsInThePlatformsWords) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  const WindowFacts w = startToolkitClient(200, 150);
  ASSERT_NE(w.id, XCB_WINDOW_NONE);
  const Rect window = x().screens.coordinates().toAccessibility(w.frame);

  // The menu bar, found from the application, tells where the client's content starts.
  const AXElement bar = menuBar();
  ASSERT_TRUE(bar) << output();
  EXPECT_EQ(role(bar), "AXMenuBar");
  // A loaded client tells its elements' places from where it last heard its window is: until the
  // manager's move reaches it, they lie at the screen's corner.
  Rect barFrame;
  ASSERT_TRUE(waitFor(
      [&] {
        barFrame = frame(bar);
        return barFrame.size.width > 100 && rectContainsRect(window, barFrame);
      },
      10))
      << barFrame.origin.x << "," << barFrame.origin.y << " " << barFrame.size.width << "x" << barFrame.size.height;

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
  std::vector<AXElement> tabs = children(group, "AXTabs");
  if (std::string(GetParam()) == "qt") {
    // Qt steps its tab bar by the wheel itself: its tabs are not offered for that. Its list holds
    // two hidden scroll buttons after the tabs.
    EXPECT_TRUE(tabs.empty());
    tabs = children(group);
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(role(tabs[3]), "AXButton");
    tabs.resize(3);
  }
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

  // Each tab says whether it is the selected one.
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    ASSERT_EQ(axCopyNumber(ax(), tabs[i], "AXValue", on), AXError::Success);
    EXPECT_EQ(on, i == 0 ? 1 : 0) << i;
  }

  // Pressing the third tab selects it: the client says so, and the group's value follows.
  std::vector<std::string> actions;
  ASSERT_EQ(ax().copyActionNames(tabs[2], actions), AXError::Success);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "AXPress"), actions.end());
  ASSERT_EQ(ax().performAction(tabs[2], "AXPress"), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return output().find("tab 2") != std::string::npos; }, 5)) << output();
  EXPECT_TRUE(waitFor(
      [&] { return axCopyElement(ax(), group, "AXValue", selected) == AXError::Success && selected == tabs[2]; }, 5));
}

TEST_P(X11InWindowToolkits, TheMenuBarReadsWholeAndAnItemsPressRunsIt) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  startToolkitClient(260, 180);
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

TEST_F(X11InWindowElements, AStoppedClientHoldsUpNoQuestionToAnother) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  startClient(320, 200);
  const AXElement stoppedBar = menuBar();
  ASSERT_TRUE(stoppedBar) << output();
  const int stopped = clientPid;
  const std::string healthyOut = dir.filePath("healthy.txt").toStdString();
  const pid_t healthy = startGtkClient(std::getenv("DISPLAY"), "healthy", healthyOut, 700, 220);
  children_.push_back(healthy);
  AXElement healthyBar;
  ASSERT_TRUE(waitFor(
      [&] { return axCopyElement(ax(), ax().createApplication(healthy), "AXMenuBar", healthyBar) == AXError::Success; },
      20))
      << fileText(healthyOut);

  // A question to the stopped client, bounded far beyond this test, waits on a thread of its own.
  ::kill(stopped, SIGSTOP);
  ASSERT_EQ(ax().setMessagingTimeout(stoppedBar, 120), AXError::Success);
  std::atomic<bool> asking{false}, answered{false};
  std::thread waiting([&] {
    asking = true;
    std::string title;
    axCopyString(ax(), stoppedBar, "AXTitle", title);
    answered = true;
  });
  ASSERT_TRUE(waitFor([&] { return asking.load(); }, 5));
  // Meanwhile the healthy client answers in full.
  std::vector<AXElement> titles;
  EXPECT_EQ(axCopyElements(ax(), healthyBar, "AXChildren", titles), AXError::Success);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(text(titles[1], "AXTitle"), "View");
  EXPECT_FALSE(answered.load()) << "the stopped client's question is still waiting";
  ::kill(stopped, SIGCONT);
  waiting.join();
}

// GTK's widget factory holds its menu bar on its second page, eight levels below its window.
TEST_F(X11InWindowElements, AMenuBarFarBelowItsWindowIsFound) {
  ASSERT_GE(busPid_, 0) << "no accessibility bus";
  if (::access("/usr/bin/gtk3-widget-factory", X_OK) != 0)
    GTEST_SKIP() << "gtk3-widget-factory (Debian's gtk-3-examples) is not installed";
  const std::string display = std::getenv("DISPLAY");
  clientPid = spawnWithEnv({"/usr/bin/gtk3-widget-factory"},
                           {"DISPLAY=" + display, "GDK_BACKEND=x11", "NO_AT_BRIDGE=0", "GTK_THEME=Adwaita"},
                           dir.filePath("factory.txt").toStdString());
  children_.push_back(clientPid);
  // The test's own reader shows the second page: it presses the page switch's "Page 2".
  const std::string script = dir.filePath("page.py").toStdString();
  std::ofstream(script) << R"PY(
import sys, time, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
def press(e, depth):
    if e.get_role_name() == "radio button" and e.get_name() == "Page 2":
        return e.get_action_iface().do_action(0)
    return depth < 8 and any(press(e.get_child_at_index(i), depth + 1) for i in range(e.get_child_count()))
for attempt in range(200):
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    if any(a.get_process_id() == int(sys.argv[1]) and press(a, 0) for a in apps):
        print("pressed")
        break
    time.sleep(0.1)
)PY";
  const std::string pressed = dir.filePath("pressed.txt").toStdString();
  const pid_t reader =
      spawnWithEnv({"/usr/bin/python3", script, std::to_string(clientPid)}, {"DISPLAY=" + display}, pressed);
  ASSERT_TRUE(waitForExit(reader, 30));
  ASSERT_NE(fileText(pressed).find("pressed"), std::string::npos) << fileText(pressed);

  const AXElement bar = menuBar();
  ASSERT_TRUE(bar) << fileText(dir.filePath("factory.txt").toStdString());
  std::vector<std::string> titles;
  for (const AXElement& t : children(bar)) titles.push_back(text(t, "AXTitle"));
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Help"}));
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

// Key equivalents as the toolkits write them: GTK's "mnemonic;path;accelerator" and Qt's "Ctrl+O".
TEST(X11MenuKeyEquivalent, ReadsGtkAndQtNotations) {
  struct Case {
    const char* binding;
    const char* character;  // "" none
    int modifiers;          // -1: no key equivalent
  };
  const Case cases[] = {
      {";;<Primary>o", "O", 4 | 8},
      {"o;<Alt>f:o;<Control><Shift>s", "S", 1 | 4 | 8},
      {"Ctrl+O", "O", 4 | 8},
      {"Ctrl+Shift+S", "S", 1 | 4 | 8},
      {"Meta+Q", "Q", 0},
      {"Ctrl++", "+", 4 | 8},
      {"", "", -1},
      {"<Alt>", "", -1},
  };
  for (const Case& c : cases) {
    const platform::x11::MenuKeyEquivalent k = platform::x11::menuKeyEquivalent(c.binding);
    EXPECT_EQ(k.present, c.modifiers >= 0) << c.binding;
    if (c.modifiers < 0) continue;
    EXPECT_EQ(k.character, c.character) << c.binding;
    EXPECT_EQ(k.modifiers, c.modifiers) << c.binding;
  }
  // A named key: no character, a virtual key.
  const platform::x11::MenuKeyEquivalent del = platform::x11::menuKeyEquivalent("Ctrl+Del");
  EXPECT_TRUE(del.present);
  EXPECT_TRUE(del.character.empty());
  EXPECT_TRUE(del.virtualKey.has_value());
}

}  // namespace
}  // namespace zentile_test
