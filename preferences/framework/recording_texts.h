// recording_texts.h: the texts of the settings application's hot-key recorders and their popovers,
// the key-assignment fields and sheets, the application lists and the window picker, with the list
// the string-table test checks against the settings application's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

// Shared by the recorders, the key fields and the lists.
inline constexpr TextKey kNone{"noneString"};
inline constexpr TextKey kOKButton{"OK"};
inline constexpr TextKey kCancel{"cancelString"};
inline constexpr TextKey kSpaceKey{"spaceString"};
inline constexpr TextKey kUnregisterAboveButton{"unregisterAboveString"};
inline constexpr TextKey kControlKeyName{"controlKeyNameString"};
inline constexpr TextKey kOptionKeyName{"optionKeyNameString"};
inline constexpr TextKey kShiftKeyName{"shiftKeyNameString"};
inline constexpr TextKey kCommandKeyName{"commandKeyNameString"};
// A recorder whose stored record does nothing: its tooltip says why.
inline constexpr TextKey kStoredShortcutUnreadable{"storedShortcutUnreadableString"};
inline constexpr TextKey kStoredShortcutUnusable{"storedShortcutUnusableString"};
// A recorder whose key Zentile cannot register now: the warning sign's text.
inline constexpr TextKey kHeldByAnotherProgramFormat{"heldByAnotherProgramFormatString_PShortCutViewController", 1};
inline constexpr TextKey kHeldByZentileKeyFormat{"heldByZentileKeyFormatString_PShortCutViewController", 2};
inline constexpr TextKey kNoSuchKeyHereFormat{"noSuchKeyHereFormatString_PShortCutViewController", 1};

// The key-assignment field and its sheets.
inline constexpr TextKey kKeyAssignTooltip{"tooltipString_PKeyAssignView"};
inline constexpr TextKey kKeyAssignCaution{"cautionKeyString_PKeyAssignView"};
inline constexpr TextKey kKeyAssignClear{"clearKeyString_PKeyAssignView"};
inline constexpr TextKey kAnyOneOnAlertMessage{"anyOneOnAlertMessageString"};
inline constexpr TextKey kKeyAssignAlertMessage1{"alertMessageFormatString1_PKeyAssignListViewController", 2};
inline constexpr TextKey kKeyAssignAlertMessage2{"alertMessageFormatString2_PKeyAssignListViewController", 2};
inline constexpr TextKey kKeyAssignAlertInformative1{"alertInformative1_PKeyAssignListViewController"};
inline constexpr TextKey kKeyAssignAlertInformative2{"alertInformative2_PKeyAssignListViewController"};
inline constexpr TextKey kKeyAssignReenter{"reenterString_PKeyAssignListViewController"};
inline constexpr TextKey kKeyAssignUnassignAbove{"unassignAboveString_PKeyAssignListViewController"};
inline constexpr TextKey kKeyAssignRestoreDefaultsMessage{
    "restoreDefaultsAlertMessageFormatString_PKeyAssignListViewController", 1};
inline constexpr TextKey kRestoreDefaults{"restoreDefaultsString"};

// The application lists.
inline constexpr TextKey kAddApplication{"addString"};
inline constexpr TextKey kAppListNameColumn{"nameColumnString_PTableListViewController"};
inline constexpr TextKey kAppListPathColumn{"pathColumnString_PTableListViewController"};
inline constexpr TextKey kAddRunningApp{"addRunningAppString_PTableListViewController"};

// The window picker.
inline constexpr TextKey kSelectWindowTitle{"titleString_PSelectWindowViewController"};
inline constexpr TextKey kSelectWindowDescription{"descriptionString_PSelectWindowViewController"};
inline constexpr TextKey kSelectWindowInfo{"infoString_PSelectWindowViewController"};
inline constexpr TextKey kSelectWindowInfoAlert{"infoAlertString_PSelectWindowViewController"};
inline constexpr TextKey kSelectWindowChoose{"chooseString_PSelectWindowViewController"};

// The window manager's basic page: the operations menu's hot key and the list of every operation's.
inline constexpr TextKey kContextMenuHotKey{"contextMenuHotKeyString_PWOBasicViewController"};
inline constexpr TextKey kShortCutListButton{"shortCutListString_PWOBasicViewController"};
// The sheet the button opens: its title without the button's ellipsis.
inline constexpr TextKey kShortCutListTitle{"titleString_PWOShortCutListViewController"};
inline constexpr TextKey kMenuItemListButton{"menuItemListString_PWOBasicViewController"};
inline constexpr TextKey kContextMenuShowInMenuBar{"showInMenuBarString_PWOBasicViewController"};
inline constexpr TextKey kContextMenuNumberShortCut{"numberShortCutString_PWOBasicViewController"};
inline constexpr TextKey kFitSwitch{"fitString_PWOBasicViewController"};
inline constexpr TextKey kFitWindowSnap{"fitWindowSnapString_PWOBasicViewController"};
inline constexpr TextKey kFitWindowSnapNever{"fitWindowSnap0String_PWOBasicViewController"};
inline constexpr TextKey kFitWindowSnapAtStart{"fitWindowSnap1String_PWOBasicViewController"};
inline constexpr TextKey kFitWindowSnapToggled{"fitWindowSnap2String_PWOBasicViewController"};
inline constexpr TextKey kFitWindowSnapDescription{"fitWindowSnapDescriptionString_PWOBasicViewController"};
inline constexpr TextKey kShortCutListDescription{"descriptionString_PWOShortCutListViewController"};
inline constexpr TextKey kDone{"doneString"};
inline constexpr TextKey kAllShortCutLabel{"allShortCutString_PWOShortCutListViewController"};
inline constexpr TextKey kEnableAllShortCut{"enableAllString_PWOShortCutListViewController"};
inline constexpr TextKey kDisableAllShortCut{"disableAllString_PWOShortCutListViewController"};
inline constexpr TextKey kShortCutListRestoreMessage{
    "windowOperationShortCutListAlertMessage_PWOShortCutListViewController"};

// The favourite window's page.
inline constexpr TextKey kFavoriteDescription{"descriptionString_PFavoriteWindowViewController"};
inline constexpr TextKey kFavoriteHotKey{"hotKeyString_PFavoriteWindowViewController"};
inline constexpr TextKey kFavoriteSelect{"selectString_PFavoriteWindowViewController"};
inline constexpr TextKey kFavoriteClear{"clearString_PFavoriteWindowViewController"};
inline constexpr TextKey kFavoriteAlertMessage{"alertMessage_PFavoriteWindowViewController"};
inline constexpr TextKey kFavoriteAlertInformative{"alertInformative_PFavoriteWindowViewController"};

// Every key above (the display names of the window operations' hot keys the list shows are listed
// beside the list, windowOperationHotKeyListTextKeys()).
std::vector<TextKey> recordingTextKeys();

}  // namespace preferences::texts
