// The open list's keys acting on the simulated desktop through the real controller: Option-M
// minimises the selected window (set and read back), Option-P saves its picture and names the file
// in a notice, Option-H hides and shows its application (a
// refusal logged), a typed command moves it to desktop 2 and one
// with a number out of range only beeps, the exclusion key writes one entry and takes the item out;
// the exclusion settings close the list and start the settings application on their page.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "app/settings_link/settings_link_texts.h"
#include "features/window_list/window_list_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "platform/window_server.h"
#include "settings/hot_key_record.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/features/window_list/window_list_sim_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::PlistValue;
using platform::sim::LogKind;

// The list panel as the keys see it: it shows, its search field has the focus and holds `text`.
class KeyedListPanels final : public window_list_test::ShowingListPanels {
 public:
  bool searchFieldHasFocus() const override { return true; }
  QString searchText() const override { return text; }
  void clearSearchField() override { text.clear(); }
  void refreshItems(bool rebuild) override { rebuilds += rebuild ? 1 : 0; }
  void changeConditions(const std::function<window_list::ListTrigger(window_list::ListConditions&)>& change) override {
    window_list::ListConditions c;
    c.order = order;
    change(c);
    order = c.order;
  }
  std::int32_t order = 0;
  QString text;
  int rebuilds = 0;
};

class WindowListKeysSimTest : public window_list_test::WindowListSimTest<KeyedListPanels> {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
  }
  // Opens a kept list and selects the window titled `title`.
  void openOn(const std::string& title) {
    store->set("FlagWindowListKeep", PlistValue::boolean(true));
    makeList();
    ASSERT_NO_FATAL_FAILURE(launchAndOpenList(true));
    window_list::ListModel& shown = list->shownListModel();
    for (std::size_t i = 0; i < shown.items.size(); ++i)
      if (shown.items[i].dict->title == title) shown.selection = i;
    ASSERT_TRUE(shown.hasSelection() && shown.selectedItem()->dict->title == title);
    log().clear();
  }
  bool key(std::uint16_t code, platform::ModifierFlags flags) {
    const bool used = list->windowListKeyDown(platform::Event::keyboard(code, true, flags));
    rt.drain();
    return used;
  }
  platform::sim::Window windowTitled(const std::string& title) {
    for (const platform::sim::Window& w : desk().stack())
      if (w.title == title) return w;
    ADD_FAILURE() << "no window " << title;
    return {};
  }
};

TEST_F(WindowListKeysSimTest, OptionMMinimisesTheSelectedWindowAndMAloneIsTyped) {
  openOn("Notes");
  EXPECT_FALSE(key(46, 0)) << "typed into the search field";
  EXPECT_TRUE(key(46, platform::kModifierOption));
  EXPECT_TRUE(windowTitled("Notes").minimized);
  EXPECT_TRUE(list->shownListModel().selectedItem()->dict->minimized);
  EXPECT_EQ(beeps(), 0);
  // The status menu asks about the selection while the list is open.
  EXPECT_TRUE(list->windowListValidateMenuItem(2)) << "it can be captured";
  EXPECT_EQ(list->windowListSelectedAppPID(), desk().appByName("Editor")->pid);
  // Nothing to minimise without a selection: the key is used, with a beep.
  list->shownListModel().selection = list->shownListModel().items.size();
  EXPECT_TRUE(key(46, platform::kModifierOption));
  EXPECT_EQ(beeps(), 1);
}

// Option-P saves a picture of the selected window where the status menu's screenshot goes, and the
// same notice names the file and its folder, leaving the focus where it was.
TEST_F(WindowListKeysSimTest, OptionPSavesTheSelectedWindowAndANoticeNamesTheFile) {
  QTemporaryDir home;
  const std::string desktop = home.path().toStdString() + "/Desktop";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(desktop)));
  workspace().setHomeDirectory(home.path().toStdString());
  workspace().addFile(desktop, true);
  openOn("Photo");
  const std::size_t before = ui().alerts().size();
  core::setLocalizationTable({{std::string(app::texts::kScreenshotSavedInformativeFormat.key), "%@ in %@"}});
  EXPECT_TRUE(key(35, platform::kModifierOption));
  core::resetLocalizationTable();
  const QStringList files = QDir(QString::fromStdString(desktop)).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("Viewer ")) << files[0].toStdString();
  EXPECT_EQ(QImage(QDir(QString::fromStdString(desktop)).filePath(files[0])).size(), QSize(500, 400));
  ASSERT_EQ(ui().alerts().size(), before + 1);
  const platform::AlertRequest notice = ui().alerts().back();
  EXPECT_EQ(notice.informativeText, files[0].toStdString() + " in " + desktop);
  EXPECT_FALSE(notice.takesFocus);
  EXPECT_EQ(beeps(), 0);
}

// Option-H hides the selected window's application and, pressed again, shows it; an application
// that refuses to hide stays shown and the refusal is logged.
TEST_F(WindowListKeysSimTest, OptionHHidesAndShowsTheSelectedApplicationAndARefusalIsLogged) {
  openOn("Photo");
  const int viewer = desk().appByName("Viewer")->pid;
  EXPECT_TRUE(key(4, platform::kModifierOption));
  EXPECT_TRUE(desk().appByName("Viewer")->hidden);
  EXPECT_FALSE(desk().appByName("Editor")->hidden);
  EXPECT_TRUE(key(4, platform::kModifierOption));
  EXPECT_FALSE(desk().appByName("Viewer")->hidden);

  zentile_test::LogCapture log("zentile.features.window_list");
  platform::sim::simWorkspace(desk()).setHideRefused(viewer, true);
  EXPECT_TRUE(key(4, platform::kModifierOption));
  EXPECT_FALSE(desk().appByName("Viewer")->hidden);
  EXPECT_EQ(log.count("hiding the application " + std::to_string(viewer) + " was refused"), 1) << log.text();
}

