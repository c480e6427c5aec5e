// wl_conditions_pane.cpp: see wl_conditions_pane.h.
#include "preferences/window_list/wl_conditions_pane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/localization.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/window_list/wl_basic_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString conditionsPaneText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

enum OrderItemColumn { kOrderItemIndex = 0, kOrderItemShow = 1, kOrderItemTitle = 2 };

// The separators' thresholds: the number, its unit and the switch, with a separator after 30 minutes,
// 12 hours and 2 days.
struct SeparatorItem {
  const char* number;
  const core::TextKey* unit;
  const char* key;
  bool separatorAfter;
};
const SeparatorItem kConditionsSeparatorItems[] = {
    {"1", &texts::kWLMinute, "FlagWindowListOrderActiveSeparate1min", false},
    {"3", &texts::kWLMinutes, "FlagWindowListOrderActiveSeparate3min", false},
    {"10", &texts::kWLMinutes, "FlagWindowListOrderActiveSeparate10min", false},
    {"30", &texts::kWLMinutes, "FlagWindowListOrderActiveSeparate30min", true},
    {"1", &texts::kWLHour, "FlagWindowListOrderActiveSeparate1hour", false},
    {"2", &texts::kWLHours, "FlagWindowListOrderActiveSeparate2hour", false},
    {"6", &texts::kWLHours, "FlagWindowListOrderActiveSeparate6hour", false},
    {"12", &texts::kWLHours, "FlagWindowListOrderActiveSeparate12hour", true},
    {"1", &texts::kWLDay, "FlagWindowListOrderActiveSeparate1day", false},
    {"2", &texts::kWLDays, "FlagWindowListOrderActiveSeparate2day", true},
    {"1", &texts::kWLWeek, "FlagWindowListOrderActiveSeparate1week", false},
};

}  // namespace

// ---------------------------------------------------------------- WLOrderItemListModel

WLOrderItemListModel::WLOrderItemListModel(PWLListConditionsViewController& pane)
    : ui::OrderedListModel(&pane), pane_(pane) {
  canDragRows = true;
}

void WLOrderItemListModel::reset(std::vector<WLOrderItem> replacement) {
  beginResetModel();
  items = std::move(replacement);
  endResetModel();
}

void WLOrderItemListModel::refreshNumbers() {
  renumberWindowListOrderItems(items);
  if (!items.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int WLOrderItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items.size());
}

int WLOrderItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant WLOrderItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const WLOrderItem& item = items[static_cast<std::size_t>(index.row())];
  if (index.column() == kOrderItemShow && role == Qt::CheckStateRole) return item.show ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole && index.column() == kOrderItemIndex)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  if (index.column() == kOrderItemIndex) return QString::fromStdString(item.index);
  if (index.column() == kOrderItemTitle && item.itemTag >= 0 && item.itemTag < 6)
    return conditionsPaneText(texts::kWLOrderTitles[item.itemTag]);
  return {};
}

QVariant WLOrderItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kOrderItemShow) return conditionsPaneText(texts::kWLOrderItemsShow);
  if (section == kOrderItemTitle) return conditionsPaneText(texts::kWLOrderItemsTitle);
  return {};
}

Qt::ItemFlags WLOrderItemListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = ui::OrderedListModel::flags(index);
  if (index.isValid() && index.column() == kOrderItemShow) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool WLOrderItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kOrderItemShow || role != Qt::CheckStateRole || index.row() >= rowCount())
    return false;
  pane_.pushWindowListOrderItemListShowButton(index.row(), value.toInt() == Qt::Checked);
  return true;
}

void WLOrderItemListModel::reorderEntries(const std::vector<int>& order) { ui::applyOrder(items, order); }

void WLOrderItemListModel::orderDidChange() { pane_.reorderList(); }

// ---------------------------------------------------------------- PWLListConditionsViewController

