// The overlay's items of an opening as numbers: which windows are admitted, the display each one
// belongs to, the grid's order with its per-display sections, and the initially selected item.
#include <gtest/gtest.h>

#include <map>

#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/window_items.h"

namespace {

using desktop_windows::DesktopWindowItem;
using desktop_windows::GatheredWindow;
using platform::Rect;

// Two displays side by side: 1 (1440 x 900, primary) and 2 (1920 x 1080) to its right, bottoms aligned.
desktop_windows::ItemContext twoDisplays() {
  desktop_windows::ItemContext c;
  auto screens = std::make_shared<desktop_windows::ScreenList>();
  desktop_windows::DesktopWindowsScreenRecord a, b;
  a.screenID = 1;
  a.screenRect = Rect(0, 0, 1440, 900);
  a.visibleScreenRect = Rect(0, 0, 1440, 875);
  b.screenID = 2;
  b.screenRect = Rect(1440, 0, 1920, 1080);
  b.visibleScreenRect = b.screenRect;
  screens->push_back(a);
  screens->push_back(b);
  c.screens = screens;
  c.primaryHeight = 900;
  c.main.screenID = 1;
  c.showMask = desktop_windows::kShowTitle | desktop_windows::kShowDisplayNumber;
  c.directions = desktop_windows::DisplayDirectionTable{{1, {{1, " • "}, {2, "→ "}}}, {2, {{1, "← "}, {2, " • "}}}};
  return c;
}

GatheredWindow onScreen(std::int32_t number, Rect rect, std::int64_t index, std::int32_t pid = 10) {
  GatheredWindow w;
  w.pid = pid;
  w.number = number;
  w.rect = rect;
  w.onScreen = true;
  w.onScreenIndex = index;
  w.title = "w" + std::to_string(number);
  return w;
}

GatheredWindow offScreen(std::int32_t number, bool minimized, bool hidden, double date) {
  GatheredWindow w = onScreen(number, Rect(100, 100, 400, 300), 0);
  w.onScreen = false;
  w.minimized = minimized;
  w.hidden = hidden;
  w.date = date;
  return w;
}

std::vector<std::int32_t> numbers(const std::vector<DesktopWindowItem>& items) {
  std::vector<std::int32_t> out;
  for (const auto& i : items) out.push_back(i.number);
  return out;
}

TEST(DesktopWindowsItemsTest, AdmissionRules) {
  GatheredWindow transparent = onScreen(5, Rect(0, 0, 300, 200), 4);
  transparent.alpha = 0;
  GatheredWindow floating = onScreen(6, Rect(0, 0, 300, 200), 5);
  floating.layer = 3;
  GatheredWindow child = onScreen(7, Rect(0, 0, 300, 200), 6);
  child.child = true;
  GatheredWindow otherApp = onScreen(8, Rect(0, 0, 300, 200), 7, 11);
  const std::vector<GatheredWindow> windows{onScreen(1, Rect(0, 0, 19, 300), 0),  // too narrow
                                            onScreen(2, Rect(0, 0, 20, 10), 1),   // just large enough
                                            offScreen(3, false, false, 5),        // on another desktop
                                            offScreen(4, true, false, 6),         // minimised
                                            transparent,
                                            floating,
                                            child,
                                            otherApp};
  struct Case {
    const char* name;
    desktop_windows::ItemFilter filter;
    std::vector<std::int32_t> admitted;
  };
  desktop_windows::ItemFilter normal;
  desktop_windows::ItemFilter loose;
  loose.onlyNormalWindow = false;
  loose.excludeChildWindow = false;
  desktop_windows::ItemFilter onlyApp;
  onlyApp.onlyPID = 11;
  desktop_windows::ItemFilter noMinimised;
  noMinimised.excludeMinimizedOrHiddenWindow = true;
  const Case cases[] = {
      {"defaults", normal, {2, 4, 8}},
      {"floating and child windows allowed", loose, {2, 4, 6, 7, 8}},
      {"only the frontmost application", onlyApp, {8}},
      {"minimised excluded", noMinimised, {2, 8}},
  };
  for (const Case& c : cases) {
    auto items = desktop_windows::admitWindows(windows, c.filter, twoDisplays());
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    EXPECT_EQ(numbers(items), c.admitted) << c.name;
  }
}

TEST(DesktopWindowsItemsTest, DisplayAssignmentAndLabels) {
  // Top-left coordinates: display 2 spans x 1440-3360, y -180-900.
  auto ctx = twoDisplays();
  const std::vector<GatheredWindow> windows{
      onScreen(1, Rect(1300, 100, 400, 300), 0),  // more on display 2
      onScreen(2, Rect(1100, 100, 400, 300), 1),  // more on display 1
      onScreen(3, Rect(5000, 100, 400, 300), 2),  // on no display: display 2's origin is nearer
  };
  desktop_windows::ItemFilter filter;
  const auto items = desktop_windows::admitWindows(windows, filter, ctx);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].windowScreenID, 2);
  EXPECT_EQ(items[0].windowScreenRect, Rect(1440, -180, 1920, 1080));
  EXPECT_EQ(items[0].currentDisplay, 0);
  EXPECT_EQ(items[0].displayNumberString, "→ 2");
  EXPECT_EQ(items[1].windowScreenID, 1);
  EXPECT_EQ(items[1].windowVisibleScreenRect, Rect(0, 25, 1440, 875));
  EXPECT_EQ(items[1].currentDisplay, 1);
  EXPECT_EQ(items[1].displayNumberString, " • 1");
  EXPECT_EQ(items[1].title, "w2");
  EXPECT_EQ(items[2].windowScreenIndex, 2u);

  filter.excludeWindowOnOtherDisplay = true;
  EXPECT_EQ(numbers(desktop_windows::admitWindows(windows, filter, ctx)), (std::vector<std::int32_t>{2}));
  // Without displays nothing is assigned, and nothing breaks.
  ctx.screens = std::make_shared<desktop_windows::ScreenList>();
  filter.excludeWindowOnOtherDisplay = false;
  const auto bare = desktop_windows::admitWindows(windows, filter, ctx);
  ASSERT_EQ(bare.size(), 3u);
  EXPECT_EQ(bare[0].windowScreenIndex, 0u);
  EXPECT_EQ(bare[0].windowScreenID, -1);
  EXPECT_FALSE(bare[0].displayNumberString);
}

