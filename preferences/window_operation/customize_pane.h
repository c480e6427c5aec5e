// customize_pane.h: PWOCustomizeViewController, the Window Manager's custom-frame page: the custom
// frame's hot key and the table of applications with a frame of their own, the "Default" row (for
// every other application) always first. Applications come from a file dialog, the running
// applications' menu or files dropped on the table; rows are removed (never "Default") and
// dragged; the edit button (or a double click) opens the frame editor sheet,
// PWOCustomizeSettingViewController, on the selected rows, which shows Zentile's own frame editor
// view. The whole list is written after every change. Main thread.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "preferences/framework/pane_base.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/framework/window_picker.h"
#include "preferences/window_operation/customize_rows.h"
#include "ui/ordered_list_model.h"

namespace WindowOperation {
class WOCustomizePresetView;
}

namespace preferences {

class LivePreviewHost;

// The rows as a table: number, application, x, y, width, height, remark.
class CustomizeAppListModel : public ui::OrderedListModel {
  Q_OBJECT

 public:
  explicit CustomizeAppListModel(QObject* parent = nullptr);
  std::vector<CustomizeAppRow> rows;
  void reset(std::vector<CustomizeAppRow> r);
  std::function<void()> didReorder;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 protected:
  void reorderEntries(const std::vector<int>& order) override;
  void orderDidChange() override;
  bool canDropFiles(const QStringList& paths) const override;
  bool dropFiles(const QStringList& paths, int row) override;

 public:
  std::function<void(const QStringList& paths, int row)> filesDropped;
  // An application's icon by path (the workspace's, read once per path).
  QImage iconOfPath(const std::string& path) const;

 private:
  mutable std::map<std::string, QImage> icons_;
};

// The frame editor sheet: the first row's name, how many others share the edit, the editor view
// loaded with the first row's frame, and Cancel and Save.
class PWOCustomizeSettingViewController : public PSheetViewController {
  Q_OBJECT

 public:
  explicit PWOCustomizeSettingViewController(QWidget* parent = nullptr);
  ~PWOCustomizeSettingViewController() override;
  // The rows edited and the window the editor measures against.
  void initialize(const std::vector<CustomizeAppRow>& rows, const WindowOperation::PresetEditContext& context);
  WindowOperation::WOCustomizePresetView* customizeSettingView = nullptr;
  QLabel* appIconImageView = nullptr;
  QLabel* appNameTextField = nullptr;
  QLabel* otherAppsTextField = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* pickWindowButton = nullptr;
  // Asks the page to let the user pick the window the frame is measured against.
  std::function<void()> showSelectWindow;
  // Told once with the return code (1 save, 0 cancel) as the sheet ends.
  std::function<void(int returnCode)> didEnd;
  // Ends the sheet with `returnCode`; ending it any other way is a cancel.
  void closeSheetWindow(int returnCode);
  void closeSheetWindow() override { closeSheetWindow(0); }

 private:
  void didChangeParameters(const platform::Rect& frame, int state);
  void closePreview();
  std::unique_ptr<LivePreviewHost> preview_;
};

class PWOCustomizeViewController : public PShortCutViewController,
                                   public PSelectWindowViewControllerDelegate,
                                   public PSelectWindowWindowControllerDelegate {
  Q_OBJECT

 public:
  PWOCustomizeViewController(QString title, QWidget* parent = nullptr);
  ~PWOCustomizeViewController() override;

  const std::vector<CustomizeAppRow>& rows() const { return model_->rows; }
  std::vector<int> selectedRows() const;
  void selectRows(const std::vector<int>& rows);

  // Adds the applications at `paths` (one already listed is selected instead) at the selection
  // (never above "Default"), then opens the editor on them.
  void addApps(const QStringList& paths, std::optional<int> at = std::nullopt);
  // Files picked in the open panel or dropped on the table: each stands for the application it
  // names (a desktop entry for the program it starts), which is added as above; other files are
  // skipped.
  void addAppFiles(const QStringList& files, std::optional<int> at = std::nullopt);
  // The add button: the applications chosen in an open panel on this desktop's applications folder.
  void addAppFromOpenPanel();
  void removeItem();
  // The editor sheet on the selected rows; a beep without a selection.
  PWOCustomizeSettingViewController* sheetCustomizeSetting();
  PWOCustomizeSettingViewController* editor() const { return editor_; }
  // The edited frame into every edited row, then saved (return code 1); else nothing.
  void endSheetCustomizeSetting(int returnCode);
  std::unique_ptr<QMenu> makeRunningAppMenu();
  // The editor's pick-window button: the sheet is set aside while the picker runs; a picked
  // window's frame and display seed the editor, and the sheet comes back when the picker closes.
  void showSelectWindowInPWOCustomizeSettingViewController();
  void choosedInPSelectWindowViewController(PSelectWindowViewController* controller) override;
  void windowDidCloseInPSelectWindowWindowController(PSelectWindowWindowController* controller) override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

  ui::ShortcutRecorder* windowOperationCustomizeHotKey = nullptr;
  QTableView* tableListView = nullptr;
  QToolButton* addButton = nullptr;
  QPushButton* addRunningAppButton = nullptr;
  QToolButton* removeButton = nullptr;
  QPushButton* windowOperationCustomizeAppEditButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void reorderList();
  void updateDefaultList();
  void updateButtonEnable();
  std::string home() const;
  QString nameOfPath(const std::string& path) const;

  CustomizeAppListModel* model_ = nullptr;
  QPointer<PWOCustomizeSettingViewController> editor_;
  QPointer<PSelectWindowWindowController> picker_;
  bool picking_ = false;  // the settings window is hidden for the picker
  std::vector<int> editedRows_;
};

}  // namespace preferences
