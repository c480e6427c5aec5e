// The window-operation pages offscreen on the settings application's shell: the operations menu's
// item list stores each edit (removing the key when the list is the default again) and undoes and
// redoes it; the split-ratio diagram writes a dragged ratio and moves only when the store gives it
// back; the unit switch of the Stage Manager width converts it; the per-display sheet adds a size
// once and drops entries without one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "core/operations/operation_catalogue.h"
#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/framework/thumbnail_advanced_pane.h"
#include "preferences/window_operation/adjust_size_view.h"
#include "preferences/window_operation/advanced_pane.h"
#include "preferences/window_operation/maximize_slim_pane.h"
#include "preferences/window_operation/menu_item_list_sheet.h"
#include "preferences/window_operation/preset_pane.h"
#include "preferences/window_operation/split_assist_appearance.h"
#include "preferences/window_operation/split_assist_panes.h"
#include "preferences/window_operation/stage_manager_margin_controls.h"
#include "preferences/window_operation/stage_manager_margin_list_sheet.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "tests/support/fake_platform.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using namespace preferences;

class WindowOperationPagesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    fake.systemInfo.path = ZENTILE_PREFS_APP_DIR;
    start();
  }
  template <class Page>
  std::unique_ptr<Page> show(std::unique_ptr<Page> page, QSize size = QSize(900, 800)) {
    page->resize(size);
    page->show();
    rt.drain();
    return page;
  }
  std::vector<std::int64_t> menuTags(const PWOMenuItemListViewController& sheet) const {
    std::vector<std::int64_t> out;
    for (const auto& row : sheet.rows()) out.push_back(row.tag);
    return out;
  }
  core_test::FakePlatform fake;
};

TEST_F(WindowOperationPagesTest, APresetsKeyZentileCouldNotTakeIsToldWithItsReason) {
  using platform::HotKeyRefusal;
  using preferences::PWOPresetViewController;
  struct Case {
    HotKeyRefusal reason;
    const char* holder;
    const char* says;
  } cases[] = {
      {HotKeyRefusal::HeldElsewhere, "",
       "Another program (often the window manager) holds ⌃F9, the key of the preset “Left”"},
      {HotKeyRefusal::TakenHere, "Zentile.hotkey.windowList", "⌃F9, the key of the preset “Left”, is also set for "},
      {HotKeyRefusal::NoSuchKey, "", "This keyboard has no key ⌃F9, the key of the preset “Left”"},
  };
  for (const Case& c : cases) {
    const settings::HeldHotKeyRecord held{"Zentile.hotkey.windowOperationPresetItemRefused1",
                                          platform::kVK_F9,
                                          platform::kModifierControl,
                                          c.holder,
                                          c.reason,
                                          "Left"};
    const std::string text = PWOPresetViewController::heldPresetKeyText(held, "⌃F9");
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  // The page lists nothing while Zentile has told of no preset's key.
  const auto page = show(std::make_unique<PWOPresetViewController>("Presets"));
  EXPECT_FALSE(page->heldPresetKeys->isVisible());
  EXPECT_TRUE(page->heldPresetKeys->text().isEmpty());
}

TEST_F(WindowOperationPagesTest, TheMenuItemListStoresEachEditAndUndoesIt) {
  auto sheet = show(std::make_unique<PWOMenuItemListViewController>());
  ASSERT_EQ(sheet->rows().size(), 112u);
  EXPECT_TRUE(zentile->storedObject("WindowOperationMenuItemList").isNone()) << "opening writes nothing";
  const std::vector<std::int64_t> before = menuTags(*sheet);
  const auto right = std::find(before.begin(), before.end(), 104);
  ASSERT_NE(right, before.end());
  const int row = static_cast<int>(right - before.begin());

  sheet->selectRows({row});
  EXPECT_TRUE(sheet->upButton->isEnabled());
  sheet->removeItem();
  const PlistValue stored = zentile->storedObject("WindowOperationMenuItemList");
  ASSERT_EQ(stored.toArray().size(), 111u);
  for (const PlistValue& e : stored.toArray()) EXPECT_NE(e["tag"].toInt(), 104);
  EXPECT_EQ(sheet->selectedRows(), std::vector<int>{row}) << "the row that took its place";

  // Undo brings the default back, so the key goes; redo removes the row again.
  sheet->undoManager().undo();
  EXPECT_EQ(menuTags(*sheet), before);
  EXPECT_TRUE(zentile->storedObject("WindowOperationMenuItemList").isNone());
  sheet->undoManager().redo();
  EXPECT_EQ(zentile->storedObject("WindowOperationMenuItemList").toArray().size(), 111u);

  // Adding goes before the selected row; zoom was not listed.
  sheet->selectRows({0});
  sheet->addWindowOperationMenuItem(113);
  EXPECT_EQ(sheet->rows().front().tag, 113);
  EXPECT_EQ(sheet->rows().front().index, "1");
  sheet->addWindowOperationMenuItem(300);
  EXPECT_EQ(beeps, 1) << "a tag without an operation";

  // An alternate's keys are its row's switches; a row after a separator cannot be one.
  sheet->selectRows({0});
  sheet->upDownItem(PWOMenuItemListViewController::Move::Bottom);
  EXPECT_EQ(sheet->rows().back().tag, 113);
  sheet->setRowFlag(static_cast<int>(sheet->rows().size()) - 1, OperationMenuItemListModel::kAlt, true);
  EXPECT_TRUE(sheet->rows().back().alt);
  EXPECT_EQ(sheet->rows().back().index, "");
  EXPECT_TRUE(sheet->rows().back().caution) << "no modifier key yet";

  // Restoring the defaults asks, and is one undo step.
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  sheet->restoreDefaults();
  EXPECT_FALSE(zentile->storedObject("WindowOperationMenuItemList").isNone()) << "cancelled";
  alertAnswer = platform::kAlertFirstButtonReturn;
  sheet->restoreDefaults();
  EXPECT_TRUE(zentile->storedObject("WindowOperationMenuItemList").isNone());
  EXPECT_EQ(menuTags(*sheet), before);
  sheet->undoManager().undo();
  EXPECT_EQ(sheet->rows().back().tag, 113);
}

TEST_F(WindowOperationPagesTest, AHeldKeyEquivalentMovesARowAsOneUndoStep) {
  auto sheet = show(std::make_unique<PWOMenuItemListViewController>());
  const std::vector<std::int64_t> before = menuTags(*sheet);
  auto press = [&](Qt::Key key, bool repeat) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
    QApplication::sendEvent(sheet->listView, &event);
  };
  sheet->selectRows({1});
  press(Qt::Key_Down, false);
  press(Qt::Key_Down, true);
  press(Qt::Key_Down, true);
  EXPECT_EQ(sheet->rows()[4].tag, before[1]);
  EXPECT_EQ(sheet->selectedRows(), std::vector<int>{4});
  sheet->undoManager().undo();
  EXPECT_EQ(menuTags(*sheet), before) << "the whole hold is one step";
  EXPECT_FALSE(sheet->undoManager().canUndo());
  EXPECT_TRUE(zentile->storedObject("WindowOperationMenuItemList").isNone());
  sheet->undoManager().redo();
  EXPECT_EQ(sheet->rows()[4].tag, before[1]);

  // Separate presses are separate steps; the first row wraps to the end.
  sheet->selectRows({0});
  press(Qt::Key_Up, false);
  press(Qt::Key_Up, false);
  EXPECT_EQ(sheet->rows()[sheet->rows().size() - 2].tag, before[0]);
  sheet->undoManager().undo();
  EXPECT_EQ(sheet->rows().back().tag, before[0]);
  sheet->undoManager().undo();
  EXPECT_EQ(sheet->rows()[4].tag, before[1]);

  // Without one selected row the key beeps and moves nothing.
  sheet->selectRows({});
  const std::vector<std::int64_t> now = menuTags(*sheet);
  const int beepsBefore = beeps;
  press(Qt::Key_Down, false);
  EXPECT_EQ(menuTags(*sheet), now);
  EXPECT_EQ(beeps, beepsBefore + 1);
}

