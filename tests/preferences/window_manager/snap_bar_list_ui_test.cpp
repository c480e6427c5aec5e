// The snap-bar list editor offscreen on the settings application's shell, with the operation icons
// of the settings bundle: opening hides what it cannot show without rewriting the list, numbering
// follows the merge switch, adding goes to the selection or the end, the add menu's alternates
// follow the held keys, and the edits (drop, remove, duplicate, moves) undo and redo step by step.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "core/operations/operation_catalogue.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/window_manager/snap_bar_button.h"
#include "preferences/window_manager/snap_bar_list_popover.h"
#include "preferences/window_manager/window_snap_assign_list.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "tests/support/fake_platform.h"
#include "ui/operations_menu_keys.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using preferences::PWOWindowSnapBarListViewController;
using Move = PWOWindowSnapBarListViewController::Move;

constexpr const char* kSnapBarListTestKey = "WindowOperationWindowSnapCtlLeftEdgeSnapBarList";

PlistArray snapBarListTestList(std::initializer_list<std::int64_t> values) {
  PlistArray list;
  for (std::int64_t v : values) list.push_back(PlistValue::integer(v));
  return list;
}

class SnapBarListTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    fake.systemInfo.path = ZENTILE_PREFS_APP_DIR;
    start();
  }
  // An editor of the Control left-edge list holding `list`.
  std::unique_ptr<PWOWindowSnapBarListViewController> open(std::initializer_list<std::int64_t> list) {
    if (list.size()) zentile->set(kSnapBarListTestKey, PlistValue::array(snapBarListTestList(list)));
    auto editor = std::make_unique<PWOWindowSnapBarListViewController>(*zentile);
    editor->keyString = kSnapBarListTestKey;
    editor->initialize();
    editor->resize(420, 300);
    editor->show();
    rt.drain();
    return editor;
  }
  std::vector<std::int64_t> tags(const PWOWindowSnapBarListViewController& e) const {
    std::vector<std::int64_t> out;
    for (const auto& row : e.rows()) out.push_back(row.tag);
    return out;
  }
  PlistValue stored() { return zentile->storedObject(kSnapBarListTestKey); }

  core_test::FakePlatform fake;
};

TEST_F(SnapBarListTest, OpeningHidesWhatItCannotShowAndWritesOnlyOnAnEdit) {
  auto editor = open({0, 101, 300, -1});
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{101, -1}));
  // Opening rewrites nothing: an entry briefly unnamed stays stored.
  EXPECT_EQ(stored(), PlistValue::array(snapBarListTestList({0, 101, 300, -1})));
  EXPECT_EQ(editor->undoManager().count(), 0);
  editor->addSnapBarItem(104);
  EXPECT_EQ(stored(), PlistValue::array(snapBarListTestList({101, -1, 104})));
  // Removing every row removes the key, so the empty default applies.
  editor->selectRows({0, 1, 2});
  editor->removeItem();
  EXPECT_TRUE(stored().isNone());
}

