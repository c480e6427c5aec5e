// Keys in the open overlay as numbers: which action a key asks for (fixed keys, the overlay's own
// hot key, the user's assignments and their order, Shift by its tag) and where each selection move
// takes the selection (steps, rows across display sections, display groups; held keys never wrap).
#include <gtest/gtest.h>

#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/input/selection_moves.h"
#include "platform/keys.h"

namespace {

using desktop_windows::OverlayKeyAction;
using desktop_windows::SelectionMove;
using A = OverlayKeyAction;

// The registered defaults of the assignments the cases use.
desktop_windows::OverlayKeyAssignments defaultKeys() {
  desktop_windows::OverlayKeyAssignments k;
  k.back = 50;
  k.selectUp = 126, k.selectLeft = 123, k.selectRight = 124, k.selectDown = 125;
  k.selectPreviousDisplay = 116, k.selectNextDisplay = 121, k.selectFirst = 115, k.selectLast = 119;
  k.sendToFront = 14, k.minimize = 46, k.closeWindow = 13;
  k.windowOperations[0] = 89;
  k.displayMoves[0] = 37;
  k.reorder = 15, k.preview = 49;
  return k;
}

TEST(OverlayKeys, KeyActionsTable) {
  constexpr platform::ModifierFlags kOpt = platform::kModifierOption, kCmd = platform::kModifierCommand,
                                    kShift = platform::kModifierShift;
  // The overlay opened with Option+Command+Tab.
  const std::pair<std::int32_t, platform::ModifierFlags> hotKey{platform::kVK_Tab, kOpt | kCmd};
  struct Case {
    const char* what;
    std::uint16_t key;
    platform::ModifierFlags mods;
    std::int32_t shiftTag;
    bool byDisplay;
    std::size_t screens;
    OverlayKeyAction want;
  };
  // clang-format off
  const Case cases[] = {
      {"escape",                                 platform::kVK_Escape, 0,                   0, true,  2, A::Close},
      {"return",                                 platform::kVK_Return, 0,                   0, true,  2, A::Activate},
      {"keypad enter",                           platform::kVK_ANSI_KeypadEnter, 0,         0, true,  2, A::Activate},
      {"the hot key again",                      platform::kVK_Tab,    kOpt | kCmd,         0, true,  2, A::StepForward},
      {"hot key + shift, tag 0",                 platform::kVK_Tab,    kOpt | kCmd | kShift, 0, true, 2, A::StepBack},
      {"hot key + shift, tag 1",                 platform::kVK_Tab,    kOpt | kCmd | kShift, 1, true, 2, A::RowDown},
      {"hot key + shift, tag 2 by display",      platform::kVK_Tab,    kOpt | kCmd | kShift, 2, true, 2, A::NextDisplay},
      {"hot key + shift, tag 2 not by display",  platform::kVK_Tab,    kOpt | kCmd | kShift, 2, false, 2, A::StepForward},
      {"hot key + shift, negative tag: a Tab",   platform::kVK_Tab,    kOpt | kCmd | kShift, -1, true, 2, A::StepForward},
      {"plain tab",                              platform::kVK_Tab,    0,                   0, true,  2, A::StepForward},
      {"back key",                               50,                   0,                   0, true,  2, A::StepBack},
      {"back key + shift, tag 0",                50,                   kShift,              0, true,  2, A::StepForward},
      {"back key + shift, tag 1",                50,                   kShift,              1, true,  2, A::RowUp},
      {"up",                                     126,                  0,                   0, true,  2, A::RowUp},
      {"shift + up by display",                  126,                  kShift,              0, true,  2, A::PreviousDisplay},
      {"shift + right not by display",           124,                  kShift,              0, false, 2, A::StepForward},
      {"down",                                   125,                  0,                   0, true,  2, A::RowDown},
      {"page up not by display: not a key",      116,                  0,                   0, false, 2, A::None},
      {"page down by display",                   121,                  0,                   0, true,  2, A::NextDisplay},
      {"home",                                   115,                  0,                   0, true,  2, A::SelectFirst},
      {"end",                                    119,                  0,                   0, true,  2, A::SelectLast},
      {"w closes the window",                    13,                   0,                   0, true,  2, A::CloseWindow},
      {"w with the modifiers still held",        13,                   kOpt | kCmd,         0, true,  2, A::None},
      {"m minimises",                            46,                   0,                   0, true,  2, A::Minimize},
      {"r reorders",                             15,                   0,                   0, true,  2, A::Reorder},
      {"pad 7",                                  89,                   0,                   0, true,  2, A::WindowOperation},
      {"l with one display",                     37,                   0,                   0, true,  1, A::None},
      {"l with two displays",                    37,                   0,                   0, true,  2, A::MoveToDisplay},
      {"an unassigned key",                      0,                    0,                   0, true,  2, A::None},
  };
  // clang-format on
  for (const Case& c : cases) {
    desktop_windows::OverlayKeyInput in;
    in.keyCode = c.key;
    in.modifiers = c.mods;
    in.hotKey = hotKey;
    in.shiftTag = c.shiftTag;
    in.orderedByDisplay = c.byDisplay;
    in.screenCount = c.screens;
    EXPECT_EQ(desktop_windows::overlayKeyAction(in, defaultKeys()), c.want) << c.what;
  }
}

TEST(OverlayKeys, AnEarlierAssignmentWinsAndTheHotKeyIsNotTheCloseKey) {
  desktop_windows::OverlayKeyAssignments keys = defaultKeys();
  keys.closeOverlay = platform::kVK_Tab;  // the close key is the hot key's key
  keys.switchKey = 13;                    // "w" both switches and closes the window
  desktop_windows::OverlayKeyInput in;
  in.hotKey = std::make_pair(std::int32_t{platform::kVK_Tab}, platform::ModifierFlags{platform::kModifierCommand});
  in.keyCode = platform::kVK_Tab;
  in.modifiers = platform::kModifierCommand;
  EXPECT_EQ(desktop_windows::overlayKeyAction(in, keys), A::StepForward);
  in.modifiers = 0;
  EXPECT_EQ(desktop_windows::overlayKeyAction(in, keys), A::Close);
  in.keyCode = 13;
  EXPECT_EQ(desktop_windows::overlayKeyAction(in, keys), A::Activate);
}

// Items 0-2 on display 1, 3-4 on display 2, 5 on no display, 6 on display 2 again; sections by
// display: (0: 3 items, 1: 3 items), the unplaced one without a place.
std::vector<desktop_windows::SelectionMoveItem> displayGroups() {
  using desktop_windows::DWIndexPath;
  return {{1, DWIndexPath{0, 0}}, {1, DWIndexPath{0, 1}}, {1, DWIndexPath{0, 2}}, {2, DWIndexPath{1, 0}},
          {2, DWIndexPath{1, 1}}, {0, std::nullopt},      {2, DWIndexPath{1, 2}}};
}

TEST(OverlayKeys, SelectionMovesTable) {
  const desktop_windows::SelectionMoveGrid grid{false, 2, {3, 3}};
  struct Case {
    const char* what;
    SelectionMove move;
    std::size_t from;
    bool held;
    std::optional<std::size_t> want;
  };
  // clang-format off
  const Case cases[] = {
      {"forward",                            SelectionMove::StepForward,     1, false, 2},
      {"forward from the last wraps",        SelectionMove::StepForward,     6, false, 0},
      {"forward from the last, held",        SelectionMove::StepForward,     6, true,  std::nullopt},
      {"back from the first wraps",          SelectionMove::StepBack,        0, false, 6},
      {"no selection: the first",            SelectionMove::StepBack,        9, false, 0},
      {"previous display, later item",       SelectionMove::PreviousDisplay, 4, false, 3},
      {"previous display, group's first",    SelectionMove::PreviousDisplay, 3, false, 0},
      {"previous display from 0 wraps",      SelectionMove::PreviousDisplay, 0, false, 3},
      {"previous display from 0, held",      SelectionMove::PreviousDisplay, 0, true,  std::nullopt},
      {"next display",                       SelectionMove::NextDisplay,     1, false, 3},
      {"next display skips no-display item", SelectionMove::NextDisplay,     4, false, 0},
      {"row down in the section",            SelectionMove::RowDown,         1, false, 2},
      {"row down into the next section",     SelectionMove::RowDown,         2, false, 3},
      {"row down from the last section wraps", SelectionMove::RowDown,       6, false, 0},
      {"row down from the last, held",       SelectionMove::RowDown,         6, true,  std::nullopt},
      {"row up in the section",              SelectionMove::RowUp,           2, false, 0},
      {"row up into the previous section",   SelectionMove::RowUp,           4, false, 2},
      {"row up without a place stays",       SelectionMove::RowUp,           5, false, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(desktop_windows::selectionAfterMove(c.move, displayGroups(), c.from, c.held, grid), c.want) << c.what;
}

TEST(OverlayKeys, RowsKeepTheirColumnAcrossShorterRows) {
  using desktop_windows::DWIndexPath;
  // Four columns: a section of 6 (rows 0-3, 4-5), then one of 7 (0-3, 4-6).
  std::vector<desktop_windows::SelectionMoveItem> items;
  for (std::int64_t i = 0; i < 6; ++i) items.push_back({1, DWIndexPath{0, i}});
  for (std::int64_t i = 0; i < 7; ++i) items.push_back({2, DWIndexPath{1, i}});
  const desktop_windows::SelectionMoveGrid grid{false, 4, {6, 7}};
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowDown, items, 3, false, grid), 5u);  // (0,3) -> (0,5)
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowDown, items, 5, false, grid), 7u);  // (0,5) -> (1,1)
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowUp, items, 9, false, grid), 5u);    // (1,3) -> (0,5)
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowUp, items, 6, false, grid), 4u);    // (1,0) -> (0,4)
  const desktop_windows::SelectionMoveGrid oneRow{true, 13, {13}};
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowDown, items, 3, false, oneRow), 12u);
  EXPECT_EQ(desktop_windows::selectionAfterMove(SelectionMove::RowUp, items, 3, false, oneRow), 0u);
}

}  // namespace