PWLListConditionsViewController::PWLListConditionsViewController(QString title, QWidget* parent)
    : PViewController("PWLListConditionsViewController", std::move(title), parent) {
  setDescription(conditionsPaneText(texts::kWLConditionsDescription));

  auto* group = new QFrame(this);
  group->setObjectName("settingsGroup");
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(16, 12, 16, 12);
  conditions = new WLConditionsEditor(0, group);
  groupLayout->addWidget(conditions);
  groupLayout->addWidget(makeHiddenIsMinimizedNote());
  contentLayout()->insertWidget(0, group);

  auto* orders = new QFrame(this);
  orders->setObjectName("settingsGroup");
  auto* ordersLayout = new QVBoxLayout(orders);
  ordersLayout->setContentsMargins(16, 12, 16, 12);
  ordersLayout->addWidget(new QLabel(conditionsPaneText(texts::kWLOrderItems), orders));
  auto* row = new QHBoxLayout;
  windowListOrderItemListView = new QTableView(orders);
  windowListOrderItemListView->setObjectName("windowListOrderItemListView");
  windowListOrderItemArrayController = new WLOrderItemListModel(*this);
  windowListOrderItemListView->setModel(windowListOrderItemArrayController);
  windowListOrderItemListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  windowListOrderItemListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  windowListOrderItemListView->verticalHeader()->hide();
  windowListOrderItemListView->setShowGrid(false);
  windowListOrderItemListView->setDragEnabled(true);
  windowListOrderItemListView->setAcceptDrops(true);
  windowListOrderItemListView->setDropIndicatorShown(true);
  windowListOrderItemListView->setDragDropMode(QAbstractItemView::InternalMove);
  windowListOrderItemListView->setDefaultDropAction(Qt::MoveAction);
  windowListOrderItemListView->horizontalHeader()->setSectionResizeMode(kOrderItemIndex, QHeaderView::ResizeToContents);
  windowListOrderItemListView->horizontalHeader()->setSectionResizeMode(kOrderItemShow, QHeaderView::ResizeToContents);
  windowListOrderItemListView->horizontalHeader()->setStretchLastSection(true);
  windowListOrderItemListView->setMinimumWidth(260);
  windowListOrderItemListView->setFixedHeight(windowListOrderItemListView->verticalHeader()->defaultSectionSize() * 6 +
                                              windowListOrderItemListView->horizontalHeader()->sizeHint().height() + 4);
  row->addWidget(windowListOrderItemListView);
  auto* buttons = new QVBoxLayout;
  windowListOrderItemUpButton = new QPushButton(QStringLiteral("▲"), orders);
  windowListOrderItemUpButton->setObjectName("windowListOrderItemUpButton");
  windowListOrderItemUpButton->setToolTip(itemUpTooltipString());
  windowListOrderItemDownButton = new QPushButton(QStringLiteral("▼"), orders);
  windowListOrderItemDownButton->setObjectName("windowListOrderItemDownButton");
  windowListOrderItemDownButton->setToolTip(itemDownTooltipString());
  for (QPushButton* b : {windowListOrderItemUpButton, windowListOrderItemDownButton}) b->setFixedWidth(32);
  buttons->addWidget(windowListOrderItemUpButton);
  buttons->addWidget(windowListOrderItemDownButton);
  buttons->addStretch(1);
  row->addLayout(buttons);
  row->addStretch(1);
  ordersLayout->addLayout(row);
  auto* footer = new QHBoxLayout;
  windowListOrderActiveSeparateButton = new QPushButton(conditionsPaneText(texts::kWLOrderSeparate), orders);
  windowListOrderActiveSeparateButton->setObjectName("windowListOrderActiveSeparateButton");
  restoreDefaultsButton = new QPushButton(conditionsPaneText(texts::kRestoreDefaults), orders);
  restoreDefaultsButton->setObjectName("restoreDefaultsButton");
  footer->addWidget(windowListOrderActiveSeparateButton);
  footer->addStretch(1);
  footer->addWidget(restoreDefaultsButton);
  ordersLayout->addLayout(footer);
  contentLayout()->insertWidget(1, orders);

  connectMoveButton(windowListOrderItemUpButton, Move::Up);
  connectMoveButton(windowListOrderItemDownButton, Move::Down);
  connect(windowListOrderItemArrayController, &ui::OrderedListModel::rowsRearranged, this,
          [this](const QList<int>& rows) {
            auto* selection = windowListOrderItemListView->selectionModel();
            QItemSelection wanted;
            for (int r : rows)
              wanted.select(windowListOrderItemArrayController->index(r, 0),
                            windowListOrderItemArrayController->index(r, 2));
            selection->select(wanted, QItemSelectionModel::ClearAndSelect);
            if (!rows.isEmpty())
              windowListOrderItemListView->scrollTo(windowListOrderItemArrayController->index(rows.back(), 0));
          });
  connect(windowListOrderItemListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateButtonEnable(); });
  connect(restoreDefaultsButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
  connect(windowListOrderActiveSeparateButton, &QPushButton::pressed, this, [this] {
    std::unique_ptr<QMenu> menu = makeSeparatorMenu();
    popUpMenuAtButton(menu.get(), windowListOrderActiveSeparateButton);
    windowListOrderActiveSeparateButton->setDown(false);
  });
  initialize();
  updateButtonEnable();
}

