// The list's expanded preview on virtual time: it grows from the list's image to the window's place
// in at least 0.28 s with the background panels fading in over every display, shrinks back on the
// next request, reverses from where it stands when asked mid-way, and never moves to a frame that
// is empty or not finite; the preview and its backgrounds are marked as our own panels. A fresh
// picture goes into a preview that stands still, and the shown background panels are the preview's
// own to the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "features/window_list/panel/list_expanded_preview.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/sim/sim_ui_services.h"
#include "tests/support/sim_scenarios.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"

namespace window_list {
namespace {

using platform::Rect;

class ListExpandedPreviewTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    src.image = QImage(80, 60, QImage::Format_ARGB32);
    src.image.fill(Qt::red);
    src.windowFrame = Rect(100, 200, 800, 600);
    src.listImage = Rect(500, 300, 160, 120);
    ListExpandedPreview::Host host;
    host.source = [this]() -> std::optional<ExpandSource> { return src; };
    host.listOpen = [] { return true; };
    host.listLevel = [] { return 100; };
    host.setRowTracking = [this](bool on) { tracking = on; };
    host.showListImage = [this](bool show) { listImageShown = show; };
    host.displayFrames = [] { return std::vector<Rect>{Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080)}; };
    preview = std::make_unique<ListExpandedPreview>(std::move(host));
  }
  void TearDown() override {
    preview.reset();
    SimDesktopTest::TearDown();
  }
  Rect frame() const { return preview->previewPanel()->frame(); }
  static Rect panelFor(const Rect& r) { return ui::WLPreviewPanelView::previewRectFromRect(r); }
  static bool near(const Rect& a, const Rect& b) {
    return std::abs(a.origin.x - b.origin.x) <= 1 && std::abs(a.origin.y - b.origin.y) <= 1 &&
           std::abs(a.size.width - b.size.width) <= 1 && std::abs(a.size.height - b.size.height) <= 1;
  }

  ExpandSource src;
  bool tracking = true, listImageShown = true;
  std::unique_ptr<ListExpandedPreview> preview;
};

TEST_F(ListExpandedPreviewTest, APreviewKeyHeldPastTheRepeatDelayTakesThePreviewBackOnItsRelease) {
  const double delay = platform::events().keyRepeatDelay();
  // A quick press: the release leaves the preview up.
  preview->windowListExpandWindowImage({false, true});
  rt.advance(delay / 2);
  preview->previewKeyUp();
  rt.advance(delay);
  EXPECT_FALSE(preview->heldByKey());
  EXPECT_TRUE(preview->previewVisible());
  EXPECT_FALSE(preview->closing());
  // Held: past the delay the key holds it, and its release takes it back.
  preview->windowListExpandWindowImage({false});
  rt.advance(0.5);
  ASSERT_FALSE(preview->previewVisible());
  preview->windowListExpandWindowImage({false, true});
  rt.advance(delay + 0.01);
  EXPECT_TRUE(preview->heldByKey());
  preview->previewKeyUp();
  EXPECT_TRUE(preview->closing());
  EXPECT_FALSE(preview->heldByKey());
  // A newer request in the delay (a click) leaves no hold.
  rt.advance(0.5);
  preview->windowListExpandWindowImage({false, true});
  rt.advance(0.1);
  preview->windowListExpandWindowImage({false});
  preview->windowListExpandWindowImage({false});
  rt.advance(delay);
  EXPECT_FALSE(preview->heldByKey());
}

TEST_F(ListExpandedPreviewTest, ItGrowsToTheWindowsPlaceAndShrinksBackWithTheBackgrounds) {
  preview->windowListExpandWindowImage({false});
  ASSERT_TRUE(preview->previewVisible());
  EXPECT_TRUE(near(frame(), panelFor(src.listImage))) << "it starts over the list's image";
  EXPECT_FALSE(tracking);
  EXPECT_FALSE(listImageShown);
  ASSERT_EQ(preview->backgroundPanels().size(), 2u) << "one background over each display";
  // Each is one of our panels, which task bars, pagers and the manager's focus cycling leave out.
  const auto marked = platform::sim::simUiServices(desk()).ownPanelWindows();
  EXPECT_TRUE(marked.count(preview->previewPanel()->windowNumber()));
  for (const auto& background : preview->backgroundPanels()) EXPECT_TRUE(marked.count(background->windowNumber()));
  rt.advance(0.1);
  EXPECT_FALSE(near(frame(), panelFor(src.listImage)));
  EXPECT_FALSE(near(frame(), panelFor(src.windowFrame)));
  EXPECT_TRUE(preview->running());
  rt.advance(0.2);
  EXPECT_TRUE(near(frame(), panelFor(src.windowFrame)));
  EXPECT_FALSE(preview->running());
  EXPECT_DOUBLE_EQ(preview->backgroundPanels()[1]->alphaValue(), 1.0);
  EXPECT_FALSE(preview->previewView()->inactiveShadowFlag());

  // The next request shrinks it back; at the end everything is gone and the list's image shows.
  preview->windowListExpandWindowImage({false});
  EXPECT_TRUE(preview->closing());
  EXPECT_TRUE(tracking);
  rt.advance(0.3);
  EXPECT_FALSE(preview->previewVisible());
  EXPECT_TRUE(preview->backgroundPanels().empty());
  EXPECT_TRUE(listImageShown);
  // A close-only request with nothing shown does nothing.
  preview->windowListExpandWindowImage({true});
  EXPECT_FALSE(preview->previewVisible());
}

