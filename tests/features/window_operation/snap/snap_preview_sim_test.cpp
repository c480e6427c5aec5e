// The snap preview's frame against the engine's: for each operation number the preview computed
// for the front window is where the engine then puts it, under several settings (margin, slim
// widths and positions, a window that cannot be resized), and for custom frames and presets of
// every kind (values, grid cells, move only, proportions kept, margin ignored). Zoom previews nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/displays/coordinate_flips.h"
#include "features/window_operation/snap/snap_preview_frame.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace {

using namespace window_operation_tests;
using WindowOperation::SnapPreview;
using WindowOperation::SnapPreviewInput;

class SnapPreviewAgainstEngineTest : public EngineScenarioTest {
 protected:
  SnapPreview preview(std::uint64_t n) {
    const platform::ScreenInfo screen = platform::screens().screens().front();
    SnapPreviewInput in;
    in.number = n;
    in.code = 1;
    in.window = front();
    in.screenRect = MyMethod::convertRectFlipped(screen.frame);
    in.visibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
    in.screenID = static_cast<std::int32_t>(screen.displayId);
    in.stageManagerMargin = prefs->stageManagerMargin(in.screenRect);
    const auto id = static_cast<std::int32_t>(windows[0][0]);
    in.resizable = model->isResizable(model->windowElementWithWindowID(id, alpha), id);
    const PlistDictionary record = history(windows[0][0]);
    if (!record.empty()) in.restoreRecord = &record;
    std::vector<WindowOperation::AssistPlacedWindow> placed;
    return WindowOperation::snapPreviewFrame(in, WindowOperation::operationTargetSettings(*prefs),
                                             engine->splitAssistState(placed));
  }
};

