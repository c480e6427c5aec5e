// The snap preview view rendered offscreen: the tint of each type over a white desktop, the fit
// strokes at full and quarter strength on their own edges, and the outline band a panel without
// translucency is shaped to.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/snap_preview_view.h"

namespace {

QImage snapPreviewOverWhite(ui::SnapPreviewView& view) {
  view.resize(200, 120);
  QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  if (!qEnvironmentVariableIsEmpty("ZENTILE_SNAP_PREVIEW_PNG"))
    image.save(qEnvironmentVariable("ZENTILE_SNAP_PREVIEW_PNG") + QString::number(view.type()) + ".png");
  return image;
}

TEST(SnapPreviewView, EachTypeTintsTheDesktopBeneath) {
  struct Case {
    int type;
    bool bluest, greenest;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ui::SnapPreviewView view;
    view.setType(c.type, false);
    const QColor centre = snapPreviewOverWhite(view).pixelColor(100, 60);
    EXPECT_LT(centre.red() + centre.green() + centre.blue(), 3 * 255) << "tinted, not blank";
    EXPECT_GT(centre.red() + centre.green() + centre.blue(), 3 * 160) << "and still see-through";
    EXPECT_EQ(centre.blue() > centre.red() + 20 && centre.blue() > centre.green(), c.bluest);
    EXPECT_EQ(centre.green() > centre.red() + 20 && centre.green() > centre.blue(), c.greenest);
  }
}

TEST(SnapPreviewView, FitStrokesMarkTheirEdgesAtFullOrQuarterStrength) {
  ui::SnapPreviewView view;
  view.setType(1, false);
  view.setFitMask(ui::SnapPreviewView::kFitRight | 0x10, false);  // right fully, top at a quarter
  const QImage image = snapPreviewOverWhite(view);
  const QColor right = image.pixelColor(198, 60), left = image.pixelColor(2, 60), top = image.pixelColor(100, 2);
  EXPECT_LT(right.red(), 40) << "the right edge's stroke in full";
  EXPECT_GT(left.red(), 150) << "no stroke on the left";
  EXPECT_LT(top.red(), left.red()) << "a faint one on top";
  EXPECT_GT(top.red(), right.red());
}

TEST(SnapPreviewView, WithoutTranslucencyOnlyTheOutlineBandIsKept) {
  const QRegion band = ui::SnapPreviewView::outlineRegion(QSize(200, 120));
  EXPECT_TRUE(band.contains(QPoint(1, 60)));
  EXPECT_TRUE(band.contains(QPoint(100, 118)));
  EXPECT_FALSE(band.contains(QPoint(100, 60)));
  EXPECT_EQ(ui::SnapPreviewView::outlineRegion(QSize(8, 8)), QRegion(0, 0, 8, 8)) << "too small for a hole";

  ui::SnapPreviewView view;
  view.setType(1, false);
  view.setOutlineOnly(true);
  const QColor edge = snapPreviewOverWhite(view).pixelColor(2, 60);
  EXPECT_EQ(edge, ui::SnapPreviewView::edgeColor(1, false)) << "the band is drawn opaque";
}

TEST(SnapPreviewView, TheAssistIconGoesToItsPlaceForEachType) {
  using platform::Rect;
  const Rect e(100, 200, 600, 400), far(0, 0, 3000, 3000);
  struct Case {
    int type;
    Rect margin;
    platform::Point origin;
  } cases[] = {
      {1, far, {338, 502}},                       // at the target's top
      {4, far, {338, 198}},                       // at its bottom
      {5, far, {338, 350}},                       // centred
      {2, far, {90, 350}},                        // at its left
      {3, far, {586, 350}},                       // at its right
      {6, far, {338, 350}},                       // centred
      {5, Rect(0.5, 0, 800, 800), {338.5, 350}},  // centred on a screen within a point: on the screen
      {5, Rect(1.5, 0, 800, 800), {338, 350}},    // a point and a half away: on the target
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Rect r = ui::SnapPreviewView::assistEndRectFor(c.type, e, c.margin, Rect(1, 2, 124, 100));
    EXPECT_EQ(r.origin, c.origin);
    EXPECT_EQ(r.size, (platform::Size{124, 100}));
  }
  EXPECT_EQ(ui::SnapPreviewView::assistEndRectFor(0, e, far, Rect(1, 2, 124, 100)).origin, (platform::Point{1, 2}))
      << "no assist: it stays";
}

TEST(SnapPreviewView, TheAssistIconGlidesOnThePixelGridAndShowsAtOnceAfterNone) {
  using platform::Rect;
  ui::SnapPreviewView view;
  view.resize(400, 300);
  const Rect panel(0, 0, 400, 300), far(0, 0, 3000, 3000);
  view.setAssistType(5);
  view.setEndRect(Rect(0, 0, 144, 100), far, true);  // x 10; none before: no glide
  view.updateAssistIconFrame(0.0, panel);
  EXPECT_EQ(view.assistRect().origin.x, 10);
  view.setAssistType(5);
  view.setEndRect(Rect(3, 0, 144, 100), far, true);  // to x 13, from where it is
  view.updateAssistIconFrame(0.5, panel);
  EXPECT_EQ(view.assistRect().origin.x, 11) << "11.5 down to the whole point on a 1x screen";
  view.updateAssistIconFrame(1.0, panel);
  EXPECT_EQ(view.assistRect().origin.x, 13);
}

TEST(SnapPreviewView, TheLabelShowsTheTitleBesideTheResizableBadge) {
  ui::SnapPreviewView view;
  view.setType(1, false);
  view.setLabel("Left Half");
  const QImage image = snapPreviewOverWhite(view);
  auto darkIn = [&image](int x0, int y0, int w, int h) {
    int n = 0;
    for (int x = x0; x < x0 + w; ++x) {
      for (int y = y0; y < y0 + h; ++y) n += image.pixelColor(x, y).lightness() < 110 ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(darkIn(25, 25, 18, 18), 5) << "the badge at the label's top left";
  EXPECT_GT(darkIn(46, 25, 100, 20), 10) << "the title beside it";
  view.setLabel("");
  const QImage blank = snapPreviewOverWhite(view);
  EXPECT_EQ(blank.pixelColor(60, 32), blank.pixelColor(150, 90)) << "no label: nothing drawn";
}

}  // namespace