// The list's own hot key, recorded anew (its record lives under "ping"), pressed again in the open
// list steps the selection instead of being typed.
TEST_F(WindowListKeysSimTest, TheRecordedHotKeyPressedAgainStepsTheSelection) {
  store->set("ping", settings::HotKeyRecord::withKey(38, platform::kModifierControl, "j", "j").toPlist());
  openOn("Notes");
  EXPECT_TRUE(key(38, platform::kModifierControl));
  EXPECT_NE(list->shownListModel().selectedItem()->dict->title, "Notes");
}

TEST_F(WindowListKeysSimTest, TypedSpaceMovesAndCheckedNumbers) {
  desk().addSpace(0);
  openOn("Photo");
  const auto number = static_cast<platform::WindowNumber>(windowTitled("Photo").number);
  const platform::SpaceId second = desk().spaces()[0].spaces[1].id;

  panels.text = QStringLiteral(";mt 99999999999");
  EXPECT_TRUE(key(36, 0));
  EXPECT_EQ(beeps(), 1) << "a number out of range fails";
  EXPECT_TRUE(panels.text.isEmpty()) << "the field is emptied either way";

  list->shownListModel().selectedItem()->dict->spaceIndexNumber = 5;
  panels.text = QStringLiteral(";mtr 2147483647");
  EXPECT_TRUE(key(36, 0));
  EXPECT_EQ(beeps(), 2) << "the aim past the window's place overflows";

  panels.text = QStringLiteral(";mt 2");
  EXPECT_TRUE(key(76, 0));
  EXPECT_EQ(platform::windowServer().copySpacesForWindows(platform::kCGSSpaceAll, {number}),
            std::vector<platform::SpaceId>{second});
  const auto* record = list->shownListModel().selectedItem()->dict;
  EXPECT_EQ(record->spaceID, second);
  EXPECT_EQ(record->spaces, window_list::kPlaceOffScreen) << "read back: now on a space not shown";
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(model->runningOpenWindowList.load()) << "a typed move leaves the list open";
}

TEST_F(WindowListKeysSimTest, AWindowMovedInTheFixedOrderIsSavedWhenTheListCloses) {
  openOn("Photo");
  window_list::ListModel& shown = list->shownListModel();
  // The fixed order as the list arranges it: Notes, then Photo (the selection).
  for (auto& r : *shown.records) r.addIndex = r.title == "Notes" ? 1 : 2;
  std::stable_sort(shown.items.begin(), shown.items.end(),
                   [](const auto& a, const auto& b) { return a.dict->addIndex < b.dict->addIndex; });
  for (auto& item : shown.items) item.addIndex = item.dict->addIndex;
  shown.selection = 1;
  // Only in the fixed order: with the list in another order the move is refused silently.
  list->windowListOrderUpDown({-1, false, false}, true);
  EXPECT_NE(shown.changeOrderState, 1);
  panels.order = window_list::kOrderFixed;
  list->windowListOrderUpDown({-1, false, false}, true);
  EXPECT_EQ(shown.records->at(0).title == "Photo" ? shown.records->at(0).addIndex : shown.records->at(1).addIndex, 1u);
  EXPECT_EQ(beeps(), 0);
  list->closeWindowList();
  list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose);
  rt.drain();
  const platform::PlistArray saved = store->value("WindowListArrayAddIndexList").toArray();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["title"].toString(), "Photo");
  EXPECT_EQ(saved[1]["title"].toString(), "Notes");
}

TEST_F(WindowListKeysSimTest, ExcludingAWindowWritesOneEntryAndTakesTheItemOut) {
  store->set("WindowListExcludeWindowKeyAssign", PlistValue::dictionary({{"keyCode", PlistValue::integer(7)},
                                                                         {"equivalent", PlistValue::string("x")},
                                                                         {"string", PlistValue::string("X")}}));
  openOn("Notes");
  const std::size_t before = list->shownListModel().records->size();
  EXPECT_TRUE(key(7, platform::kModifierOption));
  const platform::PlistArray entries = store->value("NotWindowListAppTitleList").toArray();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["title"].toString(), "Notes");
  EXPECT_FALSE(entries[0]["all"].toBool());
  EXPECT_EQ(list->shownListModel().records->size(), before - 1);
  EXPECT_EQ(panels.rebuilds, 1);
}

TEST_F(WindowListKeysSimTest, TheExclusionSettingsCloseTheListAndStartTheSettingsOnTheirPage) {
  openOn("Notes");
  list->showExcludeWindowList();
  rt.drain();
  EXPECT_FALSE(panels.panel.isVisible());
  EXPECT_EQ(preferencesDomain->storedObject("SelectedIndex").toInt(), 1);
  EXPECT_EQ(preferencesDomain->storedObject("WindowListSelectedIndex").toInt(), 4);
  EXPECT_EQ(log().texts({LogKind::Launch}).size(), 1u);
}

}  // namespace
