// The snap assignment sheet offscreen on the settings application's shell: a modifier switch
// rebinding every target, choices with undo and redo kept per combination, templates and restoring
// defaults, presets given an identifier (with the request Zentile checks), values no item carries,
// segments added on the diagram, and the diagram's colours in light, dark and high contrast; the
// Snap page's switches.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "core/operations/operation_catalogue.h"
#include "features/window_operation/settings_bridge.h"
#include "preferences/framework/preset_editor_request.h"
#include "preferences/window_manager/window_snap_assign_list.h"
#include "preferences/window_manager/window_snap_pane.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "ui/layer_view.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using preferences::PWOWindowSnapAssignListViewController;
using preferences::SnapDiagramSide;
using preferences::SnapTargetPopUp;

class SnapSheetTest : public PreferencesAppTest {
 protected:
  std::unique_ptr<PWOWindowSnapAssignListViewController> open(int rememberedType = 0) {
    start().windowOperationWindowSnapModifierFlagsType = rememberedType;
    auto sheet = std::make_unique<PWOWindowSnapAssignListViewController>();
    sheet->runAlert = [this](const preferences::SnapAlertRequest& r) {
      alerts.push_back(r);
      return nextAnswer;
    };
    rt.drain();
    return sheet;
  }
  // Chooses the item carrying `tag` in a target's pop-up, as the user would.
  static void choose(PWOWindowSnapAssignListViewController& sheet, int target, std::int64_t tag) {
    SnapTargetPopUp* popUp = sheet.popUpButton(target);
    const int index = popUp->findData(QVariant::fromValue<qlonglong>(tag), SnapTargetPopUp::kTagRole);
    ASSERT_GE(index, 0) << tag;
    popUp->setCurrentIndex(index);
    sheet.choosePopUpItem(popUp, index);
  }
  PlistValue stored(const std::string& key) { return zentile->storedObject(key); }

  std::vector<preferences::SnapAlertRequest> alerts;
  int nextAnswer = -1;
};

TEST_F(SnapSheetTest, ASwitchOfModifierKeysRebindsEveryTarget) {
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  zentile->set("WindowOperationWindowSnapCtlLeft1Edge", PlistValue::integer32(104));
  auto sheet = open();
  EXPECT_EQ(sheet->modifierFlagsType(), 0);
  EXPECT_EQ(sheet->popUpButton(1)->selectedTag(), 4);
  EXPECT_TRUE(sheet->modifierField(0)->isVisibleTo(sheet.get()));

  sheet->modifierSegments[0]->setChecked(true);  // Control
  EXPECT_EQ(sheet->modifierFlagsType(), 1);
  EXPECT_EQ(delegate->windowOperationWindowSnapModifierFlagsType, 1);
  EXPECT_EQ(sheet->popUpButton(13)->selectedTag(), 104);
  EXPECT_EQ(sheet->popUpButton(14)->selectedTag(), 18);
  EXPECT_EQ(sheet->windowOperationWindowSnapView->sideType(SnapDiagramSide::Left), 1);
  EXPECT_FALSE(sheet->popUpButton(1)->isVisibleTo(sheet.get()));
  EXPECT_TRUE(sheet->popUpButton(13)->isVisibleTo(sheet.get()));
  EXPECT_TRUE(sheet->modifierField(1)->isVisibleTo(sheet.get()));
  EXPECT_FALSE(sheet->modifierField(0)->isVisibleTo(sheet.get()));

  sheet->modifierSegments[2]->setChecked(true);  // and Command
  EXPECT_EQ(sheet->modifierFlagsType(), 5);
  EXPECT_EQ(sheet->popUpButton(13)->selectedTag(), 215);

  // The switch turned off: back to no modifier keys, no segment, the none label hidden.
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(sheet->modifierFlagsType(), 0);
  for (auto* segment : sheet->modifierSegments) EXPECT_FALSE(segment->isChecked());
  EXPECT_FALSE(sheet->modifierField(0)->isVisibleTo(sheet.get()));
  EXPECT_EQ(sheet->popUpButton(13)->selectedTag(), 4);
  EXPECT_EQ(sheet->windowOperationWindowSnapView->sideType(SnapDiagramSide::Left), 0);
}

