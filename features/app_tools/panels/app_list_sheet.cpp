// app_list_sheet.cpp: see app_list_sheet.h.
#include "features/app_tools/panels/app_list_sheet.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "core/localization.h"
#include "features/app_tools/app_tools_texts.h"
#include "features/app_tools/panels/app_list_table_model.h"

namespace app_tools {

namespace {

QString sheetText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

AppListSheet::AppListSheet(QWidget* panel, AppListTableModel* list, const std::string& extraTitle)
    : WidgetOwnWindow(nullptr, 0, MakeKey::Nothing), sheet_(std::make_unique<QDialog>(panel)), list_(list) {
  setWidget(*sheet_);
  sheet_->setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(sheet_.get());
  table_ = new QTableView(sheet_.get());
  table_->setModel(list_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(sheetText(texts::kAddString), sheet_.get());
  remove_ = new QPushButton(sheetText(texts::kRemoveString), sheet_.get());
  extra_ = new QPushButton(QString::fromStdString(extraTitle), sheet_.get());
  auto* close = new QPushButton(sheetText(texts::kCloseString), sheet_.get());
  close->setDefault(true);
  for (QPushButton* b : {add, remove_, extra_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  remove_->setEnabled(false);
  auto firstSelected = [this]() -> std::optional<int> {
    const auto rows = table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.empty()) return std::nullopt;
    int first = rows.front().row();
    for (const auto& r : rows) first = std::min(first, r.row());
    return first;
  };
  if (table_->selectionModel())
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
      remove_->setEnabled(
          AppListTableModel::removeButtonEnabled(static_cast<int>(table_->selectionModel()->selectedRows().size())));
    });
  QObject::connect(add, &QPushButton::clicked, [this, firstSelected] {
    if (list_) list_->addApp(firstSelected());
  });
  QObject::connect(remove_, &QPushButton::clicked, [this, firstSelected] {
    if (!list_) return;
    std::vector<int> rows;
    for (const auto& r : table_->selectionModel()->selectedRows()) rows.push_back(r.row());
    list_->removeApp(rows, firstSelected());
    table_->clearSelection();
  });
  QObject::connect(extra_, &QPushButton::clicked, [this] {
    if (onExtra) onExtra();
  });
  QObject::connect(close, &QPushButton::clicked, [this] { end(); });
  QObject::connect(sheet_.get(), &QDialog::finished, [this] {
    if (ending_) return;
    ending_ = true;
    if (table_->selectionModel()) table_->clearSelection();
    if (onEnd) onEnd();
    ending_ = false;
  });
}

AppListSheet::~AppListSheet() = default;

void AppListSheet::begin() {
  sheet_->resize(420, 260);
  sheet_->open();
}

void AppListSheet::end() {
  if (sheet_->isVisible()) sheet_->done(QDialog::Accepted);
  if (table_->selectionModel()) table_->clearSelection();
}

bool AppListSheet::isShown() const { return sheet_->isVisible(); }

}  // namespace app_tools
