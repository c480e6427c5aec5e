// From a drag to its snap key: the modifier type, the place on a side, the key tables by edge code,
// the meaning of the values read, and the clean-up of references to deleted presets.
#include <set>
#include <string>

#include "platform/keys.h"
#include "settings/window_snap_assignment.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using platform::PlistValue;
using namespace settings;

TEST(WindowSnapAssignmentTest, ModifierType) {
  struct Case {
    platform::ModifierFlags flags;
    bool enabled;
    int type;
  };
  const Case cases[] = {
      {platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand, false, 0},
      {0, true, 0},
      {platform::kModifierShift | platform::kModifierFunction | platform::kModifierCapsLock, true, 0},
      {platform::kModifierControl, true, 1},
      {platform::kModifierOption, true, 2},
      {platform::kModifierCommand | platform::kModifierShift, true, 3},
      {platform::kModifierControl | platform::kModifierOption, true, 4},
      {platform::kModifierControl | platform::kModifierCommand, true, 5},
      {platform::kModifierOption | platform::kModifierCommand, true, 6},
      {platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand | platform::kModifierShift,
       true, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(windowSnapModifierFlagsType(c.flags, c.enabled), c.type) << c.flags;
}

TEST(WindowSnapAssignmentTest, KeyTablesFollowTheNamingRule) {
  const std::pair<int, const char*> positions[] = {
      {1, "LeftEdge"},         {2, "RightEdge"},      {3, "TopEdge"},           {4, "BottomEdge"}, {5, "TopLeftCorner"},
      {6, "BottomLeftCorner"}, {7, "TopRightCorner"}, {8, "BottomRightCorner"}, {9, "Top1Edge"},   {10, "Top2Edge"},
      {11, "Bottom1Edge"},     {12, "Bottom2Edge"},   {13, "Left1Edge"},        {14, "Left2Edge"}, {15, "Right1Edge"},
      {16, "Right2Edge"},      {32, "TopEdge"},       {33, "Top1Edge"},         {34, "Top2Edge"},  {35, "BottomEdge"},
      {36, "Bottom1Edge"},     {37, "Bottom2Edge"},   {38, "LeftEdge"},         {39, "Left1Edge"}, {40, "Left2Edge"},
      {41, "RightEdge"},       {42, "Right1Edge"},    {43, "Right2Edge"},
  };
  for (int type = 0; type < 8; ++type) {
    for (const auto& [code, part] : positions) {
      std::string name = std::string("WindowOperationWindowSnap") + kWindowSnapModifierParts[type] + part;
      EXPECT_EQ(preferenceSpec(*windowSnapAssignmentKey(code, type)).name, name) << code;
      EXPECT_EQ(preferenceSpec(*windowSnapBarListKey(code, type)).name, name + "SnapBarList") << code;
    }
    const char* sides[] = {"Left", "Right", "Top", "Bottom"};
    for (int side = 1; side <= 4; ++side) {
      EXPECT_EQ(
          preferenceSpec(*windowSnapSideTypeKey(side, type)).name,
          std::string("WindowOperationWindowSnap") + kWindowSnapModifierParts[type] + sides[side - 1] + "EdgeType");
    }
  }
  for (int code : {0, 17, 24, 31, 44, -1}) {
    EXPECT_FALSE(windowSnapAssignmentKey(code, 0)) << code;
    EXPECT_FALSE(windowSnapBarListKey(code, 3)) << code;
  }
  // A modifier type outside 1-7 reads the keys without a modifier part.
  EXPECT_EQ(windowSnapAssignmentKey(3, 9), windowSnapAssignmentKey(3, 0));
  EXPECT_EQ(windowSnapAssignmentKey(3, -2), windowSnapAssignmentKey(3, 0));
}

TEST(WindowSnapAssignmentTest, PlaceOnADividedSide) {
  struct Case {
    int side, type;
    double offset, length;
    int code;
  };
  const Case cases[] = {
      {kWindowSnapTopEdge, 0, 10, 1000, 3},   {kWindowSnapTopEdge, 3, 10, 1000, 3},
      {kWindowSnapTopEdge, 1, 500, 1000, 9},  {kWindowSnapTopEdge, 1, 501, 1000, 10},
      {kWindowSnapTopEdge, 1, 720, 1441, 9},  // middle line 720.5 rounds to 721
      {kWindowSnapTopEdge, 2, 600, 1000, 32}, {kWindowSnapTopEdge, 2, 100, 1000, 33},
      {kWindowSnapTopEdge, 2, 333, 1000, 33}, {kWindowSnapTopEdge, 2, 667, 1000, 34},
      {kWindowSnapLeftEdge, 1, 100, 900, 13}, {kWindowSnapLeftEdge, 1, 800, 900, 14},
      {kWindowSnapLeftEdge, 2, 600, 900, 40}, {kWindowSnapLeftEdge, 2, 450, 900, 38},
      {kWindowSnapRightEdge, 2, 0, 900, 42},  {kWindowSnapBottomEdge, 2, 900, 900, 37},
      {kWindowSnapBottomEdge, 1, 0, 900, 11},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windowSnapPositionCode(c.side, c.type, c.offset, c.length), c.code)
        << c.side << " " << c.type << " " << c.offset;
}

class WindowSnapLookupTest : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    registered();
  }
  // The snap's steps: modifier type, side type, place, then the assignment.
  std::int32_t release(int side, double offset, double length, platform::ModifierFlags flags) {
    int type = windowSnapModifierFlagsType(flags, prefs().FlagWindowOperationWindowSnapModifierKeys());
    int code = windowSnapPositionCode(side, windowOperationWindowSnapSideType(prefs(), side, type), offset, length);
    return windowOperationWindowSnapResizeRepositionNumber(prefs(), code, type);
  }
};