TEST_F(ListExpandedPreviewTest, ARequestMidWayReversesFromWhereItStands) {
  preview->windowListExpandWindowImage({false});
  rt.advance(0.1);
  const Rect midway = frame();
  preview->windowListExpandWindowImage({false});
  EXPECT_TRUE(preview->closing());
  EXPECT_TRUE(near(frame(), midway)) << "no jump when it turns";
  rt.advance(0.05);
  const Rect back = frame();
  EXPECT_LT(back.size.width, midway.size.width) << "it shrinks from there";
  // A close-only request while it closes is ignored; a toggle turns it again.
  preview->windowListExpandWindowImage({true});
  EXPECT_TRUE(preview->closing());
  preview->windowListExpandWindowImage({false});
  EXPECT_TRUE(preview->opening());
  EXPECT_TRUE(near(frame(), back));
  rt.advance(0.5);
  EXPECT_TRUE(near(frame(), panelFor(src.windowFrame)));
}

TEST_F(ListExpandedPreviewTest, NoPictureOrAnUnsoundFrameOpensNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Rect frames[] = {Rect(100, 100, 0, 600), Rect(100, 100, -5, 600), Rect(nan, 100, 800, 600),
                         Rect(100, 100, 800, std::numeric_limits<double>::infinity())};
  for (const Rect& f : frames) {
    src.windowFrame = f;
    preview->windowListExpandWindowImage({false});
    EXPECT_FALSE(preview->previewPanel() && preview->previewVisible());
  }
  // Without a picture it opens only as a blank of the window's size.
  src.windowFrame = Rect(100, 200, 800, 600);
  src.image = QImage();
  preview->windowListExpandWindowImage({false});
  EXPECT_FALSE(preview->previewPanel() && preview->previewVisible());
  src.noImage = true;
  preview->windowListExpandWindowImage({false});
  EXPECT_TRUE(preview->previewVisible());
  EXPECT_TRUE(preview->previewView()->noImage());
}

TEST_F(ListExpandedPreviewTest, AFreshPictureGoesIntoAPreviewThatStandsStillOnly) {
  QImage fresh(40, 30, QImage::Format_ARGB32);
  fresh.fill(Qt::blue);
  const Rect moved(120, 220, 700, 500);
  struct Case {
    const char* state;
    std::function<void()> reach;
    bool shown;
  };
  const Case cases[] = {
      {"expanded and still",
       [&] {
         preview->windowListExpandWindowImage({false});
         rt.advance(0.5);
       },
       true},
      {"still expanding",
       [&] {
         preview->windowListExpandWindowImage({false});
         rt.advance(0.1);
       },
       false},
      {"shrinking back",
       [&] {
         preview->windowListExpandWindowImage({false});
         rt.advance(0.5);
         preview->windowListExpandWindowImage({false});
         rt.advance(0.1);
       },
       false},
      {"never shown", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    preview->closeAll();
    src.image.fill(Qt::red);
    src.windowFrame = Rect(100, 200, 800, 600);
    c.reach();
    src.image = fresh;
    src.windowFrame = moved;
    preview->showFreshPicture();
    if (!preview->previewView()) continue;
    const QImage& shows = preview->previewView()->imageLayer().image();
    EXPECT_EQ(!shows.isNull() && shows.pixelColor(0, 0) == QColor(Qt::blue), c.shown);
    EXPECT_EQ(preview->previewView()->windowSize() == moved.size, c.shown);
    src.image = QImage(80, 60, QImage::Format_ARGB32);
  }
  // A picture of an empty frame is not taken in.
  preview->closeAll();
  src.image.fill(Qt::red);
  preview->windowListExpandWindowImage({false});
  rt.advance(0.5);
  src.image = fresh;
  src.windowFrame = Rect(100, 200, 0, 0);
  preview->showFreshPicture();
  EXPECT_EQ(preview->previewView()->imageLayer().image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ListExpandedPreviewTest, ItsShownBackgroundPanelsAreItsOwn) {
  EXPECT_FALSE(preview->ownsBackgroundPanel(0));
  preview->windowListExpandWindowImage({false});
  rt.advance(0.5);
  std::vector<std::uint32_t> numbers;
  for (const auto& background : preview->backgroundPanels()) numbers.push_back(background->windowNumber());
  ASSERT_EQ(numbers.size(), 2u);
  for (std::uint32_t n : numbers) EXPECT_TRUE(preview->ownsBackgroundPanel(n)) << n;
  EXPECT_FALSE(preview->ownsBackgroundPanel(preview->previewPanel()->windowNumber())) << "the preview itself";
  EXPECT_FALSE(preview->ownsBackgroundPanel(0));
  preview->windowListExpandWindowImage({false});
  rt.advance(0.5);
  for (std::uint32_t n : numbers) EXPECT_FALSE(preview->ownsBackgroundPanel(n)) << "gone with the preview";
}

}  // namespace
}  // namespace window_list
