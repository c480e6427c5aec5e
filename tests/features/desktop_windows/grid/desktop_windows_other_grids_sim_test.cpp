// The desktop-windows overlay on two simulated displays with the other displays showing their own
// grid: each display gets a grid panel of its own on it, with the same windows at its own
// thumbnail size, and a badge at its top; the selection is the same on both; the pointer and a
// click on the other display's grid select and pick as on the main one. The layout pass glides a
// grid panel to its new frame after a window left, and the thumbnails to their new cells after a
// reorder, on virtual time. Where nothing composites the screen, the held display behind an opaque
// grid is darkened only where the grid leaves it uncovered, also as the grid glides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "core/displays/coordinate_flips.h"
#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/sim/sim_window_server.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;

class DesktopWindowsOtherGridsSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{1600, 200, 500, 400}}});
    store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  }
  void TearDown() override {
    delegate.reset();
    overlay.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    return c;
  }
  // Opens a kept overlay with Option-Command-Tab and lets the images come in.
  void open() {
    makeModel();
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    settle(2.0);
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
    rt.drain();
    events().injectFlags(0);
    settle(0.1);
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  }
  void settle(double seconds) {
    rt.advance(seconds);
    rt.drain();
  }
  const desktop_windows::DWDisplayPanels& second() const { return overlay->panels().displays()[1]; }
  const desktop_windows::DesktopWindowItem& item(const std::string& title) const {
    for (const auto& i : overlay->items())
      if (i.title == title) return i;
    throw std::runtime_error("no item " + title);
  }
  QPointF thumbnail(const desktop_windows::DWCollectionView& grid, const std::string& title) const {
    return grid.itemView(*item(title).indexPath)->itemFrame().center();
  }
  void mouse(QWidget* grid, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, at, grid->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  }
  std::string selectedTitle() const {
    const auto s = overlay->selection();
    return s ? overlay->items()[*s].title.value_or("?") : "none";
  }
  std::string frontTitle() {
    for (const auto& w :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
      if (w.layer == 0 && w.name) return *w.name;
    return "";
  }
  static bool inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
  }

  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
};

TEST_F(DesktopWindowsOtherGridsSimTest, TheOtherDisplayShowsItsOwnGridOfTheSameWindows) {
  store->set("FlagHotKeyCycleWindowsShowOtherDisplays", PlistValue::boolean(true));
  open();
  const auto& displays = overlay->panels().displays();
  ASSERT_EQ(displays.size(), 2u);
  ASSERT_TRUE(second().grid);
  EXPECT_FALSE(displays[0].grid) << "the main display's grid is the main panel";
  EXPECT_TRUE(second().grid->isVisible());
  EXPECT_TRUE(inside(second().grid->frame(), second().frame));
  EXPECT_TRUE(inside(overlay->panels().gridPanel()->frame(), displays[0].frame));
  EXPECT_EQ(second().grid->level(), overlay->panels().gridPanel()->level());
  // A badge at the top of each display, under the grids, the pointer passing through it.
  for (const auto& d : displays) {
    ASSERT_TRUE(d.badge);
    EXPECT_TRUE(d.badge->isVisible());
    EXPECT_TRUE(d.badge->ignoresMouseEvents());
    EXPECT_EQ(d.badge->level(), overlay->panels().gridPanel()->level() - 1);
    const platform::Rect b = d.badge->frame();
    EXPECT_DOUBLE_EQ(b.origin.y + b.size.height, d.frame.origin.y + d.frame.size.height - 5);
    EXPECT_NEAR(b.origin.x + b.size.width / 2, d.frame.origin.x + d.frame.size.width / 2, 1.0);
  }

  // The same windows in the same cells, each at the other display's own thumbnail size.
  desktop_windows::DWCollectionView* main = overlay->panels().collectionView();
  desktop_windows::DWCollectionView* other = second().collectionView;
  ASSERT_TRUE(other);
  EXPECT_EQ(other->screenID, second().screenID);
  EXPECT_NE(other->imageSize, main->imageSize) << "the displays' proportions differ";
  for (const auto& i : overlay->items()) {
    ASSERT_TRUE(i.indexPath);
    ASSERT_TRUE(other->itemView(*i.indexPath)) << *i.title;
    const auto on = i.otherDisplays.find(second().screenID);
    ASSERT_NE(on, i.otherDisplays.end()) << *i.title;
    EXPECT_FALSE(on->second.image.isNull()) << *i.title;
    EXPECT_EQ(on->second.size, desktop_windows::thumbnailSizeFor(i.rect.size, other->imageSize)) << *i.title;
    EXPECT_EQ(on->second.image.size(), QSize(int(on->second.size.width), int(on->second.size.height)));
  }

  // One selection on both grids: Tab moves it on each.
  EXPECT_EQ(other->selectionIndexPath(), main->selectionIndexPath());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Tab, true)));
  EXPECT_EQ(other->selectionIndexPath(), main->selectionIndexPath());

  // The pointer resting on a thumbnail of the other grid selects it there and on the main grid.
  const std::string target = selectedTitle() == "Notes" ? "Draft" : "Notes";
  mouse(other, QEvent::MouseMove, thumbnail(*other, target));
  EXPECT_EQ(selectedTitle(), target);
  EXPECT_EQ(main->selectionIndexPath(), item(target).indexPath);

  // A click on another thumbnail there picks its window and closes every panel.
  const std::string picked = target == "Photo" ? "Draft" : "Photo";
  mouse(other, QEvent::MouseButtonPress, thumbnail(*other, picked), Qt::LeftButton);
  mouse(other, QEvent::MouseButtonRelease, thumbnail(*other, picked), Qt::LeftButton);
  settle(1.0);
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), picked);
  EXPECT_EQ(overlay->hotKeyCycleWindowsPanel(), nullptr);
}

