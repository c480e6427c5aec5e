// double_press_codes.h: the numbers behind the Modifier Key Twice page, apart from its widgets: the
// nine keys and their settings, how a stored action code is shown (and when loading clears it), the
// page each code's open-setting button leads to, the texts of the focus and Stage Manager codes,
// the stored form of a key's file, the system's own uses of a key that warn before a first action,
// the window-operation catalogue of the submenu with its marks, and the preset submenu's entries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"

namespace preferences {

// One of the nine keys, index 1 to 9 (odd: a left key or Function; even: a right key).
struct DoublePressKeySpec {
  int index;
  const char* outletPrefix;  // "leftControl"
  const char* namePart;      // "LeftControl"
  std::uint16_t keyCode;     // the virtual key code Zentile sees
};
std::span<const DoublePressKeySpec> doublePressKeys();
const DoublePressKeySpec* doublePressKey(int index);  // nullptr outside 1-9
std::string doublePressCodeKey(int index);            // "TagLeftControlDoublePressPopUpButton"
std::string doublePressFileKey(int index);            // "LeftControlDoublePressSelectFilePath"
inline bool isRightDoublePressKey(int index) { return index % 2 == 0; }

// Clears an action the page cannot show: a left key (default 0) loses its setting, a right key
// (default -5, the left key's action) gets 0 written so the default does not come back.
void resetDoublePressKey(platform::SettingsStore& store, int index);

// Codes of the pop-up's fixed and special items.
inline constexpr std::int64_t kCodeNone = 0;
inline constexpr std::int64_t kCodeFile = -1;
inline constexpr std::int64_t kCodeChooseFile = -2;
inline constexpr std::int64_t kCodeForgetFile = -3;
inline constexpr std::int64_t kCodeLeftKey = -5;
inline constexpr std::int64_t kCodeSeparatorBeforeFile = -10;
inline constexpr std::int64_t kCodeFocusWindowItem = 60;
inline constexpr std::int64_t kCodeWindowOperationItem = 100;
inline constexpr std::int64_t kCodeStageManagerItem = 1000;
inline constexpr std::int64_t kCodePresetBase = 10000000;
inline constexpr std::int64_t kCodeNoLongerOffered = 55;

// The family of a code on the page.
enum class DoublePressFamily { Fixed, FocusWindow, WindowOperation, StageManager, Preset };
DoublePressFamily doublePressFamily(std::int64_t code);

// How loading shows a stored code: the tag of the item selected, and whether the key's setting is
// cleared (code 55, a Stage Manager code before macOS 13); a preset that is gone shows as none and
// stays stored.
struct DoublePressLoad {
  std::int64_t selectedTag = 0;
  DoublePressFamily family = DoublePressFamily::Fixed;  // which special item carries the code
  bool resetKey = false;
};
// `presetTitle` gives the title of the preset a code names (nothing when it is gone).
DoublePressLoad loadDoublePressCode(int index, std::int64_t code, std::int32_t systemVersion,
                                    const std::optional<std::string>& presetTitle);

// The title of the preset with `presetAllID` id in the list "all" of the preset dictionary.
std::optional<std::string> presetTitleForId(const platform::PlistValue& presetDict, std::uint64_t id);

// The settings page a code's open-setting button opens, by the names the sidebar gives its sections
// and pages (settings_sections.h); both empty: the button is hidden.
struct OpenSettingTarget {
  std::string mainName, subName;
  bool operator==(const OpenSettingTarget&) const = default;
};
OpenSettingTarget openSettingTargetForCode(std::int64_t code);

// Titles of the focus-window (61-70) and Stage Manager (1001-1015) codes; "" for others.
std::string focusWindowTitle(std::int64_t code);
std::string stageManagerTitle(std::int64_t code);

// A key's file as stored: the path with the home folder written "~", behind the form's prefix.
enum class DoublePressFileForm { Open, AppleScript, Workflow, WorkflowWithInput };
struct DoublePressFileSetting {
  DoublePressFileForm form = DoublePressFileForm::Open;
  std::string path;  // full path ("~" expanded)
  bool operator==(const DoublePressFileSetting&) const = default;
};
std::string storedDoublePressFile(const DoublePressFileSetting& file, const std::string& home);
// Nothing for "" (no file).
std::optional<DoublePressFileSetting> parseStoredDoublePressFile(const std::string& stored, const std::string& home);

// The question a chosen path raises: "scpt" and "workflow" (exact case) ask whether to execute.
enum class DoublePressFileQuestion { None, AppleScript, Workflow };
DoublePressFileQuestion fileQuestionForPath(const std::string& path);

// The system's own uses of the modifier keys (read through the platform layer).
struct SystemKeyUse {
  bool hotKey164Enabled = false;
  std::uint64_t hotKey164Modifiers = 0;
  bool mouseKeysWithOption = false;
  bool stickyKeysWithShift = false;
  int functionKeyUsageType = 0;
  // False where the keyboard never reports an fn key (X11): its row is not offered.
  bool functionKeyReported = true;
};
// The facts as the installed platform backend gives them; what it does not supply counts as not set
// (on X11: Mouse Keys and Sticky Keys are the XKB controls, the hot key and the fn key's use are none).
SystemKeyUse systemKeyUseFromPlatform();
// The alert's message key when giving key `index` its first action collides with the system.
std::optional<core::TextKey> firstChoiceAlert(int index, std::int32_t systemVersion, const SystemKeyUse& use);

// The window-operation submenu: tags in menu order, 0 for a separator, kCodePresetBase for the
// key's preset item; `modifiers` are the alternate's flags (0 for a base item).
struct WindowOperationMenuEntry {
  std::int64_t tag;
  std::uint64_t modifiers;
};
std::span<const WindowOperationMenuEntry> windowOperationMenuEntries();
// Marks of the submenu items for the chosen tag: 0 off, 1 on, 2 mixed (the chosen item's group).
std::vector<int> windowOperationMarks(std::span<const WindowOperationMenuEntry> entries, std::int64_t chosenTag);

// The preset submenu built from the list "all": titled entries (tag = index in the list) and
// separators (tag -1), then the caller adds its edit item.
struct PresetMenuEntry {
  std::string title;  // empty: a separator
  std::int64_t tag;
  bool operator==(const PresetMenuEntry&) const = default;
};
std::vector<PresetMenuEntry> presetMenuEntries(const platform::PlistArray& all);
// The smallest identifier from 1 up that no entry uses; nothing when none is free.
std::optional<std::uint64_t> freePresetId(const platform::PlistArray& all);
// The dictionary with entry `index` of "all" given `id`; lists that end up empty are left out.
platform::PlistDictionary presetDictWithId(const platform::PlistDictionary& dict, std::size_t index, std::uint64_t id);

}  // namespace preferences
