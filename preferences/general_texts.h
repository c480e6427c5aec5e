// general_texts.h: the texts of the General page, the application-list sections (Switch Active
// App, Hide/Show Dock, quitting applications), Adjust Windows with its preview, App Menu Bar,
// QuickTime Player and the Others page with the settings export, and the list the string-table
// test checks them against.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

// "noneString" is kNone (recording_texts.h), "selectString" kSelect (modifier_scroll_texts.h).

// General.
inline constexpr TextKey kGeneralDescription{"descriptionString_PGeneralViewController"};
inline constexpr TextKey kStartAtLogin{"startAtLoginString_PGeneralViewController"};
inline constexpr TextKey kLoginItemFailed{"loginItemFailedString_PGeneralViewController"};
inline constexpr TextKey kLoginItemFailedInformative{"loginItemFailedInformativeFormatString_PGeneralViewController",
                                                     1};
inline constexpr TextKey kCheckForUpdates{"checkForUpdatesString_PGeneralViewController"};
inline constexpr TextKey kCheckAutomatically{"checkAutomaticallyString_PGeneralViewController"};
inline constexpr TextKey kLastCheck{"lastCheckString_PGeneralViewController"};
inline constexpr TextKey kMenuDoNotShow{"menuDoNotShowInMenuBarString_PGeneralViewController"};

// The application lists.
inline constexpr TextKey kDeactivateDescription{"descriptionString_PDeactivateAppViewController"};
inline constexpr TextKey kDeactivateSwitch{"enableString_PDeactivateAppViewController"};
inline constexpr TextKey kDeactivateOff{"offNoteString_PDeactivateAppViewController"};
inline constexpr TextKey kDeactivateList{"listString_PDeactivateAppViewController"};
inline constexpr TextKey kDockDescription{"descriptionString_PHideShowDockViewController"};
inline constexpr TextKey kDockSwitch{"enableString_PHideShowDockViewController"};
inline constexpr TextKey kDockDefaultHide{"defaultAutomaticallyHideString_PHideShowDockViewController"};
inline constexpr TextKey kDockOnColumn{"hideDockColumnString_PHideShowDockViewController"};
inline constexpr TextKey kTerminateSwitch{"enableString_PTerminateAppViewController"};
inline constexpr TextKey kTerminateDelay{"delayString_PTerminateAppViewController"};
inline constexpr TextKey kTerminateAllowSwitch{"allowString_PTerminateAppViewController"};
inline constexpr TextKey kTerminateExclusionTab{"exclusionTabString_PTerminateAppViewController"};
inline constexpr TextKey kTerminateAllowTab{"allowTabString_PTerminateAppViewController"};

// Adjust Windows.
inline constexpr TextKey kAdjustDescription{"descriptionString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustSwitch{"enableString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustOff{"offNoteString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustWidth{"widthString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustHeight{"heightString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustDockOffset{"dockOffsetString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustStageManagerMargin{"stageManagerMarginString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustStageManagerMarginSettings{
    "stageManagerMarginSettingString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustRepositionColumn{"repositionColumnString_PAutoResizeRepositionViewController"};
inline constexpr TextKey kAdjustExclusion{"exclusionString_PAutoResizeRepositionViewController"};

// App Menu Bar and QuickTime Player.
inline constexpr TextKey kAppMenuBarDescription{"descriptionString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarHotKey{"hotKeyString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPosition{"displayPositionString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPositionPointer{"displayPosition0String_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPositionWindowCenter{"displayPosition1String_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPositionWindowCorner{"displayPosition2String_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPositionDisplayCenter{"displayPosition3String_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPositionDisplayCorner{"displayPosition4String_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarDisplay{"displayPositionDisplayString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarMainDisplay{"mainDisplayString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPointerDisplay{"pointerDisplayString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarPrimaryDisplay{"primaryDisplayString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarFavoriteItem{"favoriteItemString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarFavoriteNumbers{"favoriteItemNumberString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarFavoriteAbove{"favoriteItemAboveString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarFavoriteSubmenu{"favoriteItemSubmenuString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarFavoriteHideEdit{"favoriteItemHideEditString_PAppMenuBarViewController"};
inline constexpr TextKey kAppMenuBarNote{"noteString_PAppMenuBarViewController"};
inline constexpr TextKey kPlayerDescription1300{"descriptionString1300_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerDescription1014{"descriptionString1014_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerDescription{"descriptionString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerBackward{"backwardString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerForward{"forwardString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerSeekTime{"seekTimeString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerSkipForward{"skipForwardString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerSkipBackward{"skipBackwardString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerNote{"noteString_PQuickTimePlayerViewController"};
inline constexpr TextKey kPlayerKeyUsed1{"shortcutKeyUsedFormatString1_PQuickTimePlayerViewController", 1};
inline constexpr TextKey kPlayerKeyUsed2{"shortcutKeyUsedFormatString2_PQuickTimePlayerViewController", 2};

// Others.
inline constexpr TextKey kOthersDescription{"descriptionString_PAOtherViewController"};
inline constexpr TextKey kScreenShotLocation{"screenShotLocationString_PAOtherViewController"};
inline constexpr TextKey kScreenShotChoose{"chooseString_PAOtherViewController"};
inline constexpr TextKey kScreenShotMissing{"missingFolderFormatString_PAOtherViewController", 2};
inline constexpr TextKey kScreenShotVolume{"screenShotSoundVolumeString_PAOtherViewController"};
inline constexpr TextKey kScreenShotVolumeNote{"screenShotSoundVolumeNoteString_PAOtherViewController"};
inline constexpr TextKey kMoveMouseCursorVelocity{"moveMouseCursorVelocityString_PAOtherViewController"};
inline constexpr TextKey kMoveMouseCursorVelocityNote{"moveMouseCursorVelocityNoteString_PAOtherViewController"};
inline constexpr TextKey kDisplayOrder{"displayOrderString_PAOtherViewController"};
inline constexpr TextKey kDisplayOrderNote{"displayOrderNoteString_PAOtherViewController"};
// The display-order items, by order code 0-8.
inline constexpr TextKey kDisplayOrderItems[9] = {
    {"displayOrder0String_PAOtherViewController"}, {"displayOrder1String_PAOtherViewController"},
    {"displayOrder2String_PAOtherViewController"}, {"displayOrder3String_PAOtherViewController"},
    {"displayOrder4String_PAOtherViewController"}, {"displayOrder5String_PAOtherViewController"},
    {"displayOrder6String_PAOtherViewController"}, {"displayOrder7String_PAOtherViewController"},
    {"displayOrder8String_PAOtherViewController"}};
inline constexpr TextKey kSettingsFile{"settingsFileString_PAOtherViewController"};
inline constexpr TextKey kExportSettings{"exportString_PAOtherViewController"};
inline constexpr TextKey kImportSettings{"importString_PAOtherViewController"};
inline constexpr TextKey kExportFailed{"exportFailedString_PAOtherViewController"};
inline constexpr TextKey kExportWriteFailed{"exportWriteFailedFormatString_PAOtherViewController", 2};
inline constexpr TextKey kExportEncodeFailed{"exportEncodeFailedFormatString_PAOtherViewController", 1};

std::vector<TextKey> generalPagesTextKeys();

}  // namespace preferences::texts
