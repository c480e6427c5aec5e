// workflow_input_controller.cpp: see workflow_input_controller.h.
#include "features/app_tools/workflow/workflow_input_controller.h"

#include <QAction>
#include <QDataStream>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/services/feature_callbacks.h"
#include "app/services/script_runs.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/app_tools/app_identifiers.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/app_tools/panels/app_tool_dialog.h"
#include "features/app_tools/panels/button_popup_location.h"
#include "features/app_tools/panels/table_zoom.h"
#include "features/app_tools/workflow/drag_and_drop_view.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"
#include "ui/panel_own_window.h"

namespace app_tools {

namespace {

constexpr const char* kRowMoveType = "WorkflowInputListTableViewDataType";
constexpr const char* kListIdentifier = "WorkflowInputListView";
constexpr const char* kExecuteAfterAddingKey = "WorkflowInputOptionExecuteAfterAdding";
constexpr double kAfterAddingDelay = 0.1;

QString workflowText(const std::string& s) { return QString::fromStdString(s); }

// The row-move payload: the list's identifier, then the dragged rows.
QByteArray rowMovePayload(const std::set<int>& rows) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << QString(kListIdentifier) << static_cast<qint32>(rows.size());
  for (int r : rows) out << static_cast<qint32>(r);
  return bytes;
}

bool readRowMovePayload(const QByteArray& bytes, std::set<int>& rows) {
  QDataStream in(bytes);
  QString identifier;
  qint32 count = 0;
  in >> identifier >> count;
  if (in.status() != QDataStream::Ok || identifier != kListIdentifier || count < 0 || count > 100000) return false;
  for (qint32 i = 0; i < count; ++i) {
    qint32 r = 0;
    in >> r;
    if (in.status() != QDataStream::Ok) return false;
    rows.insert(r);
  }
  return true;
}

// The list: its rows move by dragging within it, and files and text dropped on it are added.
class WorkflowInputListView : public QTableWidget {
 public:
  std::function<bool(const QMimeData&, int)> dropData;
  std::function<void(const std::set<int>&, int)> moveRows;

  explicit WorkflowInputListView(QWidget* parent) : QTableWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
  }

 protected:
  QStringList mimeTypes() const override { return {kRowMoveType, "text/uri-list", "text/plain"}; }
  QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override {
    std::set<int> rows;
    for (const QTableWidgetItem* i : items) rows.insert(i->row());
    auto* data = new QMimeData;
    data->setData(kRowMoveType, rowMovePayload(rows));
    return data;
  }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override {
    QTableWidget::dragMoveEvent(event);
    event->setDropAction(event->mimeData()->hasFormat(kRowMoveType) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
  }
  void dropEvent(QDropEvent* event) override {
    const QMimeData* data = event->mimeData();
    int row = rowAt(event->position().toPoint().y());
    if (row < 0) row = rowCount();
    else if (event->position().y() > visualRect(model()->index(row, 0)).center().y()) ++row;
    if (data->hasFormat(kRowMoveType)) {
      std::set<int> rows;
      if (!readRowMovePayload(data->data(kRowMoveType), rows)) return event->ignore();
      if (moveRows) moveRows(rows, row);
      event->setDropAction(Qt::MoveAction);
      event->accept();
      return;
    }
    if (dropData && dropData(*data, row)) {
      event->setDropAction(Qt::CopyAction);
      event->accept();
    } else {
      event->ignore();
    }
  }
};

}  // namespace

// The panel as Zentile's own window; its closing, by any path, is the controller's clean-up.
// Its frame is flipped by the primary display's height as the platform reads it.
class WorkflowInputPanelWindow : public ui::WidgetOwnWindow {
 public:
  WorkflowInputPanelWindow() : WidgetOwnWindow(nullptr, 3) { setWidget(dialog); }
  AppToolDialog dialog;

  platform::Rect frame() const override { return MyMethod::convertRectFlipped(qtFrame()); }
  std::string title() const override { return dialog.windowTitle().toStdString(); }
};

WorkflowInputController::WorkflowInputController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences) {}

WorkflowInputController::~WorkflowInputController() = default;

void WorkflowInputController::awakeFromOrvan() { makePanel(); }

core::OwnWindow* WorkflowInputController::workflowInputPanel() const { return panel_.get(); }