TEST_F(SnapPreviewAgainstEngineTest, EachOperationPreviewsWhereTheEngineLeavesTheWindow) {
  set("FlagWindowOperationFit", PlistValue::boolean(false));
  const std::vector<std::uint64_t> numbers = {1,   2,   3,   4,   6,   7,   8,   9,   10,  13,  14,  15,  16,  17,  18,
                                              19,  21,  22,  23,  24,  25,  26,  27,  28,  29,  61,  62,  63,  64,  65,
                                              66,  67,  68,  69,  70,  80,  101, 102, 103, 104, 106, 107, 108, 109, 113,
                                              114, 115, 116, 117, 118, 119, 122, 124, 126, 128, 161, 170, 201, 202, 203,
                                              204, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219, 261, 270, 280};
  struct Setting {
    const char* name;
    std::vector<std::pair<const char*, PlistValue>> values;
  } settingsCases[] = {
      {"defaults", {}},
      {"a margin of 12, maximize and moves excluded",
       {{"FlagWindowOperationMargin", PlistValue::boolean(true)}, {"WindowOperationMargin", PlistValue::real(12)}}},
      {"a margin everywhere, slim 40 per cent at the left",
       {{"FlagWindowOperationMarginExcludingMaximize", PlistValue::boolean(false)},
        {"FlagWindowOperationMarginExcludingOnlyMovement", PlistValue::boolean(false)},
        {"TagWindowOperationMaximizeSlimWidth", PlistValue::integer(1)},
        {"WindowOperationMaximizeSlimWidth", PlistValue::real(40)},
        {"TagWindowOperationMaximizeSlimXPosition", PlistValue::integer(1)}}},
      {"slim 500 points where the window is, padding 0",
       {{"FlagWindowOperationMargin", PlistValue::boolean(false)},
        {"TagWindowOperationMaximizeSlimWidth", PlistValue::integer(0)},
        {"WindowOperationMaximizeSlimWidth", PlistValue::real(500)},
        {"TagWindowOperationMaximizeSlimXPosition", PlistValue::integer(0)},
        {"FlagWindowOperationPadding", PlistValue::boolean(false)}}},
  };
  for (const auto& s : settingsCases) {
    for (const auto& [key, value] : s.values) set(key, value);
    for (const std::uint64_t n : numbers) {
      SCOPED_TRACE(std::string(s.name) + ", operation " + std::to_string(n));
      desk().setWindowFrame(windows[0][0], Rect(130, 140, 700, 500));
      const SnapPreview p = preview(n);
      ASSERT_FALSE(platform::rectIsEmpty(p.frame));
      ASSERT_TRUE(number(n));
      EXPECT_EQ(front(), p.frame);
    }
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(SnapPreviewAgainstEngineTest, CustomFramesAndPresetsPreviewWhereTheEngineLeavesTheWindow) {
  set("FlagWindowOperationFit", PlistValue::boolean(false));
  set("FlagWindowOperationMargin", PlistValue::boolean(true));
  set("WindowOperationMargin", PlistValue::real(12));
  set("FlagWindowOperationPadding", PlistValue::boolean(true));
  set("WindowOperationPadding", PlistValue::real(4));
  auto entry = [](std::initializer_list<std::pair<const char*, double>> fields) {
    PlistDictionary d;
    for (const auto& [k, v] : fields) d[k] = PlistValue::real(v);
    return d;
  };
  struct Case {
    const char* name;
    PlistDictionary fields;
    int type;  // the tint a preset gives
  } cases[] = {
      {"centred, half wide, 60 per cent high",
       entry({{"modeType", 0},
              {"xType", 5},
              {"yType", 5},
              {"widthType", 3},
              {"heightType", 3},
              {"widthValue", 50},
              {"heightValue", 60}}),
       0},
      {"a size only: the window keeps its place",
       entry({{"modeType", 0}, {"widthType", 1}, {"heightType", 1}, {"widthValue", 600}, {"heightValue", 400}}), 0},
      {"grid: the middle of three columns, the top of two rows",
       entry({{"modeType", 1},
              {"xGrid", 2},
              {"widthGrid", 1},
              {"horizontalGrid", 3},
              {"yGrid", 1},
              {"heightGrid", 1},
              {"verticalGrid", 2}}),
       0},
      {"grid, moved only",
       entry({{"modeType", 1},
              {"transformType", 1},
              {"xGrid", 3},
              {"widthGrid", 1},
              {"horizontalGrid", 3},
              {"yGrid", 2},
              {"heightGrid", 1},
              {"verticalGrid", 2}}),
       1},
      {"proportions kept in the left half",
       entry({{"modeType", 0},
              {"transformType", 2},
              {"xType", 1},
              {"yType", 1},
              {"widthType", 3},
              {"heightType", 3},
              {"widthValue", 50},
              {"heightValue", 100}}),
       2},
      {"the margin ignored",
       entry({{"modeType", 0},
              {"ignoreMargin", 1},
              {"xType", 1},
              {"yType", 1},
              {"widthType", 3},
              {"heightType", 3},
              {"widthValue", 100},
              {"heightValue", 50}}),
       0},
  };
  const platform::ScreenInfo screen = platform::screens().screens().front();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowOperation::CustomFrameEntry e = WindowOperation::customFrameEntry(c.fields);
    auto previewOf = [&](std::uint64_t n) {
      desk().setWindowFrame(windows[0][0], Rect(130, 140, 700, 500));
      SnapPreviewInput in;
      in.number = n;
      in.code = 1;
      in.window = front();
      in.screenRect = MyMethod::convertRectFlipped(screen.frame);
      in.visibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
      in.screenID = static_cast<std::int32_t>(screen.displayId);
      in.entry = &e;
      in.custom.marginOn = true;
      in.custom.margin = 12;
      in.custom.paddingOn = true;
      in.custom.padding = 4;
      std::vector<WindowOperation::AssistPlacedWindow> placed;
      return WindowOperation::snapPreviewFrame(in, WindowOperation::operationTargetSettings(*prefs),
                                               engine->splitAssistState(placed));
    };
    // The application's custom frame.
    PlistDictionary app = c.fields;
    app["path"] = PlistValue::string("Default");
    set("WindowOperationCustomizeAppList", PlistValue::array({PlistValue::dictionary(app)}));
    const SnapPreview custom = previewOf(5);
    ASSERT_FALSE(platform::rectIsEmpty(custom.frame));
    ASSERT_TRUE(number(5));
    EXPECT_EQ(front(), custom.frame) << "custom frame";
    // The same as a preset.
    const SnapPreview preset = previewOf(35);
    EXPECT_EQ(preset.type, c.type);
    ResizeRepositionRequest r;
    r.type = 7;
    r.element = desk().windowElement(windows[0][0]);
    r.pid = alpha;
    r.windowID = static_cast<std::int32_t>(windows[0][0]);
    r.windowScreenRect = MyMethod::convertRectFlipped(screen.frame);
    r.windowVisibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
    r.windowScreenID = static_cast<std::int32_t>(screen.displayId);
    r.presetDict = c.fields;
    ASSERT_TRUE(engine->resizeRepositionWindow(&r));
    EXPECT_EQ(front(), preset.frame) << "preset";
  }
  EXPECT_EQ(beeps(), 0);
}

TEST_F(SnapPreviewAgainstEngineTest, TheRestorePreviewsTheFrameItWillChooseAndZoomNothing) {
  desk().setWindowFrame(windows[0][0], Rect(130, 140, 700, 500));
  EXPECT_TRUE(platform::rectIsEmpty(preview(11).frame)) << "nothing to go back to yet";
  ASSERT_TRUE(number(4));
  for (const std::uint64_t n : {11, 111}) {
    SCOPED_TRACE(n);
    const SnapPreview p = preview(n);
    EXPECT_EQ(p.frame, Rect(130, 140, 700, 500));
  }
  ASSERT_TRUE(number(11));
  EXPECT_EQ(front(), Rect(130, 140, 700, 500));
  EXPECT_TRUE(platform::rectIsEmpty(preview(12).frame));
}

TEST_F(SnapPreviewAgainstEngineTest, AWindowThatCannotBeResizedPreviewsItsOwnSizeMoved) {
  set("FlagWindowOperationFit", PlistValue::boolean(false));
  desk().setWindowFrame(windows[0][0], Rect(130, 140, 700, 500));
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  for (const std::uint64_t n : {4, 10, 13, 80, 204}) {
    SCOPED_TRACE(n);
    desk().setWindowFrame(windows[0][0], Rect(130, 140, 700, 500));
    const SnapPreview p = preview(n);
    EXPECT_EQ(p.frame.size, (platform::Size{700, 500}));
    ASSERT_TRUE(number(n));
    EXPECT_EQ(front(), p.frame);
  }
}

}  // namespace
