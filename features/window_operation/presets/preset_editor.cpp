// preset_editor.cpp: the preset editor's window (its table's model, the table, the window and the
// sheet's window), its opening for the target window, the table's selection, the view state and
// the undo that restores it, and the save and the closing.

#include "features/window_operation/presets/preset_editor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/services/feature_callbacks.h"
#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/bundle_resources.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_operation/controller_properties.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/presets/preset_item_sheet.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/key_display_notation.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/preferences_controller.h"
#include "ui/my_table_view.h"
#include "ui/panel_own_window.h"
#include "ui/window_frame.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr const char* kAllOrderUpKey = "FlagWindowOperationPresetAllOrderUp";
constexpr int kEditorColumnCount = 10;
constexpr int kHideColumn = 1;
constexpr int kRowHeight = 24;
constexpr int kEditorLevel = 8;
// How often an opening that waits for an alert's answer looks again.
constexpr double kAlertCheckInterval = 0.1;
constexpr int kEditorAboveTweak = 3;

QString editorText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

// ---- The table's model: one row per editor row, the columns showing the row's display keys.

class PresetEditorModel : public QAbstractTableModel {
 public:
  PresetEditorModel(PresetEditor& editor, QObject* parent) : QAbstractTableModel(parent), editor_(editor) {
    titles_ = editorText(texts::kEditorColumns).split('|');
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(editor_.rows().size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kEditorColumnCount; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return titles_.value(section);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= editor_.rows().size()) return Qt::NoItemFlags;
    const PlistDictionary& row = editor_.rows()[static_cast<std::size_t>(index.row())];
    if (isPresetEditorDivider(row)) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == kHideColumn) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= editor_.rows().size()) return {};
    const PlistDictionary& row = editor_.rows()[static_cast<std::size_t>(index.row())];
    const bool divider = isPresetEditorDivider(row);
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == kHideColumn && !divider)
      return presetEditorRowFlag(row, "hide") ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && column == 0 &&
        presetEditorRowString(row, "indexColor") == kPresetRowColorDisabled)
      return QPalette().color(QPalette::Disabled, QPalette::Text);
    if (role == Qt::ToolTipRole && column == 9)
      return QString::fromStdString(presetEditorRowString(row, "remarkTooltip"));
    if (role == Qt::DecorationRole && column == 2 && !divider) return presetIcon(presetEditorRowIsAll(row));
    if (role == Qt::TextAlignmentRole && column >= 4 && column <= 7) {
      static const char* const keys[] = {"xAlignment", "yAlignment", "widthAlignment", "heightAlignment"};
      const auto it = row.find(keys[column - 4]);
      const bool right = it != row.end() && it->second.toInt() == 2;
      return QVariant::fromValue(Qt::Alignment(right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    }
    // The row between the two groups names the group below it, so that it reads as a heading.
    if (divider && role == Qt::ForegroundRole) return QPalette().color(QPalette::Disabled, QPalette::Text);
    if (role != Qt::DisplayRole) return {};
    if (divider) return column == 2 ? dividerTitle(static_cast<std::size_t>(index.row())) : QVariant();
    static const char* const names[] = {"x", "y", "width", "height"};
    switch (column) {
      case 0: return QString::fromStdString(presetEditorRowString(row, "index"));
      case 2:
        return presetEditorRowHasTitle(row) ? QString::fromStdString(presetEditorRowString(row, "item"))
                                            : QStringLiteral("――――――――");
      case 3: return QString::fromStdString(presetEditorRowString(row, "displayString"));
      case 4:
      case 5:
      case 6:
      case 7: {
        const std::string name = names[column - 4];
        const std::string unit = presetEditorRowString(row, (name + "Unit").c_str());
        const std::string value = presetEditorRowString(row, (name + "String").c_str());
        return QString::fromStdString(unit.empty() ? value : value + " " + unit);
      }
      case 8:
        return QString::fromStdString(platform::keyNotationForDisplay(presetEditorRowString(row, "hotkey1String") +
                                                                      presetEditorRowString(row, "hotkey2String")));
      case 9: return QString::fromStdString(presetEditorRowString(row, "remark"));
      default: return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != kHideColumn) return false;
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= editor_.rows().size() || isPresetEditorDivider(editor_.rows()[row])) return false;
    editor_.hideEditWindowOperationPresetItem(row, value.toInt() == Qt::Checked);
    return true;
  }
  void refresh() {
    beginResetModel();
    endResetModel();
  }
  void setApplicationIcon(const QIcon& icon) { applicationIcon_ = icon; }

 private:
  QVariant dividerTitle(std::size_t row) const {
    const auto& rows = editor_.rows();
    if (row + 1 >= rows.size()) return {};
    return presetEditorRowIsAll(rows[row + 1]) ? editorText(texts::kEditorAllApplications)
                                               : QString::fromStdString(editor_.applicationName());
  }
  QIcon presetIcon(bool all) const {
    if (!all) return applicationIcon_;
    if (allIcon_.isNull()) {
      const QImage image = core::imageNamed("WindowOperationAllTemplate", 2);
      if (!image.isNull()) allIcon_ = QIcon(QPixmap::fromImage(image));
    }
    return allIcon_;
  }
  PresetEditor& editor_;
  QStringList titles_;
  QIcon applicationIcon_;
  mutable QIcon allIcon_;
};