void WorkflowInputController::makePanel() {
  if (panel_) return;
  panel_ = std::make_unique<WorkflowInputPanelWindow>();
  QDialog& dialog = panel_->dialog;
  // It floats above ordinary windows.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  panel_->dialog.willClose = [this] { windowWillClose(); };
  dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  panel_->dialog.zoomed = [this] { zoom(zoomDefaultFrame(panel_->dialog)); };
  // Becoming key closes the key panel, unless a context menu still tracks from it.
  panel_->dialog.changed = [this](QEvent::Type type, bool) {
    if (type != QEvent::ActivationChange || !panel_->dialog.isActiveWindow() || !model_.orvanLaunched) return;
    if (core::KeyPanel* key = model_.orvanKeyPanel(); key && key->isVisible() && !model_.runningShowPopupContextMenu)
      key->close();
  };
  auto* layout = new QVBoxLayout(&dialog);
  faces_ = new QStackedLayout;
  dropView_ = new DragAndDropView(&dialog);
  dropView_->performDragOperation = [this](const QMimeData& data) { return acceptDrop(data, -1); };
  auto* list = new WorkflowInputListView(&dialog);
  list_ = list;
  list->dropData = [this](const QMimeData& data, int row) { return acceptDrop(data, row); };
  list->moveRows = [this](const std::set<int>& rows, int row) { moveRows(rows, row); };
  list_->setColumnCount(2);
  list_->horizontalHeader()->hide();
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(list_, &QTableWidget::itemSelectionChanged,
                   [this] { remove_->setEnabled(!list_->selectionModel()->selectedRows().empty()); });
  faces_->addWidget(dropView_);
  faces_->addWidget(list_);
  layout->addLayout(faces_);
  auto* buttons = new QHBoxLayout;
  option_ = new QToolButton(&dialog);
  option_->setText(QStringLiteral("⚙"));
  auto* menu = new QMenu(option_);
  executeAfterAdding_ = menu->addAction(workflowText(core::localizedString(texts::kExecuteAfterAdding)));
  executeAfterAdding_->setCheckable(true);
  // The item always shows the setting, and choosing it toggles the setting.
  QObject::connect(menu, &QMenu::aboutToShow, [this] {
    executeAfterAdding_->setChecked(preferences_.store().boolForKey(kExecuteAfterAddingKey));
  });
  QObject::connect(executeAfterAdding_, &QAction::toggled, [this](bool on) {
    preferences_.store().set(kExecuteAfterAddingKey, platform::PlistValue::boolean(on));
  });
  // It opens on the press, just below the button, or above it when it would pass the screen's bottom.
  QObject::connect(option_, &QToolButton::pressed, [this, menu] {
    const platform::Point at = popUpMenuTopLeft(*option_, *menu, PopUpNearButton{2, 2, 6, 0});
    menu->exec(QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
    option_->setDown(false);
  });
  add_ = new QPushButton(workflowText(core::localizedString(texts::kAddString)), &dialog);
  remove_ = new QPushButton(workflowText(core::localizedString(texts::kRemoveString)), &dialog);
  run_ = new QPushButton(workflowText(core::localizedString(texts::kRunString)), &dialog);
  run_->setDefault(true);
  add_->setAutoDefault(false);
  remove_->setAutoDefault(false);
  buttons->addWidget(option_);
  buttons->addStretch(1);
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addWidget(run_);
  layout->addLayout(buttons);
  QObject::connect(add_, &QPushButton::clicked, [this] { addInput(); });
  QObject::connect(remove_, &QPushButton::clicked, [this] { removeInput(); });
  QObject::connect(run_, &QPushButton::clicked, [this] { executeWorkflow(); });
  dialog.resize(360, 300);
  dialog.setMinimumSize(dialog.size());
}

platform::Rect WorkflowInputController::standardFrame(const platform::Rect& defaultFrame) const {
  if (!panel_ || !model_.orvanLaunched) return defaultFrame;
  const QDialog& dialog = panel_->dialog;
  if (!listShows())
    return minimumZoomFrame(zoomWindowFrame(dialog), defaultFrame, zoomMinimumContent(dialog),
                            zoomTitleBarHeight(dialog));
  TableZoomInput in = measureTableZoom(dialog, *list_, 1, 25);
  in.defaultFrame = defaultFrame;
  return tableZoomFrame(in);
}

void WorkflowInputController::zoom(const platform::Rect& defaultFrame) {
  if (panel_) zoomWindow(panel_->dialog, standardFrame(defaultFrame), userFrame_);
}

QDialog* WorkflowInputController::panelDialog() const { return panel_ ? &panel_->dialog : nullptr; }

std::string WorkflowInputController::panelTitle() const {
  return panel_ ? panel_->dialog.windowTitle().toStdString() : std::string();
}

bool WorkflowInputController::listShows() const { return faces_ && faces_->currentWidget() == list_; }

void WorkflowInputController::showList(bool list) {
  if (!faces_) return;
  faces_->setCurrentWidget(list ? static_cast<QWidget*>(list_) : static_cast<QWidget*>(dropView_));
}

void WorkflowInputController::openWorkflowInputPanel(const std::string& workflowPath) {
  makePanel();
  workflowURL_ = workflowPath;
  QDialog& dialog = panel_->dialog;
  // The screen under the pointer (closed bounds), else one just beside it, else the main one.
  const platform::Point pointer = MyMethod::convertPointFlipped(platform::events().pointerLocation());
  std::optional<platform::Rect> visible;
  const auto screens = platform::screens().screens();
  for (const auto& s : screens)
    if (!visible && MyMethod::pointInRectInclusive(s.frame, pointer) && s.visibleFrame.size.width > 0)
      visible = s.visibleFrame;
  for (const auto& s : screens) {
    const platform::Rect grown(s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2,
                               s.frame.size.height + 2);
    if (!visible && MyMethod::pointInRectInclusive(grown, pointer)) visible = s.visibleFrame;
  }
  if (!visible) {
    const auto main = platform::screens().mainScreen();
    visible = main ? main->visibleFrame : platform::Rect{};
  }
  const platform::Size size{double(dialog.width()), double(dialog.height())};
  const platform::Point origin = workflowInputPanelOrigin(pointer, size, *visible);
  showList(false);
  dropView_->resetDragAndDropView();
  const std::string name = nameWithoutExtension(platform::workspace().displayNameAtPath(workflowPath));
  dialog.setWindowTitle(workflowText(core::localizedFormat(texts::kWorkflowTitleFormat, {name})));
  const platform::Rect topLeft =
      MyMethod::convertRectFlipped(platform::Rect{origin.x, origin.y, size.width, size.height});
  dialog.move(static_cast<int>(topLeft.origin.x), static_cast<int>(topLeft.origin.y));
  userFrame_.reset();
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

std::vector<WorkflowInputItem> WorkflowInputController::itemsFromData(const QMimeData& data) const {
  std::vector<WorkflowInputItem> out;
  auto& workspace = platform::workspace();
  if (data.hasUrls()) {
    std::vector<std::string> paths, names;
    for (const QUrl& url : data.urls()) {
      if (url.isLocalFile()) {
        paths.push_back(url.toLocalFile().toStdString());
        names.push_back(workspace.displayNameAtPath(paths.back()));
      } else {
        // Another kind of address travels as the text it reads.
        out.push_back(textItem(url.toString().toStdString()));
      }
    }
    std::vector<WorkflowInputItem> files = newFileItems(items_, paths, names);
    out.insert(out.begin(), files.begin(), files.end());
  } else if (data.hasText()) {
    out.push_back(textItem(data.text().toStdString()));
  }
  return out;
}

bool WorkflowInputController::acceptDrop(const QMimeData& data, int row) {
  std::vector<WorkflowInputItem> added = itemsFromData(data);
  if (added.empty()) return false;
  const bool onTarget = row < 0;
  insertItems(std::move(added), onTarget ? static_cast<int>(items_.size()) : row);
  std::weak_ptr<int> alive = alive_;
  if (onTarget) {
    platform::runtime().after(kAfterAddingDelay, [this, alive] {
      if (alive.expired()) return;
      if (preferences_.store().boolForKey(kExecuteAfterAddingKey)) executeWorkflow();
      else showList(true);
    });
  } else {
    runAfterAddingLater();
  }
  return true;
}

void WorkflowInputController::insertItems(std::vector<WorkflowInputItem> items, int at) {
  at = std::max(0, std::min(at, static_cast<int>(items_.size())));
  items_.insert(items_.begin() + at, items.begin(), items.end());
  reorderInputList();
  if (at + static_cast<int>(items.size()) - 1 >= 0 && list_->rowCount() > 0)
    list_->scrollToItem(list_->item(std::min(list_->rowCount() - 1, at + static_cast<int>(items.size()) - 1), 0));
}

void WorkflowInputController::runAfterAddingLater() {
  if (!preferences_.store().boolForKey(kExecuteAfterAddingKey) || runScheduled_) return;
  // One run for one addition, however many rows it brought.
  runScheduled_ = true;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(kAfterAddingDelay, [this, alive] {
    if (alive.expired()) return;
    runScheduled_ = false;
    executeWorkflow();
  });
}

void WorkflowInputController::addInput() {
  platform::OpenPanelRequest request;
  request.prompt = core::localizedString(texts::kAddString);
  request.canChooseFiles = true;
  request.canChooseDirectories = true;
  request.allowsMultipleSelection = true;
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen) return;
  std::vector<std::string> names;
  for (const auto& p : *chosen) names.push_back(platform::workspace().displayNameAtPath(p));
  std::vector<WorkflowInputItem> added = newFileItems(items_, *chosen, names);
  if (added.empty()) return;
  const auto selected = list_->selectionModel()->selectedRows();
  int at = static_cast<int>(items_.size());
  if (!selected.empty()) {
    at = selected.front().row();
    for (const auto& i : selected) at = std::min(at, i.row());
  }
  insertItems(std::move(added), at);
  showList(true);
  runAfterAddingLater();
}

void WorkflowInputController::moveRows(const std::set<int>& rows, int row) {
  if (rows.empty()) return;
  std::set<int> valid;
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(items_.size())) valid.insert(r);
  const int first = moveWorkflowInputRows(items_, valid, row);
  reorderInputList();
  list_->clearSelection();
  for (int i = 0; i < static_cast<int>(valid.size()); ++i) list_->selectRow(first + i);
}

