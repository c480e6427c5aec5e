// snap_bar_list_popover.h: PWOWindowSnapBarListViewController, the editor of one target's snap-bar
// list that the snap assignment sheet opens over itself beside the target's snap-bar button: the
// rows in order (operations by their menu tag, presets for all applications, separators) with their
// numbers, an add menu of every operation (Option shows the move forms, Command the proportional
// ones), the presets and a separator; remove, duplicate, up and down (repeating while held, a right
// click to the top or the bottom) and drags inside the list; the merge switch and the layout of
// that target's bar. Every edit is stored at once under the list's key (removed when the list
// becomes empty) and is one step of the editor's own undo history, which restores rows, selection
// and scroll position. Opening shows only the entries it can, and writes nothing until an edit.
// Main thread only.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/row_list_editor.h"
#include "preferences/window_manager/snap_bar_entries.h"
#include "ui/buttons.h"
#include "ui/ordered_list_model.h"

class QMenu;

namespace preferences {

class PWindowSnapView;
class PWOWSBarButton;

// What the editor asks of the sheet that opened it.
class PWOWindowSnapBarListViewControllerDelegate {
 public:
  virtual ~PWOWindowSnapBarListViewControllerDelegate() = default;
  // Opens Zentile's preset editor (and closes the editor).
  virtual void showWindowOperationPresetItemList() = 0;
  // The "presetAllID" of the "all" preset at `index`, given one first when it has none; nothing
  // (after a beep) when that preset is gone or no identifier is free.
  virtual std::optional<std::int64_t> presetAllIdentifier(int index) = 0;
};

// The rows as a table: the number (greyed where merged) and the title with its icon. Rows are
// dragged only inside their own view.
class SnapBarItemListModel : public ui::OrderedListModel {
  Q_OBJECT

 public:
  using Row = SnapBarItemRow;
  explicit SnapBarItemListModel(QObject* parent = nullptr);
  const std::vector<SnapBarItemRow>& rows() const { return rows_; }
  void setRows(std::vector<SnapBarItemRow> rows);
  void renumber(bool mergeSame);
  // Told before a drop changes anything, and after any order change (drop included).
  std::function<void()> willDrop, didReorder;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 protected:
  void reorderEntries(const std::vector<int>& order) override;
  void orderDidChange() override;

 private:
  std::vector<SnapBarItemRow> rows_;
};

class PWOWindowSnapBarListViewController : public QFrame, public PRowListControls, public ui::MyButtonDelegate {
  Q_OBJECT

 public:
  PWOWindowSnapBarListViewController(platform::SettingsStore& store, QWidget* parent = nullptr);
  ~PWOWindowSnapBarListViewController() override;

  // Set by the sheet before initialize().
  PWOWindowSnapBarListViewControllerDelegate* delegate = nullptr;
  QPointer<PWOWSBarButton> snapBarButton;
  QPointer<PWindowSnapView> windowOperationWindowSnapView;
  void setWindowOperationPresetDict(const platform::PlistDictionary& dict);
  std::string keyString;
  // Loads the rows stored under keyString and sets up the layout section for the button's target.
  void initialize();

  QUndoStack& undoManager() { return undo_; }
  const std::vector<SnapBarItemRow>& rows() const { return model_->rows(); }

  // ---- Edits, each one undo step when the rows' identities changed.
  // Adds the entry of a menu item's tag (-1 a separator, an operation's menu tag) at the selected
  // row, or at the end; an entry naming nothing beeps.
  void addSnapBarItem(std::int64_t tag);
  // Adds the "all" preset at `index` of the preset list, giving it an identifier when it has none.
  void addSnapBarPresetItem(int index);
  void removeItem();
  void duplicateItem(int row);
  using Move = RowListMove;
  // A move of the one selected row; `periodic` while its button repeats.
  void upDownItem(Move move, bool periodic = false, ui::MyButton* button = nullptr);
  // Rows dropped above row `dropRow`, as a drag inside the list does.
  void dropRows(const std::vector<int>& rows, int dropRow) { list_.dropRows(rows, dropRow); }

  // The add menu as the add button shows it (made anew at every opening).
  std::unique_ptr<QMenu> makeAddMenu();
  // The preview number of the diagram: the bar's first operation or preset.
  std::uint64_t snapBarFirstResizeRepositionNumber() const;
  // Layout section: the setting it edits (empty without one), shown or not.
  const std::string& layoutKey() const { return layoutKey_; }
  QString layoutText() const { return layoutLabel->text(); }

  // Told once the editor has closed.
  std::function<void()> didClose;

  QCheckBox* mergeSameBox = nullptr;
  QToolButton* advancedButton = nullptr;
  QWidget* advancedBox = nullptr;
  QLabel* layoutLabel = nullptr;
  QButtonGroup* layoutMatrix = nullptr;

  // MyButtonDelegate: a right click on up or down moves the row to the top or the bottom.
  void rightMouseClickInMyButton(ui::MyButton& button, const QMouseEvent& event, bool periodic) override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  using UndoContext = RowListUndoContext;
  friend class SnapBarListUndoStep;
  // Renumbers; with a cause also updates the buttons, saves, records undo and previews.
  void reorderList(bool withCause);
  void updateDefaultList();
  void updateUndoArray();
  void restore(const std::vector<SnapBarItemRow>& rows, const std::optional<UndoContext>& context);
  void setMergeSame(bool on);
  void beep() const override;
  platform::PlistArray allPresets() const;

  platform::SettingsStore& store_;
  SnapBarItemListModel* model_ = nullptr;
  PRowListEditor<SnapBarItemListModel> list_{*this};
  QUndoStack undo_;
  std::vector<SnapBarItemRow> beforeSnapBarItemArray_;
  std::uint64_t lastId_ = 0;
  bool mergeSame_ = false;
  platform::PlistDictionary presetDict_;
  std::string layoutKey_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> subscriptions_;
};

}  // namespace preferences
