// The double-press history as tables: event sequences (time, flags, key) and the events that
// complete a double press; the action codes; the file-path setting and the workflow failure text.
#include <gmock/gmock.h>

#include "app/hot_keys/modifier_double_press_history.h"

using namespace app;
using namespace platform;

namespace {

constexpr ModifierFlags kLCtrl = kModifierControl | kModifierDeviceLeftControl;
constexpr ModifierFlags kRCtrl = kModifierControl | kModifierDeviceRightControl;
constexpr ModifierFlags kLOpt = kModifierOption | kModifierDeviceLeftOption;
constexpr ModifierFlags kLShift = kModifierShift | kModifierDeviceLeftShift;
constexpr ModifierFlags kLCmd = kModifierCommand | kModifierDeviceLeftCommand;
constexpr ModifierFlags kFn = kModifierFunction;
constexpr ModifierFlags kCaps = kModifierCapsLock;

struct HistoryStep {
  double t;
  ModifierFlags flags;
  std::uint16_t key;
};

struct HistoryCase {
  const char* name;
  std::vector<HistoryStep> steps;
  std::vector<std::size_t> doublePressAt;  // indices of the steps that complete a double press
};

std::vector<std::size_t> runHistoryCase(const HistoryCase& c, PlistArray& history) {
  std::vector<std::size_t> hits;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const HistoryStep& s = c.steps[i];
    if (auto success = recordModifierFlagsChange(history, s.t, s.flags, s.key, 0.5)) {
      EXPECT_DOUBLE_EQ(success->timestamp, s.t - 10.0) << c.name;
      EXPECT_TRUE(historyContains(history, *success)) << c.name;
      hits.push_back(i);
    }
    EXPECT_LE(history.size(), 20u) << c.name;
  }
  return hits;
}

TEST(ModifierDoublePressHistory, SequencesTable) {
  // clang-format off
  const std::vector<HistoryCase> cases = {
    {"left Control within 0.3 s", {{1.0, kLCtrl, 59}, {1.1, 0, 59}, {1.3, kLCtrl, 59}}, {2}},
    {"left Control 0.6 s apart", {{1.0, kLCtrl, 59}, {1.1, 0, 59}, {1.6, kLCtrl, 59}}, {}},
    {"exactly the interval pairs", {{1.0, kLCtrl, 59}, {1.25, 0, 59}, {1.5, kLCtrl, 59}}, {2}},
    {"left then right Control", {{1.0, kLCtrl, 59}, {1.1, 0, 59}, {1.2, kRCtrl, 62}}, {}},
    {"triple press once, fourth pairs with third",
     {{1.0, kLCtrl, 59}, {1.1, 0, 59}, {1.2, kLCtrl, 59}, {1.3, 0, 59}, {1.4, kLCtrl, 59}, {1.5, 0, 59},
      {1.6, kLCtrl, 59}}, {2, 6}},
    {"Control and Option together empty the history, Control alone still works",
     {{1.0, kLCtrl, 59}, {1.05, kLCtrl | kLOpt, 58}, {1.1, kLCtrl, 58}, {1.15, 0, 59}, {1.2, kLCtrl, 59},
      {1.3, 0, 59}, {1.4, kLCtrl, 59}}, {6}},
    {"Shift with Command empties it", {{1.0, kLShift, 56}, {1.1, 0, 56}, {1.15, kLShift | kLCmd, 55},
                                      {1.2, kLShift, 55}}, {}},
    {"Caps Lock never pairs", {{1.0, kCaps, 57}, {1.1, 0, 57}, {1.2, kCaps, 57}}, {}},
    {"Function pairs by key 63", {{1.0, kFn, 63}, {1.1, 0, 63}, {1.2, kFn, 63}}, {2}},
    {"a key code not of the held modifier is recorded, not paired",
     {{1.0, kLCtrl, 59}, {1.1, 0, 59}, {1.2, kLCtrl, 56}}, {}},
    {"the first press pairs with nothing", {{1.0, kLCmd, 55}, {1.1, kLCmd, 55}}, {}},
  };
  // clang-format on
  for (const HistoryCase& c : cases) {
    PlistArray history;
    EXPECT_EQ(runHistoryCase(c, history), c.doublePressAt) << c.name;
  }
}

TEST(ModifierDoublePressHistory, AFullHistoryKeepsItsLastPressAndRelease) {
  PlistArray history;
  for (int i = 0; i < 9; ++i) {  // 18 records of Option presses and releases, far apart
    recordModifierFlagsChange(history, i * 2.0, kLOpt, 58, 0.5);
    recordModifierFlagsChange(history, i * 2.0 + 1.0, 0, 58, 0.5);
  }
  recordModifierFlagsChange(history, 100.0, kLCtrl, 59, 0.5);
  recordModifierFlagsChange(history, 100.1, 0, 59, 0.5);
  ASSERT_EQ(history.size(), 20u);
  const auto success = recordModifierFlagsChange(history, 100.2, kLCtrl, 59, 0.5);
  ASSERT_TRUE(success) << "the press and release just recorded survive the cut";
  EXPECT_EQ(history.size(), 3u);
  history.clear();
  EXPECT_FALSE(historyContains(history, *success)) << "an emptied history cancels the pending action";
}

