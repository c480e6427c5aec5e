// The presets over the simulated two-display desktop: the preset menu's items for the focused
// window's application and for all applications, the presets' own hot keys, a preset run by
// reference, the preview's frame agreeing with where the engine puts the window, and the hot-key
// recorder's check that a refused recording changes no other preset.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "app/hot_keys/hot_key_registrar.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/presets/window_presets.h"
#include "platform/accessibility.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_ui_services.h"
#include "settings/hot_key_record.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/menu_item_keys.h"
#include "ui/panels.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::PresetStore;
using WindowOperation::WindowPresets;

PlistValue preset(const std::string& title, PlistDictionary more = {}) {
  more["title"] = PlistValue::string(title);
  if (!more.count("modeType")) more["modeType"] = PlistValue::integer(0);
  return PlistValue::dictionary(std::move(more));
}
PlistValue separator(bool hide = false) {
  return PlistValue::dictionary({{"modeType", PlistValue::integer(-1)}, {"hide", PlistValue::boolean(hide)}});
}
// Control-Option and a key code, as the settings store a hot key.
PlistValue controlOption(std::int32_t keyCode) {
  return settings::HotKeyRecord::withKey(keyCode, platform::kModifierControl | platform::kModifierOption, "", "")
      .toPlist();
}
// The left 30 % of the working area, top to bottom.
PlistDictionary leftThirty() {
  return {{"xType", PlistValue::integer(1)},
          {"yType", PlistValue::integer(1)},
          {"xValue", PlistValue::real(0)},
          {"yValue", PlistValue::real(0)},
          {"widthType", PlistValue::integer(3)},
          {"widthValue", PlistValue::real(30)},
          {"heightType", PlistValue::integer(3)},
          {"heightValue", PlistValue::real(100)},
          {"variableType", PlistValue::boolean(false)}};
}

class PresetRows : public WindowOperation::PresetEditorRowSource {
 public:
  std::vector<PlistDictionary>& arrangedObjects() override { return rows; }
  std::optional<std::size_t> selectionIndex() const override { return selection; }
  std::vector<PlistDictionary> rows;
  std::optional<std::size_t> selection;
};

class WindowPresetsScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    core::setLocalizationTable({{"noItemString", "No Items"}, {"editString", "Edit…"}});
    presets = std::make_unique<WindowPresets>(*engine, *model, *prefs);
    engine->presets = presets.get();
  }
  void TearDown() override {
    engine->presets = nullptr;
    presets.reset();
    core::setLocalizationTable({});
    EngineScenarioTest::TearDown();
  }
  // The stored presets, read as the settings application's reload request reads them.
  void keep(const PlistDictionary& dict) {
    set("WindowOperationPresetDict", PlistValue::dictionary(dict));
    engine->initializeUserDefaults(*store);
  }
  // The shown rows of a filled menu: titles, "-" for separators, with " [keys]" when it has keys.
  std::vector<std::string> rows(QMenu& menu) {
    std::vector<std::string> out;
    for (QAction* a : menu.actions()) {
      if (!a->isVisible()) continue;
      std::string row = a->isSeparator() ? "-" : ui::menuItemTitle(*a).toStdString();
      if (!a->shortcut().isEmpty()) row += " [" + ui::shownMenuItemKeys(*a).toStdString() + "]";
      out.push_back(row);
    }
    return out;
  }
  std::unique_ptr<WindowPresets> presets;
};