// ---- The table: rows move by dragging inside it; drops from anywhere else are refused.

class PresetEditorTable : public ui::MyTableView, public ui::MyTableViewDelegate {
 public:
  PresetEditorTable(PresetEditor& editor, QWidget* parent) : ui::MyTableView(parent), editor_(editor) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setShowGrid(false);
    // A restored scroll position is a position, not a row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab goes on to the buttons
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setStretchLastSection(true);
    setShowsContextualMenu(true);
  }
  QMenu* contextualMenuInMyTableView(ui::MyTableView&) override {
    const int row = rowAt(viewport()->mapFromGlobal(QCursor::pos()).y());
    if (row < 0 || static_cast<std::size_t>(row) >= editor_.rows().size() ||
        isPresetEditorDivider(editor_.rows()[static_cast<std::size_t>(row)]))
      return nullptr;
    auto* menu = new QMenu(this);
    QAction* duplicate = menu->addAction(editorText(texts::kDuplicate));
    connect(duplicate, &QAction::triggered, this, [this, row] { editor_.duplicateEditWindowOperationPresetItem(row); });
    return menu;
  }

 protected:
  void startDrag(Qt::DropActions) override {
    const std::vector<std::size_t> rows = editor_.selectedRows();
    if (rows.empty()) return;
    auto* data = new QMimeData();
    data->setData(kPresetRowsDragType, editor_.dragPayload(rows));
    QDrag drag(this);
    drag.setMimeData(data);
    drag.exec(Qt::MoveAction, Qt::MoveAction);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    judge(event);
    if (!event->isAccepted() && event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType))
      qCWarning(lcWindowOperation) << "a drag of preset rows that is not this table's own was refused"
                                   << (event->source() == this ? "(its rows could not be read)" : "");
  }
  void dragMoveEvent(QDragMoveEvent* event) override { judge(event); }
  void dropEvent(QDropEvent* event) override {
    const bool has = event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType);
    // Another program's data is never read: only this table's own drag can move rows.
    const bool own = event->source() == this;
    const QByteArray payload = has && own ? event->mimeData()->data(kPresetRowsDragType) : QByteArray();
    if (editor_.acceptDrop(own, has ? &payload : nullptr, dropRow(event->position().toPoint()))) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  void judge(QDragMoveEvent* event) {
    const bool has = event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType);
    const bool own = event->source() == this;
    const QByteArray payload = has && own ? event->mimeData()->data(kPresetRowsDragType) : QByteArray();
    if (has && own && editor_.acceptableDrop(true, &payload)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }
  // Above the row under the point (the viewport's coordinates, where the view's drag events are
  // delivered), or below it in its lower half; past the last row: the end.
  std::size_t dropRow(const QPoint& inViewport) const {
    const int row = rowAt(inViewport.y());
    if (row < 0) return editor_.rows().size();
    const QRect r = visualRect(model()->index(row, 0));
    return static_cast<std::size_t>(inViewport.y() > r.center().y() ? row + 1 : row);
  }
  PresetEditor& editor_;
};

// ---- The window: its close button asks the editor first.

// The single-preset sheet as the shell and the engine see it: a window attached to the editor's.
// Its frame is Qt's, top-left origin, as the editor's own is.
class PresetItemSheetWindow : public ui::WidgetOwnWindow {
 public:
  PresetItemSheetWindow(QWidget& sheet, core::OwnWindow& parent) : WidgetOwnWindow(&sheet), parent_(parent) {}
  int level() const override { return parent_.level(); }
  platform::Rect frame() const override { return qtFrame(); }
  OwnWindow* sheetParent() const override { return &parent_; }

