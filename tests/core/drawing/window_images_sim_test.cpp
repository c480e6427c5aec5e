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

TEST(WindowImagesRectsOutside, AFrameLessAHoleIsCoveredOnceWithoutTheHole) {
  const Rect frame(0, 0, 100, 80);
  struct Case {
    const char* what;
    Rect hole;
    std::size_t parts;
  } cases[] = {
      {"inside", Rect(20, 10, 30, 40), 4},           {"against the left edge", Rect(0, 10, 30, 40), 3},
      {"across a corner", Rect(-10, 60, 40, 40), 2}, {"apart", Rect(200, 10, 30, 40), 1},
      {"over all of it", Rect(-5, -5, 200, 200), 0},
  };
  for (const Case& c : cases) {
    const std::vector<Rect> parts = MyMethod::rectsOutside(frame, c.hole);
    EXPECT_EQ(parts.size(), c.parts) << c.what;
    const Rect in = rectIntersection(frame, c.hole);
    double area = rectIsEmpty(in) ? 0 : in.size.width * in.size.height;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      area += parts[i].size.width * parts[i].size.height;
      EXPECT_TRUE(rectIsEmpty(rectIntersection(parts[i], c.hole))) << c.what << ": part " << i << " meets the hole";
      EXPECT_EQ(rectIntersection(parts[i], frame), parts[i]) << c.what << ": part " << i << " leaves the frame";
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_TRUE(rectIsEmpty(rectIntersection(parts[i], parts[j]))) << c.what << ": parts " << j << " and " << i;
    }
    EXPECT_DOUBLE_EQ(area, frame.size.width * frame.size.height) << c.what << ": the frame covered";
  }
}

// Held in parts (under a panel's frame, and around it), a window across their edges is cut as
// from the whole display.
TEST_F(WindowImagesTest, AWindowCutFromPartsOfTheDisplaysIsTheSameAsFromTheWhole) {
  // A window, and one over it across the parts' edges.
  scene().primary(1440, 900, 2).app("Doc", {{"Doc", Rect(100, 100, 400, 300)}, {"Note", Rect(250, 150, 100, 100)}});
  const WindowNumber w = desk().windowsOf(desk().appByName("Doc")->pid).front();
  desk().setWindowImagesKeptWhole(false);
  const Rect panel(200, 300, 500, 400);  // screen coordinates: over part of the window
  auto parts = MyMethod::holdDisplayPicturePartsAhead(panel, true);
  ASSERT_EQ(parts.size(), 1u);
  for (const auto& p : parts) EXPECT_TRUE(p->awaitTaken());
  for (auto& p : MyMethod::holdDisplayPicturePartsAhead(panel, false)) parts.push_back(std::move(p));
  EXPECT_EQ(parts.size(), 5u);
  const auto whole = MyMethod::holdDisplayPictures();
  desk().setWindowFrame(w, Rect(900, 500, 100, 100));  // moved after the hold: the cut shows where it was
  const Rect window(100, 100, 400, 300);
  const QImage fromWhole = MyMethod::cutFromScreenPictures(whole, window),
               fromParts = MyMethod::cutFromScreenPictures(parts, window);
  ASSERT_FALSE(fromWhole.isNull());
  EXPECT_EQ(fromParts.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            fromWhole.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace
