// The geometry settings at values no settings application offers (an edited or hostile settings
// file): every frame the engine writes stays finite and on the displays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/screens.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace {

using namespace window_operation_tests;

// The numbers of an "AXPosition (x, y)" or "AXSize (w, h)" log text.
std::vector<double> extremesLoggedNumbers(const std::string& text) {
  std::vector<double> out;
  const auto open = text.find('(');
  if (open == std::string::npos) return out;
  const char* p = text.c_str() + open + 1;
  for (int i = 0; i < 2; ++i) {
    char* end = nullptr;
    out.push_back(std::strtod(p, &end));
    if (end == p) return {};
    p = end + (*end == ',' ? 1 : 0);
  }
  return out;
}

class SettingsExtremesTest : public EngineScenarioTest {
 protected:
  // The displays in accessibility coordinates (flipped at the primary, the first listed).
  std::vector<Rect> displaysTopDown() {
    const auto screens = platform::screens().screens();
    std::vector<Rect> out;
    const double primaryHeight = screens.front().frame.size.height;
    for (const auto& s : screens)
      out.emplace_back(s.frame.minX(), primaryHeight - s.frame.maxY(), s.frame.size.width, s.frame.size.height);
    return out;
  }
  // Every position and size written since the log was cleared: finite, sizes at least 1 and no
  // larger than a display, positions inside the displays' bounds. Without `written` nothing may be
  // written at all (a margin no display holds leaves no room to lay a window out in).
  void expectSaneWrites(const std::string& what, bool written = true) {
    const auto displays = displaysTopDown();
    double minX = displays[0].minX(), minY = displays[0].minY(), maxX = displays[0].maxX(), maxY = displays[0].maxY(),
           largestW = 0, largestH = 0;
    for (const Rect& d : displays) {
      minX = std::min(minX, d.minX());
      minY = std::min(minY, d.minY());
      maxX = std::max(maxX, d.maxX());
      maxY = std::max(maxY, d.maxY());
      largestW = std::max(largestW, d.size.width);
      largestH = std::max(largestH, d.size.height);
    }
    int writes = 0;
    for (const auto& e : log().entries()) {
      const bool position = e.text.rfind("AXPosition (", 0) == 0;
      const bool size = e.text.rfind("AXSize (", 0) == 0;
      if (!position && !size) continue;
      ++writes;
      const auto v = extremesLoggedNumbers(e.text);
      ASSERT_EQ(v.size(), 2u) << what << ": " << e.text;
      EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1])) << what << ": " << e.text;
      if (position) {
        EXPECT_TRUE(v[0] >= minX && v[0] < maxX && v[1] >= minY && v[1] < maxY) << what << ": " << e.text;
      } else {
        EXPECT_TRUE(v[0] >= 1 && v[0] <= largestW && v[1] >= 1 && v[1] <= largestH) << what << ": " << e.text;
      }
    }
    if (written) {
      EXPECT_GT(writes, 0) << what;
    } else {
      EXPECT_EQ(writes, 0) << what;
    }
    // And the window ends inside one display.
    const Rect f = front();
    bool inside = false;
    for (const Rect& d : displays)
      inside = inside || (f.minX() >= d.minX() && f.minY() >= d.minY() && f.maxX() <= d.maxX() && f.maxY() <= d.maxY());
    EXPECT_TRUE(inside) << what << ": ended at " << f.origin.x << ", " << f.origin.y << ", " << f.size.width << " x "
                        << f.size.height;
  }
};

TEST_F(SettingsExtremesTest, EveryFrameWrittenIsFiniteAndOnTheDisplays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const char* keys[] = {"WindowOperationLeftRightValue",   "WindowOperationTopBottomValue",
                        "WindowOperationThirdLeftValue",   "WindowOperationThirdRightValue",
                        "WindowOperationMargin",           "WindowOperationPadding",
                        "WindowOperationMaximizeSlimWidth"};
  const double values[] = {1e18, -1e18, 300, -1e6, nan, inf, -inf, 0};
  // Halves, quarters, thirds, the maximize family (margin on), the slim width in each unit, and
  // the custom frame in grid mode (padding).
  const char* operations[] = {"Left",        "Right",          "TopRight", "BottomLeft",   "LeftThird",
                              "CenterThird", "RightTwoThirds", "Maximize", "MaximizeSlim", "Customize"};
  set("FlagWindowOperationMargin", PlistValue::boolean(true));
  set("FlagWindowOperationMarginExcludingMaximize", PlistValue::boolean(false));
  const auto w = windows[0][0];
  for (const char* key : keys) {
    for (double value : values) {
      for (std::int32_t slimUnit : {0, 1, 2}) {
        if (slimUnit != 0 && std::string(key) != "WindowOperationMaximizeSlimWidth") continue;
        set("TagWindowOperationMaximizeSlimWidth", PlistValue::integer32(slimUnit));
        set(key, PlistValue::real(value));
        for (const char* operation : operations) {
          const std::string what = std::string(key) + " = " + std::to_string(value) + " (unit " +
                                   std::to_string(slimUnit) + "), " + operation;
          desk().setWindowFrame(w, kStart);
          log().clear();
          hotKey(operation);
          // A margin wider than half the display is kept (up to what no display can hold), and
          // then there is nothing to place the window in: it stays.
          const bool noRoom = std::string(key) == "WindowOperationMargin" && std::isfinite(value) && value > 1e6;
          expectSaneWrites(what, !noRoom);
          if (noRoom) {
            EXPECT_EQ(front(), kStart) << what;
          }
        }
      }
      store->remove(key);
      rt.drain();
    }
  }
}

