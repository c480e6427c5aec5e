// Zentile's own settings writes that the folder does not take: one alert while Zentile runs, shown
// without taking the focus, none more while the writes go on failing; at quit Zentile asks again.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/localization.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;

class UnsavedSettingsTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(blocker());
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
  // A folder where the lock file belongs stops every write of Zentile's file, also root's.
  std::string blocker() const { return store->filePath() + ".lock"; }
};

TEST_F(UnsavedSettingsTest, AWriteOfZentilesThatFailsIsToldOnceAndAskedAboutAtQuit) {
  core::setLocalizationTable(
      {{"alertNotSavedString_userDefaultsDidFailToSave_OrvanAppDelegate", "Not saved"},
       {"alertNotSavedInformativeFormatString_userDefaultsDidFailToSave_OrvanAppDelegate", "Folder %@"},
       {"alertNotSavedString_applicationWillTerminate_OrvanAppDelegate", "Not saved at quit"},
       {"alertNotSavedInformativeFormatString_applicationWillTerminate_OrvanAppDelegate", "Lost from %@"},
       {"tryAgainString", "Try Again"},
       {"quitWithoutSavingString", "Quit Without Saving"}});
  app::OrvanAppDelegate& d = make();
  d.applicationDidFinishLaunching();
  rt.drain();
  ASSERT_TRUE(model->orvanLaunched);
  const std::size_t before = ui().alerts().size();

  ASSERT_TRUE(std::filesystem::create_directories(blocker() + "/held"));
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  rt.advance(0.1);
  ASSERT_EQ(ui().alerts().size(), before + 1);
  const platform::AlertRequest told = ui().alerts().back();
  EXPECT_EQ(told.messageText, "Not saved");
  EXPECT_EQ(told.informativeText, "Folder " + dir.path().toStdString());
  EXPECT_FALSE(told.takesFocus) << "not asked for: the user's window keeps the focus";
  store->set("FlagWindowListKeep", PlistValue::boolean(false));
  rt.advance(40);
  EXPECT_EQ(ui().alerts().size(), before + 1) << "the same failure";

  platform::sim::SimUiServices::AlertScript quit;
  quit.response.button = platform::kAlertFirstButtonReturn + 1;
  ui().scriptAlert(quit);
  d.applicationWillTerminate();
  ASSERT_EQ(ui().alerts().size(), before + 2);
  const platform::AlertRequest asked = ui().alerts().back();
  EXPECT_EQ(asked.messageText, "Not saved at quit");
  EXPECT_EQ(asked.informativeText, "Lost from " + dir.path().toStdString());
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Try Again", "Quit Without Saving"}));
  EXPECT_TRUE(store->writesFail()) << "let go, as the user chose";
}

}  // namespace