 private:
  core::OwnWindow& parent_;
};

// Its frame is Qt's, top-left origin.
class PresetEditorWindow : public QWidget, public ui::WidgetOwnWindow {
 public:
  explicit PresetEditorWindow(PresetEditor& editor)
      : QWidget(nullptr, Qt::Window), WidgetOwnWindow(this, 8, MakeKey::RaiseAndActivate), editor_(editor) {}
  void setSheet(core::OwnWindow* sheet) { sheet_ = sheet; }
  OwnWindow* attachedSheet() const override { return sheet_ && sheet_->isVisible() ? sheet_ : nullptr; }
  bool isVisible() const override { return QWidget::isVisible(); }
  platform::Rect frame() const override { return qtFrame(); }
  void close() override { QWidget::close(); }
  std::string title() const override { return windowTitle().toStdString(); }

 protected:
  // Return is the OK button's key, as in the sheet.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
      editor_.pushOKEditWindowOperationPresetItem();
      return event->accept();
    }
    QWidget::keyPressEvent(event);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) editor_.windowDidBecomeKey();
    return QWidget::event(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!editor_.closing_ && !editor_.windowShouldClose()) return event->ignore();
    event->accept();
    editor_.windowWillClose();
  }

 private:
  core::OwnWindow* sheet_ = nullptr;

 private:
  PresetEditor& editor_;
};

// ---- The editor

PresetEditor::PresetEditor(WindowOperationController& engine, PresetEditorHost& presets, core::Model& model,
                           settings::PreferencesController& preferences)
    : engine_(engine),
      presets_(presets),
      model_(model),
      preferences_(preferences),
      identifier_(QUuid::createUuid().toString().toStdString()) {}

PresetEditor::~PresetEditor() {
  *alive_ = false;
  if (engine_.editWindowOperationPresetItemArrayController == this)
    engine_.editWindowOperationPresetItemArrayController = nullptr;
  if (sheetWindow_ && engine_.windowOperationPresetItemWindow == sheetWindow_.get())
    engine_.windowOperationPresetItemWindow = nullptr;
  if (window_ && engine_.editWindowOperationPresetItemPanel() == window_.get())
    engine_.setEditWindowOperationPresetItemPanel(nullptr);
  // The widgets read the rows: they go first.
  sheetWindow_.reset();
  window_.reset();
}

QWidget* PresetEditor::window() const { return window_.get(); }
ui::MyTableView* PresetEditor::table() const { return table_; }
QMessageBox* PresetEditor::closeAlert() const { return closeAlert_.data(); }
core::OwnWindow* PresetEditor::ownWindow() const { return window_.get(); }
bool PresetEditor::isOpen() const { return window_ && window_->isVisible(); }
bool PresetEditor::isEdited() const { return window_ && window_->isWindowModified(); }
bool PresetEditor::allFirst() const { return allFirst_ && allFirst_->isChecked(); }

