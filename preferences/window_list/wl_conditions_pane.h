// wl_conditions_pane.h: the Window List section's list conditions page: the default list conditions
// (the editor of wl_conditions_editor.h over the default set) and the order items of the list's
// order pop-up: their sequence (dragged rows, up and down buttons that wrap, a right click moving to
// the top or bottom), which are shown (the last shown one cannot be switched off) and their
// defaults; a stored list with bad or missing codes is repaired and written back when the page
// loads. The recent-use separators' switches open from a button as a check menu. Main thread.
#pragma once

#include <QPushButton>
#include <QTableView>
#include <memory>
#include <vector>

#include "preferences/framework/pane_base.h"
#include "preferences/window_list/wl_conditions_codec.h"
#include "preferences/window_list/wl_conditions_editor.h"
#include "ui/ordered_list.h"
#include "ui/ordered_list_model.h"

namespace preferences {

class PWLListConditionsViewController;

// The order items' table: number, show switch, title.
class WLOrderItemListModel : public ui::OrderedListModel {
  Q_OBJECT

 public:
  explicit WLOrderItemListModel(PWLListConditionsViewController& pane);
  std::vector<WLOrderItem> items;
  void reset(std::vector<WLOrderItem> replacement);
  void refreshNumbers();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 protected:
  void reorderEntries(const std::vector<int>& order) override;
  void orderDidChange() override;

 private:
  PWLListConditionsViewController& pane_;
};

class PWLListConditionsViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PWLListConditionsViewController(QString title, QWidget* parent = nullptr);

  WLConditionsEditor* conditions = nullptr;
  QTableView* windowListOrderItemListView = nullptr;
  WLOrderItemListModel* windowListOrderItemArrayController = nullptr;
  QPushButton* windowListOrderItemUpButton = nullptr;
  QPushButton* windowListOrderItemDownButton = nullptr;
  QPushButton* restoreDefaultsButton = nullptr;
  QPushButton* windowListOrderActiveSeparateButton = nullptr;

  // Loads the stored order items, repairing and writing back a bad list.
  void initialize();
  void reinitialize();
  // Renumbers, then the buttons, then writes.
  void reorderList();
  void updateDefaultList();
  void updateButtonEnable();
  // Asks, then removes the stored order items and loads the defaults.
  void restoreDefaults();
  // A row's show switch: the last shown item stays on, after an alert.
  void pushWindowListOrderItemListShowButton(int row, bool on);
  enum class Move { Up, Down, Top, Bottom };
  // Moves the one selected item (the single steps wrap unless `wrap` is false).
  void upDownItem(Move move, bool wrap = true);
  // The recent-use separators' check menu (tests look at it).
  std::unique_ptr<QMenu> makeSeparatorMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void selectRow(int row);
  void connectMoveButton(QPushButton* button, Move step);
};

}  // namespace preferences
