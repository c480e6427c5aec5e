// preset_editor.h: the preset editor window — one table of the all-applications presets and, when
// it was opened for a window, that window's application's presets, with the commands that add,
// edit, duplicate, hide, separate, remove and reorder them (rows dragged inside the table), an
// unlimited undo and redo that restores the selection and the scroll position, and the save that
// writes the presets back through the preset store. Nothing reaches the settings before the save;
// closing with unsaved changes asks. The presets' own hot keys are off while it is open. Main thread.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/own_window.h"
#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "features/window_operation/geometry/preset_parameters.h"
#include "features/window_operation/presets/preset_editor_rows.h"
#include "ui/undo_manager.h"

class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QWidget;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace ui {
class MyTableView;
}

namespace WindowOperation {

class PresetEditorModel;
class PresetEditorTable;
class PresetEditorWindow;
class PresetItemSheet;
class WindowOperationController;

// What the editor asks of the presets it edits: the window the preset menu left, the presets' own
// hot keys (off while it is open, back on when it closes) and the live preview of the preset being
// edited. The presets implement it and hand it to the editor they own.
class PresetEditorHost {
 public:
  virtual ~PresetEditorHost() = default;
  // The target window, as the last menu opening or preset run resolved it.
  virtual const std::optional<OperationWindowRecord>& target() const = 0;
  // Whether the sheet's recorder may take `keyCode` with `modifierFlags` as a preset's hot key.
  virtual bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t modifierFlags) = 0;
  virtual void unregisterWindowOperationPresetHotKeys() = 0;
  virtual void updateWindowOperationPresetHotKeyList() = 0;
  // The live preview of the preset being edited at `frame` (top-left coordinates), as
  // WindowPresets::didChangeParametersInWOCustomizePresetView draws it; and its closing.
  virtual void didChangeParametersInWOCustomizePresetView(const platform::Rect& frame, int transformType,
                                                          int previewState, std::optional<int> aboveLevel,
                                                          const std::vector<QRect>& keepClear) = 0;
  virtual void closeWindowOperationPresetPreviewPanel() = 0;
};

class PresetEditor : public PresetEditorRowSource {
 public:
  PresetEditor(WindowOperationController& engine, PresetEditorHost& presets, core::Model& model,
               settings::PreferencesController& preferences);
  ~PresetEditor() override;
  PresetEditor(const PresetEditor&) = delete;
  PresetEditor& operator=(const PresetEditor&) = delete;

  // Opens the editor (or brings it forward). A request the settings application sent (marked
  // "sender" "ZentilePreferences", with the geometry of its window) edits the all-applications
  // presets; any other uses the window the preset menu left.
  void editWindowOperationPreset(const platform::PlistDictionary& request);

  // ---- commands
  void addEditWindowOperationPresetItem();  // the sheet for a new preset
  void editWindowOperationPresetItem();     // the sheet for the selected titled row
  void removeEditWindowOperationPresetItem();
  void insertSeparatorEditWindowOperationPresetItem();
  void duplicateEditWindowOperationPresetItem(long row);
  void hideEditWindowOperationPresetItem(std::size_t row, bool hide);
  void changeEditWindowOperationPresetAllOrderUp(bool allFirst);
  // The sheet's OK (true) or Cancel (false).
  void closeWindowOperationPresetItemWindow(bool ok);
  // The editor's OK, and the save alert's save answer.
  void pushOKEditWindowOperationPresetItem();
  // The close button: closes when nothing is unsaved, else asks; answers whether it closed.
  bool windowShouldClose();
  // Closes without saving (the settings import does so).
  void discardAndClose();

  // ---- the table's drag and drop
  // The payload of dragging `rows`; and whether a drop may land (the drag is this table's own).
  QByteArray dragPayload(const std::vector<std::size_t>& rows) const;
  std::optional<std::vector<std::size_t>> acceptableDrop(bool fromThisTable, const QByteArray* payload) const;
  // Moves the dropped rows above `dropRow`; false when the drop is refused.
  bool acceptDrop(bool fromThisTable, const QByteArray* payload, std::size_t dropRow);

