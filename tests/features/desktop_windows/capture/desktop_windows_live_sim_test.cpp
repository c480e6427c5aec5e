// The open desktop-windows overlay on the simulated desktop with two displays: the pointer resting
// on a thumbnail selects it and the large preview follows at its window's place (two levels under
// the grid, in front of it after a long press); the chosen window's picture stays until the window
// is in front; the live images capture the visible windows again but stand back while the user
// works; a right click opens the thumbnail's menu, whose close checks the held modifiers again; a
// window kept unchanged from the last opening's read is read for its preview as that shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/panels.h"

namespace {

using platform::PlistValue;

class DesktopWindowsLiveSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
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
  // Opens with Option-Command-Tab; `kept` releases the modifiers of a kept overlay.
  void open(bool kept) {
    makeModel();
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
    if (kept) {
      events().injectFlags(0);
      rt.drain();
    }
    rt.advance(0.1);  // the images come in
    rt.drain();
  }
  std::size_t indexOf(const std::string& title) const {
    for (std::size_t i = 0; i < overlay->items().size(); ++i)
      if (overlay->items()[i].title == title) return i;
    return overlay->items().size();
  }
  std::string selectedTitle() const {
    const auto s = overlay->selection();
    return s ? overlay->items()[*s].title.value_or("?") : "none";
  }
  // The centre of a thumbnail in the grid.
  QPointF thumbnail(const std::string& title) const {
    const auto& item = overlay->items()[indexOf(title)];
    return overlay->panels().collectionView()->itemView(*item.indexPath)->itemFrame().center();
  }
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
    QWidget* grid = overlay->panels().collectionView();
    QMouseEvent e(type, at, grid->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  }
  platform::Rect previewFrameFor(const std::string& title) const {
    return desktop_windows::DWPreviewPanelView::previewRectFromRect(
        MyMethod::convertRectFlipped(overlay->items()[indexOf(title)].rect));
  }
  std::string frontTitle() {
    for (const auto& w :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
      if (w.layer == 0 && w.name) return *w.name;
    return "";
  }
  void settle(double seconds) {
    rt.advance(seconds);
    rt.drain();
  }

  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
};

TEST_F(DesktopWindowsLiveSimTest, HoverSelectsAndThePreviewFollowsAtTheWindowsPlace) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  open(true);
  auto& preview = overlay->preview();
  const int gridLevel = overlay->panels().gridPanel()->level();
  // Shown at the opening over the selected window, two levels under the grid.
  const std::string first = selectedTitle();
  ASSERT_TRUE(preview.isVisible());
  EXPECT_EQ(preview.view()->windowNumber, overlay->items()[*overlay->selection()].number);
  EXPECT_EQ(preview.panel()->frame(), previewFrameFor(first));
  EXPECT_EQ(preview.panel()->level(), gridLevel - 2);

  // The pointer on another thumbnail selects it; the preview follows after its delay and fade.
  const std::string other = first == "Draft" ? "Photo" : "Draft";
  mouse(QEvent::MouseMove, thumbnail(other));
  EXPECT_EQ(selectedTitle(), other);
  settle(0.2);
  EXPECT_NE(preview.view()->windowNumber, overlay->items()[indexOf(other)].number) << "not before its delay";
  settle(0.8);
  EXPECT_EQ(preview.view()->windowNumber, overlay->items()[indexOf(other)].number);
  EXPECT_EQ(preview.panel()->frame(), previewFrameFor(other));
  EXPECT_DOUBLE_EQ(preview.panel()->alphaValue(), 1.0);

  // Arrow keys move on; resting on the same thumbnail does not take the selection back.
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_RightArrow, true)));
  const std::string stepped = selectedTitle();
  EXPECT_NE(stepped, other);
  mouse(QEvent::MouseMove, thumbnail(other) + QPointF(1, 1));
  EXPECT_EQ(selectedTitle(), stepped);
  settle(1.0);

  // A long press on a thumbnail brings its preview in front of the grid; the release picks it,
  // and its picture stays until the window is in front, then fades.
  mouse(QEvent::MouseMove, QPointF(2, 2));
  mouse(QEvent::MouseMove, thumbnail(other));
  settle(1.0);
  mouse(QEvent::MouseButtonPress, thumbnail(other), Qt::LeftButton);
  settle(0.6);
  EXPECT_TRUE(overlay->overlayState().hotKeyCycleWindowsPreviewFrontFlag);
  EXPECT_EQ(preview.panel()->level(), gridLevel + 1);
  mouse(QEvent::MouseButtonRelease, thumbnail(other), Qt::LeftButton);
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_TRUE(preview.isVisible()) << "the picture stays over the activated window";
  EXPECT_TRUE(preview.view()->fadeOutFlag);
  settle(1.0);
  EXPECT_EQ(frontTitle(), other);
  EXPECT_FALSE(preview.isVisible()) << "in front: the picture faded out";
  EXPECT_FALSE(preview.previewCloseWaitRunning());
}

