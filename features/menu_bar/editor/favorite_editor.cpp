#include "features/menu_bar/editor/favorite_editor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/services/feature_callbacks.h"
#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/bundle_resources.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/menu_bar/editor/item_sheet.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/key_display_notation.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/panel_own_window.h"
#include "ui/screen_rects.h"

namespace menu_bar {

namespace {

QString editorQs(const std::string& s) { return QString::fromStdString(s); }
QString editorText(const core::TextKey& key) { return editorQs(core::localizedString(key)); }

// Hears the dialog's close request and its becoming active.
class EditorDialog : public QDialog {
 public:
  std::function<bool()> shouldClose;
  std::function<void()> willClose, becameKey;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (shouldClose && !shouldClose()) {
      event->ignore();
      return;
    }
    if (isVisible() && willClose) willClose();
    inClose_ = true;
    QDialog::closeEvent(event);
    inClose_ = false;
  }
  // Escape asks as the title bar's button does.
  void reject() override {
    if (inClose_) QDialog::reject();
    else close();
  }
  void changeEvent(QEvent* event) override {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && becameKey) becameKey();
  }

 private:
  bool inClose_ = false;
};

}  // namespace

class FavoriteEditor::Panel : public ui::WidgetOwnWindow {
 public:
  Panel() : WidgetOwnWindow(nullptr, 8, MakeKey::RaiseAndActivate), dialog(new EditorDialog) { setWidget(*dialog); }
  std::unique_ptr<EditorDialog> dialog;
  std::string title() const override { return dialog->windowTitle().toStdString(); }
  core::OwnWindow* attachedSheet() const override { return sheet; }
  core::OwnWindow* sheet = nullptr;
};

// The list's drops: rows of this list only (a drag from elsewhere is refused), moved in the
// editor's model rather than by the table's own item moving.
class FavoriteEditor::RowDropFilter : public QObject {
 public:
  explicit RowDropFilter(FavoriteEditor& editor) : editor_(editor) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->source() == editor_.table()) {
          e->acceptProposedAction();
        } else {
          e->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (editor_.acceptDrop(e->source(), e->position().toPoint())) {
          // The rows are moved already: the table must not remove the dragged originals.
          e->setDropAction(Qt::CopyAction);
          e->accept();
        } else {
          e->ignore();
        }
        return true;
      }
      default: return false;
    }
  }

 private:
  FavoriteEditor& editor_;
};

