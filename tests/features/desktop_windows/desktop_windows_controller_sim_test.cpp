// The desktop-windows controller in the real application delegate on the simulated desktop with two
// displays: Option-Command-Tab held opens the grid on the main display and a badge on each,
// every window gathered in front-to-back order with the item after the focused one selected; Tab
// steps, releasing the modifiers activates the selection and closes; a kept overlay closes on a
// background click without activating anything; the hot key stays aside while the grid shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <map>

#include "features/controls/warp_mouse_cursor_controller.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/grid/close_button_artwork.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/screens.h"
#include "platform/sim/sim_window_server.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/gesture_tooltip_panel.h"
#include "ui/panels.h"

namespace {

using platform::PlistValue;

class DesktopWindowsControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{1600, 200, 500, 400}}});
  }
  void TearDown() override {
    delegate.reset();
    overlay.reset();
    warp.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    if (warp) c.warpMouseCursorController = warp.get();
    return c;
  }
  void start() {
    makeModel();
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    if (withWarp) {
      warp = std::make_unique<features::WarpMouseCursorController>(*model, *preferences);
      overlay->setPointerWarp(warp.get());
    }
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);  // the window tracking's first build of the shared window list
    rt.drain();
  }
  // The look of the close-button art the first cell shows ("Light", "Dark", "High", "DarkHigh" or
  // "" for the plain one), "none" without a button.
  std::string closeButtonLook() {
    desktop_windows::DWCollectionViewItemView* cell = overlay->panels().collectionView()->itemView({0, 0});
    ui::Layer* button = cell ? cell->rootLayer().find("closeButton") : nullptr;
    if (!button) return "none";
    for (const char* look : {"Light", "Dark", "High", "DarkHigh", ""})
      for (const char* size : {"_Mini", "_Small", "_Regular", "_Large"})
        if (button->image() == desktop_windows::closeButtonArtworkNamed(std::string("DWCloseButton") + look + size))
          return look;
    return "unknown";
  }
  // Holds Option and Command and presses Tab.
  void holdAndPress() {
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press(kMain));
    rt.drain();
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& item : overlay->items()) out.push_back(item.title.value_or("?"));
    return out;
  }
  std::string selectedTitle() const {
    const auto s = overlay->selection();
    return s ? overlay->items()[*s].title.value_or("?") : "none";
  }
  std::string frontTitle() {
    const auto list = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0);
    for (const auto& w : list)
      if (w.layer == 0 && w.name) return *w.name;
    return "";
  }
  bool registered(const std::string& id) { return hotKeys().hotKeyWithIdentifier(id).has_value(); }

  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
  bool withWarp = false;  // the real warp control beside the overlay
  std::unique_ptr<features::WarpMouseCursorController> warp;
  const std::string kMain = "Zentile.hotkey.hotKeyCycleWindows";
};

TEST_F(DesktopWindowsControllerSimTest, HoldStepReleaseActivatesTheSelection) {
  start();
  EXPECT_TRUE(registered(kMain)) << "Option-Command-Tab is on by default";
  const std::string before = frontTitle();
  ASSERT_EQ(before, "Photo");
  holdAndPress();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(overlay->hotKeyCycleWindowsType(), desktop_windows::kOpeningHold);
  // The main display's windows first (current display first), each display front to back.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  // The grid on the main display, a badge on each, both backgrounds.
  ASSERT_NE(overlay->hotKeyCycleWindowsPanel(), nullptr);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsPanel()->isVisible());
  ASSERT_EQ(overlay->panels().displays().size(), 2u);
  EXPECT_TRUE(overlay->panels().displays()[0].background->isVisible());
  for (const auto& d : overlay->panels().displays()) {
    ASSERT_TRUE(d.badge);
    EXPECT_TRUE(d.badge->isVisible());
  }
  EXPECT_FALSE(registered(kMain)) << "held again, the hot key reaches the grid as a key";
  EXPECT_TRUE(overlay->cycleStripPanelVisible());

  // The background fades in over 0.28 s.
  EXPECT_EQ(overlay->panels().displays()[0].background->alphaValue(), 0.0);
  // The images come after the panels show, merged at most once a frame.
  rt.advance(0.1);
  rt.drain();
  EXPECT_GT(overlay->panels().displays()[0].background->alphaValue(), 0.0);
  EXPECT_LT(overlay->panels().displays()[0].background->alphaValue(), 1.0);
  EXPECT_EQ(overlay->capturesMerged(), 3u);
  EXPECT_EQ(overlay->capturesPending(), 0u);
  for (const auto& item : overlay->items()) EXPECT_FALSE(item.image.isNull()) << item.title.value_or("?");

  // Tab steps on, wrapping; Shift-Tab steps back.
  const std::string first = selectedTitle();
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Tab, true)));
  EXPECT_NE(selectedTitle(), first);
  EXPECT_TRUE(
      overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Tab, true, platform::kModifierShift)));
  EXPECT_EQ(selectedTitle(), first);
  // The operations menu sees the selection.
  ASSERT_TRUE(overlay->cycleStripFirstSelectedItem());
  EXPECT_EQ(overlay->cycleStripFirstSelectedItem()->number, overlay->items()[*overlay->selection()].number);

  // Releasing the modifiers picks it; the grid goes at once and the dimmed background fades.
  events().injectFlags(0);
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), first);
  EXPECT_TRUE(registered(kMain)) << "registered again at close, before the fade";
  EXPECT_FALSE(overlay->cycleStripFirstSelectedItem());
  ASSERT_TRUE(overlay->isFadingOut());
  EXPECT_FALSE(overlay->panels().gridPanel()->isVisible());
  EXPECT_TRUE(overlay->panels().displays()[0].background->isVisible());
  rt.advance(0.14);
  rt.drain();
  const double halfway = overlay->panels().displays()[0].background->alphaValue();
  EXPECT_GT(halfway, 0.0);
  EXPECT_LT(halfway, 1.0);
  rt.advance(0.2);
  rt.drain();
  EXPECT_FALSE(overlay->isFadingOut());
  EXPECT_EQ(overlay->hotKeyCycleWindowsPanel(), nullptr);
}

