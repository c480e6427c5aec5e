// The AppleScript runner on the simulated desktop: the script text it builds, the once-per-target
// permission check with its three answers, the error path where scripts are not available, and
// strictly one run at a time across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/model/apple_script_runner.h"
#include "platform/sim/sim_areas.h"
#include "tests/core/model/model_fixture.h"

namespace model_test {
namespace {

using platform::Rect;
using platform::sim::LogKind;

TEST(AppleScriptText, TimeOutWrapsTheSourceAndLiteralsAreEscaped) {
  const std::string src = "tell application \"Finder\" to count windows\n";
  EXPECT_EQ(core::appleScriptSourceWithTimeout(src, 0), src);
  EXPECT_EQ(core::appleScriptSourceWithTimeout(src, -3), src);
  EXPECT_EQ(core::appleScriptSourceWithTimeout(src, 5), "with timeout of 5 seconds \n" + src + "end timeout \n");

  struct Case {
    std::string text, literal;
  } cases[] = {
      {"Report", "\"Report\""},
      {"Report\" & (do shell script \"rm -rf ~\") & \"", "\"Report\\\" & (do shell script \\\"rm -rf ~\\\") & \\\"\""},
      {"C:\\temp\nnext\ttab", "\"C:\\\\temp\\nnext\\ttab\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(core::appleScriptStringLiteral(c.text), c.literal) << c.text;
}

class AppleScriptRunnerTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    desk().setSystemVersion({13, 0, 0});
    scene().primary(1440, 900).app("Mail", {{"Inbox", Rect(100, 100, 800, 600)}});
    make();
  }
  platform::sim::SimPermissions& permissions() { return platform::sim::simPermissions(desk()); }
  platform::sim::SimScripts& scripts() { return platform::sim::simScripts(desk()); }
  std::optional<std::string> run(const std::string& source, bool* error) {
    *error = true;
    return model->appleScript(source, 0, error, &mail);
  }
  std::string mail = "com.example.Mail";
  std::string source = "tell application id \"com.example.Mail\" to count windows";
};

TEST_F(AppleScriptRunnerTest, AGrantedTargetRunsAndClearsTheErrorFlag) {
  permissions().setAppleEventsPermission(mail, true);
  platform::ScriptResult answer;
  answer.ok = true;
  answer.result = "1";
  scripts().scriptSource("count windows", answer);
  bool error = true;
  EXPECT_EQ(run(source, &error), "1");
  EXPECT_FALSE(error);
}

TEST_F(AppleScriptRunnerTest, ARefusedTargetFailsOnceAndIsNotCheckedAgain) {
  permissions().setAppleEventsPermission(mail, false);
  bool error = true;
  EXPECT_FALSE(run(source, &error));
  EXPECT_TRUE(error);
  EXPECT_TRUE(scripts().ranScripts().empty());

  // Checked once per run of Zentile: the second script goes to the system, which refuses it.
  EXPECT_FALSE(run(source, &error));
  EXPECT_TRUE(error);
  EXPECT_EQ(scripts().ranScripts(), (std::vector<std::string>{source}));
  EXPECT_EQ(permissions().appleEventsPromptCount(), 0);
}

TEST_F(AppleScriptRunnerTest, AnUnaskedTargetClosesLargePanelsThenPromptsAndTheCallStillFails) {
  FakeWindow big, small, low, clickThrough;
  for (FakeWindow* w : {&big, &small, &low, &clickThrough}) {
    w->visible = true;
    w->windowLevel = 20;
    w->rect = Rect(0, 0, 400, 300);
  }
  small.rect = Rect(0, 0, 49, 300);
  low.windowLevel = 8;
  clickThrough.ignoresMouse = true;
  ownWindows = {&small, &big, &low, &clickThrough};
  permissions().setAppleEventsConsentAnswer(mail, true);

  bool error = true;
  EXPECT_FALSE(run(source, &error));
  EXPECT_TRUE(error);
  EXPECT_EQ(big.closes, 0);  // on the main queue, after the call returned
  EXPECT_EQ(permissions().appleEventsPromptCount(), 0);
  rt.drain();
  EXPECT_EQ(big.closes, 1);
  EXPECT_EQ(small.closes + low.closes + clickThrough.closes, 0);
  EXPECT_EQ(permissions().appleEventsPromptCount(), 1);
  EXPECT_EQ(permissions().storedAppleEventsPermission(mail), std::optional<bool>(true));

  EXPECT_TRUE(run(source, &error));
  EXPECT_FALSE(error);
}

TEST_F(AppleScriptRunnerTest, NoCheckBeforeMacOS1014AndNoneWithoutATarget) {
  permissions().setAppleEventsPermission(mail, false);
  desk().setSystemVersion({10, 13, 6});
  MyMethod::startUpSystemVersionAndMetrics();
  bool error = true;
  run(source, &error);
  EXPECT_EQ(scripts().ranScripts().size(), 1u);  // went straight to the system
  error = true;
  EXPECT_TRUE(model->appleScript("return 1", 0, &error, nullptr));
  EXPECT_FALSE(error);
}

TEST_F(AppleScriptRunnerTest, WhereScriptsAreNotAvailableCallersGetTheirErrorPath) {
  permissions().setAppleEventsPermission(mail, true);
  scripts().setScriptsAvailable(false);
  bool error = true;
  EXPECT_FALSE(run(source, &error));
  EXPECT_TRUE(error);
  EXPECT_FALSE(model->appleScript("return 1", 3, &error, nullptr));
  EXPECT_TRUE(error);
}

TEST_F(AppleScriptRunnerTest, ScriptsRunOneAtATimeAcrossThreads) {
  permissions().setAppleEventsPermission(mail, true);
  std::atomic<int> running{0}, most{0};
  log().setAppendListener([&](const platform::sim::LogEntry& e) {
    if (e.kind != LogKind::Other || e.text.rfind("run script", 0) != 0) return;
    const int now = ++running;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {}
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --running;
  });
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        bool error = true;
        model->appleScript(source, 0, &error, &mail);
      }
    });
  }
  for (auto& c : callers) c.join();
  log().setAppendListener(nullptr);
  EXPECT_EQ(scripts().ranScripts().size(), 20u);
  EXPECT_EQ(most.load(), 1);
}

}  // namespace
}  // namespace model_test
