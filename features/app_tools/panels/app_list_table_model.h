// app_list_table_model.h: the two application lists edited inside Zentile, the keep-running list of
// the quit-all window ("NotQuitAllAppList") and the hidden list of the restart window
// ("HiddenRebootAppList"), as Qt table models over Model's working copies. Rows are added through
// the open panel, from the application tools' menus and by dropping application files, removed,
// and reordered by dragging rows inside the same table; after every change the list is renumbered
// and written to the settings store. The application tools' controller owns one per list and its
// sheets show them in table views. Main thread.
//
// Row numbers that arrive with a drag (or from a stale selection) are checked before use: rows
// that no longer exist are ignored, so a drop never reaches outside the list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "core/model/model.h"

namespace app_tools {

inline constexpr const char* kNotQuitAllAppList = "NotQuitAllAppList";
inline constexpr const char* kHiddenRebootAppList = "HiddenRebootAppList";
// The drag type of rows moved inside a table.
inline constexpr const char* kAppListTableViewDataType = "AppListTableViewDataType";

// What a drop would do, with the platform's drag-operation numbers.
enum class AppListDragOperation { None = 0, Copy = 1, Move = 16 };

// Where a change leaves the table: the rows to select and the row to scroll to (nothing: keep).
struct AppListChange {
  std::vector<int> selectRows;
  std::optional<int> scrollToRow;
  bool changed = false;
};

class AppListTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `list`: Model's working copy named `listName`; `write`: stores it (Model::listSetUserDefaults).
  AppListTableModel(std::string listName, std::vector<core::AppListWorkingEntry>& list,
                    std::function<void(const std::vector<core::AppListWorkingEntry>&)> write,
                    QObject* parent = nullptr);

  // The two tables of a Model.
  static std::unique_ptr<AppListTableModel> notQuitAllApps(core::Model& model);
  static std::unique_ptr<AppListTableModel> hiddenRebootApps(core::Model& model);

  // The table's identifier: its list name.
  const std::string& identifier() const { return listName_; }
  const std::vector<core::AppListWorkingEntry>& entries() const { return list_; }

  // ---- Qt model: column 0 shows the name with the icon, column 1 the path
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // ---- the application tools' operations
  // The open panel (applications, several at once); chosen applications already listed are
  // selected instead of added. `selectionIndex`: the array controller's selection (first selected
  // row), new entries go there, else to the end.
  AppListChange addApp(std::optional<int> selectionIndex);
  // Adds the chosen paths as addApp() does after the panel.
  AppListChange addAppPaths(const std::vector<std::string>& paths, std::optional<int> selectionIndex);
  // From a menu: one application with its display name; an application already listed is selected.
  AppListChange addAppPath(const std::string& path, const std::string& name, std::optional<int> selectionIndex);
  // Removes the selected rows (rows outside the list are ignored). `selectionAfter`: the row the
  // table would select afterwards; it is cleared when no removed row lies at or below it.
  AppListChange removeApp(const std::vector<int>& selectedRows, std::optional<int> selectionAfter);
  // Renumbers "index" from 1 and writes the list.
  void reorderAppList();

  // What a drop of `data` would do on this table.
  AppListDragOperation validateDrop(const QMimeData* data) const;
  // Whether the remove button is enabled for a selection.
  static bool removeButtonEnabled(int selectedRowCount) { return selectedRowCount > 0; }

  // The drag data of rows of the table `identifier` (row indexes and identifier), and its reading.
  static QMimeData* makeRowDragData(const std::vector<int>& rows, const std::string& identifier);
  struct RowDragData {
    std::vector<int> rowIndexes;
    std::string identifier;
  };
  static std::optional<RowDragData> readRowDragData(const QMimeData* data);

 signals:
  // Emitted after a drop moved rows, with the rows the moved entries now occupy.
  void rowsMovedByDrop(const QList<int>& rows);

 private:
  core::AppListWorkingEntry makeEntry(const std::string& path, const std::string& name) const;
  bool containsPath(const std::string& path) const;
  std::optional<int> rowOfPath(const std::string& path) const;
  // Inserts entries consecutively at `row` (clamped to the list) and renumbers and writes.
  void insertEntries(int row, std::vector<core::AppListWorkingEntry> entries);
  // The application files of a drop that are not listed yet, in order, without repeats.
  std::vector<std::string> newApplicationsIn(const QMimeData* data) const;

  std::string listName_;
  std::vector<core::AppListWorkingEntry>& list_;
  std::function<void(const std::vector<core::AppListWorkingEntry>&)> write_;
};

}  // namespace app_tools
