// The open list's detail area on the simulated desktop: the buttons as the opener and the selected
// window allow them, with their tool tips; a picture captured once per opening and shown again at
// once; and the refresh timer, which renews the selected window's title and picture off the main
// thread and shows them only while that window is still selected.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/localization.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "platform/window_server.h"
#include "tests/features/window_list/window_list_ui_fixture.h"
#include "ui/circular_button.h"
#include "ui/list_badge_views.h"
#include "ui/list_panel_view.h"
#include "ui/window_image_view.h"

namespace {

using platform::PlistValue;

class DetailAreaUiTest : public window_list_test::WindowListUiTest {
 protected:
  void SetUp() override {
    WindowListUiTest::SetUp();
    core::setLocalizationTable(
        {{"closeWindowString", "Close"},
         {"closeRightTooltipFormatString_updateTooltipWindowListButton_WindowListController", " (right: quit %@)"},
         {"minimizeWindowString", "Minimize"},
         {"deminimizeWindowString", "Restore"}});
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
  }
  void TearDown() override {
    releaseList();
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
  void start() {
    makeListOnPanels();
    launch();
    rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  }
  void open(const window_list::ListSender& sender = window_list::ListSender::menuItem()) {
    panels->hideList();
    model->runningOpenWindowList = false;
    list->openWindowList(sender);
    rt.drain();
  }
  void captureArrives() {
    rt.runBackground();
    rt.drain();
  }
  ui::WLPanelView& view() { return panels->panelView(); }
  ui::WLWindowImageView& image() { return *view().windowListWindowImageView; }
};

TEST_F(DetailAreaUiTest, ButtonsFollowTheOpenerAndTheSelectedWindowWithTheirToolTips) {
  start();
  store->set("FlagWindowListEnableButtonRightClick", PlistValue::boolean(true));
  rt.drain();
  struct Case {
    const char* name;
    window_list::ListSender sender;
    bool buttons;  // the opener lets them act
  };
  const Case cases[] = {
      {"from the menu", window_list::ListSender::menuItem(), true},
      {"from the hot corner", window_list::ListSender::corner(window_list::HotCornerSender::HotCorner), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.sender);
    ASSERT_TRUE(panels->panel().isVisible());
    const auto* r = panels->selectedRecord();
    ASSERT_NE(r, nullptr);
    // Texts and badge at once, the picture a blank of the window's proportions until its capture.
    EXPECT_EQ(view().windowListWindowTitleTextField->text().toStdString(), r->title);
    EXPECT_EQ(view().windowListWindowAppNameTextField->text().toStdString(), r->owner);
    EXPECT_EQ(image().windowSize, QSizeF(r->rect.size.width, r->rect.size.height));
    EXPECT_TRUE(image().shownImage().isNull());
    EXPECT_TRUE(view().windowListSearchField->isEnabled()) << "both take typing";
    ui::WLRoundButton& close = *view().windowListCloseButton;
    EXPECT_EQ(close.isButtonEnabled(), c.buttons && r->closeButton);
    EXPECT_EQ(close.rightMouseClickEnable(), c.buttons);
    if (c.buttons) {
      EXPECT_EQ(close.toolTip().toStdString(), "Close (right: quit " + r->owner + ")");
    }
    EXPECT_FALSE(view().windowListExpandButton->isButtonEnabled()) << "no picture yet";
    captureArrives();
    EXPECT_FALSE(image().shownImage().isNull());
    EXPECT_EQ(view().windowListExpandButton->isButtonEnabled(), c.buttons);
    EXPECT_EQ(view().windowListMoveLeftSpaceButton->isEnabled(), c.buttons);
  }

  // A minimised window: the badge says so and the minimise button turns into restore.
  open();
  platform::sim::SimDesktop& desk = this->desk();
  const auto* first = panels->selectedRecord();
  ASSERT_NE(first, nullptr);
  panels->hideList();
  model->runningOpenWindowList = false;
  desk.setMinimized(static_cast<platform::WindowNumber>(first->number), true);
  rt.drain();
  open();
  int minimized = 0;
  for (std::size_t i = 0; i < panels->listModel().items.size(); ++i) {
    if (!panels->listModel().items[i].dict->minimized) continue;
    ++minimized;
    panels->selectItem(i);
    EXPECT_EQ(view().windowListWindowMinimizedHiddenImageView->minimizedHiddenType(), 2);
    EXPECT_EQ(view().windowListWindowMinimizedHiddenImageView->shownImageName(), "WLWindowMinimized");
    EXPECT_TRUE(view().windowListMinimizeButton->toolTip().startsWith("Restore"));
  }
  EXPECT_EQ(minimized, 1);
}

TEST_F(DetailAreaUiTest, AClickOnThePictureSwitchesToTheSelectedWindow) {
  start();
  open();
  ASSERT_TRUE(panels->moveSelection(true));
  captureArrives();
  const auto* chosen = panels->selectedRecord();
  ASSERT_NE(chosen, nullptr);
  const int pid = chosen->pid;
  const QPointF centre = image().rect().center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, centre, image().mapToGlobal(centre), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&image(), &e);
  }
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_EQ(desk().frontmostPid(), pid);
}