void PresetEditor::build() {
  window_ = std::make_unique<PresetEditorWindow>(*this);
  window_->resize(760, 420);
  auto* layout = new QVBoxLayout(window_.get());
  auto* header = new QHBoxLayout();
  icon_ = new QLabel(window_.get());
  icon_->setFixedSize(32, 32);
  name_ = new QLabel(window_.get());
  header->addWidget(icon_);
  header->addWidget(name_, 1);
  layout->addLayout(header);
  table_ = new PresetEditorTable(*this, window_.get());
  model2_ = new PresetEditorModel(*this, table_);
  table_->setModel(model2_);
  // Each column as wide as what it shows, the title taking the rest: the ten columns fit the
  // window without scrolling sideways.
  QHeaderView* columns = table_->horizontalHeader();
  columns->setStretchLastSection(false);
  columns->setMinimumSectionSize(24);
  for (int c = 0; c < kEditorColumnCount; ++c)
    columns->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  table_->setMyDelegate(std::shared_ptr<ui::MyTableViewDelegate>(table_, [](ui::MyTableViewDelegate*) {}));
  // The rows' area is a window of its own: the drop position is then read from outside too.
  table_->viewport()->setAttribute(Qt::WA_DontCreateNativeAncestors);
  table_->viewport()->setAttribute(Qt::WA_NativeWindow);
  layout->addWidget(table_, 1);
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, table_,
                   [this] { updateButtons(); });
  QObject::connect(table_, &QAbstractItemView::doubleClicked, table_, [this](const QModelIndex& index) {
    if (!index.isValid() || index.column() == kHideColumn) return;
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= rows_.size() || isPresetEditorDivider(rows_[row])) return;
    selectRows({row});
    editWindowOperationPresetItem();
  });

  auto* buttons = new QHBoxLayout();
  auto* add = new QPushButton(editorText(texts::kEditorAdd), window_.get());
  remove_ = new QPushButton(editorText(texts::kEditorRemove), window_.get());
  separator_ = new QPushButton(editorText(texts::kEditorSeparator), window_.get());
  edit_ = new QPushButton(editorText(texts::kEditorEdit), window_.get());
  allFirst_ = new QCheckBox(editorText(texts::kEditorAllFirst), window_.get());
  ok_ = new QPushButton(editorText(texts::kOK), window_.get());
  for (QWidget* w : std::initializer_list<QWidget*>{add, remove_, separator_, edit_}) buttons->addWidget(w);
  buttons->addSpacing(12);
  buttons->addWidget(allFirst_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  QObject::connect(add, &QPushButton::clicked, table_, [this] { addEditWindowOperationPresetItem(); });
  QObject::connect(remove_, &QPushButton::clicked, table_, [this] { removeEditWindowOperationPresetItem(); });
  QObject::connect(separator_, &QPushButton::clicked, table_,
                   [this] { insertSeparatorEditWindowOperationPresetItem(); });
  QObject::connect(edit_, &QPushButton::clicked, table_, [this] { editWindowOperationPresetItem(); });
  QObject::connect(allFirst_, &QCheckBox::clicked, table_,
                   [this](bool on) { changeEditWindowOperationPresetAllOrderUp(on); });
  QObject::connect(ok_, &QPushButton::clicked, table_, [this] { pushOKEditWindowOperationPresetItem(); });
  auto* undoKey = new QShortcut(QKeySequence::Undo, window_.get());
  QObject::connect(undoKey, &QShortcut::activated, table_, [this] {
    if (undo_.canUndo()) undo_.undo();
    else platform::uiServices().beep();
  });
  auto* redoKey = new QShortcut(QKeySequence::Redo, window_.get());
  QObject::connect(redoKey, &QShortcut::activated, table_, [this] {
    if (undo_.canRedo()) undo_.redo();
    else platform::uiServices().beep();
  });
  auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
  deleteKey->setContext(Qt::WidgetShortcut);
  QObject::connect(deleteKey, &QShortcut::activated, table_, [this] { removeEditWindowOperationPresetItem(); });

  sheet_ = new PresetItemSheet(window_.get());
  sheet_->finished = [this](bool ok) { closeWindowOperationPresetItemWindow(ok); };
  sheet_->canRecord = [this](std::int32_t keyCode, platform::ModifierFlags flags) {
    return presets_.windowOperationPresetItemHotKeyShouldRecord(keyCode, flags);
  };
  // The engine's checks come first: the hint while recording, and a combination another preset
  // for all applications holds refused with the in-use popover that offers to take it.
  sheet_->setRecorderChecks(engine_.windowOperationPresetItemHotKeyChecks(sheet_->recorder()));
  engine_.outlets.windowOperationPresetItemEditTextField = sheet_->editLabel();
  // The sheet's hot-key switch and the engine's flag, which the popover's offer sets, in step.
  QObject::connect(sheet_->shortcutCheckBox(), &QCheckBox::toggled, table_,
                   [this](bool on) { engine_.setWindowOperationPresetItemShortCutFlag(on); });
  // Ticked by the user: the key is asked for at once, or the one the recorder holds is checked.
  QObject::connect(sheet_->shortcutCheckBox(), &QCheckBox::clicked, table_,
                   [this] { engine_.enableWindowOperationPresetItemShortCut(); });
  QObject::connect(&engine_.propertySignals(),
                   &WindowOperationPropertySignals::windowOperationPresetItemShortCutFlagChanged, table_,
                   [this](bool on) { sheet_->shortcutCheckBox()->setChecked(on); });
  sheet_->windowTitle = [this] { return windowTitleForTarget(); };
  sheet_->previewEndedByResignKey = [this] { presets_.closeWindowOperationPresetPreviewPanel(); };
  sheet_->parameterView()->didChangeParameters = [this](const Rect& frame, int state) {
    // The preview stands above the editor: it leaves the editor and the sheet readable.
    std::vector<QRect> keepClear;
    for (const QWidget* w : {static_cast<const QWidget*>(window_.get()), static_cast<const QWidget*>(sheet_)})
      if (w && w->isVisible()) keepClear.push_back(ui::frameGeometryNow(*w));
    presets_.didChangeParametersInWOCustomizePresetView(
        frame, static_cast<int>(sheet_->parameterView()->parameters().transformType), state, previewAboveLevel_,
        keepClear);
  };
  sheetWindow_ = std::make_unique<PresetItemSheetWindow>(*sheet_, *window_);
  window_->setSheet(sheetWindow_.get());
  engine_.windowOperationPresetItemWindow = sheetWindow_.get();
  engine_.setEditWindowOperationPresetItemPanel(window_.get());
  engine_.editWindowOperationPresetItemArrayController = this;
}

