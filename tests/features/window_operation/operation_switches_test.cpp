#include "features/window_operation/engine/operation_switches.h"

#include <gtest/gtest.h>

#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/snap_drag_base.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using settings::PreferenceKey;
using WindowOperation::FitWindowRecord;

TEST(OperationSwitchesTest, OnlyTheEdgeAndCornerPlacesOfTheThreeFamiliesFit) {
  for (std::uint64_t n : {1, 4, 9, 101, 106, 201, 209}) EXPECT_TRUE(WindowOperation::isFitOperationNumber(n)) << n;
  for (std::uint64_t n : {0, 5, 105, 205, 10, 11, 15, 24, 44, 61, 110, 210, 301}) {
    EXPECT_FALSE(WindowOperation::isFitOperationNumber(n)) << n;
  }
}

TEST(OperationSwitchesTest, ARepeatCountsOnlyForTheSameUntouchedWindowWithinTwoSeconds) {
  const FitWindowRecord record{4, 77, Rect(0, 25, 900, 804), 100.0};
  struct Case {
    const char* name;
    std::uint64_t number;
    std::int32_t window;
    Rect frame;
    double now;
    bool repeat;
  };
  // clang-format off
  const Case cases[] = {
      {"same press, 2 s later",        4, 77, Rect(0, 25, 900, 804),     102.0, true},
      {"within 2 points",              4, 77, Rect(1.9, 26.9, 898.1, 805.9), 101.0, true},
      {"moved by 2 points",            4, 77, Rect(2, 25, 900, 804),     101.0, false},
      {"later than 2 s",               4, 77, Rect(0, 25, 900, 804),     102.01, false},
      {"another number",               6, 77, Rect(0, 25, 900, 804),     101.0, false},
      {"another window",               4, 78, Rect(0, 25, 900, 804),     101.0, false},
      {"resized by 2 points",          4, 77, Rect(0, 25, 902, 804),     101.0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(WindowOperation::isRepeatedFitPress(record, c.number, c.window, c.frame, c.now), c.repeat) << c.name;
  }
  EXPECT_FALSE(WindowOperation::isRepeatedFitPress(std::nullopt, 4, 77, record.rect, 100.0));
  // An alternate number is its own operation: its base number does not repeat it.
  const std::optional<WindowOperation::FitWindowRecord> alternate =
      WindowOperation::FitWindowRecord{204, 77, Rect(0, 25, 852, 875), 100.0};
  EXPECT_TRUE(WindowOperation::isRepeatedFitPress(alternate, 204, 77, Rect(0, 25, 852, 875), 100.5));
  EXPECT_FALSE(WindowOperation::isRepeatedFitPress(alternate, 4, 77, Rect(0, 25, 852, 875), 100.5));
}

TEST(OperationSwitchesTest, EachPlaceHasOneSwitchForAllThreeFamiliesAndTheTweakOverlayRefusesTheRest) {
  EXPECT_EQ(WindowOperation::hotKeyAssistSwitch(204), PreferenceKey::FlagWindowOperationHotKeyAssistWithLeft);
  EXPECT_EQ(WindowOperation::hotKeyAssistSwitch(170),
            PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRightTwoThirds);
  EXPECT_EQ(WindowOperation::windowSnapAssistSwitch(115),
            PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeftThird);
  for (std::uint64_t n : {5, 10, 11, 12, 13, 35, 44, 80, 105, 110, 205, 210, 304}) {
    EXPECT_FALSE(WindowOperation::hotKeyAssistSwitch(n).has_value()) << n;
  }
  for (std::uint64_t n : {4, 11, 80, 111, 128, 210, 280})
    EXPECT_TRUE(WindowOperation::tweakOverlayAcceptsNumber(n)) << n;
  for (std::uint64_t n : {12, 35, 44, 105, 112, 205, 211}) {
    EXPECT_FALSE(WindowOperation::tweakOverlayAcceptsNumber(n)) << n;
  }
}

TEST(SnapDragBaseTest, TheFrameBeforeTheDragKeepsItsPlaceOrItsRelativePlaceOnAnotherDisplay) {
  const Rect v1(0, 25, 1440, 875), v2(1440, 0, 1920, 1080);
  auto drag = [&](std::optional<Rect> before, std::int64_t screen) {
    PlistDictionary d{{"rect", WindowOperation::rectValue(Rect(500, 300, 400, 300))},
                      {"windowScreenID", PlistValue::integer(1)},
                      {"windowVisibleScreenRect", WindowOperation::rectValue(v1)}};
    if (before) {
      d["beforeRect"] = WindowOperation::rectValue(*before);
      d["beforeWindowScreenID"] = PlistValue::integer(screen);
    }
    return d;
  };
  // Same display: the frame's own origin; "beforeRect" wins over "rect".
  EXPECT_EQ(WindowOperation::snapDragBaseOrigin(drag(std::nullopt, 0), 1, v1), (platform::Point{500, 300}));
  EXPECT_EQ(WindowOperation::snapDragBaseOrigin(drag(Rect(20, 40, 400, 300), 1), 1, v1), (platform::Point{20, 40}));
  // Onto display 2: the centre (700, 450) sits 20 left of and 12.5 above v1's centre (720, 462.5)
  // scaled by 1920/1440 and 1080/875: (2400 - 26.67 - 200, 540 - 15.43 - 150), rounded.
  EXPECT_EQ(WindowOperation::snapDragBaseOrigin(drag(std::nullopt, 0), 2, v2), (platform::Point{2173, 375}));
  // No frame: nothing; no visible frame to scale from: the frame's own origin.
  PlistDictionary empty = drag(Rect(), 1);
  EXPECT_FALSE(WindowOperation::snapDragBaseOrigin(empty, 2, v2).has_value());
  PlistDictionary blind = drag(std::nullopt, 0);
  blind.erase("windowVisibleScreenRect");
  EXPECT_EQ(WindowOperation::snapDragBaseOrigin(blind, 2, v2), (platform::Point{500, 300}));
}

}  // namespace
