// split_assist_texts.h: the texts the split assist shows: the tooltips of its toolbar's
// alternative-size toggles and of its icon panel's next-area buttons. The settings application's
// preview draws the same panels, so the string-table test checks each against both programs' tables.
#pragma once

#include <vector>

#include "core/localization.h"

namespace split_assist::texts {

using core::TextKey;

inline constexpr TextKey kAltWidthTooltip{"altWidthTooltipString_WOAssistToolbarPanelView"};
inline constexpr TextKey kAltHeightTooltip{"altHeightTooltipString_WOAssistToolbarPanelView"};
inline constexpr TextKey kLeftEdgeTooltip{"leftEdgeTooltipString_WOAssistIconPanelView"};
inline constexpr TextKey kRightEdgeTooltip{"rightEdgeTooltipString_WOAssistIconPanelView"};
inline constexpr TextKey kTopEdgeTooltip{"topEdgeTooltipString_WOAssistIconPanelView"};
inline constexpr TextKey kBottomEdgeTooltip{"bottomEdgeTooltipString_WOAssistIconPanelView"};

inline std::vector<TextKey> splitAssistTextKeys() {
  return {kAltWidthTooltip,  kAltHeightTooltip, kLeftEdgeTooltip,
          kRightEdgeTooltip, kTopEdgeTooltip,   kBottomEdgeTooltip};
}

}  // namespace split_assist::texts
