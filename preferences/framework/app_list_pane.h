// app_list_pane.h: PTableListViewController, the base of every settings pane that edits a list of
// applications stored in Zentile's settings store (an array of {"path", list-specific keys}, the
// home folder written "~"). It shows the list in a table (name with icon, path), adds applications
// from the open panel (an application file: on X11 a desktop entry of the applications folders or
// an executable), from a menu of the running applications or from files dropped on the table,
// refuses duplicates (selecting the entry already listed), removes the selected entries, moves
// rows by dragging inside the table (ui/ordered_list_model.h: a drag from anywhere else, or naming
// rows the list no longer has, is refused) and writes the list back after every change. It reloads
// when Zentile announces that it changed the list itself. Applications are named as the workspace
// names running ones. Main thread.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/plist_value.h"
#include "preferences/framework/pane_base.h"
#include "ui/ordered_list_model.h"

namespace preferences {

class PTableListViewController;

// One entry in memory: the stored keys with the full "path", plus "name", "index" and the icon.
struct AppListRow {
  platform::PlistDictionary entry;
  QImage icon;
};

// The table's model over the pane's list.
class PAppListModel : public ui::OrderedListModel {
  Q_OBJECT

 public:
  explicit PAppListModel(PTableListViewController& pane);
  std::vector<AppListRow> rows;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Columns after the path showing an entry's text under `key` (the exclusion page's title and kind).
  // An `editable` column hands what the user typed to the pane (appListColumnEdited).
  struct TextColumn {
    std::string key;
    QString title;
    bool editable = false;
  };
  std::vector<TextColumn> textColumns;
  // A last column with a check box per row, showing the entry's `checkKey` (empty: no column);
  // `checkAsInteger` stores 0 or 1 instead of a Boolean.
  std::string checkKey;
  QString checkTitle;
  bool checkAsInteger = false;
  // Tells the views that rows were replaced or inserted.
  void reset(std::vector<AppListRow> replacement);
  int checkColumn() const { return checkKey.empty() ? -1 : 2 + static_cast<int>(textColumns.size()); }

 protected:
  void reorderEntries(const std::vector<int>& order) override;
  void orderDidChange() override;
  bool canDropFiles(const QStringList& paths) const override;
  bool dropFiles(const QStringList& paths, int row) override;

 private:
  PTableListViewController& pane_;
};

// "~/x" for a path under the home folder, the path itself otherwise; and back.
std::string abbreviatedAppPath(const std::string& path, const std::string& home);
std::string expandedAppPath(const std::string& path, const std::string& home);

class PTableListViewController : public PViewController {
  Q_OBJECT

 public:
  PTableListViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PTableListViewController() override;

  bool canDragged = false;
  bool canDropped = false;
  std::string listString;
  QTableView* tableListView = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* removeButton = nullptr;
  QPushButton* addRunningAppButton = nullptr;
  PAppListModel* listArrayController = nullptr;
  std::vector<AppListRow>& listArray() { return listArrayController->rows; }

  // Appends one entry per stored entry (it does not clear the list first).
  virtual void initialize();
  // After the subclass set its flags: registers the drags and clears the selection.
  void viewDidLoad();
  // Follows Zentile's reload notification `name` (object: this program's pid, sender: Zentile).
  void observeReload(const std::string& name);

  void addApp();
  void addRunningApp();
  void executeRunningAppItem(const QAction* item);
  void removeItem();
  // Adds the applications the files stand for, as the open panel does (`dropRow`: a drop's row).
  void addAppFiles(const std::vector<std::string>& paths, std::optional<int> dropRow = std::nullopt);

  virtual bool appPathIsEqualToDict(const std::string& path, const platform::PlistDictionary& entry) const;
  virtual void additionalAppDict(platform::PlistDictionary& entry) { (void)entry; }
  // The user switched a row's check box (the model has changed the entry): writes the list back.
  virtual void rowCheckChanged(int row) {
    (void)row;
    updateDefaultList();
  }
  // The text a text column shows for an entry's `key` (the stored text by default).
  virtual QString appListColumnText(const platform::PlistDictionary& entry, const std::string& key) const;
  // The user typed `text` into an editable column of `row`; nothing by default.
  virtual void appListColumnEdited(int row, const std::string& key, const QString& text) {
    (void)row;
    (void)key;
    (void)text;
  }
  void reinitialize();
  // Zentile's reload notice: the settings file again, then the rows.
  void reinitializeFromZentile();
  void reorderList();
  void updateButtonEnable();
  virtual void updateDefaultList();

  // The selection's first row when it is a row of the list.
  std::optional<int> selectionIndex() const;
  void selectRows(const std::vector<int>& rows);
  std::vector<int> selectedRows() const;
  // The running applications' menu as it would open (tests look at it); empty when none.
  std::unique_ptr<QMenu> makeRunningAppMenu();

 private:
  AppListRow makeEntry(const std::string& path, const std::string& name) const;
  std::optional<int> rowOfPath(const std::string& path) const;
  // Inserts `fresh` as a block at `row` (clamped), renumbers and writes.
  void insertRows(std::vector<AppListRow> fresh, int row);

  std::shared_ptr<platform::DistributedNotificationCenter::Observation> reload_;
};

}  // namespace preferences