TEST_F(WindowOperationPagesTest, TheAddMenuDisablesWhatItAddedAndKeepsTheSeparator) {
  zentile->set("WindowOperationMenuItemList",
               PlistValue::array({PlistValue::dictionary({{"tag", PlistValue::integer32(101)}})}));
  auto sheet = show(std::make_unique<PWOMenuItemListViewController>());
  std::unique_ptr<QMenu> menu = sheet->makeAddMenu();
  QAction* left = nullptr;
  QAction* separator = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->data().toLongLong() == 103) left = a;
    if (a->data().toLongLong() == -1) separator = a;
    EXPECT_NE(a->data().toLongLong(), 101) << "listed already";
  }
  ASSERT_TRUE(left && separator);
  left->trigger();
  separator->trigger();
  EXPECT_FALSE(left->isEnabled());
  EXPECT_TRUE(separator->isEnabled());
  EXPECT_EQ(menuTags(*sheet), (std::vector<std::int64_t>{101, 103, -1}));
}

TEST_F(WindowOperationPagesTest, TheDiagramWritesADraggedRatioAndFollowsTheStore) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  PWindowOperationAdjustSizeView* diagram = page->windowOperationAdjustSizeView;
  const platform::Rect r = diagram->innerRect();
  const QPointF line = diagram->qtPoint(platform::Point{diagram->lines().leftRight, r.origin.y + r.size.height / 2});
  QTest::mousePress(diagram, Qt::LeftButton, {}, line.toPoint());
  QTest::mouseMove(diagram, (line + QPointF(r.size.width * 0.1, 0)).toPoint());
  QTest::mouseRelease(diagram, Qt::LeftButton, {}, (line + QPointF(r.size.width * 0.1, 0)).toPoint());
  EXPECT_NEAR(zentile->storedObject("WindowOperationLeftRightValue").toDouble(), 60.0, 1e-9);
  rt.drain();
  EXPECT_NEAR(diagram->leftRightValue(), 60.0, 1e-6) << "moved by the stored value";
  EXPECT_NEAR(page->previewInputs().leftRight, 60.0, 1e-6);

  zentile->set("WindowOperationThirdLeftValue", PlistValue::real(30));
  rt.drain();
  EXPECT_NEAR(page->thirdCenterValue(), 100 - 30 - 33.33, 1e-4);
  EXPECT_EQ(page->windowOperationThirdCenterValue->text(), "36.67 %");

  // A sample operation chosen: its window shows on the diagram.
  page->windowOperationAdjustSizeMatrix->setCurrentIndex(page->windowOperationAdjustSizeMatrix->findData(3));
  EXPECT_EQ(diagram->selectedTag(), 3);
  EXPECT_GT(diagram->sampleRect().size.width, 0);
}

TEST_F(WindowOperationPagesTest, RestoringTheAdvancedPageAsksAndLeavesTheStageManagerWidth) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("WindowOperationMargin", PlistValue::real(20));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(120));
  alertAnswer = platform::kAlertFirstButtonReturn;
  page->restoreDefaults();
  EXPECT_TRUE(zentile->storedObject("WindowOperationMargin").isNone());
  EXPECT_EQ(zentile->storedObject("WindowOperationStageManagerMarginWidth").toDouble(), 120);
  ASSERT_EQ(alerts.size(), 1u);
}

