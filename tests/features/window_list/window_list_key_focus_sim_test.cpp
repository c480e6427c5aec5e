// The open list and the previous-window switcher keep the keyboard, through the real controller in
// the real application delegate on the simulated desktop: a panel that lost it takes it back 50 ms
// later (150 ms while Zentile is the active application), at most once in half a second and
// afresh after each showing; a modal window of Zentile's closes it instead; the warp control and
// the favourite-item editor raised over the list (or a sheet on it) keep the keys. Back with the
// keys after the first time, a hot-key list switches when its modifiers were let go meanwhile.
#include <gtest/gtest.h>

#include <QDialog>

#include "tests/features/window_list/window_list_controller_sim_fixture.h"

namespace {

using namespace window_list_controller_tests;

// A window of Zentile's with a level and a sheet, as the favourite-item editor is.
class SheetPanel final : public app_test::StubPanel {
 public:
  int level() const override { return windowLevel; }
  core::OwnWindow* attachedSheet() const override { return sheet; }
  int windowLevel = 0;
  core::OwnWindow* sheet = nullptr;
};

class EditorMenuBar final : public app::NullMenuBarController, public window_list::FavoriteEditorWindow {
 public:
  core::OwnWindow* editFavoriteMenuBarItemPanel() const override { return editor; }
  core::OwnWindow* editor = nullptr;
};

class ShownWarp final : public app::NullWarpMouseCursorController, public controls::PointerWarp {
 public:
  core::OwnWindow* warpMouseCursorPanel() const override { return panel; }
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const override {
    return std::nullopt;
  }
  core::OwnWindow* panel = nullptr;
};

class WindowListKeyFocusSimTest : public WindowListControllerSimTest {
 protected:
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = WindowListControllerSimTest::controllers();
    c.menuBarController = &menuBar;
    c.warpMouseCursorController = &warp;
    return c;
  }
  void wireList() override {
    list->setFavoriteEditorWindow(&menuBar);
    list->setPointerWarp(&warp);
  }
  // Opens the list from the status menu, or the switcher as a corner opens it.
  ClosingListPanel& open(bool switcher) {
    if (switcher)
      list->showWindowListPreviousWindow(
          window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
    else list->openWindowList(true);
    rt.drain();
    ClosingListPanel& panel = switcher ? panels.previous : panels.panel;
    panel.madeKey = 0;
    return panel;
  }
  // Another window takes the keyboard from `panel`.
  void loseKey(ClosingListPanel& panel) {
    panel.key = false;
    panels.keyStatus(panel, false);
  }
  void settle(double seconds) {
    rt.advance(seconds);
    rt.drain();
  }

  EditorMenuBar menuBar;
  ShownWarp warp;
};

TEST_F(WindowListKeyFocusSimTest, APanelThatLostTheKeyboardTakesItBackUnlessZentileKeepsItElsewhere) {
  start();
  panels.shows = true;
  ASSERT_TRUE(panels.keyStatus) << "the panels tell the controller of key changes";
  const int editorApp = desk().appByName("Editor")->pid;
  SheetPanel editor, sheet, sheetOnSheet;
  app_test::StubPanel warpPanel;
  editor.sheet = &sheet;
  sheet.sheet = &sheetOnSheet;
  menuBar.editor = &editor;
  warp.panel = &warpPanel;

  enum class Other { None, Modal, Warp, Editor, EditorSheet, EditorSheetOnSheet, EditorBelowList, KeyAgain };
  enum class Then { TakesBack, Stays, Closes };
  struct Case {
    const char* name;
    bool switcher;
    bool zentileActive;  // the wait is 0.15 s then, else 0.05 s
    Other other;
    Then then;
  };
  // clang-format off
  const Case cases[] = {
    {"another application took it",                false, false, Other::None,               Then::TakesBack},
    {"a window of Zentile's took it",              false, true,  Other::None,               Then::TakesBack},
    {"the switcher, from another application",     true,  false, Other::None,               Then::TakesBack},
    {"the switcher, from Zentile",                 true,  true,  Other::None,               Then::TakesBack},
    {"a modal window closes the list",             false, true,  Other::Modal,              Then::Closes},
    {"a modal window closes the switcher",         true,  true,  Other::Modal,              Then::Closes},
    {"the warp control keeps the keys",            false, true,  Other::Warp,               Then::Stays},
    {"the warp control over the switcher",         true,  true,  Other::Warp,               Then::Stays},
    {"the raised favourite editor keeps them",     false, true,  Other::Editor,             Then::Stays},
    {"so does its sheet",                          false, true,  Other::EditorSheet,        Then::Stays},
    {"and the sheet on that sheet",                false, true,  Other::EditorSheetOnSheet, Then::Stays},
    {"the editor below the list does not",         false, true,  Other::EditorBelowList,    Then::TakesBack},
    {"the editor holds nothing from the switcher", true,  true,  Other::Editor,             Then::TakesBack},
    {"key again before the check",                 false, false, Other::KeyAgain,           Then::Stays},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosingListPanel& panel = open(c.switcher);
    ASSERT_TRUE(panel.visible);
    ASSERT_TRUE(model->runningOpenWindowList.load());
    if (c.zentileActive) platform::workspace().activate(model->orvanPID.load(), false);
    else platform::workspace().activate(editorApp, false);
    rt.drain();
    std::unique_ptr<QDialog> modal;
    if (c.other == Other::Modal) {
      modal = std::make_unique<QDialog>();
      modal->setModal(true);
      modal->show();
    }
    warpPanel.visible = c.other == Other::Warp;
    const bool editorUp = c.other == Other::Editor || c.other == Other::EditorSheet ||
                          c.other == Other::EditorSheetOnSheet || c.other == Other::EditorBelowList;
    editor.visible = editorUp;
    editor.windowLevel = c.other == Other::EditorBelowList ? 8 : 29;
    editor.key = c.other == Other::Editor || c.other == Other::EditorBelowList;
    sheet.visible = sheet.key = c.other == Other::EditorSheet;
    sheetOnSheet.visible = sheetOnSheet.key = c.other == Other::EditorSheetOnSheet;

    loseKey(panel);
    const double wait = c.zentileActive ? 0.15 : 0.05;
    settle(wait - 0.01);
    EXPECT_EQ(panel.madeKey, 0) << "not before the wait";
    EXPECT_TRUE(panel.visible);
    if (c.other == Other::KeyAgain) panel.key = true;
    settle(0.02);
    EXPECT_EQ(panel.madeKey, c.then == Then::TakesBack ? 1 : 0);
    EXPECT_EQ(panel.visible, c.then != Then::Closes);
    EXPECT_EQ(model->runningOpenWindowList.load(), c.then != Then::Closes);
    EXPECT_EQ(list->windowListMakeKeyDate().has_value(), c.then == Then::TakesBack);
    settle(0.5);
    EXPECT_LE(panel.madeKey, 1) << "one check per loss";

    modal.reset();
    warpPanel.visible = editor.visible = sheet.visible = sheetOnSheet.visible = false;
    if (panel.visible) panel.close();
    rt.drain();
    ASSERT_FALSE(model->runningOpenWindowList.load());
  }
}

TEST_F(WindowListKeyFocusSimTest, AWindowFightingForTheKeyboardGetsItBackAtMostTwiceASecond) {
  start();
  panels.shows = true;
  ClosingListPanel& panel = open(false);
  ASSERT_TRUE(panel.visible);
  platform::workspace().activate(desk().appByName("Editor")->pid, false);
  rt.drain();
  loseKey(panel);
  settle(0.06);
  ASSERT_EQ(panel.madeKey, 1);
  // Taken again 0.1 s later: left alone, the last take-back was 0.16 s ago at the check.
  settle(0.1);
  loseKey(panel);
  settle(0.06);
  EXPECT_EQ(panel.madeKey, 1);
  // Half a second after the take-back it comes back again.
  settle(0.3);
  loseKey(panel);
  settle(0.06);
  EXPECT_EQ(panel.madeKey, 2);
  // Shown afresh, the list takes its keys back at once whatever the last take-back was.
  panel.close();
  rt.drain();
  open(false);
  loseKey(panel);
  settle(0.06);
  EXPECT_EQ(panel.madeKey, 1) << "an opening forgets the last take-back";
  panel.close();
  rt.drain();
}

// The focus a showing asks for can lose against one given later at a later time (on X11 the
// toolkit asks at the time of the last event it heard): a list shown without the keyboard takes it a
// moment later, once; a showing that made it key asks for nothing more.
TEST_F(WindowListKeyFocusSimTest, AListWhoseShowingDidNotMakeItKeyTakesTheKeyboardAMomentLater) {
  start();
  panels.shows = true;
  panels.showsKey = false;
  ClosingListPanel& panel = open(false);
  ASSERT_TRUE(panel.visible);
  settle(0.2);
  EXPECT_EQ(panel.madeKey, 1) << "given the keyboard it was shown for";
  EXPECT_TRUE(list->windowListMakeKeyDate().has_value());
  settle(1.0);
  EXPECT_EQ(panel.madeKey, 1) << "once";
  panel.close();
  rt.drain();

  panels.showsKey = true;
  ClosingListPanel& again = open(false);
  settle(1.0);
  EXPECT_EQ(again.madeKey, 0);
  again.close();
  rt.drain();
}

// A loss within the half second after a take-back is answered once that half second is over; a
// window asking for the keyboard every 0.1 s gets it for a moment, and back at most twice a second;
// a loss still waiting when the list closes, or opens afresh, is not answered.
TEST_F(WindowListKeyFocusSimTest, ALossWithinTheQuietTimeIsAnsweredOnceItIsOver) {
  start();
  panels.shows = true;
  ClosingListPanel& panel = open(false);
  platform::workspace().activate(desk().appByName("Editor")->pid, false);
  rt.drain();
  panel.key = true;
  loseKey(panel);
  settle(0.06);
  ASSERT_EQ(panel.madeKey, 1);
  const double tookBack = rt.uptime() - 0.01;
  panel.key = true;
  // Again 0.3 s after the first: left for now, answered at the end of the quiet time.
  settle(0.24);
  loseKey(panel);
  settle(0.06);
  EXPECT_EQ(panel.madeKey, 1) << "not within the quiet time";
  settle(tookBack + 0.49 - rt.uptime());
  EXPECT_EQ(panel.madeKey, 1);
  settle(0.02);
  EXPECT_EQ(panel.madeKey, 2) << "answered as the quiet time ends";
  settle(1.0);
  EXPECT_EQ(panel.madeKey, 2) << "once";

  // Asked for every 0.1 s for three seconds: back with the list each half second, never sooner.
  panel.madeKey = 0;
  panel.key = true;
  std::vector<double> answers;
  for (int tick = 0; tick < 30; ++tick) {
    const int before = panel.madeKey;
    if (panel.key) loseKey(panel);
    settle(0.1);
    if (panel.madeKey > before) {
      answers.push_back(rt.uptime());
      panel.key = true;
    }
  }
  ASSERT_GE(answers.size(), 5u) << "the window never wins the keys for good";
  EXPECT_LE(answers.size(), 6u) << "at most twice a second";
  for (std::size_t i = 1; i < answers.size(); ++i) {
    EXPECT_GE(answers[i] - answers[i - 1], 0.5 - 1e-9) << i;
    EXPECT_LE(answers[i] - answers[i - 1], 0.61) << i;
  }

  // A loss waiting when the list closes and opens afresh is dropped with that showing.
  settle(0.3);
  loseKey(panel);
  settle(0.06);
  panel.close();
  rt.drain();
  ClosingListPanel& again = open(false);
  again.key = true;
  settle(0.6);
  EXPECT_EQ(again.madeKey, 0) << "nothing left of the last showing";
  again.close();
  rt.drain();
}

TEST_F(WindowListKeyFocusSimTest, BackWithTheKeysAHotKeyListSwitchesWhenItsModifiersWereLetGoMeanwhile) {
  store->set("FlagWindowListDelay", PlistValue::boolean(false));
  start();
  panels.shows = true;
  panels.showsKey = false;  // its first key status comes below, once the modifiers are up
  events().injectFlags(platform::kModifierOption);
  ASSERT_TRUE(hotKeys().press(kList));
  rt.drain();
  ASSERT_TRUE(panels.panel.visible);
  // The modifiers go up while a menu over the list has the keys: the list does not hear it.
  model->runningShowPopupContextMenu = true;
  events().injectFlags(0);
  rt.drain();
  model->runningShowPopupContextMenu = false;
  ASSERT_TRUE(panels.panel.visible);
  // The first key status after the opening is no return to it.
  panels.panel.key = true;
  panels.keyStatus(panels.panel, true);
  settle(0.3);
  EXPECT_TRUE(panels.panel.visible);
  // Back with the keys later: the list sees the modifiers up and switches.
  panels.panel.key = false;
  panels.keyStatus(panels.panel, false);
  panels.panel.key = true;
  panels.keyStatus(panels.panel, true);
  settle(0.1);
  EXPECT_TRUE(panels.panel.visible) << "the check waits 0.2 s";
  settle(0.15);
  EXPECT_FALSE(panels.panel.visible);
  EXPECT_FALSE(model->runningOpenWindowList.load());
  hotKeys().release(kList);
}

}  // namespace