void PresetEditor::openAfterAlert() {
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kAlertCheckInterval, [this, alive] {
    if (!alive.lock()) return;
    if (QApplication::activeModalWidget()) return openAfterAlert();
    waitingForAlert_ = false;
    editWindowOperationPreset(requestAfterAlert_);
  });
}

void PresetEditor::editWindowOperationPreset(const PlistDictionary& request) {
  if (!window_) build();
  if (isOpen()) {
    platform::workspace().activate(model_.orvanPID.load(), false);
    window_->makeKeyWindow();
    return;
  }
  // An alert waiting for its answer (one at start-up) holds every other window of the program:
  // the editor would open beneath it, unusable, and the alert lost its drawing over it. The editor
  // opens once the alert is answered.
  if (QApplication::activeModalWidget()) {
    requestAfterAlert_ = request;
    if (waitingForAlert_) return;
    waitingForAlert_ = true;
    qCInfo(lcWindowOperation) << "the preset editor opens once the alert that waits for an answer is answered";
    openAfterAlert();
    return;
  }
  const auto sender = request.find("sender");
  const bool fromPreferences = sender != request.end() && sender->second.kind() == PlistValue::Kind::String &&
                               sender->second.toString() == "ZentilePreferences";
  std::optional<platform::RunningApplication> app;
  if (fromPreferences) {
    const auto rectOf = [&](const char* key) -> std::optional<platform::Rect> {
      const auto it = request.find(key);
      auto r = it == request.end() ? std::nullopt : rectFromValue(it->second);
      if (r && (!(r->size.width > 0) || !(r->size.height > 0))) return std::nullopt;
      return r;
    };
    const auto screen = rectOf("windowScreenRect"), visible = rectOf("windowVisibleScreenRect"),
               frame = rectOf("windowRect");
    const auto id = request.find("windowScreenID");
    if (!screen || !visible || !frame || id == request.end() || id->second.toInt() < 1) {
      target_.reset();
      platform::uiServices().beep();
      return;
    }
    OperationWindowRecord record;
    // The settings application gives the display's rectangles in screen coordinates (as the
    // bridge checks them) and its window in accessibility coordinates; a record holds all three in
    // the latter, as the engine's own records do.
    record.windowScreenRect = MyMethod::convertRectFlipped(*screen);
    record.windowVisibleScreenRect = MyMethod::convertRectFlipped(*visible);
    record.windowRect = *frame;
    record.windowScreenID = static_cast<std::int32_t>(id->second.toInt());
    record.isResizable = true;
    record.isSeparateSpaces = MyMethod::isSeparateSpaces();
    record.screenListArray =
        screenListArray(platform::screens().screens(), record.isSeparateSpaces, model_, std::nullopt);
    target_ = std::move(record);
    bundleIdentifier_.clear();
    windowTitle_.clear();
    platform::workspace().activate(model_.orvanPID.load(), false);
  } else {
    target_ = presets_.target();
    if (!target_) {
      platform::uiServices().beep();
      return;
    }
    bundleIdentifier_.clear();
    if (const auto& dict = engine_.windowOperationPresetWindowDict) {
      const auto b = dict->find("bundleIdentifier");
      if (b != dict->end() && b->second.kind() == PlistValue::Kind::String) bundleIdentifier_ = b->second.toString();
    }
    app = platform::workspace().runningApplication(target_->pid);
    if (!app || bundleIdentifier_.empty()) {
      platform::uiServices().beep();
      return;
    }
    windowTitle_.clear();
  }
  allAppFlag_ = fromPreferences;
  // Above the tweak overlay when it is up, else at the level of a modal panel.
  engine_.runningEditWindowOperationPresetItemTweak = engine_.windowOperationTweakPanelVisible();
  int level = kEditorLevel;
  previewAboveLevel_.reset();
  if (engine_.runningEditWindowOperationPresetItemTweak && engine_.tweakOverlay) {
    if (core::OwnWindow* panel = engine_.tweakOverlay->windowOperationTweakPanel()) {
      level = panel->level() + kEditorAboveTweak;
      previewAboveLevel_ = panel->level();
    }
  }
  window_->setLevel(level);

  rowCounter_ = 0;
  undoViewState_ = {};
  recordedRows_.clear();
  rows_.clear();
  allFirst_->setChecked(preferences_.store().boolForKey(kAllOrderUpKey));
  // The presets' own keys stay off while their combinations are being edited.
  presets_.unregisterWindowOperationPresetHotKeys();

  const int gridWidth = static_cast<int>(preferences_.store().integerForKey("WindowOperationTweakGridWidth"));
  const int gridHeight = static_cast<int>(preferences_.store().integerForKey("WindowOperationTweakGridHeight"));
  const PlistDictionary& presets = model_.windowOperationPresetDict();
  const auto append = [&](const PlistArray* items, bool all) {
    if (!items) return;
    for (const PlistValue& element : *items) {
      if (element.kind() != PlistValue::Kind::Dictionary) continue;
      if (auto row = presetEditorRowFromElement(element.toDictionary(), all, rowCounter_ + 1, gridWidth, gridHeight)) {
        ++rowCounter_;
        rows_.push_back(std::move(*row));
      }
    }
  };
  append(PresetStore::allItems(presets), true);
  if (!allAppFlag_) append(PresetStore::applicationItems(presets, bundleIdentifier_), false);

  QIcon appIcon;
  if (app) {
    const QImage image =
        platform::workspace().iconForFile(app->bundlePath.empty() ? app->executablePath : app->bundlePath);
    if (!image.isNull()) appIcon = QIcon(QPixmap::fromImage(image));
    applicationName_ = !app->localizedName.empty() ? app->localizedName : bundleIdentifier_;
  } else {
    applicationName_ = core::localizedString(texts::kEditorAllApplications);
  }
  model2_->setApplicationIcon(appIcon);
  reorder();
  model2_->refresh();
  recordedRows_ = rows_;
  recordedAllFirst_ = allFirst();
  if (!rows_.empty()) table_->scrollToTop();
  updateButtons();

  const QString name = QString::fromStdString(applicationName_);
  window_->setWindowTitle(QString::fromStdString(core::localizedFormat(texts::kEditorTitleFormat, {applicationName_})) +
                          QStringLiteral("[*]"));
  name_->setText(name);
  QPixmap iconPixmap;
  if (app) iconPixmap = appIcon.pixmap(32, 32);
  else if (const QImage all = core::imageNamed("WindowOperationAllIconTemplate", 2); !all.isNull())
    iconPixmap = QPixmap::fromImage(all).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  icon_->setPixmap(iconPixmap);
  closeAlert_.clear();
  undo_.removeAll();
  setEdited(false);
  placeWindow();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void PresetEditor::placeWindow() {
  if (!target_) return;
  const platform::Rect& v = target_->windowVisibleScreenRect;
  const QSize size = window_->frameGeometry().size().isValid() ? window_->size() : QSize(760, 420);
  // Centred across, a third of the free height above it.
  const double x = std::floor(v.minX() + v.size.width / 2 - size.width() / 2.0);
  const double y = std::ceil(v.minY() + (v.size.height - size.height()) / 3.0);
  window_->move(static_cast<int>(x), static_cast<int>(y));
}

void PresetEditor::reorder() { reorderPresetEditorRows(rows_, allFirst()); }

std::vector<std::size_t> PresetEditor::selectedRows() const {
  std::vector<std::size_t> rows;
  if (!table_ || !table_->selectionModel()) return rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < rows_.size())
      rows.push_back(static_cast<std::size_t>(index.row()));
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<std::size_t> PresetEditor::selectionIndex() const {
  // The recorder's checks skip the row being edited, which is the selected one; a new preset has none.
  if (!sheet_ || !sheet_->isVisible() || !sheet_->editing()) return std::nullopt;
  const auto rows = selectedRows();
  return rows.size() == 1 ? std::optional(rows.front()) : std::nullopt;
}

void PresetEditor::selectRows(const std::vector<std::size_t>& rows) {
  if (!table_) return;
  QItemSelection selection;
  for (std::size_t r : rows) {
    if (r >= rows_.size() || isPresetEditorDivider(rows_[r])) continue;
    const int row = static_cast<int>(r);
    selection.select(model2_->index(row, 0), model2_->index(row, kEditorColumnCount - 1));
  }
  table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (!rows.empty() && rows.front() < rows_.size())
    table_->selectionModel()->setCurrentIndex(model2_->index(static_cast<int>(rows.front()), 0),
                                              QItemSelectionModel::NoUpdate);
}

void PresetEditor::updateButtons() {
  if (!remove_) return;
  const auto rows = selectedRows();
  remove_->setEnabled(!rows.empty());
  separator_->setEnabled(rows.size() == 1 && !isPresetEditorDivider(rows_[rows.front()]));
  edit_->setEnabled(rows.size() == 1 && presetEditorRowHasTitle(rows_[rows.front()]));
}

PresetEditor::ViewState PresetEditor::currentViewState() const {
  ViewState state;
  state.selection = selectedRows();
  if (table_) state.scroll = table_->verticalScrollBar()->value();
  return state;
}

void PresetEditor::restoreViewState(const ViewState& state) {
  selectRows(state.selection);
  table_->verticalScrollBar()->setValue(state.scroll);
}

void PresetEditor::storeViewState() {
  undoViewState_ = currentViewState();
  selectedIDs_.clear();
  for (std::size_t i : undoViewState_.selection) {
    const auto id = rows_[i].find("id");
    if (id != rows_[i].end()) selectedIDs_.push_back(id->second.toInt());
  }
}

// After the rows changed: the table shows them, and the rows selected before stay selected.
void PresetEditor::rowsChanged() {
  model2_->refresh();
  std::vector<std::size_t> still;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto id = rows_[i].find("id");
    if (id != rows_[i].end() &&
        std::find(selectedIDs_.begin(), selectedIDs_.end(), id->second.toInt()) != selectedIDs_.end())
      still.push_back(i);
  }
  selectRows(still);
}

