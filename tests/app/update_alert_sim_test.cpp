// The update alert: when the start-up check runs, what the alert says, the release page it opens,
// the version it is told to skip, and the next window's application taking the focus back after it.
#include "app/panels/update_alert.h"
#include "tests/app/app_delegate_fixture.h"

namespace app_test {
namespace {

using platform::PlistValue;

class UpdateAlertTest : public AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    core::setLocalizationTable({
        {"updateAlertMessageFormatString_OrvanAppDelegate", "Zentile %@ is available"},
        {"updateAlertInformativeFormatString_OrvanAppDelegate", "You are using Zentile %@."},
        {"updateAlertOpenPageString_OrvanAppDelegate", "Open Release Page"},
        {"updateAlertLaterString_OrvanAppDelegate", "Later"},
        {"updateAlertSkipVersionString_OrvanAppDelegate", "Skip this version"},
    });
  }
  void TearDown() override {
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
};

TEST_F(UpdateAlertTest, TheFeedIsReadOnlyWhenSwitchedOnWithAnAddress) {
  struct Case {
    std::optional<bool> on;
    std::optional<std::string> feed;
    std::string expected;
  } cases[] = {
      {std::nullopt, "https://example.org/feed.json", ""},
      {false, "https://example.org/feed.json", ""},
      {true, std::nullopt, ""},
      {true, "https://example.org/feed.json", "https://example.org/feed.json"},
  };
  for (const auto& c : cases) {
    store->remove(app::kCheckForUpdatesKey);
    store->remove(app::kUpdateFeedURLKey);
    if (c.on) store->set(app::kCheckForUpdatesKey, PlistValue::boolean(*c.on));
    if (c.feed) store->set(app::kUpdateFeedURLKey, PlistValue::string(*c.feed));
    EXPECT_EQ(app::updateFeedToCheck(*store), c.expected);
  }
}

TEST_F(UpdateAlertTest, TheAlertOpensThePageOrSkipsTheVersionAndHandsTheFocusOn) {
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  auto& d = make();
  d.applicationDidFinishLaunching();
  std::vector<double> activations;
  const double start = rt.uptime();
  d.activateNextWindowAppHandler = [&](std::int32_t pid, bool, int) {
    EXPECT_EQ(pid, platform::sim::SimDesktop::kOwnPid);
    activations.push_back(rt.uptime() - start);
  };
  rt.drain();
  const app::ReleaseInfo release{"1.4.2", "https://example.org/releases/1.4.2"};

  // "Open Release Page".
  ui().scriptAlert({{platform::kAlertFirstButtonReturn, false}, 0});
  d.presentUpdateAlert(release, "1.0");
  ASSERT_EQ(ui().alerts().size(), 1u);
  const platform::AlertRequest shown = ui().alerts()[0];
  EXPECT_EQ(shown.messageText, "Zentile 1.4.2 is available");
  EXPECT_EQ(shown.informativeText, "You are using Zentile 1.0.");
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Open Release Page", "Later"}));
  EXPECT_EQ(shown.suppressionTitle, "Skip this version");
  EXPECT_EQ(workspace().openedURLs(), std::vector<std::string>{release.url});
  rt.runFor(1);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_NEAR(activations[0], 0.1, 1e-9);

  // "Later" with the box ticked: the version is skipped from now on, nothing opened.
  ui().scriptAlert({{platform::kAlertFirstButtonReturn + 1, true}, 0});
  d.presentUpdateAlert(release, "1.0");
  EXPECT_EQ(store->object(app::kSkippedUpdateVersionKey), PlistValue::string("1.4.2"));
  EXPECT_EQ(workspace().openedURLs().size(), 1u);
  d.presentUpdateAlert(release, "1.0");
  EXPECT_EQ(ui().alerts().size(), 2u);
  // A later release is told again.
  d.presentUpdateAlert({"1.5", "https://example.org/releases/1.5"}, "1.0");
  EXPECT_EQ(ui().alerts().size(), 3u);
}

}  // namespace
}  // namespace app_test