TEST_F(DesktopWindowsControllerSimTest, FadeSettingAndNoCompositingClosePanelsAtOnce) {
  struct Case {
    const char* what;
    std::int64_t fade;
    bool whole, translucent;
    bool fades;
  };
  // A panel's alpha shows only where something composites the screen, whole window images or not.
  const Case cases[] = {{"fade 0", 0, true, true, false},
                        {"everything fades", 1, true, true, true},
                        {"no compositing manager", -1, false, false, false},
                        {"whole images, no compositing manager", -1, true, false, false}};
  start();
  for (const Case& c : cases) {
    store->set("StateHotKeyCycleWindowsFadeOut", PlistValue::integer(c.fade));
    desk().setWindowImagesKeptWhole(c.whole);
    ui().setTranslucentWindowsAvailable(c.translucent);
    holdAndPress();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load()) << c.what;
    events().injectFlags(0);
    rt.drain();
    EXPECT_FALSE(model->runningHotKeyCycleWindows.load()) << c.what;
    EXPECT_EQ(overlay->isFadingOut(), c.fades) << c.what;
    if (c.fades) {
      // The grid fades with the background.
      EXPECT_TRUE(overlay->panels().gridPanel()->isVisible()) << c.what;
      rt.advance(0.1);
      rt.drain();
      EXPECT_LT(overlay->panels().gridPanel()->alphaValue(), 1.0) << c.what;
    }
    rt.advance(0.5);
    rt.drain();
    EXPECT_EQ(overlay->hotKeyCycleWindowsPanel(), nullptr) << c.what;
  }
  ui().setTranslucentWindowsAvailable(true);
}

TEST_F(DesktopWindowsControllerSimTest, KeysCloseAndMinimiseWindowsWhichLeaveTheOverlay) {
  store->set("FlagHotKeyCycleWindowsExcludeMinimizedOrHiddenWindow", PlistValue::boolean(true));
  start();
  holdAndPress();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  auto key = [this](std::uint16_t code) {
    const bool used = overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(code, true));
    rt.drain();
    return used;
  };
  // End and Home (the default select-last and select-first keys).
  EXPECT_TRUE(key(platform::kVK_End));
  EXPECT_EQ(selectedTitle(), "Photo");
  EXPECT_TRUE(key(platform::kVK_Home));
  EXPECT_EQ(selectedTitle(), "Notes");

  // "w" closes the selected window: it leaves the grid and the selection passes to the next one.
  const auto notes = overlay->items()[0].number;
  EXPECT_TRUE(key(platform::kVK_ANSI_W));
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    EXPECT_NE(static_cast<std::int32_t>(w.number), notes) << "closed";
  EXPECT_EQ(titles(), (std::vector<std::string>{"Draft", "Photo"}));
  EXPECT_EQ(selectedTitle(), "Draft");
  // Each display has its section: Draft alone in the main one now, Photo in the other.
  EXPECT_TRUE(overlay->panels().collectionView()->itemView({0, 0}));
  EXPECT_TRUE(overlay->panels().collectionView()->itemView({1, 0}));
  EXPECT_FALSE(overlay->panels().collectionView()->itemView({0, 1})) << "the grid was filled again";

  // "m" minimises it; it stays while selected and leaves once the selection moves on.
  EXPECT_TRUE(key(platform::kVK_ANSI_M));
  EXPECT_TRUE(overlay->items()[0].minimized);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Draft", "Photo"}));
  EXPECT_TRUE(key(platform::kVK_Tab));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Photo"}));
  EXPECT_EQ(selectedTitle(), "Photo");

  // Closing the last window closes the overlay.
  EXPECT_TRUE(key(platform::kVK_ANSI_W));
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
}

// Without a compositing manager a window is read from the screen, where the open overlay covers
// it: after a keypad placement its cell keeps the opening's picture rather than one of the overlay.
TEST_F(DesktopWindowsControllerSimTest, AKeypadPlacementKeepsTheCellsPictureWhereWindowsAreReadFromTheScreen) {
  start();
  WindowOperation::WindowOperationController engine(*model, *preferences);
  overlay->setWindowOperationEngine(&engine);
  desk().setWindowImagesKeptWhole(false);
  holdAndPress();
  rt.advance(0.1);  // every image merged
  rt.drain();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  overlay->setSelection(0);
  const QImage opening = overlay->items()[0].image;
  const platform::Rect before = overlay->items()[0].rect;
  ASSERT_FALSE(opening.isNull());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_ANSI_Keypad4, true)));
  rt.drain();
  rt.advance(1.5);  // past the delayed refreshes
  rt.drain();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load()) << "the overlay stays open";
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  EXPECT_NE(overlay->items()[0].rect, before) << "Notes was placed";
  EXPECT_EQ(overlay->items()[0].image, opening) << "the opening's picture";
  desktop_windows::DWCollectionViewItemView* cell = overlay->panels().collectionView()->itemView({0, 0});
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->rootLayer().find("image")->image().isNull());
}

