// window_list_key_assignments.cpp: the open window list's key actions. Each row: action, settings
// key, default key code (key on the US keyboard), "equivalent", "string", switch and its default,
// title key.
// One entry per line; the registry tests hold its totals and rules.
#include "settings/window_list_key_assignments.h"

namespace settings {

namespace {

using A = WindowListKeyAction;

// clang-format off
constexpr std::array<WindowListKeyAssignRow, kWindowListKeyActionCount> kRows{{
    {A::CloseWindowList, "WindowListCloseWindowListKeyAssign", -1, "", "", "FlagWindowListKeyAssignCloseWindowList", false, "closeWindowListString_PWLKeyAssignListViewController"},
    {A::Switch, "WindowListSwitchKeyAssign", -1, "", "", "FlagWindowListKeyAssignSwitch", false, "switchWindowString_PWLKeyAssignListViewController"},
    {A::Forward, "WindowListForwardKeyAssign", -1, "", "", "FlagWindowListKeyAssignForward", false, "forwardString_PWLKeyAssignListViewController"},
    {A::Back, "WindowListBackKeyAssign", 50 /*Grave accent*/, "`", "`", "FlagWindowListKeyAssignBack", true, "backString_PWLKeyAssignListViewController"},
    {A::SelectFirst, "WindowListSelectFirstKeyAssign", 115 /*Home*/, "\u2196", "\u2196", "FlagWindowListKeyAssignSelectFirst", true, "selectFirstString_PWLKeyAssignListViewController"},
    {A::SelectLast, "WindowListSelectLastKeyAssign", 119 /*End*/, "\u2198", "\u2198", "FlagWindowListKeyAssignSelectLast", true, "selectLastString_PWLKeyAssignListViewController"},
    {A::SelectUp, "WindowListSelectUpKeyAssign", 126 /*Up Arrow*/, "\u2191", "\u2191", "FlagWindowListKeyAssignSelectUp", true, "selectUpString_PWLKeyAssignListViewController"},
    {A::SelectDown, "WindowListSelectDownKeyAssign", 125 /*Down Arrow*/, "\u2193", "\u2193", "FlagWindowListKeyAssignSelectDown", true, "selectDownString_PWLKeyAssignListViewController"},
    {A::SelectPreviousCategory, "WindowListSelectPreviousCategoryKeyAssign", 123 /*Left Arrow*/, "\u2190", "\u2190", "FlagWindowListKeyAssignSelectPreviousCategory", false, "selectPreviousCategoryString_PWLKeyAssignListViewController"},
    {A::SelectNextCategory, "WindowListSelectNextCategoryKeyAssign", 124 /*Right Arrow*/, "\u2192", "\u2192", "FlagWindowListKeyAssignSelectNextCategory", false, "selectNextCategoryString_PWLKeyAssignListViewController"},
    {A::Preview, "WindowListPreviewKeyAssign", 49 /*Space*/, " ", "Space", "FlagWindowListKeyAssignPreview", false, "previewString_PWLKeyAssignListViewController"},
    {A::ScreenShot, "WindowListScreenShotKeyAssign", 35 /*P*/, "p", "P", "", false, "screenShotsString_PWLKeyAssignListViewController"},
    {A::FocusSearchField, "WindowListFocusSearchFieldKeyAssign", 3 /*F*/, "f", "F", "", false, "focusOnSearchFieldString_PWLKeyAssignListViewController"},
    {A::Minimize, "WindowListMinimizeKeyAssign", 46 /*M*/, "m", "M", "", false, "minimizeString_PWLKeyAssignListViewController"},
    {A::Close, "WindowListCloseKeyAssign", 13 /*W*/, "w", "W", "", false, "closeString_PWLKeyAssignListViewController"},
    {A::ExcludeWindow, "WindowListExcludeWindowKeyAssign", -1, "", "", "", false, "excludeWindowString_PWLKeyAssignListViewController"},
    {A::Hide, "WindowListHideKeyAssign", 4 /*H*/, "h", "H", "", false, "hideString_PWLKeyAssignListViewController"},
    {A::Quit, "WindowListQuitKeyAssign", 12 /*Q*/, "q", "Q", "", false, "quitString_PWLKeyAssignListViewController"},
    {A::ExcludeApp, "WindowListExcludeAppKeyAssign", -1, "", "", "", false, "excludeAppString_PWLKeyAssignListViewController"},
    {A::Button1, "WindowListButton1KeyAssign", 83 /*Keypad 1*/, "1", "Pad 1", "FlagWindowListKeyAssignButton1", true, "button1String_PWLKeyAssignListViewController"},
    {A::Button2, "WindowListButton2KeyAssign", 84 /*Keypad 2*/, "2", "Pad 2", "FlagWindowListKeyAssignButton2", true, "button2String_PWLKeyAssignListViewController"},
    {A::Button3, "WindowListButton3KeyAssign", 85 /*Keypad 3*/, "3", "Pad 3", "FlagWindowListKeyAssignButton3", true, "button3String_PWLKeyAssignListViewController"},
    {A::SliderLeft, "WindowListSliderLeftKeyAssign", 86 /*Keypad 4*/, "4", "Pad 4", "FlagWindowListKeyAssignSliderLeft", true, "sliderLeftString_PWLKeyAssignListViewController"},
    {A::SliderRight, "WindowListSliderRightKeyAssign", 88 /*Keypad 6*/, "6", "Pad 6", "FlagWindowListKeyAssignSliderRight", true, "sliderRightString_PWLKeyAssignListViewController"},
    {A::OrderUp, "WindowListOrderUpKeyAssign", 116 /*Page Up*/, "\u21DE", "\u21DE", "FlagWindowListKeyAssignOrderUp", true, "orderUpString_PWLKeyAssignListViewController"},
    {A::OrderDown, "WindowListOrderDownKeyAssign", 121 /*Page Down*/, "\u21DF", "\u21DF", "FlagWindowListKeyAssignOrderDown", true, "orderDownString_PWLKeyAssignListViewController"},
    {A::FavoriteSelect, "WindowListFavoriteSelectKeyAssign", 9 /*V*/, "v", "V", "FlagWindowListKeyAssignFavoriteSelect", false, "favoriteSelectString_PWLKeyAssignListViewController"},
    {A::FavoriteSet, "WindowListFavoriteSetKeyAssign", 45 /*N*/, "n", "N", "FlagWindowListKeyAssignFavoriteSet", false, "favoriteSetString_PWLKeyAssignListViewController"},
    {A::MoveActiveSpace, "WindowListMoveActiveSpaceKeyAssign", 40 /*K*/, "k", "K", "FlagWindowListKeyAssignMoveActiveSpace", false, "moveActiveSpaceString_PWLKeyAssignListViewController"},
    {A::MoveLeftSpace, "WindowListMoveLeftSpaceKeyAssign", 38 /*J*/, "j", "J", "FlagWindowListKeyAssignMoveLeftSpace", false, "moveLeftSpaceString_PWLKeyAssignListViewController"},
    {A::MoveRightSpace, "WindowListMoveRightSpaceKeyAssign", 37 /*L*/, "l", "L", "FlagWindowListKeyAssignMoveRightSpace", false, "moveRightSpaceString_PWLKeyAssignListViewController"},
    {A::MoveSpaces, "WindowListMoveSpacesKeyAssign", 34 /*I*/, "i", "I", "FlagWindowListKeyAssignMoveSpaces", false, "moveSpacesString_PWLKeyAssignListViewController"},
    {A::ChangeOrder, "WindowListChangeOrderKeyAssign", 2 /*D*/, "d", "D", "FlagWindowListKeyAssignChangeOrder", false, "changeOrderString_PWLKeyAssignListViewController"},
    {A::ChangeSpace, "WindowListChangeSpaceKeyAssign", 1 /*S*/, "s", "S", "FlagWindowListKeyAssignChangeSpace", false, "changeSpaceString_PWLKeyAssignListViewController"},
    {A::ChangeApp, "WindowListChangeAppKeyAssign", 0 /*A*/, "a", "A", "FlagWindowListKeyAssignChangeApp", false, "changeAppString_PWLKeyAssignListViewController"},
    {A::ChangeMinimized, "WindowListChangeMinimizeKeyAssign", -1, "", "", "FlagWindowListKeyAssignChangeMinimize", false, "changeMinimizedString_PWLKeyAssignListViewController"},
    {A::ChangeHidden, "WindowListChangeHideKeyAssign", -1, "", "", "FlagWindowListKeyAssignChangeHide", false, "changeHiddenString_PWLKeyAssignListViewController"},
    {A::ChangeOrder12, "WindowListChangeOrder12KeyAssign", 8 /*C*/, "c", "C", "FlagWindowListKeyAssignChangeOrder12", false, "changeOrder12String_PWLKeyAssignListViewController"},
    {A::ChangeSpaceAllActive, "WindowListChangeSpaceAllActiveKeyAssign", 7 /*X*/, "x", "X", "FlagWindowListKeyAssignChangeSpaceAllActive", false, "changeSpaceAllActiveString_PWLKeyAssignListViewController"},
    {A::ChangeAppAllActive, "WindowListChangeAppAllActiveKeyAssign", 6 /*Z*/, "z", "Z", "FlagWindowListKeyAssignChangeAppAllActive", false, "changeAppAllActiveString_PWLKeyAssignListViewController"},
    {A::RestoreDefault, "WindowListRestoreDefaultKeyAssign", 15 /*R*/, "r", "R", "FlagWindowListKeyAssignRestoreDefault", false, "restoreDefaultString_PWLKeyAssignListViewController"},
}};
// clang-format on

}  // namespace

const std::array<WindowListKeyAssignRow, kWindowListKeyActionCount>& windowListKeyAssignRows() { return kRows; }

}  // namespace settings