  // ---- PresetEditorRowSource
  std::vector<platform::PlistDictionary>& arrangedObjects() override { return rows_; }
  std::optional<std::size_t> selectionIndex() const override;
  void arrangedObjectsDidChange() override;

  // ---- state, for the shell and the tests
  bool isOpen() const;
  bool isEdited() const;
  bool allApplicationsOnly() const { return allAppFlag_; }
  // The application whose presets the editor shows beside those for all applications.
  const std::string& applicationName() const { return applicationName_; }
  const PresetEditorRows& rows() const { return rows_; }
  std::vector<std::size_t> selectedRows() const;
  void selectRows(const std::vector<std::size_t>& rows);
  ui::UndoManager& undoManager() { return undo_; }
  QWidget* window() const;
  ui::MyTableView* table() const;
  PresetItemSheet* sheet() const { return sheet_; }
  QMessageBox* closeAlert() const;
  core::OwnWindow* ownWindow() const;

 private:
  friend class PresetEditorWindow;
  struct ViewState {
    std::vector<std::size_t> selection;
    int scroll = 0;
  };
  void build();
  void openAfterAlert();  // opens with requestAfterAlert_ once no alert waits for an answer
  bool allFirst() const;
  void reorder();
  void updateButtons();
  ViewState currentViewState() const;
  // Every change first stores the view state, and with it which rows are selected.
  void storeViewState();
  void restoreViewState(const ViewState& state);
  void recordUndoState();
  void undoRows(const PresetEditorRows& rows, bool allFirst, const ViewState& state);
  void setEdited(bool edited);
  void rowsChanged();
  void scrollToSelection();
  void scrollToRow(std::size_t row);
  // The table's scroll position, kept across a drop.
  int tableScroll() const;
  void setTableScroll(int scroll);
  void openSheet(std::optional<std::size_t> row);
  void closeSheet();
  std::size_t insertionIndex(bool all) const;
  std::int64_t nextRowNumber() { return ++rowCounter_; }
  platform::PlistDictionary newPresetFields() const;
  void windowDidBecomeKey();
  void windowWillClose();
  void placeWindow();
  std::string windowTitleForTarget();
  // The parameter view's window context: the target window, its displays, the margin settings.
  PresetEditContext parameterContext() const;
  std::string applicationName_;
  std::optional<int> previewAboveLevel_;  // the tweak overlay's level while it is up

  WindowOperationController& engine_;
  PresetEditorHost& presets_;
  core::Model& model_;
  settings::PreferencesController& preferences_;
  std::unique_ptr<PresetEditorWindow> window_;
  std::unique_ptr<core::OwnWindow> sheetWindow_;
  PresetEditorModel* model2_ = nullptr;
  PresetEditorTable* table_ = nullptr;
  QLabel *icon_ = nullptr, *name_ = nullptr;
  QPushButton *remove_ = nullptr, *separator_ = nullptr, *edit_ = nullptr, *ok_ = nullptr;
  QCheckBox* allFirst_ = nullptr;
  PresetItemSheet* sheet_ = nullptr;
  QPointer<QMessageBox> closeAlert_;

  std::optional<OperationWindowRecord> target_;
  std::string bundleIdentifier_;
  std::string windowTitle_;
  bool allAppFlag_ = false;
  PresetEditorRows rows_;
  PresetEditorRows recordedRows_;
  bool recordedAllFirst_ = false;
  ViewState undoViewState_;
  std::vector<std::int64_t> selectedIDs_;  // the rows selected when the view state was stored
  std::int64_t rowCounter_ = 0;
  std::string identifier_;
  ui::UndoManager undo_;
  bool closing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool waitingForAlert_ = false;  // an opening waits for an alert's answer, with this request
  platform::PlistDictionary requestAfterAlert_;
};

}  // namespace WindowOperation
