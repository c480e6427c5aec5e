// The real list panels behind the window list controller on the simulated desktop: an opening
// shows its windows as rows in a panel centred on the screen the display-position setting chooses,
// with the filter bar's controls built for the gathered applications; and the panel as drawn in each
// appearance type, at the default and the narrowest size, with the control area on and off. The
// favourite's hot key selects it in the open list, adding its row when the filters hide it. A click
// below the picture takes a fresh one into the shown expanded preview; one in the controls area
// does not. The menu's opening puts the pointer on the panel shown and gives the search field the
// keyboard as set; a screenshot's fresh picture reaches the detail area. An opening over the same
// applications shows the last opening's filter icons. Each opening's panel shows a picture of its
// list from its map. The pointer moving onto a row selects it at every opening, the row the last
// opening's pointer selected too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/workspace.h"
#include "tests/features/window_list/window_list_ui_fixture.h"
#include "ui/circular_button.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_view.h"
#include "ui/list_preview_panel_view.h"
#include "ui/segmented_control.h"
#include "ui/window_image_view.h"

namespace {

using platform::PlistValue;

class ListPanelUiTest : public window_list_test::WindowListUiTest {
 protected:
  void SetUp() override {
    WindowListUiTest::SetUp();
    core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                                {"activeAppFormatString_showWindowListPanel_WindowListController", "Active (%@)"}});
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
  }
  // The window number of the gathered window titled `title`; 0 when none.
  platform::WindowNumber numberOf(const std::string& title) {
    for (const auto& item : panels->listModel().items)
      if (item.dict && item.dict->title == title) return platform::WindowNumber(item.dict->number);
    return 0;
  }
  // Opens the list from its menu item, or another sender; a list still open is first put away.
  void open(const window_list::ListSender& sender = window_list::ListSender::menuItem()) {
    panels->hideList();
    model->runningOpenWindowList = false;
    list->openWindowList(sender);
    rt.drain();
  }
  // The rows' area of a picture of the panel, in one format.
  QImage rowsArea(const QImage& picture) {
    const ui::WLCollectionView& view = panels->collectionView();
    const QRect area(view.mapTo(&panels->panel(), QPoint(0, 0)), view.size());
    const qreal ratio = picture.devicePixelRatio();
    return picture.copy(QRect(area.topLeft() * ratio, area.size() * ratio))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
};

