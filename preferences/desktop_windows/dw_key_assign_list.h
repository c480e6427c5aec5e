// dw_key_assign_list.h: the sheet of the keys that act inside the open desktop windows grid, opened
// from the basic page (beginDesktopWindowsKeyAssignSheet). One key field per action (36, each its
// own settings key), the modifier keys that make a window-operation key act on the selected window,
// what the hot key does with Shift, and whether the window comes to the front after an operation. A
// key the grid keeps for itself (Return, keypad Enter, Tab, Escape) is refused; one already held by
// another row is refused or moved after an alert.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string_view>

#include "preferences/framework/key_assign_view.h"

namespace preferences {

inline constexpr std::size_t kDWKeyAssignRowCount = 36;

// The rows' settings keys, in the sheet's (and the conflict search's) order.
const std::array<std::string_view, kDWKeyAssignRowCount>& dwKeyAssignKeys();

// Who holds a key offered to row `asking`: nobody (-1 with `fixed` false), the grid itself (`fixed`,
// `owner` the row that names the key), or another row (`owner`). A negative key code never conflicts.
struct DWKeyAssignConflict {
  bool fixed = false;
  int owner = -1;
  bool operator==(const DWKeyAssignConflict&) const = default;
};
DWKeyAssignConflict desktopWindowsKeyAssignConflict(std::size_t asking, std::int32_t keyCode,
                                                    const std::array<std::int32_t, kDWKeyAssignRowCount>& current);

class PDWKeyAssignListViewController : public PKeyAssignListViewController {
  Q_OBJECT

 public:
  explicit PDWKeyAssignListViewController(QWidget* parent = nullptr);

  PKeyAssignView* keyAssignView(std::size_t row) const { return row < views_.size() ? views_[row] : nullptr; }

  QComboBox* hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton = nullptr;
  QCheckBox* checkHotKeyCycleWindowsSendToFrontAfterResizeReposition = nullptr;
  QCheckBox* checkHotKeyCycleWindowsSendToFrontAfterMove = nullptr;

  bool shouldKeyAssign(PKeyAssignView* view, std::int32_t keyCode, const std::string& keyString) override;
  void restoreDefaultKeyAssignAdditionalValues() override;

 private:
  std::array<PKeyAssignView*, kDWKeyAssignRowCount> views_{};
};

// The in-grid key sheet over `window`, capped by the visible part of its screen under the title bar.
void beginDesktopWindowsKeyAssignSheet(QWidget* window);

}  // namespace preferences