TEST_F(SnapBarListTest, TheMergeSwitchRenumbersWithoutSavingOrAnUndoStep) {
  auto editor = open({-1, 101, 101, -1, -1});
  auto indexes = [&] {
    std::vector<QString> out;
    for (const auto& row : editor->rows()) out.push_back(row.index + (row.indexDisabled ? "~" : ""));
    return out;
  };
  EXPECT_EQ(indexes(), (std::vector<QString>{"-", "1", "2", "-", "-"}));
  zentile->set("FlagWindowOperationWindowSnapBarMergeSame", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(indexes(), (std::vector<QString>{"-", "1", "~", "-", "-~"}));
  EXPECT_EQ(editor->undoManager().count(), 0);
  EXPECT_EQ(stored(), PlistValue::array(snapBarListTestList({-1, 101, 101, -1, -1})));
}

TEST_F(SnapBarListTest, AddingGoesToTheSelectedRowOrTheEnd) {
  struct Case {
    std::vector<int> selected;
    std::int64_t tag;
    std::vector<std::int64_t> after;
    int beeps;
  };
  const Case cases[] = {
      {{}, 104, {101, 102, 103, 104}, 0}, {{2}, 104, {101, 102, 104, 103}, 0},
      {{0}, -1, {-1, 101, 102, 103}, 0},  {{1}, 207, {101, 102, 103}, 1},  // a title but no icon
      {{1}, 0, {101, 102, 103}, 1},
  };
  for (const Case& c : cases) {
    auto editor = open({101, 102, 103});
    editor->selectRows(c.selected);
    const int before = beeps;
    editor->addSnapBarItem(c.tag);
    EXPECT_EQ(tags(*editor), c.after) << c.tag;
    EXPECT_EQ(beeps - before, c.beeps) << c.tag;
    EXPECT_EQ(editor->undoManager().count(), c.beeps ? 0 : 1) << c.tag;
  }
}

// The add menu opens at the button's right end near its bottom, moved up to stay above the
// screen's bottom margin and never above its top margin.
TEST(SnapBarAddMenuPlace, KeptBetweenTheMarginsOfTheArea) {
  const QRect area(0, 0, 1440, 900);
  struct Case {
    QPoint anchor;
    int menuHeight;
    QPoint at;
  };
  const Case cases[] = {
      {{300, 200}, 400, {300, 200}},
      {{300, 700}, 400, {300, 499}},  // bottom at 900 - 1
      {{300, 700}, 1000, {300, 11}},  // too tall: its top 11 under the area's top
  };
  for (const Case& c : cases)
    EXPECT_EQ(preferences::popUpMenuLocationAt(c.anchor, area, c.menuHeight, 11, 1), c.at) << c.menuHeight;
}

// A right click chooses an item and leaves the menu open for the next one.
TEST_F(SnapBarListTest, ARightClickInTheAddMenuAddsAndKeepsItOpen) {
  auto editor = open({});
  std::unique_ptr<QMenu> menu = editor->makeAddMenu();
  menu->popup(QPoint(0, 0));
  rt.drain();
  QAction* maximize = nullptr;
  for (QAction* a : menu->actions())
    if (a->data().toLongLong() == 101) maximize = a;
  ASSERT_NE(maximize, nullptr);
  const QPoint at = menu->actionGeometry(maximize).center();
  QTest::mouseClick(menu.get(), Qt::RightButton, {}, at);
  QTest::mouseClick(menu.get(), Qt::RightButton, {}, at);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{101, 101}));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(editor->undoManager().count(), 2);
}

TEST_F(SnapBarListTest, TheAddMenusAlternatesFollowTheHeldKeys) {
  auto editor = open({});
  std::unique_ptr<QMenu> menu = editor->makeAddMenu();
  auto shown = [&](Qt::KeyboardModifiers held) {
    ui::showOperationMenuAlternates(*menu, held);
    std::vector<std::int64_t> out;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) out.push_back(a->data().toLongLong());
    return out;
  };
  const std::vector<std::int64_t> plain = shown(Qt::NoModifier);
  ASSERT_EQ(plain.size(), 3u + 4 + 4 + 5 + 5 + 5 + 9 + 2);
  EXPECT_EQ(std::vector<std::int64_t>(plain.begin(), plain.begin() + 4),
            (std::vector<std::int64_t>{101, 177, 102, 103}));
  EXPECT_EQ(plain.back(), -1);
  EXPECT_EQ(plain[plain.size() - 2], 128);
  // Option: the move forms of groups 2 to 6; group 1 and the moves of group 7 stay.
  const std::vector<std::int64_t> option = shown(Qt::AltModifier);
  EXPECT_EQ(std::vector<std::int64_t>(option.begin(), option.begin() + 5),
            (std::vector<std::int64_t>{101, 177, 102, 130, 131}));
  EXPECT_EQ(option[3 + 4 + 4 + 5 + 5 + 4], 174);
  EXPECT_EQ(option[3 + 4 + 4 + 5 + 5 + 5], 129);
  // Command (Qt's Meta): the proportional forms, maximize and maximize slim included.
  const std::vector<std::int64_t> command = shown(Qt::MetaModifier);
  EXPECT_EQ(std::vector<std::int64_t>(command.begin(), command.begin() + 4),
            (std::vector<std::int64_t>{178, 179, 102, 180}));
  EXPECT_EQ(command[3 + 4 + 4 + 5 + 5 + 4], 202);
  for (QAction* a : menu->actions()) {
    if (a->data().toLongLong() == 180) {
      EXPECT_TRUE(a->text().endsWith(QStringLiteral(" ❖")));
    }
  }
  // Choosing an alternate adds it.
  for (QAction* a : menu->actions())
    if (a->data().toLongLong() == 131) a->trigger();
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{131}));
}

