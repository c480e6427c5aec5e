// The list conditions offscreen: the order items repaired and written back at load, their show
// switches (the last one stays on), moves (wrapping once while held, a right click to the end) and
// defaults; invalid stored conditions rewritten; the chosen desktop's label; the filters keeping one
// segment at most; and an alternative hot key's popover editing its own set only while its switch
// is on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "core/localization.h"
#include "preferences/window_list/wl_alternative_hot_key.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "preferences/window_list/wl_conditions_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using preferences::PWLListConditionsViewController;

PlistValue conditionsOrderList(const std::vector<std::pair<int, bool>>& entries) {
  PlistArray array;
  for (const auto& e : entries)
    array.push_back(
        PlistValue::dictionary({{"itemTag", PlistValue::integer(e.first)}, {"show", PlistValue::boolean(e.second)}}));
  return PlistValue::array(std::move(array));
}

class WLConditionsPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void TearDown() override {
    page_.reset();
    PreferencesAppTest::TearDown();
  }
  PWLListConditionsViewController& page() {
    page_ = std::make_unique<PWLListConditionsViewController>("List Conditions");
    page_->resize(640, 700);
    page_->show();
    rt.drain();
    return *page_;
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
  // The stored order items as (code, shown) pairs.
  std::vector<std::pair<int, bool>> storedOrder() const {
    std::vector<std::pair<int, bool>> out;
    for (const PlistValue& e : zentile->storedObject("WindowListOrderItemList").toArray())
      out.emplace_back(static_cast<int>(e["itemTag"].toInt()), e["show"].toBool());
    return out;
  }
  std::vector<std::int64_t> shownCodes() const {
    std::vector<std::int64_t> out;
    for (const auto& i : page_->windowListOrderItemArrayController->items) out.push_back(i.itemTag);
    return out;
  }
  void selectRow(int row) {
    auto* view = page_->windowListOrderItemListView;
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  int selectedRow() const {
    const auto rows = page_->windowListOrderItemListView->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
  std::unique_ptr<PWLListConditionsViewController> page_;
};

TEST_F(WLConditionsPaneTest, AStoredOrderListWithBadOrMissingCodesIsRepairedAndWrittenBackAtLoad) {
  struct Case {
    const char* what;
    PlistValue stored;
    std::vector<std::pair<int, bool>> written;
  } cases[] = {
      {"3 and 0",
       conditionsOrderList({{3, true}, {0, true}}),
       {{3, true}, {0, true}, {1, true}, {4, true}, {2, true}, {5, true}}},
      {"none shown",
       conditionsOrderList({{0, false}, {1, false}, {4, false}, {2, false}, {3, false}, {5, false}}),
       {{0, true}, {1, false}, {4, false}, {2, false}, {3, false}, {5, false}}},
      {"a repeated and an unknown code",
       conditionsOrderList({{1, true}, {1, false}, {8, true}}),
       {{1, true}, {0, true}, {4, true}, {2, true}, {3, true}, {5, true}}},
  };
  for (const Case& c : cases) {
    zentile->set("WindowListOrderItemList", c.stored);
    page();
    EXPECT_EQ(storedOrder(), c.written) << c.what;
    ASSERT_EQ(page_->windowListOrderItemArrayController->items.size(), 6u) << c.what;
    EXPECT_EQ(page_->windowListOrderItemArrayController->items[0].index, "1") << c.what;
  }
  // A sound list is not written.
  zentile->remove("WindowListOrderItemList");
  page();
  EXPECT_TRUE(zentile->storedObject("WindowListOrderItemList").isNone());
}

TEST_F(WLConditionsPaneTest, TheLastShownOrderStaysShownAfterAnAlert) {
  zentile->set("WindowListOrderItemList",
               conditionsOrderList({{0, true}, {1, false}, {4, false}, {2, false}, {3, false}, {5, true}}));
  PWLListConditionsViewController& p = page();
  auto* model = p.windowListOrderItemArrayController;
  ASSERT_TRUE(model->setData(model->index(5, 1), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(model->items[0].index, "1");
  EXPECT_EQ(model->items[5].index, "");
  model->setData(model->index(0, 1), Qt::Unchecked, Qt::CheckStateRole);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, core::localizedString(preferences::texts::kWLOrderAnyOneOn));
  EXPECT_TRUE(model->items[0].show);
  EXPECT_EQ(storedOrder().front(), (std::pair<int, bool>{0, true}));
  EXPECT_FALSE(storedOrder().back().second);
}

TEST_F(WLConditionsPaneTest, MovesWrapOnlyAtTheStartOfAHoldAndARightClickGoesToTheEnd) {
  PWLListConditionsViewController& p = page();
  QPushButton* up = p.windowListOrderItemUpButton;
  EXPECT_FALSE(up->isEnabled()) << "nothing selected";
  selectRow(0);
  EXPECT_TRUE(up->isEnabled());
  up->click();  // a single click at the top wraps to the bottom
  EXPECT_EQ(shownCodes(), (std::vector<std::int64_t>{1, 4, 2, 3, 5, 0}));
  EXPECT_EQ(selectedRow(), 5);
  EXPECT_EQ(storedOrder().back().first, 0);

  // Held from the top: the first action and the first repeat may wrap, later repeats stop at the
  // top. Up from row 1 reaches the top after one step; the hold's third step stays there.
  selectRow(1);
  up->setDown(true);
  emit up->pressed();
  emit up->clicked();  // row 1 -> 0
  EXPECT_EQ(selectedRow(), 0);
  emit up->released();
  emit up->clicked();  // first repeat at the top: wraps
  emit up->pressed();
  EXPECT_EQ(selectedRow(), 5);
  selectRow(0);
  emit up->released();
  emit up->clicked();  // a later repeat at the top: stays
  emit up->pressed();
  EXPECT_EQ(selectedRow(), 0);
  up->setDown(false);
  emit up->released();
  up->click();  // a new click wraps again
  EXPECT_EQ(selectedRow(), 5);

  // A right click on down moves the selection to the bottom at once.
  selectRow(1);
  const std::int64_t moved = p.windowListOrderItemArrayController->items[1].itemTag;
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(p.windowListOrderItemDownButton, &right);
  EXPECT_EQ(p.windowListOrderItemArrayController->items.back().itemTag, moved);
  EXPECT_EQ(selectedRow(), 5);

  // Rows 0 and 2 dropped on row 4 land as one block at row 2, in their old sequence.
  const auto before = shownCodes();
  p.windowListOrderItemArrayController->moveRowsTo({0, 2}, 4);
  EXPECT_EQ(shownCodes(),
            (std::vector<std::int64_t>{before[1], before[3], before[0], before[2], before[4], before[5]}));
  EXPECT_EQ(storedOrder().front().first, before[1]);

  // Two rows selected: a move beeps and the buttons go off.
  selectRow(0);
  p.windowListOrderItemListView->selectionModel()->select(p.windowListOrderItemArrayController->index(1, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const int beepsBefore = beeps;
  p.upDownItem(PWLListConditionsViewController::Move::Up);
  EXPECT_EQ(beeps, beepsBefore + 1);
  EXPECT_FALSE(up->isEnabled());
}

TEST_F(WLConditionsPaneTest, RestoringDefaultsAsksFirstAndTheSeparatorMenuTogglesItsSwitches) {
  zentile->set("WindowListOrderItemList",
               conditionsOrderList({{5, true}, {4, false}, {3, true}, {2, true}, {1, true}, {0, true}}));
  PWLListConditionsViewController& p = page();
  alertAnswer = platform::kAlertFirstButtonReturn + 1;  // Cancel
  p.restoreDefaultsButton->click();
  EXPECT_EQ(shownCodes().front(), 5);
  alertAnswer = platform::kAlertFirstButtonReturn;
  p.restoreDefaultsButton->click();
  EXPECT_EQ(shownCodes(), (std::vector<std::int64_t>{0, 1, 4, 2, 3, 5}));
  EXPECT_TRUE(zentile->storedObject("WindowListOrderItemList").isNone());

  auto menu = p.makeSeparatorMenu();
  std::vector<QAction*> items;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items.push_back(a);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0]->text(), "1 minute");
  EXPECT_EQ(items[10]->text(), "1 week");
  items[3]->trigger();
  EXPECT_FALSE(zentile->boolForKey("FlagWindowListOrderActiveSeparate30min"));
  EXPECT_TRUE(p.makeSeparatorMenu()->actions().at(0)->isChecked());
}

TEST_F(WLConditionsPaneTest, InvalidStoredConditionsAreRewrittenAndTheChosenDesktopLabelled) {
  zentile->set("DefaultWindowListSpaceIndex", PlistValue::integer(2));
  zentile->set("DefaultWindowListSpaceSelectedTag", PlistValue::integer(0));
  zentile->set("DefaultWindowListMinimizedWindowIndex", PlistValue::integer(5));
  PWLListConditionsViewController& p = page();
  auto* c = p.conditions;
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceSelectedTag"), 1);
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceIndex"), 0);
  EXPECT_EQ(ui::selectedAnySegment(*c->spaceSegmentedControl), 0);
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListMinimizedWindowIndex"), -1);
  EXPECT_EQ(ui::indexOfSelectedAnySegment(*c->minimizedWindowSegmentedControl), 0);

  struct Label {
    std::int64_t tag;
    QString text, tooltip;
    bool icon;
  } labels[] = {
      {7, "7  ", "Desktop 7", false},
      {12, "12 ", "Desktop 12", false},
      {-2, "", QString::fromStdString(core::localizedString(preferences::texts::kWLFullScreen)), true},
  };
  for (const Label& l : labels) {
    set("DefaultWindowListSpaceSelectedTag", PlistValue::integer(l.tag));
    QToolButton* chosen = c->spaceSegmentedControl->segmentButton(2);
    EXPECT_EQ(chosen->text(), l.text) << l.tag;
    EXPECT_EQ(chosen->toolTip(), l.tooltip) << l.tag;
    EXPECT_EQ(!chosen->icon().isNull(), l.icon) << l.tag;
  }
  // Choosing from the menu selects segment 2; anything but a desktop or the full-screen spaces goes back to all.
  c->changeSpaceSelectedTag(3);
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceIndex"), 2);
  EXPECT_EQ(ui::selectedAnySegment(*c->spaceSegmentedControl), 2);
  c->changeSpaceSelectedTag(0);
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceIndex"), 0);
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceSelectedTag"), 1);
}

TEST_F(WLConditionsPaneTest, TheFiltersKeepOneSegmentAtMost) {
  PWLListConditionsViewController& p = page();
  ui::SegmentedControl* minimized = p.conditions->minimizedWindowSegmentedControl;
  struct Click {
    long segment;
    std::int64_t stored;
  } clicks[] = {{0, 0}, {1, 1}, {1, -1}, {0, 0}, {0, -1}};
  for (const Click& c : clicks) {
    minimized->segmentButton(c.segment)->click();
    rt.drain();
    EXPECT_EQ(zentile->integerForKey("DefaultWindowListMinimizedWindowIndex"), c.stored) << c.segment;
    EXPECT_LE(ui::indexOfSelectedAnySegment(*minimized), 1);
  }
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListHiddenWindowIndex"), -1);
}

TEST_F(WLConditionsPaneTest, AnAlternativeHotKeyEditsItsOwnSetOnlyWhileItsSwitchIsOn) {
  auto alt = std::make_unique<preferences::PWLAlternativeHotKeyViewController>(1);
  alt->show();
  rt.drain();
  auto* c = alt->windowListAltListConditions;
  EXPECT_FALSE(c->orderPopUpButton->isEnabled());
  EXPECT_FALSE(c->minimizedWindowSegmentedControl->isEnabled());
  EXPECT_EQ(c->labels.front()->foregroundRole(), QPalette::PlaceholderText);
  set("FlagWindowListAlt1ListConditions", PlistValue::boolean(true));
  EXPECT_TRUE(c->orderPopUpButton->isEnabled());
  EXPECT_TRUE(c->checkExcludeUtilityPanel->isEnabled());
  EXPECT_EQ(c->labels.front()->foregroundRole(), QPalette::WindowText);

  c->minimizedWindowSegmentedControl->segmentButton(0)->click();
  c->checkOnlyMainWindow->click();
  c->orderPopUpButton->setCurrentIndex(c->orderPopUpButton->findData(3));
  emit c->orderPopUpButton->activated(c->orderPopUpButton->currentIndex());
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("WindowListAlt1MinimizedWindowIndex"), 0);
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListAlt1OnlyMainWindow"));
  EXPECT_EQ(zentile->integerForKey("WindowListAlt1Order"), 3);
  for (const char* untouched : {"DefaultWindowListMinimizedWindowIndex", "FlagDefaultOnlyMainWindow",
                                "DefaultWindowListOrder", "WindowListAlt2MinimizedWindowIndex"})
    EXPECT_TRUE(zentile->storedObject(untouched).isNone()) << untouched;

  // Off again: the controls stop, the stored values stay.
  set("FlagWindowListAlt1ListConditions", PlistValue::boolean(false));
  EXPECT_FALSE(c->checkOnlyMainWindow->isEnabled());
  EXPECT_EQ(zentile->integerForKey("WindowListAlt1MinimizedWindowIndex"), 0);

  // Its keep and delay follow its own switch and record: on without a hot key, both are off.
  set("FlagWindowListAlt1ShortCut", PlistValue::boolean(true));
  EXPECT_FALSE(alt->checkWindowListAltKeep->isEnabled());
  EXPECT_EQ(alt->checkWindowListAltDelay->toolTip().toStdString(),
            core::localizedString(preferences::texts::kHotKeyKeepTooltip));
  EXPECT_FALSE(alt->windowListAltDelayStepper->isEnabled());
  EXPECT_TRUE(alt->windowListAltSelectItemPreviousWindowSettingButton->isHidden());
  set("TagWindowListAlt1SelectItem", PlistValue::integer(4));
  EXPECT_FALSE(alt->windowListAltSelectItemPreviousWindowSettingButton->isHidden());
  EXPECT_TRUE(alt->windowListAltSelectItemPreviousWindowSettingButton->isEnabled()) << "the page it opens is built";

  // The settings window losing the keyboard takes it from a recording recorder; other relays do not.
  ASSERT_TRUE(alt->windowListAltHotKey->beginRecording());
  emit delegate->relayed("ZentilePreferences.preferencesWindowWillEnterFullScreen");
  EXPECT_TRUE(alt->windowListAltHotKey->isRecording());
  emit delegate->relayed("ZentilePreferences.preferencesWindowDidResignKey");
  EXPECT_FALSE(alt->windowListAltHotKey->isRecording());
}

}  // namespace
