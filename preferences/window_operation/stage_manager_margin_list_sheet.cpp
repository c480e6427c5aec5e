// stage_manager_margin_list_sheet.cpp: see stage_manager_margin_list_sheet.h.
#include "preferences/window_operation/stage_manager_margin_list_sheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/localized_format.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/window_operation/operation_preview.h"
#include "preferences/window_operation/stage_manager_margin_controls.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "settings/my_user_registration_defaults.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr const char* kDisplayListKey = "WindowOperationStageManagerMarginDisplayList";
constexpr const char* kSortAscendingKey = "WindowOperationStageManagerMarginDisplayListSortAscending";

QString marginListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

std::int64_t marginListInt(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}

double marginListNumber(const PlistDictionary& d, const char* key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : static_cast<double>(static_cast<float>(it->second.toDouble()));
}

}  // namespace

QString stageManagerMarginTypeString(int type) {
  switch (type) {
    case 0: return marginListText(texts::kStageManagerNarrow);
    case 2: return marginListText(texts::kStageManagerWide);
    case 10: return QString();
    case 11: return marginListText(texts::kStageManager1Icon);
    case 12: return marginListText(texts::kStageManager2Icons);
    default: return marginListText(texts::kStageManagerNormal);
  }
}

QString stageManagerMarginWidthString(double width, int widthType) {
  if (widthType == 1) return QString::asprintf("%.2f", std::round(static_cast<float>(width * 100)) / 100.0);
  return QString::number(static_cast<int>(std::lround(width)));
}

QString stageManagerMarginWidthTypeString(int widthType) {
  return widthType == 1 ? QStringLiteral("%") : QStringLiteral("px");
}

PlistArray stageManagerMarginDisplayEntries(const PlistValue& stored, bool* dropped) {
  PlistArray out;
  if (dropped) *dropped = false;
  if (stored.kind() != PlistValue::Kind::Array) return out;
  for (const PlistValue& entry : stored.toArray()) {
    if (entry.kind() != PlistValue::Kind::Dictionary || marginListInt(entry.toDictionary(), "displayWidth") < 1 ||
        marginListInt(entry.toDictionary(), "displayHeight") < 1) {
      if (dropped) *dropped = true;
      continue;
    }
    out.push_back(entry);
  }
  return out;
}

