// The engine controller's panels and cached settings on the simulated desktop: what the wake-up
// makes and queues, the end of each fade-out, closing the fit tooltip before an operation, the
// colour change, and the cached settings followed only when the store had a value.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "features/window_operation/controller_panels.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "platform/keys.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/my_stroke_line_view.h"
#include "ui/my_table_view.h"
#include "ui/panels.h"
#include "ui/shortcut_recorder.h"

namespace window_operation_tests {
namespace {

using WindowOperation::PanelFadeOut;
using WindowOperation::WindowOperationPanels;

// Records the presets' and the window snap's set-up steps in the order they come.
class PanelsSetUpRecorder : public WindowOperation::WindowOperationPresetHooks,
                            public WindowOperation::WindowSnapHooks {
 public:
  void windowOperationPresetContextMenu(QMenu&, std::int32_t) override {}
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t, std::uint64_t) override { return true; }
  void windowOperationWindowSnapResetParameters() override {}
  void updateWindowOperationPresetHotKeyList() override { calls.push_back("preset hot keys"); }
  void updateWindowOperationPresetPreview() override { calls.push_back("preset preview"); }
  void updateWindowOperationPresetStatusItem() override { calls.push_back("preset status item"); }
  void updateWindowOperationWindowSnapBarTooltip() override { calls.push_back("snap bar tooltip"); }
  std::vector<std::string> calls;
};

class ControllerPanelsScenario : public EngineScenarioTest {
 protected:
  std::unique_ptr<ui::Panel> shownPanel(bool visible) {
    auto panel = std::make_unique<ui::MyPanel3>(Rect(0, 0, 40, 40), ui::kWindowStyleMaskNonactivatingPanel);
    if (visible) panel->orderFront();
    return panel;
  }
  // A fade-out of `panels` that ends in the controller, run to its end on virtual time.
  std::unique_ptr<PanelFadeOut> fadeOutEndingInEngine(std::vector<QPointer<ui::Panel>> panels) {
    auto fade = std::make_unique<PanelFadeOut>(std::move(panels));
    fade->setDidEnd([this](PanelFadeOut* a) { engine->animationDidEnd(a); });
    return fade;
  }
  WindowOperation::FitTooltip& fitTooltip() {
    return dynamic_cast<WindowOperation::WindowOperationFit&>(*engine->fit).tooltip();
  }
  WindowOperationPanels& panels() { return engine->panels(); }
};

TEST_F(ControllerPanelsScenario, WakeUpMakesTheSnapPanelsTheirFadeOutsAndState) {
  PanelsSetUpRecorder recorder;
  engine->presets = &recorder;
  engine->windowSnap = &recorder;
  set("FlagWindowOperationPresetContextMenuShowInMenuBar", PlistValue::boolean(true));
  engine->awakeFromOrvan();
  EXPECT_EQ(engine->windowSnapBarCornerLength, 25.0);
  EXPECT_EQ(engine->fitTooltipInset, 8.0);
  EXPECT_EQ(engine->snapState.windowOperationWindowSnapTimestamp, -1.0);

  WindowOperationPanels& p = panels();
  ASSERT_NE(dynamic_cast<ui::MyPanel6*>(p.windowOperationWindowSnapPanel.get()), nullptr);
  ASSERT_NE(dynamic_cast<ui::MyPanel5*>(p.windowOperationWindowSnapBarPanel.get()), nullptr);
  ASSERT_NE(dynamic_cast<ui::MyPanel6*>(p.windowOperationWindowSnapTrackingPanel.get()), nullptr);
  EXPECT_EQ(p.windowOperationWindowSnapPanel->level(), 26);
  EXPECT_EQ(p.windowOperationWindowSnapBarPanel->level(), 27);
  EXPECT_EQ(p.windowOperationWindowSnapTrackingPanel->level(), ui::kNormalWindowLevel);
  EXPECT_EQ(p.windowOperationWindowSnapBarPanel->collectionBehavior(), ui::kCollectionBehaviorCanJoinAllSpaces);
  EXPECT_EQ(p.windowOperationWindowSnapTrackingPanel->collectionBehavior(), 0u);
  for (ui::Panel* panel : {p.windowOperationWindowSnapPanel.get(), p.windowOperationWindowSnapBarPanel.get(),
                           p.windowOperationWindowSnapTrackingPanel.get()}) {
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->hidesOnDeactivate());
    EXPECT_FALSE(panel->isVisiblePanel());
  }
  ASSERT_TRUE(p.windowOperationWindowSnapCloseAnimation && p.windowOperationWindowSnapTrackingCloseAnimation);
  EXPECT_EQ(p.windowOperationWindowSnapTrackingCloseAnimation->duration(), 0.25);
  EXPECT_EQ(p.windowOperationWindowSnapBarCloseAnimation, nullptr);