TEST_F(SnapSheetTest, ChoicesAreStoredAndUndoneAndRedoneForEachCombinationApart) {
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  auto sheet = open();
  choose(*sheet, 1, 6);
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge"), PlistValue::integer32(6));
  choose(*sheet, 3, 10);  // the default, stored all the same
  EXPECT_EQ(stored("WindowOperationWindowSnapTopEdge"), PlistValue::integer32(10));
  EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 1u) << "a choice equal to the value records nothing";

  sheet->modifierSegments[1]->setChecked(true);  // Option
  choose(*sheet, 1, 17);
  EXPECT_EQ(stored("WindowOperationWindowSnapAltLeftEdge"), PlistValue::integer32(17));
  sheet->undo();
  EXPECT_TRUE(stored("WindowOperationWindowSnapAltLeftEdge").isNone()) << "undo removes a value equal to its default";
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge"), PlistValue::integer32(6)) << "type 0 keeps its own";
  EXPECT_EQ(sheet->popUpButton(1)->selectedTag(), 104);

  sheet->modifierSegments[1]->setChecked(false);
  EXPECT_EQ(sheet->modifierFlagsType(), 0);
  sheet->undo();
  EXPECT_TRUE(stored("WindowOperationWindowSnapLeftEdge").isNone());
  EXPECT_EQ(sheet->popUpButton(1)->selectedTag(), 4);
  sheet->redo();
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge"), PlistValue::integer32(6));
  EXPECT_EQ(sheet->popUpButton(1)->selectedTag(), 6);
  // A new choice after an undo drops the redo.
  sheet->undo();
  choose(*sheet, 2, 4);
  sheet->redo();
  EXPECT_TRUE(stored("WindowOperationWindowSnapLeftEdge").isNone());
}

TEST_F(SnapSheetTest, TemplatesWriteTheShownCombinationAsOneStep) {
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  auto sheet = open(3);
  ASSERT_EQ(sheet->modifierFlagsType(), 3);
  nextAnswer = 1;  // thirds
  sheet->applyTemplate();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].buttons.size(), 4);
  EXPECT_TRUE(alerts[0].informative.contains(QStringLiteral("⌘")));
  int storedKeys = 0;
  for (const auto& key : sheet->modifierField(3)->defaultsKeyArray()) storedKeys += !stored(key).isNone();
  EXPECT_EQ(storedKeys, 18) << "the top and bottom counts equal type 3's defaults";
  EXPECT_EQ(stored("WindowOperationWindowSnapCmdLeftEdgeType"), PlistValue::integer32(1));
  EXPECT_EQ(stored("WindowOperationWindowSnapCmdTopLeftCorner"), PlistValue::integer32(61));
  EXPECT_EQ(sheet->windowOperationWindowSnapView->sideType(SnapDiagramSide::Right), 1);
  sheet->undo();
  for (const auto& key : sheet->modifierField(3)->defaultsKeyArray()) EXPECT_TRUE(stored(key).isNone()) << key;

  // Template 1 on the Ctl row of an unchanged store changes nothing and records nothing; basic
  // stores 18 values.
  sheet->modifierField(1)->applyTemplate(1);
  EXPECT_EQ(sheet->modifierField(1)->undoManager().undoCount(), 0u);
  sheet->modifierField(1)->applyTemplate(0);
  EXPECT_EQ(sheet->modifierField(1)->undoManager().undoCount(), 1u);
  EXPECT_EQ(stored("WindowOperationWindowSnapCtlLeftEdge"), PlistValue::integer32(4));
  nextAnswer = 3;  // cancel
  sheet->applyTemplate();
  EXPECT_EQ(sheet->modifierField(3)->undoManager().undoCount(), 0u);
}

