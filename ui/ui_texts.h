// ui_texts.h: the localisation keys the shared widgets look up, as constants their code uses, and
// the list the string-table test checks against both programs' tables (either program may show
// these widgets). A widget that looks a new text up adds its key here and to uiTextKeys().
#pragma once

#include <vector>

#include "core/localization.h"

namespace ui::texts {

using core::TextKey;

// The shortcut recorder while it records, and while it is empty.
inline constexpr TextKey kShortcutRecorderType{"shortcutRecorderTypeString"};
inline constexpr TextKey kShortcutRecorderClick{"shortcutRecorderClickString"};

// The captions of the shortcut tooltip and the release button of the is-recording popover.
inline constexpr TextKey kModifierKeys{"modifierKeysString"};
inline constexpr TextKey kForbiddenKeys{"forbiddenKeysString"};
inline constexpr TextKey kWithoutModifierKeys{"withoutModifierKeysString"};
inline constexpr TextKey kUnregisterAbove{"unregisterAboveString"};

// The check box of an alert that can be silenced, when the alert names none of its own.
inline constexpr TextKey kDoNotShowAgain{"doNotShowAgainString"};
// The context menu of a table of files.
inline constexpr TextKey kShowInFinder{"showInFinderString"};

// The window list panel's captions over its filter bar, and the segments of its state filters and
// conditions button (the settings application's preview shows the same panel).
inline constexpr TextKey kListOrderCaption{"windowListOrderCaptionString"};
inline constexpr TextKey kListSpaceCaption{"windowListSpaceCaptionString"};
inline constexpr TextKey kListAppCaption{"windowListAppCaptionString"};
inline constexpr TextKey kListMinimizedCaption{"windowListMinimizedCaptionString"};
inline constexpr TextKey kListHiddenCaption{"windowListHiddenCaptionString"};
inline constexpr TextKey kListStateOnly{"windowListStateOnlyString"};
inline constexpr TextKey kListStateExcept{"windowListStateExceptString"};
inline constexpr TextKey kListConditions{"windowListConditionsString"};
inline constexpr TextKey kListSearchPlaceholder{"windowListSearchPlaceholderString"};

// The tool tip of the icon that tells how the minimised-window and hidden-window filters stand.
inline constexpr TextKey kMin0Hide0Tooltip{"min0Hide0TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kMin0Hide1Tooltip{"min0Hide1TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kMin0Tooltip{"min0TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kMin1Hide0Tooltip{"min1Hide0TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kMin1Hide1Tooltip{"min1Hide1TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kMin1Tooltip{"min1TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kHide0Tooltip{"hide0TooltipString_WLMinHideIconImageView"};
inline constexpr TextKey kHide1Tooltip{"hide1TooltipString_WLMinHideIconImageView"};

// What both programs write on their command line (--help, an option refused).
inline constexpr TextKey kCommandLineUsageFormat{"commandLineUsageFormatString", 1};
inline constexpr TextKey kCommandLineOptionsCaption{"commandLineOptionsString"};
inline constexpr TextKey kCommandLineHelpOption{"commandLineHelpOptionString"};
inline constexpr TextKey kCommandLineVersionOption{"commandLineVersionOptionString"};
inline constexpr TextKey kCommandLineMoreFormat{"commandLineMoreFormatString", 1};
inline constexpr TextKey kCommandLineRefusedFormat{"commandLineRefusedFormatString", 2};

inline std::vector<TextKey> uiTextKeys() {
  return {kShortcutRecorderType,
          kShortcutRecorderClick,
          kModifierKeys,
          kForbiddenKeys,
          kWithoutModifierKeys,
          kUnregisterAbove,
          kDoNotShowAgain,
          kShowInFinder,
          kListOrderCaption,
          kListSpaceCaption,
          kListAppCaption,
          kListMinimizedCaption,
          kListHiddenCaption,
          kListStateOnly,
          kListStateExcept,
          kListConditions,
          kListSearchPlaceholder,
          kMin0Hide0Tooltip,
          kMin0Hide1Tooltip,
          kMin0Tooltip,
          kMin1Hide0Tooltip,
          kMin1Hide1Tooltip,
          kMin1Tooltip,
          kHide0Tooltip,
          kHide1Tooltip,
          kCommandLineUsageFormat,
          kCommandLineOptionsCaption,
          kCommandLineHelpOption,
          kCommandLineVersionOption,
          kCommandLineMoreFormat,
          kCommandLineRefusedFormat};
}

}  // namespace ui::texts