TEST_F(WindowOperationPagesTest, TheStageManagerWidthKeepsItsSizeAcrossUnits) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(300));
  rt.drain();
  const QScreen* screen = page->window()->screen();
  ASSERT_NE(screen, nullptr);
  const double width = screen->geometry().width();
  page->changeStageManagerMarginWidthUnit(1);
  rt.drain();
  EXPECT_EQ(zentile->storedObject("TagWindowOperationStageManagerMarginWidth").toInt(), 1);
  EXPECT_NEAR(zentile->storedObject("WindowOperationStageManagerMarginWidth").toDouble(),
              std::min(20.0, 300 * 100 / width), 1e-3);
  // Back in points: the registered unit, whose key goes.
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(static_cast<float>(200 * 100 / width)));
  rt.drain();
  page->changeStageManagerMarginWidthUnit(0);
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("TagWindowOperationStageManagerMarginWidth").isNone());
  EXPECT_NEAR(zentile->value("WindowOperationStageManagerMarginWidth").toDouble(), 200, 1e-3);
}

TEST_F(WindowOperationPagesTest, TheStageManagerWidthMenuRemembersTheWidthWithItsUnit) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(10));
  rt.drain();
  PWOStageManagerMarginStepper* stepper = page->windowOperationStageManagerMarginWidthStepper;
  ASSERT_TRUE(stepper->isEnabled());
  auto titles = [&] {
    std::unique_ptr<QMenu> menu(stepper->contextualMenu());
    std::vector<std::pair<QString, bool>> out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out.emplace_back(a->text(), a->isEnabled());
    return out;
  };
  auto trigger = [&](int item) {
    std::unique_ptr<QMenu> menu(stepper->contextualMenu());
    std::vector<QAction*> items;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) items.push_back(a);
    items.at(static_cast<std::size_t>(item))->trigger();
    rt.drain();
  };
  // Nothing remembered: the set and clear items are off; the restore item names the default.
  std::vector<std::pair<QString, bool>> items = titles();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].first.startsWith("Restore Default: “200 ")) << items[0].first.toStdString();
  EXPECT_FALSE(items[1].second);
  EXPECT_TRUE(items[2].second);
  EXPECT_FALSE(items[3].second);

  zentile->set("TagWindowOperationStageManagerMarginWidth", PlistValue::integer32(1));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(12.5));
  rt.drain();
  stepper->setValue(12.5);
  page->windowOperationStageManagerMarginWidthUnitPopUpButton->setCurrentIndex(1);
  trigger(2);
  EXPECT_FLOAT_EQ(static_cast<float>(own->object("RecordWindowOperationStageManagerMarginWidth").toDouble()), 12.5f);
  EXPECT_EQ(own->object("RecordTagWindowOperationStageManagerMarginWidth").toInt(), 1);

  // Restoring the default removes the unit and the width; setting writes both back.
  trigger(0);
  EXPECT_TRUE(zentile->storedObject("TagWindowOperationStageManagerMarginWidth").isNone());
  EXPECT_TRUE(zentile->storedObject("WindowOperationStageManagerMarginWidth").isNone());
  items = titles();
  EXPECT_TRUE(items[1].second);
  EXPECT_TRUE(items[1].first.contains("12.50 ")) << items[1].first.toStdString();
  trigger(1);
  EXPECT_EQ(zentile->storedObject("TagWindowOperationStageManagerMarginWidth").toInt(), 1);
  EXPECT_NEAR(zentile->storedObject("WindowOperationStageManagerMarginWidth").toDouble(), 12.5, 1e-6);
  trigger(3);
  EXPECT_TRUE(own->object("RecordWindowOperationStageManagerMarginWidth").isNone());
  EXPECT_TRUE(own->object("RecordTagWindowOperationStageManagerMarginWidth").isNone());
}

TEST_F(WindowOperationPagesTest, ThePerDisplayWidthMenuRestoresTheWidthTheSelectionFound) {
  zentile->set("WindowOperationStageManagerMarginDisplayList",
               PlistValue::array({PlistValue::dictionary({{"displayWidth", PlistValue::integer32(1000)},
                                                          {"displayHeight", PlistValue::integer32(800)},
                                                          {"type", PlistValue::integer32(10)},
                                                          {"width", PlistValue::real(150)},
                                                          {"widthType", PlistValue::integer32(0)}})}));
  auto sheet = show(std::make_unique<PWOStageManagerMarginDisplayListViewController>(), QSize(600, 500));
  sheet->selectRow(0);
  sheet->setMarginWidthType(1);
  sheet->setMarginWidth(5);
  EXPECT_EQ(zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray()[0]["widthType"].toInt(), 1);
  std::unique_ptr<QMenu> menu(sheet->marginWidthStepper->contextualMenu());
  ASSERT_EQ(menu->actions().size(), 1) << "only the initial value";
  EXPECT_TRUE(menu->actions()[0]->text().contains("“150 ")) << menu->actions()[0]->text().toStdString();
  menu->actions()[0]->trigger();
  const PlistValue entry = zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray()[0];
  EXPECT_EQ(entry["widthType"].toInt(), 0);
  EXPECT_NEAR(entry["width"].toDouble(), 150, 1e-6);
  EXPECT_EQ(sheet->marginWidthStepper->value(), 150);

  // Without its unit pop-up the control has nothing to offer.
  sheet->marginWidthStepper->unitPopUpButton = nullptr;
  menu.reset(sheet->marginWidthStepper->contextualMenu());
  EXPECT_TRUE(menu->actions().isEmpty());
}