TEST_F(DetailAreaUiTest, WithoutWholePicturesAWindowOnScreenIsCutFromTheDisplaysAsHeldAtTheOpening) {
  start();
  desk().setWindowImagesKeptWhole(false);
  auto& server = platform::windowServer();
  const platform::Rect screen = platform::screens().screens().front().frame;
  const QImage before = server.windowListCreateImage(screen, platform::kCGWindowListOptionOnScreenOnly, 0, 0);
  ASSERT_FALSE(before.isNull());
  open();
  auto* r = panels->selectedRecord();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->spaces, window_list::kPlaceOnScreen);
  EXPECT_EQ(panels->detailArea().heldScreenPictures(), platform::screens().screens().size())
      << "every display held as the panel opens";
  EXPECT_TRUE(image().shownImage().isNull()) << "nothing read on the main thread";
  // The windows move away (and the panel covers their place) before the picture is read: the cut
  // is still what the display showed before the panel mapped.
  const platform::Rect atOpening = r->rect;
  for (const char* name : {"Editor", "Viewer"})
    for (const platform::WindowNumber w : desk().windowsOf(desk().appByName(name)->pid))
      desk().setWindowFrame(w, platform::Rect{1000, 700, 40, 30});
  const QPoint middle(qRound(atOpening.size.width / 2), qRound(atOpening.size.height / 2));
  const QPoint onScreen(qRound(atOpening.origin.x) + middle.x(), qRound(atOpening.origin.y) + middle.y());
  const QImage now = server.windowListCreateImage(screen, platform::kCGWindowListOptionOnScreenOnly, 0, 0);
  ASSERT_NE(now.pixel(onScreen), before.pixel(onScreen)) << "the screen shows something else there now";
  captureArrives();
  ASSERT_FALSE(r->image.isNull());
  EXPECT_EQ(r->image.deviceIndependentSize(), QSizeF(atOpening.size.width, atOpening.size.height));
  EXPECT_EQ(r->image.pixel(middle), before.pixel(onScreen));
  EXPECT_FALSE(image().shownImage().isNull());
}

TEST_F(DetailAreaUiTest, ACapturedPictureIsShownAgainAtOnceWhenTheSelectionComesBack) {
  start();
  open();
  captureArrives();
  const auto* first = panels->selectedRecord();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->image.isNull());
  const qint64 key = first->image.cacheKey();
  ASSERT_TRUE(panels->moveSelection(true));
  captureArrives();
  ASSERT_TRUE(panels->moveSelection(false));
  EXPECT_EQ(panels->selectedRecord(), first);
  EXPECT_EQ(first->image.cacheKey(), key) << "not captured again";
  EXPECT_FALSE(image().shownImage().isNull()) << "shown before any background work";
}

TEST_F(DetailAreaUiTest, TheRefreshRenewsTitleAndPictureOnlyWhileTheSameWindowIsSelected) {
  start();
  open();
  captureArrives();
  window_list::ListDetailArea& detail = panels->detailArea();
  ASSERT_TRUE(detail.refreshTimerRunning());
  auto* first = const_cast<window_list::WindowListWindowRecord*>(panels->selectedRecord());
  ASSERT_NE(first, nullptr);
  const auto number = static_cast<platform::WindowNumber>(first->number);
  platform::sim::SimDesktop& desk = this->desk();

  // The window is renamed and grows: the next tick reads both, off the main thread.
  desk.editWindow(number, [](platform::sim::Window& w) { w.title = "Renamed"; });
  desk.setWindowFrame(number, platform::Rect{100, 100, 700, 450});
  rt.advance(1.0);
  EXPECT_EQ(view().windowListWindowTitleTextField->text(), QString::fromStdString(first->title)) << "not yet";
  ASSERT_GE(rt.pendingBackground(), 1u);
  captureArrives();
  EXPECT_EQ(first->title, "Renamed");
  EXPECT_EQ(view().windowListWindowTitleTextField->text(), "Renamed");
  EXPECT_EQ(panels->listModel().selectedItem()->itemTitle, "Renamed");
  EXPECT_EQ(first->rect.size.width, 700);
  EXPECT_EQ(image().windowSize, QSizeF(700, 450));

  // A title that became empty is kept.
  desk.editWindow(number, [](platform::sim::Window& w) { w.title.clear(); });
  rt.advance(1.0);
  captureArrives();
  EXPECT_EQ(first->title, "Renamed");

  // A capture in flight when the selection moves on is stored but not shown.
  desk.setWindowFrame(number, platform::Rect{100, 100, 640, 480});
  rt.advance(1.0);
  ASSERT_GE(rt.pendingBackground(), 1u);
  ASSERT_TRUE(panels->moveSelection(true));
  const auto* second = panels->selectedRecord();
  ASSERT_NE(second, first);
  captureArrives();
  EXPECT_EQ(first->rect.size.width, 640) << "cached in its record";
  EXPECT_EQ(image().windowSize, QSizeF(second->rect.size.width, second->rect.size.height)) << "the new selection shows";

  // Where a window's hidden parts cannot be read (no compositing manager on X11), the panel would
  // show in the picture: the refresh reads only the title.
  desk.setWindowImagesKeptWhole(false);
  auto* shown = const_cast<window_list::WindowListWindowRecord*>(second);
  const qint64 before = shown->image.cacheKey();
  desk.editWindow(static_cast<platform::WindowNumber>(shown->number),
                  [](platform::sim::Window& w) { w.title = "Retitled"; });
  rt.advance(1.0);
  captureArrives();
  EXPECT_EQ(shown->title, "Retitled");
  EXPECT_EQ(shown->image.cacheKey(), before);

  // Once the list has closed, no tick captures again.
  panels->hideList();
  EXPECT_FALSE(detail.refreshTimerRunning());
  rt.advance(2.0);
  EXPECT_EQ(rt.pendingBackground(), 0u);
}

}  // namespace