TEST_F(ListPanelUiTest, AnOpeningShowsItsWindowsCentredOnTheChosenScreen) {
  start();
  const auto screens = platform::screens().screens();
  ASSERT_EQ(screens.size(), 2u);
  struct Case {
    const char* name;
    std::int64_t position;
    platform::Point pointer;  // top-left coordinates
    std::size_t screen;
  };
  const Case cases[] = {
      {"the primary display", 3, platform::Point{2000, 500}, 0},
      {"the display under the pointer", 2, platform::Point{2000, 500}, 1},
      {"the pointer back on the primary", 2, platform::Point{100, 100}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->set("TagWindowListDisplayPosition", PlistValue::integer(c.position));
    rt.drain();
    platform::events().warpPointer(c.pointer);
    open();
    ASSERT_TRUE(panels->panel().isVisible());
    const platform::Rect s = screens[c.screen].frame;
    const platform::Rect f = panels->panel().frame();
    EXPECT_EQ(f, panels->geometry().panelFrame);
    EXPECT_NEAR(f.midX(), s.midX(), 1.0);
    EXPECT_GE(f.minY(), s.minY());
    EXPECT_LE(f.maxY(), s.maxY());
  }

  // Every gathered window is a row; the application control has all, active and one per other
  // application.
  EXPECT_EQ(panels->listModel().items.size(), 3u);
  EXPECT_NE(panels->collectionView().itemView(ui::ListIndexPath{0, 0}), nullptr);
  const auto& app = panels->filterBar().app;
  EXPECT_GE(app.segments.size(), 3u);
  EXPECT_EQ(app.segments[0].shown.tag, 0);
  EXPECT_EQ(app.segments[1].shown.tag, -1);
  EXPECT_EQ(panels->filterBar().space.segments.front().shown.imageName, "AllIconTemplate");
  // A selection made from outside shows in the rows.
  panels->selectItem(2);
  ASSERT_TRUE(panels->listModel().items[2].indexPath);
  EXPECT_EQ(panels->collectionView().selectionIndexPath(),
            (ui::ListIndexPath{panels->listModel().items[2].indexPath->section,
                               panels->listModel().items[2].indexPath->item}));
  // The opening's pointer target lies in the list of the panel shown.
  const platform::Point p = panels->pointerTarget();
  const platform::Rect frame = panels->panel().frame();
  EXPECT_EQ(p.x, frame.origin.x + panels->geometry().listWidth + 93);
  EXPECT_GT(p.y, frame.origin.y);
  EXPECT_LT(p.y, frame.maxY());
}

TEST_F(ListPanelUiTest, FilterControlsChooseAndStepThroughApplications) {
  start();
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  const auto& app = panels->filterBar().app;
  // The other application's segment filters the list to its window.
  std::size_t viewer = 0;
  for (std::size_t i = 2; i < app.segments.size(); ++i)
    if (app.segments[i].shown.toolTip == "Viewer") viewer = i;
  ASSERT_GE(viewer, 2u);
  const std::int64_t viewerPid = app.segments[viewer].shown.tag;
  emit panels->panelView().windowListAppSegmentedControl->segmentPressed(static_cast<long>(viewer));
  EXPECT_EQ(panels->conditions().appSelectedTag, viewerPid);
  ASSERT_EQ(panels->listModel().items.size(), 1u);
  EXPECT_EQ(panels->listModel().items[0].dict->title, "Photo");
  // Stepping on from the last segment wraps to all applications.
  const std::size_t count = panels->filterBar().app.segments.size();
  for (std::size_t i = viewer + 1; i < count; ++i)
    panels->stepFilterControl(window_list::FilterKind::Application, true);
  panels->stepFilterControl(window_list::FilterKind::Application, true);
  EXPECT_EQ(panels->conditions().appSelectedTag, 0);
  EXPECT_EQ(panels->listModel().items.size(), 3u);

  // The controller keeps the user's choice: the next opening starts from it (unless the list goes
  // back to its default conditions at each opening).
  store->set("FlagWindowListReturnDefaultValues", PlistValue::boolean(false));
  rt.drain();
  emit panels->panelView().windowListAppSegmentedControl->segmentPressed(static_cast<long>(viewer));
  EXPECT_EQ(list->filterBar().selectedAppTag(), viewerPid);
  open();
  EXPECT_EQ(panels->listModel().items.size(), 1u);
  emit panels->panelView().windowListAppSegmentedControl->segmentPressed(0);
  EXPECT_EQ(panels->listModel().items.size(), 3u);

  // The chosen application becomes the active one while the list is open: its own segment goes
  // when the control is rebuilt, all applications are selected and the list rebuilt.
  emit panels->panelView().windowListAppSegmentedControl->segmentPressed(static_cast<long>(viewer));
  ASSERT_EQ(panels->listModel().items.size(), 1u);
  auto active = platform::workspace().runningApplication(static_cast<int>(viewerPid));
  ASSERT_TRUE(active);
  model->activeApp.set(active);
  panels->changeWindowListApp();
  EXPECT_FALSE(panels->filterBar().app.segmentWithTag(viewerPid));
  EXPECT_EQ(panels->filterBar().app.segments[1].shown.toolTip, "Active (Viewer)");
  EXPECT_EQ(panels->conditions().appSelectedTag, 0);
  EXPECT_EQ(panels->listModel().items.size(), 3u);
}

// An opening over the same applications shows the same filter icons, not copies made again.
TEST_F(ListPanelUiTest, AnOpeningOverTheSameApplicationsShowsTheLastOpeningsFilterIcons) {
  start();
  ui::WLPanelView& view = panels->panelView();
  // The icons of the space and application controls' segments, as Qt knows them.
  auto icons = [&] {
    std::vector<qint64> keys;
    for (ui::SegmentedControl* control : {view.windowListSpaceSegmentedControl, view.windowListAppSegmentedControl})
      for (long i = 0; i < control->segmentCount(); ++i)
        if (QToolButton* b = control->segmentButton(i); b && !b->icon().isNull()) keys.push_back(b->icon().cacheKey());
    return keys;
  };
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  const auto& app = panels->filterBar().app;
  ASSERT_TRUE(
      std::any_of(app.segments.begin(), app.segments.end(), [](const auto& s) { return !s.shown.icon.isNull(); }));
  const std::vector<qint64> first = icons();
  // Each opening scales the applications' icons anew; the segments still show the same icons, not
  // copies made again (each of which would stay in Qt's pixmap cache).
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  EXPECT_EQ(icons(), first);
}

// The backing, the line under the filter bar and the control area's line, read off the drawn panel.
TEST_F(ListPanelUiTest, TheFavouriteIsSelectedInTheOpenListAndGetsARowWhenTheFiltersHideIt) {
  start();
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  const auto indexOf = [this](const std::string& title) {
    const auto& items = panels->listModel().items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].dict && items[i].dict->title == title) return static_cast<long>(i);
    return -1L;
  };
  const auto selectedTitle = [this]() -> std::string {
    const window_list::WindowListItem* item = panels->listModel().selectedItem();
    return item && item->dict ? item->dict->title : "";
  };
  const long notes = indexOf("Notes");
  ASSERT_GE(notes, 0);
  panels->selectItem(static_cast<std::size_t>(notes));
  list->replaceFavoriteWindow();
  ASSERT_TRUE(list->favoriteWindow());
  ASSERT_EQ(list->favoriteWindow()->title, "Notes");

  // Shown: the favourite key moves the selection to it.
  open();
  panels->selectItem(static_cast<std::size_t>(indexOf("Photo")));
  list->showFavoriteWindow();
  rt.drain();
  EXPECT_EQ(selectedTitle(), "Notes");

  // Hidden by the application filter: it gets a row of its own, selected; the filter stays.
  const auto& app = panels->filterBar().app;
  std::size_t viewer = 0;
  for (std::size_t i = 2; i < app.segments.size(); ++i)
    if (app.segments[i].shown.toolTip == "Viewer") viewer = i;
  ASSERT_GE(viewer, 2u);
  emit panels->panelView().windowListAppSegmentedControl->segmentPressed(static_cast<long>(viewer));
  ASSERT_EQ(panels->listModel().items.size(), 1u);
  list->showFavoriteWindow();
  rt.drain();
  EXPECT_EQ(panels->listModel().items.size(), 2u);
  EXPECT_EQ(selectedTitle(), "Notes");
  EXPECT_NE(panels->conditions().appSelectedTag, 0);
  ASSERT_TRUE(panels->listModel().selectedItem()->indexPath);
  EXPECT_EQ(panels->collectionView().selectionIndexPath(),
            (ui::ListIndexPath{panels->listModel().selectedItem()->indexPath->section,
                               panels->listModel().selectedItem()->indexPath->item}));
}

