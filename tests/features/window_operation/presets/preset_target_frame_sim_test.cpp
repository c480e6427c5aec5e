// Where a preset puts its window, worked out as the preview shows it: the transforms, a window that
// cannot be resized, a preset that ignores the margin beside a side Dock, the split assist's type,
// and a window carried to another display in proportion.
#include <gtest/gtest.h>

#include "features/window_operation/presets/preset_target_frame.h"
#include "tests/support/sim_scenarios.h"

namespace {

// Frames are turned into screen coordinates against the simulated primary display.
class PresetTargetFrameTest : public TwoDisplaysDockBottom {};

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::OperationWindowRecord;
using WindowOperation::PresetFrameInputs;

PlistDictionary fields(std::initializer_list<std::pair<const char*, double>> values) {
  PlistDictionary d{{"title", PlistValue::string("P")}, {"modeType", PlistValue::integer(0)}};
  for (const auto& [key, value] : values)
    d[key] = value == static_cast<std::int64_t>(value) ? PlistValue::integer(static_cast<std::int64_t>(value))
                                                       : PlistValue::real(value);
  return d;
}

TEST_F(PresetTargetFrameTest, TransformsResizabilityMarginsAndTheAssist) {
  OperationWindowRecord record;
  record.windowScreenRect = Rect(0, 0, 1440, 900);
  record.windowVisibleScreenRect = Rect(0, 0, 1440, 900);
  record.isResizable = true;
  PresetFrameInputs in;
  in.record = &record;

  // Kept proportions: a 1000 x 500 window in a centred 600 x 600 frame becomes 600 x 300, centred.
  record.windowRect = Rect(100, 100, 1000, 500);
  const PlistDictionary square = fields({{"transformType", 2},
                                         {"xType", 5},
                                         {"yType", 5},
                                         {"widthType", 1},
                                         {"widthValue", 600},
                                         {"heightType", 1},
                                         {"heightValue", 600}});
  EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, square).topLeft, Rect(420, 300, 600, 300));

  // A window that cannot be resized keeps its size, centred in its grid cell.
  record.windowRect = Rect(100, 100, 400, 300);
  record.isResizable = false;
  const PlistDictionary leftHalf = fields({{"modeType", 1},
                                           {"horizontalGrid", 2},
                                           {"xGrid", 1},
                                           {"widthGrid", 1},
                                           {"verticalGrid", 1},
                                           {"yGrid", 1},
                                           {"heightGrid", 1}});
  EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, leftHalf).topLeft, Rect(160, 300, 400, 300));
  record.isResizable = true;

  // Ignoring the margin beside a Dock on the left: the area starts one point into the visible frame.
  record.windowVisibleScreenRect = Rect(70, 0, 1370, 900);
  in.settings.marginOn = true;
  in.settings.margin = 10;
  PlistDictionary whole = fields({{"xType", 1},
                                  {"yType", 1},
                                  {"widthType", 3},
                                  {"widthValue", 100},
                                  {"heightType", 3},
                                  {"heightValue", 100},
                                  {"ignoreMargin", 1}});
  EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, whole).topLeft, Rect(71, 0, 1369, 900));
  whole.erase("ignoreMargin");
  EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, whole).topLeft, Rect(80, 10, 1350, 880));
  in.settings.marginOn = false;
  record.windowVisibleScreenRect = Rect(0, 0, 1440, 900);

  // The split assist's icon: 5 when it offers a top or bottom half next, 6 otherwise, else as given.
  PlistDictionary listed = whole;
  listed["presetAllID"] = PlistValue::integer(3);
  std::vector<std::uint64_t> next;
  in.assistPresetIDs = {3};
  in.assistOperations = [&](const Rect&, const Rect&, const Rect&, double) { return next; };
  struct Case {
    bool available;
    std::vector<std::uint64_t> next;
    int type;
  };
  for (const Case& c :
       {Case{true, {8, 2}, 5}, Case{true, {2}, 5}, Case{true, {4}, 6}, Case{true, {}, 7}, Case{false, {8}, 7}}) {
    in.assistAvailable = c.available;
    next = c.next;
    EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, listed, 7).assistType, c.type);
  }
  in.assistAvailable = true;
  next = {8};
  EXPECT_EQ(WindowOperation::windowOperationPresetRect(in, whole).assistType, 0) << "a preset the assist does not list";

  // Nothing to show without a window or for a separator.
  EXPECT_TRUE(platform::rectIsEmpty(WindowOperation::windowOperationPresetRect({}, whole).frame));
  EXPECT_TRUE(platform::rectIsEmpty(
      WindowOperation::windowOperationPresetRect(in, {{"modeType", PlistValue::integer(-1)}}).frame));
}

TEST_F(PresetTargetFrameTest, AWindowCarriedToAnotherDisplayKeepsItsPlaceInProportion) {
  EXPECT_EQ(WindowOperation::presetProportionalOrigin(Rect(300, 250, 400, 300), Rect(0, 0, 1000, 800),
                                                      Rect(1000, 0, 2000, 1600)),
            (platform::Point{1800, 650}));
  EXPECT_EQ(
      WindowOperation::presetProportionalOrigin(Rect(300, 250, 400, 300), Rect(0, 0, 0, 0), Rect(1000, 0, 2000, 1600)),
      (platform::Point{300, 250}))
      << "no visible frame to scale from: the place stays";
}

}  // namespace