// Where the displays are pictured, each background shows its display from the window system's own
// copy, darkened, and paints nothing itself (no store of a display's size to fill); where the system
// cannot, the background paints the picture as before. Either way the windows' pictures are cut from
// the display as it was, and the copy goes at the close.
TEST_F(DesktopWindowsControllerSimTest, PicturedBackgroundsShowTheSystemsDarkenedCopyOrPaintThePictureThemselves) {
  start();
  auto& server = dynamic_cast<platform::sim::SimWindowServer&>(platform::windowServer());
  desk().setWindowImagesKeptWhole(false);
  for (const bool systemShows : {true, false}) {
    SCOPED_TRACE(systemShows ? "shown by the system" : "painted by the background");
    server.setHeldBackgroundsShown(systemShows);
    const platform::Rect frame = platform::screens().screens().front().frame;
    const QImage screen = server.windowListCreateImage(platform::Rect(0, 0, frame.size.width, frame.size.height),
                                                       platform::kCGWindowListOptionOnScreenOnly, 0, 0);
    holdAndPress();
    rt.advance(0.1);  // every image merged
    rt.drain();
    const desktop_windows::DWDisplayPanels& main = overlay->panels().displays()[0];
    ASSERT_TRUE(main.background && main.background->isVisible());
    const std::uint32_t number = main.background->windowNumber();
    const QImage shown = server.backgroundOf(number);
    EXPECT_EQ(main.background->updatesEnabled(), !systemShows) << "it paints only where the system does not";
    if (systemShows) {
      ASSERT_EQ(shown.size(), screen.size());
      // Inside the Notes window (100, 100 in the display): darker, never lighter, in each channel.
      const QColor was = screen.pixelColor(300, 300), now = shown.pixelColor(300, 300);
      EXPECT_LT(now.red() + now.green() + now.blue(), was.red() + was.green() + was.blue());
      EXPECT_LE(now.red(), was.red());
      EXPECT_LE(now.green(), was.green());
      EXPECT_LE(now.blue(), was.blue());
    } else {
      EXPECT_TRUE(shown.isNull());
    }
    // The windows' pictures are cut from the display as it was held, not from the darkened copy.
    const auto notes = std::find_if(overlay->items().begin(), overlay->items().end(),
                                    [](const auto& item) { return item.title == "Notes"; });
    ASSERT_NE(notes, overlay->items().end());
    ASSERT_FALSE(notes->preview.isNull());
    EXPECT_EQ(notes->preview.pixelColor(200, 200), screen.pixelColor(300, 300));
    EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    rt.drain();
    events().injectFlags(0);
    rt.drain();
    ASSERT_FALSE(model->runningHotKeyCycleWindows.load());
    EXPECT_TRUE(server.backgroundOf(number).isNull()) << "the copy goes at the close";
  }
  server.setHeldBackgroundsShown(true);
}

// Where nothing composites the screen the background shows the display's picture either way; the
// cells are cut from it only where the window server keeps no whole window images: where it does,
// a window covered by another (Draft under Notes) is pictured from its own pixels.
TEST_F(DesktopWindowsControllerSimTest, ACoveredWindowIsPicturedFromItsOwnPixelsWhereTheServerKeepsThem) {
  start();
  auto& server = dynamic_cast<platform::sim::SimWindowServer&>(platform::windowServer());
  ui().setTranslucentWindowsAvailable(false);
  const platform::Rect frame = platform::screens().screens().front().frame;
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole window images" : "images from the screen");
    desk().setWindowImagesKeptWhole(whole);
    const QImage screen = server.windowListCreateImage(platform::Rect(0, 0, frame.size.width, frame.size.height),
                                                       platform::kCGWindowListOptionOnScreenOnly, 0, 0);
    holdAndPress();
    rt.advance(0.1);  // every image merged
    rt.drain();
    const desktop_windows::DWDisplayPanels& main = overlay->panels().displays()[0];
    ASSERT_TRUE(main.background && main.background->isVisible());
    EXPECT_FALSE(server.backgroundOf(main.background->windowNumber()).isNull()) << "the display pictured behind";
    const auto draft = std::find_if(overlay->items().begin(), overlay->items().end(),
                                    [](const auto& item) { return item.title == "Draft"; });
    ASSERT_NE(draft, overlay->items().end());
    ASSERT_FALSE(draft->preview.isNull());
    // (50, 50) in Draft lies under Notes.
    const QColor covered = screen.pixelColor(250, 200);
    const QImage own = server.windowListCreateImageFromArray(platform::rectNull(),
                                                             {static_cast<platform::WindowNumber>(draft->number)},
                                                             platform::kCGWindowImageNominalResolution);
    ASSERT_FALSE(own.isNull());
    ASSERT_NE(own.pixelColor(50, 50), covered);
    const QImage preview = draft->preview.scaled(own.size());
    EXPECT_EQ(preview.pixelColor(50, 50), whole ? own.pixelColor(50, 50) : covered);
    EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    rt.drain();
    events().injectFlags(0);
    rt.drain();
    ASSERT_FALSE(model->runningHotKeyCycleWindows.load());
  }
  ui().setTranslucentWindowsAvailable(true);
}

// Where the thumbnails are cut from the displays' pictures, a window whose pixels are as they were
// at the last opening shows that opening's thumbnail again, and only that one: a window uncovered
// since, or moved, is drawn anew; a long-closed grid still keeps a few windows' thumbnails.
TEST_F(DesktopWindowsControllerSimTest, AnOpeningReusesTheThumbnailsOfWindowsWhosePixelsStayed) {
  start();
  desk().setWindowImagesKeptWhole(false);
  auto openAndRead = [&] {
    std::map<std::string, QImage> out;
    holdAndPress();
    rt.advance(0.1);  // every image merged
    rt.drain();
    for (const auto& item : overlay->items()) out[item.title.value_or("?")] = item.image;
    EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    rt.drain();
    EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
    return out;
  };
  const std::map<std::string, QImage> first = openAndRead();
  ASSERT_EQ(first.size(), 3u);
  for (const auto& [title, image] : first) ASSERT_FALSE(image.isNull()) << title;
  const std::map<std::string, QImage> second = openAndRead();
  for (const auto& [title, image] : first)
    EXPECT_EQ(second.at(title).cacheKey(), image.cacheKey()) << title << " unchanged: the kept thumbnail";

  // Notes, in front of part of Draft, moves off it.
  platform::WindowNumber notes = 0;
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    if (w.name && *w.name == "Notes") notes = w.number;
  ASSERT_NE(notes, 0u);
  desk().setWindowFrame(notes, platform::Rect{760, 520, 500, 300});
  rt.advance(2.0);  // the tracking takes the move in
  rt.drain();
  const std::map<std::string, QImage> third = openAndRead();
  EXPECT_NE(third.at("Draft").cacheKey(), first.at("Draft").cacheKey()) << "uncovered";
  EXPECT_NE(third.at("Draft"), first.at("Draft"));
  EXPECT_NE(third.at("Notes").cacheKey(), first.at("Notes").cacheKey()) << "moved";
  EXPECT_EQ(third.at("Photo").cacheKey(), first.at("Photo").cacheKey()) << "as it was";

  rt.advance(10.5);  // past the release of what the closed overlay keeps
  rt.drain();
  // Kept packed while resting: the same pixels come back in an image of their own.
  const std::map<std::string, QImage> later = openAndRead();
  EXPECT_EQ(later.at("Photo"), first.at("Photo")) << "three thumbnails lie within what a long-closed grid keeps";
  const std::map<std::string, QImage> next = openAndRead();
  EXPECT_EQ(next.at("Photo").cacheKey(), later.at("Photo").cacheKey()) << "unpacked, kept as it is again";
}