TEST_F(ListPanelUiTest, PanelDrawsEachAppearanceAtBothSizesWithAndWithoutTheControlArea) {
  store->set("TagWindowListDisplayPosition", PlistValue::integer(3));
  start();
  // The selected window's capture stays out: the image area shows its backing.
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  struct Look {
    std::int32_t type;
    bool darkLines;  // black lines on a light backing
  };
  // The system shows its light look here: type 1 follows it.
  const Look looks[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const Look& look : looks)
    for (const double scale : {0.0, -1.0})
      for (const bool controller : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << look.type << " scale " << scale << " controller " << controller);
        store->set("TagWindowListAppearance", PlistValue::integer(look.type));
        store->set("WindowListSizeScale", PlistValue::real(scale));
        store->set("FlagWindowListEnableController", PlistValue::boolean(controller));
        rt.drain();
        open();
        ui::WLPanelView& view = panels->panelView();
        const QImage image = view.grab().toImage();
        const auto& g = panels->geometry();
        ASSERT_EQ(image.width(), qRound(g.panelWidth));
        EXPECT_EQ(g.imageWidth == 480, scale < 0);  // the narrowest image
        const auto& l = panels->layout();
        const auto at = [&](double x, double yUp) {
          return image.pixelColor(qRound(x), qRound(g.panelHeight - yUp - 1));
        };
        // No capture has arrived: a blank of the window's proportions in the window background colour
        // fills the picture, and the backing shows in the margin around it.
        const QColor backing = at(l.imageView.origin.x + 2, l.imageView.midY());
        const QColor expected = view.backingColor();
        const QColor blank = at(l.imageView.midX(), l.imageView.midY());
        const QColor placeholder = view.windowListWindowImageView->placeholderColor();
        EXPECT_NEAR(blank.red(), placeholder.red(), 3);
        EXPECT_EQ(blank.alpha(), 255);
        EXPECT_NEAR(backing.red(), expected.red(), 3);
        EXPECT_NEAR(backing.alpha(), expected.alpha(), 3);
        // The line under the filter bar: lighter than the backing on dark looks, darker on light.
        const QColor line = at(g.panelWidth / 2, l.horizontalLine.origin.y);
        if (look.darkLines) {
          EXPECT_LT(line.lightness(), backing.lightness());
        } else {
          EXPECT_GT(line.lightness(), backing.lightness());
        }
        // The control area's line shows only with the control area.
        const QColor control = at(l.controlLine.midX(), l.controlLine.origin.y);
        EXPECT_EQ(control.lightness() != backing.lightness(), controller);
        EXPECT_EQ(l.controlButtons[0].origin.y > 0, controller);
      }
}

