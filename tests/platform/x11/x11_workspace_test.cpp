// Notices synthesised from X events: workspace notifications when an application starts and exits,
// accessibility observers on a real window; and what the areas X11 lacks answer.
#include "platform/accessibility.h"
#include "platform/dock.h"
#include "platform/permissions.h"
#include "platform/scripts.h"
#include "platform/system_info.h"
#include "platform/workspace.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11Notices : public X11Test {};

TEST_F(X11Notices, WorkspaceNotificationsWhenAnApplicationStartsAndExits) {
  auto& ws = platform::workspace();
  std::vector<std::pair<WorkspaceNotification, int>> seen;
  std::vector<int> tokens;
  for (auto n : {WorkspaceNotification::DidLaunchApplication, WorkspaceNotification::DidTerminateApplication,
                 WorkspaceNotification::DidActivateApplication}) {
    tokens.push_back(ws.addObserver(n, [&seen, n](const WorkspaceEvent& e) {
      seen.emplace_back(n, e.application ? e.application->pid : 0);
    }));
  }
  int pid = 0;
  ASSERT_TRUE(startXterm("Zentile notices", "40x10+100+100", &pid));
  auto saw = [&](WorkspaceNotification n) {
    return std::find(seen.begin(), seen.end(), std::make_pair(n, pid)) != seen.end();
  };
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidLaunchApplication); }));
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidActivateApplication); }));

  ASSERT_TRUE(ws.runningApplication(pid));

  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidTerminateApplication); }));
  EXPECT_FALSE(ws.runningApplication(pid));
  for (int t : tokens) ws.removeObserver(t);
}

TEST_F(X11Notices, ObserverDeliversMiniaturiseAndDestroyAndRefusesBadAdds) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile observed", "40x10+100+100", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  const AXElement window = makeElement(ElementKind::Window, w, pid);

  std::vector<std::pair<AXElement, std::string>> seen;
  std::shared_ptr<AXObserver> observer;
  ASSERT_EQ(ax.createObserver(pid, [&](const AXElement& e, const std::string& n) { seen.emplace_back(e, n); }, observer),
            AXError::Success);
  EXPECT_EQ(observer->addNotification(app, "AXWindowMiniaturized"), AXError::Success);
  EXPECT_EQ(observer->addNotification(app, "AXWindowMiniaturized"), AXError::NotificationAlreadyRegistered);
  EXPECT_EQ(observer->addNotification(app, "AXNoSuchNotification"), AXError::NotificationUnsupported);
  EXPECT_EQ(observer->addNotification(makeElement(ElementKind::Window, 0x7ffffff0, pid), "AXUIElementDestroyed"),
            AXError::InvalidUIElement);
  EXPECT_EQ(observer->addNotification(window, "AXUIElementDestroyed"), AXError::Success);

  ASSERT_EQ(ax.setAttributeValue(window, "AXMinimized", true), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return !seen.empty(); }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], std::make_pair(window, std::string("AXWindowMiniaturized")));

  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] {
    return std::find(seen.begin(), seen.end(), std::make_pair(window, std::string("AXUIElementDestroyed"))) != seen.end();
  }));
  std::string title;
  EXPECT_EQ(axCopyString(ax, window, "AXTitle", title), AXError::InvalidUIElement);
}

TEST_F(X11Notices, WhatX11LacksAnswersAsAFeatureThatIsOff) {
  auto& dock = platform::dock();
  EXPECT_FALSE(dock.present());
  EXPECT_FALSE(dock.setAutoHideEnabled(true));
  EXPECT_FALSE(dock.autoHideEnabled());
  EXPECT_EQ(dock.dockRect(), Rect());
  EXPECT_FALSE(dock.stageManagerEnabled());
  EXPECT_FALSE(dock.missionControlActive());

  const ScriptResult script = platform::scripts().runAppleScript("tell application \"Finder\" to activate");
  EXPECT_FALSE(script.ok);
  EXPECT_EQ(script.errorMessage, "not available on this system");

  EXPECT_EQ(platform::systemInfo().systemVersion(), (SystemVersion{13, 0, 0}));
  EXPECT_TRUE(platform::permissions().accessibilityTrusted(false));
  EXPECT_TRUE(platform::permissions().screenRecordingPreflight());

  // Another application's menu bar is not there to read.
  int pid = 0;
  ASSERT_TRUE(startXterm("Zentile menu", "40x10+100+100", &pid));
  AXElement menuBar;
  EXPECT_NE(axCopyElement(platform::accessibility(), platform::accessibility().createApplication(pid), "AXMenuBar", menuBar),
            AXError::Success);
}

TEST_F(X11Notices, ChildProcessesRunFromAnArgumentVector) {
  std::optional<ProcessResult> result;
  // The argument reaches the child as one word, quotes and all: there is no shell in between.
  platform::scripts().runProcess({"printf", "%s", "a \"b\" $HOME"}, [&](const ProcessResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_TRUE(result->started);
  EXPECT_EQ(result->exitCode, 0);
  EXPECT_EQ(result->standardOutput, "a \"b\" $HOME");

  result.reset();
  platform::scripts().runProcess({"/nonexistent/program"}, [&](const ProcessResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->started);
}

}  // namespace
}  // namespace zentile_test