PWOStageManagerMarginDisplayListViewController::PWOStageManagerMarginDisplayListViewController(QWidget* parent)
    : PSheetViewController("PWOStageManagerMarginDisplayListViewController",
                           marginListText(texts::kStageManagerMarginDisplayList), parent) {
  setObjectName("stageManagerMarginDisplayListSheet");
  setDescription(marginListText(texts::kStageManagerListDescription));
  auto* unlisted = new QHBoxLayout();
  unlisted->addWidget(new QLabel(marginListText(texts::kStageManagerUnlisted), this));
  unlistedDisplayTextField = new QLabel(this);
  unlistedDisplayTextField->setObjectName("unlistedDisplayTextField");
  unlisted->addWidget(unlistedDisplayTextField, 1);
  contentLayout()->insertLayout(contentLayout()->count() - 1, unlisted);

  tableListView = new QTableWidget(0, 3, this);
  tableListView->setObjectName("stageManagerMarginDisplayList");
  tableListView->setHorizontalHeaderLabels(
      {marginListText(texts::kStageManagerDisplayColumn), marginListText(texts::kStageManagerMarginColumn), QString()});
  tableListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  tableListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableListView->verticalHeader()->hide();
  tableListView->horizontalHeader()->setStretchLastSection(true);
  tableListView->setMinimumHeight(160);
  connect(tableListView, &QTableWidget::itemSelectionChanged, this, [this] {
    // Another entry: the preview of the last one ends.
    if (!updating_) closeMarginPreview();
    // The entry's width as the selection found it is what restoring the initial value brings back.
    if (!updating_) takeInitialWidth_ = true;
    updateParameters();
  });
  contentLayout()->insertWidget(contentLayout()->count() - 1, tableListView, 1);

  auto* buttons = new QHBoxLayout();
  addButton = new QToolButton(this);
  addButton->setObjectName("stageManagerMarginAddButton");
  addButton->setText(QStringLiteral("+"));
  connect(addButton, &QToolButton::clicked, this, [this] {
    std::unique_ptr<QMenu> menu = makeDisplayMenu();
    if (menu->isEmpty()) {
      if (AppDelegate* app = AppDelegate::shared()) app->beep();
      return;
    }
    popUpMenuAtButton(menu.get(), addButton);
  });
  removeButton = new QToolButton(this);
  removeButton->setObjectName("stageManagerMarginRemoveButton");
  removeButton->setText(QStringLiteral("−"));
  connect(removeButton, &QToolButton::clicked, this, [this] { removeItem(); });
  buttons->addWidget(addButton);
  buttons->addWidget(removeButton);
  buttons->addStretch(1);
  marginPopUpButton = new QComboBox(this);
  marginPopUpButton->setObjectName("marginPopUpButton");
  for (int type : {0, 1, 2, 11, 12, 10})
    marginPopUpButton->addItem(
        type == 10 ? marginListText(texts::kStageManagerCustom) : stageManagerMarginTypeString(type), type);
  connect(marginPopUpButton, &QComboBox::activated, this,
          [this](int index) { setMarginType(marginPopUpButton->itemData(index).toInt()); });
  marginWidthStepper = new PWOStageManagerMarginStepper(this);
  marginWidthStepper->restoreInitialValue = [this] { restoreInitialValue(); };
  auto selectedEntry = [this]() -> std::optional<PlistDictionary> {
    const std::optional<int> row = selectedRow();
    if (!row) return std::nullopt;
    return list_[static_cast<std::size_t>(*row)].toDictionary();
  };
  marginWidthStepper->entryWidth = [selectedEntry] {
    const auto d = selectedEntry();
    return d ? marginListNumber(*d, "width") : 200.0;
  };
  marginWidthStepper->entryUnit = [selectedEntry] {
    const auto d = selectedEntry();
    return d && marginListInt(*d, "widthType") == 1 ? 1 : 0;
  };
  marginWidthStepper->setEntryWidth = [this](double width) { setMarginWidth(width); };
  marginWidthStepper->setEntryUnit = [this](int unit) { setMarginWidthType(unit); };
  connect(marginWidthStepper, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!updating_) setMarginWidth(v);
  });
  marginWidthUnitPopUpButton = new QComboBox(this);
  marginWidthUnitPopUpButton->setObjectName("marginWidthUnitPopUpButton");
  marginWidthUnitPopUpButton->addItem(marginListText(texts::kStageManagerUnit0), 0);
  marginWidthUnitPopUpButton->addItem(marginListText(texts::kStageManagerUnit1), 1);
  marginWidthStepper->unitPopUpButton = marginWidthUnitPopUpButton;
  connect(marginWidthUnitPopUpButton, &QComboBox::activated, this,
          [this](int index) { setMarginWidthType(marginWidthUnitPopUpButton->itemData(index).toInt()); });
  buttons->addWidget(marginPopUpButton);
  buttons->addWidget(marginWidthStepper);
  marginWidthSliderButton = marginWidthStepper->makeSliderButton(this);
  buttons->addWidget(marginWidthSliderButton);
  marginPreviewButton = new QPushButton(marginListText(texts::kAdvancedPreview), this);
  marginPreviewButton->setObjectName("marginPreviewButton");
  marginPreviewButton->setCheckable(true);
  markPreviewButton(marginPreviewButton);
  connect(marginPreviewButton, &QPushButton::clicked, this, [this] { showMarginPreview(true); });
  buttons->addWidget(marginWidthUnitPopUpButton);
  contentLayout()->insertLayout(contentLayout()->count() - 1, buttons);
  auto* previewRow = new QHBoxLayout();
  previewRow->addWidget(marginPreviewButton);
  previewRow->addStretch(1);
  contentLayout()->insertLayout(contentLayout()->count() - 1, previewRow);
  auto* done = new QPushButton(marginListText(texts::kDone), this);
  done->setDefault(true);
  connect(done, &QPushButton::clicked, this, [this] { closeSheetWindow(); });
  contentLayout()->insertWidget(contentLayout()->count() - 1, done, 0, Qt::AlignRight);
  contentLayout()->setStretch(contentLayout()->count() - 1, 0);

  if (AppDelegate* app = AppDelegate::shared()) {
    const PlistValue ascending = app->ownDefaults().value(kSortAscendingKey);
    sortAscending_ = ascending.isNone() ? registeredSortAscending() : ascending.toBool();
  }
  tableListView->horizontalHeader()->setSortIndicatorShown(true);
  tableListView->horizontalHeader()->setSectionsClickable(true);
  connect(tableListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int) { setSortAscending(!sortAscending_); });
  bool dropped = false;
  list_ = stageManagerMarginDisplayEntries(pUDC().value(kDisplayListKey), &dropped);
  // An entry without a display size is of no use: the list is written again without it.
  if (dropped) updateDefaultList();
  reloadTable();
  updateParameters();
}