void PresetEditor::scrollToSelection() {
  const auto rows = selectedRows();
  if (!rows.empty()) table_->scrollTo(model2_->index(static_cast<int>(rows.front()), 0));
}

void PresetEditor::scrollToRow(std::size_t row) { table_->scrollTo(model2_->index(static_cast<int>(row), 0)); }

int PresetEditor::tableScroll() const { return table_->verticalScrollBar()->value(); }

void PresetEditor::setTableScroll(int scroll) { table_->verticalScrollBar()->setValue(scroll); }

void PresetEditor::setEdited(bool edited) {
  if (window_) window_->setWindowModified(edited);
}

void PresetEditor::recordUndoState() {
  if (rows_ == recordedRows_ && allFirst() == recordedAllFirst_) return;
  const PresetEditorRows before = recordedRows_;
  const bool beforeAllFirst = recordedAllFirst_;
  const ViewState view = undoViewState_;
  std::weak_ptr<bool> alive = alive_;
  undo_.registerUndo("", [this, alive, before, beforeAllFirst, view] {
    if (alive.lock()) undoRows(before, beforeAllFirst, view);
  });
  recordedRows_ = rows_;
  recordedAllFirst_ = allFirst();
}

void PresetEditor::undoRows(const PresetEditorRows& rows, bool allFirstState, const ViewState& state) {
  storeViewState();
  rows_ = rows;
  allFirst_->setChecked(allFirstState);
  reorder();
  rowsChanged();
  restoreViewState(state);
  updateButtons();
  recordUndoState();
  // The edited mark follows what is left to undo, once the undo manager has settled.
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive] {
    if (alive.lock() && isOpen()) setEdited(undo_.canUndo());
  });
}