// Where each window is captured whole, its thumbnail is kept for the next opening too, unread, while
// its pixels stay; read and drawn anew once its application has drawn in it, or once it moved.
TEST_F(DesktopWindowsControllerSimTest, AnOpeningReusesTheCapturedThumbnailsOfWindowsThatDidNotDraw) {
  start();
  ASSERT_TRUE(platform::windowServer().windowImagesKeptWhole());
  std::map<std::string, platform::WindowNumber> numbers;
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    if (w.name) numbers[*w.name] = w.number;
  std::map<std::string, std::uint64_t> reads;  // of each window's image, before the latest opening
  auto openAndRead = [&] {
    for (const auto& [title, number] : numbers) reads[title] = desk().window(number)->imageReads;
    std::map<std::string, QImage> out;
    holdAndPress();
    rt.advance(0.1);  // every image merged
    rt.drain();
    for (const auto& item : overlay->items()) out[item.title.value_or("?")] = item.image;
    EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    rt.drain();
    return out;
  };
  const auto readAgain = [&](const char* title) { return desk().window(numbers.at(title))->imageReads > reads[title]; };
  const std::map<std::string, QImage> first = openAndRead();
  ASSERT_EQ(first.size(), 3u);
  for (const auto& [title, image] : first) ASSERT_FALSE(image.isNull()) << title;
  desk().drawInWindow(numbers.at("Notes"));
  const std::map<std::string, QImage> second = openAndRead();
  EXPECT_NE(second.at("Notes"), first.at("Notes")) << "drawn in: taken anew";
  EXPECT_TRUE(readAgain("Notes"));
  for (const char* title : {"Draft", "Photo"}) {
    EXPECT_EQ(second.at(title).cacheKey(), first.at(title).cacheKey()) << title << " unchanged: the kept thumbnail";
    EXPECT_FALSE(readAgain(title)) << title << " unchanged: not read";
  }
  desk().setWindowFrame(numbers.at("Photo"), platform::Rect{700, 500, 400, 300});
  rt.advance(2.0);  // the tracking takes the move in
  openAndRead();
  EXPECT_TRUE(readAgain("Photo") && !readAgain("Draft")) << "Photo moved, Draft as it was";
}

TEST_F(DesktopWindowsControllerSimTest, KeptPanelsKeepTheirWindowsHoweverLongTheOverlayStaysClosed) {
  start();
  auto closeWithEscape = [&] {
    EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    rt.drain();
    ASSERT_FALSE(model->runningHotKeyCycleWindows.load());
  };
  auto hasWindow = [](const ui::Panel* panel) { return panel && panel->testAttribute(Qt::WA_WState_Created); };
  holdAndPress();
  const QPointer<ui::Panel> gridPanel = overlay->panels().gridPanel();
  const QPointer<ui::Panel> background = overlay->panels().displays()[0].background.get();
  ASSERT_TRUE(hasWindow(gridPanel) && hasWindow(background));
  const WId gridWindow = gridPanel->winId(), backgroundWindow = background->winId();
  closeWithEscape();
  rt.advance(60.0);  // a rest, past every release
  rt.drain();
  ASSERT_TRUE(gridPanel && background) << "the panels and their cells stay";
  EXPECT_TRUE(hasWindow(gridPanel) && hasWindow(background));

  // The next opening shows the same panels in the same windows, its cells filled.
  holdAndPress();
  rt.advance(0.1);  // every image merged
  rt.drain();
  ASSERT_EQ(overlay->panels().gridPanel(), gridPanel.data());
  EXPECT_TRUE(gridPanel->isVisible() && background->isVisible());
  EXPECT_EQ(gridPanel->winId(), gridWindow);
  EXPECT_EQ(background->winId(), backgroundWindow);
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  desktop_windows::DWCollectionViewItemView* cell = overlay->panels().collectionView()->itemView({0, 0});
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->rootLayer().find("image")->image().isNull());
}