TEST_F(WindowPresetsScenario, TheMenuListsTheApplicationsPresetsThenAllWithTheirNumberKeys) {
  PlistArray all;
  all.push_back(separator());
  for (int i = 1; i <= 12; ++i) all.push_back(preset("All " + std::to_string(i)));
  all.push_back(separator());
  all.push_back(separator());
  keep({{"all", PlistValue::array(all)},
        {"com.example.Alpha",
         PlistValue::array({preset("Own 1"), separator(), preset("Hidden", {{"hide", PlistValue::boolean(true)}}),
                            separator(), preset("Own 2"), separator(), preset("Own 3"), separator(),
                            preset("Gone", {{"hide", PlistValue::boolean(true)}})})},
        {"com.example.Beta", PlistValue::array({preset("Beta's")})}});
  QMenu menu;
  presets->windowOperationPresetContextMenu(menu, alpha);
  ASSERT_TRUE(presets->target());
  EXPECT_EQ(presets->target()->pid, alpha);
  EXPECT_EQ((*engine->windowOperationPresetWindowDict)["bundleIdentifier"].toString(), "com.example.Alpha");
  const std::vector<std::string> expected{"Own 1 [1]",   "-",          "Own 2 [2]",  "-",          "Own 3 [3]",
                                          "-",           "All 1 [⌘1]", "All 2 [⌘2]", "All 3 [⌘3]", "All 4 [⌘4]",
                                          "All 5 [⌘5]",  "All 6 [⌘6]", "All 7 [⌘7]", "All 8 [⌘8]", "All 9 [⌘9]",
                                          "All 10 [⌘0]", "All 11",     "All 12",     "-",          "Edit…"};
  EXPECT_EQ(rows(menu), expected);

  // Only presets for all applications, all first: keys without a modifier and no separator.
  set("FlagWindowOperationPresetAllOrderUp", PlistValue::boolean(true));
  keep({{"all", PlistValue::array({preset("A"), preset("B")})}});
  engine->presetState.windowOperationPresetFlag = false;
  presets->windowOperationPresetContextMenu(menu, alpha);
  EXPECT_EQ(rows(menu), (std::vector<std::string>{"A [1]", "B [2]", "-", "Edit…"}));

  // Nothing at all.
  keep({});
  engine->presetState.windowOperationPresetFlag = false;
  presets->windowOperationPresetContextMenu(menu, alpha);
  EXPECT_EQ(rows(menu), (std::vector<std::string>{"No Items", "-", "Edit…"}));
}

TEST_F(WindowPresetsScenario, OwnHotKeysAreNumberedInOrderAndAKeyHeldElsewhereStaysOn) {
  auto& keys = platform::sim::simHotKeys(desk());
  keys.holdElsewhere({17, platform::kHotKeyControlKey | platform::kHotKeyOptionKey});
  PlistDictionary withKey = leftThirty();
  withKey["shortcut"] = PlistValue::boolean(true);
  auto keyed = [&](std::int32_t code) {
    PlistDictionary d = withKey;
    d["hotkey"] = controlOption(code);
    return d;
  };
  PlistDictionary off = keyed(18);
  off["shortcut"] = PlistValue::boolean(false);
  keep({{"all", PlistValue::array({preset("No key"), preset("Off", off), preset("Third", keyed(19)),
                                   preset("Held", keyed(17)), preset("Fifth", keyed(20))})},
        {"com.example.Alpha", PlistValue::array({preset("Own", keyed(21))})}});
  const PlistValue before = store->object("WindowOperationPresetDict");
  presets->updateWindowOperationPresetHotKeyList();

  std::vector<std::string> titles;
  for (const auto& [identifier, item] : presets->hotKeyPresets())
    titles.push_back(identifier + " " + PresetStore::title(item));
  EXPECT_EQ(titles, (std::vector<std::string>{"Zentile.hotkey.windowOperationPresetItem1 Third",
                                              "Zentile.hotkey.windowOperationPresetItem2 Fifth"}))
      << "the held key is skipped without a gap; an application's preset has no hot key of its own";
  EXPECT_EQ(store->object("WindowOperationPresetDict"), before) << "a key another program holds stays switched on";
  EXPECT_EQ(model->windowOperationPresetHotKeyList().size(), 2u);
  // The held key is marked by its title and, in this first pass, listed for the start-up notice.
  const auto titled = [](const std::string& name) { return [name](const auto& entry) { return entry.name == name; }; };
  const auto refused = app::HotKeyRegistrar::takeRefusedHotKeys();
  ASSERT_EQ(std::count_if(refused.begin(), refused.end(), titled("Held")), 1) << refused.size();
  EXPECT_EQ(std::find_if(refused.begin(), refused.end(), titled("Held"))->reason,
            platform::HotKeyRefusal::HeldElsewhere);
  const auto marked = [&] {
    const auto held = app::HotKeyRegistrar::heldHotKeys();
    return std::count_if(held.begin(), held.end(), titled("Held"));
  };
  EXPECT_EQ(marked(), 1);

  // The key runs its preset on the focused window; its release does nothing more.
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem1"));
  rt.drain();
  EXPECT_EQ(front(), Rect(0, 25, 432, 804));
  desk().setWindowFrame(windows[0][0], window_operation_tests::kStart);
  keys.release("Zentile.hotkey.windowOperationPresetItem1");
  rt.drain();
  EXPECT_EQ(front(), window_operation_tests::kStart);

  // A new pass starts from scratch: marked again, once, and nothing more for the start's notice.
  presets->updateWindowOperationPresetHotKeyList();
  EXPECT_EQ(presets->hotKeyPresets().size(), 2u);
  EXPECT_EQ(marked(), 1);
  EXPECT_TRUE(app::HotKeyRegistrar::takeRefusedHotKeys().empty());
  EXPECT_TRUE(keys.hotKeyWithIdentifier("Zentile.hotkey.windowOperationPresetItem2"));
  EXPECT_FALSE(keys.hotKeyWithIdentifier("Zentile.hotkey.windowOperationPresetItem3"));

  // A registration no pass made any more beeps once and is gone.
  platform::HotKey stale;
  stale.identifier = "Zentile.hotkey.windowOperationPresetItem9";
  stale.combo = {22, platform::kHotKeyControlKey | platform::kHotKeyOptionKey};
  ASSERT_TRUE(platform::hotKeys().registerHotKey(stale));
  const int beepsBefore = beeps();
  presets->preExecuteWindowOperationPreset(platform::HotKeyEvent{stale.identifier, stale.combo, true});
  EXPECT_EQ(beeps(), beepsBefore + 1);
  EXPECT_FALSE(keys.hotKeyWithIdentifier(stale.identifier));
  EXPECT_EQ(front(), window_operation_tests::kStart);
}

