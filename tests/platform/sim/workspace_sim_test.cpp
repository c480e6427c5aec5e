// The simulated workspace: activation, hiding and termination (refused or accepted), launches and
// opened files with scripted results, the workspace notifications and the file set.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "platform/sim/sim_areas.h"
#include "platform/workspace.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class WorkspaceTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    const WorkspaceNotification all[] = {WorkspaceNotification::WillLaunchApplication,
                                         WorkspaceNotification::DidLaunchApplication,
                                         WorkspaceNotification::DidTerminateApplication,
                                         WorkspaceNotification::DidActivateApplication,
                                         WorkspaceNotification::DidDeactivateApplication,
                                         WorkspaceNotification::DidHideApplication,
                                         WorkspaceNotification::DidUnhideApplication,
                                         WorkspaceNotification::ActiveSpaceDidChange,
                                         WorkspaceNotification::DidWake};
    for (auto n : all)
      workspace().addObserver(n, [this](const WorkspaceEvent& e) {
        std::string s = workspaceNotificationName(e.notification);
        s = s.substr(11, s.size() - 11 - 12);  // "DidActivateApplication"
        if (e.application) s += " " + e.application->localizedName + (e.application->terminated ? " (terminated)" : "");
        seen.push_back(s);
      });
  }
  sim::SimWorkspace& ws() { return sim::simWorkspace(desk()); }
  std::vector<std::string> seen;
};

TEST_F(WorkspaceTest, ActivationNotifiesOnTheMainQueueAndCanBeRefused) {
  EXPECT_TRUE(workspace().activate(beta, true));
  EXPECT_TRUE(seen.empty()) << "delivered on the main queue, not during the call";
  rt.drain();
  EXPECT_THAT(seen, ElementsAre("DidDeactivateApplication Alpha", "DidActivateApplication Beta"));
  EXPECT_EQ(workspace().frontmostApplication()->pid, beta);
  EXPECT_EQ(workspace().frontmostApplicationPid(), beta);
  EXPECT_TRUE(workspace().runningApplication(beta)->active);
  EXPECT_FALSE(workspace().runningApplication(alpha)->active);

  seen.clear();
  sim::Behaviour stubborn;
  stubborn.refuseActivation = true;
  desk().setBehaviour(gamma, stubborn);
  EXPECT_FALSE(workspace().activate(gamma, true));
  rt.drain();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(workspace().frontmostApplication()->pid, beta);
  EXPECT_EQ(workspace().frontmostApplicationPid(), beta) << "a refused activation leaves the front";
}

// A clock whose window takes no focus: raised it comes to the front while the focus and the
// frontmost application stay; its application is never made frontmost; "AXFocused" and "AXMain"
// are not settable on it, as they are on a window that takes the focus.
TEST_F(WorkspaceTest, AWindowThatTakesNoFocusIsRaisedWithoutTheFocus) {
  sim::WindowSpec face{"Clock", Rect{700, 100, 160, 160}};
  face.takesFocus = false;
  const int clock = desk().addApp({"Clock", {}, {}, ActivationPolicy::Regular, {}, {face}});
  ASSERT_TRUE(workspace().activate(beta, true));
  rt.drain();
  const WindowNumber number = desk().windowsOf(clock).front();
  const AXElement element = desk().windowElement(number);
  const AXElement betaWindow = desk().windowElement(desk().windowsOf(beta).front());
  for (const char* attribute : {"AXFocused", "AXMain"}) {
    bool settable = true;
    EXPECT_EQ(accessibility().isAttributeSettable(element, attribute, settable), AXError::Success);
    EXPECT_FALSE(settable) << attribute;
    EXPECT_EQ(accessibility().isAttributeSettable(betaWindow, attribute, settable), AXError::Success);
    EXPECT_TRUE(settable) << attribute;
  }
  EXPECT_EQ(accessibility().performAction(element, "AXRaise"), AXError::Success);
  for (const sim::Window& w : desk().stack()) {
    if (w.layer != 0 || w.desktopElement) continue;
    EXPECT_EQ(w.number, number) << "in front of the normal windows";
    break;
  }
  EXPECT_FALSE(desk().app(clock)->focusedWindow);
  EXPECT_FALSE(workspace().activate(clock, true));
  rt.drain();
  EXPECT_EQ(workspace().frontmostApplication()->pid, beta);
}

