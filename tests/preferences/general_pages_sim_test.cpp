// The General page, the application-list sections, Adjust Windows and the Others page over the
// simulated desktop: start at login shown as the autostart folder has it (read back after each
// change, a failure told), the update request, the dimmed illustration, list entries with their
// extra keys and the list area following its switch, the limit sliders' one-decimal store and
// preview, the screenshot folder (a missing one kept), the export and the import request.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/login_items/autostart_entries.h"
#include "platform/settings_store/plist_json.h"
#include "platform/sim/sim_areas.h"
#include "preferences/adjust_windows/adjust_windows_pane.h"
#include "preferences/adjust_windows/adjust_windows_preview.h"
#include "preferences/advanced/others_pane.h"
#include "preferences/app_lists/app_list_panes.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/general/general_pane.h"
#include "preferences/settings_sections.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;

constexpr const char* kGeneralZentile = "/opt/Zentile.app/Contents/MacOS/Zentile";

class GeneralPagesTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900).app("Alpha", {});
    auto& ws = platform::sim::simWorkspace(desk());
    for (const char* folder : {"/Users/user/Desktop", "/Users/user/Pictures", "/Volumes/Shots"})
      ws.addFile(folder, true);
    ws.addFile("/Applications/Alpha.app", true);
    ws.addFile("/Users/user/Apps/Local.app", true);
    autostart = dir.filePath("autostart").toStdString();
    preferences::PGeneralViewController::setAutostartFolder(autostart);
    heard = center.observe(std::nullopt, std::nullopt,
                           [this](const platform::DistributedNotification& n) { posts.push_back(n); });
  }
  void TearDown() override {
    preferences::PGeneralViewController::setAutostartFolder({});
    PreferencesSimTest::TearDown();
  }
  platform::sim::SimUiServices& ui() { return platform::sim::simUiServices(desk()); }
  std::vector<std::string> entries() const { return platform::AutostartEntries(autostart).entriesFor(kGeneralZentile); }

  std::string autostart;
  std::vector<platform::DistributedNotification> posts;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> heard;
};

TEST_F(GeneralPagesTest, StartAtLoginShowsTheFolderAndTellsWhenAChangeFails) {
  platform::AutostartEntries folder(autostart);
  ASSERT_EQ(folder.insertLoginItem("/elsewhere/Zentile", "Zentile", "org.zentile.Zentile"), 0);
  preferences::PGeneralViewController pane("General");
  EXPECT_TRUE(pane.startAtLogin->isEnabled());
  EXPECT_FALSE(pane.startAtLogin->isChecked()) << "another copy's entry is not this one's";
  pane.startAtLogin->setChecked(true);
  EXPECT_EQ(entries().size(), 1U);
  EXPECT_TRUE(folder.isLoginItem("/elsewhere/Zentile")) << "left alone";

  // An entry added by hand besides ours: switching off removes both.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(entries().front()), dir.filePath("autostart/by-hand.desktop")));
  pane.startAtLogin->setChecked(false);
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(alerts.empty());

  // Changed outside: the page shows it again when it appears.
  ASSERT_EQ(folder.insertLoginItem(kGeneralZentile, "Zentile", "org.zentile.Zentile"), 0);
  pane.viewWillAppear();
  EXPECT_TRUE(pane.startAtLogin->isChecked());

  // A folder that cannot be made: the box shows the truth and the user is told.
  QDir(QString::fromStdString(autostart)).removeRecursively();
  QFile blocker(QString::fromStdString(autostart));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  pane.viewWillAppear();
  EXPECT_FALSE(pane.startAtLogin->isChecked());
  pane.startAtLogin->setChecked(true);
  EXPECT_FALSE(pane.startAtLogin->isChecked());
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].messageText, "Zentile's start at login could not be changed.");
}

TEST_F(GeneralPagesTest, TheUpdateButtonAsksZentileAndTheIllustrationDimsWithTheIconSwitch) {
  preferences::PGeneralViewController pane("General");
  rt.drain();
  EXPECT_EQ(pane.updateLastCheckTimeTextField->text(), "None");
  pane.checkForUpdatesButton->click();
  rt.drain();
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].name, "ZentilePreferences.performSelector");
  EXPECT_EQ(posts[0].object, std::to_string(delegate->orvanPreferencesPID()));
  EXPECT_EQ(posts[0].userInfo.at("selector").toString(), "checkForUpdates:");
  EXPECT_EQ(posts[0].userInfo.at("sender").toString(), "ZentilePreferences");

  zentile->set("UpdateLastCheckTime", PlistValue::date({1700000000}));
  rt.drain();
  EXPECT_NE(pane.updateLastCheckTimeTextField->text(), "None");

  EXPECT_DOUBLE_EQ(pane.menuDoNotShowInMenuBarImageAlpha(), 1.0);
  zentile->set("FlagMenuDoNotShowInMenuBar", PlistValue::boolean(true));  // as Zentile's menu would
  rt.drain();
  EXPECT_DOUBLE_EQ(pane.menuDoNotShowInMenuBarImageAlpha(), 0.25);
  zentile->remove("FlagMenuDoNotShowInMenuBar");
  rt.drain();
  EXPECT_DOUBLE_EQ(pane.menuDoNotShowInMenuBarImageAlpha(), 1.0);
}

