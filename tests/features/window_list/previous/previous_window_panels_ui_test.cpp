// The thumbnail switcher's real panels on the simulated desktop: the panel and its count strip
// centred at the bottom of the main screen, shown before the picture; the picture captured off the
// main thread, kept in its candidate's record and shown only while that candidate is selected, and
// shown again at once when the selection comes back; the refresh reads a changed title again.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "features/window_list/panel/list_panel.h"
#include "features/window_list/previous/previous_window_panels.h"
#include "features/window_list/window_list_controller.h"
#include "tests/features/window_list/window_list_ui_fixture.h"
#include "ui/previous_window_view.h"

namespace {

class PreviousWindowPanelsUiTest : public window_list_test::WindowListUiTest {
 protected:
  void SetUp() override {
    WindowListUiTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
  }
  void start() {
    makeListOnPanels();
    panels->previousWindowPanels().onClose = [this] {
      list->windowWillClose(panels->previousWindowPanel(), app::CloseReason::SelfWindowWillClose);
    };
    launch();
    for (const char* app : {"Viewer", "Editor"}) {
      desk().activateApp(desk().appByName(app)->pid);
      rt.advance(0.5);
      rt.drain();
    }
    rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  }
  void captureArrives() {
    rt.runBackground();
    rt.drain();
  }
  window_list::PreviousWindowPanels& switcher() { return panels->previousWindowPanels(); }
};

TEST_F(PreviousWindowPanelsUiTest, ThePanelShowsAtTheBottomBeforeItsPictureWhichFollowsTheSelection) {
  start();
  list->showWindowListPreviousWindow(
      window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
  rt.drain();
  ASSERT_TRUE(panels->previousWindowPanel()->isVisible());
  const auto candidates = list->previousWindowCandidates();
  ASSERT_EQ(candidates.size(), 2u) << "every window but the active one";
  EXPECT_FALSE(switcher().showsImage()) << "the panel is up before its picture";

  // Centred on the main screen's visible frame, the strip 2G above its bottom, the panel G above
  // the strip.
  const auto screen = *platform::screens().mainScreen();
  const platform::Rect strip = switcher().stripFrame(), panel = switcher().panelFrame();
  const double middle = screen.visibleFrame.origin.x + screen.visibleFrame.size.width / 2;
  EXPECT_EQ(strip.size.width, 2 * 16 + 12);
  EXPECT_EQ(strip.origin.y, screen.visibleFrame.origin.y + 10);
  EXPECT_NEAR(strip.origin.x + strip.size.width / 2, middle, 1);
  EXPECT_NEAR(panel.origin.x + panel.size.width / 2, middle, 1);
  EXPECT_EQ(panel.origin.y, strip.origin.y + 20 + 5);

  // Stepped before the first picture arrived: the pictures of both come, the panel shows the
  // selected one's, and stepping back shows the first one's at once from its record.
  list->selectNextWindowListPreviousWindow(0);
  EXPECT_FALSE(switcher().showsImage());
  captureArrives();
  EXPECT_TRUE(switcher().showsImage());
  std::size_t pictures = 0;
  for (const auto& item : list->previousWindowCandidateList().items)
    if (item.dict && !item.dict->image.isNull()) ++pictures;
  EXPECT_EQ(pictures, 2u) << "both candidates keep their picture";
  list->selectNextWindowListPreviousWindow(-1);
  EXPECT_TRUE(switcher().showsImage()) << "the kept picture shows without a new capture";

  if (const char* shot = std::getenv("ZENTILE_PREVIOUS_WINDOW_SHOT"))
    switcher().panelWidget()->grab().save(QString::fromUtf8(shot));

  // Escape closes the switcher: its records and panels go.
  EXPECT_TRUE(list->windowListPreviousWindowKeyDown(platform::Event::keyboard(53, true, 0)));
  EXPECT_FALSE(panels->previousWindowPanel()->isVisible());
  EXPECT_FALSE(model->runningOpenWindowList.load());
  EXPECT_TRUE(list->previousWindowCandidates().empty());
}

// With titles on, each refresh tick reads the selected window's title again; a new one shows under
// the refreshed picture.
TEST_F(PreviousWindowPanelsUiTest, TheRefreshShowsTheSelectedWindowsNewTitle) {
  store->set("FlagWindowListPreviousWindowShowTitle", platform::PlistValue::boolean(true));
  start();
  list->showWindowListPreviousWindow(
      window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
  rt.drain();
  captureArrives();
  auto* view = switcher().panelWidget()->findChild<ui::PreviousWindowView*>();
  ASSERT_NE(view, nullptr);
  const auto shownTitle = [view] { return view->rootLayer().find("previousTitle")->text().toStdString(); };
  const std::string before = shownTitle();
  platform::WindowNumber number = 0;
  for (const auto& w : desk().stack())
    if (!w.title.empty() && before.find(w.title) != std::string::npos) number = w.number;
  ASSERT_NE(number, 0u) << before;

  desk().editWindow(number, [](platform::sim::Window& w) { w.title += " (edited)"; });
  rt.advance(0.5);
  rt.drain();
  captureArrives();
  EXPECT_EQ(shownTitle(), before) << "not before the next tick";
  rt.advance(0.7);  // the tick, within its tolerance
  rt.drain();
  captureArrives();
  EXPECT_NE(shownTitle().find("(edited)"), std::string::npos) << shownTitle();
  EXPECT_NE(list->previousWindowCandidates()[0].title.find("(edited)"), std::string::npos);
  EXPECT_TRUE(list->windowListPreviousWindowKeyDown(platform::Event::keyboard(53, true, 0)));
}

}  // namespace