TEST_F(WindowPresetsScenario, APresetRunsByItsReferenceOnlyAboveTheBase) {
  PlistDictionary five = leftThirty();
  five["presetAllID"] = PlistValue::integer(5);
  keep({{"all", PlistValue::array({preset("Five", five)})}});
  const int beepsBefore = beeps();
  presets->preExecuteWindowOperationPreset(std::int64_t{10000000});
  presets->preExecuteWindowOperationPreset(std::int64_t{10000004});
  EXPECT_EQ(beeps(), beepsBefore + 2);
  EXPECT_EQ(front(), window_operation_tests::kStart);
  presets->preExecuteWindowOperationPreset(std::int64_t{10000005});
  EXPECT_EQ(front(), Rect(0, 25, 432, 804));
}

// The split assist's panel as a preset sees it: shown or not, and which preset opened it.
class PresetsAssistPanel : public WindowOperation::SplitAssistHooks {
 public:
  bool windowOperationAssistPanelIsVisible() const override { return visible; }
  void closeWindowOperationAssistPanel() override { visible = false; }
  bool FlagWindowOperationHotKeyAssist() const override { return hotKeyAssist; }
  bool FlagWindowOperationWindowSnapAssist() const override { return false; }
  std::vector<std::uint64_t> windowOperationAssistResizeRepositionNumberArray(const Rect&, const Rect&, const Rect&,
                                                                              double) override {
    return next;
  }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t) override { return false; }
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override { return {}; }
  void resetParameters() override {}
  void setWindowSnapFlag(bool) override {}
  void preShowWindowOperationAssist(std::int32_t, const Rect&, const Rect&, std::int32_t, bool) override {}
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t, const Rect&, const Rect&, const Rect&, const Rect&,
                                                    platform::Point, double) override {}
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t, std::int64_t, std::int32_t, std::int32_t,
                                                    std::optional<double>) override {}
  bool windowOperationAssistPreExecuteWindowOperationPreset(std::int64_t presetAllID) override {
    offered.push_back(presetAllID);
    if (presetAllID != openedBy) return false;
    visible = false;
    return true;
  }
  bool visible = true, hotKeyAssist = false;
  std::vector<std::uint64_t> next;
  std::int64_t openedBy = 0;
  std::vector<std::int64_t> offered;
};