TEST_F(WorkspaceTest, HideRefusedOrAcceptedAndHideOthers) {
  ws().setHideRefused(beta, true);
  EXPECT_FALSE(workspace().hide(beta));
  EXPECT_FALSE(workspace().runningApplication(beta)->hidden);

  EXPECT_TRUE(workspace().hideOtherApplications(gamma));
  rt.drain();
  EXPECT_TRUE(workspace().runningApplication(alpha)->hidden);
  EXPECT_FALSE(workspace().runningApplication(beta)->hidden) << "refuses to hide";
  EXPECT_FALSE(workspace().runningApplication(gamma)->hidden);
  EXPECT_THAT(seen, ::testing::Contains("DidHideApplication Alpha"));

  workspace().unhideAllApplications();
  EXPECT_FALSE(workspace().runningApplication(alpha)->hidden);
  EXPECT_FALSE(workspace().hide(99999)) << "no such process";
}

TEST_F(WorkspaceTest, ARunningApplicationIsRecordedAsStartedFromItsBundleWithItsUsage) {
  const auto record = workspace().launchRecord(alpha);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->program, workspace().runningApplication(alpha)->bundlePath);
  EXPECT_TRUE(record->arguments.empty());
  ws().setProcessUsage(alpha, {12.5, 2048});
  ws().setProcessUsage(beta, {1, 100});
  EXPECT_EQ(workspace().processUsage().at(alpha), (platform::ProcessUsage{12.5, 2048}));
  EXPECT_TRUE(workspace().terminate(beta));
  EXPECT_FALSE(workspace().launchRecord(beta).has_value()) << "gone";
  EXPECT_EQ(workspace().processUsage().count(beta), 0u);
  EXPECT_THAT(workspace().applicationFolders(), ElementsAre("/Applications", "/System/Applications"));
}

TEST_F(WorkspaceTest, AnApplicationsHiddenAttributeIsTheWorkspacesHiding) {
  auto& ax = accessibility();
  EXPECT_EQ(ax.setAttributeValue(ax.createApplication(alpha), "AXHidden", AXValue(true)), AXError::Success);
  EXPECT_TRUE(workspace().runningApplication(alpha)->hidden);
  EXPECT_EQ(ax.setAttributeValue(ax.createApplication(alpha), "AXHidden", AXValue(false)), AXError::Success);
  EXPECT_FALSE(workspace().runningApplication(alpha)->hidden);
  // An application that refuses the workspace refuses the attribute.
  ws().setHideRefused(beta, true);
  EXPECT_EQ(ax.setAttributeValue(ax.createApplication(beta), "AXHidden", AXValue(true)), AXError::CannotComplete);
  EXPECT_FALSE(workspace().runningApplication(beta)->hidden);
  rt.drain();
  EXPECT_THAT(seen, ::testing::Contains("DidHideApplication Alpha"));
}

TEST_F(WorkspaceTest, TerminateAndForceTerminate) {
  ws().setTerminationRefused(beta, true);
  EXPECT_FALSE(workspace().terminate(beta));
  EXPECT_TRUE(workspace().runningApplication(beta).has_value());

  ws().setForceTerminationRefused(gamma, true);
  EXPECT_FALSE(workspace().forceTerminate(gamma));

  EXPECT_TRUE(workspace().forceTerminate(beta));
  EXPECT_FALSE(workspace().runningApplication(beta).has_value());
  EXPECT_FALSE(workspace().terminate(beta)) << "already gone";
  rt.drain();
  EXPECT_THAT(seen, ElementsAre("DidTerminateApplication Beta (terminated)"));
  for (const auto& a : workspace().runningApplications()) EXPECT_NE(a.pid, beta);
}

