// preference_key.h: one enumerator per settings property of PreferencesController, named as its key,
// grouped by family. Each family's keys are declared once, a line each, in its list
// (settings/preferences_<family>.def): the enumerators, each family's count and first key here and
// the tables of the properties' kinds and fallbacks are all made from those lists, so a key is added
// by one line there and no count is kept by hand. tests/settings/preferences_registry_test.cpp checks that every
// key has its getter and its registered default.
#pragma once

#include <cstddef>
#include <cstdint>

namespace settings {

// The families' lists, in the order of PreferenceFamily. Kept out of clang-format: it would sort the
// includes, and the order is the keys' numbering.
// clang-format off
#ifdef Q_MOC_RUN
// moc reads no includes inside a declaration; the headers it reads need only the name.
enum class PreferenceKey : std::uint16_t;
#else
enum class PreferenceKey : std::uint16_t {
#define PREFERENCE(key, property) key,
#include "settings/preferences_window_list.def"
#include "settings/preferences_desktop_windows.def"
#include "settings/preferences_window_snap.def"
#include "settings/preferences_window_operation.def"
#include "settings/preferences_other_features.def"
#include "settings/preferences_stage_manager_margin.def"
#undef PREFERENCE
};
#endif

enum class PreferenceFamily : std::uint8_t {
  WindowList,
  DesktopWindows,
  WindowSnap,
  WindowOperation,
  OtherFeatures,
  StageManagerMargin,
};
inline constexpr std::size_t kPreferenceFamilyCount = 6;

#ifndef Q_MOC_RUN
// The number of keys of each family, in the order of PreferenceFamily: each list's lines counted.
#define PREFERENCE(key, property) +1
inline constexpr std::size_t kPreferenceFamilySize[kPreferenceFamilyCount] = {
    0
#include "settings/preferences_window_list.def"
    , 0
#include "settings/preferences_desktop_windows.def"
    , 0
#include "settings/preferences_window_snap.def"
    , 0
#include "settings/preferences_window_operation.def"
    , 0
#include "settings/preferences_other_features.def"
    , 0
#include "settings/preferences_stage_manager_margin.def"
};
#undef PREFERENCE
// clang-format on

namespace preference_key_detail {
struct FamilyFirsts {
  std::uint16_t at[kPreferenceFamilyCount + 1];
};
constexpr FamilyFirsts familyFirsts() {
  FamilyFirsts firsts{};
  for (std::size_t f = 0; f < kPreferenceFamilyCount; ++f) {
    firsts.at[f + 1] = static_cast<std::uint16_t>(firsts.at[f] + kPreferenceFamilySize[f]);
  }
  return firsts;
}
}  // namespace preference_key_detail

inline constexpr preference_key_detail::FamilyFirsts kPreferenceFamilyFirsts = preference_key_detail::familyFirsts();
// The first key of each family, and the end of the last.
inline constexpr const std::uint16_t (&kPreferenceFamilyFirst)[kPreferenceFamilyCount + 1] = kPreferenceFamilyFirsts.at;
inline constexpr std::size_t kPreferenceKeyCount = kPreferenceFamilyFirst[kPreferenceFamilyCount];
#endif

}  // namespace settings