TEST_F(WindowPresetsScenario, ARunningSplitAssistIsOfferedThePresetAndOnlyItsOwnClosesIt) {
  auto withID = [](std::int64_t id) {
    PlistDictionary d = leftThirty();
    d["presetAllID"] = PlistValue::integer(id);
    d["shortcut"] = PlistValue::boolean(true);
    d["hotkey"] = controlOption(19 + static_cast<std::int32_t>(id));
    return d;
  };
  keep({{"all", PlistValue::array({preset("Two", withID(2)), preset("Three", withID(3))})}});
  presets->updateWindowOperationPresetHotKeyList();
  PresetsAssistPanel assist;
  assist.openedBy = 3;
  engine->splitAssist = &assist;
  model->runningWindowOperationAssist = true;
  auto& keys = platform::sim::simHotKeys(desk());
  const int beepsBefore = beeps();

  presets->preExecuteWindowOperationPreset(std::int64_t{10000002});
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem1"));
  rt.drain();
  EXPECT_EQ(beeps(), beepsBefore + 2) << "another preset than the assist's own beeps";
  EXPECT_TRUE(assist.visible);
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem2"));
  rt.drain();
  EXPECT_EQ(assist.offered, (std::vector<std::int64_t>{2, 2, 3}));
  EXPECT_FALSE(assist.visible) << "its own preset closes the assist";
  EXPECT_EQ(beeps(), beepsBefore + 2);
  EXPECT_EQ(front(), window_operation_tests::kStart) << "nothing moved while the assist ran";

  // The panel still shown but the assist no longer running: it closes and the preset runs.
  model->runningWindowOperationAssist = false;
  assist.visible = true;
  presets->preExecuteWindowOperationPreset(std::int64_t{10000002});
  EXPECT_FALSE(assist.visible);
  EXPECT_EQ(front(), Rect(0, 25, 432, 804));
  engine->splitAssist = nullptr;
}

TEST_F(WindowPresetsScenario, ThePreviewShowsTheSplitAssistsIconOnlyOutsideTheDesktopWindowsOverlay) {
  PlistDictionary listed = leftThirty();
  listed["presetAllID"] = PlistValue::integer(3);
  keep({{"all", PlistValue::array({preset("Listed", listed)})}});
  set("WindowOperationHotKeyAssistWithPresetItemList", PlistValue::array({PlistValue::integer(3)}));
  PresetsAssistPanel assist;
  assist.visible = false;
  assist.hotKeyAssist = true;
  assist.next = {8};
  engine->splitAssist = &assist;
  QMenu menu;
  engine->presetState.windowOperationPresetFlag = false;
  presets->windowOperationPresetContextMenu(menu, alpha);
  const PlistDictionary item = preset("Listed", listed).toDictionary();
  EXPECT_EQ(presets->windowOperationPresetRect(item).assistType, 5) << "a top or bottom half offered next";
  assist.next = {4};
  EXPECT_EQ(presets->windowOperationPresetRect(item).assistType, 6);
  model->runningHotKeyCycleWindows = true;
  EXPECT_EQ(presets->windowOperationPresetRect(item).assistType, 0) << "no assist while the overlay runs";
  model->runningHotKeyCycleWindows = false;
  engine->splitAssist = nullptr;
}

TEST_F(WindowPresetsScenario, TheMouseOperationsOpenTheMenuOnTheWindowTheyFound) {
  keep({{"all", PlistValue::array({preset("Left", leftThirty())})}});
  // Whatever pop-up opens is closed at once.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
  });
  closer.start(5);
  WindowOperation::WindowOperationController::MouseOperationMenuRequest r;
  r.pointer = {300, 300};
  r.windowRect = Rect(200, 150, 600, 400);
  r.windowScreenRect = Rect(0, 0, 1440, 900);
  r.windowVisibleScreenRect = Rect(0, 25, 1440, 875);
  r.windowID = 77;
  r.pid = beta;
  r.resizable = true;
  r.element = platform::accessibility().createApplication(beta);
  r.atWindowCorner = true;
  presets->windowOperationPresetMouseOperation(r);
  ASSERT_TRUE(presets->target());
  EXPECT_EQ(presets->target()->windowID, 77) << "the window under the pointer, not the focused one";
  EXPECT_EQ(presets->target()->pid, beta);
  EXPECT_EQ(presets->target()->windowRect, r.windowRect);
  EXPECT_TRUE(presets->target()->isResizable);
  EXPECT_FALSE(presets->target()->screenListArray.empty());
  EXPECT_FALSE(engine->presetState.windowOperationPresetFlag) << "cleared once the menu has closed";
  rt.advance(0.1);
  EXPECT_FALSE(model->runningShowPopupContextMenu.load());

  // While the desktop-windows overlay runs, a request from the pointer beeps.
  model->runningHotKeyCycleWindows = true;
  const int beepsBefore = beeps();
  presets->windowOperationPresetMouseOperation(r);
  EXPECT_EQ(beeps(), beepsBefore + 1);
  model->runningHotKeyCycleWindows = false;
}

