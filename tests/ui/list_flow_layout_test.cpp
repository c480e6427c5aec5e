// The window list's layout as numbers: rows, headers and footers in one column with the margins of
// each system version, the reload's sizes and scroller room, and where the list scrolls to show an
// item.
#include <gtest/gtest.h>

#include "ui/list_flow_layout.h"

namespace {

using ui::ListElement;
using ui::ListFlowLayout;

ListFlowLayout flowLayoutWithSections(std::vector<std::size_t> counts, double offsetY = 10, double firstOffset = -2,
                                      double headerHeight = 24) {
  ListFlowLayout l(offsetY, firstOffset);
  l.setItemSize({300, 40});
  l.setHeaderReferenceSize({300, headerHeight});
  l.setFooterReferenceSize({300, 10});
  l.setSectionCounts(std::move(counts));
  return l;
}

TEST(ListFlowLayoutTest, RowsHeadersAndFootersFollowOneRunningSum) {
  // One section of three rows.
  ListFlowLayout one = flowLayoutWithSections({3});
  EXPECT_EQ(one.header(0)->frame, QRectF(0, 8, 300, 24));
  EXPECT_EQ(one.item(0, 0)->frame.y(), 32);
  EXPECT_EQ(one.item(0, 1)->frame.y(), 72);
  EXPECT_EQ(one.item(0, 2)->frame.y(), 112);
  EXPECT_EQ(one.footer(0)->frame, QRectF());
  EXPECT_EQ(one.contentSize(), QSizeF(300, 162));
  // Two sections of 2 and 1 rows.
  ListFlowLayout two = flowLayoutWithSections({2, 1});
  EXPECT_EQ(two.header(0)->frame.y(), 8);
  EXPECT_EQ(two.header(1)->frame.y(), 122);
  EXPECT_EQ(two.footer(0)->frame, QRectF(0, 112, 300, 10));
  EXPECT_EQ(two.footer(1)->frame, QRectF());
  EXPECT_EQ(two.item(1, 0)->frame.y(), 146);
  EXPECT_EQ(two.contentSize().height(), 196);
  EXPECT_EQ(two.item(0, 1)->zIndex, -1);
  EXPECT_EQ(two.item(1, 0)->zIndex, 0);
  EXPECT_EQ(two.header(1)->zIndex, 10);
  EXPECT_EQ(two.footer(0)->zIndex, 10);
  EXPECT_EQ(two.footer(1)->zIndex, 0);  // the last footer is no real element
  EXPECT_FALSE(two.item(2, 0));
  // Without headers the first-header shift is ignored.
  ListFlowLayout bare = flowLayoutWithSections({2}, 10, -2, 0);
  EXPECT_EQ(bare.item(0, 0)->frame.y(), 10);
  EXPECT_FALSE(bare.header(0));
  EXPECT_EQ(bare.contentSize().height(), 100);
  // Before macOS 11 both offsets are 0.
  const ui::ListMetrics old = ui::listMetricsForSystemVersion(1015);
  ListFlowLayout before = flowLayoutWithSections({1}, old.collectionViewOffsetY, old.firstHeaderOffsetY);
  EXPECT_EQ(before.header(0)->frame.y(), 0);
  // No sections: zero size.
  EXPECT_EQ(flowLayoutWithSections({}).contentSize(), QSizeF());
  // The elements in a rectangle, in section order; the empty last footer is never among them.
  const auto shown = two.elementsInRect(QRectF(0, 100, 300, 50));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, ListElement::Kind::Item);
  EXPECT_EQ(shown[1].kind, ListElement::Kind::Footer);
  EXPECT_EQ(shown[2].kind, ListElement::Kind::Header);
  EXPECT_EQ(shown[3].kind, ListElement::Kind::Item);
  // Resizing the scroll view while the list sets it leaves the layout alone.
  two.setIsSettingScrollView(true);
  EXPECT_FALSE(two.shouldInvalidateLayoutForBoundsChange());
}