TEST_F(ListPanelUiTest, TheDetailAreaShowsBeforeTheCaptureAndKeysMoveOnWhileItIsInFlight) {
  start();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  open();
  ASSERT_TRUE(panels->listPanel()->isVisible());
  const auto* first = panels->selectedRecord();
  ASSERT_NE(first, nullptr);
  auto& view = panels->panelView();
  EXPECT_EQ(view.windowListWindowTitleTextField->text().toStdString(), first->title);
  EXPECT_TRUE(panels->detailImage().isNull()) << "the panel shows before any capture";
  const std::size_t pending = rt.pendingBackground();
  EXPECT_GE(pending, 1u);

  // A key moves the selection while that capture is still out; the detail follows at once.
  ASSERT_TRUE(panels->moveSelection(true));
  const auto* second = panels->selectedRecord();
  ASSERT_NE(second, first);
  EXPECT_EQ(view.windowListWindowTitleTextField->text().toStdString(), second->title);
  EXPECT_EQ(rt.pendingBackground(), pending + 1) << "one capture for the new selection";
  rt.runBackground();
  rt.drain();
  const QImage shown = panels->detailImage();
  ASSERT_FALSE(shown.isNull()) << "the later capture applies";
  EXPECT_LE(shown.width(), view.windowListWindowImageView->width());
  EXPECT_LE(shown.height(), view.windowListWindowImageView->height());
}

TEST_F(ListPanelUiTest, AClickBelowThePictureTakesAFreshOneIntoTheShownPreview) {
  start();
  open();
  rt.drain();
  const window_list::WindowListWindowRecord* selected = panels->selectedRecord();
  ASSERT_NE(selected, nullptr);
  panels->expandWindowImage(false);
  rt.advance(0.5);
  rt.drain();
  const window_list::ListExpandedPreview& preview = panels->expandedPreview();
  ASSERT_TRUE(preview.previewVisible());
  ASSERT_FALSE(preview.running());
  const platform::Size before = preview.previewView()->windowSize();
  // The window was resized while listed: only a fresh picture knows.
  const platform::Rect r = selected->rect;
  desk().setWindowFrame(selected->number, platform::Rect{r.origin.x, r.origin.y, 420, 250});
  panels->refreshSelectedPicture(true);  // the controls area: the detail area, not the preview
  rt.drain();
  EXPECT_EQ(preview.previewView()->windowSize(), before);
  desk().setWindowFrame(selected->number, platform::Rect{r.origin.x, r.origin.y, 380, 240});
  panels->refreshSelectedPicture(false);  // the strip below the picture
  rt.drain();
  EXPECT_EQ(preview.previewView()->windowSize(), (platform::Size{380, 240})) << "the fresh picture shows";
  EXPECT_TRUE(preview.previewVisible());
}

