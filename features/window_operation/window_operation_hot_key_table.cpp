// window_operation_hot_key_table.cpp: the rows, read from the catalogue's rows of the engine.
#include "features/window_operation/window_operation_hot_key_table.h"

#include <array>
#include <string_view>
#include <utility>

#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"

namespace WindowOperation {

namespace {

using Action = WindowOperationHotKeyAction;

// The operations whose action is not a numbered operation on the focused window; every other row
// of the engine's is one (its number: core/operations/operation_catalogue.h).
// clang-format off
constexpr std::array<std::pair<std::string_view, Action>, 12> kOtherActions = {{
    {"LeftRight", Action::ResizeReposition2},         {"TopBottom", Action::ResizeReposition2},
    {"MoveLeftRight", Action::ResizeReposition2},     {"MoveTopBottom", Action::ResizeReposition2},
    {"Next", Action::MoveBetweenDisplays},            {"NextMaximize", Action::MoveBetweenDisplays},
    {"Previous", Action::MoveBetweenDisplays},        {"PreviousMaximize", Action::MoveBetweenDisplays},
    {"NextMoveCenter", Action::MoveBetweenDisplays},  {"PreviousMoveCenter", Action::MoveBetweenDisplays},
    {"Preset", Action::PresetContextMenu},            {"ContextMenu", Action::ContextMenu},
}};
// clang-format on

WindowOperationHotKeyRow rowOf(std::string_view name) {
  Action action = Action::ResizeReposition;
  constexpr std::string_view kPrefix = "windowOperation";
  const std::string_view operation = name.substr(name.rfind(kPrefix, 0) == 0 ? kPrefix.size() : 0);
  for (const auto& [other, otherAction] : kOtherActions)
    if (operation == other) action = otherAction;
  return {settings::hotKeyIdentifier(name), settings::hotKeySettingsKey(name), settings::hotKeySwitchKey(name), action};
}

}  // namespace

// The catalogue's rows of "windowOperation": the operations' list, and the operations menu's key,
// which stands among the switching hot keys.
const std::vector<WindowOperationHotKeyRow>& windowOperationHotKeyListDict() {
  static const std::vector<WindowOperationHotKeyRow> rows = [] {
    std::vector<WindowOperationHotKeyRow> built;
    for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf("windowOperation"))
      if (row->list == settings::HotKeyCatalogueRow::List::WindowOperation) built.push_back(rowOf(row->name));
    return built;
  }();
  return rows;
}

const WindowOperationHotKeyRow& windowOperationContextMenuHotKeyRow() {
  static const WindowOperationHotKeyRow row = [] {
    for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf("windowOperation"))
      if (row->list == settings::HotKeyCatalogueRow::List::Switching) return rowOf(row->name);
    return WindowOperationHotKeyRow{};
  }();
  return row;
}

const WindowOperationHotKeyRow* windowOperationHotKeyRow(const std::string& identifier) {
  if (identifier == windowOperationContextMenuHotKeyRow().identifier) return &windowOperationContextMenuHotKeyRow();
  for (const auto& row : windowOperationHotKeyListDict())
    if (row.identifier == identifier) return &row;
  return nullptr;
}

}  // namespace WindowOperation