TEST_F(WindowOperationPagesTest, ThePerDisplayWidthsKeysAndSliderEditTheEntry) {
  zentile->set("WindowOperationStageManagerMarginDisplayList",
               PlistValue::array({PlistValue::dictionary({{"displayWidth", PlistValue::integer32(1000)},
                                                          {"displayHeight", PlistValue::integer32(800)},
                                                          {"type", PlistValue::integer32(10)},
                                                          {"width", PlistValue::real(150)},
                                                          {"widthType", PlistValue::integer32(0)}})}));
  auto sheet = show(std::make_unique<PWOStageManagerMarginDisplayListViewController>(), QSize(600, 500));
  sheet->selectRow(0);
  auto entry = [&] { return zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray()[0]; };
  QTest::keyClick(sheet->marginWidthStepper, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_NEAR(entry()["width"].toDouble(), 160, 1e-6);
  QTest::keyClick(sheet->marginWidthStepper, Qt::Key_Up, Qt::MetaModifier);
  EXPECT_EQ(entry()["widthType"].toInt(), 1);
  EXPECT_NEAR(entry()["width"].toDouble(), 16, 1e-5) << "the same size in percent of 1000";
  QTest::keyClick(sheet->marginWidthStepper, Qt::Key_Down, Qt::AltModifier);
  EXPECT_NEAR(entry()["width"].toDouble(), 15.99, 1e-5);
  EXPECT_TRUE(sheet->marginWidthSliderButton->isEnabled());
  std::unique_ptr<QMenu> menu = sheet->marginWidthStepper->makeSliderMenu();
  auto* slider = menu->findChild<PSlider*>("unitWidthPopUpSlider");
  ASSERT_NE(slider, nullptr);
  EXPECT_DOUBLE_EQ(slider->doubleMaximum(), 20);
  slider->setDoubleValue(4.5);
  EXPECT_NEAR(entry()["width"].toDouble(), 4.5, 1e-6);
  EXPECT_TRUE(zentile->storedObject("WindowOperationStageManagerMarginWidth").isNone()) << "the entry, not the key";
}

TEST_F(WindowOperationPagesTest, ThePerDisplaySheetSortsBySizeAndKeepsTheDirection) {
  auto entry = [](int w, int h, double width) {
    return PlistValue::dictionary({{"displayWidth", PlistValue::integer32(w)},
                                   {"displayHeight", PlistValue::integer32(h)},
                                   {"type", PlistValue::integer32(10)},
                                   {"width", PlistValue::real(width)},
                                   {"widthType", PlistValue::integer32(0)}});
  };
  const PlistValue list = PlistValue::array({entry(1440, 900, 100), entry(2560, 1440, 110), entry(1440, 800, 120)});
  zentile->set("WindowOperationStageManagerMarginDisplayList", list);
  auto sheet = show(std::make_unique<PWOStageManagerMarginDisplayListViewController>(), QSize(600, 500));
  auto column = [&] {
    std::vector<std::string> out;
    for (int r = 0; r < sheet->tableListView->rowCount(); ++r)
      out.push_back(sheet->tableListView->item(r, 0)->text().toStdString());
    return out;
  };
  EXPECT_FALSE(sheet->sortAscending()) << "the registered direction";
  EXPECT_EQ(column(), (std::vector<std::string>{"2560 × 1440", "1440 × 900", "1440 × 800"}));
  QTest::mouseClick(sheet->tableListView->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(sheet->tableListView->horizontalHeader()->sectionPosition(0) + 5, 5));
  EXPECT_TRUE(sheet->sortAscending());
  EXPECT_EQ(column(), (std::vector<std::string>{"1440 × 800", "1440 × 900", "2560 × 1440"}));
  // A row edits its own entry; the stored list keeps the order of adding.
  sheet->tableListView->selectRow(0);
  sheet->setMarginWidth(130);
  const PlistArray stored = zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray();
  EXPECT_NEAR(stored[2]["width"].toDouble(), 130, 1e-6);
  EXPECT_EQ(stored[0]["displayHeight"].toInt(), 900);
  sheet->tableListView->selectRow(2);
  sheet->removeItem();
  EXPECT_EQ(column(), (std::vector<std::string>{"1440 × 800", "1440 × 900"}));
  sheet->hide();
  EXPECT_TRUE(own->object("WindowOperationStageManagerMarginDisplayListSortAscending").toBool());
  sheet = show(std::make_unique<PWOStageManagerMarginDisplayListViewController>(), QSize(600, 500));
  EXPECT_TRUE(sheet->sortAscending());
  sheet->setSortAscending(false);
  sheet->hide();
  EXPECT_TRUE(own->storedObject("WindowOperationStageManagerMarginDisplayListSortAscending").isNone());
}

TEST(StageManagerMarginPreview, TheEntrysScreenLessItsMarginOnTheStripsSide) {
  const PlistDictionary entry{{"displayWidth", PlistValue::integer32(1000)},
                              {"displayHeight", PlistValue::integer32(800)},
                              {"type", PlistValue::integer32(10)},
                              {"width", PlistValue::real(10)},
                              {"widthType", PlistValue::integer32(1)}};
  const std::vector<std::pair<QRect, QRect>> screens{{QRect(0, 0, 1200, 800), QRect(0, 25, 1200, 775)},
                                                     {QRect(1200, 0, 1000, 800), QRect(1200, 25, 1000, 700)}};
  EXPECT_EQ(stageManagerMarginPreviewRect(entry, screens, false), QRect(1300, 25, 900, 700)) << "10 % of 1000";
  EXPECT_EQ(stageManagerMarginPreviewRect(entry, screens, true), QRect(1200, 25, 900, 700));
  EXPECT_TRUE(stageManagerMarginPreviewRect(entry, {screens[0]}, false).isEmpty()) << "no display of that size";
}

TEST_F(WindowOperationPagesTest, ThePerDisplaySheetAddsASizeOnceAndDropsEntriesWithoutOne) {
  zentile->set("WindowOperationStageManagerMarginDisplayList",
               PlistValue::array({PlistValue::dictionary(
                   {{"displayWidth", PlistValue::integer32(0)}, {"displayHeight", PlistValue::integer32(900)}})}));
  auto sheet = show(std::make_unique<PWOStageManagerMarginDisplayListViewController>(), QSize(600, 500));
  EXPECT_TRUE(zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray().empty())
      << "written again without the entry";
  EXPECT_FALSE(sheet->marginPopUpButton->isEnabled());
  sheet->executeDisplayItem(1512, 982);
  sheet->executeDisplayItem(1512, 982);
  PlistArray list = zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].toDictionary(), (PlistDictionary{{"displayWidth", PlistValue::integer32(1512)},
                                                     {"displayHeight", PlistValue::integer32(982)},
                                                     {"type", PlistValue::integer32(1)},
                                                     {"width", PlistValue::real(200.0)},
                                                     {"widthType", PlistValue::integer32(0)}}));
  sheet->setMarginType(10);
  sheet->setMarginWidthType(1);
  list = zentile->storedObject("WindowOperationStageManagerMarginDisplayList").toArray();
  EXPECT_EQ(list[0]["type"].toInt(), 10);
  EXPECT_NEAR(list[0]["width"].toDouble(), 200.0 * 100 / 1512, 1e-3);
  EXPECT_TRUE(sheet->marginWidthStepper->isEnabled());
  sheet->removeItem();
  EXPECT_EQ(zentile->storedObject("WindowOperationStageManagerMarginDisplayList"), PlistValue::array({}));
  EXPECT_EQ(stageManagerMarginWidthString(12.5, 1), "12.50");
  EXPECT_EQ(stageManagerMarginWidthTypeString(0), "px");
}

