// wl_gesture_pane.h: the Window List section's mouse-gesture page. It switches the open list's
// right-button gestures on and off, sets their options (the gesture tooltip, what the wheel does
// while the right button is held, the two orders the right-then-left gesture switches between) and
// shows a fixed table of the 26 gestures (the list's own gesture tables, ui/list_gesture_table.h)
// with what each does. The options and the table show while gestures are on; the right-then-left
// row names the two orders and follows them whichever program changes them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/gesture_table.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

class PWLMouseGestureViewController;

// The gesture table: 26 rows, the glyph column ("GESTURE") and the action column, asked of the page.
class PWLMouseGestureTableModel : public PGestureTableModel {
  Q_OBJECT

 public:
  static constexpr int kRowCount = 26;
  explicit PWLMouseGestureTableModel(PWLMouseGestureViewController& pane);
};

class PWLMouseGestureViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PWLMouseGestureViewController(QString title, QWidget* parent = nullptr);
  ~PWLMouseGestureViewController() override;

  // Mirrors of the two order settings; an equal value changes nothing, another reloads the table.
  std::optional<std::int64_t> TagWindowListLocalMouseGestureOrder1() const { return order1_; }
  std::optional<std::int64_t> TagWindowListLocalMouseGestureOrder2() const { return order2_; }
  void setTagWindowListLocalMouseGestureOrder1(std::optional<std::int64_t> value);
  void setTagWindowListLocalMouseGestureOrder2(std::optional<std::int64_t> value);

  int numberOfRowsInTableView() const { return PWLMouseGestureTableModel::kRowCount; }
  // The row's glyph for the column "GESTURE", its text for any other; empty outside the table.
  QString objectValueForTableColumn(const QString& identifier, int row) const;
  // The order's title by its code; codes without one read as the recent-use order.
  static QString orderTitleWithTag(std::int64_t code);

  QCheckBox* checkShowTooltip = nullptr;
  QComboBox* scrollPopUpButton = nullptr;
  QComboBox* order1PopUpButton = nullptr;
  QComboBox* order2PopUpButton = nullptr;
  QTableView* tableListView = nullptr;
  PWLMouseGestureTableModel* tableModel = nullptr;

 private:
  QComboBox* tagPopUp(const char* objectName, const std::string& key, const std::vector<QString>& titles);

  std::optional<std::int64_t> order1_, order2_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

std::vector<core::TextKey> wlMouseGestureTextKeys();

}  // namespace preferences