// Past a quick reopening (a second) the kept panels but the main grid give back their backing
// stores' pixels and the kept cells their painted copies, but the panels keep their windows.
TEST_F(DesktopWindowsControllerSimTest, AClosedOverlayGivesBackItsStoresAndCellsCopiesAfterASecondNotItsWindows) {
  start();
  holdAndPress();
  rt.advance(0.1);  // every image merged
  rt.drain();
  const QPointer<ui::Panel> gridPanel = overlay->panels().gridPanel();
  const QPointer<ui::Panel> background = overlay->panels().displays()[0].background.get();
  const QPointer<desktop_windows::DWCollectionViewItemView> cell = overlay->panels().collectionView()->itemView({0, 0});
  ASSERT_TRUE(gridPanel && background && cell);
  gridPanel->grab();
  gridPanel->grab();  // painted again unchanged: the cells keep copies
  ASSERT_FALSE(cell->rootLayer().rasterCache().image.isNull());
  const auto storeSize = [](const ui::Panel* panel) {
    const QBackingStore* store = panel ? panel->backingStore() : nullptr;
    return store ? store->size() : QSize();
  };
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  rt.drain();
  ASSERT_FALSE(model->runningHotKeyCycleWindows.load());

  rt.advance(0.5);
  rt.drain();
  for (const ui::Panel* panel : {gridPanel.data(), background.data()})
    EXPECT_NE(storeSize(panel), QSize(1, 1)) << "kept for a quick reopening";
  EXPECT_FALSE(cell->rootLayer().rasterCache().image.isNull()) << "the cell's buffer too";
  rt.advance(0.6);
  rt.drain();
  for (const ui::Panel* panel : {gridPanel.data(), background.data()})
    EXPECT_TRUE(panel->testAttribute(Qt::WA_WState_Created)) << "its window stays";
  EXPECT_EQ(storeSize(background), QSize(1, 1)) << "its pixels go";
  EXPECT_NE(storeSize(gridPanel), QSize(1, 1)) << "the grid, which every opening draws into, keeps its store";
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->rootLayer().rasterCache().image.isNull()) << "and the cell's buffer";
  rt.advance(10.0);
  rt.drain();
  EXPECT_TRUE(gridPanel->testAttribute(Qt::WA_WState_Created));
}

TEST_F(DesktopWindowsControllerSimTest, ALaterOpeningFillsTheKeptPanelsAndCellsWithNothingOfTheLastOne) {
  using desktop_windows::DWCollectionViewItemView;
  using desktop_windows::DWIndexPath;
  start();
  holdAndPress();
  rt.advance(0.1);  // every image merged
  rt.drain();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  const QPointer<ui::Panel> gridPanel = overlay->panels().gridPanel();
  const QPointer<ui::Panel> background = overlay->panels().displays()[0].background.get();
  const desktop_windows::DWCollectionView* grid = overlay->panels().collectionView();
  const QPointer<DWCollectionViewItemView> notesCell = grid->itemView({0, 0}), draftCell = grid->itemView({0, 1}),
                                           photoCell = grid->itemView({1, 0});
  ASSERT_TRUE(notesCell && draftCell && photoCell);
  ASSERT_FALSE(notesCell->rootLayer().find("image")->image().isNull());
  gridPanel->grab();
  gridPanel->grab();  // painted again unchanged, the cells keep painted copies of themselves
  ASSERT_TRUE(notesCell->rootLayer().rasterCache().valid);
  const QImage notesPainted = notesCell->rootLayer().rasterCache().image.copy();
  overlay->setSelection(0);
  const std::size_t panelsMade = overlay->panels().panelsMade(), cellsMade = grid->cellsMade();

  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  rt.drain();
  ASSERT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(overlay->hotKeyCycleWindowsPanel(), nullptr) << "closed, the overlay has no panel to offer";
  ASSERT_TRUE(gridPanel && background && notesCell) << "kept for the next opening";
  EXPECT_FALSE(gridPanel->isVisible());
  for (DWCollectionViewItemView* cell : {notesCell.data(), draftCell.data()}) {
    EXPECT_TRUE(cell->rootLayer().find("image")->image().isNull()) << "no window's image is kept";
    EXPECT_TRUE(cell->rootLayer().find("title")->text().isEmpty());
    EXPECT_FALSE(cell->selected());
    EXPECT_FALSE(cell->rootLayer().rasterCache().valid) << "nor a painted copy to show (its buffer is kept)";
  }

  // Notes closes meanwhile: the next opening puts Draft in the cell that showed Notes, and that cell
  // shows no image until Draft's own comes.
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    if (w.name && *w.name == "Notes") desk().closeWindow(w.number);
  rt.advance(2.0);
  rt.drain();
  holdAndPress();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Draft", "Photo"}));
  EXPECT_EQ(overlay->panels().gridPanel(), gridPanel.data()) << "no panel made anew";
  EXPECT_EQ(overlay->panels().displays()[0].background.get(), background.data());
  EXPECT_EQ(overlay->panels().panelsMade(), panelsMade);
  ASSERT_EQ(overlay->panels().collectionView(), grid);
  EXPECT_EQ(grid->cellsMade(), cellsMade) << "no cell made anew";
  EXPECT_EQ(grid->itemView({0, 0}), notesCell.data());
  EXPECT_EQ(notesCell->rootLayer().find("title")->text(), QStringLiteral("Draft"));
  EXPECT_TRUE(notesCell->rootLayer().find("image")->image().isNull()) << "not Notes' image";
  for (int paint = 0; paint < 2; ++paint) gridPanel->grab();
  EXPECT_FALSE(notesCell->rootLayer().rasterCache().valid) << "painted directly while its image is on its way";
  EXPECT_EQ(grid->itemView({1, 0}), draftCell.data()) << "the cells in their former order";
  EXPECT_TRUE(photoCell->isHidden()) << "the cell left over";
  const auto selection = overlay->selection();
  ASSERT_TRUE(selection);
  for (std::size_t i = 0; i < overlay->items().size(); ++i)
    EXPECT_EQ(grid->itemView(*overlay->items()[i].indexPath)->selected(), i == *selection) << i;
  rt.advance(0.1);
  rt.drain();
  EXPECT_FALSE(notesCell->rootLayer().find("image")->image().isNull()) << "Draft's image, once merged";
  for (int paint = 0; paint < 2; ++paint) gridPanel->grab();
  ASSERT_TRUE(notesCell->rootLayer().rasterCache().valid) << "with its image, painted again unchanged";
  EXPECT_NE(notesCell->rootLayer().rasterCache().image, notesPainted) << "painted anew, not Notes' copy";
}

