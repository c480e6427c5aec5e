// The section headers and the display-number badge of the desktop-windows overlay rendered
// offscreen: their sizes by font size, the count texts, the plain fill and the macOS 11 separator,
// the current-display line and where it runs. With ZENTILE_DW_RENDER_DUMP set each look is written
// there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QPainter>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/panels/header_views.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using desktop_windows::DWCollectionViewHeaderView;
using desktop_windows::DWDisplayNumberPanelView;
using desktop_windows::DWHeaderKind;

class DWHeaderViewsTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    core::setLocalizationTable({{"displayString", "Display"},
                                {"displayString_DWCollectionViewHorizontalHeaderView", "Display"},
                                {"windowCountString", "window"},
                                {"windowsCountString", "windows"}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    desktop_windows::DWCollectionViewItemView::setAppearanceType(0);
    MyMethod::resetSystemVersionAndMetrics();
    VirtualRuntimeTest::TearDown();
  }
  static QImage rendered(ui::LayerView& view, const char* name) {
    const QImage image = ui::renderLayerTree(view.rootLayer(), 1);
    if (const char* dir = std::getenv("ZENTILE_DW_RENDER_DUMP")) {
      QImage backed(image.size(), QImage::Format_ARGB32_Premultiplied);
      backed.fill(QColor(50, 50, 58));
      QPainter(&backed).drawImage(0, 0, image);
      backed.save(QDir(dir).filePath(QString(name) + ".png"));
    }
    return image;
  }
};

TEST_F(DWHeaderViewsTest, HeaderSizesByFontSize) {
  const double display14 = desktop_windows::displayHeightForFontSize(14);
  EXPECT_GT(display14, 0);
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Vertical, 14), (platform::Size{0, display14 + 15}));
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Vertical2, 14), (platform::Size{0, display14 + 4}));
  const double width12 = desktop_windows::displayWidthForFontSize(12);
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Horizontal, 12.9), (platform::Size{width12 + 6, 0}));
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Horizontal2, 12), (platform::Size{width12 + 4, 0}));
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Vertical, 10.9), (platform::Size{}));
  EXPECT_EQ(desktop_windows::headerSizeForFontSize(DWHeaderKind::Vertical, 19), (platform::Size{}));
  EXPECT_EQ(desktop_windows::headerKindFor(true, MyMethod::kSystemVersion11), DWHeaderKind::Horizontal2);
  EXPECT_EQ(desktop_windows::headerKindFor(false, MyMethod::kSystemVersion10_13), DWHeaderKind::Vertical);
}