FavoriteEditor::FavoriteEditor(FavoriteEditorHost& host) : host_(host), panel_(new Panel) {
  EditorDialog* dialog = panel_->dialog.get();
  dialog->setObjectName(QStringLiteral("editFavoriteMenuBarItemPanel"));
  dialog->shouldClose = [this] {
    if (closingDirectly_ || !host_.model().orvanLaunched.load()) return true;
    if (!edited_) return true;
    // Asked after the event that closes: the alert runs its own loop.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired()) requestClose();
    });
    return false;
  };
  dialog->willClose = [this] { windowWillClose(); };
  dialog->becameKey = [this] { windowDidBecomeKey(); };
  auto* layout = new QVBoxLayout(dialog);
  auto* header = new QHBoxLayout;
  icon_ = new QLabel(dialog);
  icon_->setFixedSize(32, 32);
  name_ = new QLabel(dialog);
  planB_ = new QCheckBox(editorText(texts::kPlanB), dialog);
  // Hidden: the window list's typed command sets the membership, and OK keeps it as it was when
  // the editor opened.
  planB_->hide();
  header->addWidget(icon_);
  header->addWidget(name_, 1);
  header->addWidget(planB_);
  layout->addLayout(header);
  table_ = new QTableWidget(dialog);
  table_->setColumnCount(4);
  table_->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->hide();
  table_->setColumnWidth(0, 36);
  table_->setColumnWidth(1, 28);
  table_->setShowGrid(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Rows are dragged within the list only; the drop moves them as the arrows do (one undo step).
  table_->setDragEnabled(true);
  table_->setAcceptDrops(true);
  table_->setDragDropMode(QAbstractItemView::DragDrop);
  table_->setDropIndicatorShown(true);
  dropFilter_ = std::make_unique<RowDropFilter>(*this);
  table_->viewport()->installEventFilter(dropFilter_.get());
  layout->addWidget(table_, 1);
  QObject::connect(table_, &QTableWidget::itemSelectionChanged, dialog, [this] {
    if (!filling_) updateButtons();
  });
  QObject::connect(table_, &QTableWidget::cellDoubleClicked, dialog, [this](int row, int) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    select({static_cast<std::size_t>(row)});
    editFavoriteItem(false);
  });
  QObject::connect(table_, &QTableWidget::customContextMenuRequested, dialog, [this](const QPoint& at) {
    const int row = table_->rowAt(at.y());
    if (row < 0) return;
    QMenu menu;
    QObject::connect(menu.addAction(editorText(texts::kDuplicate)), &QAction::triggered, &menu,
                     [this, row] { duplicateEditFavoriteMenuBarItem(static_cast<std::size_t>(row)); });
    menu.exec(table_->viewport()->mapToGlobal(at));
  });
  auto* buttons = new QHBoxLayout;
  add_ = new QToolButton(dialog);
  add_->setText(QStringLiteral("+"));
  add_->setToolTip(editorText(texts::kAddButton));
  remove_ = new QPushButton(QString(QChar(0x2212)), dialog);
  remove_->setToolTip(editorText(texts::kRemoveButton));
  auto* up = new QToolButton(dialog);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(dialog);
  down->setArrowType(Qt::DownArrow);
  edit_ = new QPushButton(editorText(texts::kEditButton), dialog);
  cancel_ = new QPushButton(editorText(texts::kCancel), dialog);
  ok_ = new QPushButton(editorText(texts::kOK), dialog);
  ok_->setDefault(true);
  for (QWidget* w : std::initializer_list<QWidget*>{add_, remove_, up, down, edit_}) buttons->addWidget(w);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  QObject::connect(add_, &QToolButton::clicked, dialog, [this] { addEditFavoriteMenuBarItem(); });
  QObject::connect(remove_, &QPushButton::clicked, dialog, [this] { removeEditFavoriteMenuBarItem(); });
  QObject::connect(up, &QToolButton::clicked, dialog, [this] { moveSelection(-1); });
  QObject::connect(down, &QToolButton::clicked, dialog, [this] { moveSelection(1); });
  QObject::connect(edit_, &QPushButton::clicked, dialog, [this] { editFavoriteItem(true); });
  QObject::connect(ok_, &QPushButton::clicked, dialog, [this] { pushOKEditFavoriteMenuBarItem(); });
  QObject::connect(cancel_, &QPushButton::clicked, dialog, [this] { requestClose(); });
  auto* undoKey = new QShortcut(QKeySequence::Undo, dialog);
  QObject::connect(undoKey, &QShortcut::activated, dialog, [this] { undo(); });
  auto* redoKey = new QShortcut(QKeySequence::Redo, dialog);
  QObject::connect(redoKey, &QShortcut::activated, dialog, [this] { redo(); });
  dialog->resize(520, 380);
  for (SheetKind kind : {SheetKind::MenuItem, SheetKind::SendKey, SheetKind::AppleScript, SheetKind::Workflow})
    sheets_.push_back(std::make_unique<ItemSheet>(*this, kind));
}

FavoriteEditor::~FavoriteEditor() {
  // The sheets are the dialog's children on screen; they go first.
  sheets_.clear();
}

QDialog* FavoriteEditor::dialog() const { return panel_->dialog.get(); }
core::OwnWindow* FavoriteEditor::panel() const { return panel_.get(); }
bool FavoriteEditor::isVisible() const { return panel_->isVisible(); }
void FavoriteEditor::bringForward() { panel_->makeKeyWindow(); }
const std::string& FavoriteEditor::pathSeparator() const { return host_.pathSeparator(); }
platform::SettingsStore& FavoriteEditor::settingsStore() const { return host_.preferences().store(); }

ItemSheet* FavoriteEditor::sheet(SheetKind kind) const {
  for (const auto& s : sheets_)
    if (s->kind() == kind) return s.get();
  return nullptr;
}

ItemSheet* FavoriteEditor::attachedSheet() const {
  for (const auto& s : sheets_)
    if (s->isVisible()) return s.get();
  return nullptr;
}

