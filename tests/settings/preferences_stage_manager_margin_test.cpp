// The Stage Manager margin: the band computed from the settings, the per-display table and the
// system's state, and the table the settings object keeps from the list it is bound to.
#include "settings/stage_manager_margin.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using platform::PlistValue;
using namespace settings;

PlistValue entry(double w, double h, int type, double width = 0, int widthType = 0) {
  return PlistValue::dictionary({{"displayWidth", PlistValue::real(w)},
                                 {"displayHeight", PlistValue::real(h)},
                                 {"type", PlistValue::integer32(type)},
                                 {"width", PlistValue::real(width)},
                                 {"widthType", PlistValue::integer32(widthType)}});
}

struct MarginCase {
  const char* what;
  StageManagerMarginSettings settings;
  StageManagerSystemState system;
  platform::Size display;
  double margin;
};

StageManagerMarginSettings global(std::int32_t type, float width = 0, std::int32_t widthType = 0,
                                  bool perDisplay = false, bool notWhileHidden = true) {
  return {true, type, widthType, width, perDisplay, notWhileHidden};
}

const StageManagerSystemState kOn{true, false, false};
const StageManagerSystemState kOnDockLeft{true, false, true};

TEST(StageManagerMarginTest, BandByTypeSystemStateAndDisplay) {
  const MarginCase cases[] = {
      {"Stage Manager off", global(1), {false, false, false}, {1440, 900}, 0.0},
      {"margin switched off", {false, 1, 0, 0, false, false}, kOn, {1440, 900}, 0.0},
      {"strip hidden, no margin then", global(1), {true, true, false}, {1440, 900}, 0.0},
      {"strip hidden, margin anyway", global(1, 0, 0, false, false), {true, true, false}, {1440, 900}, 144.0},
      {"normal 1512", global(1), kOn, {1512, 982}, 151.0},
      {"wide 1366", global(2), kOn, {1366, 768}, 205.0},
      {"narrow 1440 Dock left", global(0), kOnDockLeft, {1440, 900}, -72.0},
      {"unknown type counts as normal", global(7), kOn, {1512, 982}, 151.0},
      {"custom 12.5 percent of 1920", global(10, 12.5f, 1), kOn, {1920, 1080}, 240.0},
      {"custom 200.4 points", global(10, 200.4f, 0), kOn, {1920, 1080}, 200.0},
      {"one icon", global(11), kOn, {1920, 1080}, 51.0},
      {"one icon Dock left", global(11), kOnDockLeft, {1920, 1080}, -47.0},
      {"two icons Dock left", global(12), kOnDockLeft, {1920, 1080}, -83.0},
      // Kept within the display: a wider band would leave windows a negative width.
      {"custom wider than the display", global(10, 3000, 0), kOn, {1440, 900}, 1440.0},
      {"custom over 100 percent, Dock left", global(10, 150, 1), kOnDockLeft, {1440, 900}, -1440.0},
      {"negative custom width", global(10, -50, 0), kOn, {1440, 900}, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(stageManagerMarginFor(c.settings, {}, c.display, c.system), c.margin) << c.what;
  }
}

TEST(StageManagerMarginTest, PerDisplayTable) {
  const StageManagerMarginTable table = stageManagerMarginTableFromList({
      entry(0, 900, 12),  // no width: ignored
      entry(1440, 900, 11),
      entry(1440, 900, 2),  // the first entry for a size wins
      entry(1920, 1080, 10, 25, 1),
      PlistValue::string("not an entry"),
  });
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at("1440:900").type, 11);
  EXPECT_EQ(table.at("1920:1080"), (StageManagerMarginDisplay{10, 25.0, 1}));

  auto s = global(10, 100, 0, true);
  EXPECT_EQ(stageManagerMarginFor(s, table, {1440.6, 900.0}, kOn), 51.0);  // key 1440:900
  EXPECT_EQ(stageManagerMarginFor(s, table, {1920, 1080}, kOn), 480.0);    // 25 % from the entry
  EXPECT_EQ(stageManagerMarginFor(s, table, {2560, 1440}, kOn), 100.0);    // no entry: the global custom width
  s.perDisplay = false;
  EXPECT_EQ(stageManagerMarginFor(s, table, {1440, 900}, kOn), 100.0);
}

TEST_F(PreferencesTest, TheMarginListIsLoadedAtStartAndRebuiltOnlyWhenItChanges) {
  registered();
  store->set("WindowOperationStageManagerMarginDisplayList", PlistValue::array({entry(1440, 900, 11)}));
  auto& p = prefs();
  EXPECT_TRUE(p.windowOperationStageManagerMarginDisplayListDict()->empty());
  p.awakeFromNib();
  auto table = p.windowOperationStageManagerMarginDisplayListDict();
  EXPECT_EQ(table->size(), 1u);
  rt.drain();  // the binding finds the same list: no rebuild
  EXPECT_EQ(p.windowOperationStageManagerMarginDisplayListDict(), table);
  p.setWindowOperationStageManagerMarginDisplayList(PlistValue::array({entry(1440, 900, 11)}));
  EXPECT_EQ(p.windowOperationStageManagerMarginDisplayListDict(), table);

  store->set("WindowOperationStageManagerMarginDisplayList",
             PlistValue::array({entry(1440, 900, 12), entry(1920, 1080, 0)}));
  rt.drain();
  EXPECT_EQ(p.windowOperationStageManagerMarginDisplayListDict()->size(), 2u);
  EXPECT_EQ(table->at("1440:900").type, 11);  // a reader's snapshot never changes under it

  store->set("FlagWindowOperationStageManagerMarginDisplay", PlistValue::boolean(true));
  p.setStageManagerStateSource([] { return StageManagerSystemState{true, false, false}; });
  EXPECT_EQ(p.stageManagerMargin({0, 0, 1440, 900}), 87.0);
  EXPECT_EQ(p.stageManagerMargin({0, 0, 1680, 1050}), 168.0);  // registered: type normal
}

TEST_F(PreferencesTest, BeforeMacOS13ThereIsNoMarginList) {
  registered();
  MyMethod::setSystemVersion(1200);
  store->set("WindowOperationStageManagerMarginDisplayList", PlistValue::array({entry(1440, 900, 11)}));
  auto& p = prefs();
  p.awakeFromNib();
  rt.drain();
  EXPECT_TRUE(p.WindowOperationStageManagerMarginDisplayList().empty());
  EXPECT_TRUE(p.windowOperationStageManagerMarginDisplayListDict()->empty());
  EXPECT_FALSE(p.isBound(PreferenceKey::WindowOperationStageManagerMarginDisplayList));
  p.setStageManagerStateSource([] { return StageManagerSystemState{true, false, false}; });
  EXPECT_EQ(p.stageManagerMargin({0, 0, 1440, 900}), 0.0);  // the margin switch reads NO
}

}  // namespace