TEST_F(GeneralPagesTest, ListEntriesCarryTheirPageKeysAndTheListFollowsItsSwitch) {
  // Hide/Show Dock: a new application gets the opposite of the default.
  preferences::PHideShowDockViewController dock("Dock");
  zentile->set("FlagDefaultAutomaticallyHideTheDock", PlistValue::boolean(true));
  rt.drain();
  dock.addAppFiles({"/Applications/Alpha.app"});
  zentile->set("FlagDefaultAutomaticallyHideTheDock", PlistValue::boolean(false));
  rt.drain();
  dock.addAppFiles({"/Users/user/Apps/Local.app"});
  const auto stored = [this](const char* key) { return zentile->arrayForKey(key); };
  // After the registered default's Finder entry.
  const auto dockList = stored("AutoHideDockAppList");
  ASSERT_EQ(dockList.size(), 3U) << platform::plist_json::write(PlistValue::array(dockList));
  EXPECT_EQ(dockList[1], PlistValue::dictionary({{"path", PlistValue::string("/Applications/Alpha.app")},
                                                 {"on", PlistValue::integer32(0)}}));
  EXPECT_EQ(dockList[2], PlistValue::dictionary(
                             {{"path", PlistValue::string("~/Apps/Local.app")}, {"on", PlistValue::integer32(1)}}));
  // The row's check box writes the list back.
  auto* model = dock.listArrayController;
  ASSERT_EQ(model->columnCount(), 3);
  EXPECT_TRUE(model->setData(model->index(2, 2), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(stored("AutoHideDockAppList")[2]["on"], PlistValue::integer32(0));

  // Adjust Windows: every new entry leaves the application unmoved too; unchecking writes false.
  preferences::PAutoResizeRepositionViewController adjust("Adjust Windows");
  adjust.addAppFiles({"/Applications/Alpha.app"});
  EXPECT_EQ(stored("NotResizeRepositionAppList")[0]["reposition"], PlistValue::boolean(true));
  adjust.listArrayController->setData(adjust.listArrayController->index(0, 2), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(stored("NotResizeRepositionAppList")[0]["reposition"], PlistValue::boolean(false));

  // The list area shows while the page's switch is on, also when Zentile switches it.
  preferences::PDeactivateAppViewController deactivate("PSwitchActiveAppViewController", "Switch");
  EXPECT_TRUE(deactivate.tableListView->isHidden());
  zentile->set("FlagDeactivateApp", PlistValue::boolean(true));
  rt.drain();
  EXPECT_FALSE(deactivate.tableListView->isHidden());
  EXPECT_FALSE(deactivate.addButton->parentWidget()->isHidden());

  // Quitting applications: the allowed list's tab shows while allowing is on.
  preferences::PTerminateAppViewController terminate("Quit");
  EXPECT_EQ(terminate.listTabViewController->currentIndex(), 0);
  zentile->set("FlagTerminateAppEnableAllow", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(terminate.listTabViewController->currentIndex(), 1);
  EXPECT_EQ(terminate.allowList->listString, "AllowTerminateAppList");
}

TEST_F(GeneralPagesTest, ALimitIsStoredWithOneDecimalAndPreviewedWhileDragged) {
  zentile->set("FlagAutoResizeReposition", PlistValue::boolean(true));
  preferences::PAutoResizeRepositionViewController pane("Adjust Windows");
  rt.drain();
  EXPECT_DOUBLE_EQ(pane.autoResizeRepositionWidthSlider->doubleValue(), 95.0) << "the registered default";
  const struct {
    preferences::PSlider* slider;
    double dragged;
    const char* key;
    float stored;
  } cases[] = {
      {pane.autoResizeRepositionWidthSlider, 94.96, "WidthSliderValue", 95.0F},
      {pane.autoResizeRepositionWidthSlider, 50.05, "WidthSliderValue", 50.1F},
      {pane.autoResizeRepositionHeightSlider, 94.94, "HeightSliderValue", 94.9F},
  };
  for (const auto& c : cases) {
    pane.willChangeSliderValue(c.slider);
    ASSERT_NE(pane.previewView(), nullptr);
    EXPECT_EQ(pane.previewView()->heightLayout(), c.slider == pane.autoResizeRepositionHeightSlider);
    c.slider->setDoubleValue(c.dragged);
    pane.changingSliderValue(c.slider);
    EXPECT_NEAR(pane.previewView()->threshold(), std::round(c.dragged * 10) / 10, 1e-9);
    const int passes = pane.previewView()->layoutPasses();
    pane.changingSliderValue(c.slider);
    EXPECT_EQ(pane.previewView()->layoutPasses(), passes) << "the same limit lays nothing out";
    pane.changedSliderValue(c.slider);
    EXPECT_EQ(pane.autoResizePanel, nullptr) << "closed at the end of the drag";
    EXPECT_FLOAT_EQ(static_cast<float>(zentile->doubleForKey(c.key)), c.stored) << c.dragged;
    EXPECT_FLOAT_EQ(static_cast<float>(c.slider->doubleValue()), c.stored);
  }
  // Another slider is not one of the page's: nothing opens, nothing is stored.
  preferences::PSlider stranger;
  stranger.setDoubleRange(0, 100, 2);
  stranger.setDoubleValue(12);
  pane.willChangeSliderValue(&stranger);
  pane.changedSliderValue(&stranger);
  EXPECT_EQ(pane.autoResizePanel, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(zentile->doubleForKey("HeightSliderValue")), 94.9F);
  // The settings application stepping back leaves the strip up; a click on it lets the page go of
  // it, and the drag's further steps then do nothing.
  pane.willChangeSliderValue(pane.autoResizeRepositionWidthSlider);
  for (const char* notice :
       {"ZentilePreferences.applicationWillResignActive", "ZentilePreferences.preferencesWindowDidResignKey"})
    emit delegate->relayed(notice);
  ASSERT_NE(pane.previewView(), nullptr);
  emit pane.previewView()->clicked();
  EXPECT_EQ(pane.autoResizePanel, nullptr);
  pane.changingSliderValue(pane.autoResizeRepositionWidthSlider);
  EXPECT_EQ(pane.autoResizePanel, nullptr);
  // The page leaving the screen closes an open preview.
  pane.willChangeSliderValue(pane.autoResizeRepositionWidthSlider);
  ASSERT_NE(pane.autoResizePanel, nullptr);
  pane.viewWillDisappear();
  EXPECT_EQ(pane.autoResizePanel, nullptr);
}

TEST_F(GeneralPagesTest, TheStageManagerMarginButtonWaitsForTheWindowManagersAdvancedPage) {
  preferences::PAutoResizeRepositionViewController pane("Adjust Windows");
  std::vector<preferences::PreferencesNavigationRequest> requests;
  QObject::connect(delegate.get(), &preferences::AppDelegate::openPreferencesSetting,
                   [&requests](const preferences::PreferencesNavigationRequest& r) { requests.push_back(r); });
  auto* button = pane.autoResizeRepositionStageManagerMarginOpenSettingButton;
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mainName, "PWindowOperationViewController");
  EXPECT_EQ(button->subName, "PWOAdvancedViewController");
  // Offered once that page is built (the settings window's test checks the page itself).
  EXPECT_EQ(button->isEnabled(), preferences::settingsPageBuilt(button->mainName, button->subName));
  button->click();
  EXPECT_EQ(requests.size(), button->isEnabled() ? 1U : 0U);
}

TEST_F(GeneralPagesTest, TheDisplayOrderPopUpShowsAndStoresTheOrder) {
  zentile->set("TagMultiDisplayOrder", PlistValue::integer(5));
  preferences::PAOtherViewController pane("Others");
  rt.drain();
  auto* popUp = pane.multiDisplayOrderPopUpButton;
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->count(), 9);
  for (int i = 0; i < popUp->count(); ++i) EXPECT_EQ(popUp->itemData(i).toInt(), i) << "items carry the codes";
  EXPECT_EQ(popUp->currentText().toStdString(), "Top to bottom, then left to right");
  popUp->setCurrentIndex(3);
  emit popUp->activated(3);
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("TagMultiDisplayOrder"), 3);
  zentile->remove("TagMultiDisplayOrder");
  rt.drain();
  EXPECT_EQ(popUp->currentData().toInt(), 0) << "the registered default: the system's order";
  // With one display no badges open.
  popUp->badges().open(QRect(0, 0, 100, 100));
  EXPECT_FALSE(popUp->badges().isOpen());
}

TEST_F(GeneralPagesTest, ThePointerGlideSliderShowsAndStoresItsSetting) {
  zentile->set("MoveMouseCursorVelocity", PlistValue::real(0.5));
  preferences::PAOtherViewController pane("Others");
  rt.drain();
  auto* slider = pane.moveMouseCursorVelocitySlider;
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.5);
  slider->setDoubleValue(0.0);
  rt.drain();
  EXPECT_DOUBLE_EQ(zentile->doubleForKey("MoveMouseCursorVelocity"), 0.0) << "0 moves the pointer at once";
  zentile->remove("MoveMouseCursorVelocity");
  rt.drain();
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.2) << "the registered default";
}