// The overlay's look: with "TagThumbnailListAppearance" at its default it follows the system's
// appearance at every opening (light, dark, dark with high contrast); the setting is followed live,
// also while the overlay is open: 3 a dark panel (the vibrant dark appearance, of the dark family:
// the cells are dark, their close button the dark art), 2 a light one, others the overlay's own dark.
TEST_F(DesktopWindowsControllerSimTest, TheOverlaysLookFollowsTheAppearanceSettingAndTheSystem) {
  using desktop_windows::DWCollectionViewItemView;
  using desktop_windows::dwGridPanelTint;
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  start();
  EXPECT_EQ(overlay->tagThumbnailListAppearance(), 1);
  EXPECT_EQ(DWCollectionViewItemView::appearanceType(), 1);
  struct Case {
    bool dark, highContrast;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dark) + " " + std::to_string(c.highContrast));
    ui().setAppearance(platform::Appearance{c.dark, c.highContrast});
    holdAndPress();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
    EXPECT_EQ(DWCollectionViewItemView::darkModeFlag(), c.dark);
    EXPECT_EQ(DWCollectionViewItemView::highContrastFlag(), c.highContrast);
    EXPECT_EQ(overlay->panels().gridPanel()->backgroundColor(), dwGridPanelTint(1, c.dark));
    EXPECT_EQ(overlay->panels().gridPanel()->backgroundColor().lightness() > 128, !c.dark);
    overlay->closeHotKeyCycleWindows();
    events().injectFlags(0);
    rt.drain();
  }
  // The registered default counts as a value: the setting is followed from the start.
  store->set("TagThumbnailListAppearance", PlistValue::integer(3));
  rt.drain();
  EXPECT_EQ(overlay->tagThumbnailListAppearance(), 3);
  ui().setAppearance(platform::Appearance{});
}

// Where nothing composites the screen, the grid and the large preview are opaque windows showing
// the pixels a see-through one would (the X server shows those as copied, alpha dropped, and a
// see-through one beneath draws over an opaque one); where something composites they are
// see-through again, kept panels included, in a new window.
TEST_F(DesktopWindowsControllerSimTest, TheGridAndPreviewAreOpaqueWhereNothingCompositesTheScreen) {
  store->set("FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(true));
  start();
  const QColor tint = desktop_windows::dwGridPanelTint(overlay->tagThumbnailListAppearance(), false);
  for (const bool composited : {false, true, false}) {
    SCOPED_TRACE(composited ? "composited" : "not composited");
    ui().setTranslucentWindowsAvailable(composited);
    holdAndPress();
    rt.advance(0.1);
    rt.drain();
    ui::Panel* grid = overlay->panels().gridPanel();
    ui::Panel* preview = overlay->preview().panel();
    ASSERT_TRUE(grid && grid->isVisible());
    ASSERT_TRUE(preview && preview->isVisible());
    for (ui::Panel* panel : {grid, preview}) EXPECT_EQ(panel->testAttribute(Qt::WA_TranslucentBackground), composited);
    // What a see-through grid's store holds: its tint filled as it is.
    QImage seeThrough(1, 1, QImage::Format_ARGB32_Premultiplied);
    {
      QPainter painter(&seeThrough);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(seeThrough.rect(), tint);
    }
    const QRgb held = reinterpret_cast<const QRgb*>(seeThrough.constScanLine(0))[0];
    EXPECT_EQ(grid->backgroundColor(), composited ? tint : QColor::fromRgb(held));
    EXPECT_EQ(preview->backgroundColor(), composited ? QColor() : QColor(Qt::black));
    overlay->closeHotKeyCycleWindows();
    events().injectFlags(0);
    rt.drain();
  }
  ui().setTranslucentWindowsAvailable(true);
}

TEST_F(DesktopWindowsControllerSimTest, AStoredAppearanceIsFollowedLiveAlsoWhileTheOverlayIsOpen) {
  using desktop_windows::DWCollectionViewItemView;
  using desktop_windows::dwGridPanelTint;
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  store->set("TagThumbnailListAppearance", PlistValue::integer(3));
  start();
  EXPECT_EQ(DWCollectionViewItemView::appearanceType(), 3);
  holdAndPress();
  events().injectFlags(0);
  rt.drain();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  ui::Panel* grid = overlay->panels().gridPanel();
  EXPECT_EQ(grid->backgroundColor(), dwGridPanelTint(3, false));
  EXPECT_LT(grid->backgroundColor().lightness(), 128);
  EXPECT_TRUE(DWCollectionViewItemView::darkModeFlag()) << "vibrant dark is of the dark family";
  EXPECT_FALSE(DWCollectionViewItemView::highContrastFlag());
  EXPECT_EQ(closeButtonLook(), "Dark");
  store->set("TagThumbnailListAppearance", PlistValue::integer(2));
  rt.drain();
  EXPECT_EQ(DWCollectionViewItemView::appearanceType(), 2);
  EXPECT_GT(grid->backgroundColor().lightness(), 128) << "light at once, the overlay still open";
  EXPECT_FALSE(DWCollectionViewItemView::darkModeFlag());
  EXPECT_EQ(closeButtonLook(), "Light");
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  store->set("TagThumbnailListAppearance", PlistValue::integer(0));
  rt.drain();
  EXPECT_EQ(grid->backgroundColor(), dwGridPanelTint(0, false)) << "the overlay's own dark";
  overlay->closeHotKeyCycleWindows();
  rt.drain();
}

// The gesture tooltip, made at set-up, takes the main panel's appearance: the system's for 1 and
// for the deeper dark (followed as the system changes), light for 2 and dark for 3 whatever the
// system's, changed with the setting.
TEST_F(DesktopWindowsControllerSimTest, TheGestureTooltipTakesTheMainPanelsLook) {
  store->set("TagThumbnailListAppearance", PlistValue::integer(1));
  start();
  ui::MGTooltipPanel* tooltip = overlay->gestureTooltip();
  ASSERT_TRUE(tooltip) << "made at set-up";
  EXPECT_EQ(tooltip->level(), desktop_windows::DWOverlayPanels::kGridLevel + 2);
  struct Case {
    std::int64_t type;
    bool systemDark, drawnDark;
  } cases[] = {{1, false, false}, {1, true, true},   {2, true, false}, {2, false, false}, {3, false, true},
               {3, true, true},   {0, false, false}, {0, true, true},  {4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.systemDark ? " dark system" : " light system"));
    store->set("TagThumbnailListAppearance", PlistValue::integer(c.type));
    ui().setAppearance(platform::Appearance{c.systemDark, false});
    rt.drain();
    EXPECT_EQ(tooltip->drawnDark(), c.drawnDark);
    EXPECT_EQ(tooltip->backgroundColor().lightness() < 128, c.drawnDark);
    EXPECT_EQ(tooltip->textColor().lightness() > 128, c.drawnDark);
  }
  ui().setAppearance(platform::Appearance{});
  rt.drain();
}