TEST_F(DesktopWindowsLiveSimTest, TheKeptPictureWaitsWhileAnotherWindowCoversTheActivatedOne) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  open(true);
  auto& preview = overlay->preview();
  overlay->setSelection(indexOf("Notes"));
  settle(1.0);
  ASSERT_EQ(preview.view()->windowNumber, overlay->items()[indexOf("Notes")].number);
  overlay->activateAndClose();
  rt.drain();
  ASSERT_TRUE(preview.previewCloseWaitRunning());
  // A new window opens over the chosen one before it was seen in front.
  scene().app("Popup", {{"Cover", platform::Rect{50, 50, 800, 600}}});
  settle(2.0);
  EXPECT_TRUE(preview.isVisible()) << "covered: the picture waits";
  settle(4.0);
  EXPECT_FALSE(preview.isVisible()) << "after 250 polls it fades whatever the window does";
}

TEST_F(DesktopWindowsLiveSimTest, LiveImagesFollowTheVisibleWindowsButStandBackWhileTheUserWorks) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  open(true);
  const std::size_t draft = indexOf("Draft");
  const double opened = overlay->items()[draft].date;
  const auto number = static_cast<platform::WindowNumber>(overlay->items()[draft].number);
  desk().editWindow(number, [](auto& w) { w.frame = platform::Rect{220, 160, 400, 250}; });
  // The user scrolls or steps: the next tick captures nothing.
  model->cycleWindowsDate = platform::runtime().wallClock() + 0.6;
  settle(1.05);
  EXPECT_EQ(overlay->items()[draft].date, opened);
  // Left alone, the next tick captures the window again: its new frame and a newer image.
  settle(1.0);
  EXPECT_GT(overlay->items()[draft].date, opened);
  EXPECT_EQ(overlay->items()[draft].rect, (platform::Rect{220, 160, 400, 250}));
  EXPECT_FALSE(overlay->runningHotKeyCycleWindowsImageTimer());

  // Where window images hold only what is on screen, the opening's images stay.
  desk().setWindowImagesKeptWhole(false);
  const double before = overlay->items()[draft].date;
  settle(2.0);
  EXPECT_EQ(overlay->items()[draft].date, before);
  overlay->closeHotKeyCycleWindows();
  rt.drain();
  EXPECT_FALSE(overlay->hotKeyCycleWindowsImageTimerRunning());
}

TEST_F(DesktopWindowsLiveSimTest, ARightClickOpensTheThumbnailMenuAndItsCloseChecksTheModifiers) {
  open(false);  // held: releasing the modifiers picks
  const std::string target = "Photo";
  std::vector<bool> enabled;
  bool running = false;
  overlay->popUpItemMenu = [&](QMenu&, QPoint) {
    running = model->runningShowPopupContextMenu.load();
    const desktop_windows::DWItemMenu& m = overlay->itemMenu();
    for (QAction* a : {m.sendToFront, m.minimize, m.close, m.moveDisplays, m.closeDesktopWindows})
      enabled.push_back(a->isEnabled() && a->isVisible());
    // The modifiers are released while the menu is open: nothing is picked yet.
    events().injectFlags(0);
    rt.drain();
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  };
  mouse(QEvent::MouseButtonPress, thumbnail(target), Qt::RightButton);
  EXPECT_EQ(selectedTitle(), target) << "the right click selects the thumbnail under it";
  rt.drain();
  EXPECT_TRUE(running);
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, true}));
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load()) << "closing the menu leaves the overlay open";
  settle(0.1);
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  // 0.2 s after the menu closed, no modifier is held: the selection is picked.
  settle(0.2);
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), target);
}

// A second opening finds the windows as the first read them and reads none again: the preview of
// its selection reads its one window as it shows, from its first frame, with the live refresh off.
TEST_F(DesktopWindowsLiveSimTest, ThePreviewOfAWindowKeptUnchangedShowsItsPictureAtEveryOpening) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsRefreshWindowImage", PlistValue::boolean(false));
  open(true);
  const auto withPreview = [this] {
    return std::count_if(overlay->items().begin(), overlay->items().end(),
                         [](const auto& item) { return !item.preview.isNull(); });
  };
  ASSERT_TRUE(overlay->preview().isVisible());
  EXPECT_FALSE(overlay->preview().view()->noImage());
  EXPECT_EQ(withPreview(), 3);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  rt.drain();
  ASSERT_FALSE(model->runningHotKeyCycleWindows.load());

  events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
  rt.drain();
  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
  rt.drain();
  events().injectFlags(0);
  ASSERT_TRUE(overlay->preview().isVisible());
  EXPECT_FALSE(overlay->preview().view()->noImage()) << "the preview's first frame has its picture";
  rt.advance(0.1);  // the capture merged
  rt.drain();
  EXPECT_EQ(withPreview(), 1) << "only the window shown was read";
  for (const auto& item : overlay->items()) EXPECT_FALSE(item.image.isNull()) << *item.title << "'s kept thumbnail";
}

}  // namespace
