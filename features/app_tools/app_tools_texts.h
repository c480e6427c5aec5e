// app_tools_texts.h: the texts the application tools look up (status-menu items, panels, the
// restart confirmation); the string-table test checks each against Zentile's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace app_tools::texts {

using core::TextKey;

// The status-menu items.
inline constexpr TextKey kHideAllApp{"hideAllAppMenuItemTitle"};
inline constexpr TextKey kHideAllAppAllDesktops{"hideAllAppAllDesktopsMenuItemTitle"};
inline constexpr TextKey kShowAllAppAllDesktops{"showAllAppAllDesktopsMenuItemTitle"};
inline constexpr TextKey kQuitAllApp{"quitAllAppMenuItemTitle"};
inline constexpr TextKey kQuitAllAppAlternate{"quitAllAppAlternateMenuItemTitle"};
inline constexpr TextKey kRelaunchAllApp{"relaunchAllAppMenuItemTitle"};
inline constexpr TextKey kRebootApp{"rebootAppMenuItemTitle"};
inline constexpr TextKey kRebootAppQuicklyFormat{
    "rebootAppQuicklyFormatString_applicationMenuWillOpen_ApplicationController", 1};
inline constexpr TextKey kAppString{"appString"};

// The panels.
inline constexpr TextKey kQuitAllAppTitle{"quitAllAppWindowTitle"};
inline constexpr TextKey kRelaunchAllAppTitle{"relaunchAllAppWindowTitle"};
inline constexpr TextKey kRebootAppTitle{"rebootAppWindowTitle"};
inline constexpr TextKey kNameColumn{"nameColumnTitle_ApplicationController"};
inline constexpr TextKey kCpuColumn{"cpuColumnTitle_ApplicationController"};
inline constexpr TextKey kMemoryColumn{"memoryColumnTitle_ApplicationController"};
inline constexpr TextKey kActivateColumn{"activateColumnTitle_ApplicationController"};
inline constexpr TextKey kOnlyDock{"onlyDockString_ApplicationController"};
inline constexpr TextKey kOnlyApplications{"onlyApplicationsString_ApplicationController"};
inline constexpr TextKey kHoldCommandKey{"holdCommandKeyString_ApplicationController"};
inline constexpr TextKey kQuitButton{"quitButtonString_ApplicationController"};
inline constexpr TextKey kLaunchButton{"launchButtonString_ApplicationController"};
inline constexpr TextKey kRebootButton{"rebootButtonString_ApplicationController"};
inline constexpr TextKey kCancel{"cancelString"};
inline constexpr TextKey kFinderText1{"finderTextString1_quitAllApp_ApplicationController"};
inline constexpr TextKey kFinderText2{"finderTextString2_quitAllApp_ApplicationController"};
inline constexpr TextKey kAddToOffList{"addToOFFListString_contextualMenuInMyTableView_ApplicationController"};
inline constexpr TextKey kAddToHiddenList{"addToHiddenListString_contextualMenuInMyTableView_ApplicationController"};

// The restart confirmation.
inline constexpr TextKey kRebootMessage1{"alertMessageFormatString1_pushRebootAppRebootButton_ApplicationController",
                                         1};
inline constexpr TextKey kRebootMessage2{"alertMessageFormatString2_pushRebootAppRebootButton_ApplicationController",
                                         1};
inline constexpr TextKey kRebootMessage3{"alertMessageFormatString3_pushRebootAppRebootButton_ApplicationController",
                                         2};
inline constexpr TextKey kRebootMessage4{"alertMessageFormatString4_pushRebootAppRebootButton_ApplicationController",
                                         2};
inline constexpr TextKey kRebootString{"rebootString_pushRebootAppRebootButton_ApplicationController"};
inline constexpr TextKey kQuitOnlyString{"quitOnlyString_pushRebootAppRebootButton_ApplicationController"};
inline constexpr TextKey kForceQuitString{"forceQuitString_pushRebootAppRebootButton_ApplicationController"};

// The workflow input panel and its drop target.
inline constexpr TextKey kWorkflowTitleFormat{"titleFormatString_openWorkflowInputPanel_WorkflowInputController", 1};
inline constexpr TextKey kExecuteAfterAdding{"executeAfterString_awakeFromOrvan_WorkflowInputController"};
inline constexpr TextKey kAddString{"addString"};
inline constexpr TextKey kRemoveString{"removeString_WorkflowInputController"};
inline constexpr TextKey kRunString{"runString_WorkflowInputController"};
inline constexpr TextKey kDragAndDrop{"dragAndDropString_DragAndDropView"};

// The list sheets of the quit and restart panels.
inline constexpr TextKey kCloseString{"closeString_ApplicationController"};
inline constexpr TextKey kOffListButton{"offListButtonString_quitAllApp_ApplicationController"};
inline constexpr TextKey kAddRunningApp{"addRunningAppString_quitAllApp_ApplicationController"};
inline constexpr TextKey kHiddenListButton{"hiddenListButtonString_rebootApp_ApplicationController"};
inline constexpr TextKey kAddSelectedApp{"addSelectedAppString_rebootApp_ApplicationController"};

inline std::vector<TextKey> appToolsTextKeys() {
  return {kHideAllApp,
          kHideAllAppAllDesktops,
          kShowAllAppAllDesktops,
          kQuitAllApp,
          kQuitAllAppAlternate,
          kRelaunchAllApp,
          kRebootApp,
          kRebootAppQuicklyFormat,
          kAppString,
          kQuitAllAppTitle,
          kRelaunchAllAppTitle,
          kRebootAppTitle,
          kNameColumn,
          kCpuColumn,
          kMemoryColumn,
          kActivateColumn,
          kOnlyDock,
          kOnlyApplications,
          kHoldCommandKey,
          kQuitButton,
          kLaunchButton,
          kRebootButton,
          kCancel,
          kFinderText1,
          kFinderText2,
          kAddToOffList,
          kAddToHiddenList,
          kRebootMessage1,
          kRebootMessage2,
          kRebootMessage3,
          kRebootMessage4,
          kRebootString,
          kQuitOnlyString,
          kForceQuitString,
          kWorkflowTitleFormat,
          kExecuteAfterAdding,
          kAddString,
          kRemoveString,
          kRunString,
          kDragAndDrop,
          kCloseString,
          kOffListButton,
          kAddRunningApp,
          kHiddenListButton,
          kAddSelectedApp};
}

}  // namespace app_tools::texts