void FavoriteEditor::open() {
  if (isVisible()) {
    bringForward();
    return;
  }
  const auto& app = host_.menuBarApp();
  if (!app || app->bundleIdentifier.empty()) {
    platform::uiServices().beep();
    return;
  }
  bundleIdentifier_ = app->bundleIdentifier;
  rowCounter_ = 0;
  undoState_.reset();
  before_.clear();
  rows_.clear();
  const auto& dict = host_.favoriteMenuBarItemDict();
  if (const auto found = dict.find(bundleIdentifier_); found != dict.end()) {
    for (const FavoriteMenuBarItem& f : found->second)
      rows_.push_back(editRowFor(f, host_.pathSeparator(), nextRowId()));
    reorderEditFavoriteMenuBarItemList(rows_);
    before_ = rows_;
  }
  refreshTable();
  if (!rows_.empty()) table_->scrollToTop();
  updateButtons();
  const std::string name = host_.menuBarApp() ? [&] {
    std::string n = app->bundlePath.empty() ? std::string() : platform::workspace().displayNameAtPath(app->bundlePath);
    if (const auto dot = n.rfind('.'); dot != std::string::npos && dot > 0) n.erase(dot);
    return n.empty() ? app->localizedName : n;
  }()
                                                         : std::string();
  // "[*]" is where the title shows the edited mark.
  dialog()->setWindowTitle(editorQs(core::localizedFormat(texts::kEditorTitleFormat, {name})) + QStringLiteral("[*]"));
  name_->setText(editorQs(name));
  const QImage image = platform::workspace().applicationIcon(app->pid);
  icon_->setPixmap(image.isNull()
                       ? QPixmap()
                       : QPixmap::fromImage(image).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  const auto& planB = host_.menuBarItemPlanBAppListArray();
  planB_->setChecked(std::find(planB.begin(), planB.end(), bundleIdentifier_) != planB.end());
  undo_.removeAll();
  edited_ = false;
  dialog()->setWindowModified(false);
  place();
  dialog()->show();
  bringForward();
}

void FavoriteEditor::place() {
  // Centred on the main screen's visible frame, two thirds of the free height below it.
  const auto main = platform::screens().mainScreen();
  platform::Rect area = main ? main->visibleFrame : platform::Rect{};
  auto& prefs = host_.preferences();
  if (main && !prefs.FlagWindowOperationStageManagerMarginFixCenter()) {
    const double m = prefs.stageManagerMargin(main->frame);
    if (m > 0) area = platform::Rect{area.origin.x + m, area.origin.y, area.size.width - m, area.size.height};
    else if (m < 0) area.size.width += m;
  }
  const double w = dialog()->width(), h = dialog()->height();
  const double x = std::floor(area.midX() - w / 2);
  const double y = std::ceil(area.minY() + (area.height() - h) / 1.5);
  panel_->setLevel(host_.model().runningOpenWindowList.load() ? 29 : 8);
  if (area.size.width > 0) {
    const QPoint topLeft = ui::qtPointFromScreen(platform::Point{x, y + h});
    dialog()->move(topLeft);
  }
}

std::set<std::size_t> FavoriteEditor::selection() const {
  std::set<std::size_t> out;
  for (const QModelIndex& i : table_->selectionModel()->selectedRows()) out.insert(static_cast<std::size_t>(i.row()));
  return out;
}

void FavoriteEditor::select(const std::set<std::size_t>& rows) {
  filling_ = true;
  table_->clearSelection();
  for (std::size_t r : rows)
    if (r < rows_.size()) table_->selectRow(static_cast<int>(r));
  if (rows.size() > 1) {
    // selectRow in extended mode replaces; add the others.
    QItemSelection all;
    for (std::size_t r : rows)
      if (r < rows_.size())
        all.select(table_->model()->index(static_cast<int>(r), 0), table_->model()->index(static_cast<int>(r), 3));
    table_->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  filling_ = false;
  updateButtons();
}

void FavoriteEditor::refreshTable() {
  const std::set<std::size_t> kept = selection();
  filling_ = true;
  table_->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const EditFavoriteMenuBarItemRow& row = rows_[i];
    const int r = static_cast<int>(i);
    auto* index = new QTableWidgetItem(editorQs(row.index));
    auto* icon = new QTableWidgetItem;
    if (!row.icon.empty())
      if (const QImage image = core::imageNamed(row.icon, 2); !image.isNull())
        icon->setIcon(QIcon(QPixmap::fromImage(image)));
    const bool separator = row.favorite.type == static_cast<std::int64_t>(FavoriteType::Separator);
    auto* title = new QTableWidgetItem(separator ? QStringLiteral("――――――") : editorQs(row.favorite.item));
    // Keys read in this platform's names (Ctrl+A on X11), as everywhere else they are shown.
    title->setToolTip(editorQs(platform::keyNotationForDisplay(row.tooltip)));
    auto* keys = new QTableWidgetItem(editorQs(platform::keyNotationForDisplay(row.shortCut1 + row.shortCut2)));
    table_->setItem(r, 0, index);
    table_->setItem(r, 1, icon);
    table_->setItem(r, 2, title);
    table_->setItem(r, 3, keys);
  }
  filling_ = false;
  if (!kept.empty()) select(kept);
}

void FavoriteEditor::captureViewState() { undoState_ = ViewState{selection(), table_->verticalScrollBar()->value()}; }

void FavoriteEditor::markEdited() {
  edited_ = true;
  dialog()->setWindowModified(true);
}

void FavoriteEditor::updateButtons() {
  const std::set<std::size_t> selected = selection();
  remove_->setEnabled(!selected.empty());
  edit_->setEnabled(selected.size() == 1 && *selected.begin() < rows_.size() &&
                    rows_[*selected.begin()].favorite.type >= 0);
}

void FavoriteEditor::recordUndo() {
  if (rows_ == before_) return;
  std::weak_ptr<int> alive = alive_;
  std::vector<EditFavoriteMenuBarItemRow> previous = before_;
  const ViewState state = undoState_.value_or(ViewState{});
  undo_.registerUndo("favorites", [this, alive, previous, state] {
    if (!alive.expired()) restore(previous, state);
  });
  before_ = rows_;
}

void FavoriteEditor::restore(std::vector<EditFavoriteMenuBarItemRow> rows, ViewState state) {
  captureViewState();
  rows_ = std::move(rows);
  refreshTable();
  select(state.selection);
  table_->verticalScrollBar()->setValue(state.scroll);
  updateButtons();
  recordUndo();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive] {
    if (alive.expired() || !isVisible()) return;
    edited_ = undo_.canUndo();
    dialog()->setWindowModified(edited_);
  });
}

