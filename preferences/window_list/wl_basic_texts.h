// wl_basic_texts.h: the texts of the Window List section's basic page, its alternative hot-key
// popovers and the list conditions page, as constants their code uses, and their list for the
// string-table test.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

// Shared by the hot-key pages: why a check box is off, and which one to turn on.
inline constexpr TextKey kHotKeyKeepTooltip{"hotKeyKeepTooltipString"};
inline constexpr TextKey kTurnOnFormat{"turnOnFormatString", 1};

// The basic page.
inline constexpr TextKey kWLBasicDescription{"descriptionString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicHotKey{"hotKeyString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicKeep{"keepString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicDelay{"delayString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicAlternatives{"alternativeHotKeysString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicAlternativeButton{"alternativeButtonFormatString_PWLBasicViewController", 1};
inline constexpr TextKey kWLBasicDisplay{"displayString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicMainDisplay{"mainDisplayString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicPointerDisplay{"pointerDisplayString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicPrimaryDisplay{"primaryDisplayString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicSelectItem{"selectItemString_PWLBasicViewController"};
// The selection modes 1 to 4.
inline constexpr TextKey kWLSelectItemModes[4] = {{"selectItemSecondString_PWLBasicViewController"},
                                                  {"selectItemActiveString_PWLBasicViewController"},
                                                  {"selectItemNextString_PWLBasicViewController"},
                                                  {"selectItemPreviousString_PWLBasicViewController"}};
inline constexpr TextKey kWLBasicPreviousWindowSetting{"previousWindowSettingString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicKeyAssignList{"keyAssignListString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicRightClick{"enableButtonRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLBasicRightClickButtons{"rightClickButtonsString_PWLBasicViewController"};
inline constexpr TextKey kWLCloseRightClick{"closeRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLMinimizeRightClick{"minimizeRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLExpandRightClick{"expandRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLSpaceRightClick{"spaceRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLMoveSpacesRightClick{"moveSpacesRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLOrderRightClick{"orderRightClickString_PWLBasicViewController"};
inline constexpr TextKey kWLControllerRightClick{"controllerString"};

// The alternative hot-key popovers.
inline constexpr TextKey kWLAltShortCut{"shortCutString_PWLAlternativeHotKeyViewController"};
inline constexpr TextKey kWLAltSelectItem{"selectItemString_PWLAlternativeHotKeyViewController"};
inline constexpr TextKey kWLAltListConditions{"listConditionsString_PWLAlternativeHotKeyViewController"};

// The list conditions, on their page and in the popovers.
inline constexpr TextKey kWLConditionsDescription{"descriptionString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsOrder{"orderLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsSpace{"spaceLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsApp{"appLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsMinimized{"minimizedLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsHidden{"hiddenLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsHiddenItems{"hiddenItemsLabelString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsAll{"allString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsActive{"activeSegmentString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsOnly{"onlyString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsExclude{"excludeString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsOnlyMain{"onlyMainWindowString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsOnlyNormal{"onlyNormalWindowString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsExcludeChild{"excludeChildWindowString_PWLListConditionsViewController"};
inline constexpr TextKey kWLConditionsExcludeUtility{"excludeUtilityPanelString_PWLListConditionsViewController"};
// The order codes 0 to 5.
inline constexpr TextKey kWLOrderTitles[6] = {
    {"activeString_PWLListConditionsViewController"},    {"spaceString_PWLListConditionsViewController"},
    {"appNameString_PWLListConditionsViewController"},   {"windowTitleString_PWLListConditionsViewController"},
    {"appActiveString_PWLListConditionsViewController"}, {"fixedString_PWLListConditionsViewController"}};
inline constexpr TextKey kWLDesktopFormat{"desktopFormatString", 1};
inline constexpr TextKey kWLFullScreen{"fullscreenString"};
inline constexpr TextKey kWLOpenDialog{"openDialogString"};
inline constexpr TextKey kWLOrderItems{"orderItemsString_PWLListConditionsViewController"};
inline constexpr TextKey kWLOrderItemsShow{"showColumnString_PWLListConditionsViewController"};
inline constexpr TextKey kWLOrderItemsTitle{"itemColumnString_PWLListConditionsViewController"};
inline constexpr TextKey kWLOrderSeparate{"separateString_PWLListConditionsViewController"};
inline constexpr TextKey kWLOrderRestoreMessage{"restoreDefaultsAlertMessage_PWLListConditionsViewController"};
inline constexpr TextKey kWLOrderAnyOneOn{"anyOneOnAlertMessageString_PWLListConditionsViewController"};
// The separators' units: one minute, minutes, one hour, hours, one day, days, one week.
inline constexpr TextKey kWLMinute{"minuteString"};
inline constexpr TextKey kWLMinutes{"minutesString"};
inline constexpr TextKey kWLHour{"hourString"};
inline constexpr TextKey kWLHours{"hoursString"};
inline constexpr TextKey kWLDay{"dayString"};
inline constexpr TextKey kWLDays{"daysString"};
inline constexpr TextKey kWLWeek{"weekString"};

// Every key above.
std::vector<TextKey> windowListBasicTextKeys();

}  // namespace preferences::texts