// A recording switched other rows' keys off (or the in-use offer freed one): shown at once, and
// undone as one step. Nothing changed records nothing.
void PresetEditor::arrangedObjectsDidChange() {
  if (!isOpen() || (rows_ == recordedRows_ && allFirst() == recordedAllFirst_)) return;
  storeViewState();
  rowsChanged();
  setEdited(true);
  updateButtons();
  recordUndoState();
}

// ---- Saving and closing

void PresetEditor::pushOKEditWindowOperationPresetItem() {
  platform::SettingsStore& store = preferences_.store();
  if (bundleIdentifier_.empty() && !allAppFlag_) {
    platform::uiServices().beep();
  } else {
    const SavedPresetLists lists = savedPresetLists(rows_);
    PlistDictionary saved = model_.windowOperationPresetDict();
    if (lists.all.empty()) saved.erase(kPresetAllKey);
    else saved[kPresetAllKey] = PlistValue::array(lists.all);
    if (!bundleIdentifier_.empty()) {
      if (lists.application.empty()) saved.erase(bundleIdentifier_);
      else saved[bundleIdentifier_] = PlistValue::array(lists.application);
    }
    const std::int32_t preferencesPID = model_.orvanPreferencesPID.load();
    PresetStore::save(store, model_.windowOperationPresetDict(), saved, [preferencesPID](int number) {
      if (preferencesPID <= 0) return;
      platform::runtime().async([preferencesPID, number] {
        platform::distributedCenter().post(settings::kResetModifierFlagDoublePress, std::to_string(preferencesPID),
                                           {{"type", PlistValue::integer(number)}}, true);
      });
    });
  }
  // The order switch's default is off.
  if (!allFirst()) store.remove(kAllOrderUpKey);
  else store.set(kAllOrderUpKey, PlistValue::boolean(true));
  store.synchronize();
  setEdited(false);
  closing_ = true;
  window_->close();
  closing_ = false;
}

