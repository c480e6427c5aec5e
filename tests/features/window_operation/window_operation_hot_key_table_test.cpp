#include "features/window_operation/window_operation_hot_key_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/operations/operation_catalogue.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using WindowOperation::WindowOperationHotKeyAction;

TEST(WindowOperationHotKeyTable, SeventyRowsFormedFromTheNameEachWithItsAction) {
  const auto& rows = WindowOperation::windowOperationHotKeyListDict();
  ASSERT_EQ(rows.size(), 70u);
  EXPECT_EQ(rows.front().identifier, "Zentile.hotkey.windowOperationMaximize");
  EXPECT_EQ(rows.back().identifier, "Zentile.hotkey.windowOperationBottomRightProportionally");
  const auto* slim = WindowOperation::windowOperationHotKeyRow("Zentile.hotkey.windowOperationMaximizeSlim");
  ASSERT_NE(slim, nullptr);
  EXPECT_EQ(slim->defaultsKey, "windowOperationMaximizeSlimHotKey");
  EXPECT_EQ(slim->enableKey, "FlagWindowOperationMaximizeSlimShortCut");

  // A numbered row has an operation number; the others are handled by their own action.
  std::set<std::string> identifiers;
  int counts[5] = {};
  for (const auto& row : rows) {
    identifiers.insert(row.identifier);
    ++counts[static_cast<int>(row.action)];
    const int number = MyMethod::windowOperationResizeRepositionNumberForIdentifier(row.identifier);
    EXPECT_EQ(number != 0, row.action == WindowOperationHotKeyAction::ResizeReposition) << row.identifier;
  }
  EXPECT_EQ(identifiers.size(), 70u);
  EXPECT_EQ(counts[static_cast<int>(WindowOperationHotKeyAction::ResizeReposition)], 59);
  EXPECT_EQ(counts[static_cast<int>(WindowOperationHotKeyAction::ResizeReposition2)], 4);
  EXPECT_EQ(counts[static_cast<int>(WindowOperationHotKeyAction::MoveBetweenDisplays)], 6);
  EXPECT_EQ(counts[static_cast<int>(WindowOperationHotKeyAction::PresetContextMenu)], 1);

  // Every registered window-operation identifier has a row, except the tweak overlay's two.
  for (const auto& id : settings::MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray()) {
    const bool overlay = id == "Zentile.hotkey.windowOperationTweak" || id == "Zentile.hotkey.windowOperationGrid";
    EXPECT_EQ(WindowOperation::windowOperationHotKeyRow(id) == nullptr, overlay) << id;
  }
  EXPECT_EQ(WindowOperation::windowOperationContextMenuHotKeyRow().enableKey, "FlagWindowOperationContextMenuShortCut");
  EXPECT_EQ(WindowOperation::windowOperationContextMenuHotKeyRow().action, WindowOperationHotKeyAction::ContextMenu);
}

}  // namespace
