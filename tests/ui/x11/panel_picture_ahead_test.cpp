// A panel's picture drawn ahead while it is hidden, on a real X display with openbox: given for the
// next showing it is what the server shows at the map (read at the map notice, before the program
// can draw), though the panel changed since; the panel's own paint follows. Another panel's picture
// drawn since, or a new size, voids it, and nothing is given. Handed to the hidden window, as a long
// closing lets the panels' picture memory go, it shows at the map all the same, though that memory
// went and another panel's picture was drawn since.
#include <gtest/gtest.h>

#include <QColor>
#include <memory>

#include "platform/ui_services.h"
#include "tests/platform/x11/map_picture_watch.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/panels.h"

namespace zentile_test {
namespace {

class PanelPictureAheadTest : public X11Test {
 protected:
  // A panel past the manager drawn before its map, 800 x 600 in `colour`, shown once and hidden.
  std::unique_ptr<ui::MyPanel2> shownAndHidden(const QColor& colour, double x) {
    auto panel = std::make_unique<ui::MyPanel2>(
        platform::Rect(x, 100, 800, 600), ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    panel->setLevel(ui::kFloatingWindowLevel);
    panel->setBypassesWindowManager(true);
    panel->setDrawnBeforeMap(true);
    panel->setBackgroundColor(colour);
    panel->matchTranslucencyToScreen();  // opaque, as nothing composites the screen here
    panel->orderFront();
    EXPECT_TRUE(waitFor([&] { return shows(*panel, colour) == 1.0; }));
    panel->orderOut();
    EXPECT_TRUE(waitFor([&] { return shows(*panel, colour) == 0.0; }));
    return panel;
  }
  double shows(const ui::Panel& panel, const QColor& colour) {
    const QRect g = panel.geometry();
    return outside_.shownShare(platform::Rect(g.x(), g.y(), g.width(), g.height()),
                               [&](int red, int green, int blue) { return QColor(red, green, blue) == colour; });
  }
  OutsideView outside_{""};
};

TEST_F(PanelPictureAheadTest, APictureDrawnAheadShowsAtTheMapUntilAnotherIsDrawnOrTheSizeChanges) {
  auto panel = shownAndHidden(Qt::red, 100);
  ASSERT_FALSE(HasFailure());
  MapPictureWatch watch("");

  panel->setBackgroundColor(Qt::blue);
  panel->drawPictureAhead();
  ASSERT_TRUE(panel->hasPictureDrawnAhead());
  panel->setBackgroundColor(Qt::green);  // after the picture: the map shows the picture, not this
  ASSERT_TRUE(panel->showPictureDrawnAhead());
  EXPECT_FALSE(panel->hasPictureDrawnAhead()) << "given once";
  const std::optional<MapPictureWatch::Picture> atMap = watch.atNextMap([&] { panel->orderFront(); });
  ASSERT_TRUE(atMap);
  EXPECT_EQ(std::count(atMap->pixels.begin(), atMap->pixels.end(), 0x0000ffu), std::ptrdiff_t(800 * 600));
  EXPECT_TRUE(waitFor([&] { return shows(*panel, Qt::green) == 1.0; })) << "its own paint follows";
  panel->orderOut();
  ASSERT_TRUE(waitFor([&] { return shows(*panel, Qt::green) == 0.0; }));

  // Another panel's picture takes the memory the kept one lies in.
  panel->drawPictureAhead();
  ASSERT_TRUE(panel->hasPictureDrawnAhead());
  auto other = shownAndHidden(Qt::yellow, 200);
  EXPECT_FALSE(panel->hasPictureDrawnAhead());
  EXPECT_FALSE(panel->showPictureDrawnAhead());

  // A picture of the old size is none for the new.
  panel->drawPictureAhead();
  ASSERT_TRUE(panel->hasPictureDrawnAhead());
  panel->setFrame(platform::Rect(100, 100, 700, 600));
  EXPECT_FALSE(panel->hasPictureDrawnAhead());
}

TEST_F(PanelPictureAheadTest, APictureDrawnAheadAndHandedToTheWindowOutlivesThePictureMemory) {
  auto panel = shownAndHidden(Qt::red, 100);
  ASSERT_FALSE(HasFailure());
  MapPictureWatch watch("");

  panel->setBackgroundColor(Qt::blue);
  panel->drawPictureAhead();
  panel->handPictureAheadToWindow();
  platform::uiServices().releaseOwnWindowPictureCanvas();
  auto other = shownAndHidden(Qt::yellow, 200);
  panel->orderOut();  // a closing's order-out of what is hidden already leaves it
  panel->setBackgroundColor(Qt::green);
  ASSERT_TRUE(panel->hasPictureDrawnAhead());
  ASSERT_TRUE(panel->showPictureDrawnAhead());
  const std::optional<MapPictureWatch::Picture> atMap = watch.atNextMap([&] { panel->orderFront(); });
  ASSERT_TRUE(atMap);
  EXPECT_EQ(std::count(atMap->pixels.begin(), atMap->pixels.end(), 0x0000ffu), std::ptrdiff_t(800 * 600));
  EXPECT_TRUE(waitFor([&] { return shows(*panel, Qt::green) == 1.0; })) << "its own paint follows";
}

}  // namespace
}  // namespace zentile_test