TEST_F(WorkspaceTest, LaunchOfAnInstalledApplication) {
  sim::AppSpec notes;
  notes.name = "Notes";
  notes.bundleIdentifier = "com.example.notes";
  ws().installApplication(notes);
  EXPECT_EQ(workspace().applicationPathForBundleIdentifier("com.example.notes"), "/Applications/Notes.app");
  EXPECT_TRUE(workspace().runningApplications("com.example.notes").empty());

  std::optional<LaunchResult> result;
  workspace().launchApplication("/Applications/Notes.app", {}, [&](const LaunchResult& r) { result = r; });
  EXPECT_FALSE(result) << "the completion runs on the main queue";
  rt.drain();
  ASSERT_TRUE(result && result->ok);
  EXPECT_EQ(workspace().frontmostApplication()->localizedName, "Notes");
  EXPECT_EQ(workspace().runningApplications("com.example.notes").at(0).pid, result->pid);
  EXPECT_THAT(seen, ElementsAre("WillLaunchApplication", "DidLaunchApplication Notes", "DidDeactivateApplication Alpha",
                                "DidActivateApplication Notes"));

  // A second launch finds the running one.
  std::optional<LaunchResult> again;
  LaunchOptions quiet;
  quiet.activate = false;
  workspace().launchApplication("/Applications/Notes.app", quiet, [&](const LaunchResult& r) { again = r; });
  rt.drain();
  EXPECT_EQ(again->pid, result->pid);
  EXPECT_EQ(workspace().runningApplications("com.example.notes").size(), 1u);
}

TEST_F(WorkspaceTest, ScriptedLaunchResults) {
  sim::AppSpec slow;
  slow.name = "Slow";
  ws().installApplication(slow);
  sim::AppSpec broken;
  broken.name = "Broken";
  ws().installApplication(broken);
  ws().scriptLaunch("/Applications/Slow.app", {false, "", 2.0});
  ws().scriptLaunch("/Applications/Broken.app", {true, "damaged", 0});

  std::vector<LaunchResult> results;
  auto keep = [&](const LaunchResult& r) { results.push_back(r); };
  workspace().launchApplication("/Applications/Slow.app", {}, keep);
  workspace().launchApplication("/Applications/Broken.app", {}, keep);
  workspace().launchApplication("/Applications/Missing.app", {}, keep);
  rt.drain();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].error, "damaged");
  EXPECT_FALSE(results[1].ok);
  EXPECT_THAT(results[1].error, ::testing::HasSubstr("Missing"));
  EXPECT_TRUE(workspace().runningApplications("com.example.Slow").empty()) << "still starting";

  rt.advance(2.0);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2].ok);
  EXPECT_EQ(workspace().runningApplications("com.example.Slow").size(), 1u);
  EXPECT_TRUE(workspace().runningApplications("com.example.Broken").empty());
}

TEST_F(WorkspaceTest, OpenFilesWithTheDefaultApplication) {
  sim::AppSpec preview;
  preview.name = "Preview";
  ws().installApplication(preview);
  ws().setDefaultApplication("pdf", "/Applications/Preview.app");
  ws().addFile("/Users/user/Documents/a.pdf");
  ws().addFile("/Users/user/Documents/b.txt");

  std::vector<LaunchResult> results;
  auto keep = [&](const LaunchResult& r) { results.push_back(r); };
  workspace().openFiles({"/Users/user/Documents/a.pdf"}, "", {}, keep);
  workspace().openFiles({"/Users/user/Documents/b.txt"}, "", {}, keep);
  workspace().openFiles({"/Users/user/Documents/gone.pdf"}, "", {}, keep);
  rt.drain();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(workspace().runningApplication(results[0].pid)->localizedName, "Preview");
  EXPECT_FALSE(results[1].ok) << "no application for .txt";
  EXPECT_FALSE(results[2].ok) << "no such file";
  EXPECT_THAT(log().texts({sim::LogKind::Launch}),
              ::testing::Contains("open /Users/user/Documents/a.pdf with Preview"));
}

