// The preset editor over the simulated desktop: opened for Alpha's window from the preset menu, its
// commands with undo and redo restoring rows, selection and scroll, the sheet adding a preset, the
// drop checks, and the save and the close alert.
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

#include "app/hot_keys/shortcut_recording_adapters.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/presets/preset_editor.h"
#include "features/window_operation/presets/preset_item_sheet.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/presets/window_presets.h"
#include "features/window_operation/window_operation_texts.h"
#include "settings/hot_key_record.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/my_table_view.h"
#include "ui/panels.h"
#include "ui/shortcut_recorder.h"
#include "ui/shortcut_recording_popovers.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using WindowOperation::PresetEditor;
using WindowOperation::WindowPresets;

PlistValue editorPreset(const std::string& title, PlistDictionary more = {}) {
  more["title"] = PlistValue::string(title);
  more["modeType"] = PlistValue::integer(0);
  return PlistValue::dictionary(std::move(more));
}

class PresetEditorScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    model->orvanLaunched = true;
    core::setLocalizationTable({{"saveString", "Save"}, {"cancelString", "Cancel"}, {"notSaveString", "Don't Save"}});
    presets = std::make_unique<WindowPresets>(*engine, *model, *prefs);
    engine->presets = presets.get();
    engine->editWindowOperationPresetAction = [this](const PlistDictionary& r) {
      presets->editWindowOperationPreset(r);
    };
    // Control-Option-B for the first all-applications preset.
    const PlistValue key =
        settings::HotKeyRecord::withKey(11, platform::kModifierControl | platform::kModifierOption, "b", "b").toPlist();
    PlistArray all{
        editorPreset(
            "A", {{"presetAllID", PlistValue::integer(3)}, {"shortcut", PlistValue::boolean(true)}, {"hotkey", key}}),
        editorPreset("B")};
    for (int i = 0; i < 30; ++i) all.push_back(editorPreset("More " + std::to_string(i)));
    set("WindowOperationPresetDict",
        PlistValue::dictionary(
            {{"all", PlistValue::array(all)}, {"com.example.Alpha", PlistValue::array({editorPreset("Own")})}}));
    engine->initializeUserDefaults(*store);
    presets->updateWindowOperationPresetHotKeyList();
  }
  void TearDown() override {
    engine->presets = nullptr;
    engine->editWindowOperationPresetAction = nullptr;
    presets.reset();
    core::setLocalizationTable({});
    EngineScenarioTest::TearDown();
  }
  // Opens the editor as the preset menu's edit item does.
  PresetEditor& open() {
    QMenu menu;
    presets->windowOperationPresetContextMenu(menu, alpha);
    QAction* edit = menu.actions().last();
    EXPECT_TRUE(edit->isEnabled()) << "the menu's edit item is live";
    edit->trigger();
    PresetEditor* editor = presets->editor();
    EXPECT_TRUE(editor && editor->isOpen());
    return *editor;
  }
  static std::vector<std::string> titles(const PresetEditor& editor, std::size_t count = 6) {
    std::vector<std::string> out;
    for (const auto& row : editor.rows()) {
      if (out.size() == count) break;
      const auto item = row.find("item");
      out.push_back(WindowOperation::isPresetEditorDivider(row) ? "|"
                    : item == row.end()                         ? "-"
                                                                : item->second.toString());
    }
    return out;
  }
  std::size_t presetKeys() const {
    const auto ids = platform::hotKeys().allHotKeys();
    return static_cast<std::size_t>(std::count_if(ids.begin(), ids.end(), [](const std::string& id) {
      return id.rfind(WindowOperation::kPresetItemHotKeyPrefix, 0) == 0;
    }));
  }
  std::unique_ptr<WindowPresets> presets;
};

// At its opening size the ten columns fit without a sideways scroll bar, and the row between the
// application's presets and those for all applications names the group below it.
TEST_F(PresetEditorScenario, TheColumnsFitTheWindowAndTheGroupsDividerNamesTheGroupBelow) {
  PresetEditor& editor = open();
  ASSERT_EQ(titles(editor, 3), (std::vector<std::string>{"Own", "|", "A"}));
  editor.window()->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.table()->horizontalScrollBar()->maximum(), 0);
  const QAbstractItemModel* model = editor.table()->model();
  EXPECT_EQ(model->data(model->index(1, 2)).toString().toStdString(),
            core::localizedString(WindowOperation::texts::kEditorAllApplications));
  EXPECT_FALSE(model->data(model->index(1, 3)).isValid()) << "only the title column names it";
}