  // The snap's own view goes into the plain content view and fills it.
  auto* view = new QWidget;
  p.windowOperationWindowSnapContentView->setContentView(view);
  EXPECT_EQ(view->parentWidget(), p.windowOperationWindowSnapContentView.data());

  // Set-up steps in the wake-up, the rest queued: the presets' hot keys before the status items.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"snap bar tooltip", "preset preview"}));
  rt.drain();
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"snap bar tooltip", "preset preview", "preset hot keys", "preset status item"}));
}

TEST_F(ControllerPanelsScenario, BeforeSystem11TheSnapBarCornerAndTheFitInsetStaySmaller) {
  MyMethod::setSystemVersion(1015);
  engine->awakeFromOrvan();
  EXPECT_EQ(engine->windowSnapBarCornerLength, 23.0);
  EXPECT_EQ(engine->fitTooltipInset, 5.0);
}

TEST_F(ControllerPanelsScenario, TheSnapPanelFadesOutOnVirtualTimeAndClosesAtItsEnd) {
  engine->awakeFromOrvan();
  ui::Panel& panel = *panels().windowOperationWindowSnapPanel;
  panel.orderFront();
  panels().windowOperationWindowSnapCloseAnimation->startAnimation();
  rt.advance(0.25);
  EXPECT_TRUE(panel.isVisiblePanel());
  EXPECT_GT(panel.alphaValue(), 0.0);
  EXPECT_LT(panel.alphaValue(), 0.5);
  rt.advance(0.3);
  EXPECT_FALSE(panel.isVisiblePanel());
  // The wake-up's fade-outs are kept for the next time.
  EXPECT_NE(panels().windowOperationWindowSnapCloseAnimation, nullptr);
}

TEST_F(ControllerPanelsScenario, TheSnapBarFadeOutClosesTheBarWhenShownElseItsTooltip) {
  engine->awakeFromOrvan();
  for (const bool barShown : {true, false}) {
    SCOPED_TRACE(barShown ? "bar shown" : "bar hidden");
    ui::Panel& bar = *panels().windowOperationWindowSnapBarPanel;
    if (barShown) bar.orderFront();
    auto tooltip = shownPanel(true);
    panels().windowOperationWindowSnapBarTooltipPanel = tooltip.get();
    panels().windowOperationWindowSnapBarCloseAnimation = fadeOutEndingInEngine({tooltip.get()});
    panels().windowOperationWindowSnapBarCloseAnimation->startAnimation();
    rt.advance(0.6);
    EXPECT_FALSE(bar.isVisiblePanel());
    EXPECT_EQ(tooltip->isVisiblePanel(), barShown) << "only one of them closes";
    EXPECT_EQ(panels().windowOperationWindowSnapBarCloseAnimation, nullptr);
  }
}

TEST_F(ControllerPanelsScenario, TheSecondTrackingFadeOutClosesEveryShownPanelOfItsListAndEmptiesIt) {
  engine->awakeFromOrvan();
  // An empty list closes nothing.
  panels().windowOperationWindowSnapTracking2CloseAnimation = fadeOutEndingInEngine({});
  panels().windowOperationWindowSnapTracking2CloseAnimation->startAnimation();
  rt.advance(0.6);
  EXPECT_EQ(panels().windowOperationWindowSnapTracking2CloseAnimation, nullptr);

  auto shown1 = shownPanel(true), shown2 = shownPanel(true), hidden = shownPanel(false), gone = shownPanel(true);
  for (ui::Panel* panel : {shown1.get(), shown2.get(), hidden.get(), gone.get()})
    engine->snapState.windowOperationWindowSnapTracking2Array.push_back({panel, nullptr});
  gone.reset();
  panels().windowOperationWindowSnapTracking2CloseAnimation = fadeOutEndingInEngine({shown1.get(), shown2.get()});
  panels().windowOperationWindowSnapTracking2CloseAnimation->startAnimation();
  rt.advance(0.6);
  EXPECT_FALSE(shown1->isVisiblePanel());
  EXPECT_FALSE(shown2->isVisiblePanel());
  EXPECT_TRUE(engine->snapState.windowOperationWindowSnapTracking2Array.empty());
  EXPECT_EQ(panels().windowOperationWindowSnapTracking2CloseAnimation, nullptr);
}