TEST_F(WindowOperationPagesTest, TheSplitAssistMenusWriteTheirTriggersKeysAndMarkPresets) {
  zentile->set("WindowOperationPresetDict",
               PlistValue::dictionary(
                   {{"all", PlistValue::array({PlistValue::dictionary({{"title", PlistValue::string("Left 30")}})})}}));
  std::vector<std::string> selectors;
  auto hear = center.observe(
      std::string("ZentilePreferences.performSelectorInWindowOperationController"), std::nullopt,
      [&](const platform::DistributedNotification& n) { selectors.push_back(n.userInfo.at("selector").toString()); });
  auto page = show(std::make_unique<PWOSplitAssistViewController>("Split Assist"));
  std::unique_ptr<QMenu> menu = page->assistMenu(false);
  QAction* topLeft = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().toStdString() == MyMethod::windowOperationTitle(107)) topLeft = a;
  ASSERT_NE(topLeft, nullptr);
  EXPECT_FALSE(topLeft->isChecked()) << "off by default";
  topLeft->trigger();
  EXPECT_TRUE(zentile->value("FlagWindowOperationHotKeyAssistWithTopLeft").toBool());
  EXPECT_TRUE(zentile->storedObject("FlagWindowOperationWindowSnapAssistWithTopLeft").isNone())
      << "the other trigger's key stays";

  // The preset gets its identifier, Zentile is asked to reload, and the trigger's list holds it.
  page->changeWindowOperationPresetItem(true, 0);
  rt.drain();
  EXPECT_EQ(zentile->value("WindowOperationPresetDict")["all"].toArray()[0]["presetAllID"].toInt(), 1);
  EXPECT_EQ(zentile->value("WindowOperationWindowSnapAssistWithPresetItemList"),
            PlistValue::array({PlistValue::integer(1)}));
  EXPECT_EQ(selectors, std::vector<std::string>{"initializeUserDefaults:"});
  // Unmarked again: the empty default applies, so the key goes.
  page->changeWindowOperationPresetItem(true, 0);
  EXPECT_TRUE(zentile->storedObject("WindowOperationWindowSnapAssistWithPresetItemList").isNone());
  page->showWindowOperationPresetItemList();
  rt.drain();
  EXPECT_EQ(selectors.back(), "editWindowOperationPreset:");
  page->changeWindowOperationPresetItem(true, 5);
  EXPECT_EQ(beeps, 1) << "no preset there";

  // A right click on the preset submenu's edit item opens the editor and closes the whole menu.
  QMenu* presets = menu->findChild<QMenu*>("hotKeyAssistPresetMenu");
  ASSERT_NE(presets, nullptr);
  QAction* edit = presets->actions().back();
  ASSERT_EQ(edit->text().toStdString(), core::localizedString(texts::kAssistEdit));
  menu->popup(QPoint(10, 10));
  presets->popup(QPoint(300, 10));
  const std::size_t asked = selectors.size();
  const QPoint at = presets->actionGeometry(edit).center();
  QTest::mousePress(presets, Qt::RightButton, {}, at);
  QTest::mouseRelease(presets, Qt::RightButton, {}, at);
  rt.drain();
  EXPECT_FALSE(presets->isVisible());
  EXPECT_FALSE(menu->isVisible());
  ASSERT_EQ(selectors.size(), asked + 1);
  EXPECT_EQ(selectors.back(), "editWindowOperationPreset:");
}