TEST_F(WorkspaceTest, FileSetAndHomeFolder) {
  ws().addFile("/Users/user/Library/Scripts/a.scpt");
  ws().addFile("/Volumes/Data", true, "Data Disk");
  struct Case {
    const char* path;
    bool exists, folder;
  } cases[] = {
      {"/Users/user/Library/Scripts/a.scpt", true, false},
      {"/Users/user/Library/Scripts", true, true},   // implied by the file in it
      {"/Users/user/Library/Scripts/", true, true},  // a trailing slash names the same folder
      {"/Users/user/Library/Script", false, false},  // a prefix of a name is not a folder
      {"/Applications/Alpha.app", true, true},       // a running application's bundle
      {"/Users/user", true, true},
      {"/Volumes/Data", true, true},
      {"", false, false},
  };
  for (const auto& c : cases) {
    bool folder = !c.folder;
    EXPECT_EQ(workspace().fileExists(c.path, &folder), c.exists) << c.path;
    if (c.exists) {
      EXPECT_EQ(folder, c.folder) << c.path;
    }
  }
  EXPECT_EQ(workspace().displayNameAtPath("/Volumes/Data"), "Data Disk");
  EXPECT_EQ(workspace().displayNameAtPath("/Applications/Alpha.app"), "Alpha");
  EXPECT_EQ(workspace().displayNameAtPath("/tmp/none.txt"), "none.txt");
  EXPECT_FALSE(workspace().iconForFile("/tmp/none.txt").isNull());

  ws().setHomeDirectory("/home/tester/");
  EXPECT_EQ(workspace().homeDirectory(), "/home/tester");
  EXPECT_EQ(abbreviateWithTilde("/home/tester/Apps/A.app", workspace().homeDirectory()), "~/Apps/A.app");
}

TEST_F(WorkspaceTest, SpaceChangeAndWakeNotifications) {
  desk().addSpace(0);
  desk().switchToSpace(0, 1);
  ws().postNotification(WorkspaceNotification::DidWake);
  rt.drain();
  EXPECT_THAT(seen, ElementsAre("DidWake"));
  rt.advance(1);
  EXPECT_THAT(seen, ElementsAre("DidWake", "ActiveSpaceDidChange"));
}

TEST_F(WorkspaceTest, RemovedObserverHearsNothingQueued) {
  int heard = 0;
  const int token =
      workspace().addObserver(WorkspaceNotification::DidHideApplication, [&](const WorkspaceEvent&) { ++heard; });
  workspace().hide(beta);
  workspace().removeObserver(token);
  rt.drain();
  EXPECT_EQ(heard, 0);
}

}  // namespace

TEST_F(WorkspaceTest, FileViewerRequestsAreRecordedAsFinders) {
  EXPECT_FALSE(workspace().activateFileViewerSelectingFiles({}));
  EXPECT_TRUE(workspace().activateFileViewerSelectingFiles({"/Users/user/My Files/a b.txt"}));
  EXPECT_EQ(ws().fileViewerSelections(), (std::vector<std::vector<std::string>>{{"/Users/user/My Files/a b.txt"}}));
  EXPECT_THAT(log().texts({sim::LogKind::Launch}), ElementsAre("show in file viewer /Users/user/My Files/a b.txt"));
}

namespace {

class ProgramFilesSimTest : public TwoDisplaysDockBottom {};

TEST_F(ProgramFilesSimTest, OnlyARegularFileMarkedAsAProgramIsExecutable) {
  auto& ws = sim::simWorkspace(desk());
  ws.addExecutableFile("/usr/local/bin/tidy");
  ws.addFile("/home/ana/notes.txt");
  ws.addFile("/home/ana/Tools", true);
  EXPECT_TRUE(workspace().isExecutableFile("/usr/local/bin/tidy"));
  EXPECT_FALSE(workspace().isExecutableFile("/home/ana/notes.txt"));
  EXPECT_FALSE(workspace().isExecutableFile("/home/ana/Tools"));
  EXPECT_FALSE(workspace().isExecutableFile("/usr/local/bin/missing"));
  ws.removeFile("/usr/local/bin/tidy");
  EXPECT_FALSE(workspace().isExecutableFile("/usr/local/bin/tidy"));
}

}  // namespace