bool PresetEditor::windowShouldClose() {
  if (!model_.orvanLaunched || !isEdited()) return true;
  if (closeAlert_) return false;
  auto* alert = new QMessageBox(QMessageBox::Warning, window_->windowTitle().remove(QStringLiteral("[*]")),
                                editorText(texts::kSaveChanges), QMessageBox::NoButton, window_.get());
  QPushButton* save = alert->addButton(editorText(texts::kSave), QMessageBox::AcceptRole);
  alert->addButton(editorText(texts::kCancel), QMessageBox::RejectRole);
  QPushButton* discard = alert->addButton(editorText(texts::kNotSave), QMessageBox::DestructiveRole);
  alert->setDefaultButton(save);
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  closeAlert_ = alert;
  std::weak_ptr<bool> alive = alive_;
  QObject::connect(alert, &QMessageBox::buttonClicked, window_.get(),
                   [this, alive, save, discard](QAbstractButton* button) {
                     if (!alive.lock()) return;
                     closeAlert_.clear();
                     if (button == save) {
                       pushOKEditWindowOperationPresetItem();
                     } else if (button == discard) {
                       discardAndClose();
                     }
                   });
  alert->open();
  return false;
}

void PresetEditor::discardAndClose() {
  if (!window_) return;
  closeSheet();
  if (closeAlert_) closeAlert_->close();
  closeAlert_.clear();
  setEdited(false);
  closing_ = true;
  window_->close();
  closing_ = false;
}

void PresetEditor::windowDidBecomeKey() {
  if (!model_.orvanLaunched || !window_) return;
  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  if (keyPanel && keyPanel->isVisible() && !model_.runningShowPopupContextMenu) keyPanel->close();
  if (!model_.runningOpenWindowList && !model_.runningHotKeyCycleWindows && engine_.shell())
    engine_.shell()->ownWindows.orvanWindowDidBecomeKey(window_.get());
}

void PresetEditor::windowWillClose() {
  if (!model_.orvanLaunched) return;
  closeSheet();
  closeAlert_.clear();
  undoViewState_ = {};
  recordedRows_.clear();
  rows_.clear();
  model2_->refresh();
  undo_.removeAll();
  engine_.runningEditWindowOperationPresetItemTweak = false;
  window_->setLevel(kEditorLevel);
  presets_.updateWindowOperationPresetHotKeyList();
  // The shell forgets the window's entry and gives the focus on.
  if (engine_.shell()) engine_.shell()->windowOperation.windowOperationControllerWindowWillClose(window_.get());
}

std::string PresetEditor::windowTitleForTarget() {
  if (!windowTitle_.empty()) return windowTitle_;
  if (target_ && target_->windowID >= 1) {
    PlistValue title;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(target_->windowID),
                                                    "kCGSWindowTitle", title) == platform::CGError::Success &&
        title.kind() == PlistValue::Kind::String)
      windowTitle_ = title.toString();
  }
  if (windowTitle_.empty()) windowTitle_ = applicationName_;
  return windowTitle_;
}

}  // namespace WindowOperation
