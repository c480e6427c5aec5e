// The snap bar's tooltip: which icon a fit mask and assist type show under the icon settings, the
// panel size with and without an icon, and a long title cut at 350 points.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "ui/snap_bar_tooltip_view.h"

namespace {

using Icon = ui::SnapBarTooltipView::Icon;

TEST(SnapBarTooltipView, TheIconTellsTheFitOrTheAssist) {
  struct Case {
    int fitMask, assistType;
    bool fitIcons, assistIcons;
    Icon icon;
  } cases[] = {
      {0x06, 0, true, true, Icon::FitWidth},        {0x09, 0, true, true, Icon::FitHeight},
      {0x0A, 5, true, true, Icon::FitWidthHeight},  {0x60, 5, true, true, Icon::AssistHorizontal},
      {0x02, 3, false, true, Icon::AssistVertical}, {0x00, 1, true, true, Icon::AssistHorizontal},
      {0x02, 3, false, false, Icon::None},          {0x00, 0, true, true, Icon::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fitMask << " " << c.assistType);
    EXPECT_EQ(ui::SnapBarTooltipView::iconFor(c.fitMask, c.assistType, c.fitIcons, c.assistIcons), c.icon);
  }
}

TEST(SnapBarTooltipView, ThePanelFitsTheTitleAndItsIcon) {
  ui::SnapBarTooltipView view;
  const QString title = "Left Half";
  const double w =
      std::round(static_cast<float>(QFontMetricsF(ui::SnapBarTooltipView::titleFont()).horizontalAdvance(title)));
  view.initialize(title, 0, 0);
  EXPECT_EQ(view.panelSize(), QSizeF(w + 16, 29)) << "the title and its margins";
  view.initialize(title, 0x02, 0);
  EXPECT_EQ(view.panelSize(), QSizeF(w + 16 + 26, 29)) << "a divider and the icon beside it";
  EXPECT_EQ(view.icon(), Icon::FitWidth);
  view.setShowsFitIcon(false);
  view.setShowsAssistIcon(false);
  view.initialize(title, 0x02, 6);
  EXPECT_EQ(view.panelSize(), QSizeF(w + 16, 29)) << "both icon settings off";

  const QString longTitle(60, QChar('W'));
  view.initialize(longTitle, 0, 0);
  EXPECT_EQ(view.panelSize(), QSizeF(350 + 16, 29));
  EXPECT_TRUE(view.shownTitle().endsWith(QChar(0x2026))) << "cut with an ellipsis";

  // The icon drawn beside the title, past the divider.
  view.setShowsFitIcon(true);
  view.initialize(title, 0x09, 0);
  view.resize(view.panelSize().toSize());
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  const int iconX = static_cast<int>(8 + w + 11);
  int dark = 0;
  for (int x = iconX; x < iconX + 15; ++x) {
    for (int y = 7; y < 22; ++y) dark += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 10) << "the height icon";
}

}  // namespace
