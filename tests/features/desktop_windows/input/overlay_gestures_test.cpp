// The open overlay's gesture tables, the gesture tooltip's text at each step, and the trackpad's
// pinch, rotation and swipe.
#include <gtest/gtest.h>

#include <map>

#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/input/overlay_gestures.h"
#include "platform/events.h"

namespace {

using desktop_windows::DWGestureKind;
using K = DWGestureKind;

TEST(OverlayGestures, GestureTables) {
  struct Case {
    const char* gesture;
    std::int64_t rightClickTag;
    K kind;
    int number;
  };
  // clang-format off
  const Case first[] = {
      {"U", 0, K::Operation, 10},     {"D", 0, K::CloseOverlay, 0},  {"L", 0, K::Operation, 4},
      {"R", 0, K::Operation, 6},      {"UD", 0, K::Operation, 5},    {"UL", 0, K::Operation, 1},
      {"UR", 0, K::Operation, 3},     {"DU", 0, K::Operation, 11},   {"DL", 0, K::Operation, 7},
      {"DR", 0, K::Operation, 9},     {"LU", 0, K::DisplayMove, 5},  {"LD", 0, K::DisplayMove, 2},
      {"RU", 0, K::DisplayMove, 4},   {"RD", 0, K::DisplayMove, 1},  {"RL", 0, K::Tweak, 0},
      {"UDU", 0, K::Operation, 2},    {"DUD", 0, K::Operation, 8},   {"DRU", 0, K::Refresh, 0},
      {"RLR", 0, K::TweakGrid, 0},    {"LR", 0, K::BringToFront, 0}, {"LR", 1, K::ItemMenu, 0},
      {"UDUD", 0, K::None, 0},        {"", 0, K::None, 0},           {"u", 0, K::None, 0},
  };
  // clang-format on
  for (const Case& c : first) {
    const auto a = desktop_windows::dwGestureAction(c.gesture, c.rightClickTag);
    EXPECT_EQ(a.kind, c.kind) << c.gesture;
    EXPECT_EQ(a.number, c.number) << c.gesture;
    EXPECT_EQ(a.name.empty(), c.kind == K::None) << c.gesture;
  }
  // clang-format off
  const Case second[] = {
      {"", 0, K::Activate, 0},        {"U", 0, K::Operation, 25},    {"D", 0, K::Minimize, 0},
      {"L", 0, K::Operation, 104},    {"R", 0, K::Operation, 106},   {"UD", 0, K::Operation, 20},
      {"UL", 0, K::Operation, 101},   {"UR", 0, K::Operation, 103},  {"DL", 0, K::Operation, 107},
      {"DR", 0, K::Operation, 109},   {"LU", 0, K::DisplayMove, 15}, {"RU", 0, K::DisplayMove, 14},
      {"UDU", 0, K::Operation, 102},  {"DUD", 0, K::Operation, 108},
      {"DU", 0, K::None, 0},  {"LD", 0, K::None, 0},  {"LR", 0, K::None, 0},  {"RD", 0, K::None, 0},
      {"RL", 0, K::None, 0},  {"DRU", 0, K::None, 0}, {"RLR", 0, K::None, 0},
  };
  // clang-format on
  for (const Case& c : second) {
    const auto a = desktop_windows::dwGesture2Action(c.gesture, false, false);
    EXPECT_EQ(a.kind, c.kind) << "second kind " << c.gesture;
    EXPECT_EQ(a.number, c.number) << "second kind " << c.gesture;
  }
  EXPECT_EQ(desktop_windows::dwGesture2Action("D", false, true).name, desktop_windows::texts::kDeminimizeWindow.key);
  EXPECT_EQ(desktop_windows::dwGesture2Action("", true, false).name, desktop_windows::texts::kClickGestureStay.key);
}

TEST(OverlayGestures, TooltipTextsTable) {
  namespace t = desktop_windows::texts;
  // Each text as its key in brackets, so the pieces show.
  const auto text = [](const core::TextKey& key) {
    return "<" + QString::fromUtf8(key.key.data(), key.key.size()) + ">";
  };
  const QString title = "<mouseGestureString>", open = "<leftBracketString>", close = "<rightBracketString>";
  const QString maximise = "<uGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController>";
  const QString nextDisplay = "<rdGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController>";
  const QString up = QString(QChar(0x2191)), right = QString(QChar(0x2192)), down = QString(QChar(0x2193));
  struct Case {
    const char* gesture;
    std::uint64_t state;
    std::size_t screens;
    std::int64_t scrollTag;
    bool byDisplay;
    std::optional<QString> want;
  };
  const Case cases[] = {
      {"U", 1, 1, 1, false, title + ": " + up + open + maximise + close},
      {"U", 2, 1, 1, false, title + ": " + up + open + maximise + close + "<willTimeOutString>"},
      {"U", 3, 1, 1, false, title + ": " + up + open + maximise + close + "<performedString>"},
      // A display move with one display is not performed, and says so.
      {"RD", 3, 1, 1, false, title + ": " + right + down + open + nextDisplay + close + "<notPerformedString>"},
      {"RD", 3, 2, 1, false, title + ": " + right + down + open + nextDisplay + close + "<performedString>"},
      {"UDUD", 3, 1, 1, false,
       title + ": " + up + down + up + down + open + "<unassignedGestureString>" + close + "<notPerformedString>"},
      {"D", 3, 1, 1, false, std::nullopt},  // the overlay closes and takes the tooltip with it
      {"U", 4, 1, 1, false, title + "<timedOutString>"},
      {"", 5, 1, 1, false,
       title + ": " + QChar(0x25CF) + open +
           "<cGestureString1_appendedMouseGestureInDWBackgroundView_DesktopWindowsController>" + close +
           "<performedString>"},
      {"DU", 5, 1, 1, false,
       title + ": " + down + up + QChar(0x25CF) + open + "<unassignedGestureString>" + close + "<notPerformedString>"},
      {"", 6, 1, 1, false,
       title + ": <scrollString>" + open +
           "<tag1String_hotKeyCycleWindowsMouseGestureScrollTitleWithTag_DesktopWindowsController>" + close},
      {"", 6, 1, 2, false, title + ": <scrollString>"},
      {"", 6, 1, 2, true,
       title + ": <scrollString>" + open +
           "<tag2String_hotKeyCycleWindowsMouseGestureScrollTitleWithTag_DesktopWindowsController>" + close},
  };
  for (const Case& c : cases) {
    desktop_windows::DWGestureTooltipInput in;
    in.gesture = c.gesture;
    in.state = c.state;
    in.screenCount = c.screens;
    in.scrollTag = c.scrollTag;
    in.orderedByDisplay = c.byDisplay;
    EXPECT_EQ(desktop_windows::dwGestureTooltipText(in, text), c.want) << c.gesture << " state " << c.state;
  }
  // An operation the window refused takes back its "done".
  desktop_windows::DWGestureTooltipInput refused;
  refused.gesture = "UD";
  refused.state = 5;
  refused.refused = true;
  EXPECT_EQ(desktop_windows::dwGestureTooltipText(refused, text),
            title + ": " + up + down + QChar(0x25CF) + open +
                "<udcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController>" + close +
                "<notPerformedString>");
}

TEST(OverlayGestures, TrackpadActsOncePerGestureAndSwipesTakeTheHorizontalFirst) {
  using platform::EventType;
  const auto type = [](EventType e) { return static_cast<std::uint32_t>(e); };
  desktop_windows::DWTrackpadState st;
  const desktop_windows::DWTrackpadSettings on;
  auto pinch = [&](double m) {
    return desktop_windows::dwTrackpadGesture(st, on, {type(EventType::Magnify), m, 0, 0, 0}, 2);
  };
  EXPECT_EQ(pinch(0.1).action.kind, K::None);
  const auto acted = pinch(0.15);  // 0.25 in all: customise, once
  EXPECT_EQ(acted.action.kind, K::Operation);
  EXPECT_EQ(acted.action.number, 5);
  EXPECT_EQ(pinch(0.5).action.kind, K::None);
  // The delayed end of an older event does not end the gesture; the latest one does.
  desktop_windows::dwTrackpadGestureEnd(st, type(EventType::Magnify), acted.endCount - 1);
  EXPECT_TRUE(st.magnifyFlag);
  desktop_windows::dwTrackpadGestureEnd(st, type(EventType::Magnify), st.magnifyGeneration);
  EXPECT_FALSE(st.magnifyFlag);
  EXPECT_EQ(pinch(-0.3).action.number, 11);  // closing the fingers restores

  // Rotation: to another display only with two; with one the gesture is spent all the same.
  desktop_windows::DWTrackpadState rs;
  auto rotate = [&](double deg, std::size_t screens) {
    return desktop_windows::dwTrackpadGesture(rs, on, {type(EventType::Rotate), 0, deg, 0, 0}, screens).action;
  };
  EXPECT_EQ(rotate(1, 1).kind, K::None);
  EXPECT_TRUE(rs.rotateFlag);
  rs = {};
  EXPECT_EQ(rotate(1, 2).number, 2);
  rs = {};
  EXPECT_EQ(rotate(-1, 2).number, 1);

  struct Swipe {
    double dx, dy;
    K kind;
    int number;
  };
  const Swipe swipes[] = {{1, 0, K::Operation, 4},
                          {-1, 0, K::Operation, 6},
                          {1, 1, K::Operation, 4},
                          {0, 1, K::Operation, 10},
                          {0, -1, K::CloseOverlay, 0}};
  for (const Swipe& s : swipes) {
    desktop_windows::DWTrackpadState ss;
    const auto a = desktop_windows::dwTrackpadGesture(ss, on, {type(EventType::Swipe), 0, 0, s.dx, s.dy}, 1).action;
    EXPECT_EQ(a.kind, s.kind) << s.dx << "," << s.dy;
    EXPECT_EQ(a.number, s.number) << s.dx << "," << s.dy;
  }
  desktop_windows::DWTrackpadSettings noLeft;
  noLeft.swipeLeft = false;
  desktop_windows::DWTrackpadState ss;
  EXPECT_EQ(desktop_windows::dwTrackpadGesture(ss, noLeft, {type(EventType::Swipe), 0, 0, 1, 1}, 1).action.kind,
            K::None);
}

}  // namespace
