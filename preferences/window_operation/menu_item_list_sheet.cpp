// menu_item_list_sheet.cpp: see menu_item_list_sheet.h.
#include "preferences/window_operation/menu_item_list_sheet.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/operations/operation_catalogue.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"
#include "ui/ordered_list.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistValue;

namespace {

constexpr const char* kMenuItemListKey = "WindowOperationMenuItemList";

QString menuItemListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

bool& menuItemRowFlag(OperationMenuItemRow& row, int column) {
  switch (column) {
    case OperationMenuItemListModel::kControl: return row.control;
    case OperationMenuItemListModel::kOption: return row.option;
    case OperationMenuItemListModel::kShift: return row.shift;
    case OperationMenuItemListModel::kCommand: return row.command;
    default: return row.alt;
  }
}

}  // namespace

// ---- The rows as a table

OperationMenuItemListModel::OperationMenuItemListModel(QObject* parent) : ui::OrderedListModel(parent) {
  canDragRows = true;
}

void OperationMenuItemListModel::setRows(std::vector<OperationMenuItemRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void OperationMenuItemListModel::rowsChanged() {
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

int OperationMenuItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OperationMenuItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant OperationMenuItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const OperationMenuItemRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case kIndex:
      if (role == Qt::DisplayRole) return row.index;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case kItem:
      if (role == Qt::DisplayRole) return row.tag == -1 ? menuItemListText(texts::kSeparator) : row.item;
      if (role == Qt::DecorationRole && !row.icon.isNull()) return QIcon(QPixmap::fromImage(row.icon));
      if (role == Qt::ForegroundRole && row.tag == -1)
        return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
      return {};
    case kCaution:
      if (role == Qt::DisplayRole) return row.caution ? QStringLiteral("⚠") : QString();
      if (role == Qt::ToolTipRole && row.cautionTooltip) return menuItemListText(*row.cautionTooltip);
      return {};
    default:
      if (row.altHidden) return {};
      if (role == Qt::CheckStateRole) {
        OperationMenuItemRow copy = row;
        return menuItemRowFlag(copy, index.column()) ? Qt::Checked : Qt::Unchecked;
      }
      if (role == Qt::ToolTipRole && index.column() == kAlt && row.altTooltip) return menuItemListText(*row.altTooltip);
      return {};
  }
}

QVariant OperationMenuItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kAlt: return menuItemListText(texts::kMenuItemAlternate);
    case kControl: return menuItemListText(texts::kModifierControl);
    case kOption: return menuItemListText(texts::kModifierOption);
    case kShift: return menuItemListText(texts::kModifierShift);
    case kCommand: return menuItemListText(texts::kModifierCommand);
    default: return {};
  }
}

Qt::ItemFlags OperationMenuItemListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = ui::OrderedListModel::flags(index);
  if (!index.isValid() || index.row() >= rowCount()) return f;
  const OperationMenuItemRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (index.column() >= kAlt && index.column() <= kCommand && !row.altHidden) {
    f |= Qt::ItemIsUserCheckable;
    // The keys mean something only for an alternate.
    const bool usable = index.column() == kAlt ? row.altEnabled : row.alt;
    if (!usable) f &= ~Qt::ItemIsEnabled;
  }
  return f;
}

bool OperationMenuItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
  if (index.column() < kAlt || index.column() > kCommand) return false;
  OperationMenuItemRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (row.altHidden) return false;
  const bool on = value.toInt() == Qt::Checked;
  if (willChangeFlags) willChangeFlags();
  menuItemRowFlag(row, index.column()) = on;
  if (flagsChanged) flagsChanged();
  return true;
}

bool OperationMenuItemListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                              const QModelIndex& parent) {
  if (isOwnRowDrag(data) && willDrop) willDrop();
  // A drop onto a row counts as a drop above it.
  if (row < 0 && parent.isValid()) row = parent.row();
  return ui::OrderedListModel::dropMimeData(data, action, row, column, QModelIndex());
}

void OperationMenuItemListModel::reorderEntries(const std::vector<int>& order) { ui::applyOrder(rows_, order); }

void OperationMenuItemListModel::orderDidChange() {
  if (didReorder) didReorder();
}

