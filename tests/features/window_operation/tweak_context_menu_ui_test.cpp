// The tweak overlay's "Preset" context menu over the simulated desktop: its first items, the
// header naming the application the presets act on (or the overlay's, or none), the presets'
// items after them, and the pop-up marked as running until the model lets it go.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/features/window_operation/quiet_tweak_overlay.h"
#include "tests/support/sim_scenarios.h"
#include "ui/menu_item_keys.h"

namespace {

using platform::PlistValue;

// The presets: one item, and the target they leave behind (none when pid is unset).
class TweakMenuPresets : public WindowOperation::WindowOperationPresetHooks {
 public:
  explicit TweakMenuPresets(WindowOperation::WindowOperationController& engine) : engine_(engine) {}
  void windowOperationPresetContextMenu(QMenu& menu, std::int32_t frontmostAppPID) override {
    calls.push_back("fill " + std::to_string(frontmostAppPID));
    menu.addAction(QStringLiteral("Half"));
    if (targetPid)
      engine_.windowOperationPresetWindowDict = platform::PlistDictionary{{"pid", PlistValue::integer(*targetPid)}};
  }
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t, std::uint64_t) override { return true; }
  void presetMenuWillOpen(QMenu&) override { calls.push_back("willOpen"); }
  void presetMenuDidClose(QMenu&) override { calls.push_back("didClose"); }
  std::optional<std::int32_t> targetPid;
  std::vector<std::string> calls;

 private:
  WindowOperation::WindowOperationController& engine_;
};

// The overlay: its panel view and window's application, and its undo and redo.
class TweakMenuOverlay : public window_operation_tests::QuietTweakOverlay {
 public:
  TweakMenuOverlay() { shown = true; }
  WindowOperation::TweakPanelTarget windowOperationTweakPanelTarget() const override {
    WindowOperation::TweakPanelTarget t;
    t.pid = pid;
    return t;
  }
  void undo() override { calls.push_back("undo"); }
  void redo() override { calls.push_back("redo"); }
  bool isWindowOperationTweakPanelView(const QWidget* view) const override { return view && view == panelView; }
  std::int32_t pid = 0;
  const QWidget* panelView = nullptr;
  std::vector<std::string> calls;
};

class TweakContextMenuScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    presets = std::make_unique<TweakMenuPresets>(*engine);
    core::setLocalizationTable({{"undoString", "Undo"},
                                {"redoString", "Redo"},
                                {"restoreInitialString", "Restore Initial"},
                                {"presetString_windowOperationTitle", "Presets"}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    presets.reset();
    EngineScenarioTest::TearDown();
  }
  static std::vector<std::string> textsOf(const QMenu& menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu.actions()) texts.push_back(a->isSeparator() ? "-" : ui::menuItemTitle(*a).toStdString());
    return texts;
  }

  std::unique_ptr<TweakMenuPresets> presets;
  TweakMenuOverlay overlay;
  QWidget panelView, otherView;
};

TEST_F(TweakContextMenuScenario, UndoRedoAndRestoreInitialComeFirstThenTheTargetsApplicationThenThePresets) {
  engine->presets = presets.get();
  engine->tweakOverlay = &overlay;
  presets->targetPid = beta;
  QMenu menu;
  engine->fillWindowOperationTweakContextMenu(menu, &otherView);

  EXPECT_EQ(menu.title(), QStringLiteral("Preset"));
  EXPECT_EQ(presets->calls, std::vector<std::string>{"fill 0"});
  EXPECT_EQ(textsOf(menu), (std::vector<std::string>{"Undo", "Redo", "Restore Initial", "-", "Beta", "-", "Half"}));
  const QList<QAction*> a = menu.actions();
  // Command-Z and its forms, Command arriving as Qt's Meta (Super on X11).
  EXPECT_EQ(a[0]->shortcut(), QKeySequence(Qt::MetaModifier | Qt::Key_Z));
  EXPECT_EQ(a[1]->shortcut(), QKeySequence(Qt::ShiftModifier | Qt::MetaModifier | Qt::Key_Z));
  EXPECT_EQ(a[2]->shortcut(), QKeySequence(Qt::AltModifier | Qt::MetaModifier | Qt::Key_Z));
  EXPECT_EQ(ui::shownMenuItemKeys(*a[2]).toStdString(), "⌥⌘Z");
  EXPECT_EQ(a[2]->data().toLongLong(), 207);
  for (int i : {0, 1, 2, 6}) EXPECT_TRUE(a[i]->isEnabled()) << i;
  EXPECT_FALSE(a[4]->isEnabled());  // the header

  a[0]->trigger();
  a[1]->trigger();
  EXPECT_EQ(overlay.calls, (std::vector<std::string>{"undo", "redo"}));
}

TEST_F(TweakContextMenuScenario, TheHeaderFallsBackToTheOverlaysApplicationThenToThePresetsTitle) {
  engine->tweakOverlay = &overlay;
  overlay.panelView = &panelView;
  overlay.pid = gamma;
  // clang-format off
  struct Case { bool presetsHook; std::optional<std::int32_t> target; bool fromPanelView; std::string header; bool enabled; };
  const Case cases[] = {
      {false, std::nullopt, false, "Presets", false},  // no presets, not the overlay's view
      {true,  std::nullopt, false, "Presets", false},  // no target
      {true,  std::nullopt, true,  "Gamma",   false},  // the overlay's window
      {true,  99999,        true,  "Presets", true},   // a target no running application has
      {true,  beta,         true,  "Beta",    true},   // the target wins over the overlay
  };
  // clang-format on
  for (const Case& c : cases) {
    engine->presets = c.presetsHook ? presets.get() : nullptr;
    presets->targetPid = c.target;
    QMenu menu;
    engine->fillWindowOperationTweakContextMenu(menu, c.fromPanelView ? &panelView : &otherView);
    const std::vector<std::string> texts = textsOf(menu);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[4], c.header) << c.header;
    // Preset menu items are chosen only for a preset target.
    EXPECT_EQ(menu.actions()[2]->isEnabled(), c.enabled) << c.header;
  }
}

TEST_F(TweakContextMenuScenario, ThePopUpRunsAsAContextMenuAndReturnsOnceItClosed) {
  engine->presets = presets.get();
  engine->tweakOverlay = &overlay;
  presets->targetPid = alpha;
  bool runningWhileOpen = false;
  QPoint shownAt;
  engine->popUpWindowOperationTweakContextMenu = [&](QMenu& menu, QPoint at) {
    runningWhileOpen = model->runningShowPopupContextMenu.load();
    shownAt = at;
    menu.actions()[1]->trigger();  // Redo
  };
  engine->windowOperationTweakControllerShowContextMenuInView(&panelView, QPoint(300, 200));

  EXPECT_TRUE(runningWhileOpen);
  EXPECT_EQ(shownAt, QPoint(300, 200));
  EXPECT_EQ(presets->calls, (std::vector<std::string>{"fill 0", "willOpen", "didClose"}));
  EXPECT_EQ(overlay.calls, std::vector<std::string>{"redo"});
  rt.advance(0.05);
  EXPECT_FALSE(model->runningShowPopupContextMenu.load());

  // Qt's own pop-up: the call returns once the menu closed.
  engine->popUpWindowOperationTweakContextMenu = nullptr;
  std::string shownTitle;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
            shownTitle = menu->title().toStdString();
            menu->close();
          }
      },
      Qt::QueuedConnection);
  engine->windowOperationTweakControllerShowContextMenuInView(&panelView, QPoint(300, 200));
  EXPECT_EQ(shownTitle, "Preset");
}

}  // namespace
