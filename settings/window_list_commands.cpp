// window_list_commands.cpp: the typed commands' words. Each row: word, short form, description key.
#include "settings/window_list_commands.h"

namespace settings {

namespace {

// clang-format off
constexpr std::array<WindowListCommandRow, 16> kCommands{{
    {"order", "o", "orderCommandString_PWLCommandListViewController"},
    {"space", "s", "spaceCommandString_PWLCommandListViewController"},
    {"app", "a", "appCommandString_PWLCommandListViewController"},
    {"minimized", "m", "minimizedCommandString_PWLCommandListViewController"},
    {"hidden", "h", "hiddenCommandString_PWLCommandListViewController"},
    {"sub", "", "subCommandString_PWLCommandListViewController"},
    {"float", "flo", "floatCommandString_PWLCommandListViewController"},
    {"child", "chi", "childCommandString_PWLCommandListViewController"},
    {"utility", "uti", "utilityCommandString_PWLCommandListViewController"},
    {"default", "d", "defaultCommandString_PWLCommandListViewController"},
    {"favorite", "f", "favoriteCommandString_PWLCommandListViewController"},
    {"up", "", "upCommandString_PWLCommandListViewController"},
    {"down", "dn", "downCommandString_PWLCommandListViewController"},
    {"moveTo", "mt", "moveToCommandString_PWLCommandListViewController"},
    {"moveToLeft", "mtl", "moveToLeftCommandString_PWLCommandListViewController"},
    {"moveToRight", "mtr", "moveToRightCommandString_PWLCommandListViewController"},
}};
// clang-format on

}  // namespace

const std::array<WindowListCommandRow, 16>& windowListCommandRows() { return kCommands; }

}  // namespace settings