TEST_F(ListPanelUiTest, PointerEventsFindThePartOfThePanelTheyLandIn) {
  start();
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  ui::WLPanel& panel = panels->panel();
  ui::WLPanelView& view = panels->panelView();
  using Part = window_list::WindowListPanels::PanelPart;
  // An event at a point of a widget, as the platform reports it: in the panel, origin bottom left.
  const auto at = [&](const QWidget* w, QPoint inWidget, std::uint32_t window = 0) {
    platform::Event e;
    e.type = platform::EventType::LeftMouseDown;
    e.windowNumber = window ? window : panels->listPanelNumber();
    const QPoint p = w->mapTo(&panel, inWidget);
    e.locationInWindow = platform::Point{static_cast<double>(p.x()), static_cast<double>(panel.height() - p.y())};
    return panels->panelPartAt(e);
  };
  const QWidget* image = view.windowListWindowImageView;
  ASSERT_GT(panels->listPanelNumber(), 0u);
  EXPECT_EQ(at(image, image->rect().center()), Part::WindowImage);
  EXPECT_EQ(at(&panels->collectionView(), panels->collectionView().rect().center()), Part::Rows);
  EXPECT_EQ(at(view.windowListSearchField, view.windowListSearchField->rect().center()), Part::Rest);
  EXPECT_EQ(at(image, QPoint(image->width() / 2, image->height() + 2)), Part::BelowImage);
  EXPECT_NE(at(image, QPoint(-4, image->height() + 2)), Part::BelowImage) << "left of the strip";
  EXPECT_EQ(at(image, image->rect().center(), panels->listPanelNumber() + 1), Part::Outside);
}

TEST_F(ListPanelUiTest, ThePointerMovingOntoARowSelectsItAtEveryOpening) {
  start();
  ui::WLCollectionView& rows = panels->collectionView();
  QWidget* viewport = rows.viewport();
  const auto hover = [&](std::size_t i) {
    const auto& path = *panels->listModel().items[i].indexPath;
    const QPointF centre =
        rows.layout().item(path.section, path.item)->frame.center() - QPointF(0, rows.visibleRect().top());
    const QPoint at = centre.toPoint();
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
  };
  open();
  const std::size_t first = panels->listModel().selection;
  const std::size_t row = first == 0 ? 1 : 0;
  hover(row);
  ASSERT_EQ(panels->listModel().selection, row);
  // The list goes away under the pointer without the pointer leaving it, as after Return: the next
  // opening's first move onto that same row still selects it.
  open();
  ASSERT_NE(panels->listModel().selection, row);
  hover(row);
  EXPECT_EQ(panels->listModel().selection, row);
}

TEST_F(ListPanelUiTest, TheDetailAreasButtonsActOnTheSelectedWindowByLeftAndRightClicks) {
  store->set("FlagWindowListKeep", PlistValue::boolean(true));
  store->set("FlagWindowListEnableButtonRightClick", PlistValue::boolean(true));
  store->set("FlagWindowListEnableButtonRightClickMinimize", PlistValue::boolean(true));
  start();
  const auto click = [](QWidget* w, Qt::MouseButton button) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
  };
  const auto selectTitle = [this](const std::string& title) {
    for (std::size_t i = 0; i < panels->listModel().items.size(); ++i)
      if (panels->listModel().items[i].dict->title == title) panels->selectItem(i);
    rt.drain();
  };
  const int viewer = desk().appByName("Viewer")->pid;
  const int editor = desk().appByName("Editor")->pid;
  ui::WLPanelView& v = panels->panelView();

  // A right click on the minimise button hides the selected window's application.
  open();
  selectTitle("Photo");
  ASSERT_TRUE(v.windowListMinimizeButton->rightMouseClickEnable());
  click(v.windowListMinimizeButton, Qt::RightButton);
  rt.drain();
  EXPECT_TRUE(desk().app(viewer)->hidden);

  // A left click minimises the selected window alone.
  open();
  selectTitle("Draft");
  const platform::WindowNumber draft = desk().windowsOf(editor).at(1);
  click(v.windowListMinimizeButton, Qt::LeftButton);
  rt.advance(1.0);
  EXPECT_TRUE(desk().window(draft)->minimized);
  EXPECT_FALSE(desk().app(editor)->hidden);
}

