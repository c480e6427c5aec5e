// The pure rules of the split assist, tweak grid and maximize slim pages: the preset identifiers a
// trigger's list holds, the quit legend's hot keys, and the maximize-slim frame and unit change on
// the worked examples.
#include <gtest/gtest.h>

#include "platform/key_display_notation.h"
#include "preferences/window_operation/maximize_slim_pane.h"
#include "preferences/window_operation/split_assist_panes.h"
#include "preferences/window_operation/tweak_grid_pane.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using platform::Rect;
using namespace preferences;

TEST(WindowOperationPageRules, APresetGetsTheSmallestFreeIdentifierAndTogglesInItsList) {
  auto preset = [](std::int64_t id) { return PlistValue::dictionary({{"presetAllID", PlistValue::integer(id)}}); };
  EXPECT_EQ(smallestFreePresetAllID({preset(1), preset(2), preset(4), preset(0)}), 3);
  EXPECT_EQ(smallestFreePresetAllID({}), 1);
  const PlistArray added = togglePresetID({PlistValue::integer(2)}, 5);
  EXPECT_EQ(added, (PlistArray{PlistValue::integer(2), PlistValue::integer(5)}));
  EXPECT_EQ(togglePresetID(added, 2), (PlistArray{PlistValue::integer(5)}));
  EXPECT_EQ(assistPositions().size(), 23u);
  EXPECT_EQ(std::count_if(assistPositions().begin(), assistPositions().end(),
                          [](const AssistPosition& p) { return p.groupEnd; }),
            5);
}

TEST(WindowOperationPageRules, TheQuitLegendNamesTheHotKeysInUse) {
  EXPECT_EQ(tweakQuitDescription("A", "B"), QString::fromUtf8("A, B, Esc ⎋, Return ↩, Enter ⌅"));
  EXPECT_EQ(tweakQuitDescription("", "B"), QString::fromUtf8("B, Esc ⎋, Return ↩, Enter ⌅"));
  EXPECT_EQ(tweakQuitDescription("", ""), QString::fromUtf8("Esc ⎋, Return ↩, Enter ⌅"));
  // Where keys are written by name the glyphs are left out.
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  EXPECT_EQ(tweakQuitDescription("", ""), QString::fromUtf8("Esc, Return, Enter"));
  platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
}

TEST(WindowOperationPageRules, TheMaximizeSlimFrameFollowsTheWorkedExamples) {
  struct Case {
    const char* what;
    MaximizeSlimInputs in;
    Rect frame;
  };
  MaximizeSlimInputs defaults;
  defaults.screenFrame = Rect(0, 0, 1440, 900);
  defaults.visibleFrame = Rect(0, 0, 1440, 875);
  MaximizeSlimInputs dockLeft = defaults;
  dockLeft.visibleFrame = Rect(80, 0, 1360, 875);
  dockLeft.unit = 0;
  dockLeft.width = 600;
  dockLeft.stageManagerInset = -47;
  MaximizeSlimInputs fixed = dockLeft;
  fixed.fixCenter = true;
  MaximizeSlimInputs wide = defaults;
  wide.unit = 0;
  wide.width = 2000;
  wide.margin = true;
  wide.marginExcludingMaximize = false;
  const Case cases[] = {
      {"the registered defaults", defaults, Rect(137, 0, 1166, 875)},
      {"Dock left, strip on the right, centred on the room", dockLeft, Rect(436, 0, 600, 875)},
      {"Dock left, strip on the right, centred on the screen", fixed, Rect(460, 0, 600, 875)},
      {"wider than the visible frame", wide, Rect(0, 12, 1440, 851)},
  };
  for (const Case& c : cases) EXPECT_EQ(maximizeSlimPreviewFrame(c.in), c.frame) << c.what;

  // Units keep the width's size on the usable 1440 x 875.
  const Rect usable = maximizeSlimUsableRect(defaults);
  EXPECT_NEAR(maximizeSlimConvertedWidth(1.333, 2, 0, usable), 1166.375, 0.01);
  EXPECT_NEAR(maximizeSlimConvertedWidth(1166.375, 0, 1, usable), 80.998, 0.001);
  EXPECT_NEAR(maximizeSlimConvertedWidth(80.998, 1, 2, usable), 1.333, 1e-4);
  EXPECT_EQ(maximizeSlimConvertedWidth(99.95 * 2, 1, 1, usable), 100) << "held at the maximum";
}

}  // namespace