TEST_F(WindowOperationPagesTest, TheMaximizeSlimWidthMenuRemembersTheWidthWithItsUnit) {
  auto page = show(std::make_unique<PWOMaximizeSlimViewController>("Maximize Slim"));
  PWOUnitWidthStepper* stepper = page->windowOperationMaximizeSlimWidthStepper;
  auto items = [&] {
    std::vector<QAction*> out;
    for (QAction* a : stepper->contextualMenu()->actions())
      if (!a->isSeparator()) out.push_back(a);
    return out;
  };
  std::vector<QAction*> menu = items();
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_TRUE(menu[0]->text().contains("1.333 ")) << menu[0]->text().toStdString();
  EXPECT_FALSE(menu[1]->isEnabled());
  menu[2]->trigger();
  EXPECT_EQ(own->object("RecordTagWindowOperationMaximizeSlimWidth").toInt(), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(own->object("RecordWindowOperationMaximizeSlimWidth").toDouble()), 1.333f);

  // A width in points set back from the record writes the unit too.
  own->set("RecordWindowOperationMaximizeSlimWidth", PlistValue::real(1200));
  own->set("RecordTagWindowOperationMaximizeSlimWidth", PlistValue::integer(0));
  menu = items();
  EXPECT_TRUE(menu[1]->text().contains(QLocale().toString(1200.0, 'f', 0))) << menu[1]->text().toStdString();
  menu[1]->trigger();
  rt.drain();
  EXPECT_EQ(zentile->storedObject("TagWindowOperationMaximizeSlimWidth").toInt(), 0);
  EXPECT_NEAR(zentile->storedObject("WindowOperationMaximizeSlimWidth").toDouble(), 1200, 1e-6);
  EXPECT_EQ(page->windowOperationMaximizeSlimWidthUnitPopUpButton->currentData().toInt(), 0);
  items()[0]->trigger();
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("TagWindowOperationMaximizeSlimWidth").isNone());
  EXPECT_TRUE(zentile->storedObject("WindowOperationMaximizeSlimWidth").isNone());
  EXPECT_EQ(maximizeSlimWidthString(2.5, 1), QLocale().toString(2.5, 'f', 2));
  EXPECT_FALSE(maximizeSlimWidthString(1, 3).has_value());
}

TEST(UnitWidthKeys, StepsRoundingAndUnitsFollowTheUnit) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int unit;
    double increment;
    std::optional<double> step;
  };
  const Case cases[] = {
      {Qt::Key_Up, Qt::NoModifier, 0, 1, 1},
      {Qt::Key_Down, Qt::ShiftModifier, 0, 1, -10},
      {Qt::Key_Up, Qt::AltModifier, 0, 1, 1},
      {Qt::Key_Up, Qt::AltModifier, 1, 0.1, 0.01},
      {Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier, 1, 0.1, -0.1},
      {Qt::Key_Up, Qt::ShiftModifier, 2, 0.01, 0.1},
      {Qt::Key_Up, Qt::ControlModifier, 0, 1, std::nullopt},
      {Qt::Key_Left, Qt::NoModifier, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> step = unitWidthKeyStep(c.key, c.modifiers, c.unit, c.increment);
    ASSERT_EQ(step.has_value(), c.step.has_value()) << c.key << " unit " << c.unit;
    if (step) {
      EXPECT_NEAR(*step, *c.step, 1e-12) << c.key << " unit " << c.unit;
    }
  }
  EXPECT_DOUBLE_EQ(unitWidthRounded(12.345, 2), 12.35);
  EXPECT_DOUBLE_EQ(unitWidthRounded(-0.5, 0), -1);
  EXPECT_EQ(unitWidthNextUnit(1, 2, true, 0), 0);
  EXPECT_EQ(unitWidthNextUnit(0, 3, false, 2), 2);
  EXPECT_EQ(unitWidthNextUnit(7, 3, true, 2), 2) << "unknown: the default";
}

// A stored list that needs a correction (here a separator with a modifier key) is corrected and
// saved as the sheet opens; that is no edit to undo: the first Undo leaves the list as it is.
TEST_F(WindowOperationPagesTest, TheMenuItemListCorrectedAtOpeningHasNoUndoStep) {
  const auto entry = [](std::int32_t tag, bool control) {
    return PlistValue::dictionary({{"tag", PlistValue::integer32(tag)},
                                   {"alt", PlistValue::boolean(false)},
                                   {"control", PlistValue::boolean(control)},
                                   {"option", PlistValue::boolean(false)},
                                   {"shift", PlistValue::boolean(false)},
                                   {"command", PlistValue::boolean(false)}});
  };
  zentile->set("WindowOperationMenuItemList",
               PlistValue::array({entry(103, false), entry(-1, true), entry(104, false)}));
  auto sheet = show(std::make_unique<PWOMenuItemListViewController>());
  const PlistArray corrected = zentile->storedObject("WindowOperationMenuItemList").toArray();
  ASSERT_EQ(corrected.size(), 3u);
  EXPECT_FALSE(corrected[1]["control"].toBool()) << "the separator's flag is dropped and saved";
  EXPECT_FALSE(sheet->undoManager().canUndo());
  sheet->undoManager().undo();
  EXPECT_EQ(menuTags(*sheet), (std::vector<std::int64_t>{103, -1, 104}));
  EXPECT_EQ(zentile->storedObject("WindowOperationMenuItemList").toArray().size(), 3u);
  // An edit after it is undone back to the corrected list.
  sheet->selectRows({2});
  sheet->removeItem();
  ASSERT_TRUE(sheet->undoManager().canUndo());
  sheet->undoManager().undo();
  EXPECT_EQ(menuTags(*sheet), (std::vector<std::int64_t>{103, -1, 104}));
  EXPECT_EQ(zentile->storedObject("WindowOperationMenuItemList"), PlistValue::array(corrected));
}

