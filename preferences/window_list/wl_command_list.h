// wl_command_list.h: the read-only sheet of the commands the window list takes in its search field
// after the command prefix, opened from the search-field page: each command's word, short form and
// what it does, from the shared command table (settings/window_list_commands.h). The description
// column fits its widest text (up to its maximum) and the sheet grows or shrinks with it.
#pragma once

#include <QAbstractTableModel>
#include <QPushButton>
#include <QTableView>
#include <QVariant>

#include "preferences/framework/pane_base.h"

namespace preferences {

class PWLCommandListViewController : public PSheetViewController {
  Q_OBJECT

 public:
  explicit PWLCommandListViewController(QWidget* parent = nullptr);

  // The table's data: always sixteen rows; a column is told by its identifier ("COMMAND", "CLIPPED",
  // anything else the description); nothing for a row outside the table.
  int numberOfRows() const;
  QVariant objectValue(const QString& columnIdentifier, int row) const;
  static const QStringList& columnIdentifiers();

  // Fits the resizable column (the description) to its widest text, capped at `resizeColumnMaxWidth`,
  // and changes the sheet's width by as much as the column changed.
  void fitResizeTableColumn();

  QTableView* windowListCommandListView = nullptr;
  int resizeTableColumn = 2;
  int resizeColumnMaxWidth = 620;
  // The sheet's width (the layout's width constraint).
  int windowListCommandListWidth = 0;
  QPushButton* closeButton = nullptr;

 protected:
  void prepareSheet(QDialog* sheet) override;
};

}  // namespace preferences