TEST_F(ListPanelUiTest, TheMenusOpeningPointsAtThePanelShownAndFocusesAsSet) {
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  store->set("FlagWindowListSearchFieldFirstResponder", PlistValue::boolean(false));
  start();
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  // Computed before the panel showed, the target is the shown panel's.
  EXPECT_EQ(platform::events().pointerLocation(), MyMethod::convertPointFlipped(panels->pointerTarget()));
  ui::WLPanelView& view = panels->panelView();
  EXPECT_FALSE(panels->searchFieldHasFocus());
  EXPECT_EQ(view.windowListSearchFieldFocusBar->barFrame().height(), 0) << "no focus bar";

  store->set("FlagWindowListSearchFieldFirstResponder", PlistValue::boolean(true));
  rt.drain();
  open();
  EXPECT_TRUE(panels->searchFieldHasFocus());
  EXPECT_GT(view.windowListSearchFieldFocusBar->barFrame().height(), 0);
}

TEST_F(ListPanelUiTest, AScreenshotsFreshPictureReachesTheDetailArea) {
  start();
  open();
  rt.drain();
  const window_list::WindowListWindowRecord* selected = panels->selectedRecord();
  ASSERT_NE(selected, nullptr);
  // The window was resized while listed: the screenshot's picture has the new size.
  const platform::Rect r = selected->rect;
  desk().setWindowFrame(selected->number, platform::Rect{r.origin.x, r.origin.y, 380, 240});
  list->windowListScreenShot();
  rt.drain();
  EXPECT_EQ(selected->rect.size, (platform::Size{380, 240}));
  const ui::WLWindowImageView& image = *panels->panelView().windowListWindowImageView;
  EXPECT_EQ(image.windowSize, QSizeF(380, 240)) << "the detail area shows the fresh picture";
  EXPECT_FALSE(selected->image.isNull());
  EXPECT_FALSE(selected->noImage);
}

}  // namespace

// Each opening draws the panel into the picture its window shows as it maps, with the rows as they
// are now (a window renamed since the last opening has its new title there), see-through or opaque
// as the panel is, maps its window with that picture at the panel's frame ahead of the toolkit's
// show (once), and takes the picture away once the panel shows.
TEST_F(ListPanelUiTest, EachOpeningGivesItsWindowAPictureOfTheListAsItIsNow) {
  start();
  auto& services = platform::sim::simUiServices(desk());
  const auto pictures = [&] {
    std::vector<QImage> given;
    // The panel's window is made anew when it turns opaque.
    for (const auto& g : services.givenOwnWindowPictures())
      if (!g.picture.isNull()) given.push_back(g.picture);
    return given;
  };
  const auto drawnNow = [&] { return rowsArea(panels->panel().grab().toImage()); };
  struct Step {
    const char* what;
    std::function<void()> before;
    bool translucent;
  };
  const Step steps[] = {
      {"first", [] {}, true},
      {"a window renamed", [&] { desk().setWindowTitle(numberOf("Notes"), "Notes renamed"); }, true},
      {"no compositing manager", [&] { services.setTranslucentWindowsAvailable(false); }, false},
  };
  QImage last;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = pictures().size(), mappedBefore = services.ownWindowsMappedAhead().size();
    step.before();
    rt.drain();
    open();
    ASSERT_TRUE(panels->panel().isVisible());
    ASSERT_EQ(pictures().size(), before + 1);
    const QImage picture = pictures().back();
    EXPECT_EQ(picture.size(), panels->panel().size() * picture.devicePixelRatio());
    EXPECT_EQ(picture.hasAlphaChannel(), step.translucent);
    ASSERT_EQ(services.givenOwnWindowPictures().back().windowNumber, panels->panel().windowNumber());
    const auto mapped = services.ownWindowsMappedAhead();
    ASSERT_EQ(mapped.size(), mappedBefore + 1) << "mapped ahead of the show, once";
    EXPECT_EQ(mapped.back().windowNumber, panels->panel().windowNumber());
    EXPECT_EQ(mapped.back().frame, panels->panel().geometry());
    EXPECT_TRUE(mapped.back().picture == picture) << "with this opening's picture on it";
    // Its first exposure.
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.ownWindowPicture(panels->panel().windowNumber()).isNull()) << "taken away once shown";
    EXPECT_TRUE(rowsArea(picture) == drawnNow()) << "the rows as the panel draws them";
    if (!last.isNull() && step.translucent) {
      EXPECT_FALSE(rowsArea(picture) == rowsArea(last)) << "not the last opening's";
    }
    last = picture;
  }
}