// ---- The sheet

PWOMenuItemListViewController::PWOMenuItemListViewController(QWidget* parent)
    : PWOMenuItemListSheet("PWOMenuItemListViewController", menuItemListText(texts::kMenuItemListTitle), parent) {
  setObjectName("menuItemListSheet");
  // A list this long wants the height its opener offers; at least room for a screenful of rows.
  setMinimumSize(560, 620);
  setDescription(menuItemListText(texts::kMenuItemListDescription));
  addEditShortcuts(
      this, [this] { undo_.undo(); }, [this] { undo_.redo(); }, [this] { removeItem(); });

  model_ = new OperationMenuItemListModel(this);
  model_->willChangeFlags = [this] { takeUndoContext(); };
  model_->flagsChanged = [this] { reorderList(false, true); };
  list_.model = model_;
  list_.edited = [this] { reorderList(false, true); };
  list_.followDrops();

  makeListView(this, model_, "windowOperationMenuItemListView");
  // What a click selected, for a report of an edit that went wrong (and for the tests).
  connect(listView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!lcPreferences().isDebugEnabled()) return;
    QString tags;
    for (const int r : selectedTableRows(listView))
      if (r < static_cast<int>(model_->rows().size())) tags += " " + QString::number(model_->rows()[r].tag);
    qCDebug(lcPreferences).nospace() << "menu item list selects rows"
                                     << qUtf8Printable(tags.isEmpty() ? " none" : tags);
  });
  listView->setMinimumHeight(300);
  contentLayout()->insertWidget(contentLayout()->count() - 1, listView, 1);

  auto* buttons = new QHBoxLayout();
  makeButtons(
      this, buttons,
      {"windowOperationMenuItemAddButton", "windowOperationMenuItemRemoveButton", "windowOperationMenuItemUpButton",
       "windowOperationMenuItemDownButton", PViewController::addItemTooltipString(),
       PViewController::removeItemTooltipString(), PViewController::itemUpTooltipString(),
       PViewController::itemDownTooltipString()},
      this, [this] { return makeAddMenu(); }, [this] { removeItem(); },
      [this](Move move, bool periodic, ui::MyButton* b) { upDownItem(move, periodic, b); });
  upButton->setToolTip(upButton->toolTip() + " (" + kUpKeyEquivalent.toString(QKeySequence::NativeText) + ")");
  downButton->setToolTip(downButton->toolTip() + " (" + kDownKeyEquivalent.toString(QKeySequence::NativeText) + ")");
  buttons->addStretch(1);
  restoreButton = new QPushButton(menuItemListText(texts::kRestoreDefaults), this);
  restoreButton->setObjectName("windowOperationMenuItemRestoreButton");
  connect(restoreButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
  buttons->addWidget(restoreButton);
  doneButton = new QPushButton(menuItemListText(texts::kDone), this);
  doneButton->setObjectName("windowOperationMenuItemDoneButton");
  doneButton->setDefault(true);
  connect(doneButton, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
  buttons->addWidget(doneButton);
  contentLayout()->insertLayout(contentLayout()->count() - 1, buttons);

  // The buttons' key equivalents work wherever the focus is in the sheet; the table would take
  // the arrows for itself otherwise.
  for (QWidget* w : std::initializer_list<QWidget*>{listView, addButton, removeButton, upButton, downButton,
                                                    restoreButton, doneButton})
    w->installEventFilter(this);

  initialize();
  beforeWindowOperationMenuItemArray_ = model_->rows();
  undoDict = {};
  updateButtonEnable();
  // The list takes the height the sheet has.
  contentLayout()->setStretch(contentLayout()->count() - 1, 0);
}

PWOMenuItemListViewController::~PWOMenuItemListViewController() {
  // The steps hold the sheet; none may run after it.
  undo_.removeAll();
}

void PWOMenuItemListViewController::beep() const {
  if (AppDelegate* app = AppDelegate::shared()) app->beep();
}

void PWOMenuItemListViewController::initialize() {
  model_->setRows(operationMenuItemRowsOfList(pUDC().value(kMenuItemListKey), operationMenuItemLooks(),
                                              [this] { return ++lastId_; }));
  reorderList(true, false);
}

void PWOMenuItemListViewController::initializeArrangement() {
  QHeaderView* header = listView->horizontalHeader();
  header->setSectionResizeMode(OperationMenuItemListModel::kItem, QHeaderView::Stretch);
  const QFontMetrics metrics(listView->font());
  // Wide enough for the longest of the usual titles.
  const int titleWidth = metrics.horizontalAdvance(QString::fromStdString(MyMethod::windowOperationTitle(141))) + 26;
  listView->setColumnWidth(OperationMenuItemListModel::kIndex, metrics.horizontalAdvance(QStringLiteral("000")) + 8);
  int width = titleWidth + listView->columnWidth(OperationMenuItemListModel::kIndex);
  for (int c = OperationMenuItemListModel::kAlt; c < OperationMenuItemListModel::kColumns; ++c) {
    listView->resizeColumnToContents(c);
    width += listView->columnWidth(c);
  }
  listView->setMinimumWidth(width + listView->verticalScrollBar()->sizeHint().width() + 4);
  setMinimumWidth(listView->minimumWidth() + 80);
}

void PWOMenuItemListViewController::reorderList(bool initial, bool updateDefault) {
  bool changed = checkOperationMenuItemRows(model_->mutableRows()) || updateDefault;
  model_->rowsChanged();
  if (!initial) updateButtonEnable();
  if (!changed) return;
  updateDefaultList();
  // A list corrected as the sheet opens is where undo starts, not a step back to no rows.
  if (!initial) updateUndoArray();
}

void PWOMenuItemListViewController::updateDefaultList() {
  const PlistArray list = operationMenuItemListOfRows(model_->rows());
  const auto& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto registered = defaults.find(kMenuItemListKey);
  // The default stays in force while the list equals it, so a later default reaches the menu.
  if (registered != defaults.end() && registered->second == PlistValue::array(list)) pUDC().remove(kMenuItemListKey);
  else pUDC().set(kMenuItemListKey, PlistValue::array(list));
  qCDebug(lcPreferences) << "operations menu item list saved," << list.size() << "entries";
}

void PWOMenuItemListViewController::updateUndoArray() {
  const std::vector<OperationMenuItemRow>& rows = model_->rows();
  const bool same = std::equal(
      rows.begin(), rows.end(), beforeWindowOperationMenuItemArray_.begin(), beforeWindowOperationMenuItemArray_.end(),
      [](const OperationMenuItemRow& a, const OperationMenuItemRow& b) { return a.id == b.id && a.sameStored(b); });
  if (same) return;
  // Holding a button's key equivalent repeats its edit as one step, which takes the list back to
  // where the first press found it.
  if (!keyRepeat_ || undo_.isUndoing() || undo_.isRedoing()) {
    std::vector<OperationMenuItemRow> before = beforeWindowOperationMenuItemArray_;
    const UndoContext context = undoDict;
    undo_.registerUndo("menuItemList", [this, before, context] { restoreRows(before, context); });
  }
  beforeWindowOperationMenuItemArray_ = rows;
}

bool PWOMenuItemListViewController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return PWOMenuItemListSheet::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key->key()));
  ui::MyButton* button = nullptr;
  if (QKeySequence(pressed) == kUpKeyEquivalent) button = upButton;
  else if (QKeySequence(pressed) == kDownKeyEquivalent) button = downButton;
  if (!button) return PWOMenuItemListSheet::eventFilter(watched, event);
  if (button->isEnabled()) {
    keyRepeat_ = key->isAutoRepeat();
    upDownItem(button == upButton ? Move::Up : Move::Down, false, button);
    keyRepeat_ = false;
  } else {
    beep();
  }
  return true;
}

