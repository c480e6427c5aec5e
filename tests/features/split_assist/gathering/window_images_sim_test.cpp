// The split assist's window pictures on the simulated desktop: the thumbnail and preview of a
// window, a window shown reduced in the Stage Manager strip, and a window that is gone.
#include <gtest/gtest.h>

#include "features/split_assist/gathering/assist_window_pictures.h"
#include "platform/platform.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using platform::Size;

class AssistWindowImagesTest : public TwoDisplaysDockBottom {
 protected:
  std::vector<Rect> screens() { return {Rect(0, 0, 1440, 900), Rect(1440, -180, 1920, 1080)}; }
  const Size kNoLimit{1e300, 1e300};
};

TEST_F(AssistWindowImagesTest, AWindowGivesItsFrameAThumbnailAndAPreview) {
  const auto shot = split_assist::assistWindowImage(platform::windowServer(), windows[0][0], kNoLimit, screens(), true);
  EXPECT_EQ(shot.bounds, Rect(100, 100, 800, 600));
  EXPECT_FALSE(shot.image.isNull());
  EXPECT_FALSE(shot.preview.isNull());
  EXPECT_FALSE(shot.reduced);
  // Without a preview asked for, none is made.
  EXPECT_TRUE(split_assist::assistWindowImage(platform::windowServer(), windows[0][0], kNoLimit, screens(), false)
                  .preview.isNull());
}

TEST_F(AssistWindowImagesTest, AStripWindowAtAQuarterOfItsSizeIsReported) {
  desk().editWindow(windows[1][1], [](platform::sim::Window& w) { w.screenRect = Rect(10, 300, 150, 100); });
  const auto strip =
      split_assist::assistWindowImageInStageManager(platform::windowServer(), windows[1][1], kNoLimit, screens(), true);
  EXPECT_EQ(strip.bounds, Rect(200, 200, 600, 400));
  EXPECT_TRUE(strip.reduced);
  // Shown at its own size on the centre stage.
  const auto stage =
      split_assist::assistWindowImageInStageManager(platform::windowServer(), windows[0][0], kNoLimit, screens(), true);
  EXPECT_FALSE(stage.reduced);
  EXPECT_FALSE(stage.image.isNull());
}

TEST_F(AssistWindowImagesTest, AClosedWindowHasNoFrameAndNoPicture) {
  const platform::WindowNumber gone = windows[2][1];
  desk().closeWindow(gone);
  for (const bool stage : {false, true}) {
    const auto shot =
        stage ? split_assist::assistWindowImageInStageManager(platform::windowServer(), gone, kNoLimit, screens(), true)
              : split_assist::assistWindowImage(platform::windowServer(), gone, kNoLimit, screens(), true);
    EXPECT_EQ(shot.bounds, Rect());
    EXPECT_TRUE(shot.image.isNull());
    EXPECT_TRUE(shot.preview.isNull());
  }
}

}  // namespace
