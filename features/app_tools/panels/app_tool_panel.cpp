// app_tool_panel.cpp: see app_tool_panel.h.
#include "features/app_tools/panels/app_tool_panel.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "features/app_tools/panels/app_tool_dialog.h"
#include "features/app_tools/panels/table_zoom.h"

namespace app_tools {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

Qt::CheckState checkState(int check) {
  return check == 1 ? Qt::Checked : check == -1 ? Qt::PartiallyChecked : Qt::Unchecked;
}
int checkValue(Qt::CheckState state) { return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? -1 : 0; }

}  // namespace

AppToolPanel::AppToolPanel(Spec spec) : WidgetOwnWindow(nullptr), spec_(std::move(spec)) {
  auto* dialog = new AppToolDialog;
  dialog_.reset(dialog);
  setWidget(*dialog);
  dialog->setWindowTitle(qs(spec_.title));
  dialog->willClose = [this] {
    if (closing_) return;
    closing_ = true;
    if (onWillClose) onWillClose();
    closing_ = false;
  };
  dialog->changed = [this, dialog, minimized = false](QEvent::Type type, bool nowMinimized) mutable {
    if (type == QEvent::ActivationChange) {
      if (dialog->isActiveWindow() && onDidBecomeKey) onDidBecomeKey();
    } else if (nowMinimized != minimized) {
      minimized = nowMinimized;
      const auto& handler = minimized ? onDidMiniaturize : onDidDeminiaturize;
      if (handler) handler();
    }
  };
  dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  dialog->zoomed = [this, dialog] { zoom(zoomDefaultFrame(*dialog)); };
  auto* layout = new QVBoxLayout(dialog);
  table_ = new QTableWidget(dialog);
  const int columns = (spec_.checkColumn ? 1 : 0) + 2 + static_cast<int>(spec_.figureColumns.size());
  table_->setColumnCount(columns);
  QStringList headers;
  if (spec_.checkColumn) headers << QString();
  headers << QString() << qs(spec_.nameTitle);
  for (const auto& c : spec_.figureColumns) headers << qs(c);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(spec_.selectable ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(spec_.checkColumn ? 2 : 1, QHeaderView::Stretch);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) {
    const int column = section - (spec_.checkColumn ? 2 : 1);
    if (column >= 0 && onColumnClicked) onColumnClicked(column);
  });
  QObject::connect(table_, &QTableWidget::itemChanged, [this](QTableWidgetItem* item) {
    if (filling_ || !spec_.checkColumn || item->column() != 0) return;
    if (onCheck) onCheck(item->row(), checkValue(item->checkState()));
  });
  QObject::connect(table_, &QTableWidget::itemSelectionChanged, [this] {
    if (!filling_ && onSelectionChanged) onSelectionChanged();
  });
  QObject::connect(table_, &QTableWidget::customContextMenuRequested, [this](const QPoint& at) {
    const int row = table_->rowAt(at.y());
    if (row < 0 || row >= table_->rowCount() || !contextMenuForRow) return;
    if (QMenu* menu = contextMenuForRow(row)) {
      menu->exec(table_->viewport()->mapToGlobal(at));
      menu->deleteLater();
    }
  });
  layout->addWidget(table_);
  note_ = new QLabel(dialog);
  note_->hide();
  layout->addWidget(note_);
  auto* bottom = new QHBoxLayout;
  options_ = new QHBoxLayout;
  bottom->addLayout(options_);
  bottom->addStretch(1);
  cancel_ = new QPushButton(qs(spec_.cancelTitle), dialog);
  ok_ = new QPushButton(qs(spec_.okTitle), dialog);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  cancel_->setAutoDefault(false);
  bottom->addWidget(cancel_);
  bottom->addWidget(ok_);
  layout->addLayout(bottom);
  QObject::connect(ok_, &QPushButton::clicked, [this] {
    if (onOK) onOK();
  });
  QObject::connect(cancel_, &QPushButton::clicked, [this] {
    if (onCancel) onCancel();
    else close();
  });
}

AppToolPanel::~AppToolPanel() = default;

