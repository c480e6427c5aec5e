// recently_minimised_texts.h: the texts of the recently minimised windows' menu.
#pragma once

#include <vector>

#include "core/localization.h"

namespace app::texts {

inline constexpr core::TextKey kNoMinimizedWindows{"noMinimizedWindowsString"};
inline constexpr core::TextKey kDeminimizeWindow{"deminimizeWindowString"};

inline std::vector<core::TextKey> recentlyMinimisedTextKeys() { return {kNoMinimizedWindows, kDeminimizeWindow}; }

}  // namespace app::texts
