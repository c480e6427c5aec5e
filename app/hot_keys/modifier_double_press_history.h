// modifier_double_press_history.h: the pure parts of the modifier-key double press. The history
// state machine (one step per flags-changed event, on the records kept in Model's
// modifierFlagDoublePressArray), which of the nine keys' settings a key code reads, what an action
// code asks for, and how a key's file-path setting is split into its use and its path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/plist_value.h"

namespace app {

// One history entry: {"timestamp", "modifierFlags", "keyCode", "flag"}.
struct ModifierPressRecord {
  double timestamp = 0;
  platform::ModifierFlags modifierFlags = 0;
  std::uint16_t keyCode = 0;
  bool flag = false;  // a press (some modifier is down after the change)
  platform::PlistValue toPlist() const;
  bool operator==(const ModifierPressRecord&) const = default;
};

// The interval of a double press when the setting holds nothing usable.
inline constexpr double kDefaultModifierFlagDoublePressInterval = 0.5;
// The wait after a double press for another key that cancels it.
inline constexpr double kModifierDoublePressSettleDelay = 0.02;

// Whether the flags hold a combination of modifiers that is never a single-key double press.
bool isModifierCombination(platform::ModifierFlags flags);

// One flags-changed event applied to the history. Answers the success record when the event
// completes a double press (it has been appended; its time stamp lies 10 s back so that a third
// press does not pair with it).
std::optional<ModifierPressRecord> recordModifierFlagsChange(platform::PlistArray& history, double timestamp,
                                                             platform::ModifierFlags flags, std::uint16_t keyCode,
                                                             double interval);

// Whether the history still holds the record (a key or combination in between empties it).
bool historyContains(const platform::PlistArray& history, const ModifierPressRecord& record);

// The settings of the key that a double press of `keyCode` reads: the key's name ("LeftControl",
// ..., "Function") and, for a right-hand key, its left twin's. Nothing for other codes (Caps Lock).
struct DoublePressKey {
  std::string name;
  std::string leftTwin;  // empty for a left-hand key and Function
};
std::optional<DoublePressKey> doublePressKeyForCode(std::uint16_t keyCode);
inline std::string doublePressActionKey(const std::string& name) { return "Tag" + name + "DoublePressPopUpButton"; }
inline std::string doublePressFilePathKey(const std::string& name) { return name + "DoublePressSelectFilePath"; }

// What an action code asks for. Entry names are those of the receiving controller.
struct DoublePressAction {
  enum class Receiver {
    None,
    Delegate,
    WindowList,
    MouseOperation,
    MenuBar,
    WindowOperation,
    DesktopWindows,
    WindowOperationAssist,
    WindowOperationTweak,
    FocusWindow,
    WarpMouseCursor,
    StageManager,
  };
  Receiver receiver = Receiver::None;
  std::string entry;
  std::int64_t argument = 0;
  bool deferred = false;             // posted to the main queue instead of called at once
  bool resizeRepositionTag = false;  // argument is a menu tag to map to a resize-reposition number
  bool operator==(const DoublePressAction&) const = default;
};
// The action of a positive code; Receiver::None for codes that do nothing.
DoublePressAction doublePressActionForCode(std::int64_t code);

// A key's file-path setting: how the file is used and its path (prefix stripped, "~" expanded).
struct DoublePressFile {
  enum class Use { Open, AppleScript, Workflow, WorkflowWithInput };
  Use use = Use::Open;
  std::string path;
};
DoublePressFile parseDoublePressFilePath(const std::string& setting, const std::string& home);

// The informative text of a failed workflow run: the part after "NSLocalizedFailureReason=" up to
// the next "}", when the reason carries that marker.
std::string workflowFailureMessage(const std::string& reason);

}  // namespace app