TEST_F(PresetEditorScenario, UndoAndRedoRestoreTheRowsTheSelectionAndTheScrollPosition) {
  ASSERT_EQ(presetKeys(), 1u);
  PresetEditor& editor = open();
  EXPECT_EQ(titles(editor), (std::vector<std::string>{"Own", "|", "A", "B", "More 0", "More 1"}));
  EXPECT_EQ(presetKeys(), 0u) << "the presets' keys are off while the editor is open";
  EXPECT_FALSE(editor.isEdited());
  editor.window()->resize(700, 300);
  QScrollBar* scroll = editor.table()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 40) << "the rows need scrolling";

  scroll->setValue(40);
  editor.selectRows({2, 3});
  editor.removeEditWindowOperationPresetItem();
  EXPECT_EQ(titles(editor, 3), (std::vector<std::string>{"Own", "|", "More 0"}));
  EXPECT_TRUE(editor.isEdited());
  scroll->setValue(10);
  editor.selectRows({5});
  editor.undoManager().undo();
  rt.drain();
  EXPECT_EQ(titles(editor, 4), (std::vector<std::string>{"Own", "|", "A", "B"}));
  EXPECT_EQ(editor.selectedRows(), (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(scroll->value(), 40);
  EXPECT_FALSE(editor.isEdited()) << "back at the opening state";
  editor.undoManager().redo();
  rt.drain();
  EXPECT_EQ(titles(editor, 3), (std::vector<std::string>{"Own", "|", "More 0"}));
  EXPECT_EQ(editor.selectedRows(), (std::vector<std::size_t>{5})) << "as when the undo was made";
  EXPECT_EQ(scroll->value(), 10);
  EXPECT_TRUE(editor.isEdited());

  // Hiding twice makes two steps; both undone return to the state before.
  editor.undoManager().undo();
  const auto opened = editor.rows();
  editor.hideEditWindowOperationPresetItem(3, true);
  EXPECT_EQ(editor.rows()[3].at("index").toString(), "") << "a hidden row takes no number";
  EXPECT_EQ(editor.rows()[4].at("index").toString(), "2");
  editor.hideEditWindowOperationPresetItem(3, false);
  editor.undoManager().undo();
  editor.undoManager().undo();
  rt.drain();
  EXPECT_EQ(editor.rows(), opened);
  EXPECT_FALSE(editor.isEdited());

  // The order switch re-sorts the groups; the selected row stays selected where it went.
  editor.selectRows({2});
  editor.changeEditWindowOperationPresetAllOrderUp(true);
  EXPECT_EQ(titles(editor, 3), (std::vector<std::string>{"A", "B", "More 0"}));
  EXPECT_EQ(editor.selectedRows(), (std::vector<std::size_t>{0}));
  editor.undoManager().undo();
  rt.drain();
  EXPECT_EQ(editor.rows(), opened);
  EXPECT_EQ(editor.selectedRows(), (std::vector<std::size_t>{2}));

  // An edit confirmed without a change leaves the editor unedited; a changed title is one step.
  editor.selectRows({2});
  editor.editWindowOperationPresetItem();
  ASSERT_TRUE(editor.sheet()->isVisible());
  EXPECT_EQ(editor.sheet()->title(), "A");
  editor.sheet()->okButton()->click();
  EXPECT_FALSE(editor.isEdited());
  EXPECT_FALSE(editor.undoManager().canUndo());
  EXPECT_EQ(editor.rows(), opened);
  editor.editWindowOperationPresetItem();
  editor.sheet()->titleField()->setText("A2");
  editor.sheet()->okButton()->click();
  EXPECT_TRUE(editor.isEdited());
  EXPECT_EQ(titles(editor, 3), (std::vector<std::string>{"Own", "|", "A2"}));
  EXPECT_EQ(editor.rows()[2].at("hotkey2String").toString(), "B") << "the key stays";
  editor.undoManager().undo();
  EXPECT_EQ(editor.rows(), opened);

  // A duplicate keeps neither the hot key nor the identifier.
  editor.duplicateEditWindowOperationPresetItem(2);
  EXPECT_EQ(titles(editor, 4), (std::vector<std::string>{"Own", "|", "A", "A"}));
  EXPECT_FALSE(editor.rows()[3].at("shortcut").toBool());
  EXPECT_EQ(editor.rows()[3].count("presetAllID"), 0u);
  const int beepsBefore = beeps();
  editor.duplicateEditWindowOperationPresetItem(500);
  EXPECT_EQ(beeps(), beepsBefore + 1);
}

TEST_F(PresetEditorScenario, ANewPresetFromTheSheetIsSavedAndItsHotKeyRegistered) {
  PresetEditor& editor = open();
  editor.addEditWindowOperationPresetItem();
  WindowOperation::PresetItemSheet& sheet = *editor.sheet();
  ASSERT_TRUE(sheet.isVisible());
  // The shell and the engine see the sheet attached to the editor, at the editor's level.
  ASSERT_TRUE(editor.ownWindow()->attachedSheet());
  EXPECT_EQ(editor.ownWindow()->attachedSheet(), engine->windowOperationPresetItemWindow);
  EXPECT_EQ(editor.ownWindow()->attachedSheet()->sheetParent(), editor.ownWindow());
  EXPECT_EQ(editor.ownWindow()->level(), 8);
  EXPECT_FALSE(sheet.allCheckBox()->isChecked()) << "opened for a window: its application's list";
  EXPECT_EQ(sheet.fields().at("xValue").toDouble(), 100) << "where the window is";
  sheet.titleField()->clear();
  EXPECT_FALSE(sheet.okButton()->isEnabled()) << "no title, no OK";
  sheet.titleField()->setText("Top");
  sheet.allCheckBox()->setChecked(true);
  ASSERT_TRUE(sheet.recorder()->beginRecording());
  ASSERT_TRUE(sheet.recorder()->recordKey(45, platform::kModifierControl | platform::kModifierOption));
  sheet.okButton()->click();
  EXPECT_FALSE(sheet.isVisible());
  // The upper group is the application's: the new all-applications row goes to the end.
  ASSERT_EQ(editor.selectedRows().size(), 1u);
  const std::size_t added = editor.selectedRows().front();
  EXPECT_EQ(added, editor.rows().size() - 1);
  EXPECT_EQ(editor.rows()[added].at("hotkey2String").toString(), "N");

  // Moved to the top of its group by a drop from the table itself.
  const QByteArray payload = editor.dragPayload({added});
  EXPECT_TRUE(editor.acceptDrop(true, &payload, 2));
  EXPECT_EQ(titles(editor, 4), (std::vector<std::string>{"Own", "|", "Top", "A"}));

  editor.pushOKEditWindowOperationPresetItem();
  EXPECT_FALSE(editor.isOpen());
  const PlistValue stored = store->object("WindowOperationPresetDict");
  ASSERT_EQ(stored["all"].toArray().size(), 33u);
  EXPECT_EQ(stored["all"].at(0)["title"].toString(), "Top");
  EXPECT_TRUE(stored["all"].at(0)["shortcut"].toBool());
  EXPECT_TRUE(stored["all"].at(0)["index"].isNone());
  EXPECT_EQ(stored["all"].at(1)["presetAllID"].toInt(), 3);
  EXPECT_EQ(stored["com.example.Alpha"].toArray().size(), 1u);
  EXPECT_EQ(presetKeys(), 2u) << "registered again, the new one with them";
}

// Ticking Hot key with no key recorded asks for one at once; ticking it with a key does not.
TEST_F(PresetEditorScenario, TickingHotKeyWithoutAKeyStartsTheRecording) {
  PresetEditor& editor = open();
  editor.addEditWindowOperationPresetItem();
  WindowOperation::PresetItemSheet& sheet = *editor.sheet();
  ASSERT_TRUE(sheet.isVisible());
  QApplication::setActiveWindow(&sheet);
  ASSERT_TRUE(sheet.isActiveWindow());
  ASSERT_TRUE(sheet.recorder()->value().isEmpty());
  sheet.shortcutCheckBox()->click();
  EXPECT_TRUE(sheet.recorder()->isRecording());
  ASSERT_TRUE(sheet.recorder()->recordKey(45, platform::kModifierControl | platform::kModifierOption));
  EXPECT_FALSE(sheet.recorder()->isRecording());
  EXPECT_TRUE(sheet.shortcutCheckBox()->isChecked());
  sheet.shortcutCheckBox()->click();  // off
  sheet.shortcutCheckBox()->click();  // on again, with the key kept
  EXPECT_FALSE(sheet.recorder()->isRecording());
  editor.sheet()->reject();
}

// A key two of the application's presets hold is taken from both without asking; the table is told
// at once, the editor marked edited, and one undo gives both their key back.
TEST_F(PresetEditorScenario, RecordingAKeyApplicationPresetsHoldTakesItShowsItAndUndoesIt) {
  const PlistValue key =
      settings::HotKeyRecord::withKey(45, platform::kModifierControl | platform::kModifierOption, "\u2303\u2325", "N")
          .toPlist();
  const PlistDictionary held{{"shortcut", PlistValue::boolean(true)}, {"hotkey", key}};
  set("WindowOperationPresetDict",
      PlistValue::dictionary({{"all", PlistValue::array({editorPreset("A")})},
                              {"com.example.Alpha", PlistValue::array({editorPreset("Own", held), editorPreset("Other"),
                                                                       editorPreset("Also", held)})}}));
  engine->initializeUserDefaults(*store);
  PresetEditor& editor = open();
  ASSERT_EQ(titles(editor, 5), (std::vector<std::string>{"Own", "Other", "Also", "|", "A"}));
  QAbstractItemModel* table = editor.table()->model();
  ASSERT_FALSE(editor.undoManager().canUndo());

  editor.addEditWindowOperationPresetItem();
  WindowOperation::PresetItemSheet& sheet = *editor.sheet();
  ASSERT_TRUE(sheet.isVisible());
  QSignalSpy reset(table, &QAbstractItemModel::modelReset);
  ASSERT_TRUE(sheet.recorder()->beginRecording());
  ASSERT_TRUE(sheet.recorder()->recordKey(45, platform::kModifierControl | platform::kModifierOption))
      << "application presets' keys do not refuse the recording";
  EXPECT_FALSE(editor.rows()[0].at("shortcut").toBool());
  EXPECT_FALSE(editor.rows()[2].at("shortcut").toBool());
  EXPECT_GE(reset.count(), 1) << "the table is told";
  EXPECT_TRUE(editor.isEdited());
  ASSERT_TRUE(editor.undoManager().canUndo());
  editor.sheet()->reject();

  editor.undoManager().undo();
  rt.drain();
  EXPECT_TRUE(editor.rows()[0].at("shortcut").toBool());
  EXPECT_TRUE(editor.rows()[2].at("shortcut").toBool());
  EXPECT_FALSE(editor.isEdited()) << "back at the opening state";
  EXPECT_FALSE(editor.undoManager().canUndo()) << "one step";
}

// The sheet's recorder beside the settings object's popovers as the program shows them; their
// button frees a hot key as the delegate would, and says so in `freed`.
class PresetEditorInUseScenario : public PresetEditorScenario {
 protected:
  void SetUp() override {
    PresetEditorScenario::SetUp();
    core::setLocalizationTable(
        {{"usedFormatString_shortCutIsRecordingHotKey_PreferencesController", " is used by %@."},
         {"Zentile.hotkey.windowList_shortCutHotKeyNameForIdentifier_PreferencesController", "Window List"},
         {"Zentile.hotkey.quickTimePlayerForward_shortCutHotKeyNameForIdentifier_PreferencesController",
          "Skip Forward"}});
    popovers = std::make_unique<app::ShortcutRecordingPopoversAdapter>(tooltip, inUse);
    popovers->connectButtons(*prefs);
    feedback = std::make_unique<app::HotKeyRecordingFeedback>(
        *prefs, *popovers,
        app::focusedRecorderEnvironment([this](const std::string& id) -> std::optional<settings::HotKeyRecord> {
          const auto combo = platform::hotKeys().hotKeyWithIdentifier(id);
          if (!combo) return std::nullopt;
          platform::hotKeys().unregisterHotKey(id);
          freed.push_back(id);
          return settings::HotKeyRecord::withKey(combo->keyCode, platform::flagsFromHotKeyModifiers(combo->modifiers),
                                                 "", "");
        }));
    prefs->setHotKeyRecording(feedback.get());
  }
  void TearDown() override {
    model->quickTimePlayerForwardHotKey = nullptr;
    PresetEditorScenario::TearDown();
  }
  // Another feature's hot key on `combo`.
  static void hold(const std::string& identifier, std::int32_t keyCode) {
    platform::HotKey other;
    other.identifier = identifier;
    other.combo = {keyCode, platform::hotKeyModifiersFromFlags(kControlOption)};
    ASSERT_TRUE(platform::hotKeys().registerHotKey(other));
  }
  // The sheet open for a new preset or the selected row, key and focused as the user has it.
  WindowOperation::PresetItemSheet& sheetFor(PresetEditor& editor, std::optional<std::size_t> row) {
    if (row) {
      editor.selectRows({*row});
      editor.editWindowOperationPresetItem();
    } else {
      editor.addEditWindowOperationPresetItem();
    }
    WindowOperation::PresetItemSheet& sheet = *editor.sheet();
    EXPECT_TRUE(sheet.isVisible());
    QApplication::setActiveWindow(&sheet);
    sheet.recorder()->setFocus(Qt::OtherFocusReason);
    return sheet;
  }
  static constexpr platform::ModifierFlags kControlOption = platform::kModifierControl | platform::kModifierOption;
  ui::ShortcutTooltipPopover tooltip;
  ui::ShortcutIsRecordingPopover inUse;
  std::unique_ptr<app::ShortcutRecordingPopoversAdapter> popovers;
  std::unique_ptr<app::HotKeyRecordingFeedback> feedback;
  std::vector<std::string> freed;
};

// A key another feature's hot key or a video player seek key holds is refused while recording
// with the popover that names the holder; its button frees a registered one, and the recording
// ends with the key and the hot key on.
TEST_F(PresetEditorInUseScenario, RecordingAKeyAnotherHotKeyHoldsNamesTheHolderAndOffersToFreeIt) {
  PresetEditor& editor = open();
  hold("Zentile.hotkey.windowList", 45);
  auto seek = std::make_shared<platform::HotKey>();
  seek->identifier = "Zentile.hotkey.quickTimePlayerForward";
  seek->combo = {46, platform::hotKeyModifiersFromFlags(kControlOption)};
  model->quickTimePlayerForwardHotKey = seek;
  struct Case {
    std::int32_t keyCode;
    const char* text;
  };
  for (const Case& c : {Case{45, "\u201C\u2303\u2325N\u201D is used by Window List."},
                        Case{46, "\u201C\u2303\u2325M\u201D is used by Skip Forward."}}) {
    SCOPED_TRACE(c.keyCode);
    WindowOperation::PresetItemSheet& sheet = sheetFor(editor, std::nullopt);
    ASSERT_TRUE(sheet.recorder()->beginRecording());
    EXPECT_FALSE(sheet.recorder()->recordKey(c.keyCode, kControlOption)) << "refused";
    EXPECT_TRUE(sheet.recorder()->isRecording()) << "the recording goes on";
    EXPECT_TRUE(inUse.isVisible());
    EXPECT_EQ(inUse.text().toStdString(), c.text);
    EXPECT_FALSE(inUse.unregisterButton()->isHidden()) << "the holder can be freed";
    sheet.recorder()->endRecording();
    EXPECT_FALSE(inUse.isVisible());
    sheet.reject();
  }

  // Typed into the recorder, or caught as the hot key fires (the window system hands a registered
  // combination to the hot keys first): one beep, and the button frees the holder.
  for (const bool fires : {false, true}) {
    SCOPED_TRACE(fires ? "fired" : "typed");
    freed.clear();
    hold("Zentile.hotkey.windowList", 45);
    WindowOperation::PresetItemSheet& sheet = sheetFor(editor, std::nullopt);
    ASSERT_TRUE(sheet.recorder()->beginRecording());
    const int beepsBefore = beeps();
    if (fires)
      EXPECT_TRUE(prefs->shortCutIsRecordingHotKey("Zentile.hotkey.windowList",
                                                   {45, platform::hotKeyModifiersFromFlags(kControlOption)}));
    else EXPECT_FALSE(sheet.recorder()->recordKey(45, kControlOption));
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(inUse.text().toStdString(), "\u201C\u2303\u2325N\u201D is used by Window List.");
    ASSERT_FALSE(inUse.unregisterButton()->isHidden());
    inUse.unregisterButton()->click();
    EXPECT_EQ(freed, (std::vector<std::string>{"Zentile.hotkey.windowList"}));
    EXPECT_FALSE(sheet.recorder()->isRecording());
    EXPECT_EQ(sheet.recorder()->value().keyCode, 45);
    EXPECT_TRUE(sheet.shortcutCheckBox()->isChecked());
    EXPECT_TRUE(engine->windowOperationPresetItemShortCutFlag());
    EXPECT_FALSE(inUse.isVisible());
    sheet.reject();
  }
}

// Ticking Hot key for a preset whose key is taken runs the same check: the box unticks and the
// recorder records beside the popover; freeing the key there ticks the box with the key kept.
// A key another preset for all applications holds is offered the same way.
TEST_F(PresetEditorInUseScenario, TickingHotKeyForAKeyThatIsTakenUnticksItAndOffersToFreeIt) {
  PresetEditor& editor = open();
  ASSERT_EQ(titles(editor, 3), (std::vector<std::string>{"Own", "|", "A"}));
  WindowOperation::PresetItemSheet& sheet = sheetFor(editor, 2);
  ASSERT_TRUE(sheet.shortcutCheckBox()->isChecked()) << "A has Control-Option-B";
  sheet.shortcutCheckBox()->click();
  ASSERT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  hold("Zentile.hotkey.windowList", 11);
  sheet.shortcutCheckBox()->click();
  EXPECT_FALSE(sheet.shortcutCheckBox()->isChecked());
  EXPECT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  EXPECT_TRUE(sheet.recorder()->isRecording());
  EXPECT_TRUE(inUse.isVisible());
  EXPECT_EQ(inUse.text().toStdString(), "\u201C\u2303\u2325B\u201D is used by Window List.");
  inUse.unregisterButton()->click();
  EXPECT_EQ(freed, (std::vector<std::string>{"Zentile.hotkey.windowList"}));
  EXPECT_FALSE(sheet.recorder()->isRecording());
  EXPECT_EQ(sheet.recorder()->value().keyCode, 11);
  EXPECT_TRUE(sheet.shortcutCheckBox()->isChecked());
  EXPECT_FALSE(inUse.isVisible());

  // Escape beside the popover leaves the key, unticked.
  sheet.shortcutCheckBox()->click();
  hold("Zentile.hotkey.windowList", 11);
  sheet.shortcutCheckBox()->click();
  ASSERT_TRUE(sheet.recorder()->isRecording());
  sheet.recorder()->recordKey(platform::kVK_Escape, 0);
  EXPECT_FALSE(sheet.shortcutCheckBox()->isChecked());
  EXPECT_EQ(sheet.recorder()->value().keyCode, 11);
  EXPECT_FALSE(inUse.isVisible());
  sheet.reject();
  platform::hotKeys().unregisterHotKey("Zentile.hotkey.windowList");

  // B given A's key for a moment: ticking it offers to take the key from A.
  WindowOperation::PresetItemSheet& other = sheetFor(editor, 3);
  other.recorder()->setValue(ui::ShortcutValue::fromPlist(editor.rows()[2].at("hotkey").toDictionary()));
  other.shortcutCheckBox()->click();
  EXPECT_FALSE(other.shortcutCheckBox()->isChecked());
  EXPECT_TRUE(inUse.isVisible());
  inUse.unregisterButton()->click();
  EXPECT_FALSE(editor.rows()[2].at("shortcut").toBool()) << "A gave its key up";
  EXPECT_TRUE(other.shortcutCheckBox()->isChecked());
  other.reject();

  // Free keys tick at once; unticking asks nothing.
  WindowOperation::PresetItemSheet& unheld = sheetFor(editor, 4);
  unheld.recorder()->setValue(ui::ShortcutValue{45, kControlOption, "n", "n"});
  unheld.shortcutCheckBox()->click();
  EXPECT_TRUE(unheld.shortcutCheckBox()->isChecked());
  EXPECT_FALSE(unheld.recorder()->isRecording());
  EXPECT_FALSE(inUse.isVisible());
  unheld.shortcutCheckBox()->click();
  EXPECT_FALSE(unheld.recorder()->isRecording());
  unheld.reject();
}

// The application presets that hold a recorded key lose it, all but the row under edit: for a new
// preset that is none, whichever row is selected.
TEST_F(PresetEditorScenario, ANewPresetTakesTheKeyFromEveryApplicationPresetEvenTheSelectedOne) {
  const PlistValue key =
      settings::HotKeyRecord::withKey(45, platform::kModifierControl | platform::kModifierOption, "\u2303\u2325", "N")
          .toPlist();
  const PlistDictionary held{{"shortcut", PlistValue::boolean(true)}, {"hotkey", key}};
  set("WindowOperationPresetDict",
      PlistValue::dictionary(
          {{"all", PlistValue::array({editorPreset("A")})},
           {"com.example.Alpha", PlistValue::array({editorPreset("Own", held), editorPreset("Also", held)})}}));
  engine->initializeUserDefaults(*store);
  struct Case {
    const char* what;
    bool adding;
    bool ownKeeps;
  };
  for (const Case& c : {Case{"a new preset", true, false}, Case{"Own edited", false, true}}) {
    SCOPED_TRACE(c.what);
    PresetEditor& editor = open();
    ASSERT_EQ(titles(editor, 2), (std::vector<std::string>{"Own", "Also"}));
    editor.selectRows({0});
    if (c.adding) editor.addEditWindowOperationPresetItem();
    else editor.editWindowOperationPresetItem();
    WindowOperation::PresetItemSheet& sheet = *editor.sheet();
    ASSERT_TRUE(sheet.isVisible());
    ASSERT_TRUE(sheet.recorder()->beginRecording());
    ASSERT_TRUE(sheet.recorder()->recordKey(45, platform::kModifierControl | platform::kModifierOption));
    EXPECT_EQ(editor.rows()[0].at("shortcut").toBool(), c.ownKeeps);
    EXPECT_FALSE(editor.rows()[1].at("shortcut").toBool());
    sheet.reject();
    editor.discardAndClose();
  }
}

TEST_F(PresetEditorScenario, TheSheetsParameterViewPreviewsThePresetAndTitlesIt) {
  PresetEditor& editor = open();
  editor.addEditWindowOperationPresetItem();
  WindowOperation::PresetItemSheet& sheet = *editor.sheet();
  WindowOperation::WOCustomizePresetView& view = *sheet.parameterView();
  const platform::Rect window = view.context().windowRect;
  EXPECT_EQ(view.previewRect(), window) << "a new preset gives the window its own frame";
  EXPECT_EQ(presets->editorPreviewPanel(), nullptr);
  view.previewButton()->click();
  ui::Panel* panel = presets->editorPreviewPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->frame(), MyMethod::convertRectFlipped(window));
  view.valueField(0)->setValue(window.origin.x + 30);
  EXPECT_EQ(panel->frame().origin.x, window.origin.x + 30) << "the shown preview follows the parameters";
  EXPECT_DOUBLE_EQ(panel->alphaValue(), 1);

  // The title menu's summary item puts the parameters' title behind the text.
  sheet.titleField()->setText("Here ");
  sheet.titleField()->deselect();
  sheet.titleParametersItem()->trigger();
  EXPECT_EQ(sheet.title(), "Here " + view.titleString());
  EXPECT_EQ(view.titleString().rfind("( ", 0), 0u);

  // Another window taking the keys switches the preview off and closes it.
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(&sheet, &deactivate);
  EXPECT_FALSE(view.previewButton()->isChecked());
  EXPECT_EQ(presets->editorPreviewPanel(), nullptr);
  // Cancel closes the preview with the sheet.
  view.previewButton()->click();
  ASSERT_NE(presets->editorPreviewPanel(), nullptr);
  sheet.reject();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(presets->editorPreviewPanel(), nullptr);
}

