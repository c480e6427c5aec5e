// window_operation_pane_texts.h: the texts of the window-operation pages of the Window Manager
// section (the operations menu's item list, the custom frames and their editor sheet, the Advanced
// page with its split-ratio diagram, preview and Stage Manager margin, the split assist, tweak
// grid, maximize-slim and preset pages), as constants their code uses, and their list for the
// string-table test.
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/framework/recording_texts.h"

namespace preferences::texts {

using core::TextKey;

// The operations menu's item list.
inline constexpr TextKey kMenuItemListTitle{"titleString_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemListDescription{"descriptionString_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemAltTooltip1{"altTooltip1String_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemAltTooltip2{"altTooltip2String_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemCautionTooltip1{"cautionTooltip1String_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemCautionTooltip2{"cautionTooltip2String_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemRestoreAlert{"restoreDefaultsAlertMessage_PWOMenuItemListViewController"};
inline constexpr TextKey kMenuItemAlternate{"alternateString_PWOMenuItemListViewController"};
inline constexpr TextKey kSeparator{"separatorString"};
inline constexpr TextKey kModifierControl{"controlKeyNameString"};
inline constexpr TextKey kModifierOption{"optionKeyNameString"};
inline constexpr TextKey kModifierShift{"shiftKeyNameString"};
inline constexpr TextKey kModifierCommand{"commandKeyNameString"};

// The custom frames.
inline constexpr TextKey kCustomizeDescription{"descriptionString_PWOCustomizeViewController"};
inline constexpr TextKey kCustomizeHotKey{"hotKeyString_PWOCustomizeViewController"};
inline constexpr TextKey kCustomizeEdit{"editString_PWOCustomizeViewController"};
inline constexpr TextKey kCustomizeRunningApp{"runningAppString_PWOCustomizeViewController"};
inline constexpr TextKey kDefaultApp{"defaultString"};
inline constexpr TextKey kAdd{"addString"};
inline constexpr TextKey kCustomizeOtherApp{"otherAppString_PWOCustomizeSettingViewController"};
inline constexpr TextKey kCustomizeOtherApps1{"otherAppFormatString1_PWOCustomizeSettingViewController", 1};
inline constexpr TextKey kCustomizeOtherApps2{"otherAppFormatString2_PWOCustomizeSettingViewController", 1};
inline constexpr TextKey kCustomizeSave{"saveString_PWOCustomizeSettingViewController"};
inline constexpr TextKey kCustomizePickWindow{"pickWindowString_PWOCustomizeSettingViewController"};

// The Advanced page.
inline constexpr TextKey kAdvancedDescription{"descriptionString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedSplit{"splitString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedSample{"sampleString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedLeftRight{"leftRightString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedTopBottom{"topBottomString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedThirdLeft{"thirdLeftString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedThirdRight{"thirdRightString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedMargin{"marginString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedMarginExcludingMaximize{"marginExcludingMaximizeString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedMarginExcludingMovement{"marginExcludingMovementString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPadding{"paddingString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreview{"previewString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewLayout{"previewLayoutString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewMaximize{"previewMaximizeString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewHalves{"previewHalvesString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewQuarters{"previewQuartersString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewThirds{"previewThirdsString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPreviewSixths{"previewSixthsString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedRestoreAlert{"restoreDefaultsAlertMessage_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedPointsUnit{"pointsUnitString_PWOAdvancedViewController"};
inline constexpr TextKey kAdvancedNoSample{"noSampleString_PWOAdvancedViewController"};

// The Stage Manager margin: the Advanced page's group and the per-display sheet.
inline constexpr TextKey kStageManagerMargin{"stageManagerMarginString_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerMarginNot{"stageManagerMarginNotString_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerMarginFixCenter{"stageManagerMarginFixCenterString_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerMarginDisplay{"stageManagerMarginDisplayString_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerMarginDisplayList{
    "stageManagerMarginDisplayListString_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerUnit0{"stageManagerMarginWidthUnit0String_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerUnit1{"stageManagerMarginWidthUnit1String_PWOAdvancedViewController"};
inline constexpr TextKey kStageManagerCustom{"customString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerNarrow{"narrowString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerNormal{"normalString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerWide{"wideString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManager1Icon{"1IconString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManager2Icons{"2IconString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerDisplayFormat{
    "displayResolutionNameFormatString_PWOStageManagerMarginDisplayListViewController", 3};
inline constexpr TextKey kStageManagerListDescription{
    "descriptionString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerUnlisted{"unlistedString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerDisplayColumn{"displayString_PWOStageManagerMarginDisplayListViewController"};
inline constexpr TextKey kStageManagerMarginColumn{"marginString_PWOStageManagerMarginDisplayListViewController"};

// The split assist's pages.
inline constexpr TextKey kAssistDescription{"descriptionString_PWOSplitAssistViewController"};
inline constexpr TextKey kAssistHotKeyTrigger{"hotKeyTriggerString_PWOSplitAssistViewController"};
inline constexpr TextKey kAssistWindowSnapTrigger{"windowSnapTriggerString_PWOSplitAssistViewController"};
inline constexpr TextKey kAssistPlacements{"placementsString_PWOSplitAssistViewController"};
inline constexpr TextKey kAssistHotKey{"hotKeyString_PWOSplitAssistViewController"};
// The keys of the open assist; the argument names the assist's key (kAssistOwnKey where it has none).
inline constexpr TextKey kAssistChangeDirection{"shortcutChangeDirectionDescriptionString_PWOSplitAssistViewController",
                                                1};
inline constexpr TextKey kAssistOwnKey{"ownKeyString_PWOSplitAssistViewController"};
inline constexpr TextKey kAssistNoItem{"noItemString"};
inline constexpr TextKey kAssistEdit{"editString"};
inline constexpr TextKey kAssistExclusionDescription{"descriptionString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistExcludeOtherDisplay{"excludeOtherDisplayString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistOnlyCenterStage{"onlyCenterStageString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistExcludeNonResizable{"excludeNonResizableString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistOnlyNormal{"onlyNormalString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistExcludeChild{"excludeChildString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistExcludeMinimizedOrHidden{
    "excludeMinimizedOrHiddenString_PWOSplitAssistExclusionViewController"};
inline constexpr TextKey kAssistAppearanceDescription{"descriptionString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistThumbnailSize{"thumbnailSizeString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistShowAppIcon{"showAppIconString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistAppIconSize{"appIconSizeString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistShowTitle{"showTitleString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistRefresh{"refreshString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistShowToolbar{"showToolbarString_PWOSplitAssistAppearanceViewController"};
inline constexpr TextKey kAssistThumbnailAdvanced{"advancedString_PWOSplitAssistAppearanceViewController"};

// The tweak grid page.
inline constexpr TextKey kTweakDescription{"descriptionString_PWOTweakGridViewController"};
inline constexpr TextKey kTweakHotKey{"tweakHotKeyString_PWOTweakGridViewController"};
inline constexpr TextKey kTweakGridHotKey{"gridHotKeyString_PWOTweakGridViewController"};
inline constexpr TextKey kTweakGridCells{"gridCellsString_PWOTweakGridViewController"};
inline constexpr TextKey kTweakReposition1{"shortcutRepositionDescriptionString1_PWOTweakGridViewController"};
inline constexpr TextKey kTweakReposition2{"shortcutRepositionDescriptionString2_PWOTweakGridViewController"};
inline constexpr TextKey kTweakResize1{"shortcutResizeDescriptionString1_PWOTweakGridViewController"};
inline constexpr TextKey kTweakResize2{"shortcutResizeDescriptionString2_PWOTweakGridViewController"};
inline constexpr TextKey kTweakQuit{"shortcutQuitDescriptionString_PWOTweakGridViewController"};
inline constexpr TextKey kTweakGestureDescription{"descriptionString_PWOTweakGridMouseGestureViewController"};
inline constexpr TextKey kTweakGestureSwitch{"gestureSwitchString_PWOTweakGridMouseGestureViewController"};

// The Maximize slim page.
inline constexpr TextKey kSlimDescription{"descriptionString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimHotKey{"hotKeyString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimWidth{"widthString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimUnit0{"maximizeSlimWidthUnit0String_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimUnit1{"maximizeSlimWidthUnit1String_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimUnit2{"maximizeSlimWidthUnit2String_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimPosition{"positionString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimPositionWindow{"positionWindowString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimPositionLeft{"positionLeftString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimPositionCenter{"positionCenterString_PWOMaximizeSlimViewController"};
inline constexpr TextKey kSlimPositionRight{"positionRightString_PWOMaximizeSlimViewController"};

// The Presets page.
inline constexpr TextKey kPresetDescription{"descriptionString_PWOPresetViewController"};
inline constexpr TextKey kPresetHotKey{"hotKeyString_PWOPresetViewController"};
inline constexpr TextKey kPresetShowInMenuBar{"showInMenuBarString_PWOPresetViewController"};
inline constexpr TextKey kPresetEdit{"editString_PWOPresetViewController"};
// A preset whose own key Zentile could not take, by the reason: the key and the preset's title (and
// the Zentile key that has it).
inline constexpr TextKey kPresetKeyHeldElsewhereFormat{"keyHeldElsewhereFormatString_PWOPresetViewController", 2};
inline constexpr TextKey kPresetKeyTakenHereFormat{"keyTakenHereFormatString_PWOPresetViewController", 3};
inline constexpr TextKey kPresetKeyNoSuchKeyFormat{"noSuchKeyFormatString_PWOPresetViewController", 2};

std::vector<TextKey> windowOperationPaneTextKeys();

}  // namespace preferences::texts