TEST_F(SnapSheetTest, RestoringDefaultsOfOneOrAllCombinationsKeepsTheSnapBars) {
  zentile->set("WindowOperationWindowSnapLeftEdge", PlistValue::integer32(6));
  zentile->set("WindowOperationWindowSnapLeftEdgeSnapBarList", PlistValue::array({PlistValue::integer32(103)}));
  {
    auto sheet = open();
    nextAnswer = 1;  // with the switch off the second button is cancel
    sheet->restoreDefaults();
    ASSERT_EQ(alerts.back().buttons.size(), 2);
    EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge"), PlistValue::integer32(6));
    nextAnswer = 0;
    sheet->restoreDefaults();
    EXPECT_TRUE(stored("WindowOperationWindowSnapLeftEdge").isNone());
    EXPECT_FALSE(stored("WindowOperationWindowSnapLeftEdgeSnapBarList").isNone());
    EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 1u);
  }
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  zentile->set("WindowOperationWindowSnapCtlCmdTopEdge", PlistValue::integer32(2));
  zentile->set("WindowOperationWindowSnapAltRightEdgeType", PlistValue::integer32(2));
  auto sheet = std::make_unique<PWOWindowSnapAssignListViewController>();
  sheet->runAlert = [](const preferences::SnapAlertRequest& r) { return r.buttons.size() == 3 ? 1 : -1; };
  sheet->setModifierFlagsType(5);
  sheet->restoreDefaults();
  EXPECT_EQ(sheet->modifierFlagsType(), 0);
  EXPECT_TRUE(stored("WindowOperationWindowSnapCtlCmdTopEdge").isNone());
  EXPECT_TRUE(stored("WindowOperationWindowSnapAltRightEdgeType").isNone());
  EXPECT_EQ(sheet->modifierField(5)->undoManager().undoCount(), 1u);
  EXPECT_EQ(sheet->modifierField(2)->undoManager().undoCount(), 1u);
  EXPECT_EQ(sheet->modifierField(7)->undoManager().undoCount(), 0u);
}

TEST_F(SnapSheetTest, APresetWithoutIdentifierGetsTheLowestFreeOneAndZentileIsAsked) {
  auto preset = [](const char* title, std::int64_t id) {
    PlistDictionary d{{"title", PlistValue::string(title)}, {"modeType", PlistValue::integer(0)}};
    if (id) d["presetAllID"] = PlistValue::integer(id);
    return PlistValue::dictionary(d);
  };
  zentile->set("WindowOperationPresetDict",
               PlistValue::dictionary({{"all", PlistValue::array({preset("One", 1), preset("Two", 2), preset("New", 0),
                                                                  preset("Four", 4), preset("Seven", 7)})},
                                       {"org.example.Empty", PlistValue::array({})}}));
  auto sheet = open();
  ASSERT_TRUE(sheet->changePresetItem(1, 2));
  const PlistDictionary dict = zentile->dictionaryForKey("WindowOperationPresetDict");
  EXPECT_EQ(dict.at("all").toArray()[2].toDictionary().at("presetAllID").toInt(), 3);
  EXPECT_EQ(dict.count("org.example.Empty"), 0u);
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge").toInt(), 10000003);
  EXPECT_EQ(sheet->popUpButton(1)->currentText(), "New");
  const auto posts = center.postsNamed("ZentilePreferences.performSelectorInWindowOperationController");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].object, std::to_string(delegate->orvanPreferencesPID()));
  const auto request = WindowOperation::checkedWindowOperationBridgeRequest(posts[0].userInfo, {});
  ASSERT_TRUE(request.has_value()) << "Zentile takes the request";
  EXPECT_EQ(request->action, WindowOperation::WindowOperationBridgeAction::InitializeUserDefaults);
  EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 1u);

  // One with an identifier is stored as it is, and nothing is posted.
  ASSERT_TRUE(sheet->changePresetItem(3, 4));
  EXPECT_EQ(stored("WindowOperationWindowSnapTopEdge").toInt(), 10000007);
  EXPECT_EQ(center.postsNamed("ZentilePreferences.performSelectorInWindowOperationController").size(), 1u);
}