TEST_F(ControllerPanelsScenario, ClosingTheFitTooltipActsOnlyOnWhatIsShownAndPausesOnlyAfterTheMainBar) {
  engine->awakeFromOrvan();
  WindowOperation::FitTooltip& tooltip = fitTooltip();
  const Rect marked(10, 10, 300, 20);

  // Before the bars exist: nothing, the state kept.
  tooltip.setShowSetting(0);
  tooltip.state().rect = marked;
  double before = platform::runtime().uptime();
  engine->closeWindowOperationFitTooltip();
  EXPECT_EQ(tooltip.state().rect, marked);
  EXPECT_EQ(platform::runtime().uptime(), before);

  // Only an edge bar shown: closed at once through the clean-up, the main bar left closed.
  tooltip.setShowSetting(1);
  tooltip.state().rect = marked;
  tooltip.edgePanel(1)->orderFront();
  engine->closeWindowOperationFitTooltip();
  EXPECT_FALSE(tooltip.anyVisible());
  EXPECT_EQ(tooltip.state().rect, Rect());
  EXPECT_EQ(platform::runtime().uptime(), before);

  // The main bar shown: everything closed, then a 0.01 s pass of the run loop.
  tooltip.state().rect = marked;
  tooltip.outlinePanel(0)->orderFront();
  tooltip.edgePanel(0)->orderFront();
  engine->closeWindowOperationFitTooltip();
  EXPECT_FALSE(tooltip.anyVisible());
  EXPECT_EQ(tooltip.state().rect, Rect());
  EXPECT_NEAR(platform::runtime().uptime() - before, 0.01, 1e-9);

  // Nothing shown: nothing, the state kept.
  tooltip.state().rect = marked;
  engine->closeWindowOperationFitTooltip();
  EXPECT_EQ(tooltip.state().rect, marked);
}

TEST_F(ControllerPanelsScenario, AColourChangeRecolorsTheFitOutlinesOnlyBeforeSystem10_14) {
  for (const int version : {1300, 13}) {
    SCOPED_TRACE(version);
    MyMethod::setSystemVersion(version);
    engine->awakeFromOrvan();
    ui::Panel* outline = fitTooltip().outlinePanel(0);
    ASSERT_NE(outline, nullptr);
    auto* stroke = outline->findChild<ui::MyStrokeLineView*>();
    ASSERT_NE(stroke, nullptr);
    stroke->setStrokeColor(Qt::red);
    engine->windowOperationDidChangeSystemColors();
    if (version == 13) {
      EXPECT_EQ(stroke->strokeColor(), QColor::fromRgbF(0, 0, 0, 0.5f));
    } else {
      EXPECT_EQ(stroke->strokeColor(), QColor(Qt::red));
    }
  }
}

TEST_F(ControllerPanelsScenario, TheMenuLayoutEmptiesTheShellsMenusOnlyWhenItChanges) {
  QMenu shellMenu, cycleMenu;
  shellMenu.addAction("Left");
  engine->outlets.windowOperationMenu = &shellMenu;
  engine->outlets.hotKeyCycleWindowsWindowOperationMenu = &cycleMenu;
  engine->awakeFromOrvan();
  rt.drain();

  set("WindowOperationMenuItemList", PlistValue::array(engine->WindowOperationMenuItemList()));
  EXPECT_EQ(shellMenu.actions().size(), 1) << "an equal list leaves the menus alone";

  platform::PlistArray shorter = engine->WindowOperationMenuItemList();
  ASSERT_FALSE(shorter.empty());
  shorter.pop_back();
  set("WindowOperationMenuItemList", PlistValue::array(shorter));
  EXPECT_TRUE(shellMenu.isEmpty());
  EXPECT_EQ(engine->WindowOperationMenuItemList(), shorter);
  // Filled again from the new layout as it opens (once start-up has ended).
  model->orvanLaunched = true;
  engine->menuWillOpen(&shellMenu);
  EXPECT_FALSE(shellMenu.isEmpty());
  engine->menuDidClose(&shellMenu);
}

TEST_F(ControllerPanelsScenario, ThePresetItemHotKeySwitchTellsItsObserversOfChangesOnly) {
  QSignalSpy spy(&engine->propertySignals(),
                 &WindowOperation::WindowOperationPropertySignals::windowOperationPresetItemShortCutFlagChanged);
  engine->setWindowOperationPresetItemShortCutFlag(true);
  engine->setWindowOperationPresetItemShortCutFlag(true);
  engine->setWindowOperationPresetItemShortCutFlag(false);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_TRUE(spy.at(0).at(0).toBool());
  EXPECT_FALSE(spy.at(1).at(0).toBool());
}