TEST_F(DWHeaderViewsTest, PlainHeaderFillsAndCountsWindows) {
  DWCollectionViewHeaderView header(DWHeaderKind::Vertical);
  header.resize(700, 40);
  header.initialize(14, 11);
  header.updateTextField(true, 2, QString::fromUtf8("\u2192"), 3);
  EXPECT_EQ(header.rootLayer().find("windowCount")->text(), QStringLiteral("3 windows"));
  EXPECT_EQ(header.rootLayer().find("displayNumber")->text(), QStringLiteral("2"));
  EXPECT_EQ(header.rootLayer().find("display")->text(), QStringLiteral("Display"));
  header.updateWindowCountTextField(1);
  EXPECT_EQ(header.rootLayer().find("windowCount")->text(), QStringLiteral("1 window"));
  header.updateWindowCountTextField(0);
  EXPECT_EQ(header.rootLayer().find("windowCount")->text(), QStringLiteral("0 windows"));
  header.updateWindowCountTextField(-1);
  EXPECT_EQ(header.rootLayer().find("windowCount")->text(), QString());
  header.updateWindowCountTextField(3);
  // The default look: white text on white at alpha 0.125; the count ends b from the right.
  EXPECT_EQ(header.textColour(), QColor(Qt::white));
  EXPECT_EQ(header.rootLayer().find("windowCount")->frame().right(), 700 - 11);
  const QImage image = rendered(header, "header_plain");
  EXPECT_NEAR(image.pixelColor(350, 3).alpha(), 32, 2);
  // The current-display line under the number: (14 + 2) * 0.125 - 0.75 thick.
  const ui::Layer* line = header.rootLayer().find("currentDisplayLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(header.lineWidth(), 1.25);
  EXPECT_EQ(line->frame().left(), header.rootLayer().find("displayNumber")->frame().left());
  header.updateTextField(false, 2, QString::fromUtf8("\u2192"), 3);
  EXPECT_EQ(header.rootLayer().find("currentDisplayLine"), nullptr);
}

TEST_F(DWHeaderViewsTest, MacOS11HeadersSeparateEverySectionButTheFirst) {
  DWCollectionViewHeaderView first(DWHeaderKind::Vertical2), second(DWHeaderKind::Vertical2);
  for (auto* header : {&first, &second}) header->resize(700, 30);
  first.initialize(14, 11, 0);
  second.initialize(14, 11, 1);
  EXPECT_FALSE(first.border());
  EXPECT_TRUE(second.border());
  EXPECT_EQ(rendered(first, "header2_first").pixelColor(350, 0).alpha(), 0);
  EXPECT_GT(rendered(second, "header2_second").pixelColor(350, 0).alpha(), 60);

  DWCollectionViewHeaderView strip(DWHeaderKind::Horizontal2);
  strip.resize(90, 130);
  strip.initialize(14, 11, 1);
  strip.updateTextField(true, 1, QStringLiteral("\u2190"), 2);
  const QImage image = rendered(strip, "header2_strip");
  EXPECT_GT(image.pixelColor(0, 65).alpha(), 60);  // the separator along the left edge
  EXPECT_EQ(image.pixelColor(0, 2).alpha(), 0);
}

TEST_F(DWHeaderViewsTest, CurrentDisplayLineRunsThroughTheMiddleOrAlongTheTop) {
  const auto thin = desktop_windows::makeCurrentDisplayLine(QRectF(0, 0, 20, 2), Qt::white, 0.875);
  EXPECT_DOUBLE_EQ(thin->path().elementAt(0).y, 1 + 0.4375);
  const auto thick = desktop_windows::makeCurrentDisplayLine(QRectF(0, 0, 20, 2), Qt::white, 1.75);
  EXPECT_DOUBLE_EQ(thick->path().elementAt(0).y, 0.875);
  EXPECT_DOUBLE_EQ(thick->path().elementAt(1).x, 20);
}

TEST_F(DWHeaderViewsTest, DisplayNumberBadge) {
  EXPECT_EQ(DWDisplayNumberPanelView::panelHeightForFontSize(14),
            DWDisplayNumberPanelView::textHeightForFontSize(14) + 12);
  EXPECT_EQ(DWDisplayNumberPanelView::panelHeightForFontSize(19), 0);
  DWDisplayNumberPanelView current(14, 1, true), other(14, -3, false);
  EXPECT_EQ(current.height(), DWDisplayNumberPanelView::panelHeightForFontSize(14));
  EXPECT_EQ(other.rootLayer().find("displayNumber")->text(), QStringLiteral("-3"));
  EXPECT_EQ(other.rootLayer().find("currentDisplayLine"), nullptr);
  const ui::Layer* line = current.rootLayer().find("currentDisplayLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->lineWidth(), 1.5);
  EXPECT_EQ(line->frame().height(), 2);
  const QRectF number = current.rootLayer().find("displayNumber")->frame();
  EXPECT_EQ(line->frame().left(), number.left());
  EXPECT_EQ(line->frame().right(), number.right());
  EXPECT_EQ(current.width(), int(std::ceil(current.preferredWidth())));
  const QImage image = rendered(current, "badge_current");
  // The line's pixels, in the label colour, just above the number's bottom.
  EXPECT_GT(image.pixelColor(int(number.center().x()), int(line->frame().top() + 1)).alpha(), 100);
  rendered(other, "badge_other");
}

}  // namespace
