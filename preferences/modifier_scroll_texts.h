// modifier_scroll_texts.h: the texts of the Modifier Key Twice page (its measuring field, action
// menus and file actions) and of the adjust-scrolling page with its test bench.
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/preferences_texts.h"  // kEdit, kNoItem

namespace preferences::texts {

inline constexpr core::TextKey kDoublePressHere{"doublePressHereString_PModifierMeasureView"};
inline constexpr core::TextKey kMeasureLeft{"leftString_PModifierMeasureView"};
inline constexpr core::TextKey kMeasureRight{"rightString_PModifierMeasureView"};
inline constexpr core::TextKey kDoublePressDescription{"descriptionString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kDoublePressSwitch{"enableString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kDoublePressInterval{"intervalString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kMeasureCaption{"measureString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyLeftControl{"leftControlString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyRightControl{"rightControlString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyLeftOption{"leftOptionString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyRightOption{"rightOptionString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyLeftShift{"leftShiftString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyRightShift{"rightShiftString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyLeftCommand{"leftCommandString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyRightCommand{"rightCommandString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kKeyFunction{"functionString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemNone{"noneString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemLeftKey{"sameAsLeftString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemWindowList{"windowListString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemPreviousWindow{"previousWindowString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemSendBack{"sendWindowBackString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemMenuBar{"appMenuBarString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemFavoriteWindow{"favoriteWindowString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemFavoriteMenu{"favoriteMenuItemsString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemWindowOperationMenu{
    "windowOperationMenuString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemMoveCursor{"moveMouseCursorString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemDesktopWindows{"desktopWindowsString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemHideCursor{"hideMouseCursorString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemWarpCursor{"warpMouseCursorString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemSplitAssist{"splitAssistString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemDeminimize{"deminimizeWindowString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemPreviousSwitcher{
    "previousWindowSwitcherString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemMinimizedMenu{"minimizedWindowMenuString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemChooseFile{"chooseFileString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kItemForgetFile{"forgetFileString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusWindow{"focusWindowString"};
inline constexpr core::TextKey kFocusLeft{"focusWindowLeftString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusRight{"focusWindowRightString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusTop{"focusWindowTopString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusBottom{"focusWindowBottomString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusBack{"focusWindowBackString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusLeftDisplay{"focusWindowLeftDisplayString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusRightDisplay{
    "focusWindowRightDisplayString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusTopDisplay{"focusWindowTopDisplayString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusBottomDisplay{
    "focusWindowBottomDisplayString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFocusPrimaryDisplay{
    "focusWindowPrimaryDisplayString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageSwitch{"stageManagerSwitchStageString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage1{"stageManagerStageNumber1String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage2{"stageManagerStageNumber2String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage3{"stageManagerStageNumber3String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage4{"stageManagerStageNumber4String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage5{"stageManagerStageNumber5String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStage6{"stageManagerStageNumber6String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd1{"stageManagerAddStageNumber1String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd2{"stageManagerAddStageNumber2String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd3{"stageManagerAddStageNumber3String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd4{"stageManagerAddStageNumber4String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd5{"stageManagerAddStageNumber5String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStageAdd6{"stageManagerAddStageNumber6String_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStagePrevious{"stageManagerPreviousStageString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kStagePreviousAdd{
    "stageManagerPreviousStageAddString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kExecuteAppleScript{"executeAppleScriptString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kExecuteWorkflow{
    "executeAutomatorWorkflowString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kExecuteWorkflowInput{
    "executeAutomatorWorkflowInputString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kControlAlert{"controlAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kOptionAlert{"optionAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kShiftAlert{"shiftAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kLeftCommandAlert{"leftCommandAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kRightCommandAlert{"rightCommandAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFunctionAlert{"functionAlertMessage_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFunctionAlert1{"functionAlertMessage1_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFunctionAlert2{"functionAlertMessage2_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kFunctionAlert3{"functionAlertMessage3_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kAnywayInformative{"anywayAlertInformative_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kAppleScriptQuestion{
    "applescriptAlertMessageFormatString_PModifierFlagDoublePressViewController", 2};
inline constexpr core::TextKey kWorkflowQuestion{
    "workflowAlertMessageFormatString_PModifierFlagDoublePressViewController", 2};
inline constexpr core::TextKey kWorkflowInput{
    "workflowAlertSuppressionButtonTitleString_PModifierFlagDoublePressViewController"};
inline constexpr core::TextKey kPath{"pathString"};
inline constexpr core::TextKey kExecute{"executeString"};
inline constexpr core::TextKey kOpen{"openString"};
inline constexpr core::TextKey kSelect{"selectString"};
inline constexpr core::TextKey kNoExist{"noExistAlertMessageFormatString", 1};
inline constexpr core::TextKey kScrollHere{"scrollHereString_PScrollAdjustView"};
inline constexpr core::TextKey kScrollDelta{"scrollString_PScrollAdjustView"};
inline constexpr core::TextKey kScrollTotal{"totalString_PScrollAdjustView"};
inline constexpr core::TextKey kScrollMovement{"movementString_PScrollAdjustView"};
inline constexpr core::TextKey kScrollMaximum{"maximumString_PScrollAdjustView"};
inline constexpr core::TextKey kScrollSwipe{"swipeString_PScrollAdjustView"};
inline constexpr core::TextKey kSwipeNote1{
    "horizontalPreciseScrollSwipeAnnotation1String1300_PAScrollAdjustViewController"};
inline constexpr core::TextKey kSwipeNote2{
    "horizontalPreciseScrollSwipeAnnotation2String1300_PAScrollAdjustViewController"};
inline constexpr core::TextKey kSwipeNote3{
    "horizontalPreciseScrollSwipeAnnotation3String1300_PAScrollAdjustViewController"};
inline constexpr core::TextKey kRestoreMouse{"restoreDefaultsAlertMessage_PAScrollAdjustViewController"};
inline constexpr core::TextKey kRestoreTrackpad{"restoreDefaultsPreciseAlertMessage_PAScrollAdjustViewController"};
inline constexpr core::TextKey kScrollDescription{"descriptionString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kTabMouse{"mouseString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kTabTrackpad{"trackpadString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kInvert{"invertString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kHorizontalMode{"horizontalString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kHorizontalIgnore{"horizontalIgnoreString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kHorizontalBoth{"horizontalBothString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kHorizontalSwipe{"horizontalSwipeString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kHorizontalInvert{"horizontalInvertString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kThreshold{"thresholdString_PAScrollAdjustViewController"};
inline constexpr core::TextKey kConversion{"conversionString_PAScrollAdjustViewController"};

// Every key above (the shared "cancelString" and "restoreDefaultsString" are in recording_texts.h).
std::vector<core::TextKey> modifierScrollTextKeys();

}  // namespace preferences::texts