TEST_F(ControllerPanelsScenario, WakeUpSetsUpThePresetEditorOutletsTheShellConnected) {
  ui::MyPanel editor(Rect(0, 0, 400, 300), ui::kWindowStyleMaskTitled);
  ui::MyTableView list;
  QPushButton separator("Insert Separator");
  ui::ShortcutRecorder recorder;
  engine->outlets.editWindowOperationPresetItemPanel = &editor;
  engine->outlets.editWindowOperationPresetItemListView = &list;
  engine->outlets.editWindowOperationPresetItemInsertSeparatorButton = &separator;
  engine->outlets.windowOperationPresetItemHotKey = &recorder;
  engine->awakeFromOrvan();
  EXPECT_EQ(editor.level(), ui::kModalPanelWindowLevel);
  EXPECT_TRUE(list.showsContextualMenu());
  EXPECT_TRUE(list.acceptDrops());
  EXPECT_EQ(separator.minimumWidth(), separator.sizeHint().width() + 14);
  EXPECT_EQ(recorder.allowedModifierFlags(), platform::kModifierShift | platform::kModifierControl |
                                                 platform::kModifierOption | platform::kModifierCommand);
}

// Switching the tooltip off closes the bars on screen at once and drops the panels; switching it
// on again builds fresh ones.
TEST_F(ControllerPanelsScenario, SwitchingTheFitTooltipOffClosesItsBarsAtOnce) {
  engine->awakeFromOrvan();
  rt.drain();
  WindowOperation::FitTooltip& tooltip = fitTooltip();
  tooltip.state().rect = Rect(872, 33, 12, 790);
  tooltip.state().edge = WindowOperation::kFitEdgeRight;
  tooltip.show(Rect(0, 25, 852, 804), Rect(0, 25, 1440, 804), 0);
  QPointer<ui::Panel> outline = tooltip.outlinePanel(0), edge = tooltip.edgePanel(0);
  ASSERT_TRUE(outline && outline->isVisiblePanel());
  ASSERT_TRUE(edge && edge->isVisiblePanel());

  set("FlagWindowOperationFitShowTooltip", PlistValue::boolean(false));
  EXPECT_EQ(engine->FlagWindowOperationFitShowTooltip(), 0);
  EXPECT_FALSE(outline && outline->isVisiblePanel());
  EXPECT_FALSE(edge && edge->isVisiblePanel());
  EXPECT_EQ(tooltip.outlinePanel(0), nullptr);
  EXPECT_EQ(tooltip.edgePanel(0), nullptr);
  EXPECT_EQ(tooltip.state(), WindowOperation::FitTooltipState{});
  rt.advance(3.0);  // the display timer is gone with the bars
  EXPECT_FALSE(tooltip.anyVisible());

  set("FlagWindowOperationFitShowTooltip", PlistValue::boolean(true));
  ASSERT_NE(tooltip.outlinePanel(0), nullptr);
  EXPECT_NE(tooltip.edgePanel(0), nullptr);
  EXPECT_FALSE(tooltip.anyVisible());
}

// A store without the registered defaults: a setting with no value keeps its fallback and does not
// follow later changes; one with a stored value follows them.
TEST_F(ControllerPanelsScenario, ACachedSettingWithoutAValueKeepsItsFallbackAndIsNotFollowed) {
  QTemporaryDir bareDir;
  platform::SettingsStore::Options o;
  o.directory = bareDir.path().toStdString();
  o.watch = false;
  o.shared = false;
  auto bare = platform::SettingsStore::open("org.zentile.Zentile", o);
  bare->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(false));
  settings::PreferencesController barePrefs(bare);
  core::ModelEnvironment environment;
  environment.store = bare;
  core::Model bareModel(environment);
  auto bareEngine = std::make_unique<WindowOperation::WindowOperationController>(bareModel, barePrefs);
  bareEngine->awakeFromOrvan();
  rt.drain();
  EXPECT_TRUE(bareEngine->WindowOperationMenuItemList().empty());
  EXPECT_EQ(bareEngine->FlagWindowOperationFitShowTooltip(), 1);
  EXPECT_TRUE(bareEngine->FlagWindowOperationWindowSnap());
  EXPECT_TRUE(bareEngine->FlagWindowOperationPresetContextMenuShowPreview());
  EXPECT_FALSE(bareEngine->FlagWindowOperationContextMenuShowInMenuBar());

  bare->set("FlagWindowOperationWindowSnap", PlistValue::boolean(false));
  bare->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(true));
  rt.drain();
  EXPECT_TRUE(bareEngine->FlagWindowOperationWindowSnap()) << "not followed";
  EXPECT_TRUE(bareEngine->FlagWindowOperationContextMenuNumberShortCut()) << "followed";
  bareEngine.reset();
  rt.drain();
}

}  // namespace
}  // namespace window_operation_tests