TEST(DesktopWindowsItemsTest, OrderSectionsAndInitialSelection) {
  const std::vector<GatheredWindow> windows{offScreen(9, false, true, 50),              // hidden
                                            offScreen(8, true, false, 10),              // minimised, older
                                            offScreen(7, true, false, 20),              // minimised, newer
                                            onScreen(3, Rect(1500, 100, 400, 300), 0),  // front, display 2
                                            onScreen(1, Rect(100, 100, 400, 300), 1),   // display 1
                                            onScreen(2, Rect(200, 150, 400, 300), 2)};  // display 1, behind
  desktop_windows::ItemFilter filter;
  const auto admitted = desktop_windows::admitWindows(windows, filter, twoDisplays());

  // Front to back, then minimised newest first, then hidden.
  auto items = admitted;
  std::optional<std::vector<desktop_windows::DesktopWindowsDisplaySection>> none;
  desktop_windows::orderItems(items, 0, none);
  EXPECT_EQ(numbers(items), (std::vector<std::int32_t>{3, 1, 2, 7, 8, 9}));
  EXPECT_EQ(items[4].indexPath, (desktop_windows::DWIndexPath{0, 4}));

  // Current display first, one section per display.
  items = admitted;
  std::optional<std::vector<desktop_windows::DesktopWindowsDisplaySection>> sections =
      std::vector<desktop_windows::DesktopWindowsDisplaySection>{{1, 1, 1, 0, 0}, {2, 0, 2, 0, 0}};
  desktop_windows::orderItems(items, 7, sections);
  EXPECT_EQ(numbers(items), (std::vector<std::int32_t>{1, 2, 7, 8, 9, 3}));
  EXPECT_EQ((*sections)[0].count, 5);
  EXPECT_EQ((*sections)[1].count, 1);
  EXPECT_EQ(items[5].indexPath, (desktop_windows::DWIndexPath{1, 0}));
  EXPECT_EQ(items[2].indexPath, (desktop_windows::DWIndexPath{0, 2}));

  // Initial selection: tag, focused window, order mask -> index.
  struct Case {
    std::int32_t tag, focused, orderMask;
    std::size_t expected;
  };
  const Case cases[] = {
      {1, 0, 7, 1},   // the second item
      {2, 2, 7, 1},   // the focused window's
      {3, 2, 7, 2},   // the one after it
      {3, 3, 7, 5},   // alone on its display: itself
      {3, 3, 0, 0},   // without display ordering the last wraps to the first
      {3, 7, 7, 2},   // a minimised focused window stays selected
      {2, 99, 7, 0},  // unknown focus: the first
      {0, 2, 7, 0},   // another tag: the first
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop_windows::initialSelection(items, c.tag, c.focused, c.orderMask), c.expected)
        << "tag " << c.tag << " focused " << c.focused << " mask " << c.orderMask;
  EXPECT_EQ(desktop_windows::initialSelection({}, 1, 0, 0), 0u);
}

