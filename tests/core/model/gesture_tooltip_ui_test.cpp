// The circular-gesture hint with its real panel on virtual time: showing and keeping its place,
// the three closing modes, the fade and the glide to the pointer, and a click into it.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/sim/sim_areas.h"
#include "tests/core/model/model_fixture.h"
#include "ui/gesture_hint_view.h"

namespace model_test {
namespace {

using platform::Point;
using platform::Rect;

class GestureTooltipTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    scene().primary(1440, 900);
    core::ModelEnvironment env = environment();
    env.makeGestureTooltipPanel = [](const Rect& frame) { return ui::makeCMGTooltipPanel(frame); };
    make(env);
    model->orvanLaunched = true;
  }
  core::GestureTooltipPanel& panel() { return *model->circularMouseGestureTooltipPanel(); }
  bool fading() const {
    auto* a = model->circularMouseGestureTooltipCloseAnimation();
    return a && a->isAnimating();
  }
  bool gliding() const {
    auto* a = model->circularMouseGestureTooltipMoveAnimation();
    return a && a->isAnimating();
  }
};

TEST_F(GestureTooltipTest, ASingleTurnAfterItsDoubleTurnKeepsThePanelInPlace) {
  model->showCircularMouseGestureTooltip(2, 2, Point{100, 200});
  ASSERT_TRUE(model->circularMouseGestureTooltipPanel());
  EXPECT_TRUE(panel().isVisible());
  EXPECT_EQ(panel().frame(), Rect(79, 179, 42, 42));
  EXPECT_EQ(panel().circularDirection(), 6);

  model->showCircularMouseGestureTooltip(1, 3, Point{300, 300});
  EXPECT_EQ(panel().circularDirection(), 2);
  EXPECT_EQ(panel().frame().origin, (Point{79, 179}));  // the mark was 6: stays

  model->showCircularMouseGestureTooltip(1, 3, Point{300, 300});
  EXPECT_EQ(panel().frame().origin, (Point{279, 279}));  // the mark was 2: moves
}

TEST_F(GestureTooltipTest, AShowWithinTheCompletionPauseCancelsTheFade) {
  model->showCircularMouseGestureTooltip(2, 5, Point{200, 200});
  model->closeCircularMouseGestureTooltip(2);
  EXPECT_EQ(panel().circularDirection(), 1);
  rt.advance(0.15);
  model->closeCircularMouseGestureTooltip(1);  // a closing sequence is pending: ignored
  EXPECT_TRUE(panel().isVisible());
  model->showCircularMouseGestureTooltip(-2, 3, Point{200, 200});
  rt.advance(1);
  EXPECT_TRUE(panel().isVisible());
  EXPECT_DOUBLE_EQ(panel().alphaValue(), 1);
  EXPECT_FALSE(model->circularMouseGestureTooltipCloseAnimation());

  model->closeCircularMouseGestureTooltip(1);  // nothing pending now: closes
  EXPECT_FALSE(panel().isVisible());
}

TEST_F(GestureTooltipTest, CompletionMarkThenFadeOutOverATwoTenthsSecond) {
  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  model->closeCircularMouseGestureTooltip(2);
  rt.advance(0.19);
  EXPECT_FALSE(fading());
  rt.advance(0.02);
  EXPECT_TRUE(fading());
  EXPECT_FALSE(model->circularMouseGestureTooltipAnimationFlag());
  rt.advance(0.1);
  EXPECT_GT(panel().alphaValue(), 0.0);
  EXPECT_LT(panel().alphaValue(), 0.5);
  rt.advance(0.15);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(fading());

  // The next show brings it back opaque.
  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  EXPECT_TRUE(panel().isVisible());
  EXPECT_DOUBLE_EQ(panel().alphaValue(), 1);
}

TEST_F(GestureTooltipTest, AHalfFadedPanelFadesOnFromWhereItIsAndAnAlmostGoneOneCloses) {
  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  panel().setAlphaValue(0.5);
  model->closeCircularMouseGestureTooltip(2);
  rt.advance(0.2);
  ASSERT_TRUE(fading());
  EXPECT_LE(panel().alphaValue(), 0.5);
  EXPECT_GT(panel().alphaValue(), 0.4);
  rt.advance(0.15);  // the remaining 70 % of 0.2 s
  EXPECT_FALSE(panel().isVisible());

  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  panel().setAlphaValue(0.05);
  model->closeCircularMouseGestureTooltip(2);
  rt.advance(0.2);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(fading());
}

TEST_F(GestureTooltipTest, ModeZeroClosesAtOnceAndCancelsThePendingFade) {
  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  model->closeCircularMouseGestureTooltip(2);
  model->closeCircularMouseGestureTooltip(0);
  EXPECT_FALSE(panel().isVisible());
  rt.advance(1);
  EXPECT_FALSE(model->circularMouseGestureTooltipCloseAnimation());
}

TEST_F(GestureTooltipTest, GlideToThePointerCanBeRetargetedThenFades) {
  platform::sim::simEvents(desk()).injectMove(Point{500, 400});  // screen (500, 500)
  rt.drain();
  model->showCircularMouseGestureTooltip(2, 2, Point{100, 100});
  model->closeCircularMouseGestureTooltipWithMove();
  EXPECT_EQ(panel().circularDirection(), 1);
  rt.advance(0.1);
  ASSERT_TRUE(gliding());
  const auto& entry = model->circularMouseGestureTooltipMoveAnimation()->viewAnimations().front();
  EXPECT_EQ(*entry.endFrame, Rect(479, 479, 42, 42));

  rt.advance(0.05);
  model->updateCircularMouseGestureTooltip(Point{700, 300});
  EXPECT_TRUE(gliding());
  EXPECT_EQ(*model->circularMouseGestureTooltipMoveAnimation()->viewAnimations().front().endFrame,
            Rect(679, 279, 42, 42));
  rt.advance(2);
  EXPECT_FALSE(gliding());
  EXPECT_FALSE(panel().isVisible());  // faded 0.15 s after the glide ended
}

TEST_F(GestureTooltipTest, ClickingTheHintClosesItAndCancelsThePendingStep) {
  model->showCircularMouseGestureTooltip(2, 2, Point{200, 200});
  model->closeCircularMouseGestureTooltip(2);
  const std::uint64_t before = core::Model::circularMouseGestureTooltipGeneration();
  ui::CMGTooltipPanelView* view = ui::cmgTooltipPanelView(panel());
  ASSERT_TRUE(view);
  QTest::mouseClick(view, Qt::LeftButton);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(model->circularMouseGestureTooltipAnimationFlag());
  EXPECT_GT(core::Model::circularMouseGestureTooltipGeneration(), before);
  rt.advance(1);
  EXPECT_FALSE(model->circularMouseGestureTooltipCloseAnimation());
}

}  // namespace
}  // namespace model_test
