// menu_bar_texts.h: the texts the menu-bar tools look up (the pop-up's notices and headings, the
// favourites editor, its item sheets and the key recorder); the string-table test checks each
// against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace menu_bar::texts {

using core::TextKey;

// The pop-up.
inline constexpr TextKey kMenuBar{"menuBarString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kNoResponding{"noRespondingString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kNoMenuBar{"noMenuBarString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kSendKey{"sendKeyString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kExecuteAppleScript{"executeAppleScriptString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kExecuteWorkflow{"executeAutomatorWorkflowString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kSeparator{"separatorString"};
inline constexpr TextKey kFavorite{"favoriteString_menuBarContextMenu_MenuBarController"};
inline constexpr TextKey kNoItem{"noItemString"};
inline constexpr TextKey kEdit{"editString"};
inline constexpr TextKey kSendKeyTooltip{
    "favoriteItemSendKeyTooltipFormatString_editFavoriteMenuBarItem_MenuBarController", 1};
inline constexpr TextKey kAppleScriptTooltip{
    "favoriteItemAppleScriptTooltipFormatString_editFavoriteMenuBarItem_MenuBarController", 1};
inline constexpr TextKey kWorkflowInputTooltip{
    "favoriteItemAutomatorWorkflowInputTooltipFormatString_editFavoriteMenuBarItem_MenuBarController", 1};
inline constexpr TextKey kWorkflowTooltip{
    "favoriteItemAutomatorWorkflowTooltipFormatString_editFavoriteMenuBarItem_MenuBarController", 1};

// The editor.
inline constexpr TextKey kEditorTitleFormat{"favoriteFormatString_editFavoriteMenuBarItem_MenuBarController", 1};
inline constexpr TextKey kPlanB{"planBString_editFavoriteMenuBarItem_MenuBarController"};
inline constexpr TextKey kAddButton{"addString"};
inline constexpr TextKey kRemoveButton{"removeString_editFavoriteMenuBarItem_MenuBarController"};
inline constexpr TextKey kEditButton{"editItemString_editFavoriteMenuBarItem_MenuBarController"};
inline constexpr TextKey kOK{"okString_editFavoriteMenuBarItem_MenuBarController"};
inline constexpr TextKey kCancel{"cancelString"};
inline constexpr TextKey kSaveChanges{"saveCangesString"};
inline constexpr TextKey kSave{"saveString"};
inline constexpr TextKey kNotSave{"notSaveString"};
inline constexpr TextKey kDuplicate{"duplicateString"};

// The item sheets.
inline constexpr TextKey kTitleLabel{"titleString_favoriteItem_MenuBarController"};
inline constexpr TextKey kShortCutLabel{"shortCutString_favoriteItem_MenuBarController"};
inline constexpr TextKey kMenuLabel{"menuString_favoriteItem_MenuBarController"};
inline constexpr TextKey kKeyLabel{"keyString_favoriteItem_MenuBarController"};
inline constexpr TextKey kFileLabel{"fileString_favoriteItem_MenuBarController"};
inline constexpr TextKey kEditMode{"editModeString_favoriteItem_MenuBarController"};
inline constexpr TextKey kAddTitle{"addTitleString_favoriteItem_MenuBarController"};
inline constexpr TextKey kSelectFile{"selectFileString_favoriteItem_MenuBarController"};
inline constexpr TextKey kOpenFile{"openFileString_favoriteItem_MenuBarController"};
inline constexpr TextKey kAskForInput{"askForInputString_favoriteItem_MenuBarController"};
inline constexpr TextKey kControl{"controlString_favoriteItem_MenuBarController"};
inline constexpr TextKey kOption{"optionString_favoriteItem_MenuBarController"};
inline constexpr TextKey kShift{"shiftString_favoriteItem_MenuBarController"};
inline constexpr TextKey kCommand{"commandString_favoriteItem_MenuBarController"};
inline constexpr TextKey kSendKeyInfo{"favoriteItemSendKeyInfoString_controlTextDidChange_MenuBarController"};
inline constexpr TextKey kTitleInfo{"favoriteItemTitleInfoString_controlTextDidChange_MenuBarController"};
inline constexpr TextKey kSelectFileInfo{"favoriteItemSelectFileInfoString_controlTextDidChange_MenuBarController"};
inline constexpr TextKey kSelect{"selectString"};
inline constexpr TextKey kNoExistFormat{"noExistAlertMessageFormatString", 1};
inline constexpr TextKey kPath{"pathString"};
inline constexpr TextKey kSpace{"spaceString"};

// The key recorder.
inline constexpr TextKey kKeyAssignTooltip{"tooltipString_KeyAssignView"};
inline constexpr TextKey kCautionKey{"cautionKeyString_KeyAssignView"};
inline constexpr TextKey kClearKey{"clearKeyString_KeyAssignView"};

inline std::vector<TextKey> menuBarTextKeys() {
  return {kMenuBar,
          kNoResponding,
          kNoMenuBar,
          kSendKey,
          kExecuteAppleScript,
          kExecuteWorkflow,
          kSeparator,
          kFavorite,
          kNoItem,
          kEdit,
          kSendKeyTooltip,
          kAppleScriptTooltip,
          kWorkflowInputTooltip,
          kWorkflowTooltip,
          kEditorTitleFormat,
          kPlanB,
          kAddButton,
          kRemoveButton,
          kEditButton,
          kOK,
          kCancel,
          kSaveChanges,
          kSave,
          kNotSave,
          kDuplicate,
          kTitleLabel,
          kShortCutLabel,
          kMenuLabel,
          kKeyLabel,
          kFileLabel,
          kEditMode,
          kAddTitle,
          kSelectFile,
          kOpenFile,
          kAskForInput,
          kControl,
          kOption,
          kShift,
          kCommand,
          kSendKeyInfo,
          kTitleInfo,
          kSelectFileInfo,
          kSelect,
          kNoExistFormat,
          kPath,
          kSpace,
          kKeyAssignTooltip,
          kCautionKey,
          kClearKey};
}

}  // namespace menu_bar::texts
