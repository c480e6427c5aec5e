// Model's creation on the simulated desktop: the order of its initialiser, the one registration of
// the default tables, the bound application lists with their derived tables, the working copies,
// the Stage Manager switches and the current-space check.
#include <gtest/gtest.h>

#include <limits>

#include "platform/sim/sim_areas.h"
#include "tests/core/model/model_fixture.h"

namespace model_test {
namespace {

using platform::PlistArray;
using platform::PlistValue;
using platform::Rect;

PlistValue entry(const std::string& path) { return PlistValue::dictionary({{"path", PlistValue::string(path)}}); }
PlistValue entry(const std::string& path, double height) {
  return PlistValue::dictionary({{"path", PlistValue::string(path)}, {"height", PlistValue::real(height)}});
}

class ModelSimTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    scene().primary(1440, 900);
  }
  platform::sim::SimWorkspace& workspace() { return platform::sim::simWorkspace(desk()); }
};

TEST_F(ModelSimTest, InitialiserRegistersOnceAfterTheVersionAndBeforeAnyRead) {
  desk().setSystemVersion({12, 4, 0});
  store->set("NotTabScrollAppList", PlistValue::array({entry("/Applications/Beta.app")}));
  workspace().addFile("/Applications/Beta.app", true);

  std::vector<std::string> steps;
  core::ModelEnvironment env = environment();
  auto registerDefaults = env.registerDefaults;
  env.registerDefaults = [&](platform::SettingsStore& s) {
    steps.push_back("register at " + std::to_string(MyMethod::systemVersion()) + " with " +
                    std::to_string(s.dictionaryRepresentation().size()) + " keys");
    registerDefaults(s);
  };
  auto makeKeyPanel = env.makeKeyPanel;
  env.makeKeyPanel = [&](const Rect& r) {
    steps.push_back("key panel");
    EXPECT_EQ(r, Rect(0, 0, 1, 1));
    return makeKeyPanel(r);
  };
  core::Model& m = make(env);

  EXPECT_EQ(steps, (std::vector<std::string>{"register at 1200 with 1 keys", "key panel"}));
  EXPECT_EQ(store->dictionaryRepresentation().size(), 1299u);
  EXPECT_EQ(store->storedValues().size(), 1u);  // registration writes nothing
  EXPECT_DOUBLE_EQ(MyMethod::windowTitleBarHeight(), 28.0);
  EXPECT_EQ(m.orvanKeyPanel(), keyPanel);

  EXPECT_EQ(m.wlSenderName.load(), -1);
  EXPECT_EQ(m.changingWindowSpaces.load(), -1);
  EXPECT_DOUBLE_EQ(m.windowMaxSizeDelta.load(), 2.0);
  EXPECT_FALSE(m.orvanLaunched.load());
  EXPECT_DOUBLE_EQ(m.orvanLaunchedDate(), rt.wallClock());
  EXPECT_EQ(m.functionKeyCodeSet(), (std::set<std::uint16_t>{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                             103, 111, 105, 107, 113, 106, 64, 79,  80,  90}));
  EXPECT_EQ(m.nowSpaceID.load(), desk().currentSpace(0));
  EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), 0.2);
  // Read and bound at creation: the derived table is there at once.
  {
    core::SemaphoreLock lock(m.semaphore_notTabScrollAppPathArray());
    EXPECT_EQ(m.notTabScrollAppPathArray(), (std::vector<std::string>{"/Applications/Beta.app"}));
  }
}

TEST_F(ModelSimTest, ListsFollowTheStoreOnceTheirBindingIsMade) {
  core::Model& m = make();
  EXPECT_TRUE(m.NotHotCornerAppList()->empty());  // the registered default, now bound
  EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), 0.2);

  const PlistArray mine{entry("~/Apps/Mine.app")};
  store->set("NotHotCornerAppList", PlistValue::array(mine));
  store->set("MoveMouseCursorVelocity", PlistValue::real(0.5));
  EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), 0.2);  // bindings are made on the main queue
  EXPECT_TRUE(m.NotHotCornerAppList()->empty());
  rt.drain();
  EXPECT_EQ(*m.NotHotCornerAppList(), mine);
  EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), 0.5);

  // The two lists that are never returned keep answering empty.
  m.setNotTerminateAppList(mine);
  EXPECT_TRUE(m.NotTerminateAppList()->empty());
}