TEST_F(SnapSheetTest, APresetChangedByZentileMeanwhileIsNotOverwritten) {
  auto titled = [](const char* title) {
    return PlistValue::dictionary({{"title", PlistValue::string(title)}, {"modeType", PlistValue::integer(0)}});
  };
  zentile->set("WindowOperationPresetDict",
               PlistValue::dictionary({{"all", PlistValue::array({titled("A"), titled("B")})}}));
  auto sheet = open();
  // Zentile's editor removed "A" since the sheet built its menu: index 1 is no longer "B".
  const PlistValue latest = PlistValue::dictionary({{"all", PlistValue::array({titled("B")})}});
  zentile->set("WindowOperationPresetDict", latest);  // the sheet has not heard it yet
  EXPECT_FALSE(sheet->changePresetItem(1, 1));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(zentile->object("WindowOperationPresetDict"), latest);
  EXPECT_TRUE(stored("WindowOperationWindowSnapLeftEdge").isNone());
  EXPECT_TRUE(center.postsNamed("ZentilePreferences.performSelectorInWindowOperationController").empty());
}

TEST_F(SnapSheetTest, AValueNoItemCarriesShowsAsUnknownAndStaysStored) {
  zentile->set("WindowOperationWindowSnapLeftEdge", PlistValue::integer32(10000042));  // a deleted preset
  zentile->set("WindowOperationWindowSnapRightEdge", PlistValue::integer32(35));
  auto sheet = open();
  rt.drain();
  for (int target : {1, 2}) {
    SnapTargetPopUp* popUp = sheet->popUpButton(target);
    EXPECT_EQ(popUp->currentData(SnapTargetPopUp::kKindRole).toInt(), SnapTargetPopUp::kUnknown) << target;
    EXPECT_TRUE(popUp->currentText().startsWith("Unknown")) << popUp->currentText().toStdString();
  }
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge").toInt(), 10000042);
  EXPECT_EQ(stored("WindowOperationWindowSnapRightEdge").toInt(), 35);
  EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 0u);
  // A real choice replaces it; the unknown item goes.
  choose(*sheet, 1, 7);
  EXPECT_EQ(sheet->popUpButton(1)->findData(SnapTargetPopUp::kUnknown, SnapTargetPopUp::kKindRole), -1);
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdge").toInt(), 7);
}

TEST_F(SnapSheetTest, SegmentsAddedOnTheDiagramAreStoredAsOneStep) {
  auto sheet = open();
  auto* view = sheet->windowOperationWindowSnapView;
  view->addType(SnapDiagramSide::Left);
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdgeType"), PlistValue::integer32(1));
  EXPECT_TRUE(sheet->popUpButton(14)->isVisibleTo(sheet.get()));
  view->addType(SnapDiagramSide::Left);
  view->addType(SnapDiagramSide::Left);  // at three it stays, disabled, and is written again
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdgeType"), PlistValue::integer32(2));
  EXPECT_FALSE(view->addButtons[1]->isEnabled());
  EXPECT_TRUE(view->popUpButtons[1]->isVisibleTo(sheet.get()));
  view->removeType(SnapDiagramSide::Left);
  view->removeType(SnapDiagramSide::Left);
  EXPECT_EQ(stored("WindowOperationWindowSnapLeftEdgeType"), PlistValue::integer32(0));
  EXPECT_FALSE(view->removeButtons[1]->isEnabled());
  EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 4u);
  sheet->undo();
  EXPECT_EQ(view->sideType(SnapDiagramSide::Left), 1);
}

TEST(SnapPresetEditorRequestTest, ZentilesCheckTakesTheRequest) {
  // One 1440 x 900 display, its panel at the top, the sheet's window on it.
  const PlistDictionary payload = preferences::snapPresetEditorRequest(QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875),
                                                                       QRect(200, 100, 800, 600), 900, 1);
  platform::ScreenInfo screen;
  screen.frame = platform::Rect(0, 0, 1440, 900);
  screen.visibleFrame = platform::Rect(0, 0, 1440, 875);
  screen.displayId = 1;
  const auto request = WindowOperation::checkedWindowOperationBridgeRequest(payload, {screen});
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->action, WindowOperation::WindowOperationBridgeAction::EditWindowOperationPreset);
  EXPECT_EQ(request->payload.at("windowVisibleScreenRect").toDictionary().at("Y").toDouble(), 0);
  screen.displayId = 2;
  EXPECT_FALSE(WindowOperation::checkedWindowOperationBridgeRequest(payload, {screen}).has_value());
}