TEST_F(GeneralPagesTest, TheScreenshotFolderIsChosenAndAMissingOneKept) {
  // A folder on a disk that is not mounted now: shown as missing, kept.
  zentile->set("WindowListScreenShotLocationPath", PlistValue::string("/Volumes/Gone"));
  preferences::PAOtherViewController pane("Others");
  EXPECT_TRUE(pane.shownScreenShotFolderMissing());
  EXPECT_EQ(pane.screenShotLocationPopUpButton->itemText(0), "Gone (missing: saved in Desktop meanwhile)");
  EXPECT_EQ(zentile->stringForKey("WindowListScreenShotLocationPath"), "/Volumes/Gone");

  const struct {
    std::optional<std::string> chosen;
    std::optional<std::string> stored;  // nothing: the key is removed
  } choices[] = {
      {"/Users/user/Pictures", "~/Pictures"},
      {"/Volumes/Shots", "/Volumes/Shots"},
      {"/Users/user/Desktop", std::nullopt},
  };
  for (const auto& c : choices) {
    ui().scriptOpenPanel(std::vector<std::string>{*c.chosen});
    pane.screenShotLocationPopUpButton->setCurrentIndex(2);
    pane.changeScreenShotLocation();
    EXPECT_EQ(pane.screenShotLocationPopUpButton->currentIndex(), 0);
    EXPECT_EQ(pane.shownScreenShotFolder(), *c.chosen);
    const PlistValue stored = zentile->storedObject("WindowListScreenShotLocationPath");
    if (c.stored) EXPECT_EQ(stored.toString(), *c.stored);
    else EXPECT_TRUE(stored.isNone()) << "the default is not stored";
  }
  const auto panels = ui().openPanels();
  ASSERT_EQ(panels.size(), 3U);
  EXPECT_TRUE(panels[0].canChooseDirectories);
  EXPECT_FALSE(panels[0].canChooseFiles);
  EXPECT_EQ(panels[0].directory, "/Users/user/Desktop") << "the missing folder is no place to start";
  EXPECT_EQ(panels[1].directory, "/Users/user/Pictures");
  // Cancelled: nothing changes, the folder item shows again.
  ui().scriptOpenPanel(std::nullopt);
  pane.screenShotLocationPopUpButton->setCurrentIndex(2);
  pane.changeScreenShotLocation();
  EXPECT_EQ(pane.screenShotLocationPopUpButton->currentIndex(), 0);
  EXPECT_EQ(pane.shownScreenShotFolder(), "/Users/user/Desktop");
}

