// sw_texts.h: the texts of the Switch Window, Mouse Cursor and Stage Manager sections' pages (the
// previous-window pages and their preview, the recently minimised, send-to-back and focus pages, the
// move, hide and warp pointer pages, the three Stage Manager hot-key pages), as constants their code
// uses, and their list for the string-table test.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

inline constexpr TextKey kPWDescription{"descriptionString_PPreviousWindowViewController"};
inline constexpr TextKey kPWHotKey{"hotKeyString_PPreviousWindowViewController"};
inline constexpr TextKey kPWTDescription{"descriptionString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kPWTHotKey{"hotKeyString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kPWTKeep{"keepString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kPWTDelay{"delayString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kPWTShift{"shiftString_PPreviousWindowThumbnailViewController"};
// "%@ again steps to the next window": the hot key, or kPWTHotKeyName while it has none.
inline constexpr TextKey kPWTNext{"shortcutNextDescriptionString_PPreviousWindowThumbnailViewController", 1};
inline constexpr TextKey kPWTBack{"shortcutBackDescriptionString_PPreviousWindowThumbnailViewController", 1};
inline constexpr TextKey kPWTHotKeyName{"shortcutNameString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kPWTClose{"shortcutCloseDescriptionString_PPreviousWindowThumbnailViewController"};
inline constexpr TextKey kHotKeyShiftTooltip{"hotKeyShiftTooltipString"};
inline constexpr TextKey kPWADescription{"descriptionString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWAPreview{"previewString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWASize{"thumbnailSizeString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWAShowIcon{"showAppIconString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWAIconSize{"appIconSizeString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWAShowTitle{"showTitleString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWACount{"maximumCountString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWAOtherIcons{"showOtherAppIconString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kPWARefresh{"refreshWindowImageString_PPreviousWindowThumbnailAppearanceViewController"};
inline constexpr TextKey kRMDescription{"descriptionString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMHotKey{"hotKeyString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMMenuHotKey{"menuHotKeyString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMSpace{"conditionActiveSpaceString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMAllSpaces{"allSpacesString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMActiveSpace{"activeSpaceString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMApp{"conditionActiveAppString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMAllApps{"allAppsString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMActiveApp{"activeAppString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMShowAll{"showAllString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMLimitTitleLength{"limitTitleLengthString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMLimitTitleLengthUnit{"limitTitleLengthUnitString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMShowInMenuBar{"showInMenuBarString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMPosition{"displayPositionString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMAtPointer{"atPointerString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMCentred{"centredString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMTopLeft{"topLeftString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMDisplay{"displayString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMMainDisplay{"mainDisplayString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMPointerDisplay{"pointerDisplayString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kRMPrimaryDisplay{"primaryDisplayString_PRecentlyMinimizedWindowViewController"};
inline constexpr TextKey kSBDescription{"descriptionString_PSendWindowToBackViewController"};
inline constexpr TextKey kSBHotKey{"hotKeyString_PSendWindowToBackViewController"};
inline constexpr TextKey kFWDescription{"descriptionString_PFocusWindowViewController"};
inline constexpr TextKey kFWLeft{"leftString_PFocusWindowViewController"};
inline constexpr TextKey kFWRight{"rightString_PFocusWindowViewController"};
inline constexpr TextKey kFWTop{"topString_PFocusWindowViewController"};
inline constexpr TextKey kFWBottom{"bottomString_PFocusWindowViewController"};
inline constexpr TextKey kFWBack{"backString_PFocusWindowViewController"};
inline constexpr TextKey kFWCycle{"cycleLeftRightString_PFocusWindowViewController"};
inline constexpr TextKey kFWMovePointer{"moveMouseCursorString_PFocusWindowViewController"};
inline constexpr TextKey kFDDescription{"descriptionString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDLeft{"leftString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDRight{"rightString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDTop{"topString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDBottom{"bottomString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDPrimary{"primaryString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kFDCycle{"cycleLeftRightString_PFocusWindowDisplayViewController"};
inline constexpr TextKey kMMDescription{"descriptionString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMHotKey{"hotKeyString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMMoveTo{"moveToString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMToWindow{"toWindowString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMToDisplay{"toDisplayString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMToNextSame{"toNextSameString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMToNextCentre{"toNextCentreString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMDisplay{"displayString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMMainDisplay{"mainDisplayString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMPointerDisplay{"pointerDisplayString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMPrimaryDisplay{"primaryDisplayString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMVelocity{"velocityString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMWorkWithList{"workWithWindowListString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMWorkWithDesktop{"workWithDesktopWindowsString_PMoveMouseCursorViewController"};
inline constexpr TextKey kMMWorkWithStage{"workWithStageManagerString_PMoveMouseCursorViewController"};
inline constexpr TextKey kHMDescription{"descriptionString_PHideMouseCursorViewController"};
inline constexpr TextKey kHMHotKey{"hotKeyString_PHideMouseCursorViewController"};
inline constexpr TextKey kWMDescription{"descriptionString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMHotKey{"hotKeyString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType{"typeString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType0{"type0String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType1{"type1String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType2{"type2String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType3{"type3String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType4{"type4String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType5{"type5String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMType6{"type6String_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMDistance{"distanceString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMRadius{"centerRadiusString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMNextDisplay{"nextDisplayString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMWarpDisplay{"warpDisplayString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMOrder{"displayOrderString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMPreview{"previewString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMLeft{"leftString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMRight{"rightString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMUpper{"upperString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMLower{"lowerString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMUpperLeft{"upperLeftString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMUpperRight{"upperRightString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMLowerLeft{"lowerLeftString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMLowerRight{"lowerRightString_PWarpMouseCursorViewController"};
inline constexpr TextKey kWMQuit{"shortcutQuitDescriptionString_PWarpMouseCursorViewController"};
inline constexpr TextKey kSMDescription{"descriptionString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMHotKey{"hotKeyString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMForbidden{"switchStageHotKeyForbiddenKeysString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMKeep{"keepString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMShift{"shiftString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMShowNumber{"showNumberString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMSwitchNumber{"switchNumberString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMSwitchNumberShift{"switchNumberShiftString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMAddKeep{"addKeepString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMMove1{"moveMouseCursorSwitchTitleString1_PSMSwitchStageViewController"};
inline constexpr TextKey kSMMove2{"moveMouseCursorSwitchTitleString2_PSMSwitchStageViewController"};
inline constexpr TextKey kSMForward{"shortcutForwardDescriptionString_PSMSwitchStageViewController"};
inline constexpr TextKey kSMBack1{"shortcutBackDescriptionString1_PSMSwitchStageViewController"};
inline constexpr TextKey kSMBack2{"shortcutBackDescriptionString2_PSMSwitchStageViewController"};
inline constexpr TextKey kSMAdd1{"shortcutAddDescriptionString1_PSMSwitchStageViewController"};
inline constexpr TextKey kSMAdd2{"shortcutAddDescriptionString2_PSMSwitchStageViewController"};
inline constexpr TextKey kSMClose1{"shortcutCloseDescriptionString1_PSMSwitchStageViewController"};
inline constexpr TextKey kSMClose2{"shortcutCloseDescriptionString2_PSMSwitchStageViewController"};
inline constexpr TextKey kSMNDescription{"descriptionString_PSMNumberStageViewController"};
inline constexpr TextKey kSMNStage{"stageString_PSMNumberStageViewController", 1};
inline constexpr TextKey kSMNAdd{"addStageString_PSMNumberStageViewController", 1};
inline constexpr TextKey kSMPDescription{"descriptionString_PSMPreviousStageViewController"};
inline constexpr TextKey kSMPPrevious{"previousString_PSMPreviousStageViewController"};
inline constexpr TextKey kSMPPreviousAdd{"previousAddString_PSMPreviousStageViewController"};
inline constexpr TextKey kFavoriteAlertInformative1300{"alertInformative1300_PFavoriteWindowViewController"};
inline constexpr TextKey kOpenSystemSettings{"openSystemSettingsString"};
inline constexpr TextKey kOpenSystemPreferences{"openSystemPreferencesString"};
inline constexpr TextKey kFavoriteMoveActiveSpace{"moveActiveSpaceString_PFavoriteWindowViewController"};

std::vector<TextKey> switchWindowPaneTextKeys();

}  // namespace preferences::texts