// The pointer's glide speed edited by hand: the model reads the number the settings object and its
// log take (the nearer end of the range, the default for what is no finite number), never the
// file's own, at its first read and through its binding.
TEST_F(ModelSimTest, AHandWrittenGlideSpeedReadsAsTheSettingsDecided) {
  store->set("MoveMouseCursorVelocity", PlistValue::real(5));
  core::Model& m = make();
  EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), 1.0);
  rt.drain();
  const struct {
    PlistValue stored;
    double read;
  } cases[] = {{PlistValue::real(-3), 0.0},
               {PlistValue::real(std::numeric_limits<double>::quiet_NaN()), 0.2},
               {PlistValue::real(0.5), 0.5},
               {PlistValue::real(1e308), 1.0},
               {PlistValue::string("fast"), 0.2}};
  for (const auto& c : cases) {
    store->set("MoveMouseCursorVelocity", c.stored);
    rt.drain();
    EXPECT_DOUBLE_EQ(m.MoveMouseCursorVelocity(), c.read) << c.stored.toDouble();
  }
}

TEST_F(ModelSimTest, TitleBarHeightTableKeepsTheLaterEntryAndDropsNegativeAndMissingOnes) {
  for (const char* p : {"/Apps/A.app", "/Apps/B.app", "/Apps/C.app"}) workspace().addFile(p, true);
  store->set("WindowsTitlebarManualHeightAppList",
             PlistValue::array({entry("/Apps/A.app", 30), entry("/Apps/B.app", -1), entry("/Apps/A.app", 40.25),
                                entry("/Apps/C.app"), entry("/Apps/Gone.app", 20),
                                PlistValue::dictionary({{"height", PlistValue::real(5)}})}));
  core::Model& m = make();
  auto table = [&m] {
    core::SemaphoreLock lock(m.semaphore_windowsTitlebarManualHeightDict());
    return m.windowsTitlebarManualHeightDict();
  };
  EXPECT_EQ(table(), (std::map<std::string, double>{{"/Apps/A.app", 40.25}, {"/Apps/C.app", 0}}));

  // A change in the store reaches the table through the binding.
  store->set("WindowsTitlebarManualHeightAppList", PlistValue::array({entry("/Apps/B.app", 22)}));
  rt.drain();
  EXPECT_EQ(table(), (std::map<std::string, double>{{"/Apps/B.app", 22}}));
}

TEST_F(ModelSimTest, AnEqualTabScrollListDoesNotRebuildItsPaths) {
  workspace().addFile("/Apps/T.app", true);
  const PlistArray list{entry("/Apps/T.app"), entry("/Apps/T.app")};
  store->set("NotTabScrollAppList", PlistValue::array(list));
  core::Model& m = make();
  auto paths = [&m] {
    core::SemaphoreLock lock(m.semaphore_notTabScrollAppPathArray());
    return m.notTabScrollAppPathArray();
  };
  EXPECT_EQ(paths(), (std::vector<std::string>{"/Apps/T.app", "/Apps/T.app"}));  // duplicates stay

  workspace().removeFile("/Apps/T.app");
  m.setNotTabScrollAppList(list);
  EXPECT_EQ(paths().size(), 2u);  // equal list: no file checks, no rebuild
  m.setNotTabScrollAppList({entry("/Apps/T.app")});
  EXPECT_TRUE(paths().empty());
}

TEST_F(ModelSimTest, WorkingCopiesAreNumberedAndWrittenBackAbbreviated) {
  workspace().setHomeDirectory("/home/u");
  store->set("NotQuitAllAppList",
             PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/Apps/One.app")},
                                                        {"flag", PlistValue::boolean(true)}}),
                                entry("/Applications/Two.app"), PlistValue::dictionary({})}));
  core::Model& m = make();
  const auto& copy = m.notQuitAllAppList();
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[0].entry.at("index").toString(), "1");
  EXPECT_EQ(copy[0].entry.at("name").toString(), "One");
  EXPECT_EQ(copy[0].entry.at("path").toString(), "/home/u/Apps/One.app");
  EXPECT_EQ(copy[1].entry.at("index").toString(), "2");
  EXPECT_EQ(copy[2].entry.count("path"), 0u);  // no path: no name, and the list still loads
  EXPECT_TRUE(m.hiddenRebootAppList().empty());

  std::vector<core::AppListWorkingEntry> other = copy;
  m.listSetUserDefaults(other);  // not a working copy: ignored
  EXPECT_EQ(store->storedObject("NotQuitAllAppList").toArray().size(), 3u);

  m.notQuitAllAppList().erase(m.notQuitAllAppList().begin() + 2);
  m.listSetUserDefaults(m.notQuitAllAppList());
  EXPECT_EQ(store->storedObject("NotQuitAllAppList"),
            PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/Apps/One.app")},
                                                       {"flag", PlistValue::boolean(true)}}),
                               entry("/Applications/Two.app")}));
}