// The closed list drawn ahead is drawn again only where what it shows changed: asked again with
// nothing changed (another overlay's close gives the focus back where it was) the kept picture
// stands, and the next opening still shows the list as it is.
TEST_F(ListPanelUiTest, TheClosedListIsDrawnAgainOnlyWhenWhatItShowsChanged) {
  start();
  panels->onClose = [this] { list->windowWillClose(panels->listPanel(), app::CloseReason::SelfWindowWillClose); };
  auto& services = platform::sim::simUiServices(desk());
  open();
  list->closeWindowList();
  rt.advance(1.0);
  rt.drain();
  ASSERT_TRUE(panels->panel().hasPictureDrawnAhead());
  const std::size_t drawn = services.pictureCanvasesAsked();
  list->windowListMayShowChange();
  rt.advance(1.0);
  rt.drain();
  EXPECT_EQ(services.pictureCanvasesAsked(), drawn) << "nothing changed: the kept picture stands";
  EXPECT_TRUE(panels->panel().hasPictureDrawnAhead());

  desk().setWindowTitle(numberOf("Notes"), "Notes renamed");
  list->windowListMayShowChange();
  rt.advance(1.0);
  rt.drain();
  EXPECT_EQ(services.pictureCanvasesAsked(), drawn + 1) << "drawn again with the new title";
  ASSERT_TRUE(panels->panel().hasPictureDrawnAhead());
  const std::size_t given = services.givenOwnWindowPictures().size();
  open();
  ASSERT_TRUE(panels->panel().isVisible());
  ASSERT_GT(services.givenOwnWindowPictures().size(), given);
  EXPECT_EQ(services.pictureCanvasesAsked(), drawn + 1) << "the opening shows the picture drawn ahead";
  const QImage picture = services.givenOwnWindowPictures().back().picture;
  QCoreApplication::processEvents();
  EXPECT_TRUE(rowsArea(picture) == rowsArea(panels->panel().grab().toImage()))
      << "the rows as the panel draws them now";
  list->closeWindowList();
  rt.drain();
}