TEST_F(WindowOperationPagesTest, TheWidthFieldsKeysStepTheWidthAndSwitchTheUnit) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(10));
  zentile->set("TagWindowOperationStageManagerMarginWidth", PlistValue::integer32(1));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(12.5));
  rt.drain();
  PWOStageManagerMarginStepper* stepper = page->windowOperationStageManagerMarginWidthStepper;
  auto width = [&] { return zentile->value("WindowOperationStageManagerMarginWidth").toDouble(); };
  QTest::keyClick(stepper, Qt::Key_Up);
  rt.drain();
  EXPECT_NEAR(width(), 12.6, 1e-5);
  QTest::keyClick(stepper, Qt::Key_Down, Qt::AltModifier);
  rt.drain();
  EXPECT_NEAR(width(), 12.59, 1e-5);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(stepper, Qt::Key_Up, Qt::ShiftModifier);
  rt.drain();
  EXPECT_NEAR(width(), 20, 1e-5) << "held at the unit's maximum";
  // Command-Down switches to points, the registered unit: its key goes.
  QTest::keyClick(stepper, Qt::Key_Down, Qt::MetaModifier);
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("TagWindowOperationStageManagerMarginWidth").isNone());

  auto slim = show(std::make_unique<PWOMaximizeSlimViewController>("Maximize Slim"));
  PWOUnitWidthStepper* slimStepper = slim->windowOperationMaximizeSlimWidthStepper;
  QTest::keyClick(slimStepper, Qt::Key_Up, Qt::AltModifier);
  rt.drain();
  EXPECT_NEAR(zentile->value("WindowOperationMaximizeSlimWidth").toDouble(), 1.334, 1e-5) << "a hundredth of a step";
  QTest::keyClick(slimStepper, Qt::Key_Down, Qt::MetaModifier);
  rt.drain();
  EXPECT_EQ(zentile->value("TagWindowOperationMaximizeSlimWidth").toInt(), 0) << "after the last unit the first";
  const std::int64_t position = zentile->value("TagWindowOperationMaximizeSlimXPosition").toInt();
  QTest::keyClick(slimStepper, Qt::Key_Left, Qt::MetaModifier);
  rt.drain();
  EXPECT_EQ(zentile->value("TagWindowOperationMaximizeSlimXPosition").toInt(), (position + 3) % 4);
}

// Command-Up and Command-Down switch the unit and keep the width's size: from the defaults (1.333
// heights) Command-Down gives points, 1.333 times the usable height, not 1.333 points.
TEST_F(WindowOperationPagesTest, TheWidthFieldsUnitKeysConvertTheWidth) {
  auto slim = show(std::make_unique<PWOMaximizeSlimViewController>("Maximize Slim"));
  PWOUnitWidthStepper* slimStepper = slim->windowOperationMaximizeSlimWidthStepper;
  const platform::Rect usable = maximizeSlimUsableRect(slim->inputs());
  ASSERT_GT(usable.size.height, 100);
  auto slimWidth = [&] { return zentile->value("WindowOperationMaximizeSlimWidth").toDouble(); };
  auto slimUnit = [&] { return zentile->value("TagWindowOperationMaximizeSlimWidth").toInt(); };
  struct Step {
    Qt::Key key;
    std::int64_t unit;
    double width;
  };
  const double points = static_cast<float>(1.333) * usable.size.height;
  const double half = usable.size.height / 2;  // half a height, in points
  const Step steps[] = {
      {Qt::Key_Down, 0, points},
      {Qt::Key_Down, 1, half * 100 / usable.size.width},
      {Qt::Key_Up, 0, half},
      {Qt::Key_Up, 2, 0.5},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    // After the first step (from the defaults), a width that fits every unit's range.
    if (i == 1) {
      zentile->set("WindowOperationMaximizeSlimWidth", PlistValue::real(half));
      rt.drain();
    }
    QTest::keyClick(slimStepper, step.key, Qt::MetaModifier);
    rt.drain();
    EXPECT_EQ(slimUnit(), step.unit);
    EXPECT_NEAR(slimWidth(), step.width, 0.01) << "unit " << step.unit;
    EXPECT_NEAR(slimStepper->value(), step.width, step.unit == 0 ? 0.5 : 0.01) << "the field shows it";
  }

  // The Stage Manager width likewise, points and percent of the display's width.
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(10));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(100));
  rt.drain();
  PWOStageManagerMarginStepper* stepper = page->windowOperationStageManagerMarginWidthStepper;
  const double screenWidth = page->window()->screen()->geometry().width();
  QTest::keyClick(stepper, Qt::Key_Down, Qt::MetaModifier);
  rt.drain();
  EXPECT_EQ(zentile->value("TagWindowOperationStageManagerMarginWidth").toInt(), 1);
  EXPECT_NEAR(zentile->value("WindowOperationStageManagerMarginWidth").toDouble(),
              std::min(100 * 100 / screenWidth, 20.0), 1e-3);
}