TEST(ListFlowLayoutTest, ReloadSizesReserveTheScrollerOnlyWhenTheContentOverflows) {
  const ui::ListMetrics m = ui::listMetricsForSystemVersion(1300);
  // Three sections, ten rows: 10 x 36 + 3 x 20 + 2 x 10.
  auto sized = ui::listReloadSizes(10, 3, m, {320, 600}, false, 15);
  EXPECT_EQ(sized.contentHeight, 440);
  EXPECT_FALSE(sized.visibleScroller);
  EXPECT_EQ(sized.item, QSizeF(320, 36));
  EXPECT_EQ(sized.header, QSizeF(320, 20));
  EXPECT_EQ(sized.footer, QSizeF(320, 10));
  // Visible height 600 - 20 + 2 = 582 without sections 580: 16 rows fit, 17 do not.
  EXPECT_FALSE(ui::listReloadSizes(16, 0, m, {320, 600}, false, 15).visibleScroller);
  sized = ui::listReloadSizes(17, 0, m, {320, 600}, false, 15);
  EXPECT_TRUE(sized.visibleScroller);
  EXPECT_EQ(sized.item, QSizeF(305, 36));
  EXPECT_EQ(sized.header, QSizeF(0, 0));
  EXPECT_EQ(sized.footer, QSizeF(0, 0));
  EXPECT_FALSE(ui::listReloadSizes(17, 0, m, {320, 600}, true, 15).visibleScroller);
  const ui::ListMetrics old = ui::listMetricsForSystemVersion(1015);
  EXPECT_EQ(ui::listReloadSizes(10, 3, old, {320, 600}, false, 15).contentHeight, 10 * 34 + 60 + 8);
}

// A list without sections, sized by the reload as the list does: rows start at the top margin and
// the content is both margins and the rows, worked out by hand for 3 rows of 36 points.
TEST(ListFlowLayoutTest, AListWithoutSectionsStartsAtTheTopMarginWithNoHeaderOrFooterRoom) {
  const ui::ListMetrics m = ui::listMetricsForSystemVersion(1300);
  const auto sized = ui::listReloadSizes(3, 0, m, {320, 600}, false, 15);
  ListFlowLayout l(m.collectionViewOffsetY, m.firstHeaderOffsetY);
  l.setItemSize(sized.item);
  l.setHeaderReferenceSize(sized.header);
  l.setFooterReferenceSize(sized.footer);
  l.setSectionCounts({3});
  EXPECT_EQ(l.item(0, 0)->frame, QRectF(0, 10, 320, 36));
  EXPECT_EQ(l.item(0, 2)->frame.y(), 82);
  EXPECT_EQ(l.contentSize(), QSizeF(320, 10 + 3 * 36 + 10));
  EXPECT_FALSE(l.header(0));
  EXPECT_FALSE(l.footer(0));
  ASSERT_EQ(l.elementsInRect(QRectF(0, 0, 320, 200)).size(), 3u);
}

TEST(ListFlowLayoutTest, ScrollingShowsTheItemAndItsSectionHeader) {
  const QRectF document(0, 0, 300, 1000);
  const QRectF visible(0, 200, 300, 300);
  struct Case {
    const char* name;
    QRectF frame;
    std::size_t section, item;
    bool last;
    std::optional<double> top;
  };
  // clang-format off
  const Case cases[] = {
    {"inside",                    {0, 300, 300, 36}, 0, 3, false, std::nullopt},
    {"below",                     {0, 520, 300, 36}, 0, 9, false, 556 - 300},
    {"above",                     {0, 100, 300, 36}, 0, 2, false, 100},
    {"first of the first",        {0, 300, 300, 36}, 0, 0, false, 0},
    {"first of a later section",  {0, 190, 300, 36}, 1, 0, false, 170},
    {"header shown, row inside",  {0, 230, 300, 36}, 1, 0, false, std::nullopt},
    {"last item takes the margin", {0, 470, 300, 36}, 2, 4, true, 516 - 300},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(ui::listScrollTarget(visible, document, c.frame, c.section, c.item, c.last, 20, 10, 300), c.top)
        << c.name;
  EXPECT_EQ(ui::listScrollTarget(QRectF(0, 0, 300, 200), QRectF(0, 0, 300, 200), QRectF(0, 500, 300, 36), 0, 9, false,
                                 20, 10, 200),
            std::nullopt);
  EXPECT_EQ(ui::listScrollTarget(QRectF(0, 0, 300, 300), document, QRectF(0, 10, 300, 36), 0, 0, false, 20, 10, 300),
            std::nullopt);
}

}  // namespace
