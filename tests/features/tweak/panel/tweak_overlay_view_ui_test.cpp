// The overlay's state and one drawing pass read as data: the undo record, the modifiers held since
// the opening, the centre rounding, the dash phase, and the layers of a pass (frame outline, edge
// extensions, centre dashes; nothing on a background view outside grid mode).
#include <gtest/gtest.h>

#include <QApplication>

#include "core/system/system_version.h"
#include "features/tweak/panel/tweak_overlay_view.h"
#include "features/tweak/panel/tweak_target_state.h"

namespace {

using platform::Rect;

TEST(TweakTargetStateTest, UndoRecordAndModifiersHeldSinceTheOpening) {
  tweak::TweakTargetState t;
  EXPECT_FALSE(t.isUpdatedUndoDict()) << "no record";
  t.windowRect = Rect(100, 100, 800, 600);
  t.screenID = 1;
  t.updateUndoDict(false);
  EXPECT_FALSE(t.isUpdatedUndoDict());
  t.windowRect.origin.x = 100.25;
  EXPECT_TRUE(t.isUpdatedUndoDict()) << "any difference counts";
  t.windowRect.origin.x = 100;
  t.manualFlag = true;
  EXPECT_TRUE(t.isUpdatedUndoDict());
  t.updateUndoDict(true);
  EXPECT_FALSE(t.undoDict());

  using platform::kModifierCommand;
  using platform::kModifierControl;
  using platform::kModifierOption;
  t.initialModifierFlags = kModifierOption | kModifierCommand | kModifierControl;
  EXPECT_EQ(t.localModifierFlags(kModifierOption | kModifierCommand | kModifierControl), kModifierControl)
      << "Control counts at once";
  EXPECT_EQ(t.localModifierFlags(kModifierCommand), 0u) << "Option released";
  EXPECT_EQ(t.localModifierFlags(kModifierOption | kModifierCommand), kModifierOption) << "pressed again it counts";
}

TEST(TweakOverlayViewTest, CentreRoundingAndDashPhase) {
  auto centre = tweak::tweakCentre(Rect(50.3, 0, 100, 101), Rect(0, 0, 1440, 900));
  EXPECT_EQ(centre.centerX, 101);
  EXPECT_EQ(centre.centerLineX, 100.5);
  EXPECT_EQ(centre.centerY, 50);
  EXPECT_EQ(centre.centerLineY, 50.5);
  centre = tweak::tweakCentre(Rect(50.3, 0, 100, 101), Rect(0, 0, 1441, 899));
  EXPECT_EQ(centre.centerX, 100);
  EXPECT_EQ(centre.centerLineX, 100.5);
  EXPECT_EQ(centre.centerY, 51);
  EXPECT_EQ(centre.centerLineY, 50.5);
  // A guide starting at 37 has phase 7: its first dash ends at 40, the next runs 45 to 55.
  const auto spans = tweak::tweakDashSpans(37, 60);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], std::make_pair(37.0, 40.0));
  EXPECT_EQ(spans[1], std::make_pair(45.0, 55.0));
}

class TweakPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MyMethod::setSystemVersion(1300);
    view.resize(1440, 900);
    view.windowRect = Rect(100, 200, 800, 600);
    view.visibleScreenRect = Rect(0, 70, 1440, 805);
    view.alignmentAssistFlag = true;
  }
  void TearDown() override { MyMethod::resetSystemVersionAndMetrics(); }
  tweak::WOTweakPanelView view;
};

TEST_F(TweakPassTest, APassDrawsTheFrameTheEdgeLinesAndTheCentreDashes) {
  view.leftEdgeFlag = true;
  view.display();
  EXPECT_FALSE(view.leftEdgeFlag) << "cleared at the start of every pass";
  const ui::Layer* frame = view.rootLayer().find("windowFrame");
  ASSERT_TRUE(frame);
  // Half a point outside the window, y down: the top edge at 900 - 800.5.
  EXPECT_EQ(frame->path().boundingRect(), QRectF(99.5, 99.5, 801, 601));
  EXPECT_EQ(frame->lineWidth(), 1.0);
  const ui::Layer* edges = view.rootLayer().find("edgeExtensions");
  ASSERT_TRUE(edges);
  EXPECT_EQ(edges->path().elementCount(), 8) << "four lines: room on every side";
  ASSERT_TRUE(view.rootLayer().find("centerDashes"));
  EXPECT_FALSE(view.rootLayer().find("innerCenterDashes")) << "only with Command held";
  view.setModifierFlags(platform::kModifierCommand);
  view.display();
  EXPECT_TRUE(view.rootLayer().find("innerCenterDashes"));

  EXPECT_TRUE(view.lastPass().commandHeld);
  EXPECT_EQ(view.lastPass().centre.centerLineX, 499.5);

  // The guides keep a point off the Dock's side.
  EXPECT_EQ(tweak::tweakGuideVisibleRect(Rect(0, 70, 1440, 805), 2, true), Rect(0, 71, 1440, 804));
  EXPECT_EQ(tweak::tweakGuideVisibleRect(Rect(0, 70, 1440, 805), 4, true), Rect(0, 70, 1439, 805));
  EXPECT_EQ(tweak::tweakGuideVisibleRect(Rect(0, 70, 1440, 805), 0, true), Rect(0, 70, 1440, 805));
  EXPECT_EQ(tweak::tweakGuideVisibleRect(Rect(0, 70, 1440, 805), 2, false), Rect(0, 70, 1440, 805));

  // Without alignment assist only the frame is drawn.
  view.alignmentAssistFlag = false;
  view.display();
  EXPECT_FALSE(view.lastPass().commandHeld) << "Command counts only with alignment assist";
  EXPECT_TRUE(view.rootLayer().find("windowFrame"));
  EXPECT_FALSE(view.rootLayer().find("edgeExtensions"));
  const auto colours = tweak::tweakPassColors(false, false, false, true);
  EXPECT_FALSE(colours.green.isValid());
  EXPECT_FALSE(colours.blue.isValid());

  // A background view draws nothing outside grid mode.
  view.backgroundFlag = true;
  view.display();
  EXPECT_TRUE(view.rootLayer().sublayers().empty());
}

}  // namespace
