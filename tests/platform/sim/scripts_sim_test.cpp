// The simulated scripts and permissions: Apple-events permission states met by scripts, scripted
// results, child processes by argument vector, workflows, login items and the privacy prompts.
#include <gmock/gmock.h>

#include "platform/permissions.h"
#include "platform/scripts.h"
#include "platform/sim/sim_areas.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class ScriptsTest : public TwoDisplaysDockBottom {
 protected:
  sim::SimScripts& ss() { return sim::simScripts(desk()); }
  sim::SimPermissions& sp() { return sim::simPermissions(desk()); }
};

TEST_F(ScriptsTest, ScriptsMeetTheAppleEventsPermissionOfTheirTarget) {
  const std::string source = "tell application \"Beta\" to get name of front window";
  ScriptResult name;
  name.ok = true;
  name.result = "Beta 1";
  ss().scriptSource("get name of front window", name);
  struct Case {
    const char* name;
    std::optional<bool> stored;  // nothing: not yet asked
    bool userGrants;             // the answer when asked
    bool ok;
    int errorNumber;
    bool asked;
  } cases[] = {
      {"granted before", true, false, true, 0, false},
      {"refused before", false, true, false, -1743, false},
      {"asked now, granted", std::nullopt, true, true, 0, true},
      {"asked now, refused", std::nullopt, false, false, -1743, true},
  };
  for (const auto& c : cases) {
    sp().setAppleEventsPermission("com.example.Beta", c.stored);
    sp().setAppleEventsConsentAnswer("com.example.Beta", c.userGrants);
    const int promptsBefore = sp().appleEventsPromptCount();
    const ScriptResult r = scripts().runAppleScript(source);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.errorNumber, c.errorNumber) << c.name;
    if (c.ok) {
      EXPECT_EQ(r.result, "Beta 1") << c.name;
    }
    EXPECT_EQ(sp().appleEventsPromptCount() - promptsBefore, c.asked ? 1 : 0) << c.name;
    // The answer given is kept: the next run does not ask again.
    EXPECT_EQ(sp().storedAppleEventsPermission("com.example.Beta"), std::optional<bool>(c.ok)) << c.name;
  }
}

TEST_F(ScriptsTest, PermissionCheckWithoutAsking) {
  EXPECT_EQ(permissions().appleEventsPermission("com.example.Gamma", false),
            AppleEventsPermission::WouldRequireUserConsent);
  EXPECT_EQ(sp().appleEventsPromptCount(), 0);
  EXPECT_EQ(permissions().appleEventsPermission("com.example.Gamma", true), AppleEventsPermission::Granted);
  EXPECT_EQ(permissions().appleEventsPermission("com.example.Nowhere", true), AppleEventsPermission::TargetNotRunning);
}

TEST_F(ScriptsTest, CompileErrorsUnknownTargetsAndUnavailableScripts) {
  ScriptResult syntax;
  syntax.errorNumber = -2741;
  syntax.errorMessage = "Expected end of line";
  ss().scriptCompileError("tell tell", syntax);
  EXPECT_EQ(scripts().compileAppleScript("tell tell").errorNumber, -2741);
  EXPECT_EQ(scripts().runAppleScript("tell tell").errorNumber, -2741);
  EXPECT_EQ(scripts().runAppleScript("tell application \"Nobody\" to quit").errorNumber, -1728);
  EXPECT_EQ(ss().scriptTargets("tell application id \"com.a\" to x\ntell application \"Say \\\"Hi\\\"\" to y"),
            (std::vector<std::string>{"id:com.a", "Say \"Hi\""}));

  ss().setScriptsAvailable(false);
  EXPECT_EQ(scripts().runAppleScript("return 1").errorMessage, "not available on this system");
}

TEST_F(ScriptsTest, ChildProcessesByArgumentVector) {
  ProcessResult fails;
  fails.started = true;
  fails.exitCode = 1;
  ss().scriptProcess("/usr/bin/false", fails, 0.5);
  std::vector<int> exits;
  auto keep = [&](const ProcessResult& r) { exits.push_back(r.started ? r.exitCode : -100); };
  scripts().runProcess({"/usr/bin/false", "a b"}, keep);
  scripts().runProcess({"/usr/bin/true"}, keep);
  scripts().runProcess({}, keep);
  rt.drain();
  EXPECT_THAT(exits, ElementsAre(0, -100));
  rt.advance(0.5);
  EXPECT_THAT(exits, ElementsAre(0, -100, 1));
  EXPECT_EQ(ss().ranProcesses().at(0), (std::vector<std::string>{"/usr/bin/false", "a b"}));
  EXPECT_EQ(log().texts({sim::LogKind::Launch}).at(0), "run /usr/bin/false 'a b'");
}

TEST_F(ScriptsTest, WorkflowsAndLoginItems) {
  sim::simWorkspace(desk()).addFile("/Users/user/Library/Services/Tidy.workflow", true);
  std::vector<WorkflowResult> results;
  auto keep = [&](const WorkflowResult& r) { results.push_back(r); };
  WorkflowResult broke;
  broke.errorMessage = "broke";
  ss().scriptWorkflow("/w/Fails.workflow", broke, 1.0);
  scripts().runWorkflow("/w/Fails.workflow", {"/a"}, keep);
  scripts().runWorkflow("/Users/user/Library/Services/Tidy.workflow", {}, keep);
  scripts().runWorkflow("/w/Missing.workflow", {}, keep);
  rt.advance(1.0);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_FALSE(results[1].ok);
  EXPECT_EQ(results[2].errorMessage, "broke");

  EXPECT_TRUE(scripts().addLoginItem("/Applications/Zentile.app"));
  EXPECT_TRUE(scripts().addLoginItem("/Applications/Zentile.app"));
  EXPECT_EQ(scripts().loginItems().size(), 1u);
  EXPECT_TRUE(scripts().removeLoginItem("/Applications/Zentile.app"));
  EXPECT_FALSE(scripts().removeLoginItem("/Applications/Zentile.app"));
}

TEST_F(ScriptsTest, PrivacyPromptsAndSettings) {
  desk().setTrusted(false);
  desk().setScreenRecordingAllowed(false);
  EXPECT_FALSE(permissions().accessibilityTrusted(false));
  EXPECT_EQ(sp().accessibilityPromptCount(), 0);
  EXPECT_FALSE(permissions().accessibilityTrusted(true));
  EXPECT_EQ(sp().accessibilityPromptCount(), 1);

  EXPECT_FALSE(permissions().requestScreenRecording());
  EXPECT_FALSE(permissions().requestScreenRecording());
  EXPECT_EQ(sp().screenRecordingPromptCount(), 1) << "the system asks once";
  EXPECT_FALSE(permissions().probeScreenRecording());
  desk().setScreenRecordingAllowed(true);
  EXPECT_TRUE(permissions().screenRecordingPreflight());

  EXPECT_TRUE(permissions().openPrivacySettings(PrivacyPane::Accessibility));
  EXPECT_THAT(sim::simWorkspace(desk()).openedURLs(),
              ElementsAre("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
}

}  // namespace