void FavoriteEditor::undo() { undo_.undo(); }
void FavoriteEditor::redo() { undo_.redo(); }

void FavoriteEditor::insertNewRow(const FavoriteMenuBarItem& favorite) {
  if (!isVisible()) return;
  EditFavoriteMenuBarItemRow row = editRowFor(favorite, host_.pathSeparator(), nextRowId());
  captureViewState();
  const std::set<std::size_t> selected = selection();
  std::size_t at = rows_.size();
  if (!selected.empty() && *selected.begin() < rows_.size()) at = *selected.begin();
  rows_.insert(rows_.begin() + static_cast<long>(at), std::move(row));
  reorderEditFavoriteMenuBarItemList(rows_);
  refreshTable();
  // The rows below the insertion moved down; the selection stays on the same rows.
  std::set<std::size_t> shifted;
  for (std::size_t r : selected) shifted.insert(r >= at ? r + 1 : r);
  select(shifted);
  table_->scrollToItem(table_->item(static_cast<int>(at), 0));
  markEdited();
  updateButtons();
  recordUndo();
}

void FavoriteEditor::addEditFavoriteMenuBarItem() {
  auto& model = host_.model();
  if (!isVisible() || model.runningShowPopupContextMenu.load() || !host_.menuBarApp()) return;
  model.runningShowPopupContextMenu.store(true);
  std::weak_ptr<int> alive = alive_;
  host_.buildPickMenu(*host_.menuBarApp(), [this, alive] {
    if (alive.expired()) return;
    auto& m = host_.model();
    QMenu* menu = host_.popupMenuBarContextMenu();
    if (!menu || menu->actions().isEmpty()) {
      m.runningShowPopupContextMenu.store(false);
      return;
    }
    m.popupContextMenuWillOpen([open = QPointer<QMenu>(menu)] {
      if (open) open->close();
    });
    host_.popUpMenu(*menu, add_->mapToGlobal(QPoint(-1, add_->height() + 3)));
    m.popupContextMenuDidClose();
  });
}