// A few pixels of the diagram where colour is the point.
TEST_F(SnapSheetTest, TheDiagramsColoursInLightDarkAndHighContrast) {
  start();
  struct Case {
    bool dark, highContrast;
    QColor background, normal;
  };
  const Case cases[] = {
      {false, false, QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3), Qt::white},
      {true, false, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3), QColor::fromRgbF(0.9f, 0.9f, 0.9f)},
      {false, true, QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3), Qt::white},
      {true, true, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3), Qt::white},
  };
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };
  for (const Case& c : cases) {
    preferences::PWindowSnapView view;
    view.resize(480, 270);
    view.show();  // a hidden widget hears of its size only when shown
    platform::Appearance appearance;
    appearance.dark = c.dark;
    appearance.highContrast = c.highContrast;
    appearance.accentColor = 0xFFFF0000;
    view.setAppearance(appearance);
    view.setSideType(SnapDiagramSide::Top, 1);
    view.setSnapEdge(5);  // the top-left corner
    view.setResizeRepositionNumber(104);
    const QImage image = ui::renderLayerTree(view.rootLayer());
    SCOPED_TRACE(::testing::Message() << "dark " << c.dark << " high contrast " << c.highContrast);
    EXPECT_TRUE(near(image.pixelColor(240, 135), c.background)) << image.pixelColor(240, 135).name().toStdString();
    // The top side's left segment, a normal target (y down: 270 - 261 - 4 = 5).
    EXPECT_TRUE(near(image.pixelColor(100, 7), c.normal)) << image.pixelColor(100, 7).name().toStdString();
    // The highlighted corner, 3 points in from its right angle.
    EXPECT_TRUE(near(image.pixelColor(8, 8), QColor(Qt::red))) << image.pixelColor(8, 8).name().toStdString();
    // The middle of the top side is a gap between its two segments.
    EXPECT_TRUE(near(image.pixelColor(239, 7), c.background)) << image.pixelColor(239, 7).name().toStdString();
    // The miniature window (left half, moved: blue) tints the diagram's left half.
    const QColor tinted = image.pixelColor(100, 135);
    EXPECT_GT(tinted.blue(), tinted.red()) << tinted.name().toStdString();
  }
}

}  // namespace

namespace {

// The pointer over the diagram's area previews the target's choice; an open menu previews the
// highlighted item and pauses the tracking, which resumes 50 ms after the menu closed.
TEST_F(SnapSheetTest, HoverAndMenusPreviewOnTheDiagram) {
  zentile->set("WindowOperationWindowSnapRightEdge", PlistValue::integer32(500));
  zentile->set("WindowOperationWindowSnapRightEdgeSnapBarList",
               PlistValue::array({PlistValue::integer32(-1), PlistValue::integer32(103)}));
  auto sheet = open();
  sheet->resize(1000, 700);
  sheet->show();
  rt.drain();
  auto* view = sheet->windowOperationWindowSnapView;
  const QRect g = view->geometry();
  view->updateSnapEdge(QPoint(g.left() + 5, g.center().y()));
  EXPECT_EQ(view->snapEdge(), 1);
  EXPECT_EQ(view->resizeRepositionNumber(), 4u);
  EXPECT_EQ(view->layer("windowLayer")->opacity(), 1);
  // The snap bar's first operation: the separator is passed over, tag 103 is operation 4.
  view->updateSnapEdge(QPoint(g.right() - 5, g.center().y()));
  EXPECT_EQ(view->snapEdge(), 2);
  EXPECT_TRUE(sheet->snapBarButton(2)->isVisibleTo(sheet.get()));
  EXPECT_EQ(sheet->snapBarButton(2)->toolTip().toStdString(), MyMethod::windowOperationTitle(103));
  EXPECT_EQ(view->resizeRepositionNumber(), 4u);
  // In the middle of the diagram there is no target and nothing shows.
  view->updateSnapEdge(g.center());
  EXPECT_EQ(view->snapEdge(), 0);
  EXPECT_EQ(view->layer("windowLayer")->opacity(), 0);

  view->menuWillOpen(3);
  EXPECT_TRUE(view->trackingDisableFlag());
  EXPECT_EQ(view->snapEdge(), 3);
  view->menuWillHighlightItem(3, 17);
  EXPECT_EQ(view->resizeRepositionNumber(), 17u);
  view->menuWillHighlightItem(3, std::nullopt);  // a separator or the edit item
  EXPECT_EQ(view->resizeRepositionNumber(), 0u);
  view->setTrackingDisableFlag(false);
  view->setTrackingDisableFlag(true);  // a second menu before the first pause ended
  rt.advance(0.1);
  EXPECT_TRUE(view->trackingDisableFlag()) << "the earlier clearing is cancelled";
  view->setTrackingDisableFlag(false);
  rt.advance(0.049);
  EXPECT_TRUE(view->trackingDisableFlag());
  rt.advance(0.002);
  EXPECT_FALSE(view->trackingDisableFlag());

  // Switching to another application clears the highlight.
  view->setSnapEdge(5);
  delegate->applicationWillResignActive();
  EXPECT_EQ(view->snapEdge(), 0);
}

}  // namespace