TEST_F(PresetEditorScenario, OnlyTheTablesOwnDragMovesRows) {
  PresetEditor& editor = open();
  const auto before = editor.rows();
  const QByteArray payload = editor.dragPayload({2});
  EXPECT_FALSE(editor.acceptDrop(false, &payload, 0)) << "the same payload offered from elsewhere";
  EXPECT_FALSE(editor.acceptDrop(true, nullptr, 0));
  const QByteArray pastTheEnd = editor.dragPayload({before.size()});
  EXPECT_FALSE(editor.acceptDrop(true, &pastTheEnd, 0));

  // A drop event that carries the type but comes from no table of this program.
  auto* table = editor.table();
  QMimeData forged;
  forged.setData(WindowOperation::kPresetRowsDragType, payload);
  QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &forged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(table->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDragMoveEvent move(QPoint(10, 12), Qt::MoveAction, &forged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(table->viewport(), &move);
  EXPECT_FALSE(move.isAccepted());
  QDropEvent drop(QPointF(10, 12), Qt::MoveAction, &forged, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(table->viewport(), &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(editor.rows(), before);
  EXPECT_FALSE(editor.isEdited());
  EXPECT_FALSE(editor.undoManager().canUndo());
}

TEST_F(PresetEditorScenario, ClosingWithChangesAsksAndCancelKeepsEverything) {
  PresetEditor& editor = open();
  // Without a change the editor closes at once.
  editor.window()->close();
  EXPECT_FALSE(editor.isOpen());
  EXPECT_EQ(presetKeys(), 1u);

  PresetEditor& again = open();
  again.selectRows({0});
  again.removeEditWindowOperationPresetItem();
  again.window()->close();
  ASSERT_TRUE(again.isOpen());
  ASSERT_TRUE(again.closeAlert());
  const auto buttons = again.closeAlert()->buttons();
  ASSERT_EQ(buttons.size(), 3);
  const auto button = [&](const char* text) {
    for (QAbstractButton* b : again.closeAlert()->buttons())
      if (b->text().toStdString() == core::localizedString(text)) return b;
    return static_cast<QAbstractButton*>(nullptr);
  };
  button("cancelString")->click();
  EXPECT_TRUE(again.isOpen());
  EXPECT_TRUE(again.undoManager().canUndo());
  EXPECT_EQ(titles(again, 2), (std::vector<std::string>{"A", "B"}));

  again.window()->close();
  ASSERT_TRUE(again.closeAlert());
  button("notSaveString")->click();
  EXPECT_FALSE(again.isOpen());
  EXPECT_EQ(store->object("WindowOperationPresetDict")["com.example.Alpha"].toArray().size(), 1u)
      << "nothing was written";

  // The settings import closes an edited editor, its alert up, without saving.
  PresetEditor& imported = open();
  imported.selectRows({0});
  imported.removeEditWindowOperationPresetItem();
  imported.window()->close();
  ASSERT_TRUE(imported.closeAlert());
  engine->closeEditWindowOperationPresetItemPanel();
  EXPECT_FALSE(imported.isOpen());
  EXPECT_FALSE(imported.closeAlert());
  EXPECT_EQ(store->object("WindowOperationPresetDict")["com.example.Alpha"].toArray().size(), 1u);

  // Saved with the application's only row removed: its list goes from the setting.
  PresetEditor& third = open();
  third.selectRows({0});
  third.removeEditWindowOperationPresetItem();
  third.pushOKEditWindowOperationPresetItem();
  EXPECT_TRUE(store->object("WindowOperationPresetDict")["com.example.Alpha"].isNone());
  EXPECT_FALSE(store->object("WindowOperationPresetDict")["all"].isNone());
}

TEST_F(PresetEditorScenario, TheSettingsApplicationsRequestEditsOnlyTheAllApplicationsPresets) {
  const auto request = [](double width) {
    return PlistDictionary{{"sender", PlistValue::string("ZentilePreferences")},
                           {"windowScreenRect", WindowOperation::rectValue(platform::Rect(0, 0, 1440, 900))},
                           {"windowVisibleScreenRect", WindowOperation::rectValue(platform::Rect(0, 25, 1440, 805))},
                           {"windowRect", WindowOperation::rectValue(platform::Rect(300, 200, width, 400))},
                           {"windowScreenID", PlistValue::integer(1)}};
  };
  const int beepsBefore = beeps();
  presets->editWindowOperationPreset(request(0));
  EXPECT_EQ(beeps(), beepsBefore + 1) << "an empty window rectangle";
  ASSERT_FALSE(presets->editor()->isOpen());
  // Without the settings application's mark and before any preset menu there is no window to edit for.
  presets->editWindowOperationPreset({});
  EXPECT_FALSE(presets->editor()->isOpen());

  presets->editWindowOperationPreset(request(600));
  PresetEditor& editor = *presets->editor();
  ASSERT_TRUE(editor.isOpen());
  EXPECT_TRUE(editor.allApplicationsOnly());
  EXPECT_EQ(titles(editor, 2), (std::vector<std::string>{"A", "B"}));
  editor.selectRows({0});
  editor.removeEditWindowOperationPresetItem();
  editor.pushOKEditWindowOperationPresetItem();
  const PlistValue stored = store->object("WindowOperationPresetDict");
  EXPECT_EQ(stored["all"].at(0)["title"].toString(), "B");
  EXPECT_EQ(stored["com.example.Alpha"].toArray().size(), 1u) << "no application's list is touched";
  EXPECT_EQ(presetKeys(), 0u) << "A and its key are gone";
}

// The settings application sends the display in screen coordinates (origin bottom left) and its
// window in accessibility coordinates: a new preset proposes the window's own place in the
// visible frame, 175 below its top edge for a window 200 down under a 25-point bar.
TEST_F(PresetEditorScenario, ANewPresetFromTheSettingsApplicationProposesTheWindowsOwnPlace) {
  presets->editWindowOperationPreset(
      {{"sender", PlistValue::string("ZentilePreferences")},
       {"windowScreenRect", WindowOperation::rectValue(platform::Rect(0, 0, 1440, 900))},
       {"windowVisibleScreenRect", WindowOperation::rectValue(platform::Rect(0, 70, 1440, 805))},
       {"windowRect", WindowOperation::rectValue(platform::Rect(300, 200, 600, 400))},
       {"windowScreenID", PlistValue::integer(1)}});
  PresetEditor& editor = *presets->editor();
  ASSERT_TRUE(editor.isOpen());
  editor.addEditWindowOperationPresetItem();
  const PlistDictionary fields = editor.sheet()->fields();
  EXPECT_EQ(fields.at("xValue").toDouble(), 300);
  EXPECT_EQ(fields.at("yValue").toDouble(), 175);
  EXPECT_EQ(fields.at("widthValue").toDouble(), 600);
  EXPECT_EQ(fields.at("heightValue").toDouble(), 400);
  editor.sheet()->finished(false);
}

}  // namespace