TEST(DesktopWindowsItemsTest, OpeningTypesSelectionStepsAndRelease) {
  using desktop_windows::hotKeyOpening;
  struct Case {
    const char* identifier;
    std::uint32_t modifiers;
    bool keep;
    std::int32_t type, alt;
  };
  const Case cases[] = {
      {"Zentile.hotkey.hotKeyCycleWindows", 2304, false, 1, 0},
      {"Zentile.hotkey.hotKeyCycleWindows", 2304, true, 2, 0},
      {"Zentile.hotkey.hotKeyCycleWindowsAlt1", 0, false, 2, 1},  // no modifiers: it stays open
      {"Zentile.hotkey.hotKeyCycleWindowsAlt2", 256, false, 1, 2},
      {"Zentile.hotkey.windowList", 2304, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto o = hotKeyOpening(c.identifier, c.modifiers, c.keep);
    EXPECT_EQ(o.type, c.type) << c.identifier;
    EXPECT_EQ(o.altType, c.alt) << c.identifier;
  }
  EXPECT_EQ(desktop_windows::nextSelection(3, 1), 2u);
  EXPECT_EQ(desktop_windows::nextSelection(3, 2), 0u);
  EXPECT_FALSE(desktop_windows::nextSelection(1, 0));
  EXPECT_FALSE(desktop_windows::nextSelection(0, 0));
  EXPECT_TRUE(desktop_windows::holdReleased(platform::kModifierCapsLock | platform::kModifierNumericPad));
  EXPECT_FALSE(desktop_windows::holdReleased(platform::kModifierCommand));
  EXPECT_FALSE(desktop_windows::holdReleased(platform::kModifierShift));
}

TEST(DesktopWindowsItemsTest, ReorderByTheStackingNow) {
  // Items 1-4 in the grid's order; on screen now, front to back: a floating panel 9 (layer 3, no
  // item), 3, 2, 4 at layer 0; item 1 has been minimised since the opening.
  auto items = [] {
    std::vector<DesktopWindowItem> out;
    for (std::int32_t n : {1, 2, 3, 4}) {
      DesktopWindowItem i;
      i.number = n;
      i.count = n;
      i.windowScreenID = 1;
      out.push_back(i);
    }
    out[0].minimized = true;
    return out;
  };
  const std::vector<desktop_windows::StackedWindow> stacking{{9, 3}, {3, 0}, {2, 0}, {4, 0}, {-1, 0}};
  auto numbers = [](const std::vector<DesktopWindowItem>& in) {
    std::vector<std::int32_t> out;
    for (const auto& i : in) out.push_back(i.number);
    return out;
  };
  std::optional<std::vector<desktop_windows::DesktopWindowsDisplaySection>> sections;
  auto plain = items();
  desktop_windows::rankByStacking(plain, stacking, 0);
  desktop_windows::orderItems(plain, 0, sections);
  EXPECT_EQ(numbers(plain), (std::vector<std::int32_t>{3, 2, 4, 1}));
  // Window 4 named as the front window: it takes the first place of its layer, the others move back.
  auto front = items();
  desktop_windows::rankByStacking(front, stacking, 4);
  EXPECT_EQ(front[3].count, 1);
  EXPECT_EQ(front[2].count, 2);
  EXPECT_EQ(front[1].count, 3);
  desktop_windows::orderItems(front, 0, sections);
  EXPECT_EQ(numbers(front), (std::vector<std::int32_t>{4, 3, 2, 1}));
  EXPECT_EQ(front[0].indexPath, (desktop_windows::DWIndexPath{0, 0}));
}

// Each item's icon: its file's where the system draws one, else its process's (each asked once),
// given to the other displays' grids too; none where neither gives one.
TEST(DesktopWindowsItemsTest, ApplicationIconsFromTheFileElseTheProcess) {
  QImage drawn(16, 16, QImage::Format_ARGB32), given(32, 32, QImage::Format_ARGB32);
  drawn.fill(Qt::red);
  given.fill(Qt::magenta);
  std::vector<DesktopWindowItem> items(4);
  items[0].pid = 10, items[0].path = "/Applications/Drawn.app";
  items[1].pid = 20, items[1].path = "/usr/bin/xterm", items[1].minimized = true;
  items[2].pid = 20;
  items[3].pid = 30;
  std::map<std::string, int> fileAsks;
  std::map<std::int32_t, int> processAsks;
  desktop_windows::IconSources sources;
  sources.ofFile = [&](const std::string& path) {
    ++fileAsks[path];
    return path == "/Applications/Drawn.app" ? drawn : QImage();
  };
  sources.ofProcess = [&](std::int32_t pid) {
    ++processAsks[pid];
    return pid == 20 ? given : QImage();
  };
  desktop_windows::giveApplicationIcons(items, {7}, sources);
  EXPECT_EQ(items[0].icon, drawn);
  EXPECT_EQ(items[1].icon, given) << "a minimised window's icon is its windows' own";
  EXPECT_EQ(items[2].icon, given);
  EXPECT_TRUE(items[3].icon.isNull());
  EXPECT_EQ(items[1].otherDisplays[7].icon, given);
  EXPECT_EQ(processAsks, (std::map<std::int32_t, int>{{20, 1}, {30, 1}})) << "not for the drawn file";
  EXPECT_EQ(fileAsks, (std::map<std::string, int>{{"/Applications/Drawn.app", 1}, {"/usr/bin/xterm", 1}}));

  // At the cells' size each distinct icon is scaled once, shared by its items, its pixels the cell's.
  std::vector<DesktopWindowItem> sized(3);
  sized[0].pid = sized[1].pid = 20, sized[2].pid = 30;
  sources.ofProcess = [&](std::int32_t pid) { return pid == 20 ? given : drawn; };
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2);
  EXPECT_EQ(sized[0].icon.size(), QSize(24, 24));
  EXPECT_EQ(sized[0].icon.devicePixelRatio(), 2.0);
  EXPECT_EQ(sized[0].icon.cacheKey(), sized[1].icon.cacheKey()) << "one scaled copy an application";
  EXPECT_EQ(sized[0].icon.pixelColor(12, 12), QColor(Qt::magenta));
  EXPECT_EQ(desktop_windows::iconAtCellSize(drawn, 16, 1).cacheKey(), drawn.cacheKey()) << "already its size";

  // Kept from one opening to the next: the same icon comes back as the same scaled copy, one no
  // longer asked for is let go, and a changed icon is scaled anew.
  desktop_windows::SizedIcons kept;
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2, &kept);
  const qint64 first = sized[0].icon.cacheKey(), other = sized[2].icon.cacheKey();
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2, &kept);
  EXPECT_EQ(sized[0].icon.cacheKey(), first) << "scaled once for both openings";
  EXPECT_EQ(sized[2].icon.cacheKey(), other);
  sized.resize(2);
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2, &kept);
  sized.resize(3);
  sized[2].pid = 30;
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2, &kept);
  EXPECT_NE(sized[2].icon.cacheKey(), other) << "let go while no cell showed it";
  QImage changed = given.copy();
  changed.fill(Qt::cyan);
  sources.ofProcess = [&](std::int32_t pid) { return pid == 20 ? changed : drawn; };
  desktop_windows::giveApplicationIcons(sized, {}, sources, 12, 2, &kept);
  EXPECT_EQ(sized[0].icon.pixelColor(12, 12), QColor(Qt::cyan)) << "a changed icon scaled anew";
}

}  // namespace