TEST_F(WindowPresetsScenario, EachOpeningShowsTheCurrentPresetsAndAMenuOpenedFromAnItemLeavesTheOpenOneWhole) {
  keep({{"all", PlistValue::array({preset("A"), preset("B")})}});
  std::vector<std::string> outer, inner, outerAfter, second;
  const auto shownMenus = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w) && w->isVisible()) ++n;
    return n;
  };
  // The preset menu opened from an item while the first is open is closed as soon as it shows.
  QTimer innerCloser;
  QObject::connect(&innerCloser, &QTimer::timeout, [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open || shownMenus() < 2) return;
    inner = rows(*open);
    open->close();
  });
  innerCloser.start(5);
  QTimer::singleShot(20, [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open) return;
    outer = rows(*open);
    presets->showWindowOperationPresetContextMenu(static_cast<QAction*>(nullptr));
    if (auto* still = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      outerAfter = rows(*still);
      still->close();
    }
  });
  presets->showWindowOperationPresetContextMenu(std::uint64_t{0});
  rt.advance(0.1);
  EXPECT_EQ(outer, (std::vector<std::string>{"Alpha", "-", "A [1]", "B [2]", "-", "Edit…"}));
  EXPECT_EQ(inner, outer);
  EXPECT_EQ(outerAfter, outer) << "the open menu keeps its items while another one comes and goes";

  // The next opening shows the presets as they are then, and nothing of the last one's.
  keep({{"all", PlistValue::array({preset("C")})}});
  QTimer::singleShot(20, [&] {
    if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      second = rows(*open);
      open->close();
    }
  });
  presets->showWindowOperationPresetContextMenu(std::uint64_t{0});
  rt.advance(0.1);
  EXPECT_EQ(second, (std::vector<std::string>{"Alpha", "-", "C [1]", "-", "Edit…"}));
}

TEST_F(WindowPresetsScenario, TheMenuClosesWhenItsWindowGoesAway) {
  keep({{"all", PlistValue::array({preset("Left", leftThirty())})}});
  ASSERT_FALSE(desk().windowsOf(alpha).empty());
  const platform::WindowNumber window = desk().windowsOf(alpha).front();
  bool leftOpen = false;
  // Once the menu is up its window closes; a menu still open seconds later is closed by force.
  QTimer::singleShot(20, [&] {
    desk().closeWindow(window);
    rt.advance(0.6);
  });
  QTimer fallback;
  QObject::connect(&fallback, &QTimer::timeout, [&] {
    if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      leftOpen = true;
      open->close();
    }
  });
  fallback.start(3000);
  presets->showWindowOperationPresetContextMenu(std::uint64_t{0});
  ASSERT_TRUE(presets->target());
  EXPECT_EQ(presets->target()->windowID, static_cast<std::int32_t>(window));
  EXPECT_FALSE(leftOpen);
}