// Each edit is one step; undo brings back rows, selection and scroll position, and saves the list.
TEST_F(SnapBarListTest, EditsUndoAndRedoStepByStep) {
  auto editor = open({101, 102, 103, 104, 105, 106});
  struct Step {
    std::function<void()> edit;
    std::vector<std::int64_t> tags;
    std::vector<int> selected;
  };
  const std::vector<Step> steps = {
      // Rows 1 and 3 dropped above row 5 give 0, 2, 4, 1, 3, 5 and stay selected.
      {[&] {
         editor->selectRows({1, 3});
         editor->dropRows({1, 3}, 5);
       },
       {101, 103, 105, 102, 104, 106},
       {3, 4}},
      // Removing rows 2 and 3 of six selects the new row 2, the former row 4.
      {[&] {
         editor->selectRows({2, 3});
         editor->removeItem();
       },
       {101, 103, 104, 106},
       {2}},
      // The duplicate follows its row; the selection stays on its row.
      {[&] { editor->duplicateItem(1); }, {101, 103, 103, 104, 106}, {3}},
      // Up from the top wraps to the bottom on a click.
      {[&] {
         editor->selectRows({0});
         editor->upDownItem(Move::Up);
       },
       {103, 103, 104, 106, 101},
       {4}},
  };
  std::vector<std::vector<std::int64_t>> states = {tags(*editor)};
  std::vector<std::vector<int>> selections = {{}};
  for (const Step& s : steps) {
    s.edit();
    EXPECT_EQ(tags(*editor), s.tags);
    EXPECT_EQ(editor->selectedRows(), s.selected);
    PlistArray list;
    for (std::int64_t t : s.tags) list.push_back(PlistValue::integer(t));
    EXPECT_EQ(stored(), PlistValue::array(list)) << "saved at once";
    states.push_back(tags(*editor));
    selections.push_back(editor->selectedRows());
  }
  ASSERT_EQ(editor->undoManager().count(), 4);
  // The undo context is the selection just before each edit.
  const std::vector<std::vector<int>> before = {{1, 3}, {2, 3}, {2}, {0}};
  for (int i = 3; i >= 0; --i) {
    editor->undoManager().undo();
    EXPECT_EQ(tags(*editor), states[static_cast<std::size_t>(i)]) << "undo to " << i;
    EXPECT_EQ(editor->selectedRows(), before[static_cast<std::size_t>(i)]) << "undo to " << i;
    PlistArray list;
    for (std::int64_t t : states[static_cast<std::size_t>(i)]) list.push_back(PlistValue::integer(t));
    EXPECT_EQ(zentile->value(kSnapBarListTestKey), PlistValue::array(list)) << "saved at undo " << i;
  }
  // A redo brings back the selection the state had when it was undone.
  for (int i = 1; i <= 4; ++i) {
    editor->undoManager().redo();
    EXPECT_EQ(tags(*editor), states[static_cast<std::size_t>(i)]) << "redo to " << i;
    EXPECT_EQ(editor->selectedRows(), i < 4 ? before[static_cast<std::size_t>(i)] : selections[4]) << "redo to " << i;
  }
}

TEST_F(SnapBarListTest, MovesWrapOnAClickButNotWhileHeldAndNeedOneRow) {
  auto editor = open({101, 102, 103});
  auto* up = editor->upButton;
  editor->selectRows({1});
  editor->upDownItem(Move::Up, false, up);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{102, 101, 103}));
  editor->upDownItem(Move::Up, false, up);  // a click wraps
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{101, 103, 102}));
  editor->upDownItem(Move::Down, false, editor->downButton);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{102, 101, 103}));
  // Held: the first repeat may wrap, the later ones stop at the end.
  editor->upDownItem(Move::Up, true, up);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{101, 103, 102}));
  editor->upDownItem(Move::Up, true, up);
  editor->upDownItem(Move::Up, true, up);
  editor->upDownItem(Move::Up, true, up);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{102, 101, 103}));
  const int steps = editor->undoManager().count();
  // A right click on down takes the first row to the end; at the end it changes nothing.
  editor->selectRows({0});
  editor->upDownItem(Move::Bottom);
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{101, 103, 102}));
  editor->upDownItem(Move::Bottom);
  EXPECT_EQ(editor->undoManager().count(), steps + 1);
  // Two rows selected: the buttons go off and it beeps.
  editor->selectRows({0, 1});
  const int before = beeps;
  editor->upDownItem(Move::Up);
  EXPECT_EQ(beeps, before + 1);
  EXPECT_FALSE(editor->upButton->isEnabled());
  EXPECT_FALSE(editor->downButton->rightMouseClickEnable());
  // A stale row to duplicate beeps.
  editor->duplicateItem(7);
  EXPECT_EQ(beeps, before + 2);
}