TEST_F(DesktopWindowsOtherGridsSimTest, WithoutTheSettingTheOtherDisplayHasBadgeAndBackgroundOnly) {
  open();
  ASSERT_EQ(overlay->panels().displays().size(), 2u);
  EXPECT_FALSE(second().grid);
  EXPECT_EQ(overlay->panels().grids().size(), 1u);
  ASSERT_TRUE(second().badge);
  EXPECT_TRUE(second().badge->isVisible());
  EXPECT_TRUE(second().background->isVisible());
}

TEST_F(DesktopWindowsOtherGridsSimTest, AfterAReorderTheThumbnailsGlideToTheirNewCells) {
  store->set("FlagHotKeyCycleWindowsShowOtherDisplays", PlistValue::boolean(true));
  open();
  desktop_windows::DWCollectionView* grids[] = {overlay->panels().collectionView(), second().collectionView};
  ASSERT_EQ(item("Notes").indexPath, (desktop_windows::DWIndexPath{0, 0}));
  ASSERT_EQ(item("Draft").indexPath, (desktop_windows::DWIndexPath{0, 1}));
  QRect first[2], next[2];
  for (int g = 0; g < 2; ++g) {
    first[g] = grids[g]->itemView({0, 0})->geometry();
    next[g] = grids[g]->itemView({0, 1})->geometry();
  }
  // Draft comes to the front: it takes the first cell, Notes the second, gliding there.
  desk().raiseWindow(static_cast<platform::WindowNumber>(item("Draft").number));
  rt.drain();
  overlay->reorderHotKeyCycleWindows(0);
  ASSERT_EQ(item("Draft").indexPath, (desktop_windows::DWIndexPath{0, 0}));
  EXPECT_GT(overlay->layoutAnimationsRunning(), 0u);
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(grids[g]->itemView({0, 0})->geometry(), next[g]) << "Draft starts where it was, grid " << g;
    EXPECT_EQ(grids[g]->itemView({0, 1})->geometry(), first[g]) << "Notes starts where it was, grid " << g;
  }
  settle(0.12);
  for (int g = 0; g < 2; ++g) {
    const int x = grids[g]->itemView({0, 0})->geometry().x();
    EXPECT_GT(x, std::min(first[g].x(), next[g].x())) << "on its way, grid " << g;
    EXPECT_LT(x, std::max(first[g].x(), next[g].x())) << "on its way, grid " << g;
  }
  settle(0.5);
  EXPECT_EQ(overlay->layoutAnimationsRunning(), 0u);
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(grids[g]->itemView({0, 0})->geometry(), first[g]) << "grid " << g;
    EXPECT_EQ(grids[g]->itemView({0, 1})->geometry(), next[g]) << "grid " << g;
  }
}