TEST_F(WindowPresetsScenario, ThePreviewShowsWhereTheEngineThenPutsTheWindow) {
  struct Case {
    const char* name;
    PlistDictionary fields;
    std::optional<Rect> expected;
  };
  const Case cases[] = {
      {"left 30 %", leftThirty(), Rect(0, 25, 432, 804)},
      {"centred half",
       {{"xType", PlistValue::integer(5)},
        {"yType", PlistValue::integer(5)},
        {"widthType", PlistValue::integer(3)},
        {"widthValue", PlistValue::real(50)},
        {"heightType", PlistValue::integer(3)},
        {"heightValue", PlistValue::real(50)}},
       Rect(360, 226, 720, 402)},
      {"second display, size kept, place in proportion", {{"displayNumber", PlistValue::integer(2)}}, std::nullopt},
      {"grid, middle column of three",
       {{"modeType", PlistValue::integer(1)},
        {"horizontalGrid", PlistValue::integer(3)},
        {"xGrid", PlistValue::integer(2)},
        {"widthGrid", PlistValue::integer(1)},
        {"verticalGrid", PlistValue::integer(1)},
        {"yGrid", PlistValue::integer(1)},
        {"heightGrid", PlistValue::integer(1)}},
       std::nullopt},
      {"proportions kept in a square",
       {{"transformType", PlistValue::integer(2)},
        {"xType", PlistValue::integer(5)},
        {"yType", PlistValue::integer(5)},
        {"widthType", PlistValue::integer(1)},
        {"widthValue", PlistValue::real(600)},
        {"heightType", PlistValue::integer(1)},
        {"heightValue", PlistValue::real(600)}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    desk().setWindowFrame(windows[0][0], window_operation_tests::kStart);
    QMenu menu;
    engine->presetState.windowOperationPresetFlag = false;
    presets->windowOperationPresetContextMenu(menu, alpha);
    const PlistDictionary item = preset(c.name, c.fields).toDictionary();
    const WindowOperation::PresetFrame shown = presets->windowOperationPresetRect(item);
    ASSERT_FALSE(platform::rectIsEmpty(shown.frame)) << c.name;
    EXPECT_EQ(MyMethod::convertRectFlipped(shown.frame), shown.topLeft) << c.name;
    presets->executeWindowOperationPreset(item, false);
    EXPECT_EQ(front(), shown.topLeft) << c.name;
    if (c.expected) {
      EXPECT_EQ(front(), *c.expected) << c.name;
    }
    if (c.fields.count("displayNumber")) {
      EXPECT_GE(front().origin.x, 1440) << "on the second display";
      EXPECT_EQ(front().size, window_operation_tests::kStart.size);
    }
  }
}

TEST_F(WindowPresetsScenario, ThePreviewFollowsTheHighlightAfterItsRestAndFades) {
  PlistDictionary centred = {{"xType", PlistValue::integer(5)},      {"yType", PlistValue::integer(5)},
                             {"widthType", PlistValue::integer(3)},  {"widthValue", PlistValue::real(50)},
                             {"heightType", PlistValue::integer(3)}, {"heightValue", PlistValue::real(50)}};
  keep({{"all", PlistValue::array({preset("Left", leftThirty()), preset("Centred", centred)})}});
  presets->setFlagWindowOperationPresetContextMenuShowPreview(true);
  ui::Panel* panel = presets->previewPanel();
  ASSERT_NE(panel, nullptr);
  QMenu menu;
  engine->presetState.windowOperationPresetFlag = false;
  engine->presetState.windowOperationPresetShowFlag = false;
  presets->windowOperationPresetContextMenu(menu, alpha);
  auto action = [&](const QString& text) -> QAction* {
    for (QAction* a : menu.actions())
      if (ui::menuItemTitle(*a) == text) return a;
    return nullptr;
  };
  const Rect leftFrame = presets->windowOperationPresetRect(preset("Left", leftThirty()).toDictionary()).frame;
  const Rect centredFrame = presets->windowOperationPresetRect(preset("Centred", centred).toDictionary()).frame;

  // The first preset shows after half a second's rest and fades in.
  presets->menuWillHighlightItem(menu, action("Left"));
  rt.advance(0.45);
  EXPECT_FALSE(panel->isVisible());
  rt.advance(0.1);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->frame(), leftFrame);
  EXPECT_LT(panel->alphaValue(), 1.0);
  rt.advance(0.3);
  EXPECT_DOUBLE_EQ(panel->alphaValue(), 1.0);

  // A highlight that moves on before its rest runs out shows nothing of the one passed over.
  presets->menuWillHighlightItem(menu, action("Centred"));
  presets->menuWillHighlightItem(menu, action("Left"));
  presets->menuWillHighlightItem(menu, action("Centred"));
  // The shown one fades out over 0.2 s; the next follows 0.25 s plus the fade's way to 60 % later.
  rt.advance(0.25);
  EXPECT_FALSE(panel->isVisible());
  rt.advance(0.15);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->frame(), centredFrame);
  rt.advance(0.3);

  // The edit item: a quicker fade-out and no preview after it.
  presets->menuWillHighlightItem(menu, action("Edit…"));
  rt.advance(0.2);
  EXPECT_FALSE(panel->isVisible());
  rt.advance(1.0);
  EXPECT_FALSE(panel->isVisible());

  // Switched off: nothing shows.
  presets->setFlagWindowOperationPresetContextMenuShowPreview(false);
  EXPECT_EQ(presets->previewPanel(), nullptr);
  presets->menuWillHighlightItem(menu, action("Left"));
  rt.advance(1.0);
  EXPECT_EQ(presets->previewPanel(), nullptr);
}