TEST_F(SnapBarListTest, APresetAddedFromTheSheetGetsTheFreeIdentifierOnce) {
  auto preset = [](const char* title, std::int64_t id) {
    PlistDictionary d{{"title", PlistValue::string(title)}, {"modeType", PlistValue::integer(0)}};
    if (id) d["presetAllID"] = PlistValue::integer(id);
    return PlistValue::dictionary(d);
  };
  zentile->set(
      "WindowOperationPresetDict",
      PlistValue::dictionary(
          {{"all", PlistValue::array({preset("One", 1), preset("Two", 2), preset("New", 0), preset("Four", 4)})}}));
  zentile->set("WindowOperationWindowSnapTopEdge", PlistValue::integer32(500));
  auto sheet = std::make_unique<preferences::PWOWindowSnapAssignListViewController>();
  rt.drain();
  sheet->show();
  sheet->showSnapBarListPopover(3);
  PWOWindowSnapBarListViewController* editor = sheet->snapBarListPopover();
  ASSERT_NE(editor, nullptr);
  editor->addSnapBarPresetItem(2);
  editor->addSnapBarPresetItem(2);
  rt.drain();
  EXPECT_EQ(tags(*editor), (std::vector<std::int64_t>{10000003, 10000003}));
  const PlistDictionary dict = zentile->dictionaryForKey("WindowOperationPresetDict");
  EXPECT_EQ(dict.at("all").toArray()[2].toDictionary().at("presetAllID").toInt(), 3);
  EXPECT_EQ(center.postsNamed("ZentilePreferences.performSelectorInWindowOperationController").size(), 1u);
  EXPECT_EQ(zentile->value("WindowOperationWindowSnapTopEdgeSnapBarList"),
            PlistValue::array(snapBarListTestList({10000003, 10000003})));
  // The button pictures the bar: two preset icons.
  ASSERT_EQ(sheet->snapBarButton(3)->items().size(), 2u);
  EXPECT_EQ(sheet->snapBarButton(3)->items()[0].tooltip, "New");
  EXPECT_TRUE(sheet->snapBarButton(3)->isChecked());
  // The layout section edits the top edge's setting.
  EXPECT_EQ(editor->layoutKey(), "TagWindowOperationWindowSnapBarTopEdgeLayout");
  EXPECT_EQ(editor->windowOperationWindowSnapView->resizeRepositionNumber(), 10000003u);
}

TEST_F(SnapBarListTest, TheButtonDrawsItsIconsAndTurnsThemLightWhenChecked) {
  preferences::PWOWSBarButton button(1);
  button.resize(124, 22);
  button.show();
  button.setSnapBarList(snapBarListTestList({103, -1, 104}));
  ASSERT_EQ(button.items().size(), 3u);
  const int rebuilds = button.rebuildCount();
  button.setSnapBarList(snapBarListTestList({103, -1, 104}));
  EXPECT_EQ(button.rebuildCount(), rebuilds) << "an equal list does not rebuild";
  auto inkOf = [&](bool checked) {
    button.setChecked(checked);
    const QImage shot = button.grab().toImage();
    // The brightest pixel inside the first icon's box.
    int best = 0;
    for (int y = 4; y < 19; ++y)
      for (int x = 15; x < 34; ++x) best = std::max(best, qGray(shot.pixel(x, y)));
    return best;
  };
  const int normal = inkOf(false);
  const int light = inkOf(true);
  EXPECT_EQ(button.backgroundStyle(), 1);
  EXPECT_GT(light, normal) << "a checked button's icons are white";
}

}  // namespace
