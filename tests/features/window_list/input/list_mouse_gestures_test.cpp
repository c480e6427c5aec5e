// The open list's gesture tables and the gesture tooltip's texts, read from the shipped table.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "features/window_list/input/list_mouse_gestures.h"

namespace window_list {
namespace {

using State = ui::MouseGestureState;

class ListMouseGestures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/zentile/Localizable.json")); }
  void TearDown() override { core::resetLocalizationTable(); }
};

TEST_F(ListMouseGestures, ReleaseAndLeftPressTables) {
  const std::pair<const char*, ListGesture> release[] = {
      {"U", ListGesture::ExpandPreview},
      {"D", ListGesture::CollapseOrClose},
      {"RU", ListGesture::SelectedApp},
      {"RL", ListGesture::ToggleOrder},
      {"DRU", ListGesture::RestoreDefault},
      {"UDUD", ListGesture::None},
      {"", ListGesture::None},
      {"u", ListGesture::None},
  };
  for (const auto& [g, expected] : release) EXPECT_EQ(releaseGesture(g), expected) << g;
  const std::pair<const char*, ListGesture2> press[] = {
      {"", ListGesture2::FavoriteWindow},
      {"UD", ListGesture2::MoveToActiveSpace},
      {"RD", ListGesture2::MoveRightEdgeSpace},
      {"U", ListGesture2::None},
      {"DRU", ListGesture2::None},
  };
  for (const auto& [g, expected] : press) EXPECT_EQ(leftPressGesture(g), expected) << g;
  // "L" from segment 2 selects 0, then 1; "UL" from none selects 0, its alternative from 0 selects
  // 1 and from 1 clears.
  EXPECT_EQ(toggledFilterSegment(2), 0);
  EXPECT_EQ(toggledFilterSegment(0), 1);
  EXPECT_EQ(toggledStateSegment(-1, false), 0);
  EXPECT_EQ(toggledStateSegment(0, false), -1);
  EXPECT_EQ(toggledStateSegment(0, true), 1);
  EXPECT_EQ(toggledStateSegment(1, true), -1);
}

TEST_F(ListMouseGestures, TooltipTexts) {
  GestureTitleFacts facts;
  facts.hasRecord = true;
  facts.spaceIndex = 2;
  facts.owner = "%@ Terminal";  // a name is an argument, never a format
  facts.toggledOrderTitle = windowListOrderTitle(2);
  facts.scrollTitle = mouseGestureScrollTitle(1);
  struct Case {
    const char* gesture;
    State state;
    bool preview;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"U", State::Appended, false, "Gesture: ↑ (Expand the Preview)"},
      {"U", State::Appended, true, "Gesture: ↑ (Collapse the Preview)"},
      {"D", State::TimingOut, false, "Gesture: ↓ (Close the List) – release later to cancel"},
      {"D", State::Performed, false, std::nullopt},
      {"D", State::Performed, true, "Gesture: ↓ (Collapse the Preview) – done"},
      {"LU", State::Performed, false, "Gesture: ←↑ (Only Desktop 2) – done"},
      {"RU", State::Appended, false, "Gesture: →↑ (Only “%@ Terminal”)"},
      {"RL", State::Appended, false, "Gesture: →← (Order by Application Name)"},
      {"UDUD", State::Appended, false, "Gesture: ↑↓↑↓ (Unassigned)"},
      {"UDUD", State::Performed, false, "Gesture: ↑↓↑↓ (Unassigned) – nothing done"},
      {"", State::AlternativePerformed, false, "Gesture: ● (Favorite Window) – done"},
      {"UD", State::AlternativePerformed, false, "Gesture: ↑↓● (Move to the Current Desktop) – done"},
      {"L", State::AlternativePerformed, false, "Gesture: ←● (Unassigned) – nothing done"},
      {"UR", State::Expired, false, "Gesture: timed out, nothing done"},
      {"", State::Scrolled, false, "Gesture: Scroll (Slider)"},
  };
  for (const Case& c : cases) {
    facts.previewShown = c.preview;
    EXPECT_EQ(mouseGestureTooltip(c.gesture, c.state, facts), c.expected) << c.gesture << " " << int(c.state);
  }
  // Full-screen spaces, no record, a scroll without sections.
  facts.spaceIndex = 0, facts.spacePID = 7;
  EXPECT_EQ(mouseGestureTooltip("LU", State::Appended, facts), "Gesture: ←↑ (Only Full Screen Spaces)");
  facts.hasRecord = false;
  EXPECT_EQ(mouseGestureTooltip("RU", State::Appended, facts), "Gesture: →↑ (Only the Window’s Application)");
  facts.scrollSections = false;
  EXPECT_EQ(mouseGestureTooltip("", State::Scrolled, facts), "Gesture: Scroll");
  EXPECT_EQ(windowListOrderTitle(6), "");
  EXPECT_EQ(mouseGestureScrollTitle(0), "");
}

}  // namespace
}  // namespace window_list