TEST_F(SettingsExtremesTest, ValuesOutsideTheRangeReadAsItsNearestEndAndNonFiniteOnesAsTheDefault) {
  struct Case {
    const char* key;
    double stored;
    double read;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"WindowOperationLeftRightValue", 1e18, 80},
      {"WindowOperationLeftRightValue", -5, 20},
      {"WindowOperationLeftRightValue", 62.5, 62.5},
      {"WindowOperationLeftRightValue", nan, 50},
      {"WindowOperationThirdLeftValue", 300, 45},
      {"WindowOperationThirdRightValue", 0, 10},
      {"WindowOperationPadding", -1e6, 0},
      {"WindowOperationPadding", 1e6, 50},
      {"WindowOperationMargin", -1, 0},
      {"WindowOperationMargin", 1e300, 10000},
      {"WindowOperationMargin", 120, 120},  // beyond what the settings application offers, on any display
      {"WindowOperationStageManagerMarginWidth", 1e9, 350},
  };
  for (const Case& c : cases) {
    // A fresh settings object reads the store afresh.
    set(c.key, PlistValue::real(c.stored));
    settings::PreferencesController fresh(store);
    const auto key = settings::preferenceKeyNamed(c.key);
    ASSERT_TRUE(key) << c.key;
    EXPECT_EQ(fresh.real(*key), c.read) << c.key << " stored as " << c.stored;
  }
  // An integer too.
  set("WindowOperationTweakGridWidth", PlistValue::integer32(-7));
  settings::PreferencesController fresh(store);
  EXPECT_EQ(fresh.WindowOperationTweakGridWidth(), 1);
}

TEST_F(SettingsExtremesTest, PresetValuesAreReadInSinglePrecisionAndUnusableNumbersChangeNothingOutOfBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ResizeRepositionRequest r;
  r.type = 7;
  r.element = desk().windowElement(windows[0][0]);
  r.pid = alpha;
  r.windowID = static_cast<std::int32_t>(windows[0][0]);
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
  r.windowScreenID = static_cast<std::int32_t>(desk().displays().at(0).displayId);
  // A width in percent of the 1440-point working area: 720.49... points in double precision,
  // 720.50... once the value is read as the settings application writes it, as a float.
  PlistDictionary preset{{"modeType", PlistValue::integer(0)},
                         {"transformType", PlistValue::integer(0)},
                         {"variableType", PlistValue::boolean(false)},
                         {"xType", PlistValue::integer(5)},
                         {"yType", PlistValue::integer(5)},
                         {"widthType", PlistValue::integer(3)},
                         {"widthValue", PlistValue::real(50.034719590266661)},
                         {"heightType", PlistValue::integer(3)},
                         {"heightValue", PlistValue::real(50)}};
  r.presetDict = preset;
  ASSERT_TRUE(engine->resizeRepositionWindow(&r));
  EXPECT_EQ(front().size.width, 721);

  // Numbers no editor writes: the frame stays finite and on the displays, and nothing crashes.
  struct Case {
    const char* key;
    double value;
  };
  const Case cases[] = {{"widthValue", nan}, {"widthValue", 1e300}, {"heightValue", -1e300},   {"xValue", 1e300},
                        {"modeType", 1e300}, {"xType", nan},        {"horizontalGrid", 1e300}, {"widthGrid", -1e300}};
  for (const Case& c : cases) {
    PlistDictionary bad = preset;
    bad[c.key] = PlistValue::real(c.value);
    if (std::string(c.key).find("Grid") != std::string::npos) bad["modeType"] = PlistValue::integer(1);
    r.presetDict = bad;
    desk().setWindowFrame(windows[0][0], kStart);
    log().clear();
    engine->resizeRepositionWindow(&r);
    const Rect f = front();
    EXPECT_TRUE(std::isfinite(f.origin.x) && std::isfinite(f.origin.y) && f.size.width >= 1 && f.size.width <= 1440 &&
                f.size.height >= 1 && f.size.height <= 900)
        << c.key << " = " << c.value << ": " << f.origin.x << ", " << f.origin.y << ", " << f.size.width << " x "
        << f.size.height;
  }
}

}  // namespace