TEST(UnitWidthSlider, OpensBelowTheFieldOrAboveWhenTheScreenEnds) {
  const QRect screen(0, 0, 1000, 800), visible(0, 25, 1000, 775);
  struct Case {
    QRect field;
    QPoint at;
  };
  const Case cases[] = {
      {QRect(100, 300, 80, 22), QPoint(100, 331)},  // room below
      {QRect(100, 740, 80, 22), QPoint(100, 709)},  // the menu would leave the visible frame: above
      {QRect(100, 20, 80, 760), QPoint(100, 789)},  // no room either way: below
  };
  for (const Case& c : cases)
    EXPECT_EQ(unitWidthSliderMenuPosition(c.field, 32, visible, screen, 4, 4), c.at) << c.field.y();
  EXPECT_EQ(unitWidthSliderMenuPosition(QRect(5, 790, 10, 10), 32, QRect(), screen, 4, 4), QPoint(5, 809))
      << "no visible frame: below";
}

TEST_F(WindowOperationPagesTest, ThePopUpSliderWritesTheWidthAsItMoves) {
  auto page = show(std::make_unique<PWOAdvancedViewController>("Advanced"));
  zentile->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(10));
  zentile->set("TagWindowOperationStageManagerMarginWidth", PlistValue::integer32(1));
  zentile->set("WindowOperationStageManagerMarginWidth", PlistValue::real(12.5));
  rt.drain();
  EXPECT_TRUE(page->windowOperationStageManagerMarginWidthSliderButton->isEnabled());
  std::unique_ptr<QMenu> menu = page->windowOperationStageManagerMarginWidthStepper->makeSliderMenu();
  auto* slider = menu->findChild<PSlider*>("unitWidthPopUpSlider");
  ASSERT_NE(slider, nullptr);
  EXPECT_DOUBLE_EQ(slider->doubleMaximum(), 20);
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 12.5);
  EXPECT_EQ(slider->width(), 374);
  slider->setDoubleValue(7.25);
  EXPECT_NEAR(zentile->storedObject("WindowOperationStageManagerMarginWidth").toDouble(), 7.25, 1e-6);
  rt.drain();
  EXPECT_NEAR(page->windowOperationStageManagerMarginWidthStepper->value(), 7.25, 1e-6) << "the field follows";

  auto slim = show(std::make_unique<PWOMaximizeSlimViewController>("Maximize Slim"));
  menu = slim->windowOperationMaximizeSlimWidthStepper->makeSliderMenu();
  slider = menu->findChild<PSlider*>("unitWidthPopUpSlider");
  ASSERT_NE(slider, nullptr);
  const platform::Rect usable = maximizeSlimUsableRect(slim->inputs());
  EXPECT_NEAR(slider->doubleMaximum(), usable.size.width / usable.size.height, 1e-3) << "widths in heights";
  slider->setDoubleValue(slider->doubleMaximum() / 2);
  EXPECT_NEAR(zentile->storedObject("WindowOperationMaximizeSlimWidth").toDouble(),
              unitWidthRounded(slider->doubleMaximum() / 2, 3), 1e-6);
}

TEST_F(WindowOperationPagesTest, TheAssistsLimitsPopoverIsTheSharedOneInItsSplitAssistForm) {
  auto page = show(std::make_unique<PWOSplitAssistAppearanceViewController>("Appearance"));
  page->thumbnailAdvancedButton->click();
  rt.drain();
  ASSERT_NE(page->thumbnailAdvancedPopover(), nullptr);
  PThumbnailAdvancedViewController* limits = page->thumbnailAdvancedPopover()->contentViewController();
  EXPECT_EQ(limits->thumbnailAdvancedType(), 2);
  EXPECT_EQ(limits->thumbnailListMinimumColumnsType(), 2);
  EXPECT_TRUE(page->thumbnailAdvancedButton->isChecked());
  page->thumbnailAdvancedButton->click();
  rt.drain();
  EXPECT_FALSE(page->thumbnailAdvancedButton->isChecked());
  page->thumbnailAdvancedButton->click();
  rt.drain();
  page->hide();
  rt.drain();
  EXPECT_EQ(page->thumbnailAdvancedPopover(), nullptr) << "leaving the page closes it";
}

TEST_F(WindowOperationPagesTest, ThePresetMenusMenuBarPictureIsDimmedWhileTheMenuHasNoIcon) {
  auto page = show(std::make_unique<PWOPresetViewController>("Presets"));
  EXPECT_FALSE(page->windowOperationPresetContextMenuShowInMenuBarImageView->pixmap().isNull());
  EXPECT_DOUBLE_EQ(page->menuBarImageOpacity(), 0.25) << "off from the start";
  zentile->set("FlagWindowOperationPresetContextMenuShowInMenuBar", PlistValue::boolean(true));
  rt.drain();
  EXPECT_DOUBLE_EQ(page->menuBarImageOpacity(), 1.0);
  page->checkWindowOperationPresetContextMenuShowInMenuBar->click();
  rt.drain();
  EXPECT_DOUBLE_EQ(page->menuBarImageOpacity(), 0.25);
}

TEST_F(WindowOperationPagesTest, TheMaximizeSlimUnitKeepsTheWidthsSize) {
  auto page = show(std::make_unique<PWOMaximizeSlimViewController>("Maximize Slim"));
  const platform::Rect usable = maximizeSlimUsableRect(page->inputs());
  page->changeUnit(0);
  rt.drain();
  EXPECT_EQ(zentile->storedObject("TagWindowOperationMaximizeSlimWidth").toInt(), 0);
  EXPECT_NEAR(zentile->value("WindowOperationMaximizeSlimWidth").toDouble(), 1.333 * usable.size.height, 0.01);
  page->changeUnit(2);
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("TagWindowOperationMaximizeSlimWidth").isNone()) << "the registered unit";
  EXPECT_NEAR(zentile->value("WindowOperationMaximizeSlimWidth").toDouble(), 1.333, 1e-3);
}

}  // namespace