TEST_F(DesktopWindowsOtherGridsSimTest, AfterAWindowLeftTheGridPanelsGlideToTheirNewFrames) {
  store->set("FlagHotKeyCycleWindowsShowOtherDisplays", PlistValue::boolean(true));
  open();
  ui::Panel* panels[] = {overlay->panels().gridPanel(), second().grid.get()};
  platform::Rect before[2];
  for (int p = 0; p < 2; ++p) before[p] = panels[p]->frame();
  // Closing Notes (the first thumbnail) with "w": its cell goes at once, the panels follow later.
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Home, true)));
  EXPECT_EQ(selectedTitle(), "Notes");
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_ANSI_W, true)));
  rt.drain();
  ASSERT_EQ(overlay->items().size(), 2u);
  settle(0.45);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(panels[p]->frame(), before[p]) << "not before half a second, panel " << p;
  settle(0.1);
  ASSERT_GT(overlay->layoutAnimationsRunning(), 0u) << "the panels glide";
  const platform::Rect midway = panels[0]->frame();
  settle(2.0);
  EXPECT_EQ(overlay->layoutAnimationsRunning(), 0u);
  const platform::Rect after = panels[0]->frame();
  EXPECT_LT(after.size.width, before[0].size.width) << "one thumbnail fewer in a row";
  EXPECT_GT(midway.size.width, after.size.width);
  EXPECT_LT(midway.size.width, before[0].size.width);
  EXPECT_LT(panels[1]->frame().size.width, before[1].size.width);
  // The grids' panel views and outlines follow their panels.
  EXPECT_EQ(overlay->panels().panelView()->size(), overlay->panels().gridPanel()->size());
}

// Where nothing composites the screen, the opaque grid panel hides the display's held copy under
// it, which is left undarkened there; whatever the panel uncovers as it glides to a smaller frame
// after a window left is darkened, at every step: no part of the background outside the panel
// shows what the copy held before.
TEST_F(DesktopWindowsOtherGridsSimTest, WhatTheGlidingGridUncoversOfTheBackgroundIsDarkened) {
  desk().setWindowImagesKeptWhole(false);
  ui().setTranslucentWindowsAvailable(false);
  open();
  auto& server = dynamic_cast<platform::sim::SimWindowServer&>(platform::windowServer());
  const desktop_windows::DWDisplayPanels& main = overlay->panels().displays()[0];
  ui::Panel* panel = overlay->panels().gridPanel();
  ASSERT_TRUE(main.shownHeld && panel && !panel->testAttribute(Qt::WA_TranslucentBackground));
  const std::uint32_t background = main.background->windowNumber();
  // The panel's frame in the background's pixels (the main display's top left is the origin), and
  // the background's pixels inside and outside it that show nothing drawn.
  const auto undrawn = [&](bool inside) {
    const platform::Rect f = MyMethod::convertRectFlipped(panel->frame());
    const QRect frame(static_cast<int>(std::floor(f.origin.x)), static_cast<int>(std::floor(f.origin.y)),
                      static_cast<int>(std::ceil(f.size.width)) + 1, static_cast<int>(std::ceil(f.size.height)) + 1);
    const QImage shown = server.backgroundOf(background);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (frame.contains(x, y) == inside && shown.pixel(x, y) == platform::sim::SimWindowServer::kBackgroundNotDrawn)
          ++n;
    return n;
  };
  EXPECT_GT(undrawn(true), 0) << "what the grid hides is not darkened";
  EXPECT_EQ(undrawn(false), 0);
  const platform::Rect before = panel->frame();
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Home, true)));
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_ANSI_W, true)));
  rt.drain();
  ASSERT_EQ(overlay->items().size(), 2u);
  settle(0.55);
  ASSERT_GT(overlay->layoutAnimationsRunning(), 0u) << "the panel glides";
  for (int step = 0; overlay->layoutAnimationsRunning() > 0 && step < 100; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(undrawn(false), 0);
    settle(0.05);
  }
  EXPECT_LT(panel->frame().size.width, before.size.width) << "a smaller panel";
  EXPECT_EQ(undrawn(false), 0) << "at rest";
  ui().setTranslucentWindowsAvailable(true);
}

}  // namespace