void WorkflowInputController::removeInput() {
  const auto selected = list_->selectionModel()->selectedRows();
  if (selected.empty()) return;
  std::set<int> rows;
  for (const auto& i : selected) rows.insert(i.row());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < static_cast<int>(items_.size())) items_.erase(items_.begin() + *it);
  reorderInputList();
  list_->clearSelection();
}

void WorkflowInputController::reorderInputList() {
  list_->setRowCount(static_cast<int>(items_.size()));
  auto& workspace = platform::workspace();
  for (int r = 0; r < static_cast<int>(items_.size()); ++r) {
    const WorkflowInputItem& item = items_[std::size_t(r)];
    auto* index = new QTableWidgetItem(QString::number(r + 1));
    index->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    auto* name = new QTableWidgetItem(workflowText(item.name.substr(0, item.name.find('\n'))));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    if (!item.tooltip.empty()) name->setToolTip(workflowText(item.tooltip));
    if (item.isFile) {
      const QImage icon = workspace.iconForFile(item.object);
      if (!icon.isNull()) name->setIcon(QIcon(QPixmap::fromImage(icon.scaled(16, 16, Qt::KeepAspectRatio))));
    }
    list_->setItem(r, 0, index);
    list_->setItem(r, 1, name);
  }
  remove_->setEnabled(!list_->selectionModel()->selectedRows().empty());
}

void WorkflowInputController::executeWorkflow() {
  std::vector<std::string> inputs;
  for (const auto& item : items_)
    if (!item.object.empty()) inputs.push_back(item.object);
  if (!workflowURL_.empty()) {
    if (shell_) shell_->scriptRuns.workflowInputControllerExecuteWorkflow(workflowURL_, inputs);
  } else {
    platform::uiServices().beep();
  }
  if (panel_ && panel_->isVisible()) panel_->close();
}

void WorkflowInputController::windowWillClose() {
  if (!model_.orvanLaunched) return;
  items_.clear();
  reorderInputList();
  workflowURL_.clear();
  if (shell_) shell_->workflowInput.workflowInputControllerWindowWillClose(panel_.get());
}

}  // namespace app_tools
