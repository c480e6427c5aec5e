// favorite_editor.h: FavoriteEditor, the panel in which the user edits one application's
// favourite items: a numbered list (add from the application's menu bar or the four kinds of
// the add menu, remove, duplicate, edit in an item sheet, move with the arrows or by dragging), an unlimited undo
// history, an edited mark that asks before changes are thrown away, and OK, which writes the list
// to memory and to "FavoriteMenuBarItemDict". It belongs to MenuBarController and reaches it only
// through FavoriteEditorHost. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/own_window.h"
#include "features/menu_bar/editor/editor_rows.h"
#include "features/menu_bar/editor/item_sheet.h"
#include "features/menu_bar/favorites/favorite_item.h"
#include "platform/workspace.h"
#include "ui/undo_manager.h"

class QCheckBox;
class QObject;
class QPoint;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace app {
struct ShellServices;
}
namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace menu_bar {

// What the editor asks of the menu-bar tools it belongs to: the pop-up's application, the
// favourites store it reads and writes on OK, the pick menu of the application's menu bar, and
// the shell it tells of its window.
class FavoriteEditorHost {
 public:
  virtual ~FavoriteEditorHost() = default;

  virtual core::Model& model() const = 0;
  virtual settings::PreferencesController& preferences() const = 0;
  virtual const app::ShellServices* shell() const = 0;
  virtual const std::optional<platform::RunningApplication>& menuBarApp() const = 0;

  virtual FavoriteMenuBarItemDict& favoriteMenuBarItemDict() = 0;
  virtual std::vector<std::string>& menuBarItemPlanBAppListArray() = 0;
  virtual void updateDefaultFavoriteMenuBarItemDict(const std::string& bundleIdentifier) = 0;
  virtual void storeMenuBarItemPlanBAppList() = 0;
  virtual const std::string& pathSeparator() const = 0;

  // Builds the pick menu of `target`'s menu bar off the main thread and calls `done` on the main
  // thread; the menu is then popupMenuBarContextMenu() (empty when nothing could be read).
  virtual void buildPickMenu(const platform::RunningApplication& target, std::function<void()> done) = 0;
  virtual QMenu* popupMenuBarContextMenu() const = 0;
  // Pops `menu` up at a global position with y down; returns when it has closed.
  virtual void popUpMenu(QMenu& menu, const QPoint& at) = 0;
};

class FavoriteEditor : public ItemSheetHost {
 public:
  explicit FavoriteEditor(FavoriteEditorHost& host);
  ~FavoriteEditor() override;

  // Opens the editor for the pop-up's application; only brings it forward when it is open.
  void open();
  bool isVisible() const override;
  void bringForward();
  core::OwnWindow* panel() const override;
  const std::string& bundleIdentifier() const { return bundleIdentifier_; }

  // ---- the list
  const std::vector<EditFavoriteMenuBarItemRow>& rows() const override { return rows_; }
  std::set<std::size_t> selection() const override;
  void select(const std::set<std::size_t>& rows);
  bool edited() const override { return edited_; }
  // A new row, above the selected one or at the end.
  void insertNewRow(const FavoriteMenuBarItem& favorite) override;
  void addEditFavoriteMenuBarItem();
  void removeEditFavoriteMenuBarItem();
  void duplicateEditFavoriteMenuBarItem(std::size_t row);
  // Opens the selected row's sheet; `fromEditButton` beeps and disables the button when none fits.
  void editFavoriteItem(bool fromEditButton);
  // Moves the selected rows one place up or down (the list's reordering).
  void moveSelection(int step);
  void moveRows(const std::set<std::size_t>& rows, std::size_t dropRow);
  // A drop into the list at a point of its viewport: the selected rows move there when the drag
  // came from this list. Answers whether the drop was taken.
  bool acceptDrop(const QObject* source, const QPoint& viewportPos);
  int dropRowAt(const QPoint& viewportPos) const;
  void undo();
  void redo();
  bool canUndo() const { return undo_.canUndo(); }

  // ---- the add menu's kinds (a row to edit, or nothing to add)
  void addFavoriteItemSendKey(std::optional<std::size_t> editRow);
  void addFavoriteItemAppleScript(std::optional<std::size_t> editRow);
  void addFavoriteItemAutomatorWorkflow(std::optional<std::size_t> editRow);
  void addFavoriteItemSeparator();
  ItemSheet* sheet(SheetKind kind) const;
  ItemSheet* attachedSheet() const;

  // ---- closing
  void pushOKEditFavoriteMenuBarItem();
  // The close request: with changes, asks whether to save them (save, cancel, don't save).
  void requestClose();
  // Closes without storing (the settings import; an open sheet ends as cancelled).
  void closeWithoutSaving();

  // Sheets' steps.
  std::uint64_t nextRowId() { return ++rowCounter_; }
  void captureViewState() override;
  void markEdited() override;
  void updateButtons() override;
  void recordUndo() override;
  void refreshTable() override;
  std::vector<EditFavoriteMenuBarItemRow>& mutableRows() override { return rows_; }
  const std::string& pathSeparator() const override;
  platform::SettingsStore& settingsStore() const override;
  FavoriteEditorHost& host() const { return host_; }
  QDialog* dialog() const override;
  QPushButton* okButton() const { return ok_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* editButton() const { return edit_; }
  QCheckBox* planBCheckBox() const { return planB_; }
  QTableWidget* table() const { return table_; }

 private:
  class Panel;
  class RowDropFilter;
  struct ViewState {
    std::set<std::size_t> selection;
    int scroll = 0;
  };
  void restore(std::vector<EditFavoriteMenuBarItemRow> rows, ViewState state);
  void windowWillClose();
  void windowDidBecomeKey();
  void place();

  FavoriteEditorHost& host_;
  std::unique_ptr<Panel> panel_;
  std::unique_ptr<RowDropFilter> dropFilter_;
  QTableWidget* table_ = nullptr;
  QLabel *icon_ = nullptr, *name_ = nullptr;
  QCheckBox* planB_ = nullptr;
  QToolButton* add_ = nullptr;
  QPushButton *remove_ = nullptr, *edit_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
  std::vector<std::unique_ptr<ItemSheet>> sheets_;
  std::vector<EditFavoriteMenuBarItemRow> rows_, before_;
  std::optional<ViewState> undoState_;
  ui::UndoManager undo_;
  std::string bundleIdentifier_;
  std::uint64_t rowCounter_ = 0;
  bool edited_ = false;
  bool filling_ = false;
  bool closingDirectly_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace menu_bar