TEST_F(DesktopWindowsControllerSimTest, KeptOverlayClosesOnABackgroundClickWithoutActivating) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground", PlistValue::boolean(true));
  start();
  const std::string before = frontTitle();
  holdAndPress();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(overlay->hotKeyCycleWindowsType(), desktop_windows::kOpeningKeep);
  // Released modifiers leave a kept overlay open.
  events().injectFlags(0);
  rt.drain();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  ASSERT_TRUE(overlay->panels().displays()[0].background);
  QWidget* background = overlay->panels().displays()[0].backgroundView;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(background, &press);
  QApplication::sendEvent(background, &release);
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), before);
  EXPECT_TRUE(registered(kMain));
}

// Windows that close by themselves while the kept overlay is open leave it at once, as a close from
// the grid takes them: the preview showing the closed window goes, the selection passes to the next
// item, and the overlay closes with the last window.
TEST_F(DesktopWindowsControllerSimTest, WindowsThatCloseByThemselvesLeaveTheOpenOverlay) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(true));
  start();
  holdAndPress();
  events().injectFlags(0);
  rt.drain();
  ASSERT_EQ(titles(), (std::vector<std::string>{"Notes", "Draft", "Photo"}));
  overlay->setSelection(0);
  rt.advance(1.0);
  rt.drain();
  ASSERT_TRUE(overlay->preview().isVisible());
  const auto numberOf = [this](const std::string& title) {
    for (const auto& item : overlay->items())
      if (item.title == title) return static_cast<platform::WindowNumber>(item.number);
    return platform::WindowNumber{0};
  };

  desk().closeWindow(numberOf("Draft"));  // not the selected one
  rt.drain();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Notes", "Photo"}));
  EXPECT_EQ(selectedTitle(), "Notes");
  EXPECT_TRUE(overlay->preview().isVisible()) << "the preview shows Notes still";

  desk().closeWindow(numberOf("Notes"));  // the selected one, in the preview
  rt.drain();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Photo"}));
  EXPECT_EQ(selectedTitle(), "Photo");
  rt.advance(1.0);
  rt.drain();
  EXPECT_TRUE(overlay->preview().isVisible()) << "Photo's preview follows the selection, as after a step";
  EXPECT_EQ(overlay->preview().view()->windowNumber, static_cast<std::int32_t>(numberOf("Photo")));
  EXPECT_FALSE(overlay->preview().view()->noImage());
  const auto& grid = *overlay->panels().collectionView();
  EXPECT_TRUE(grid.itemView({0, 0}) || grid.itemView({1, 0}));
  EXPECT_FALSE(grid.itemView({0, 1})) << "the grid was filled again";
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());

  desk().closeWindow(numberOf("Photo"));
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load()) << "nothing left to show";
  EXPECT_TRUE(registered(kMain));
}

// A pick of a window that closed before its notice came (Return, or a click's pick) drops its item
// and keeps the overlay open on the next one; the notice, when it comes, changes nothing more.
TEST_F(DesktopWindowsControllerSimTest, APickRacingAWindowsCloseKeepsTheOverlayOnTheNextItem) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  const struct {
    const char* pick;
    bool byKey;
  } picks[] = {{"Return", true}, {"a click's pick", false}};
  start();
  for (const auto& p : picks) {
    SCOPED_TRACE(p.pick);
    holdAndPress();
    events().injectFlags(0);
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
    const std::size_t count = overlay->items().size();
    ASSERT_GE(count, 2u);
    overlay->setSelection(0);
    const std::string next = overlay->items()[1].title.value_or("?");
    desk().closeWindow(static_cast<platform::WindowNumber>(overlay->items()[0].number));
    if (p.byKey) EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Return, true)));
    else overlay->activateAndClose();
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
    EXPECT_EQ(overlay->items().size(), count - 1);
    EXPECT_EQ(selectedTitle(), next);
    rt.drain();
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
    EXPECT_EQ(overlay->items().size(), count - 1);
    overlay->closeHotKeyCycleWindows();
    rt.drain();
  }
}

// Mapping a panel may wait on the window server, which delivers the input that came meanwhile: the
// modifiers released (or Escape pressed) as the first panel maps reach the overlay inside its own
// showing. It shows whole, then picks the selection (or closes without activating anything).
class DesktopWindowsInputWhileMappingSimTest : public DesktopWindowsControllerSimTest,
                                               public ::testing::WithParamInterface<bool> {};