void FavoriteEditor::removeEditFavoriteMenuBarItem() {
  const std::set<std::size_t> selected = selection();
  if (selected.empty()) return;
  captureViewState();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it < rows_.size()) rows_.erase(rows_.begin() + static_cast<long>(*it));
  reorderEditFavoriteMenuBarItemList(rows_);
  filling_ = true;
  table_->clearSelection();
  filling_ = false;
  refreshTable();
  // Rows in the middle leave the row now at the first removed index selected; the last rows none.
  if (*selected.begin() < rows_.size()) select({*selected.begin()});
  markEdited();
  updateButtons();
  recordUndo();
}

void FavoriteEditor::duplicateEditFavoriteMenuBarItem(std::size_t row) {
  if (row >= rows_.size()) {
    platform::uiServices().beep();
    return;
  }
  EditFavoriteMenuBarItemRow copy = rows_[row];
  copy.id = nextRowId();
  captureViewState();
  rows_.insert(rows_.begin() + static_cast<long>(row) + 1, std::move(copy));
  reorderEditFavoriteMenuBarItemList(rows_);
  refreshTable();
  table_->scrollToItem(table_->item(static_cast<int>(row) + 1, 0));
  markEdited();
  updateButtons();
  recordUndo();
}

void FavoriteEditor::editFavoriteItem(bool fromEditButton) {
  const std::set<std::size_t> selected = selection();
  const auto refuse = [&] {
    if (!fromEditButton) return;
    edit_->setEnabled(false);
    platform::uiServices().beep();
  };
  if (selected.size() != 1 || *selected.begin() >= rows_.size()) return refuse();
  const std::size_t row = *selected.begin();
  switch (static_cast<FavoriteType>(rows_[row].favorite.type)) {
    case FavoriteType::MenuItem: sheet(SheetKind::MenuItem)->openFor(row); return;
    case FavoriteType::SendKey: addFavoriteItemSendKey(row); return;
    case FavoriteType::AppleScript: addFavoriteItemAppleScript(row); return;
    case FavoriteType::Workflow: addFavoriteItemAutomatorWorkflow(row); return;
    case FavoriteType::Separator: return refuse();
    default: return;
  }
}

void FavoriteEditor::moveSelection(int step) {
  const std::set<std::size_t> selected = selection();
  if (selected.empty()) return;
  const std::size_t first = *selected.begin(), last = *selected.rbegin();
  if (step < 0 && first == 0) return;
  if (step > 0 && last + 1 >= rows_.size()) return;
  moveRows(selected, step < 0 ? first - 1 : last + 2);
}

void FavoriteEditor::moveRows(const std::set<std::size_t>& moved, std::size_t dropRow) {
  captureViewState();
  std::vector<EditFavoriteMenuBarItemRow> rows = rows_;
  const std::vector<std::size_t> placed = moveEditRows(rows, moved, dropRow);
  const bool same = std::equal(placed.begin(), placed.end(), moved.begin(), moved.end());
  rows_ = std::move(rows);
  reorderEditFavoriteMenuBarItemList(rows_);
  refreshTable();
  select(std::set<std::size_t>(placed.begin(), placed.end()));
  if (!same) markEdited();
  updateButtons();
  recordUndo();
}

int FavoriteEditor::dropRowAt(const QPoint& viewportPos) const {
  const int row = table_->rowAt(viewportPos.y());
  if (row < 0) return viewportPos.y() < 0 ? 0 : table_->rowCount();
  // On a row and between rows alike: below a row's middle the rows go after it.
  const int top = table_->rowViewportPosition(row);
  return viewportPos.y() >= top + table_->rowHeight(row) / 2 ? row + 1 : row;
}

bool FavoriteEditor::acceptDrop(const QObject* source, const QPoint& viewportPos) {
  if (source != table_) return false;
  const std::set<std::size_t> dragged = selection();
  if (dragged.empty()) return false;
  const int scroll = table_->verticalScrollBar()->value();
  moveRows(dragged, static_cast<std::size_t>(dropRowAt(viewportPos)));
  // The list stays where the user dropped, not where the moved rows are.
  table_->verticalScrollBar()->setValue(scroll);
  return true;
}