TEST_F(GeneralPagesTest, ExportWritesTheFileOrSaysWhyAndImportOnlyAsksZentile) {
  zentile->set("WidthSliderValue", PlistValue::real(80.5));
  preferences::PAOtherViewController pane("Others");
  const std::string path = dir.filePath("Exported").toStdString();
  ui().scriptSavePanel(path);
  pane.exportButton->click();
  const auto saves = ui().savePanels();
  ASSERT_EQ(saves.size(), 1U);
  EXPECT_EQ(saves[0].fileName, "ZentileSettings.json");
  EXPECT_EQ(saves[0].allowedExtensions, std::vector<std::string>{"json"});
  QFile written(QString::fromStdString(path + ".json"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the extension is added";
  EXPECT_TRUE(written.readAll().contains("\"WidthSliderValue\": 80.5"));
  EXPECT_TRUE(alerts.empty());

  // A place that cannot be written: an alert, and the log.
  EXPECT_FALSE(pane.exportSettingsTo(dir.filePath("missing-folder/ZentileSettings.json").toStdString()));
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].messageText, "The settings could not be exported.");

  // Import: the chosen file's path goes to Zentile, nothing else happens here; cancel sends nothing.
  ui().scriptOpenPanel(std::nullopt);
  pane.importButton->click();
  ui().scriptOpenPanel(std::vector<std::string>{path + ".json"});
  pane.importButton->click();
  rt.drain();
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].name, "ZentilePreferences.importSettings");
  EXPECT_EQ(posts[0].object, std::to_string(delegate->orvanPreferencesPID()));
  EXPECT_EQ(posts[0].userInfo, (platform::PlistDictionary{{"path", PlistValue::string(path + ".json")}}));
}

}  // namespace
