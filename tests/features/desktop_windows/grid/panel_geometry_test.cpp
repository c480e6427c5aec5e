// One panel's geometry in the overlay's layout pass: column balancing, the visible grid and its
// scroller, the panel's place on its display and the reorder animation's scroll data.
#include <gtest/gtest.h>

#include "features/desktop_windows/grid/panel_geometry.h"

namespace {

using desktop_windows::PanelGeometryInput;
using platform::Point;
using platform::Rect;
using platform::Size;

// Items 230 x 174 (thumbnail 208 x 130, blank 11, labels of font 14), spacing 9, line spacing 11,
// on a 1440 x 900 display: margin B = 14, title room T = -1.
PanelGeometryInput panelInput(std::int32_t rowType, std::uint64_t items, std::uint64_t maxColumn,
                              std::uint64_t maxRow) {
  PanelGeometryInput in;
  in.panel.rowLayoutType = rowType;
  in.panel.screenRect = Rect(0, 0, 1440, 900);
  in.panel.validScreenSize = {1320, 850};
  in.panel.maxColumn = maxColumn;
  in.panel.layoutColumn = maxColumn;
  in.panel.maxRow = maxRow;
  in.layout.itemSize = {230, 174};
  in.layout.minimumInteritemSpacing = 9;
  in.layout.minimumLineSpacing = 11;
  in.layout.textFieldHeight = 22;
  in.layout.horizontal = rowType == 1;
  in.imageBlank = 11;
  in.fontSize = 14;
  in.itemCount = items;
  return in;
}

TEST(DesktopWindowsPanelGeometryTest, BalancedColumnCounts) {
  struct BalanceCase {
    std::uint64_t count, columns, balanced;
  };
  const BalanceCase cases[] = {{6, 5, 3}, {7, 5, 4}, {11, 5, 4}, {5, 5, 5}, {1, 5, 1}, {0, 5, 5}, {4, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(desktop_windows::balancedColumnCount(c.count, c.columns), c.balanced) << c.count << " / " << c.columns;
  }
}

TEST(DesktopWindowsPanelGeometryTest, GridWithoutScroller) {
  // Two items: three columns in use, one row two items wide.
  auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(panelInput(0, 2, 5, 4));
  EXPECT_EQ(got.layoutColumn, 3u);
  EXPECT_EQ(got.scrollViewFrame, Rect(14, 14, 469, 174));
  // Six items: three columns, two rows.
  got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(panelInput(0, 6, 5, 4));
  EXPECT_EQ(got.layoutColumn, 3u);
  EXPECT_FALSE(got.scrollerShown);
  EXPECT_EQ(got.scrollViewFrame, Rect(14, 14, 708, 359));
  EXPECT_EQ(got.panelFrame, Rect(352, 257, 736, 386));  // centred: 900 / 2 - 386 / 2
  // A row type other than 0 and 1 keeps the opening's count.
  EXPECT_EQ(desktop_windows::computeHotKeyCycleWindowsPanelGeometry(panelInput(2, 6, 5, 4)).layoutColumn, 5u);
  // A column count of 0 from a broken opening counts as 1.
  EXPECT_EQ(desktop_windows::computeHotKeyCycleWindowsPanelGeometry(panelInput(2, 6, 0, 0)).layoutColumn, 1u);
}

TEST(DesktopWindowsPanelGeometryTest, GridThatScrolls) {
  auto in = panelInput(2, 30, 5, 2);
  in.selection = desktop_windows::DWIndexPath{0, 12};
  auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_TRUE(got.scrollerShown);
  EXPECT_FALSE(got.horizontal);
  // 850 - 14 - 13 high; overlay scroller beside the 1186-wide content.
  EXPECT_EQ(got.scrollViewFrame, Rect(14, 14, 1201, 823));
  EXPECT_EQ(got.panelFrame.size, (Size{1217, 850}));
  EXPECT_EQ(got.contentSize, (Size{1186, 1099}));
  EXPECT_EQ(got.selectionCenter, (Point{0, 457}));
  // The height limit at the row count: exactly two rows; legacy scrollers take their inset.
  in.limitHeight = true;
  in.limitHeightCount = 2;
  in.overlayScrollers = false;
  got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_EQ(got.scrollViewFrame, Rect(14, 14, 15 + 1186 + 6, 359));
  EXPECT_EQ(got.contentInsets.right, 6);
  EXPECT_EQ(got.panelFrame.size.width, 1207 + 14 + 7);
}

TEST(DesktopWindowsPanelGeometryTest, GridSections) {
  auto in = panelInput(0, 8, 5, 4);
  in.sections = std::vector<std::int64_t>{6, 2};
  in.layout.headerReferenceSize = {200, 40};
  in.layout.sectionInset = {9, 0, 13, 0};
  in.layout.firstHeaderDecreaseSize = 10;
  in.selection = desktop_windows::DWIndexPath{1, 1};
  auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_EQ(got.layoutColumn, 3u);  // the larger of 3 (six items) and 2 (two)
  EXPECT_FALSE(got.scrollerShown);
  EXPECT_EQ(got.scrollViewFrame.size, (Size{708, 639}));
  EXPECT_EQ(got.contentSize, (Size{}));  // no scroll data without a scroller
  in.panel.validScreenSize.height = 500;
  got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_TRUE(got.scrollerShown);
  EXPECT_EQ(got.scrollViewFrame.size.height, 473);
  EXPECT_EQ(got.contentSize, (Size{708, 639}));
  EXPECT_EQ(got.selectionCenter, (Point{0, 547}));
}

TEST(DesktopWindowsPanelGeometryTest, OneRowThatScrolls) {
  auto in = panelInput(1, 12, 4, 1);
  auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_TRUE(got.horizontal);
  EXPECT_TRUE(got.scrollerShown);
  EXPECT_EQ(got.scrollViewFrame, Rect(14, 14, 1292, 189));  // VW - 2B wide; scroller 15 high
  in.limitLength = true;
  in.limitLengthCount = 4;
  got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_EQ(got.scrollViewFrame.size.width, 947);  // exactly four items

  // Legacy scrollers: the panel is sh + S + 4 - B = 14 taller and grows downward only.
  in.overlayScrollers = false;
  got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  auto fits = panelInput(1, 4, 4, 1);
  const auto without = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(fits);
  EXPECT_FALSE(without.scrollerShown);
  EXPECT_EQ(got.panelFrame.size.height - without.panelFrame.size.height, 14);
  EXPECT_EQ(got.panelFrame.origin.y, without.panelFrame.origin.y - 14);
  EXPECT_EQ(got.contentInsets.bottom, 5);
}

TEST(DesktopWindowsPanelGeometryTest, OneRowSections) {
  auto in = panelInput(1, 6, 4, 1);
  in.sections = std::vector<std::int64_t>{5, 1};
  in.layout.headerReferenceSize = {60, 88};
  in.layout.sectionInset = {0, 9, 0, 13};
  in.layout.firstHeaderDecreaseSize = 10;
  in.limitLength = true;
  in.limitLengthCount = 4;
  in.selection = desktop_windows::DWIndexPath{1, 0};
  const auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
  EXPECT_TRUE(got.scrollerShown);
  EXPECT_EQ(got.scrollViewFrame.size.width, 1006);  // header, inset and four items
  EXPECT_EQ(got.contentSize, (Size{1562, 174}));
  EXPECT_EQ(got.selectionCenter, (Point{1442, 0}));
}

TEST(DesktopWindowsPanelGeometryTest, VerticalPlace) {
  struct PlaceCase {
    std::int32_t position;
    std::int32_t version;
    double badge;
    double top;  // distance of the panel's top below the display's top
  };
  // The six-item grid is 386 high on a 900-high display.
  // clang-format off
  const PlaceCase cases[] = {
    {5, MyMethod::kSystemVersion12,    0,  10},
    {5, MyMethod::kSystemVersion12,    30, 42},
    {5, MyMethod::kSystemVersion10_13, 0,  8},
    {1, MyMethod::kSystemVersion12,    0,  900 - 10 - 386},
    {3, MyMethod::kSystemVersion12,    0,  900 - 257 - 386},
    {0, MyMethod::kSystemVersion12,    0,  900 - 257 - 386},
    {7, MyMethod::kSystemVersion12,    0,  900 - 257 - 386},
    {2, MyMethod::kSystemVersion12,    0,  900 - 172 - 386},
    {4, MyMethod::kSystemVersion12,    0,  900 - 343 - 386},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " badge " << c.badge);
    auto in = panelInput(0, 6, 5, 4);
    in.verticalPosition = c.position;
    in.systemVersion = c.version;
    in.displayNumberPanelHeight = c.badge;
    const auto got = desktop_windows::computeHotKeyCycleWindowsPanelGeometry(in);
    EXPECT_EQ(900 - (got.panelFrame.origin.y + got.panelFrame.size.height), c.top);
  }
}

}  // namespace
