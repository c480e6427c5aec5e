// list_conditions.h: the list conditions of one opening of the window list (which windows it shows
// and in which order) and where they come from: the previous-window switcher's settings, one of the
// three stored sets (default, alternative 1, alternative 2), or the current set stored at quit.
// Pure rules over plain values; the settings are read by readConditionSet and loadCurrentSet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class SettingsStore;
}
namespace settings {
class PreferencesController;
}

namespace window_list {

// The conditions the filter bar holds.
struct ListConditions {
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeUtilityPanel = true;
  // Selected segment: 0 only these windows, 1 none of them, -1 (no segment) every window.
  std::int32_t minimizedIndex = -1;
  std::int32_t hiddenIndex = -1;
  std::int32_t order = 0;
  // 0 all spaces, -1 the active space, -2 full-screen spaces, n > 0 desktop n.
  std::int64_t spaceSelectedTag = 0;
  // 0 all, -1 the active application, -2 the application named appSelectedName, n > 0 the pid n.
  std::int64_t appSelectedTag = 0;
  std::string appSelectedName;
  bool operator==(const ListConditions&) const = default;
};

// One stored set as its eleven keys hold it.
struct ConditionSet {
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeUtilityPanel = true;
  std::int32_t minimizedIndex = -1;
  std::int32_t hiddenIndex = -1;
  std::int32_t order = 1;
  std::int32_t spaceKind = 0;  // 0 all, 1 the current space, 2 the set's space tag
  std::int64_t spaceTag = 1;
  std::int32_t appKind = 0;  // 0 all, 1 the active application, 2 the set's path
  std::string appPath;       // "~" for the home folder; "" none
};

enum class StoredSet { Default, Alt1, Alt2 };

// The previous-window switcher's settings that stand in for a set.
struct PreviousWindowFlags {
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = false;
  bool excludeUtilityPanel = false;
  bool excludeMinimizedWindow = false;
  bool excludeHiddenWindow = false;
  bool onlyActiveSpaceWindow = false;
  bool onlyActiveAppWindow = false;
};

// What the opening knows when it picks the conditions.
struct OpeningFacts {
  bool fromPreviousWindowPanel = false;  // the list takes over the open previous-window panel
  bool previousWindowMatchListConditions = false;
  std::int32_t senderCode = 0;  // WindowListSenderCode
  std::int64_t previousWindowSelectedWindowID = 0;
  std::int32_t altType = 0;  // 0 the list hot key, 1 or 2 an alternative one
  bool alt1ListConditions = false;
  bool alt2ListConditions = false;
  bool returnDefaultValues = true;
};

enum class ConditionSource { PreviousWindow, Alt1, Alt2, Default, KeepLast };

// The first rule that applies, in the order the opening tries them.
ConditionSource chooseConditionSource(const OpeningFacts& facts);

ListConditions previousWindowConditions(const PreviousWindowFlags& flags);

// Turns a stored set into the opening's conditions. `appName` gives an application bundle path's
// display name without extension; `home` replaces a leading "~".
ListConditions applyConditionSet(const ConditionSet& set, const std::string& home,
                                 const std::function<std::string(const std::string& path)>& appName);

// An index of a segmented control that is neither -1, 0 nor 1 selects no segment.
std::int32_t checkedSegmentIndex(std::int64_t index);

// Expands a leading "~" (alone or before "/") to `home`.
std::string expandTilde(const std::string& path, const std::string& home);

// ---- the settings
ConditionSet readConditionSet(const settings::PreferencesController& prefs, StoredSet which);
PreviousWindowFlags readPreviousWindowFlags(const settings::PreferencesController& prefs);

// The current set as stored at quit, whole: order and window-kind flags included, the segment
// indexes checked.
ListConditions loadCurrentSet(const platform::SettingsStore& store);

// The conditions this opening applies; nothing when the last ones stay. The switches of `facts`
// (previous-window match, the alternative sets', return to defaults) are read from `prefs`.
std::optional<ListConditions> conditionsAtOpening(const OpeningFacts& facts,
                                                  const settings::PreferencesController& prefs, const std::string& home,
                                                  const std::function<std::string(const std::string&)>& appName);

}  // namespace window_list
