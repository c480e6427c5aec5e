// The list preview's hand-over on virtual time over the simulated desktop's stacking: the picture
// lies opaque over the chosen window's frame until the server shows that window in front (and no
// earlier than 0.15 s after the switch, 0.1 s after it came in front), waits for the list's own
// fades and for a window still moving, gives up after about 5 s, starts nothing without its
// setting, stops when the raise failed, and ends at once when the list opens again.
#include <gtest/gtest.h>

#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "features/window_list/panel/list_expanded_preview.h"
#include "tests/support/sim_scenarios.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"

namespace window_list {
namespace {

using platform::Rect;

class ListPreviewHandOverTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    ListExpandedPreview::Host host;
    host.source = [this]() -> std::optional<ExpandSource> {
      ExpandSource src;
      src.image = QImage(80, 60, QImage::Format_ARGB32);
      src.image.fill(Qt::blue);
      src.windowFrame = MyMethod::convertRectFlipped(beta2Frame);
      src.listImage = Rect(500, 300, 160, 120);
      return src;
    };
    host.listOpen = [this] { return listOpen; };
    host.listLevel = [] { return 100; };
    host.displayFrames = [] { return std::vector<Rect>{Rect(0, 0, 1440, 900)}; };
    preview = std::make_unique<ListExpandedPreview>(std::move(host));
  }
  void TearDown() override {
    preview.reset();
    TwoDisplaysDockBottom::TearDown();
  }
  // The switch to "Beta 2", behind "Alpha 1" until raised.
  PreviewHandOver beta2() {
    PreviewHandOver h;
    h.pid = beta;
    h.number = static_cast<std::int32_t>(windows[1][1]);
    h.rect = beta2Frame;
    h.showPreviewSwitch = true;
    h.listFadesRemaining = [this] { return fadesLeft; };
    return h;
  }
  bool over(const Rect& windowFrame) const {
    const Rect want = ui::WLPreviewPanelView::previewRectFromRect(MyMethod::convertRectFlipped(windowFrame));
    const Rect f = preview->previewPanel()->frame();
    return std::abs(f.origin.x - want.origin.x) <= 1 && std::abs(f.origin.y - want.origin.y) <= 1 &&
           std::abs(f.size.width - want.size.width) <= 1 && std::abs(f.size.height - want.size.height) <= 1;
  }
  bool shown() const { return preview->previewVisible(); }
  double alpha() const { return preview->previewPanel()->alphaValue(); }
  // Advances in small steps until the picture is gone; the time that took.
  double untilGone(double limit = 8) {
    double t = 0;
    while (shown() && t < limit) rt.advance(0.01), t += 0.01;
    return t;
  }

  const Rect beta2Frame = Rect(200, 200, 600, 400);
  bool listOpen = false;
  double fadesLeft = 0;
  std::unique_ptr<ListExpandedPreview> preview;
};

TEST_F(ListPreviewHandOverTest, TheFreshPictureStaysOverTheWindowUntilTheServerShowsItInFront) {
  ASSERT_TRUE(preview->windowListPreviewClose(beta2()));
  ASSERT_TRUE(shown());
  EXPECT_TRUE(over(beta2Frame));
  EXPECT_DOUBLE_EQ(alpha(), 1.0);
  EXPECT_TRUE(preview->handingOver());
  // "Alpha 1" still covers it: the picture waits, opaque.
  rt.advance(1.0);
  EXPECT_TRUE(shown());
  EXPECT_DOUBLE_EQ(alpha(), 1.0);
  ASSERT_TRUE(preview->handOverRecord());
  EXPECT_FALSE(preview->handOverRecord()->execute);
  // In front now: 0.1 s more, then a 0.15 s fade.
  desk().raiseWindow(windows[1][1]);
  rt.advance(0.09);
  EXPECT_DOUBLE_EQ(alpha(), 1.0) << "still whole less than 0.1 s after the window came in front";
  const double gone = untilGone();
  EXPECT_GT(gone, 0.1);
  EXPECT_LT(gone, 0.3);
  EXPECT_FALSE(preview->handingOver());
}

