// stage_manager_margin_list_sheet.h: PWOStageManagerMarginDisplayListViewController, the sheet of
// the Advanced page that edits "WindowOperationStageManagerMarginDisplayList": one row per display
// size with its margin type and custom width; a connected display is added from a menu (a size
// already listed is selected instead), the selected row's type, width and unit are edited below
// the table, rows are removed. The whole list is written after every change (an empty list as an
// empty array); entries without a size are dropped when it opens. Main thread.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>
#include <QToolButton>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/plist_value.h"
#include "preferences/framework/pane_base.h"

class QMenu;

namespace preferences {

class PWOStageManagerMarginStepper;

// The rows' own texts: the type's label ("" for a custom width), the width ("200", "12.50") and
// its unit ("px", "%").
QString stageManagerMarginTypeString(int type);
QString stageManagerMarginWidthString(double width, int widthType);
QString stageManagerMarginWidthTypeString(int widthType);
// The stored entries that name a display size (width and height at least 1), in order.
platform::PlistArray stageManagerMarginDisplayEntries(const platform::PlistValue& stored, bool* dropped = nullptr);

class WindowOperationPreviewPanels;

// Where the margin preview of an entry shows on one of `screens` (frame and visible frame, y
// down): the visible frame of the screen of the entry's size less the entry's margin, on the left
// or, with the Dock on the left, on the right; empty when no screen has that size.
QRect stageManagerMarginPreviewRect(const platform::PlistDictionary& entry,
                                    const std::vector<std::pair<QRect, QRect>>& screens, bool dockOnLeft);

class PWOStageManagerMarginDisplayListViewController : public PSheetViewController {
  Q_OBJECT

 public:
  explicit PWOStageManagerMarginDisplayListViewController(QWidget* parent = nullptr);
  ~PWOStageManagerMarginDisplayListViewController() override;

  const platform::PlistArray& listArray() const { return list_; }
  std::optional<int> selectedRow() const;
  void selectRow(int row);
  // The display of that size becomes a row (type normal, width 200 points), or its row is selected.
  void executeDisplayItem(int displayWidth, int displayHeight);
  void removeItem();
  // Edits of the selected row.
  void setMarginType(int type);
  void setMarginWidth(double width);
  void setMarginWidthType(int widthType);
  // The selected entry's width and unit as they were when it was selected.
  void restoreInitialValue();
  // The table's order by display size, kept in this application's own domain when the sheet closes.
  void setSortAscending(bool ascending);
  bool sortAscending() const { return sortAscending_; }
  // The add menu of the connected displays, made anew at every opening.
  std::unique_ptr<QMenu> makeDisplayMenu();

  QLabel* unlistedDisplayTextField = nullptr;
  QTableWidget* tableListView = nullptr;
  QToolButton* addButton = nullptr;
  QToolButton* removeButton = nullptr;
  QComboBox* marginPopUpButton = nullptr;
  PWOStageManagerMarginStepper* marginWidthStepper = nullptr;
  QToolButton* marginWidthSliderButton = nullptr;
  QPushButton* marginPreviewButton = nullptr;  // checkable: the preview of the selected entry
  WindowOperationPreviewPanels* marginPreview() const { return preview_.get(); }
  QComboBox* marginWidthUnitPopUpButton = nullptr;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  static bool registeredSortAscending();
  // Shows, moves or ends the preview as the button says; `byButton` fades it.
  void showMarginPreview(bool byButton);
  void closeMarginPreview();
  void reloadTable();
  void updateParameters();
  void updateDefaultList();
  void editSelected(const char* key, const platform::PlistValue& value);

  platform::PlistArray list_;
  bool updating_ = false;
  bool takeInitialWidth_ = true;
  bool sortAscending_ = false;
  std::vector<int> order_;  // the list index of each table row
  std::unique_ptr<WindowOperationPreviewPanels> preview_;
};

}  // namespace preferences
