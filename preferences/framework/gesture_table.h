// gesture_table.h: the fixed table of a mouse-gesture page (the window list's and the desktop
// windows grid's): two columns, the gesture's glyphs ("GESTURE") and what it does ("ACTION"), each
// cell asked of the page, and the view that shows it. Main thread.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <functional>

#include "core/localization.h"

namespace preferences {

class PGestureTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `rows` gives the number of rows, `value` a cell's text by its column's identifier and its row;
  // `gestureTitle` and `actionTitle` head the two columns.
  PGestureTableModel(QObject* parent, std::function<int()> rows, std::function<QString(const QString&, int)> value,
                     const core::TextKey& gestureTitle, const core::TextKey& actionTitle);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Every cell is asked again.
  void reloadData();

 private:
  std::function<int()> rows_;
  std::function<QString(const QString&, int)> value_;
  core::TextKey gestureTitle_;
  core::TextKey actionTitle_;
};

// The table's view, named "tableListView": nothing selectable and no focus, no row headers, the
// glyph column as wide as its glyphs and the action column taking the rest, at least 420 high.
QTableView* makeGestureTableView(QWidget* parent, QAbstractItemModel* model);

}  // namespace preferences
