// preference_accessors.h: the typed properties of PreferencesController, one per settings key,
// named as the key (prefs.FlagWindowListKeep()). Each is made from its key's line in its family's
// list (settings/preferences_<family>.def), so a setting added there has its accessor too: the
// line's kind and how it is read choose the reader (a Flag reads as bool, an eager one as
// std::optional<bool> until its binding is made; see readPreference in preference_spec.h).
#pragma once

#include "settings/preference_key.h"
#include "settings/preference_spec.h"

namespace settings {

template <class Self>
class PreferenceAccessors {
 public:
  // clang-format off
#define PREFERENCE(key, property) \
  decltype(auto) key() const { return readPreference<(property).kind, (property).access>(s(), PreferenceKey::key); }
#include "settings/preferences_window_list.def"
#include "settings/preferences_desktop_windows.def"
#include "settings/preferences_window_snap.def"
#include "settings/preferences_window_operation.def"
#include "settings/preferences_other_features.def"
#include "settings/preferences_stage_manager_margin.def"
#undef PREFERENCE
  // clang-format on

 private:
  const Self& s() const { return static_cast<const Self&>(*this); }
};

}  // namespace settings