TEST_F(ListPanelUiTest, WithoutACompositingManagerThePanelIsOpaqueInTheColoursItShowsSeeThrough) {
  store->set("TagWindowListDisplayPosition", PlistValue::integer(3));
  start();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  auto& services = platform::sim::simUiServices(desk());
  const auto backingAt = [&] {
    ui::WLPanelView& view = panels->panelView();
    const QImage image = view.grab().toImage();
    const auto& g = panels->geometry();
    const auto& l = panels->layout();
    return image.pixelColor(qRound(l.imageView.origin.x + 2), qRound(g.panelHeight - l.imageView.midY() - 1));
  };
  // The server shows a see-through window without a compositing manager as its premultiplied
  // colours over black: the opaque panel paints exactly those.
  for (const std::int32_t type : {0, 3}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    store->set("TagWindowListAppearance", PlistValue::integer(type));
    services.setTranslucentWindowsAvailable(true);
    rt.drain();
    open();
    QWidget& panel = *panels->panelView().window();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(panels->panelView().testAttribute(Qt::WA_OpaquePaintEvent))
        << "see-through, it lets the clear through";
    const QColor seeThrough = backingAt();
    ASSERT_LT(seeThrough.alpha(), 255);
    const QRgb shown = qPremultiply(seeThrough.rgba());
    services.setTranslucentWindowsAvailable(false);
    open();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.testAttribute(Qt::WA_TranslucentBackground));
    // Opaque, the view paints every pixel of the window itself, so the window's own background
    // is not filled beneath it (in the picture for the map either): drawn over anything without
    // it, the panel looks the same.
    EXPECT_TRUE(panels->panelView().testAttribute(Qt::WA_OpaquePaintEvent));
    QImage over(panel.size(), QImage::Format_RGB32);
    over.fill(Qt::magenta);
    panel.render(&over, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(over == panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QColor opaque = backingAt();
    EXPECT_EQ(opaque.alpha(), 255);
    EXPECT_NEAR(opaque.red(), qRed(shown), 1);
    EXPECT_NEAR(opaque.green(), qGreen(shown), 1);
    EXPECT_NEAR(opaque.blue(), qBlue(shown), 1);
  }
  // A compositing manager started since: the next opening is see-through again.
  services.setTranslucentWindowsAvailable(true);
  open();
  EXPECT_TRUE(panels->panelView().window()->testAttribute(Qt::WA_TranslucentBackground));
}

// A list opened to stay (from the menu, or by the corner that drives it) comes up with its first
// responder drawn: the picture its window maps with shows the search field, its focus bar and ring
// as the key panel then draws them (the caret aside, which blinks), both the picture drawn for the
// opening and the one drawn ahead while the list was closed; with the panel as the first
// responder, the field shows neither.
TEST_F(ListPanelUiTest, AListOpenedToStayMapsWithItsFirstRespondersFocusDrawn) {
  start();
  // As the program wires it: the close runs the list's tear-down, which draws the closed list ahead.
  panels->onClose = [this] { list->windowWillClose(panels->listPanel(), app::CloseReason::SelfWindowWillClose); };
  auto& services = platform::sim::simUiServices(desk());
  ui::WLPanelView& v = panels->panelView();
  const auto inPanel = [&](const QWidget* w, const QRect& r) {
    return QRect(w->mapTo(&panels->panel(), r.topLeft()), r.size());
  };
  // The field and its bar, the caret painted over.
  const auto fieldArea = [&](QImage image) {
    const QRect caret =
        inPanel(v.windowListSearchField, v.windowListSearchField->inputMethodQuery(Qt::ImCursorRectangle).toRect());
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&image).fillRect(caret.adjusted(-2, 0, 2, 0), Qt::magenta);
    return image.copy(inPanel(v.windowListSearchField, v.windowListSearchField->rect())
                          .united(inPanel(v.windowListSearchFieldFocusBar, v.windowListSearchFieldFocusBar->rect())));
  };
  const std::pair<const char*, window_list::ListSender> openers[] = {
      {"from the menu", window_list::ListSender::menuItem()},
      {"from the corner", window_list::ListSender::corner(window_list::HotCornerSender::HotCorner)}};
  for (const auto& [opener, sender] : openers)
    for (const bool searchField : {true, false}) {
      store->set("FlagWindowListSearchFieldFirstResponder", PlistValue::boolean(searchField));
      rt.drain();
      for (const bool ahead : {false, true}) {
        SCOPED_TRACE(std::string(opener) + (searchField ? ", the search field first" : ", the panel first") +
                     (ahead ? ", drawn ahead" : ", drawn for the opening"));
        if (ahead) {
          list->closeWindowList();
          rt.advance(1.0);
          rt.drain();
          ASSERT_TRUE(panels->panel().hasPictureDrawnAhead());
        }
        const std::size_t before = services.givenOwnWindowPictures().size();
        open(sender);
        ASSERT_TRUE(panels->panel().isVisible());
        ASSERT_GT(services.givenOwnWindowPictures().size(), before);
        const QImage picture = services.givenOwnWindowPictures().back().picture;
        ASSERT_FALSE(picture.isNull());
        // The key panel's own frame.
        QApplication::setActiveWindow(&panels->panel());
        QCoreApplication::processEvents();
        ASSERT_TRUE(panels->panel().isActiveWindow());
        EXPECT_EQ(v.windowListSearchField->hasFocus(), searchField);
        EXPECT_EQ(v.windowListSearchFieldFocusBar->barFrame().height() > 0, searchField);
        EXPECT_TRUE(fieldArea(picture) == fieldArea(panels->panel().grab().toImage()));
      }
    }
  list->closeWindowList();
  rt.drain();
}