TEST_F(ModelSimTest, AppListContainPathExpandsTheHomeFolderAndKeepsLetterCase) {
  workspace().setHomeDirectory("/home/u");
  core::Model& m = make();
  const PlistArray list{PlistValue::dictionary({}), entry("~/Apps/Editor.app"), entry("/Applications/Mail.app")};
  struct Case {
    std::string path;
    bool contained;
  } cases[] = {
      {"/home/u/Apps/Editor.app", true}, {"/Applications/Mail.app", true},   {"/home/u/apps/editor.app", false},
      {"~/Apps/Editor.app", false},      {"/Applications/Mail.app/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(m.appListContainPath(&list, c.path), c.contained) << c.path;
  EXPECT_FALSE(m.appListContainPath(static_cast<const PlistArray*>(nullptr), "/Applications/Mail.app"));
}

TEST_F(ModelSimTest, StageManagerSwitchesFollowTheSystemOnlyWhereItHasThem) {
  struct Case {
    platform::SystemVersion version;
    bool separate;
    std::optional<bool> enabled, autoHide;
    bool expectEnabled, expectAutoHide;
  } cases[] = {
      {{13, 0, 0}, true, true, std::nullopt, true, false},
      {{14, 2, 0}, true, true, true, true, true},
      {{13, 0, 0}, false, true, true, false, false},
      {{12, 6, 0}, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    desk().setSystemVersion(c.version);
    desk().setSeparateSpaces(c.separate);
    windowManager = open("com.apple.WindowManager");
    windowManager->remove("GloballyEnabled");
    windowManager->remove("AutoHide");
    if (c.enabled) windowManager->set("GloballyEnabled", PlistValue::boolean(*c.enabled));
    if (c.autoHide) windowManager->set("AutoHide", PlistValue::boolean(*c.autoHide));
    core::Model& m = make();
    rt.drain();
    EXPECT_EQ(m.WindowManagerGloballyEnabled(), c.expectEnabled) << c.version.major << " " << c.separate;
    EXPECT_EQ(m.WindowManagerAutoHide(), c.expectAutoHide) << c.version.major << " " << c.separate;

    // A present value is followed; an absent one is not, even when it appears later.
    windowManager->set("GloballyEnabled", PlistValue::boolean(false));
    windowManager->set("AutoHide", PlistValue::boolean(true));
    rt.drain();
    EXPECT_FALSE(m.WindowManagerGloballyEnabled());
    EXPECT_EQ(m.WindowManagerAutoHide(), c.autoHide.has_value() && c.expectEnabled);
    model.reset();
  }
}

TEST_F(ModelSimTest, CurrentSpaceCheckRefusesAListMidSwitch) {
  scene().right(1920, 1080).separateSpaces(true);
  desk().addSpace(1);
  core::Model& m = make();
  const std::uint32_t second = desk().displays()[1].displayId;
  ASSERT_TRUE(m.isValidNowSpace(nullptr, static_cast<std::int32_t>(second)));
  const std::uint64_t before = desk().currentSpace(1);
  EXPECT_EQ(m.nowSpaceID.load(), before);

  ASSERT_TRUE(desk().switchToSpace(1, 1));
  EXPECT_FALSE(m.isValidNowSpace(nullptr, static_cast<std::int32_t>(second)));
  EXPECT_EQ(m.nowSpaceID.load(), before);  // untouched while the switch runs

  rt.advance(1);
  EXPECT_TRUE(m.isValidNowSpace(nullptr, static_cast<std::int32_t>(second)));
  EXPECT_EQ(m.nowSpaceID.load(), desk().currentSpace(1));
  EXPECT_NE(m.nowSpaceID.load(), before);
  EXPECT_EQ(m.nowSpaceType.load(), 0);

  // A display id that names no display falls back to the main screen's current space.
  EXPECT_TRUE(m.isValidNowSpace(nullptr, 999));
  EXPECT_EQ(m.nowSpaceID.load(), desk().currentSpace(0));
}

}  // namespace
}  // namespace model_test