TEST_P(DesktopWindowsInputWhileMappingSimTest, IsTakenOnceThePanelsShow) {
  const bool escape = GetParam();
  start();
  const std::string before = frontTitle();
  class OnFirstPanelShown : public QObject {
   public:
    explicit OnFirstPanelShown(std::function<void()> act) : act_(std::move(act)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && act_ && dynamic_cast<ui::Panel*>(o)) std::exchange(act_, nullptr)();
      return false;
    }

   private:
    std::function<void()> act_;
  };
  std::string picked;
  OnFirstPanelShown hear([&] {
    picked = selectedTitle();
    if (escape) {
      events().injectKey(platform::kVK_Escape, true, platform::kModifierOption | platform::kModifierCommand);
      events().injectKey(platform::kVK_Escape, false, platform::kModifierOption | platform::kModifierCommand);
    } else {
      events().injectFlags(0);
    }
    // Delivered inside the map, as a wait on the window server delivers it.
    rt.drain();
  });
  qApp->installEventFilter(&hear);
  holdAndPress();
  qApp->removeEventFilter(&hear);
  ASSERT_FALSE(picked.empty()) << "a panel showed";
  ASSERT_NE(picked, "none");
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), escape ? before : picked);
  EXPECT_TRUE(registered(kMain));
}

INSTANTIATE_TEST_SUITE_P(Input, DesktopWindowsInputWhileMappingSimTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Escape" : "ModifiersReleased"; });

// The warp control shown over the open overlay has the keys: the overlay leaves them to it, and a
// hot key pressed meanwhile is the warp control's key (D jumps the pointer and closes it), no beep.
TEST_F(DesktopWindowsControllerSimTest, TheWarpControlOverTheOverlayKeepsTheKeys) {
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  withWarp = true;
  start();
  holdAndPress();
  events().injectFlags(0);
  rt.drain();
  QApplication::processEvents();
  const auto settle = [this](double seconds) {
    rt.advance(seconds);
    rt.drain();
    QApplication::processEvents();
    rt.drain();
  };
  settle(0.2);
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  core::OwnWindow* grid = overlay->hotKeyCycleWindowsPanel();
  ASSERT_TRUE(grid && grid->isVisible());
  ASSERT_TRUE(grid->isKeyWindow()) << "the overlay has the keys";
  // Past the half second after a take-back in which another loss is left alone.
  settle(0.6);

  ASSERT_TRUE(hotKeys().press("Zentile.hotkey.warpMouseCursor"));
  hotKeys().release("Zentile.hotkey.warpMouseCursor");
  rt.drain();
  core::OwnWindow* warpPanel = warp->warpMouseCursorPanel();
  ASSERT_TRUE(warpPanel && warpPanel->isVisible());
  // The offscreen windows hand the focus to whichever panel showed last (a display badge); the
  // window system gives it to the control, as X11 does.
  warpPanel->makeKeyWindow();
  QApplication::processEvents();
  ASSERT_TRUE(warpPanel->isKeyWindow());
  settle(0.3);
  EXPECT_TRUE(warpPanel->isKeyWindow()) << "the overlay left the keys to the warp control";
  EXPECT_FALSE(grid->isKeyWindow());
  const int beeps = ui().beepCount();
  const platform::HotKeyEvent hotKey{
      "Zentile.hotkey.windowList", {platform::kVK_ANSI_D, platform::kHotKeyControlKey}, true};
  EXPECT_FALSE(delegate->beforeActing(&hotKey, app::Asker{.name = "windowList"})) << "the key is the warp control's";
  EXPECT_EQ(ui().beepCount(), beeps);
  EXPECT_FALSE(warpPanel->isVisible()) << "its D key jumped and closed it";
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
}

TEST_F(DesktopWindowsControllerSimTest, BackgroundClicksTable) {
  struct Case {
    const char* what;
    Qt::MouseButton button;
    bool closeOnBackgroundClick;
    bool gestures;
    bool closes;
    bool activates;
  };
  const Case cases[] = {
      {"left click, close-on-click off: picks", Qt::LeftButton, false, false, true, true},
      {"left click, close-on-click on: closes", Qt::LeftButton, true, false, true, false},
      {"right click: closes", Qt::RightButton, false, false, true, false},
      {"right click with gestures: the gesture's", Qt::RightButton, false, true, false, false},
  };
  store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  start();
  // With gestures the right click opens the thumbnail menu.
  overlay->popUpItemMenu = [](QMenu&, QPoint) {};
  for (const Case& c : cases) {
    store->set("FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground",
               PlistValue::boolean(c.closeOnBackgroundClick));
    store->set("FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(c.gestures));
    const std::string before = frontTitle();
    holdAndPress();
    events().injectFlags(0);
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load()) << c.what;
    const std::string selected = selectedTitle();
    ASSERT_NE(selected, before) << c.what;
    QWidget* background = overlay->panels().displays()[0].backgroundView;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), c.button, c.button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), c.button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(background, &press);
    QApplication::sendEvent(background, &release);
    rt.drain();
    EXPECT_EQ(model->runningHotKeyCycleWindows.load(), !c.closes) << c.what;
    EXPECT_EQ(frontTitle(), c.activates ? selected : before) << c.what;
    if (!c.closes) {
      EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
    }
    rt.advance(0.5);
    rt.drain();
  }
}

TEST_F(DesktopWindowsControllerSimTest, EscapeClosesAndAnEmptyDesktopStillOpens) {
  start();
  holdAndPress();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true)));
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(frontTitle(), "Photo");
  // Keys other than the overlay's are not used.
  EXPECT_FALSE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Tab, true)));

  // Only the frontmost application's windows, and it has none that pass: the grid shows empty.
  store->set("FlagHotKeyCycleWindowsOnlyActiveAppWindow", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsOnlyNormalWindow", PlistValue::boolean(true));
  for (auto n : desk().windowsOf(desk().appByName("Viewer")->pid)) desk().editWindow(n, [](auto& w) { w.layer = 5; });
  holdAndPress();
  ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_TRUE(overlay->items().empty());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsPanel()->isVisible());
  events().injectFlags(0);
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load()) << "released with nothing to pick, it closes";
}

}  // namespace