void PWOMenuItemListViewController::restoreRows(const std::vector<OperationMenuItemRow>& rows,
                                                const UndoContext& context) {
  // The state now serves the opposite step.
  takeUndoContext();
  model_->setRows(rows);
  updateDefaultList();
  selectRows(context.selection);
  listView->verticalScrollBar()->setValue(context.scroll);
  updateButtonEnable();
  updateUndoArray();
}

void PWOMenuItemListViewController::addWindowOperationMenuItem(std::int64_t tag) {
  OperationMenuItemRow row;
  row.tag = tag;
  if (tag == -1) {
    row.altHidden = true;
  } else if (tag > 0) {
    const OperationMenuItemLook look = operationMenuItemLooks()(tag);
    if (look.title.isEmpty()) {
      beep();
      return;
    }
    row.item = look.title;
    row.icon = look.icon;
  } else {
    beep();
    return;
  }
  row.id = ++lastId_;
  list_.insertRow(std::move(row));
}

void PWOMenuItemListViewController::removeItem() {
  qCDebug(lcPreferences) << "menu item list removes" << selectedTableRows(listView).size() << "rows";
  list_.removeItem();
}

void PWOMenuItemListViewController::upDownItem(Move move, bool periodic, ui::MyButton* button) {
  list_.upDownItem(move, periodic, button);
}

