// row_list_editor.cpp: see row_list_editor.h.
#include "preferences/framework/row_list_editor.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShortcut>

#include "preferences/framework/pop_up_menu.h"

namespace preferences {

std::vector<int> selectedTableRows(const QAbstractItemView* view) {
  std::vector<int> rows;
  if (!view->selectionModel()) return rows;
  for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void addRowListShortcut(QWidget* owner, const QKeySequence& keys, std::function<void()> action) {
  auto* s = new QShortcut(keys, owner);
  s->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(s, &QShortcut::activated, owner, std::move(action));
}

QTableView* PRowListControls::makeListView(QWidget* owner, QAbstractItemModel* model, const char* name) {
  listView = new QTableView(owner);
  listView->setObjectName(name);
  listView->setModel(model);
  listView->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listView->setDragEnabled(true);
  listView->setAcceptDrops(true);
  listView->setDropIndicatorShown(true);
  listView->setDragDropMode(QAbstractItemView::DragDrop);
  listView->setDefaultDropAction(Qt::MoveAction);
  listView->setDragDropOverwriteMode(false);
  listView->verticalHeader()->hide();
  listView->setShowGrid(false);
  listView->setWordWrap(false);
  listView->setIconSize(QSize(19, 15));
  listView->verticalHeader()->setDefaultSectionSize(22);
  QObject::connect(listView->selectionModel(), &QItemSelectionModel::selectionChanged, owner,
                   [this] { updateButtonEnable(); });
  return listView;
}

void PRowListControls::addEditShortcuts(QWidget* owner, std::function<void()> undo, std::function<void()> redo,
                                        std::function<void()> remove) {
  addRowListShortcut(owner, QKeySequence::Undo, std::move(undo));
  addRowListShortcut(owner, QKeySequence::Redo, redo);
  addRowListShortcut(owner, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), std::move(redo));
  addRowListShortcut(owner, QKeySequence::Delete, std::move(remove));
}

void PRowListControls::makeButtons(QWidget* owner, QHBoxLayout* buttons, const RowListButtonLooks& looks,
                                   ui::MyButtonDelegate* delegate, std::function<std::unique_ptr<QMenu>()> makeAddMenu,
                                   std::function<void()> remove,
                                   std::function<void(RowListMove, bool, ui::MyButton*)> move) {
  addButton = new QToolButton(owner);
  addButton->setObjectName(looks.add);
  addButton->setText(QStringLiteral("+"));
  addButton->setToolTip(looks.addTooltip);
  QObject::connect(addButton, &QToolButton::clicked, owner, [this, makeAddMenu = std::move(makeAddMenu)] {
    std::unique_ptr<QMenu> menu = makeAddMenu();
    // Beside the button's right end, near its bottom, kept on the screen.
    popUpMenuAtButton(menu.get(), addButton, QPoint(addButton->width() - 1, addButton->height() - 6));
  });
  buttons->addWidget(addButton);
  auto makeButton = [owner, buttons](const char* name, const QString& text, const QString& tooltip) {
    auto* b = new ui::MyButton(owner);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tooltip);
    b->setFixedWidth(30);
    buttons->addWidget(b);
    return b;
  };
  removeButton = makeButton(looks.remove, QStringLiteral("−"), looks.removeTooltip);
  upButton = makeButton(looks.up, QStringLiteral("▲"), looks.upTooltip);
  downButton = makeButton(looks.down, QStringLiteral("▼"), looks.downTooltip);
  QObject::connect(removeButton, &QAbstractButton::clicked, owner, std::move(remove));
  for (ui::MyButton* b : {upButton, downButton}) {
    b->setAutoRepeat(true);
    b->setPeriodicDelay(0.5, 0.1);
    b->setDelegate(std::shared_ptr<ui::MyButtonDelegate>(delegate, [](ui::MyButtonDelegate*) {}));
    QObject::connect(b, &QAbstractButton::clicked, owner, [this, b, move] {
      // A held button repeats while down; the click that ends a hold does nothing more.
      const bool periodic = b->isDown();
      if (!periodic && b->runningPeriodicEvent()) {
        b->setRunningPeriodicEvent(false);
        return;
      }
      move(b == upButton ? RowListMove::Up : RowListMove::Down, periodic, b);
    });
  }
}

std::vector<int> PRowListControls::selectedRows() const { return selectedTableRows(listView); }

void PRowListControls::selectRows(const std::vector<int>& rows) {
  const QAbstractItemModel* model = listView->model();
  const int count = model->rowCount();
  QItemSelection wanted;
  for (int r : rows) {
    if (r >= 0 && r < count) wanted.select(model->index(r, 0), model->index(r, model->columnCount() - 1));
  }
  listView->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
  if (!rows.empty() && rows.front() >= 0 && rows.front() < count)
    listView->selectionModel()->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
  updateButtonEnable();
}

RowListUndoContext PRowListControls::undoContext() const {
  return {selectedRows(), listView->verticalScrollBar()->value()};
}

void PRowListControls::updateButtonEnable() {
  const std::size_t selected = selectedRows().size();
  for (ui::MyButton* b : {upButton, downButton}) {
    b->setEnabled(selected == 1);
    b->setRightMouseClickEnable(selected == 1);
  }
  removeButton->setEnabled(selected >= 1);
}

std::optional<RowListMove> PRowListControls::rightClickMove(const ui::MyButton& button) const {
  if (&button == upButton) return RowListMove::Top;
  if (&button == downButton) return RowListMove::Bottom;
  return std::nullopt;
}

std::optional<std::pair<int, int>> PRowListControls::moveRows(RowListMove move, bool periodic, ui::MyButton* button) {
  // A click wraps at the ends; of a held button's repeats only the first may.
  bool wrap = true;
  if (button) {
    if (periodic) {
      wrap = !button->runningPeriodicEvent();
      button->setRunningPeriodicEvent(true);
    } else if (button->runningPeriodicEvent()) {
      button->setRunningPeriodicEvent(false);
      wrap = false;
    }
  }
  const std::vector<int> selected = selectedRows();
  if (selected.size() != 1) {
    for (ui::MyButton* b : {upButton, downButton}) {
      b->setEnabled(false);
      b->setRightMouseClickEnable(false);
    }
    beep();
    return std::nullopt;
  }
  const int s = selected.front(), n = listView->model()->rowCount();
  int t = s;
  switch (move) {
    case RowListMove::Top: t = 0; break;
    case RowListMove::Bottom: t = n - 1; break;
    case RowListMove::Up: t = s == 0 ? (wrap ? n - 1 : s) : s - 1; break;
    case RowListMove::Down: t = s + 1 > n - 1 ? (wrap ? 0 : s) : s + 1; break;
  }
  if (t == s || t < 0 || t >= n) return std::nullopt;
  return std::make_pair(s, t);
}

}  // namespace preferences