namespace {

// The presets in a target's menu: separators only between presets, the placeholder when none has
// a title, the edit item last.
TEST_F(SnapSheetTest, PresetItemsOfATargetsMenu) {
  auto separator = PlistValue::dictionary({{"modeType", PlistValue::integer(-1)}});
  auto titled = [](const char* t) {
    return PlistValue::dictionary({{"title", PlistValue::string(t)}, {"modeType", PlistValue::integer(0)}});
  };
  auto presetsOf = [](SnapTargetPopUp* popUp) {
    std::vector<std::string> items;
    int i = popUp->findData(SnapTargetPopUp::kHeader, SnapTargetPopUp::kKindRole) + 1;
    for (; i < popUp->count(); ++i) {
      const QString text = popUp->itemText(i);
      items.push_back(text.isEmpty() ? "-" : text.toStdString());
    }
    return items;
  };
  zentile->set(
      "WindowOperationPresetDict",
      PlistValue::dictionary(
          {{"all", PlistValue::array({separator, titled("A"), separator, separator, titled("B"), separator})}}));
  auto sheet = open();
  EXPECT_EQ(presetsOf(sheet->popUpButton(4)), (std::vector<std::string>{"A", "-", "B", "-", "Edit…"}));
  zentile->set("WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({separator})}}));
  rt.drain();
  EXPECT_EQ(presetsOf(sheet->popUpButton(4)), (std::vector<std::string>{"No Items", "-", "Edit…"}));
}

// Each operation stands once in a target's menu: the slim maximize once and once proportional, not
// once per side it fits to; every number the defaults and templates use is there.
TEST_F(SnapSheetTest, EachOperationStandsOnceInATargetsMenu) {
  auto sheet = open();
  SnapTargetPopUp* popUp = sheet->popUpButton(5);
  std::map<QString, int> seen;
  for (int i = 0; i < popUp->count(); ++i) {
    const bool separator = popUp->itemText(i).isEmpty();
    if (!separator && popUp->itemData(i, SnapTargetPopUp::kKindRole).toInt() == SnapTargetPopUp::kOperation)
      ++seen[popUp->itemText(i)];
  }
  for (const auto& [title, count] : seen) EXPECT_EQ(count, 1) << title.toStdString();
  const QString slim = QString::fromStdString(MyMethod::windowOperationTitleForResizeRepositionNumber(80));
  EXPECT_EQ(seen[slim], 1);
  EXPECT_EQ(seen[slim + " ❖"], 1);
  for (const std::int64_t used : {1, 4, 6, 10, 15, 19, 21, 29, 61, 70, 101, 128, 161, 170, 80, 210, 280}) {
    EXPECT_GE(popUp->findData(QVariant::fromValue<qlonglong>(used), SnapTargetPopUp::kTagRole), 0) << used;
  }
  for (const std::int64_t step : {81, 82, 83, 281, 282, 283}) {
    EXPECT_LT(popUp->findData(QVariant::fromValue<qlonglong>(step), SnapTargetPopUp::kTagRole), 0) << step;
  }
}

}  // namespace

namespace {

// The Snap page opens the sheet over its window with the screen's visible frame on the diagram,
// and once the page is left, the sheet starts again with no modifier keys.
TEST_F(SnapSheetTest, TheSnapPageOpensTheSheetAndForgetsTheCombinationWhenLeft) {
  start().windowOperationWindowSnapModifierFlagsType = 6;
  zentile->set("FlagWindowOperationWindowSnapModifierKeys", PlistValue::boolean(true));
  QWidget window;
  auto* page = new preferences::PWOWindowSnapViewController("Snap", &window);
  window.resize(900, 600);
  window.show();
  rt.drain();
  EXPECT_EQ(page->className(), "PWOSnapViewController");
  PWOWindowSnapAssignListViewController* sheet = page->sheetSnapAssignList();
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->sheetWindow(), nullptr);
  EXPECT_EQ(sheet->modifierFlagsType(), 6) << "the combination last edited";
  EXPECT_GT(sheet->windowOperationWindowSnapView->visibleScreenRect().size.width, 0);
  sheet->closeSheetWindow();
  page->hide();
  EXPECT_EQ(delegate->windowOperationWindowSnapModifierFlagsType, 0);
}

// The Snap page's switches: snapping itself, and each snap setting Zentile reads, stored as clicked;
// a switch that refines another acts only while that one is on, and so while the one that one
// refines is (adjacent tracking's options under adjacent tracking, under tracking), and all of them
// only while snapping is on.
TEST_F(SnapSheetTest, TheSnapPagesSwitchesStoreTheirSettingsAndFollowTheOnesTheyRefine) {
  start();
  struct Switch {
    const char* object;
    const char* key;
    const char* follows;
  };
  const Switch switches[] = {
      {"checkEnable", "FlagWindowOperationWindowSnap", nullptr},
      {"checkWindowSnapRestore", "FlagWindowOperationWindowSnapRestore", nullptr},
      {"checkWindowSnapModifierKeys", "FlagWindowOperationWindowSnapModifierKeys", nullptr},
      {"checkWindowSnapTracking", "FlagWindowOperationWindowSnapTracking", nullptr},
      {"checkWindowSnapTrackingAdjacent", "FlagWindowOperationWindowSnapTrackingAdjacent",
       "FlagWindowOperationWindowSnapTracking"},
      {"checkWindowSnapTrackingAdjacentNoParallel", "FlagWindowOperationWindowSnapTrackingAdjacentNoParallel",
       "FlagWindowOperationWindowSnapTrackingAdjacent"},
      {"checkWindowSnapTrackingAdjacentDisable", "FlagWindowOperationWindowSnapTrackingAdjacentDisable",
       "FlagWindowOperationWindowSnapTrackingAdjacent"},
      {"checkWindowSnapCircularMove", "FlagWindowOperationWindowSnapCircularMove", nullptr},
      {"checkWindowSnapCircularMoveShowTooltip", "FlagWindowOperationWindowSnapCircularMoveShowTooltip",
       "FlagWindowOperationWindowSnapCircularMove"},
      {"checkWindowSnapBarShowMouseBar", "FlagWindowOperationWindowSnapBarShowMouseBar", nullptr},
      {"checkWindowSnapBarShowTooltip", "FlagWindowOperationWindowSnapBarShowTooltip", nullptr},
      {"checkWindowSnapBarShowTooltipFitIcon", "FlagWindowOperationWindowSnapBarShowTooltipFitIcon",
       "FlagWindowOperationWindowSnapBarShowTooltip"},
      {"checkWindowSnapDelayMissionControl", "FlagWindowOperationWindowSnapDelayMissionControl", nullptr},
  };
  const auto byKey = [&switches](const char* key) {
    return std::find_if(std::begin(switches), std::end(switches),
                        [key](const Switch& o) { return std::string(o.key) == key; });
  };
  for (const Switch& s : switches) zentile->set(s.key, PlistValue::boolean(true));
  QWidget window;
  auto* page = new preferences::PWOWindowSnapViewController("Snap", &window);
  window.show();
  rt.drain();
  const auto check = [page](const char* name) { return page->findChild<QCheckBox*>(name); };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    QCheckBox* box = check(s.object);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->text().isEmpty());
    if (s.follows) {
      // Indented under the one it refines.
      const QCheckBox* refined = check(byKey(s.follows)->object);
      EXPECT_GT(box->mapTo(page, QPoint()).x(), refined->mapTo(page, QPoint()).x());
      EXPECT_GT(box->mapTo(page, QPoint()).y(), refined->mapTo(page, QPoint()).y());
    }
    // Each one it refines, directly or through another, switched off in the page dims it, and
    // stores that.
    for (const char* refined = s.follows; refined; refined = byKey(refined)->follows) {
      SCOPED_TRACE(refined);
      check(byKey(refined)->object)->click();
      rt.drain();
      EXPECT_FALSE(zentile->boolForKey(refined));
      EXPECT_FALSE(box->isEnabled());
      zentile->set(refined, PlistValue::boolean(true));
      rt.drain();
      EXPECT_TRUE(box->isEnabled());
    }
  }
  // A click stores the switch's setting.
  for (const char* object : {"checkWindowSnapTrackingAdjacentNoParallel", "checkWindowSnapBarShowMouseBar",
                             "checkWindowSnapTrackingAdjacent", "checkWindowSnapRestore"}) {
    check(object)->click();
    rt.drain();
    const Switch& s = *std::find_if(std::begin(switches), std::end(switches),
                                    [object](const Switch& o) { return std::string(o.object) == object; });
    EXPECT_FALSE(zentile->boolForKey(s.key)) << s.key;
  }
  // Snapping off dims every other switch and the sheet's button.
  check("checkEnable")->click();
  rt.drain();
  EXPECT_FALSE(zentile->boolForKey("FlagWindowOperationWindowSnap"));
  for (const Switch& s : switches) {
    if (std::string(s.object) == "checkEnable") continue;
    EXPECT_FALSE(check(s.object)->isEnabled()) << s.key;
  }
  EXPECT_FALSE(page->findChild<QPushButton*>("snapAssignListButton")->isEnabled());
}

}  // namespace