void FavoriteEditor::addFavoriteItemSendKey(std::optional<std::size_t> editRow) {
  sheet(SheetKind::SendKey)->openFor(editRow);
}
void FavoriteEditor::addFavoriteItemAppleScript(std::optional<std::size_t> editRow) {
  sheet(SheetKind::AppleScript)->openFor(editRow);
}
void FavoriteEditor::addFavoriteItemAutomatorWorkflow(std::optional<std::size_t> editRow) {
  sheet(SheetKind::Workflow)->openFor(editRow);
}

void FavoriteEditor::addFavoriteItemSeparator() {
  FavoriteMenuBarItem separator;
  separator.type = static_cast<std::int64_t>(FavoriteType::Separator);
  separator.cmdModifiers = 0;
  insertNewRow(separator);
}

void FavoriteEditor::pushOKEditFavoriteMenuBarItem() {
  if (!bundleIdentifier_.empty()) {
    std::vector<FavoriteMenuBarItem> list;
    for (const EditFavoriteMenuBarItemRow& row : rows_) list.push_back(row.favorite);
    auto& dict = host_.favoriteMenuBarItemDict();
    if (list.empty()) dict.erase(bundleIdentifier_);
    else dict[bundleIdentifier_] = std::move(list);
    host_.updateDefaultFavoriteMenuBarItemDict(bundleIdentifier_);
    auto& planB = host_.menuBarItemPlanBAppListArray();
    const auto found = std::find(planB.begin(), planB.end(), bundleIdentifier_);
    if (planB_->isChecked() && found == planB.end()) planB.push_back(bundleIdentifier_);
    else if (!planB_->isChecked() && found != planB.end()) planB.erase(found);
    host_.storeMenuBarItemPlanBAppList();
  }
  edited_ = false;
  dialog()->setWindowModified(false);
  closingDirectly_ = true;
  dialog()->close();
  closingDirectly_ = false;
}

void FavoriteEditor::requestClose() {
  if (!isVisible()) return;
  if (!edited_) {
    closingDirectly_ = true;
    dialog()->close();
    closingDirectly_ = false;
    return;
  }
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kSaveChanges);
  alert.buttons = {core::localizedString(texts::kSave), core::localizedString(texts::kCancel),
                   core::localizedString(texts::kNotSave)};
  alert.escapeButton = 1;
  const int answer = platform::uiServices().runModalAlert(alert).button - platform::kAlertFirstButtonReturn;
  if (answer == 0) {
    pushOKEditFavoriteMenuBarItem();
  } else if (answer == 2) {
    closeWithoutSaving();
  }
}

void FavoriteEditor::closeWithoutSaving() {
  if (ItemSheet* s = attachedSheet()) s->cancel();
  if (!isVisible()) return;
  edited_ = false;
  dialog()->setWindowModified(false);
  closingDirectly_ = true;
  dialog()->close();
  closingDirectly_ = false;
}

void FavoriteEditor::windowWillClose() {
  auto& model = host_.model();
  if (!model.orvanLaunched.load()) return;
  if (ItemSheet* s = attachedSheet()) s->cancel();
  panel_->setLevel(8);
  icon_->setPixmap(QPixmap());
  undoState_.reset();
  before_.clear();
  rows_.clear();
  refreshTable();
  undo_.removeAll();
  if (const auto* shell = host_.shell()) shell->menuBar.menuBarControllerWindowWillClose(panel_.get());
  if (!model.runningOpenWindowList.load() && !model.runningHotKeyCycleWindows.load()) {
    auto& list = model.orvanWindowListArray();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [this](const core::OwnWindowEntry& e) { return e.orvanWindow == panel_.get(); });
    if (found != list.end()) list.erase(found);
  }
}

void FavoriteEditor::windowDidBecomeKey() {
  auto& model = host_.model();
  if (!model.orvanLaunched.load()) return;
  if (core::KeyPanel* key = model.orvanKeyPanel(); key && key->isVisible() && !model.runningShowPopupContextMenu.load())
    key->close();
  if (model.runningOpenWindowList.load() || model.runningHotKeyCycleWindows.load()) return;
  if (const auto* shell = host_.shell()) shell->ownWindows.orvanWindowDidBecomeKey(panel_.get());
}

}  // namespace menu_bar