// A highlight back in the operations menu that holds the Preset submenu, or none left when the
// pointer leaves the preset menu, fades the preview over 0.15 s, and no preview follows.
TEST_F(WindowPresetsScenario, ThePreviewFadesWhenTheHighlightGoesBackToTheOperationsMenu) {
  keep({{"all", PlistValue::array({preset("Left", leftThirty())})}});
  presets->setFlagWindowOperationPresetContextMenuShowPreview(true);
  ui::Panel* panel = presets->previewPanel();
  ASSERT_NE(panel, nullptr);
  QMenu operations;
  QAction* move = operations.addAction("Move");
  operations.addMenu("Preset");
  // The preset menu as the preset hot key opens it, for the window in front.
  QMenu shown;
  QMenu* presetMenu = &shown;
  engine->outlets.windowOperationMenu = &operations;
  engine->connectWindowOperationMenuDelegates();
  engine->presetState.windowOperationPresetFlag = false;
  engine->presetState.windowOperationPresetShowFlag = false;
  presets->windowOperationPresetContextMenu(*presetMenu, alpha);
  engine->presetState.windowOperationPresetFlag = true;
  QAction* left = nullptr;
  for (QAction* a : presetMenu->actions())
    if (ui::menuItemTitle(*a) == "Left") left = a;
  ASSERT_NE(left, nullptr);
  Q_EMIT presetMenu->hovered(left);  // as the menu tells of a highlight
  rt.advance(0.9);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_DOUBLE_EQ(panel->alphaValue(), 1.0);

  Q_EMIT operations.hovered(move);
  rt.advance(0.1);
  EXPECT_TRUE(panel->isVisible()) << "fading";
  EXPECT_LT(panel->alphaValue(), 1.0);
  rt.advance(0.1);
  EXPECT_FALSE(panel->isVisible());
  rt.advance(1.0);
  EXPECT_FALSE(panel->isVisible());

  // The pointer leaving the preset menu leaves no item highlighted: the preview fades too.
  Q_EMIT presetMenu->hovered(left);
  rt.advance(0.6);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_DOUBLE_EQ(panel->alphaValue(), 1.0);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(presetMenu, &leave);
  rt.advance(0.1);
  EXPECT_LT(panel->alphaValue(), 1.0);
  rt.advance(0.1);
  EXPECT_FALSE(panel->isVisible());

  // Shown again and left at once while still faint: it goes without a fade.
  Q_EMIT presetMenu->hovered(left);  // as the menu tells of a highlight
  rt.advance(0.26);                  // a quarter second's rest once a preview has shown
  ASSERT_TRUE(panel->isVisible());
  ASSERT_LT(panel->alphaValue(), 0.1);
  Q_EMIT operations.hovered(move);
  EXPECT_FALSE(panel->isVisible());
  engine->outlets.windowOperationMenu = nullptr;
}