void AppToolPanel::setRows(const std::vector<AppToolPanelRow>& rows) {
  filling_ = true;
  const std::set<int> none;
  table_->clearSelection();
  table_->setRowCount(static_cast<int>(rows.size()));
  const QColor text = table_->palette().color(QPalette::Text);
  const QColor disabled = table_->palette().color(QPalette::Disabled, QPalette::Text);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const AppToolPanelRow& row = rows[static_cast<std::size_t>(r)];
    int column = 0;
    if (spec_.checkColumn) {
      auto* check = new QTableWidgetItem;
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
      if (spec_.threeStates) flags |= Qt::ItemIsUserTristate;
      check->setFlags(flags);
      check->setCheckState(checkState(row.check));
      table_->setItem(r, column++, check);
    }
    auto* index = new QTableWidgetItem(qs(row.index));
    index->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(r, column++, index);
    auto* name = new QTableWidgetItem(qs(row.name));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!row.icon.isNull()) name->setIcon(QIcon(QPixmap::fromImage(row.icon.scaled(16, 16, Qt::KeepAspectRatio))));
    name->setForeground(row.red ? QColor(Qt::red) : row.dimmed ? disabled : text);
    table_->setItem(r, column++, name);
    for (const auto& f : row.figures) {
      auto* figure = new QTableWidgetItem(qs(f));
      figure->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      figure->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(r, column++, figure);
    }
  }
  filling_ = false;
}

int AppToolPanel::rowCount() const { return table_->rowCount(); }

std::set<int> AppToolPanel::selectedRows() const {
  std::set<int> out;
  for (const QModelIndex& i : table_->selectionModel()->selectedRows()) out.insert(i.row());
  return out;
}

void AppToolPanel::selectRows(const std::set<int>& rows) {
  filling_ = true;
  table_->clearSelection();
  // Added row by row: the table's own selectRow replaces the selection in its extended mode.
  for (int r : rows)
    if (r >= 0 && r < table_->rowCount())
      table_->selectionModel()->select(table_->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  if (!rows.empty() && *rows.begin() < table_->rowCount()) {
    table_->setCurrentCell(*rows.begin(), spec_.checkColumn ? 2 : 1, QItemSelectionModel::NoUpdate);
  }
  filling_ = false;
  if (onSelectionChanged) onSelectionChanged();
}

void AppToolPanel::setOKEnabled(bool enabled) { ok_->setEnabled(enabled); }
bool AppToolPanel::okEnabled() const { return ok_->isEnabled(); }

void AppToolPanel::setNote(const std::string& text, bool red, bool visible) {
  note_->setText(qs(text));
  QPalette palette = note_->palette();
  palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : dialog_->palette().color(QPalette::WindowText));
  note_->setPalette(palette);
  note_->setVisible(visible);
}

QBoxLayout* AppToolPanel::optionsRow() const { return options_; }

void AppToolPanel::present(const platform::Rect& visibleFrame) {
  if (!dialog_->isVisible()) {
    userFrame_.reset();
    if (!sized_) {
      // Wide enough for its columns, tall enough for about ten rows.
      dialog_->adjustSize();
      int width = table_->verticalHeader()->width() + 24;
      for (int c = 0; c < table_->columnCount(); ++c) width += table_->horizontalHeader()->sectionSize(c);
      dialog_->resize(std::max(dialog_->width(), std::max(width, 420)), std::max(dialog_->height(), 360));
      dialog_->setMinimumSize(dialog_->size());
      sized_ = true;
    }
    const double w = dialog_->width(), h = dialog_->height();
    // Screen coordinates are bottom-up: the window's top lies (free space / 3) below the frame's top.
    const double x = std::floor(visibleFrame.origin.x + visibleFrame.size.width * 0.5 - w * 0.5);
    const double y = std::ceil((visibleFrame.size.height - h) / 1.5 + visibleFrame.origin.y);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double screenHeight = primary ? primary->geometry().height() : visibleFrame.size.height;
    if (visibleFrame.size.width > 0) dialog_->move(static_cast<int>(x), static_cast<int>(screenHeight - y - h));
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  table_->setFocus();
}

platform::Rect AppToolPanel::standardFrame(const platform::Rect& defaultFrame) const {
  if (zoomFitsTable && !zoomFitsTable()) return defaultFrame;
  TableZoomInput in = measureTableZoom(*dialog_, *table_, spec_.checkColumn ? 2 : 1, spec_.nameMargin);
  in.defaultFrame = defaultFrame;
  return tableZoomFrame(in);
}

void AppToolPanel::zoom(const platform::Rect& defaultFrame) {
  zoomWindow(*dialog_, standardFrame(defaultFrame), userFrame_);
}

bool AppToolPanel::isMiniaturized() const { return dialog_->isMinimized(); }
void AppToolPanel::miniaturize() {
  if (dialog_->isVisible()) dialog_->showMinimized();
}
void AppToolPanel::deminiaturize() {
  if (!dialog_->isMinimized()) return;
  dialog_->showNormal();
  dialog_->raise();
}
std::string AppToolPanel::title() const { return dialog_->windowTitle().toStdString(); }
core::OwnWindowListTraits AppToolPanel::windowListTraits() const {
  // A titled window with the manager's minimise and zoom buttons.
  core::OwnWindowListTraits t;
  t.title = title();
  t.minimized = isMiniaturized();
  t.miniaturizable = true;
  return t;
}

}  // namespace app_tools