TEST_F(ListPreviewHandOverTest, TheWaitsEachHoldThePictureAsLongAsTheyLast) {
  struct Case {
    const char* name;
    bool raise;              // the window is raised at the start
    double fades;            // the list's fades still run this long
    Rect movedTo;            // where the window stands when raised (empty: where it was chosen)
    double atLeast, atMost;  // the picture is gone between these times
  } cases[] = {
      {"in front at once: 0.15 s after the switch, then the fade", true, 0, Rect(), 0.15, 0.35},
      {"the list's fades run 0.5 s first", true, 0.5, Rect(), 0.5, 0.75},
      {"still moving: four unchanged polls", true, 0, Rect(260, 240, 600, 400), 0.2, 0.45},
      {"never in front: given up after about 5 s", false, 0, Rect(), 4.9, 5.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk().raiseWindow(windows[0][0]);
    desk().setWindowFrame(windows[1][1], beta2Frame);
    fadesLeft = c.fades;
    if (c.raise) desk().raiseWindow(windows[1][1]);
    if (c.movedTo.size.width > 0) desk().setWindowFrame(windows[1][1], c.movedTo);
    ASSERT_TRUE(preview->windowListPreviewClose(beta2()));
    double t = 0;
    while (shown() && t < 8) {
      rt.advance(0.01), t += 0.01;
      fadesLeft = std::max(0.0, c.fades - t);
    }
    EXPECT_GE(t, c.atLeast);
    EXPECT_LE(t, c.atMost);
  }
}

TEST_F(ListPreviewHandOverTest, TheExpandedPreviewMovesOntoTheWindowAndTheListsTearDownLeavesIt) {
  listOpen = true;
  preview->windowListExpandWindowImage({false});
  rt.advance(0.1);  // mid-way
  ASSERT_TRUE(preview->opening());
  ASSERT_TRUE(preview->windowListPreviewClose(beta2()));
  EXPECT_FALSE(preview->opening()) << "the move stops";
  EXPECT_TRUE(over(beta2Frame)) << "and the picture jumps onto the window";
  listOpen = false;
  preview->closeAll();  // the list's tear-down
  EXPECT_TRUE(shown());
  EXPECT_TRUE(preview->backgroundPanels().empty());
  desk().raiseWindow(windows[1][1]);
  EXPECT_LT(untilGone(), 0.4);
}

TEST_F(ListPreviewHandOverTest, TheListOpenedAgainEndsAHandOverStillUnderWay) {
  listOpen = true;
  preview->windowListExpandWindowImage({false});
  rt.advance(0.5);
  ASSERT_TRUE(shown());
  ASSERT_TRUE(preview->windowListPreviewClose(beta2()));
  listOpen = false;
  preview->closeAll();
  ASSERT_TRUE(shown()) << "the picture waits over the window, which is not in front yet";
  ASSERT_TRUE(preview->handingOver());
  // The next opening takes it away at once, and nothing of the hand-over comes back later.
  listOpen = true;
  preview->closeForOpening();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(preview->handingOver());
  desk().raiseWindow(windows[1][1]);
  rt.advance(6.0);
  EXPECT_FALSE(shown());
}

TEST_F(ListPreviewHandOverTest, NothingStartsWithoutItsSettingAndAFailedRaiseStopsIt) {
  PreviewHandOver off = beta2();
  off.showPreviewSwitch = false;
  EXPECT_FALSE(preview->windowListPreviewClose(off));
  EXPECT_FALSE(shown());

  ASSERT_TRUE(preview->windowListPreviewClose(beta2()));
  preview->stopHandOver();
  EXPECT_FALSE(preview->handingOver());
  EXPECT_FALSE(preview->handOverRecord());
  preview->closeAll();  // the list closes at once after a failed raise: the picture goes with it
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace window_list
