#include "preferences/window_list/wl_command_list.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <cmath>

#include "core/localization.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/window_list/wl_search_texts.h"
#include "settings/window_list_commands.h"

namespace preferences {

namespace {

QString wlCommandText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
QString wlCommandView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The table's texts in the font the cells and the measuring use.
QFont wlCommandListFont() {
  QFont font;
  font.setPointSizeF(12);
  font.setWeight(QFont::Normal);
  return font;
}

class WLCommandListModel : public QAbstractTableModel {
 public:
  explicit WLCommandListModel(const PWLCommandListViewController* owner)
      : QAbstractTableModel(nullptr), owner_(owner) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : owner_->numberOfRows(); }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(PWLCommandListViewController::columnIdentifiers().size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return owner_->objectValue(PWLCommandListViewController::columnIdentifiers().value(index.column()), index.row());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const core::TextKey* titles[] = {&texts::kWLCommandColumn, &texts::kWLCommandClippedColumn,
                                     &texts::kWLCommandDescriptionColumn};
    return section >= 0 && section < 3 ? wlCommandText(*titles[section]) : QVariant();
  }

 private:
  const PWLCommandListViewController* owner_;
};

}  // namespace

const QStringList& PWLCommandListViewController::columnIdentifiers() {
  static const QStringList ids = {QStringLiteral("COMMAND"), QStringLiteral("CLIPPED"), QStringLiteral("DESCRIPTION")};
  return ids;
}

PWLCommandListViewController::PWLCommandListViewController(QWidget* parent)
    : PSheetViewController("PWLCommandListViewController", QString(), parent) {
  setDescription(wlCommandText(texts::kWLCommandListDescription));
  windowListCommandListView = new QTableView(this);
  windowListCommandListView->setObjectName("windowListCommandListView");
  auto* model = new WLCommandListModel(this);
  model->setParent(windowListCommandListView);
  windowListCommandListView->setModel(model);
  windowListCommandListView->setFont(wlCommandListFont());
  windowListCommandListView->setSelectionMode(QAbstractItemView::NoSelection);
  windowListCommandListView->setFocusPolicy(Qt::NoFocus);
  windowListCommandListView->setAlternatingRowColors(true);
  windowListCommandListView->setShowGrid(false);
  windowListCommandListView->verticalHeader()->hide();
  windowListCommandListView->verticalHeader()->setDefaultSectionSize(22);
  windowListCommandListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  windowListCommandListView->horizontalHeader()->setStretchLastSection(false);
  windowListCommandListView->setColumnWidth(0, 110);
  windowListCommandListView->setColumnWidth(1, 60);
  windowListCommandListView->setColumnWidth(resizeTableColumn, 300);
  windowListCommandListView->setMinimumHeight(22 * numberOfRows() +
                                              windowListCommandListView->horizontalHeader()->sizeHint().height() + 4);
  contentLayout()->insertWidget(contentLayout()->count() - 1, windowListCommandListView);
  // The sheet is as wide as the table's columns and the page's margins.
  windowListCommandListWidth = 110 + 60 + 300 + 2 * 24 + 8;

  auto* buttonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(20, 8, 20, 12);
  closeButton = new QPushButton(wlCommandText(texts::kDone), buttonRow);
  closeButton->setObjectName("closeSheetButton");
  closeButton->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  static_cast<QVBoxLayout*>(layout())->addWidget(buttonRow);
  connect(closeButton, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
  fitResizeTableColumn();
}

int PWLCommandListViewController::numberOfRows() const {
  return static_cast<int>(settings::windowListCommandRows().size());
}

QVariant PWLCommandListViewController::objectValue(const QString& columnIdentifier, int row) const {
  const auto& rows = settings::windowListCommandRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  const settings::WindowListCommandRow& command = rows[static_cast<std::size_t>(row)];
  if (columnIdentifier == QLatin1String("COMMAND")) return wlCommandView(command.word);
  if (columnIdentifier == QLatin1String("CLIPPED")) return wlCommandView(command.shortForm);
  return QString::fromStdString(core::localizedString(command.descriptionKey));
}

void PWLCommandListViewController::fitResizeTableColumn() {
  const QFontMetricsF metrics(wlCommandListFont());
  const QString identifier = columnIdentifiers().value(resizeTableColumn);
  // A cell's text has a few points of room on each side, as the measuring field's fitting size does.
  constexpr double kCellRoom = 10;
  int wanted = 0;
  for (int row = 0; row < numberOfRows(); ++row) {
    const QVariant value = objectValue(identifier, row);
    if (!value.isValid()) continue;
    wanted = std::max(wanted, static_cast<int>(std::ceil(metrics.horizontalAdvance(value.toString()) + kCellRoom)));
  }
  wanted = std::min(wanted, resizeColumnMaxWidth);
  const int difference = wanted - windowListCommandListView->columnWidth(resizeTableColumn);
  if (difference == 0) return;
  windowListCommandListView->setColumnWidth(resizeTableColumn, wanted);
  windowListCommandListWidth += difference;
}

void PWLCommandListViewController::prepareSheet(QDialog* sheet) {
  sheet->setWindowTitle(wlCommandText(texts::kWLCommandListTitle));
  // Every row shows without scrolling.
  const int content = scrollView->widget()->sizeHint().height();
  sheet->resize(windowListCommandListWidth, sheet->sizeHint().height() - scrollView->sizeHint().height() + content);
}

}  // namespace preferences
