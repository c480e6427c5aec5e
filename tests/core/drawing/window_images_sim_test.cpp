// Window and desktop captures on the simulated desktop: which windows are captured, the area
// reported, the resolution chosen, and the Stage Manager thumbnail test.
#include <gmock/gmock.h>

#include <limits>

#include "core/drawing/window_images.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class WindowImagesTest : public SimDesktopTest {
 protected:
  WindowNumber docWindow(const Rect& frame, double scale = 1) {
    scene().primary(1440, 900, scale).app("Doc", {{"Doc", frame}});
    return desk().windowsOf(desk().appByName("Doc")->pid).front();
  }
  QColor colourOf(WindowNumber w) { return QColor::fromHsv(static_cast<int>((w * 47) % 360), 160, 220); }
};

TEST_F(WindowImagesTest, AttachedWindowsAreCapturedUnlessChildOnly) {
  const WindowNumber w = docWindow(Rect(100, 100, 400, 300));
  const WindowNumber palette = desk().addChildWindow(w, sim::WindowSpec{"Palette", Rect(450, 80, 200, 100)});

  Rect area;
  const QImage all = MyMethod::windowImage(w, &area, false, Size{100, 100});
  EXPECT_EQ(area, Rect(100, 80, 550, 320));
  ASSERT_FALSE(all.isNull());
  EXPECT_EQ(all.size(), QSize(550, 320));
  EXPECT_EQ(all.pixelColor(400, 10).rgb(), colourOf(palette).rgb());

  const QImage alone = MyMethod::windowImage(w, &area, true, Size{100, 100});
  EXPECT_EQ(area, Rect(100, 100, 400, 300));
  EXPECT_EQ(alone.size(), QSize(400, 300));
}

TEST_F(WindowImagesTest, ResolutionFollowsTheNominalSize) {
  const WindowNumber w = docWindow(Rect(100, 100, 400, 300), 2);
  Rect area;
  // At least as large as the nominal size: one pixel per point.
  EXPECT_EQ(MyMethod::windowImage(w, &area, true, Size{400, 1000}).size(), QSize(400, 300));
  // Smaller in both directions: the display's own resolution, still 400 x 300 points.
  const QImage sharp = MyMethod::windowImage(w, &area, true, Size{1000, 1000});
  EXPECT_EQ(sharp.size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(sharp.deviceIndependentSize().width(), 400);
}

TEST_F(WindowImagesTest, NarrowOrEmptyWindowsGiveNoImage) {
  const WindowNumber w = docWindow(Rect(100, 100, 2, 300));
  Rect area(1, 2, 3, 4);
  EXPECT_TRUE(MyMethod::windowImage(w, &area, true, Size{10, 10}).isNull());
  EXPECT_EQ(area, Rect(100, 100, 2, 300)) << "the area is reported even when the capture fails";

  area = Rect(1, 2, 3, 4);
  EXPECT_TRUE(MyMethod::windowImage(987654, &area, true, Size{10, 10}).isNull());
  EXPECT_EQ(area, Rect(1, 2, 3, 4));
}

TEST_F(WindowImagesTest, StageManagerThumbnail) {
  const WindowNumber w = docWindow(Rect(300, 100, 900, 600));
  Rect area;
  bool thumbnail = true;
  EXPECT_EQ(MyMethod::windowImageInStageManger(w, &area, &thumbnail, true, Size{100, 100}).size(), QSize(900, 600));
  EXPECT_FALSE(thumbnail);

  desk().editWindow(w, [](sim::Window& win) { win.screenRect = Rect(10, 200, 300, 200); });
  const QImage strip = MyMethod::windowImageInStageManger(w, &area, &thumbnail, true, Size{100, 100});
  EXPECT_TRUE(thumbnail);
  EXPECT_EQ(area, Rect(300, 100, 900, 600));
  ASSERT_FALSE(strip.isNull());
  EXPECT_DOUBLE_EQ(strip.devicePixelRatio(), 1.0);  // kept at the capture's pixel size
}

TEST_F(WindowImagesTest, DesktopPictureWithOrWithoutIcons) {
  scene().primary(1440, 900);
  const Rect d(0, 0, 1440, 900);
  EXPECT_TRUE(MyMethod::desktopImageWithRect(Rect(5, 5, 100, 100), true).isNull());  // no such display

  const int min = std::numeric_limits<std::int32_t>::min();
  const WindowNumber picture =
      desk().addWindow(sim::SimDesktop::kDockPid, sim::WindowSpec{"Desktop", d, false, min + 24, min + 24, false});
  for (const auto& win : desk().stack())
    if (win.pid == sim::SimDesktop::kFinderPid && win.layer == min + 45)
      desk().editWindow(win.number, [&](sim::Window& x) { x.frame = d; });

  const QImage plain = MyMethod::desktopImageWithRect(d, false);
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(plain.size(), QSize(1440, 900));
  EXPECT_EQ(plain.pixelColor(700, 450).rgb(), colourOf(picture).rgb());
  EXPECT_FALSE(MyMethod::desktopImageWithRect(d, true).isNull());
}

// Without whole window images the displays are held and a window cut from them: at the display's
// density, transparent off every display and where one of our panels lay, nothing when one covered
// it all; with whole images nothing is held.
TEST_F(WindowImagesTest, AWindowCutFromTheHeldDisplaysLeavesOurPanelsOut) {
  const WindowNumber w = docWindow(Rect(100, 100, 400, 300), 2);
  EXPECT_TRUE(MyMethod::holdDisplayPictures().empty()) << "whole window images need no held displays";
  desk().setWindowImagesKeptWhole(false);
  const auto held = MyMethod::holdDisplayPictures();
  ASSERT_EQ(held.size(), 1u);
  desk().setWindowFrame(w, Rect(900, 500, 100, 100));  // moved after the hold: the cut shows where it was

  const Rect window(100, 100, 400, 300);
  const QImage plain = MyMethod::cutFromScreenPictures(held, window);
  ASSERT_EQ(plain.size(), QSize(800, 600));
  EXPECT_DOUBLE_EQ(plain.deviceIndependentSize().width(), 400);
  EXPECT_EQ(plain.pixelColor(200, 200).rgb(), colourOf(w).rgb());

  const QImage panelOver = MyMethod::cutFromScreenPictures(held, window, {Rect(0, 300, 200, 200)});
  ASSERT_EQ(panelOver.size(), QSize(800, 600));
  EXPECT_EQ(panelOver.pixelColor(100, 500).alpha(), 0) << "where our panel lay";
  EXPECT_EQ(panelOver.pixelColor(300, 300).rgb(), colourOf(w).rgb());
  EXPECT_EQ(panelOver.pixelColor(700, 500).rgb(), colourOf(w).rgb()) << "beside it";

  EXPECT_TRUE(MyMethod::cutFromScreenPictures(held, window, {Rect(50, 50, 600, 600)}).isNull());
  const QImage offScreen = MyMethod::cutFromScreenPictures(held, Rect(-100, 100, 200, 100));
  ASSERT_EQ(offScreen.size(), QSize(400, 200));
  EXPECT_EQ(offScreen.pixelColor(100, 100).alpha(), 0) << "off every display";
}

}  // namespace
