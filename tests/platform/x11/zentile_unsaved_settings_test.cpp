// The real Zentile and Zentile Preferences on a private display with openbox, their settings
// folder a small file system that is full: a check box ticked in Zentile Preferences brings one
// message that the change could not be saved (none more while the writes go on failing); once room
// is made the value reaches the file. Quitting (Ctrl+Q) with the change unsaved asks again, and Try
// Again after making room saves it. Every check reads the files, the programs' log or an X query of
// the test's own.
#include "tests/platform/x11/full_settings_folder_fixture.h"

namespace zentile_test {
namespace {

TEST_F(ZentileUnsavedSettings, AChangeTheFullFolderCannotTakeIsToldOnceAndSavedOnceThereIsRoom) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string alert = tickWhileFull();
  ASSERT_FALSE(alert.empty()) << fileText(log);
  EXPECT_EQ(count("changed settings could not be saved in " + folder), 1U) << fileText(log);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "settings_not_saved.png"});
  EXPECT_EQ(storedUpdateCheck(), std::nullopt) << "not on disk";

  // Answered; the writes are tried again and fail again, without another message.
  answer(alert);
  ASSERT_TRUE(waitFor([&] { return settingsDialogs().empty(); }, 10));
  const std::size_t tries = count("is still not written");
  ASSERT_TRUE(waitFor([&] { return count("is still not written") > tries; }, 20)) << fileText(log);
  EXPECT_TRUE(settingsDialogs().empty());
  EXPECT_EQ(count("changed settings could not be saved in"), 1U) << fileText(log);

  makeRoom();
  EXPECT_TRUE(waitFor([&] { return storedUpdateCheck() == std::optional<bool>(true); }, 45)) << fileText(log);
  EXPECT_TRUE(settingsDialogs().empty());
}

TEST_F(ZentileUnsavedSettings, QuittingWithTheChangeUnsavedAsksAndTryAgainSavesIt) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string alert = tickWhileFull();
  ASSERT_FALSE(alert.empty()) << fileText(log);
  answer(alert);
  ASSERT_TRUE(waitFor([&] { return settingsDialogs().empty(); }, 10));

  // Quit by the user: the quit waits for an answer.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.3);
  run({"xdotool", "key", "ctrl+q"});
  std::string asked;
  ASSERT_TRUE(waitFor(
      [&] {
        const auto shown = settingsDialogs();
        if (shown.size() == 1) asked = shown[0];
        return !asked.empty();
      },
      15))
      << fileText(log);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "settings_not_saved_at_quit.png"});
  EXPECT_FALSE(settingsApplicationsOn(display.display()).empty());
  EXPECT_EQ(storedUpdateCheck(), std::nullopt);

  makeRoom();
  answer(asked);  // Try Again
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 15)) << fileText(log);
  EXPECT_EQ(storedUpdateCheck(), std::optional<bool>(true)) << fileText(log);
  EXPECT_EQ(count("quits without them"), 0U) << fileText(log);
}

}  // namespace
}  // namespace zentile_test