void PWLListConditionsViewController::connectMoveButton(QPushButton* button, Move step) {
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(500);
  button->setAutoRepeatInterval(100);
  // A held button's first action and first repeat may still wrap at an end, later repeats stop there.
  auto steps = std::make_shared<int>(0);
  auto holding = std::make_shared<bool>(false);
  connect(button, &QPushButton::pressed, this, [steps, holding] {
    if (*holding) return;
    *holding = true;
    *steps = 0;
  });
  connect(button, &QPushButton::released, this, [button, holding] {
    if (!button->isDown()) *holding = false;
  });
  connect(button, &QPushButton::clicked, this, [this, step, steps] { upDownItem(step, (*steps)++ <= 1); });
  button->installEventFilter(this);
}

bool PWLListConditionsViewController::eventFilter(QObject* watched, QEvent* event) {
  // A right click on a move button goes all the way.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (watched == windowListOrderItemUpButton) {
      if (windowListOrderItemUpButton->isEnabled()) upDownItem(Move::Top);
      return true;
    }
    if (watched == windowListOrderItemDownButton) {
      if (windowListOrderItemDownButton->isEnabled()) upDownItem(Move::Bottom);
      return true;
    }
  }
  return PViewController::eventFilter(watched, event);
}

void PWLListConditionsViewController::hideEvent(QHideEvent* event) {
  PViewController::hideEvent(event);
  if (!event->spontaneous()) windowListOrderItemListView->clearSelection();
}

void PWLListConditionsViewController::initialize() {
  WLOrderItemsLoad load = loadWindowListOrderItems(pUDC().object("WindowListOrderItemList"));
  windowListOrderItemArrayController->reset(std::move(load.items));
  if (load.writeBack) {
    qCWarning(lcPreferences) << "the stored order items were incomplete or held bad codes; the repaired list is stored";
    updateDefaultList();
  }
}

void PWLListConditionsViewController::reinitialize() {
  windowListOrderItemArrayController->reset({});
  initialize();
  windowListOrderItemListView->clearSelection();
  updateButtonEnable();
}

void PWLListConditionsViewController::reorderList() {
  windowListOrderItemArrayController->refreshNumbers();
  updateButtonEnable();
  updateDefaultList();
}

void PWLListConditionsViewController::updateDefaultList() {
  auto& store = pUDC();
  if (store.set("WindowListOrderItemList", windowListOrderItemsValue(windowListOrderItemArrayController->items)) !=
      platform::SettingsStatus::Ok)
    qCWarning(lcPreferences) << "the order items cannot be stored";
  store.synchronize();
}