TEST_F(WindowSnapLookupTest, DragsReadTheKeysOfTheirModifiers) {
  // Modifier keys off by default: Control reads the keys without a modifier part.
  EXPECT_EQ(release(kWindowSnapLeftEdge, 100, 900, platform::kModifierControl),
            store->integerForKey("WindowOperationWindowSnapLeftEdge"));
  store->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  rt.drain();
  // Left and right sides are halved under Ctl by default.
  EXPECT_EQ(release(kWindowSnapLeftEdge, 100, 900, platform::kModifierControl), 15);
  EXPECT_EQ(release(kWindowSnapLeftEdge, 800, 900, platform::kModifierControl | platform::kModifierShift), 18);
  EXPECT_EQ(release(kWindowSnapTopEdge, 100, 900, platform::kModifierCommand),
            store->integerForKey("WindowOperationWindowSnapCmdTopEdge"));

  store->set("WindowOperationWindowSnapCtlAltTopEdgeType", PlistValue::integer32(3));  // divides nothing
  store->set("WindowOperationWindowSnapCtlAltTopEdge", PlistValue::integer32(-5));
  rt.drain();
  EXPECT_EQ(release(kWindowSnapTopEdge, 100, 900, platform::kModifierControl | platform::kModifierOption), 0);
  store->set("WindowOperationWindowSnapCtlAltTopEdge", PlistValue::integer32(10000001));
  rt.drain();
  EXPECT_EQ(release(kWindowSnapTopEdge, 100, 900, platform::kModifierControl | platform::kModifierOption), 10000001);

  for (int code : {17, 31, 44}) {
    EXPECT_EQ(windowOperationWindowSnapResizeRepositionNumber(prefs(), code, 0), 0);
    EXPECT_TRUE(windowOperationWindowSnapBarList(prefs(), code, 0).empty());
  }
  store->set(
      "WindowOperationWindowSnapAltBottom1EdgeSnapBarList",
      PlistValue::array({PlistValue::integer32(101), PlistValue::integer32(-1), PlistValue::integer32(10000002)}));
  rt.drain();
  const auto& bar = windowOperationWindowSnapBarList(prefs(), 36, 2);
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[2].toInt(), 10000002);
  EXPECT_TRUE(windowOperationWindowSnapBarList(prefs(), 11, 1).empty());
}

TEST_F(WindowSnapLookupTest, DeletingAPresetClearsItsReferences) {
  ASSERT_EQ(store->integerForKey("WindowOperationWindowSnapCmdTopEdge"), 210);
  store->set("WindowOperationWindowSnapCmdTopEdge", PlistValue::integer32(10000003));
  store->set("WindowOperationWindowSnapTopEdgeSnapBarList",
             PlistValue::array(
                 {PlistValue::integer32(101), PlistValue::integer32(10000003), PlistValue::integer32(10000001)}));
  store->set("WindowOperationWindowSnapCtlAltCmdBottomRightCorner", PlistValue::integer32(10000003));
  store->set("WindowOperationWindowSnapAltLeft2EdgeSnapBarList", PlistValue::array({PlistValue::integer32(10000003)}));
  store->set("WindowOperationWindowSnapAltLeftEdge", PlistValue::integer32(10000001));  // still exists
  EXPECT_EQ(prefs().WindowOperationWindowSnapCmdTopEdge(), 10000003);

  EXPECT_TRUE(clearWindowSnapReferencesToDeletedPresets(*store, {1, 2}));
  const auto stored = store->storedValues();
  EXPECT_EQ(stored.at("WindowOperationWindowSnapCmdTopEdge"), PlistValue::integer32(0));  // default 210: 0 is stored
  EXPECT_EQ(stored.at("WindowOperationWindowSnapTopEdgeSnapBarList"),
            PlistValue::array({PlistValue::integer32(101), PlistValue::integer32(10000001)}));
  EXPECT_EQ(stored.count("WindowOperationWindowSnapAltLeft2EdgeSnapBarList"), 0u);  // emptied: removed
  EXPECT_EQ(stored.at("WindowOperationWindowSnapAltLeftEdge"), PlistValue::integer32(10000001));
  EXPECT_EQ(store->integerForKey("WindowOperationWindowSnapCtlAltCmdBottomRightCorner"), 0);
  rt.drain();
  EXPECT_EQ(prefs().WindowOperationWindowSnapCmdTopEdge(), 0);
  EXPECT_FALSE(clearWindowSnapReferencesToDeletedPresets(*store, {1, 2}));

  store->set("WindowOperationHotKeyAssistWithPresetItemList",
             PlistValue::array({PlistValue::integer32(2), PlistValue::integer32(3)}));
  EXPECT_TRUE(clearAssistPresetItemListsOfDeletedPresets(*store, {1, 2}));
  EXPECT_EQ(store->object("WindowOperationHotKeyAssistWithPresetItemList"),
            PlistValue::array({PlistValue::integer32(2)}));
}

}  // namespace