TEST(ModifierDoublePressHistory, KeysReadTheirOwnOrTheirTwinsSettings) {
  EXPECT_FALSE(doublePressKeyForCode(57));
  EXPECT_FALSE(doublePressKeyForCode(0));
  const auto right = doublePressKeyForCode(62);
  ASSERT_TRUE(right);
  EXPECT_EQ(doublePressActionKey(right->name), "TagRightControlDoublePressPopUpButton");
  EXPECT_EQ(doublePressFilePathKey(right->leftTwin), "LeftControlDoublePressSelectFilePath");
  EXPECT_EQ(doublePressKeyForCode(63)->name, "Function");
  EXPECT_EQ(doublePressKeyForCode(54)->leftTwin, "LeftCommand");
}

TEST(ModifierDoublePressHistory, ActionTable) {
  using R = DoublePressAction::Receiver;
  struct Row {
    std::int64_t code;
    R receiver;
    const char* entry;
    std::int64_t argument;
    bool deferred;
  };
  // clang-format off
  const Row rows[] = {
    {1, R::WindowList, "openWindowList", 0, false},
    {4, R::MenuBar, "showPopupMenuBarContextMenu", 0, true},
    {6, R::MenuBar, "showPopupMenuBarContextMenu", 1, true},
    {7, R::WindowOperation, "showWindowOperationContextMenu", 0, true},
    {8, R::Delegate, "moveMouseCursor", 0, false},
    {50, R::Delegate, "hideMouseCursor", 0, false},
    {56, R::Delegate, "showRecentlyMinimizedWindowMenu", 0, true},
    {61, R::FocusWindow, "focusWindow", 1, false},
    {65, R::FocusWindow, "focusWindow", 5, false},
    {66, R::FocusWindow, "focusWindowDisplay", 6, false},
    {70, R::FocusWindow, "focusWindowDisplay", 10, false},
    {112, R::WindowOperation, "preResizeRepositionWindow2", 2, false},
    {139, R::WindowOperation, "preResizeRepositionWindow2", 12, false},
    {116, R::WindowOperation, "preMoveWindowBetweenDisplays", 4, false},
    {141, R::WindowOperation, "preMoveWindowBetweenDisplays", 15, false},
    {121, R::WindowOperationTweak, "showWindowOperationTweakView", 0, false},
    {127, R::WindowOperationTweak, "showWindowOperationTweakView", 1, false},
    {128, R::WindowOperation, "showWindowOperationPresetContextMenu", 0, true},
    {1002, R::StageManager, "switchToStageNumber", 1, false},
    {1007, R::StageManager, "switchToStageNumber", 6, false},
    {1008, R::StageManager, "addStageNumber", 1, false},
    {1013, R::StageManager, "addStageNumber", 6, false},
    {1015, R::StageManager, "switchToPreviousStage", 1, false},
    {10000001, R::WindowOperation, "preExecuteWindowOperationPreset", 10000001, false},
  };
  // clang-format on
  for (const Row& r : rows) {
    const DoublePressAction a = doublePressActionForCode(r.code);
    EXPECT_EQ(a.receiver, r.receiver) << r.code;
    EXPECT_EQ(a.entry, r.entry) << r.code;
    EXPECT_EQ(a.argument, r.argument) << r.code;
    EXPECT_EQ(a.deferred, r.deferred) << r.code;
    EXPECT_FALSE(a.resizeRepositionTag) << r.code;
  }
  for (std::int64_t tag : {101, 110, 113, 114, 119, 120, 122, 126, 129, 137, 142, 206}) {
    const DoublePressAction a = doublePressActionForCode(tag);
    EXPECT_EQ(a.entry, "preResizeRepositionWindow") << tag;
    EXPECT_TRUE(a.resizeRepositionTag) << tag;
    EXPECT_EQ(a.argument, tag);
  }
  for (std::int64_t idle : {0, 10, 49, 57, 60, 71, 100, 207, 1000, 1016, 10000000})
    EXPECT_EQ(doublePressActionForCode(idle).receiver, R::None) << idle;
}

TEST(ModifierDoublePressHistory, FilePathSettings) {
  using U = DoublePressFile::Use;
  struct Row {
    const char* setting;
    U use;
    const char* path;
  };
  const Row rows[] = {
      {"Execute AppleScript: /s/a.scpt", U::AppleScript, "/s/a.scpt"},
      {"Execute Workflow: ~/Flows/w.workflow", U::Workflow, "/home/u/Flows/w.workflow"},
      {"Execute Workflow*: ~/w.workflow", U::WorkflowWithInput, "/home/u/w.workflow"},
      {"/Applications/Calc.app", U::Open, "/Applications/Calc.app"},
      {"~", U::Open, "/home/u"},
      {"~other/x", U::Open, "~other/x"},
      {"Execute Workflow: ", U::Workflow, ""},
      {"", U::Open, ""},
  };
  for (const Row& r : rows) {
    const DoublePressFile f = parseDoublePressFilePath(r.setting, "/home/u");
    EXPECT_EQ(f.use, r.use) << r.setting;
    EXPECT_EQ(f.path, r.path) << r.setting;
  }
}

TEST(ModifierDoublePressHistory, WorkflowFailureText) {
  EXPECT_EQ(workflowFailureMessage("Error {NSLocalizedFailureReason=The action failed.} more"), "The action failed.");
  EXPECT_EQ(workflowFailureMessage("x NSLocalizedFailureReason=no brace"), "no brace");
  EXPECT_EQ(workflowFailureMessage("Plain reason."), "Plain reason.");
}

}  // namespace
