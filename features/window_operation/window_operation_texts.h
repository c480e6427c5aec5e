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

// The preset editor: its window, its commands, the single-preset sheet and the save alert.
inline constexpr TextKey kEditorTitleFormat{"presetFormatString_editWindowOperationPreset_WindowOperationController",
                                            1};
inline constexpr TextKey kEditorAllApplications{"allAppString_editWindowOperationPreset_WindowOperationController"};
inline constexpr TextKey kSaveChanges{"saveCangesString"};
inline constexpr TextKey kSave{"saveString"};
inline constexpr TextKey kCancel{"cancelString"};
inline constexpr TextKey kNotSave{"notSaveString"};
inline constexpr TextKey kDuplicate{"duplicateString"};
inline constexpr TextKey kOK{"OK"};
inline constexpr TextKey kTitleWindowTitle{
    "windowTitleString_addWindowOperationPresetItemTitle_WindowOperationController"};
inline constexpr TextKey kEditorAdd{"presetEditorAddButton"};
inline constexpr TextKey kEditorRemove{"presetEditorRemoveButton"};
inline constexpr TextKey kEditorSeparator{"presetEditorInsertSeparatorButton"};
inline constexpr TextKey kEditorEdit{"presetEditorEditButton"};
inline constexpr TextKey kEditorAllFirst{"presetEditorAllOrderUpCheckBox"};
inline constexpr TextKey kEditorColumns{"presetEditorColumnTitles"};
inline constexpr TextKey kSheetEditLabel{"presetItemEditLabel"};
inline constexpr TextKey kSheetEditTitle{"presetItemSheetEditTitle"};
inline constexpr TextKey kSheetNewTitle{"presetItemSheetNewTitle"};
inline constexpr TextKey kSheetNewPresetTitleFormat{"presetItemNewTitleFormat", 1};
inline constexpr TextKey kSheetTitle{"presetItemTitleLabel"};
inline constexpr TextKey kSheetAll{"presetItemAllCheckBox"};
inline constexpr TextKey kSheetHotKey{"presetItemHotKeyCheckBox"};
inline constexpr TextKey kSheetMode{"presetItemModeLabel"};
inline constexpr TextKey kSheetModes{"presetItemModes"};
inline constexpr TextKey kSheetFields{"presetItemFieldNames"};
inline constexpr TextKey kSheetAnchors{"presetItemAnchors"};
inline constexpr TextKey kSheetGridCounts{"presetItemGridCountNames"};
inline constexpr TextKey kSheetDisplay{"presetItemDisplayLabel"};
inline constexpr TextKey kSheetWindowDisplay{"presetItemWindowDisplay"};
inline constexpr TextKey kSheetTransform{"presetItemTransformLabel"};
inline constexpr TextKey kSheetTransforms{"presetItemTransforms"};
inline constexpr TextKey kSheetVariable{"presetItemVariableCheckBox"};
inline constexpr TextKey kSheetIgnoreMargin{"presetItemIgnoreMarginCheckBox"};
inline constexpr TextKey kViewQuickX{"presetViewQuickX"};
inline constexpr TextKey kViewQuickY{"presetViewQuickY"};
inline constexpr TextKey kViewPreview{"presetViewPreviewButton"};
inline constexpr TextKey kAnchorCentre{"centerString"};
inline constexpr TextKey kAnchorThird{"thirdString"};
inline constexpr TextKey kAnchorTwoThirds{"twoThirdsString"};
inline constexpr TextKey kAnchorLeft{"leftString_windowOperationTitle"};
inline constexpr TextKey kAnchorRight{"rightString_windowOperationTitle"};
inline constexpr TextKey kAnchorTop{"topString_windowOperationTitle"};
inline constexpr TextKey kAnchorBottom{"bottomString_windowOperationTitle"};
inline constexpr TextKey kTitleParameters{
    "positionSizeTransformDisplayString_addWindowOperationPresetItemTitle_WindowOperationController"};

inline std::vector<TextKey> windowOperationTextKeys() {
  return {kNoItem,
          kPresetMenuTitle,
          kOperationsMenuTitle,
          kStatusItemToolTip,
          kPresetInUseFormat,
          kPresetInUse,
          kUndo,
          kRedo,
          kRestoreInitial,
          kPresetHeaderTitle,
          kPresetEdit,
          kEditorTitleFormat,
          kEditorAllApplications,
          kSaveChanges,
          kSave,
          kCancel,
          kNotSave,
          kDuplicate,
          kOK,
          kTitleWindowTitle,
          kEditorAdd,
          kEditorRemove,
          kEditorSeparator,
          kEditorEdit,
          kEditorAllFirst,
          kEditorColumns,
          kSheetEditLabel,
          kSheetEditTitle,
          kSheetNewTitle,
          kSheetNewPresetTitleFormat,
          kSheetTitle,
          kSheetAll,
          kSheetHotKey,
          kSheetMode,
          kSheetModes,
          kSheetFields,
          kSheetAnchors,
          kSheetGridCounts,
          kSheetDisplay,
          kSheetWindowDisplay,
          kSheetTransform,
          kSheetTransforms,
          kSheetVariable,
          kSheetIgnoreMargin,
          kViewQuickX,
          kViewQuickY,
          kViewPreview,
          kAnchorCentre,
          kAnchorThird,
          kAnchorTwoThirds,
          kAnchorLeft,
          kAnchorRight,
          kAnchorTop,
          kAnchorBottom,
          kTitleParameters};
}

}  // namespace WindowOperation::texts
