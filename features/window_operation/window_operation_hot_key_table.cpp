// window_operation_hot_key_table.cpp: the rows, formed from the operation's name.
#include "features/window_operation/window_operation_hot_key_table.h"

#include <array>
#include <string_view>
#include <utility>

#include "settings/hot_key_names.h"

namespace WindowOperation {

namespace {

using Action = WindowOperationHotKeyAction;

WindowOperationHotKeyRow windowOperationHotKeyRowNamed(std::string_view name, Action action) {
  const std::string hotKey = "windowOperation" + std::string(name);
  return {settings::hotKeyIdentifier(hotKey), settings::hotKeySettingsKey(hotKey), settings::hotKeySwitchKey(hotKey),
          action};
}

// clang-format off
constexpr std::array<std::pair<std::string_view, Action>, 70> kWindowOperationHotKeyNames = {{
    {"Maximize", Action::ResizeReposition},
    {"MaximizeSlim", Action::ResizeReposition},
    {"MaximizeVertical", Action::ResizeReposition},
    {"MaximizeHorizontal", Action::ResizeReposition},
    {"Customize", Action::ResizeReposition},
    {"Left", Action::ResizeReposition},
    {"Right", Action::ResizeReposition},
    {"Top", Action::ResizeReposition},
    {"Bottom", Action::ResizeReposition},
    {"TopLeft", Action::ResizeReposition},
    {"TopRight", Action::ResizeReposition},
    {"BottomLeft", Action::ResizeReposition},
    {"BottomRight", Action::ResizeReposition},
    {"LeftRight", Action::ResizeReposition2},
    {"TopBottom", Action::ResizeReposition2},
    {"LeftThird", Action::ResizeReposition},
    {"RightThird", Action::ResizeReposition},
    {"LeftTwoThirds", Action::ResizeReposition},
    {"RightTwoThirds", Action::ResizeReposition},
    {"CenterThird", Action::ResizeReposition},
    {"Preset", Action::PresetContextMenu},
    {"Zoom", Action::ResizeReposition},
    {"Restore", Action::ResizeReposition},
    {"Next", Action::MoveBetweenDisplays},
    {"NextMaximize", Action::MoveBetweenDisplays},
    {"Previous", Action::MoveBetweenDisplays},
    {"PreviousMaximize", Action::MoveBetweenDisplays},
    {"MoveCenter", Action::ResizeReposition},
    {"MoveLeft", Action::ResizeReposition},
    {"MoveRight", Action::ResizeReposition},
    {"MoveTop", Action::ResizeReposition},
    {"MoveBottom", Action::ResizeReposition},
    {"MoveTopLeft", Action::ResizeReposition},
    {"MoveTopRight", Action::ResizeReposition},
    {"MoveBottomLeft", Action::ResizeReposition},
    {"MoveBottomRight", Action::ResizeReposition},
    {"MoveLeftRight", Action::ResizeReposition2},
    {"MoveTopBottom", Action::ResizeReposition2},
    {"NextMoveCenter", Action::MoveBetweenDisplays},
    {"PreviousMoveCenter", Action::MoveBetweenDisplays},
    {"MoveLeftEdge", Action::ResizeReposition},
    {"MoveRightEdge", Action::ResizeReposition},
    {"MoveTopEdge", Action::ResizeReposition},
    {"MoveBottomEdge", Action::ResizeReposition},
    {"MoveTopLeftCorner", Action::ResizeReposition},
    {"MoveTopRightCorner", Action::ResizeReposition},
    {"MoveBottomLeftCorner", Action::ResizeReposition},
    {"MoveBottomRightCorner", Action::ResizeReposition},
    {"TopLeftThird", Action::ResizeReposition},
    {"TopRightThird", Action::ResizeReposition},
    {"TopLeftTwoThirds", Action::ResizeReposition},
    {"TopRightTwoThirds", Action::ResizeReposition},
    {"TopCenterThird", Action::ResizeReposition},
    {"BottomLeftThird", Action::ResizeReposition},
    {"BottomRightThird", Action::ResizeReposition},
    {"BottomLeftTwoThirds", Action::ResizeReposition},
    {"BottomRightTwoThirds", Action::ResizeReposition},
    {"BottomCenterThird", Action::ResizeReposition},
    {"MoveCenterVertical", Action::ResizeReposition},
    {"MoveCenterHorizontal", Action::ResizeReposition},
    {"MaximizeProportionally", Action::ResizeReposition},
    {"MaximizeSlimProportionally", Action::ResizeReposition},
    {"LeftProportionally", Action::ResizeReposition},
    {"RightProportionally", Action::ResizeReposition},
    {"TopProportionally", Action::ResizeReposition},
    {"BottomProportionally", Action::ResizeReposition},
    {"TopLeftProportionally", Action::ResizeReposition},
    {"TopRightProportionally", Action::ResizeReposition},
    {"BottomLeftProportionally", Action::ResizeReposition},
    {"BottomRightProportionally", Action::ResizeReposition},
}};
// clang-format on

}  // namespace

const std::vector<WindowOperationHotKeyRow>& windowOperationHotKeyListDict() {
  static const std::vector<WindowOperationHotKeyRow> rows = [] {
    std::vector<WindowOperationHotKeyRow> built;
    built.reserve(kWindowOperationHotKeyNames.size());
    for (const auto& [name, action] : kWindowOperationHotKeyNames)
      built.push_back(windowOperationHotKeyRowNamed(name, action));
    return built;
  }();
  return rows;
}

const WindowOperationHotKeyRow& windowOperationContextMenuHotKeyRow() {
  static const WindowOperationHotKeyRow row = windowOperationHotKeyRowNamed("ContextMenu", Action::ContextMenu);
  return row;
}

const WindowOperationHotKeyRow* windowOperationHotKeyRow(const std::string& identifier) {
  if (identifier == windowOperationContextMenuHotKeyRow().identifier) return &windowOperationContextMenuHotKeyRow();
  for (const auto& row : windowOperationHotKeyListDict())
    if (row.identifier == identifier) return &row;
  return nullptr;
}

}  // namespace WindowOperation