PWOStageManagerMarginDisplayListViewController::~PWOStageManagerMarginDisplayListViewController() = default;

void PWOStageManagerMarginDisplayListViewController::reloadTable() {
  const std::optional<int> selected = selectedRow();
  updating_ = true;
  // The table shows the entries by display size; the list keeps the order they were added in.
  order_.resize(list_.size());
  for (std::size_t i = 0; i < list_.size(); ++i) order_[i] = static_cast<int>(i);
  auto size = [this](int i) {
    const PlistDictionary& d = list_[static_cast<std::size_t>(i)].toDictionary();
    return std::pair{marginListInt(d, "displayWidth"), marginListInt(d, "displayHeight")};
  };
  std::stable_sort(order_.begin(), order_.end(),
                   [&](int a, int b) { return sortAscending_ ? size(a) < size(b) : size(b) < size(a); });
  tableListView->horizontalHeader()->setSortIndicator(0, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  tableListView->setRowCount(static_cast<int>(list_.size()));
  for (std::size_t r = 0; r < order_.size(); ++r) {
    const std::size_t i = static_cast<std::size_t>(order_[r]);
    const PlistDictionary& d = list_[i].toDictionary();
    const int type = static_cast<int>(marginListInt(d, "type"));
    const int widthType = static_cast<int>(marginListInt(d, "widthType"));
    const int row = static_cast<int>(r);
    tableListView->setItem(
        row, 0,
        new QTableWidgetItem(
            QString("%1 × %2").arg(marginListInt(d, "displayWidth")).arg(marginListInt(d, "displayHeight"))));
    tableListView->setItem(row, 1, new QTableWidgetItem(stageManagerMarginTypeString(type)));
    auto* width = new QTableWidgetItem(stageManagerMarginWidthString(marginListNumber(d, "width"), widthType) + " " +
                                       stageManagerMarginWidthTypeString(widthType));
    // The width is in effect only for the custom type.
    if (type != 10) width->setFlags(width->flags() & ~Qt::ItemIsEnabled);
    tableListView->setItem(row, 2, width);
  }
  if (selected) selectRow(*selected);
  updating_ = false;
}

std::optional<int> PWOStageManagerMarginDisplayListViewController::selectedRow() const {
  const auto rows =
      tableListView->selectionModel() ? tableListView->selectionModel()->selectedRows() : QModelIndexList();
  if (rows.size() != 1) return std::nullopt;
  const int row = rows.front().row();
  if (row < 0 || row >= static_cast<int>(order_.size())) return std::nullopt;
  return order_[static_cast<std::size_t>(row)];
}

void PWOStageManagerMarginDisplayListViewController::selectRow(int row) {
  const auto at = std::find(order_.begin(), order_.end(), row);
  if (at != order_.end()) tableListView->selectRow(static_cast<int>(at - order_.begin()));
}

void PWOStageManagerMarginDisplayListViewController::updateParameters() {
  const std::optional<int> row = selectedRow();
  removeButton->setEnabled(!tableListView->selectionModel()->selectedRows().isEmpty());
  updating_ = true;
  int type = 1, widthType = 0;
  double width = 200;
  if (row) {
    const PlistDictionary& d = list_[static_cast<std::size_t>(*row)].toDictionary();
    type = static_cast<int>(marginListInt(d, "type"));
    widthType = static_cast<int>(marginListInt(d, "widthType"));
    width = marginListNumber(d, "width");
  }
  marginPopUpButton->setEnabled(row.has_value());
  marginPopUpButton->setCurrentIndex(std::max(0, marginPopUpButton->findData(type)));
  marginWidthStepper->setUnitTag(widthType == 1 ? 1 : 0);
  marginWidthStepper->setValue(width);
  marginWidthUnitPopUpButton->setCurrentIndex(widthType == 1 ? 1 : 0);
  if (takeInitialWidth_) {
    marginWidthStepper->initialWidth = width;
    marginWidthStepper->initialWidthType = widthType == 1 ? 1 : 0;
    takeInitialWidth_ = false;
  }
  marginWidthStepper->setEnabled(row.has_value() && type == 10);
  marginWidthSliderButton->setEnabled(row.has_value() && type == 10);
  marginPreviewButton->setEnabled(row.has_value());
  marginWidthUnitPopUpButton->setEnabled(row.has_value() && type == 10);
  updating_ = false;
}

void PWOStageManagerMarginDisplayListViewController::updateDefaultList() {
  // Always the whole list, an empty one as an empty array.
  pUDC().set(kDisplayListKey, PlistValue::array(list_));
}

std::unique_ptr<QMenu> PWOStageManagerMarginDisplayListViewController::makeDisplayMenu() {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("stageManagerMarginDisplayMenu");
  for (const QScreen* screen : QGuiApplication::screens()) {
    const int w = static_cast<int>(std::lround(screen->geometry().width()));
    const int h = static_cast<int>(std::lround(screen->geometry().height()));
    if (w < 1 || h < 1) continue;
    const QString name = screen->name();
    const QString title =
        name.isEmpty()
            ? QString("%1 × %2").arg(w).arg(h)
            : QString::fromStdString(core::localizedFormat(texts::kStageManagerDisplayFormat,
                                                           {std::to_string(w), std::to_string(h), name.toStdString()}));
    QAction* item = menu->addAction(title);
    connect(item, &QAction::triggered, this, [this, w, h] { executeDisplayItem(w, h); });
  }
  return menu;
}

void PWOStageManagerMarginDisplayListViewController::executeDisplayItem(int displayWidth, int displayHeight) {
  if (displayWidth < 1 || displayHeight < 1) {
    if (AppDelegate* app = AppDelegate::shared()) app->beep();
    return;
  }
  for (std::size_t i = 0; i < list_.size(); ++i) {
    const PlistDictionary& d = list_[i].toDictionary();
    if (marginListInt(d, "displayWidth") == displayWidth && marginListInt(d, "displayHeight") == displayHeight) {
      selectRow(static_cast<int>(i));
      return;
    }
  }
  list_.push_back(PlistValue::dictionary({{"displayWidth", PlistValue::integer32(displayWidth)},
                                          {"displayHeight", PlistValue::integer32(displayHeight)},
                                          {"type", PlistValue::integer32(1)},
                                          {"width", PlistValue::real(200.0)},
                                          {"widthType", PlistValue::integer32(0)}}));
  updateDefaultList();
  reloadTable();
  selectRow(static_cast<int>(list_.size()) - 1);
}

void PWOStageManagerMarginDisplayListViewController::removeItem() {
  std::vector<int> rows;
  for (const QModelIndex& i : tableListView->selectionModel()->selectedRows())
    if (i.row() >= 0 && i.row() < static_cast<int>(order_.size()))
      rows.push_back(order_[static_cast<std::size_t>(i.row())]);
  if (rows.empty()) return;
  std::sort(rows.rbegin(), rows.rend());
  for (int r : rows) list_.erase(list_.begin() + r);
  tableListView->clearSelection();
  updateDefaultList();
  reloadTable();
  updateParameters();
}

void PWOStageManagerMarginDisplayListViewController::editSelected(const char* key, const PlistValue& value) {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  PlistDictionary d = list_[static_cast<std::size_t>(*row)].toDictionary();
  const auto it = d.find(key);
  if (it != d.end() && it->second == value) return;
  d[key] = value;
  list_[static_cast<std::size_t>(*row)] = PlistValue::dictionary(std::move(d));
  updateDefaultList();
  reloadTable();
  updateParameters();
  if (marginPreviewButton->isChecked()) showMarginPreview(false);
}

void PWOStageManagerMarginDisplayListViewController::setMarginType(int type) {
  editSelected("type", PlistValue::integer32(type));
}

void PWOStageManagerMarginDisplayListViewController::setMarginWidth(double width) {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  const double old = marginListNumber(list_[static_cast<std::size_t>(*row)].toDictionary(), "width");
  // Widths within a millionth are the same.
  if (std::abs(old - width) < 1e-6) return;
  editSelected("width", PlistValue::real(static_cast<float>(width)));
}

void PWOStageManagerMarginDisplayListViewController::setMarginWidthType(int widthType) {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  const PlistDictionary& d = list_[static_cast<std::size_t>(*row)].toDictionary();
  const int old = static_cast<int>(marginListInt(d, "widthType"));
  if (old == widthType) return;
  // The width keeps its size on the display: converted against the entry's display width.
  const double displayWidth = static_cast<double>(marginListInt(d, "displayWidth"));
  const double points = old == 1 ? marginListNumber(d, "width") * displayWidth / 100 : marginListNumber(d, "width");
  double width = widthType == 1 ? points * 100 / displayWidth : points;
  width = std::clamp(width, 0.0, PWOStageManagerMarginStepper::maximumForUnit(widthType));
  PlistDictionary changed = d;
  changed["widthType"] = PlistValue::integer32(widthType);
  changed["width"] = PlistValue::real(static_cast<float>(width));
  list_[static_cast<std::size_t>(*row)] = PlistValue::dictionary(std::move(changed));
  updateDefaultList();
  reloadTable();
  updateParameters();
  if (marginPreviewButton->isChecked()) showMarginPreview(false);
}

void PWOStageManagerMarginDisplayListViewController::restoreInitialValue() {
  setMarginWidthType(marginWidthStepper->initialWidthType);
  setMarginWidth(marginWidthStepper->initialWidth);
}

void PWOStageManagerMarginDisplayListViewController::setSortAscending(bool ascending) {
  sortAscending_ = ascending;
  reloadTable();
}

bool PWOStageManagerMarginDisplayListViewController::registeredSortAscending() {
  const auto& defaults = settings::MyUserRegistrationDefaults::preferencesDefaultsDict();
  const auto it = defaults.find(kSortAscendingKey);
  return it != defaults.end() && it->second.toBool();
}

void PWOStageManagerMarginDisplayListViewController::hideEvent(QHideEvent* event) {
  // The direction is kept for the next opening; the registered one needs no key.
  if (AppDelegate* app = AppDelegate::shared()) {
    if (sortAscending_ == registeredSortAscending()) app->ownDefaults().remove(kSortAscendingKey);
    else app->ownDefaults().set(kSortAscendingKey, PlistValue::boolean(sortAscending_));
  }
  closeMarginPreview();
  PSheetViewController::hideEvent(event);
}

QRect stageManagerMarginPreviewRect(const PlistDictionary& entry, const std::vector<std::pair<QRect, QRect>>& screens,
                                    bool dockOnLeft) {
  const std::int64_t w = marginListInt(entry, "displayWidth"), h = marginListInt(entry, "displayHeight");
  for (const auto& [frame, visible] : screens) {
    if (frame.width() != w || frame.height() != h) continue;
    const int margin = static_cast<int>(stageManagerMarginPoints(
        static_cast<int>(marginListInt(entry, "type")), marginListNumber(entry, "width"),
        static_cast<int>(marginListInt(entry, "widthType")), static_cast<double>(w), dockOnLeft));
    QRect r = visible;
    if (dockOnLeft) r.setRight(r.right() - margin);
    else r.setLeft(r.left() + margin);
    return r.isValid() ? r : QRect();
  }
  return {};
}

void PWOStageManagerMarginDisplayListViewController::showMarginPreview(bool byButton) {
  if (!marginPreviewButton->isChecked()) {
    if (preview_) preview_->close(!byButton);
    return;
  }
  const std::optional<int> row = selectedRow();
  std::vector<std::pair<QRect, QRect>> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens.emplace_back(screen->geometry(), screen->availableGeometry());
  const bool dockOnLeft = platform::backend().dock && platform::dock().orientation() == platform::DockOrientation::Left;
  const QRect r =
      row ? stageManagerMarginPreviewRect(list_[static_cast<std::size_t>(*row)].toDictionary(), screens, dockOnLeft)
          : QRect();
  if (r.isEmpty()) return closeMarginPreview();
  if (!preview_) {
    preview_ = std::make_unique<WindowOperationPreviewPanels>(window());
    connect(preview_.get(), &WindowOperationPreviewPanels::closedByNotice, this,
            [this] { marginPreviewButton->setChecked(false); });
  }
  preview_->show({OperationPreviewPanel{0, platform::Rect(r.x(), r.y(), r.width(), r.height())}});
}

void PWOStageManagerMarginDisplayListViewController::closeMarginPreview() {
  if (preview_) preview_->close(true);
  if (marginPreviewButton && marginPreviewButton->isChecked()) marginPreviewButton->setChecked(false);
}

}  // namespace preferences
