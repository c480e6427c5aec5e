#include "ui/my_table_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QVariantMap>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "ui/pixels.h"
#include "ui/ui_texts.h"

namespace ui {

MyTableView::MyTableView(QWidget* parent) : QTableView(parent) {
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion11) tableStyle_ = 2;
  visibleRowCount_ = 0;
  visibleRowCount2_ = 0;
  showsPathInFinder_ = false;
  showsContextualMenu_ = false;
}

double MyTableView::rowHeight() const { return verticalHeader()->defaultSectionSize(); }

void MyTableView::setRowHeight(double height) {
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(toPixel(height));
}

void MyTableView::awakeFromNib() {
  const int version = MyMethod::systemVersion();
  QHeaderView* header = horizontalHeader();
  if (version >= MyMethod::kSystemVersion11) {
    setRowHeight(20.0);
    intercellSpacing_ = QSizeF(3.0, 0.0);
  } else if (!header->isHidden()) {
    header->setFixedHeight(version >= MyMethod::kSystemVersion10_14 ? 25 : 23);
  }

  if (resizeTableColumn_ >= 0 && model() && resizeTableColumn_ < model()->columnCount()) {
    // Frame width less every column with its spacing; what is left (maybe negative) goes to the
    // resize column: columns 100 + 150 with spacing 3 in a 300 frame give the column 300 - 256 = +44.
    double spare = width();
    for (int c = 0; c < model()->columnCount(); ++c) spare -= columnWidth(c) + intercellSpacing_.width();
    setColumnWidth(resizeTableColumn_, toPixel(columnWidth(resizeTableColumn_) + spare));
  }
  if (auto c = heightConstraint_.lock()) c->constant = tableViewHeightWithRowCount(0);
  if (auto c = widthConstraint_.lock(); c && version >= MyMethod::kSystemVersion11) c->constant += 20.0;
  if (model() && model()->rowCount() > 0) scrollTo(model()->index(0, 0));
}

double MyTableView::tableViewHeightWithRowCount(long rowCount) const {
  const bool insetStyle = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  long n = rowCount;
  if (n <= 0) {
    const int visible = insetStyle ? visibleRowCount2_ : visibleRowCount_;
    if (visible >= 0) n = visible;
  }
  const double rows = static_cast<double>(n) * (rowHeight() + intercellSpacing_.height());
  if (!horizontalHeader()->isHidden()) return horizontalHeader()->height() + (insetStyle ? 17.0 : 1.0) + rows;
  return rows + (insetStyle ? 17.0 : 2.0);
}

QMenu* MyTableView::menuForClick(const QPoint& position) {
  if (showsPathInFinder_) {
    const int row = rowAt(position.y());
    const QVariant object = model() && row >= 0 && row < model()->rowCount()
                                ? model()->index(row, 0).data(kArrangedObjectRole)
                                : QVariant();
    const QVariant path = object.typeId() == QMetaType::QVariantMap ? object.toMap().value("path") : QVariant();
    if (path.typeId() == QMetaType::QString && platform::workspace().fileExists(path.toString().toStdString())) {
      auto* menu = new QMenu(this);
      QAction* item = menu->addAction(QString::fromStdString(core::localizedString(texts::kShowInFinder)));
      item->setData(path);
      connect(item, &QAction::triggered, this, [this, item] { showInFider(item); });
      return menu;
    }
  } else if (showsContextualMenu_) {
    if (auto d = myDelegate_)
      if (QMenu* m = d->contextualMenuInMyTableView(*this)) return m;
  }
  return menu_;
}

void MyTableView::showInFider(QObject* sender) {
  auto* item = qobject_cast<QAction*>(sender);
  if (item && item->data().typeId() == QMetaType::QString) {
    platform::workspace().activateFileViewerSelectingFiles({item->data().toString().toStdString()});
    return;
  }
  platform::uiServices().beep();
}

void MyTableView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = menuForClick(viewport()->mapFrom(this, event->pos()));
  if (!menu) {
    QTableView::contextMenuEvent(event);
    return;
  }
  menu->exec(event->globalPos());
  if (menu != menu_ && menu->parent() == this) menu->deleteLater();
}

}  // namespace ui