void PWLListConditionsViewController::updateButtonEnable() {
  const auto* selection = windowListOrderItemListView->selectionModel();
  const bool one = selection && selection->selectedRows().size() == 1;
  windowListOrderItemUpButton->setEnabled(one);
  windowListOrderItemDownButton->setEnabled(one);
}

void PWLListConditionsViewController::restoreDefaults() {
  platform::AlertRequest alert;
  alert.messageText = core::localizedString(texts::kWLOrderRestoreMessage);
  alert.buttons = {core::localizedString(texts::kRestoreDefaults), core::localizedString(texts::kCancel)};
  if (AppDelegate::shared()->runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;
  auto& store = pUDC();
  store.remove("WindowListOrderItemList");
  store.synchronize();
  reinitialize();
}

void PWLListConditionsViewController::pushWindowListOrderItemListShowButton(int row, bool on) {
  auto& items = windowListOrderItemArrayController->items;
  if (row < 0 || row >= static_cast<int>(items.size()) || items[static_cast<std::size_t>(row)].itemTag < 0) {
    AppDelegate::shared()->beep();
    return;
  }
  items[static_cast<std::size_t>(row)].show = on;
  if (std::none_of(items.begin(), items.end(), [](const WLOrderItem& i) { return i.show; })) {
    platform::AlertRequest alert;
    alert.messageText = core::localizedString(texts::kWLOrderAnyOneOn);
    alert.buttons = {core::localizedString(texts::kOKButton)};
    AppDelegate::shared()->runModalAlert(alert);
    items[static_cast<std::size_t>(row)].show = true;
  }
  reorderList();
}

void PWLListConditionsViewController::selectRow(int row) {
  windowListOrderItemListView->selectionModel()->select(
      QItemSelection(windowListOrderItemArrayController->index(row, 0),
                     windowListOrderItemArrayController->index(row, 2)),
      QItemSelectionModel::ClearAndSelect);
}

void PWLListConditionsViewController::upDownItem(Move move, bool wrap) {
  const QModelIndexList selected = windowListOrderItemListView->selectionModel()->selectedRows();
  if (selected.size() != 1) {
    windowListOrderItemUpButton->setEnabled(false);
    windowListOrderItemDownButton->setEnabled(false);
    AppDelegate::shared()->beep();
    return;
  }
  const int at = selected.front().row();
  const int count = windowListOrderItemArrayController->rowCount();
  int target = at;
  switch (move) {
    case Move::Up: target = at > 0 ? at - 1 : (wrap ? count - 1 : at); break;
    case Move::Down: target = at < count - 1 ? at + 1 : (wrap ? 0 : at); break;
    case Move::Top: target = 0; break;
    case Move::Bottom: target = count - 1; break;
  }
  if (target == at || target < 0 || target >= count) return;
  // The entry leaves its row and goes in at the target: dropped before the target's row when going
  // up, after it when going down.
  windowListOrderItemArrayController->moveRowsTo({at}, target > at ? target + 1 : target);
}

std::unique_ptr<QMenu> PWLListConditionsViewController::makeSeparatorMenu() {
  auto menu = std::make_unique<PPopUpMenu>(this);
  auto& store = pUDC();
  for (const SeparatorItem& s : kConditionsSeparatorItems) {
    QAction* item = menu->addAction(QString::fromUtf8(s.number) + conditionsPaneText(*s.unit));
    item->setCheckable(true);
    item->setChecked(store.boolForKey(s.key));
    const std::string key = s.key;
    connect(item, &QAction::triggered, this, [key](bool on) {
      auto& st = pUDC();
      st.set(key, PlistValue::boolean(on));
      st.synchronize();
    });
    if (s.separatorAfter) menu->addSeparator();
  }
  return menu;
}

}  // namespace preferences