// Each menu that can hold the Preset submenu ends the preview when the highlight comes back to it:
// the operations menu, the window cycle's, the pop-up's and the one of the status area's item. Qt
// reports a highlight in a submenu to the menus that opened it as well: that one keeps the preview.
TEST_F(WindowPresetsScenario, EveryMenuHoldingThePresetMenuFadesThePreviewOnAHighlight) {
  keep({{"all", PlistValue::array({preset("Left", leftThirty())})}});
  presets->setFlagWindowOperationPresetContextMenuShowPreview(true);
  ui::Panel* panel = presets->previewPanel();
  ASSERT_NE(panel, nullptr);
  QMenu operations, cycle;
  engine->outlets.windowOperationMenu = &operations;
  engine->outlets.hotKeyCycleWindowsWindowOperationMenu = &cycle;
  engine->connectWindowOperationMenuDelegates();
  engine->setFlagWindowOperationContextMenuShowInMenuBar(true);
  const auto items = platform::sim::simUiServices(desk()).statusItems();
  ASSERT_EQ(items.size(), 1u);
  const std::pair<const char*, QMenu*> owners[] = {{"operations menu", &operations},
                                                   {"window cycle's menu", &cycle},
                                                   {"pop-up", engine->windowOperationContextMenu()},
                                                   {"status item's menu", items.front()->menu()}};
  QMenu shown;
  engine->presetState.windowOperationPresetFlag = false;
  engine->presetState.windowOperationPresetShowFlag = false;
  presets->windowOperationPresetContextMenu(shown, alpha);
  engine->presetState.windowOperationPresetFlag = true;
  QAction* left = nullptr;
  for (QAction* a : shown.actions())
    if (ui::menuItemTitle(*a) == "Left") left = a;
  ASSERT_NE(left, nullptr);
  for (const auto& [what, owner] : owners) {
    SCOPED_TRACE(what);
    ASSERT_NE(owner, nullptr);
    Q_EMIT shown.hovered(left);
    Q_EMIT owner->hovered(left);
    rt.advance(0.9);
    ASSERT_TRUE(panel->isVisible());
    ASSERT_DOUBLE_EQ(panel->alphaValue(), 1.0);
    Q_EMIT owner->hovered(left);
    rt.advance(0.5);
    ASSERT_TRUE(panel->isVisible());
    ASSERT_DOUBLE_EQ(panel->alphaValue(), 1.0);
    QAction* other = owner->addAction("Other");
    Q_EMIT owner->hovered(other);
    rt.advance(0.2);
    EXPECT_FALSE(panel->isVisible());
    rt.advance(1.0);
    EXPECT_FALSE(panel->isVisible()) << "no preview follows";
    owner->removeAction(other);
    delete other;
  }
  engine->setFlagWindowOperationContextMenuShowInMenuBar(false);
  engine->outlets.windowOperationMenu = nullptr;
  engine->outlets.hotKeyCycleWindowsWindowOperationMenu = nullptr;
}

TEST_F(WindowPresetsScenario, ARefusedRecordingChangesNoOtherPreset) {
  const std::int64_t code = 31;
  const platform::ModifierFlags flags = platform::kModifierControl | platform::kModifierCommand;
  auto row = [&](const std::string& title, bool all) {
    return PlistDictionary{{"item", PlistValue::string(title)},
                           {"all", PlistValue::boolean(all)},
                           {"shortcut", PlistValue::boolean(true)},
                           {"hotkey", settings::HotKeyRecord::withKey(code, flags, "", "").toPlist()},
                           {"hotkey1String", PlistValue::string("^⌘")},
                           {"hotkey2String", PlistValue::string("O")}};
  };
  PresetRows rows;
  rows.rows = {row("Editing", true), row("App one", false), row("Everywhere", true), row("App two", false)};
  rows.selection = 0;
  engine->editWindowOperationPresetItemArrayController = &rows;
  const std::vector<PlistDictionary> before = rows.rows;
  EXPECT_FALSE(presets->windowOperationPresetItemHotKeyShouldRecord(static_cast<std::int32_t>(code), flags));
  EXPECT_EQ(rows.rows, before) << "the application rows keep their key while the recording is refused";

  rows.rows.erase(rows.rows.begin() + 2);  // no other preset of all applications has the key
  EXPECT_TRUE(presets->windowOperationPresetItemHotKeyShouldRecord(static_cast<std::int32_t>(code), flags));
  for (std::size_t i : {1u, 2u}) {
    EXPECT_FALSE(rows.rows[i].at("shortcut").toBool()) << i;
    EXPECT_EQ(rows.rows[i].count("hotkey2String"), 0u) << i;
  }
  EXPECT_TRUE(rows.rows[0].at("shortcut").toBool());

  // A combination a registered hot key holds is refused outright.
  platform::HotKey other;
  other.identifier = "Zentile.hotkey.other";
  other.combo = {40, platform::hotKeyModifiersFromFlags(flags)};
  ASSERT_TRUE(platform::hotKeys().registerHotKey(other));
  EXPECT_FALSE(presets->windowOperationPresetItemHotKeyShouldRecord(40, flags));
  engine->editWindowOperationPresetItemArrayController = nullptr;
}

}  // namespace