void PWOMenuItemListViewController::setRowFlag(int row, int column, bool on) {
  model_->setData(model_->index(row, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void PWOMenuItemListViewController::restoreDefaults() {
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kMenuItemRestoreAlert);
  alert.buttons = {core::localizedString(texts::kRestoreDefaults), core::localizedString(texts::kCancel)};
  alert.escapeButton = 1;
  AppDelegate* app = AppDelegate::shared();
  if (!app || app->runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;
  pUDC().remove(kMenuItemListKey);
  pUDC().synchronize();
  takeUndoContext();
  model_->setRows({});
  initialize();
  listView->clearSelection();
  listView->scrollToTop();
  updateButtonEnable();
  updateUndoArray();
}

void PWOMenuItemListViewController::rightMouseClickInMyButton(ui::MyButton& button, const QMouseEvent&, bool) {
  if (const std::optional<Move> move = rightClickMove(button)) upDownItem(*move);
}

std::unique_ptr<QMenu> PWOMenuItemListViewController::makeAddMenu() {
  auto menu = std::make_unique<PPopUpMenu>();
  menu->setObjectName("windowOperationMenuItemAddMenu");
  std::vector<std::int64_t> listed;
  for (const OperationMenuItemRow& row : model_->rows())
    if (row.tag > 0) listed.push_back(row.tag);
  const OperationMenuItemLooks looks = operationMenuItemLooks();
  for (std::int64_t tag : operationMenuAddMenuTags(listed)) {
    if (tag == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (tag == -1) {
      action = menu->addAction(menuItemListText(texts::kSeparator));
    } else {
      const OperationMenuItemLook look = looks(tag);
      action = menu->addAction(look.icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(look.icon)), look.title);
    }
    action->setData(QVariant::fromValue<qlonglong>(tag));
    connect(action, &QAction::triggered, this, [this, action, tag] {
      addWindowOperationMenuItem(tag);
      // Added once: a right click keeps the menu open, and the operation cannot be added twice.
      if (tag > 0) action->setEnabled(false);
    });
  }
  return menu;
}

}  // namespace preferences

namespace preferences {

void PWOMenuItemListViewController::showEvent(QShowEvent* event) {
  PWOMenuItemListSheet::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Where the sheet's rows and buttons are, once the window has laid it out.
  QPointer<PWOMenuItemListViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive || !alive->window()) return;
    QWidget* w = alive->window();
    qCDebug(lcPreferences).nospace() << "menu item list sheet window " << w->winId();
    for (std::size_t r = 0; r < alive->rows().size(); ++r) {
      const QRect cell = alive->listView->visualRect(alive->model_->index(static_cast<int>(r), 1));
      if (!alive->listView->viewport()->rect().contains(cell.center())) continue;
      const QPoint at = alive->listView->viewport()->mapTo(w, cell.center());
      qCDebug(lcPreferences).nospace() << "menu item list row " << alive->rows()[r].tag << " in window at " << at.x()
                                       << " " << at.y();
    }
    for (const QWidget* b :
         {static_cast<const QWidget*>(alive->removeButton), static_cast<const QWidget*>(alive->doneButton)}) {
      const QPoint at = b->mapTo(w, b->rect().center());
      qCDebug(lcPreferences).nospace() << "menu item list " << qUtf8Printable(b->objectName()) << " in window at "
                                       << at.x() << " " << at.y();
    }
  });
}

}  // namespace preferences
