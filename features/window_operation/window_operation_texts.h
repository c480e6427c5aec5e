// window_operation_texts.h: the texts the window operation engine looks up; the string-table test
// checks each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace WindowOperation::texts {

using core::TextKey;

inline constexpr TextKey kNoItem{"noItemString"};
inline constexpr TextKey kPresetMenuTitle{"presetMenuTitleString_updateWindowOperationMenu_WindowOperationController"};
inline constexpr TextKey kOperationsMenuTitle{"windowOperationMenuItemTitle"};
inline constexpr TextKey kStatusItemToolTip{"windowOperationStatusItemToolTip"};

// The in-use popover of the preset item window's recorder: the preset that uses the keys.
inline constexpr TextKey kPresetInUseFormat{"presetInUseFormatString_shortcutRecorder_WindowOperationController", 1};
inline constexpr TextKey kPresetInUse{"presetInUseString_shortcutRecorder_WindowOperationController"};

// The tweak overlay's "Preset" menu: its first items and the header without a preset target.
inline constexpr TextKey kUndo{"undoString"};
inline constexpr TextKey kRedo{"redoString"};
inline constexpr TextKey kRestoreInitial{"restoreInitialString"};
inline constexpr TextKey kPresetHeaderTitle{"presetString_windowOperationTitle"};
// The preset menu's last item, which opens the preset editor.
inline constexpr TextKey kPresetEdit{"editString"};

inline std::vector<TextKey> windowOperationTextKeys() {
  return {kNoItem, kPresetMenuTitle, kOperationsMenuTitle, kStatusItemToolTip, kPresetInUseFormat, kPresetInUse, kUndo,
          kRedo,   kRestoreInitial,  kPresetHeaderTitle,   kPresetEdit};
}

}  // namespace WindowOperation::texts
