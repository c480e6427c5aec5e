// wl_key_assign_list.h: the sheet of the keys that act inside the open window list, opened from the
// Window List basic page (beginWindowListKeyAssignSheet, wl_sheets.h). One key field per action of
// the shared key table (settings/window_list_key_assignments.h), with its switch where it has one,
// the modifier keys of the window's actions, Shift-Return, the hot key with Shift and the two orders
// the ChangeOrder12 key switches between. A key already held by another row, or kept by the open
// list itself (Return, keypad Enter, Tab, Escape), is refused or moved after an alert.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <optional>

#include "preferences/framework/key_assign_view.h"
#include "settings/window_list_key_assignments.h"

namespace preferences {

// Who holds a key the user offers to one row: nobody, the open list itself (the fixed keys, each
// owned by the row that names it), or another row (`owner`).
struct WLKeyAssignConflict {
  enum class Kind { None, Fixed, Row } kind = Kind::None;
  settings::WindowListKeyAction owner = settings::WindowListKeyAction::CloseWindowList;
  bool operator==(const WLKeyAssignConflict&) const = default;
};
// `current`: each row's key code now (-1 none). Rows are searched in table order, skipping the asking
// row and ChangeOrder12, which is looked at last; a negative key code never conflicts.
WLKeyAssignConflict windowListKeyAssignConflict(
    settings::WindowListKeyAction asking, std::int32_t keyCode,
    const std::array<std::int32_t, settings::kWindowListKeyActionCount>& current);

class PWLKeyAssignListViewController : public PKeyAssignListViewController {
  Q_OBJECT

 public:
  explicit PWLKeyAssignListViewController(QWidget* parent = nullptr);

  PKeyAssignView* keyAssignView(settings::WindowListKeyAction action) const;
  // The row's switch; null for an action that is always on.
  QCheckBox* switchCheckBox(settings::WindowListKeyAction action) const;

  QCheckBox* checkWindowListKeyAssignEnterShift = nullptr;
  QComboBox* windowListKeyAssignShortCutShiftPopUpButton = nullptr;
  QComboBox* windowListKeyAssignChangeOrder1PopUpButton = nullptr;
  QComboBox* windowListKeyAssignChangeOrder2PopUpButton = nullptr;

  bool shouldKeyAssign(PKeyAssignView* view, std::int32_t keyCode, const std::string& keyString) override;
  void restoreDefaultKeyAssignAdditionalValues() override;

 private:
  // The ChangeOrder12 title filled with the two orders' titles.
  QString changeOrder12Title() const;

  std::array<PKeyAssignView*, settings::kWindowListKeyActionCount> views_{};
  std::array<QCheckBox*, settings::kWindowListKeyActionCount> checks_{};
  QLabel* changeOrder12Label_ = nullptr;
};

}  // namespace preferences
