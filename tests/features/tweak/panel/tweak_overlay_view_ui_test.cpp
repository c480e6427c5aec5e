// The overlay's state and one drawing pass read as data: the undo record, the modifiers held since
// the opening, the centre rounding, the dash phase, and the layers of a pass (frame outline, edge
// extensions, centre dashes; nothing on a background view outside grid mode), the guides to other
// windows, distance labels, key hints, coordinate labels and grid mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include "core/localization.h"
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
    ASSERT_TRUE(core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/zentile/Localizable.json"));
    MyMethod::setSystemVersion(1300);
    view.resize(1440, 900);
    view.windowRect = Rect(100, 200, 800, 600);
    view.visibleScreenRect = Rect(0, 70, 1440, 805);
    view.alignmentAssistFlag = true;
  }
  void TearDown() override {
    MyMethod::resetSystemVersionAndMetrics();
    core::resetLocalizationTable();
  }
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

// Every layer of the last pass with `name`.
std::vector<const ui::Layer*> tweakLayersNamed(const tweak::WOTweakPanelView& v, const std::string& name) {
  std::vector<const ui::Layer*> out;
  for (const auto& l : v.rootLayer().sublayers())
    if (l->name() == name) out.push_back(l.get());
  return out;
}

TEST_F(TweakPassTest, GuidesDistancesHintsAndLabels) {
  // The window 10 points right of the visible area's left edge and 25 below its top (y up).
  view.windowRect = Rect(10, 250, 800, 600);
  view.distanceDisplayFlag = true;
  view.isResizable = true;
  // A neighbour's left edge a point right of the window's right edge, and one 40 points right.
  view.leftRectArray = std::vector<Rect>{Rect(811, 300, 1, 400), Rect(850, 100, 1, 900)};
  view.display();
  EXPECT_TRUE(view.rightEdgeFlag) << "the opposite edge a point away";
  EXPECT_FALSE(view.leftEdgeFlag);
  ASSERT_EQ(tweakLayersNamed(view, "edgeGuide").size(), 1u);
  EXPECT_EQ(tweakLayersNamed(view, "edgeGuide")[0]->path().boundingRect(), QRectF(810.5, 900 - 700, 0, 400));
  // A gap of 1 makes no record with alignment assist; the 40 does.
  const auto distances = tweakLayersNamed(view, "distanceLabel");
  ASSERT_EQ(distances.size(), 1u);
  EXPECT_EQ(distances[0]->text(), "40");

  // Key hints: the eight letters of a resizable window, none for one that cannot be resized.
  QStringList letters;
  for (const ui::Layer* l : tweakLayersNamed(view, "edgeLetter")) letters << l->text();
  EXPECT_EQ(letters.join(""), "YHLOIKJU");
  EXPECT_EQ(tweakLayersNamed(view, "positionLabel")[0]->text(), "( 10 , 25 )  ");
  EXPECT_EQ(tweakLayersNamed(view, "sizeLabel")[0]->text(), "[ 800 , 600 ]");
  EXPECT_EQ(tweakLayersNamed(view, "marginLabel")[0]->text(), "( 630 , 180 )");
  EXPECT_TRUE(tweakLayersNamed(view, "timesTenLabel").empty());
  // A neighbour 8.6 points right with a padding of 4 (8 between windows) overlapping by 10 gets
  // the padding highlight; by 9.9 it does not.
  view.padding2 = 8;
  view.leftRectArray = std::vector<Rect>{Rect(818.6, 840, 1, 100)};
  view.display();
  EXPECT_TRUE(view.rootLayer().find("paddingHighlight"));
  EXPECT_TRUE(view.rightEdgeFlag);
  view.leftRectArray = std::vector<Rect>{Rect(818.6, 840.1, 1, 100)};
  view.display();
  EXPECT_FALSE(view.rootLayer().find("paddingHighlight"));
  view.padding2 = -1;
  view.setModifierFlags(platform::kModifierShift);
  view.isResizable = false;
  view.display();
  EXPECT_TRUE(tweakLayersNamed(view, "edgeLetter").empty());
  EXPECT_EQ(tweakLayersNamed(view, "timesTenLabel").size(), 1u) << "Shift held";
  // A window too low for the margin label gets the corner mark there.
  view.windowRect = Rect(10, 750, 800, 60);
  view.display();
  EXPECT_TRUE(tweakLayersNamed(view, "marginLabel").empty());
  EXPECT_EQ(tweakLayersNamed(view, "cornerMarkBottomRight").size(), 1u);
}

TEST_F(TweakPassTest, GridModeDrawsCellsTheWindowsPlaceAndTheDrag) {
  bool grid = true;
  view.gridButtonOn = [&grid] { return grid; };
  view.gridScreenRect = Rect(0, 70, 1440, 805);
  // Twelve columns of 119 and a point between (1440 - 11 = 1428), one row.
  view.gridWidthArray = std::vector<double>(12, 119);
  view.gridHeightArray = std::vector<double>{805};
  view.windowRect = Rect(120, 70, 239, 805);
  view.display();
  EXPECT_TRUE(view.showGrid);
  QStringList numbers;
  for (const ui::Layer* l : tweakLayersNamed(view, "gridColumnNumber")) numbers << l->text();
  EXPECT_EQ(numbers.join(""), "1234567890") << "ten numbers; the eleventh column on has none";
  EXPECT_EQ(view.gridPosition().column, 2);
  EXPECT_EQ(view.gridPosition().columnSpan, 2);
  EXPECT_EQ(tweakLayersNamed(view, "gridPositionLabel")[0]->text(), "( 2 , 1 )");
  EXPECT_EQ(tweakLayersNamed(view, "gridSpanLabel")[0]->text(), "[ 2 , 1 ]");
  EXPECT_TRUE(tweakLayersNamed(view, "edgeGuide").empty()) << "no guides in grid mode";

  // A drag from the first cell into the second selects both; released, the controller gets them.
  Rect selected;
  view.dragSelected = [&selected](const Rect& r) {
    selected = r;
    return true;
  };
  view.gridMouseDown(platform::Point{50, 400});
  view.gridMouseDragged(platform::Point{200, 410});
  view.display();
  EXPECT_TRUE(view.rootLayer().find("dragSelection"));
  EXPECT_EQ(tweakLayersNamed(view, "dragCountLabel")[0]->text(), " ( 1 , 1 )  [ 2 , 1 ] ");
  EXPECT_FALSE(view.rootLayer().find("windowFrame")) << "nothing of the window while dragging";
  view.gridMouseUp(platform::Point{200, 410});
  EXPECT_EQ(selected, Rect(0, 70, 239, 805));

  // A background view draws the grid and its count, nothing of the window.
  view.backgroundFlag = true;
  view.display();
  EXPECT_EQ(tweakLayersNamed(view, "gridCountLabel")[0]->text(), " 12  \u00d7  1 ");
  EXPECT_FALSE(view.rootLayer().find("windowFrame"));
  grid = false;
  view.display();
  EXPECT_TRUE(view.rootLayer().sublayers().empty());
}

}  // namespace