namespace {

// Choosing the snap bar for a target whose list offers nothing opens its list; what is added there
// is stored at once and, once the list closes, undone as one step.
TEST_F(SnapSheetTest, TheSnapBarsListOpensAndItsEditsAreOneStep) {
  auto sheet = open();
  sheet->show();
  choose(*sheet, 5, 500);
  preferences::PWOWindowSnapBarListViewController* popover = sheet->snapBarListPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->keyString, "WindowOperationWindowSnapTopLeftCornerSnapBarList");
  EXPECT_EQ(sheet->windowOperationWindowSnapView->snapEdge(), 5);
  EXPECT_TRUE(sheet->windowOperationWindowSnapView->trackingDisableFlag());
  popover->addSnapBarItem(-1);
  popover->addSnapBarItem(103);
  EXPECT_EQ(stored("WindowOperationWindowSnapTopLeftCornerSnapBarList"),
            PlistValue::array({PlistValue::integer32(-1), PlistValue::integer32(103)}));
  popover->close();
  rt.drain();
  EXPECT_EQ(sheet->snapBarListPopover(), nullptr);
  EXPECT_EQ(sheet->snapBarButton(5)->toolTip().toStdString(), MyMethod::windowOperationTitle(103));
  EXPECT_EQ(sheet->modifierField(0)->undoManager().undoCount(), 2u) << "the choice of 500, then the list";
  sheet->undo();
  EXPECT_TRUE(stored("WindowOperationWindowSnapTopLeftCornerSnapBarList").isNone());
  EXPECT_EQ(stored("WindowOperationWindowSnapTopLeftCorner").toInt(), 500);
  // A bar that offers an operation does not open again on the choice; its button opens it.
  sheet->redo();
  choose(*sheet, 5, 1);
  choose(*sheet, 5, 500);
  EXPECT_EQ(sheet->snapBarListPopover(), nullptr);
  sheet->snapBarButton(5)->click();
  ASSERT_NE(sheet->snapBarListPopover(), nullptr);
  sheet->snapBarListPopover()->selectRows({0});
  sheet->snapBarListPopover()->removeItem();
  sheet->snapBarButton(5)->click();  // the same button again closes it
  rt.drain();
  EXPECT_EQ(sheet->snapBarListPopover(), nullptr);
  EXPECT_EQ(stored("WindowOperationWindowSnapTopLeftCornerSnapBarList"),
            PlistValue::array({PlistValue::integer32(103)}));
}

}  // namespace
