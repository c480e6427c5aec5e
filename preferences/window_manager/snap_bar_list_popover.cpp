#include "preferences/window_manager/snap_bar_list_popover.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <algorithm>

#include "core/localized_format.h"
#include "core/operations/operation_catalogue.h"
#include "platform/keys.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_manager/snap_bar_artwork.h"
#include "preferences/window_manager/snap_bar_button.h"
#include "preferences/window_manager/window_snap_texts.h"
#include "preferences/window_manager/window_snap_view.h"
#include "ui/operations_menu_keys.h"
#include "ui/ordered_list.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

QString snapBarListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

QIcon snapBarListIcon(const QImage& image) { return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)); }

// The add menu's operations: the base item with its Option (move) and Command (proportional)
// alternates, 0 for none; a group ends with a separator line.
struct SnapBarMenuEntry {
  std::int16_t base, option, command;
};
// clang-format off
constexpr SnapBarMenuEntry kSnapBarMenuGroups[7][9] = {
    {{101, 0, 178}, {177, 0, 179}, {102, 0, 0}},
    {{103, 130, 180}, {104, 131, 181}, {105, 132, 182}, {106, 133, 183}},
    {{107, 134, 184}, {109, 136, 186}, {108, 135, 185}, {110, 137, 187}},
    {{122, 150, 188}, {123, 151, 189}, {124, 152, 190}, {125, 153, 191}, {126, 154, 192}},
    {{155, 165, 193}, {156, 166, 194}, {157, 167, 195}, {158, 168, 196}, {159, 169, 197}},
    {{160, 170, 198}, {161, 171, 199}, {162, 172, 200}, {163, 173, 201}, {164, 174, 202}},
    {{129, 0, 0}, {203, 0, 0}, {204, 0, 0}, {205, 0, 0}, {206, 0, 0}, {146, 0, 0}, {148, 0, 0}, {147, 0, 0},
     {149, 0, 0}},
};
// clang-format on

std::optional<std::string> snapBarPresetTitle(const PlistValue& preset) {
  if (preset.kind() != PlistValue::Kind::Dictionary) return std::nullopt;
  const auto& d = preset.toDictionary();
  const auto it = d.find("title");
  if (it == d.end() || it->second.kind() != PlistValue::Kind::String) return std::nullopt;
  return it->second.toString();
}

}  // namespace

// ---- The rows as a table

SnapBarItemListModel::SnapBarItemListModel(QObject* parent) : ui::OrderedListModel(parent) { canDragRows = true; }

void SnapBarItemListModel::setRows(std::vector<SnapBarItemRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void SnapBarItemListModel::renumber(bool mergeSame) {
  numberSnapBarRows(rows_, mergeSame);
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

int SnapBarItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SnapBarItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SnapBarItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SnapBarItemRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (index.column() == 0) {
    if (role == Qt::DisplayRole) return row.index;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole) {
      return QApplication::palette().color(row.indexDisabled ? QPalette::Disabled : QPalette::Active,
                                           QPalette::WindowText);
    }
    return {};
  }
  if (role == Qt::DisplayRole) return row.tag == -1 ? QStringLiteral("——————") : row.item;
  if (role == Qt::DecorationRole) return snapBarListIcon(row.icon);
  if (role == Qt::ToolTipRole && row.tag != -1) return row.item;
  return {};
}

bool SnapBarItemListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent) {
  if (isOwnRowDrag(data) && willDrop) willDrop();
  return ui::OrderedListModel::dropMimeData(data, action, row, column, parent);
}

void SnapBarItemListModel::reorderEntries(const std::vector<int>& order) { ui::applyOrder(rows_, order); }

void SnapBarItemListModel::orderDidChange() {
  if (didReorder) didReorder();
}

// ---- Undo

// One edit: the rows and context before it; the first undo takes those of the state after it.
class SnapBarListUndoStep : public QUndoCommand {
 public:
  using Context = std::optional<std::vector<int>>;
  SnapBarListUndoStep(PWOWindowSnapBarListViewController* owner, std::vector<SnapBarItemRow> before,
                      PWOWindowSnapBarListViewController::UndoContext context)
      : owner_(owner), before_(std::move(before)), beforeContext_(std::move(context)) {}
  void undo() override {
    if (!owner_) return;
    after_ = owner_->rows();
    afterContext_ = owner_->undoContext();
    owner_->restore(before_, beforeContext_);
  }
  void redo() override {
    // Pushed after the edit was made: the first redo is the edit itself.
    if (!done_) {
      done_ = true;
      return;
    }
    if (owner_) owner_->restore(after_, afterContext_);
  }

 private:
  QPointer<PWOWindowSnapBarListViewController> owner_;
  std::vector<SnapBarItemRow> before_, after_;
  PWOWindowSnapBarListViewController::UndoContext beforeContext_, afterContext_;
  bool done_ = false;
};

// ---- The editor

PWOWindowSnapBarListViewController::PWOWindowSnapBarListViewController(platform::SettingsStore& store, QWidget* parent)
    : QFrame(parent), store_(store) {
  setObjectName("snapBarListPopover");
  // A panel over the sheet, drawn with it.
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  addRowListShortcut(this, QKeySequence(Qt::Key_Escape), [this] { close(); });
  addEditShortcuts(
      this, [this] { undo_.undo(); }, [this] { undo_.redo(); }, [this] { removeItem(); });

  auto* outer = new QHBoxLayout(this);
  auto* listColumn = new QVBoxLayout();
  outer->addLayout(listColumn);

  model_ = new SnapBarItemListModel(this);
  list_.model = model_;
  list_.edited = [this] { reorderList(true); };
  list_.followDrops();
  makeListView(this, model_, "snapBarItemList");
  listView->horizontalHeader()->hide();
  listView->setColumnWidth(0, 26);
  listView->horizontalHeader()->setStretchLastSection(true);
  listView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(listView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = listView->indexAt(at);
    if (!index.isValid()) return;
    QMenu menu(this);
    const int row = index.row();
    menu.addAction(snapBarListText(texts::kSnapDuplicate), this, [this, row] { duplicateItem(row); });
    menu.exec(listView->viewport()->mapToGlobal(at));
  });
  // The list is wide enough for the longest of the usual titles.
  const QFontMetrics metrics(listView->font());
  int width = 150;
  for (std::int64_t tag : {172, 173}) {
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(MyMethod::windowOperationTitle(tag))));
  }
  listView->setMinimumWidth(width + 26 + 26 + listView->verticalScrollBar()->sizeHint().width());
  listView->setMinimumHeight(220);
  listColumn->addWidget(listView);

  auto* buttons = new QHBoxLayout();
  makeButtons(
      this, buttons,
      {"snapBarItemAddButton", "snapBarItemRemoveButton", "snapBarItemUpButton", "snapBarItemDownButton",
       snapBarListText(texts::kAddItemTooltip), snapBarListText(texts::kRemoveItemTooltip),
       snapBarListText(texts::kSnapMoveUp), snapBarListText(texts::kSnapMoveDown)},
      this, [this] { return makeAddMenu(); }, [this] { removeItem(); },
      [this](Move move, bool periodic, ui::MyButton* b) { upDownItem(move, periodic, b); });
  buttons->addStretch(1);
  advancedButton = new QToolButton(this);
  advancedButton->setObjectName("snapBarAdvancedButton");
  advancedButton->setText(QStringLiteral("»"));
  advancedButton->setToolTip(snapBarListText(texts::kSnapBarLayout));
  connect(advancedButton, &QToolButton::clicked, this, [] {
    if (AppDelegate* app = AppDelegate::shared()) {
      platform::SettingsStore& own = app->ownDefaults();
      own.set("WindowOperationWindowSnapBarAdvanced",
              PlistValue::boolean(!own.value("WindowOperationWindowSnapBarAdvanced").toBool()));
    }
  });
  buttons->addWidget(advancedButton);
  listColumn->addLayout(buttons);
  mergeSameBox = new QCheckBox(snapBarListText(texts::kSnapBarMergeSame), this);
  mergeSameBox->setObjectName("snapBarMergeSameBox");
  connect(mergeSameBox, &QCheckBox::toggled, this, [this](bool on) {
    if (on == store_.value("FlagWindowOperationWindowSnapBarMergeSame").toBool()) return;
    // The registered default is removed rather than written.
    if (!on) store_.remove("FlagWindowOperationWindowSnapBarMergeSame");
    else store_.set("FlagWindowOperationWindowSnapBarMergeSame", PlistValue::boolean(true));
    setMergeSame(on);
  });
  listColumn->addWidget(mergeSameBox);

  // The layout section: how this target's bar is laid out.
  advancedBox = new QFrame(this);
  advancedBox->setObjectName("snapBarAdvancedBox");
  auto* advanced = new QVBoxLayout(advancedBox);
  layoutLabel = new QLabel(advancedBox);
  layoutLabel->setWordWrap(true);
  advanced->addWidget(layoutLabel);
  layoutMatrix = new QButtonGroup(advancedBox);
  advanced->addStretch(1);
  outer->addWidget(advancedBox);

  subscriptions_.push_back(
      store_.observe("FlagWindowOperationWindowSnapBarMergeSame",
                     [this](const std::string&, const PlistValue& v) { setMergeSame(v.toBool()); }));
  mergeSame_ = store_.value("FlagWindowOperationWindowSnapBarMergeSame").toBool();
  mergeSameBox->setChecked(mergeSame_);
  if (AppDelegate* app = AppDelegate::shared()) {
    auto follow = [this](const PlistValue& v) { advancedBox->setVisible(v.toBool()); };
    follow(app->ownDefaults().value("WindowOperationWindowSnapBarAdvanced"));
    subscriptions_.push_back(app->ownDefaults().observe(
        "WindowOperationWindowSnapBarAdvanced", [follow](const std::string&, const PlistValue& v) { follow(v); }));
  } else {
    advancedBox->hide();
  }
  updateButtonEnable();
}

PWOWindowSnapBarListViewController::~PWOWindowSnapBarListViewController() {
  for (auto& s : subscriptions_)
    if (s) s->cancel();
  // Steps hold the editor weakly; none may outlive it.
  undo_.clear();
}

void PWOWindowSnapBarListViewController::beep() const {
  if (AppDelegate* app = AppDelegate::shared()) app->beep();
}

void PWOWindowSnapBarListViewController::setWindowOperationPresetDict(const PlistDictionary& dict) {
  presetDict_ = dict;
}

PlistArray PWOWindowSnapBarListViewController::allPresets() const {
  const auto all = presetDict_.find("all");
  return all != presetDict_.end() && all->second.kind() == PlistValue::Kind::Array ? all->second.toArray()
                                                                                   : PlistArray{};
}

void PWOWindowSnapBarListViewController::initialize() {
  SnapBarRowsLoad load =
      snapBarRowsOfList(store_.value(keyString), snapBarEntryLooks(allPresets()), [this] { return ++lastId_; });
  model_->setRows(std::move(load.rows));
  reorderList(false);
  // Entries it cannot show are hidden, not written away: a preset briefly without a title comes
  // back once it has one again. The list is rewritten only by an edit.
  beforeSnapBarItemArray_ = model_->rows();
  undoDict = {};
  undo_.clear();

  // The layout section of the button's target.
  const int target = snapBarButton ? snapBarButton->tag() : 0;
  int split = 0;
  if (windowOperationWindowSnapView) {
    static constexpr SnapDiagramSide kSideOfTarget[17] = {
        SnapDiagramSide::Top,    SnapDiagramSide::Left, SnapDiagramSide::Right, SnapDiagramSide::Top,
        SnapDiagramSide::Bottom, SnapDiagramSide::Top,  SnapDiagramSide::Top,   SnapDiagramSide::Top,
        SnapDiagramSide::Top,    SnapDiagramSide::Top,  SnapDiagramSide::Top,   SnapDiagramSide::Bottom,
        SnapDiagramSide::Bottom, SnapDiagramSide::Left, SnapDiagramSide::Left,  SnapDiagramSide::Right,
        SnapDiagramSide::Right};
    if (target >= 1 && target <= 16) split = windowOperationWindowSnapView->sideType(kSideOfTarget[target]);
  }
  for (QAbstractButton* b : layoutMatrix->buttons()) {
    layoutMatrix->removeButton(b);
    delete b;
  }
  layoutKey_.clear();
  layoutLabel->clear();
  if (const std::optional<SnapBarLayoutSetting> setting = snapBarLayoutSetting(target, split)) {
    layoutKey_ = setting->key;
    const QString side = snapBarListText(texts::kSnapBarSideNames[setting->sideName]);
    layoutLabel->setText(
        setting->fraction.empty()
            ? QString::fromStdString(core::localizedFormat(texts::kSnapBarLayoutFormat1, {side.toStdString()}))
            : QString::fromStdString(
                  core::localizedFormat(texts::kSnapBarLayoutFormat2, {side.toStdString(), setting->fraction})));
    auto* box = static_cast<QVBoxLayout*>(advancedBox->layout());
    for (int column : setting->columns) {
      auto* cell = new QRadioButton(snapBarListText(texts::kSnapBarLayoutCells[column]), advancedBox);
      cell->setObjectName(QString("snapBarLayoutCell%1").arg(column));
      layoutMatrix->addButton(cell, column);
      box->insertWidget(box->count() - 1, cell);
    }
    auto show = [this](const PlistValue& v) {
      if (QAbstractButton* cell = layoutMatrix->button(static_cast<int>(v.toInt()))) cell->setChecked(true);
    };
    show(store_.value(layoutKey_));
    subscriptions_.push_back(store_.observe(layoutKey_, [show](const std::string&, const PlistValue& v) { show(v); }));
    connect(layoutMatrix, &QButtonGroup::idClicked, this, [this](int value) {
      if (value == 0) store_.remove(layoutKey_);
      else store_.set(layoutKey_, PlistValue::integer32(value));
    });
  }
}

void PWOWindowSnapBarListViewController::setMergeSame(bool on) {
  if (mergeSameBox->isChecked() != on) mergeSameBox->setChecked(on);
  if (on == mergeSame_) return;
  mergeSame_ = on;
  // Only the numbers change: nothing is saved and no undo step made.
  if (!model_->rows().empty()) reorderList(false);
}

void PWOWindowSnapBarListViewController::reorderList(bool withCause) {
  model_->renumber(mergeSame_);
  if (!withCause) return;
  updateButtonEnable();
  updateDefaultList();
  updateUndoArray();
  if (windowOperationWindowSnapView)
    windowOperationWindowSnapView->setResizeRepositionNumber(snapBarFirstResizeRepositionNumber());
  if (snapBarButton) snapBarButton->setSnapBarList(snapBarListOfRows(model_->rows()));
}

void PWOWindowSnapBarListViewController::updateDefaultList() {
  if (keyString.empty()) return;
  const PlistArray list = snapBarListOfRows(model_->rows());
  // An empty list is the registered default: the key goes.
  if (list.empty()) store_.remove(keyString);
  else store_.set(keyString, PlistValue::array(list));
}

void PWOWindowSnapBarListViewController::updateUndoArray() {
  const std::vector<SnapBarItemRow>& rows = model_->rows();
  const bool same = std::equal(rows.begin(), rows.end(), beforeSnapBarItemArray_.begin(), beforeSnapBarItemArray_.end(),
                               [](const SnapBarItemRow& a, const SnapBarItemRow& b) { return a.id == b.id; });
  if (same) return;
  undo_.push(new SnapBarListUndoStep(this, beforeSnapBarItemArray_, undoDict));
  beforeSnapBarItemArray_ = rows;
}

void PWOWindowSnapBarListViewController::restore(const std::vector<SnapBarItemRow>& rows,
                                                 const std::optional<UndoContext>& context) {
  model_->setRows(rows);
  model_->renumber(mergeSame_);
  updateDefaultList();
  if (context) {
    selectRows(context->selection);
    listView->verticalScrollBar()->setValue(context->scroll);
  }
  updateButtonEnable();
  // The undo stack itself keeps the opposite step; the snapshot follows the rows.
  beforeSnapBarItemArray_ = rows;
  if (windowOperationWindowSnapView)
    windowOperationWindowSnapView->setResizeRepositionNumber(snapBarFirstResizeRepositionNumber());
  if (snapBarButton) snapBarButton->setSnapBarList(snapBarListOfRows(model_->rows()));
}

std::uint64_t PWOWindowSnapBarListViewController::snapBarFirstResizeRepositionNumber() const {
  return preferences::snapBarFirstResizeRepositionNumber(model_->rows());
}

void PWOWindowSnapBarListViewController::addSnapBarItem(std::int64_t tag) {
  SnapBarItemRow row;
  row.tag = tag;
  if (tag != -1) {
    const std::optional<SnapBarEntryLook> look =
        tag >= 1 && tag < kSnapBarPresetBase ? snapBarEntryLooks({})(tag) : std::nullopt;
    if (!look) {
      beep();
      return;
    }
    row.item = look->title;
    row.icon = look->icon;
  }
  row.id = ++lastId_;
  list_.insertRow(std::move(row));
}

void PWOWindowSnapBarListViewController::addSnapBarPresetItem(int index) {
  const PlistArray presets = allPresets();
  if (!delegate || index < 0 || index >= static_cast<int>(presets.size())) {
    beep();
    return;
  }
  const std::optional<std::string> title = snapBarPresetTitle(presets[static_cast<std::size_t>(index)]);
  const QImage icon = snapBarArtworkNamed("WOPresetAllTemplate");
  if (!title || title->empty() || icon.isNull()) {
    beep();
    return;
  }
  // The sheet gives the preset its identifier (the store reread first) and hands the new
  // preset dictionary over.
  const std::optional<std::int64_t> id = delegate->presetAllIdentifier(index);
  if (!id) return;
  SnapBarItemRow row;
  row.tag = kSnapBarPresetBase + *id;
  row.item = QString::fromStdString(*title);
  row.icon = icon;
  row.id = ++lastId_;
  list_.insertRow(std::move(row));
}

void PWOWindowSnapBarListViewController::duplicateItem(int row) {
  std::vector<SnapBarItemRow> rows = model_->rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    beep();
    return;
  }
  SnapBarItemRow copy = rows[static_cast<std::size_t>(row)];
  copy.id = ++lastId_;
  list_.insertRow(std::move(copy), row + 1);
}

void PWOWindowSnapBarListViewController::removeItem() { list_.removeItem(); }

void PWOWindowSnapBarListViewController::upDownItem(Move move, bool periodic, ui::MyButton* button) {
  list_.upDownItem(move, periodic, button);
}

void PWOWindowSnapBarListViewController::rightMouseClickInMyButton(ui::MyButton& button, const QMouseEvent&, bool) {
  if (const std::optional<Move> move = rightClickMove(button)) upDownItem(*move);
}

std::unique_ptr<QMenu> PWOWindowSnapBarListViewController::makeAddMenu() {
  auto menu = std::make_unique<PPopUpMenu>();
  menu->setObjectName("snapBarAddMenu");
  const SnapBarEntryLooks operationLooks = snapBarEntryLooks({});
  auto addOperation = [this, &menu, &operationLooks](std::int64_t tag, platform::ModifierFlags modifiers) {
    const std::optional<SnapBarEntryLook> look = operationLooks(tag);
    QAction* action = menu->addAction(snapBarListIcon(look ? look->icon : QImage()),
                                      QString::fromStdString(MyMethod::windowOperationTitle(tag)));
    action->setData(QVariant::fromValue<qlonglong>(tag));
    action->setProperty("zentileAlternate", modifiers != 0);
    action->setProperty("zentileModifiers", static_cast<qulonglong>(modifiers));
    action->setVisible(modifiers == 0);
    connect(action, &QAction::triggered, this, [this, tag] { addSnapBarItem(tag); });
  };
  for (const auto& group : kSnapBarMenuGroups) {
    for (const SnapBarMenuEntry& e : group) {
      if (e.base == 0) break;
      addOperation(e.base, 0);
      if (e.option) addOperation(e.option, platform::kModifierOption);
      if (e.command) addOperation(e.command, platform::kModifierCommand);
    }
    menu->addSeparator();
  }
  // The presets for all applications.
  QAction* presetItem =
      menu->addAction(snapBarListIcon(MyMethod::windowOperationIcon(128)),
                      QString("%1*").arg(QString::fromStdString(MyMethod::windowOperationTitle(128))));
  presetItem->setData(QVariant::fromValue<qlonglong>(128));
  auto* presetMenu = new PPopUpMenu(snapBarListText(texts::kSnapPresetMenuTitle), menu.get());
  presetMenu->setObjectName("snapBarPresetMenu");
  presetMenu->addSeparator();
  const PlistArray presets = allPresets();
  int made = 0;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const std::optional<std::string> title = snapBarPresetTitle(presets[i]);
    if (!title) {
      const PlistValue& p = presets[i];
      const bool separator = p.kind() == PlistValue::Kind::Dictionary && p.toDictionary().count("modeType") &&
                             p.toDictionary().at("modeType").toInt() == -1;
      if (separator && made > 0 && i + 1 < presets.size() && snapBarPresetTitle(presets[i + 1])) {
        presetMenu->addSeparator();
      }
      continue;
    }
    QAction* item = presetMenu->addAction(snapBarListIcon(snapBarArtworkNamed("WindowOperationAllMenuItemTemplate")),
                                          QString::fromStdString(*title));
    const int index = static_cast<int>(i);
    item->setData(index);
    connect(item, &QAction::triggered, this, [this, index] { addSnapBarPresetItem(index); });
    ++made;
  }
  if (made == 0) presetMenu->addAction(snapBarListText(texts::kNoItem))->setEnabled(false);
  presetMenu->addSeparator();
  QAction* edit = presetMenu->addAction(snapBarListText(texts::kEdit));
  QMenu* top = menu.get();
  connect(edit, &QAction::triggered, this, [this, top] {
    // Opening Zentile's editor ends the whole menu.
    top->close();
    if (delegate) delegate->showWindowOperationPresetItemList();
  });
  presetItem->setMenu(presetMenu);
  menu->addSeparator();
  QAction* separator = menu->addAction(snapBarListText(texts::kSnapSeparatorItem));
  separator->setData(QVariant::fromValue<qlonglong>(-1));
  connect(separator, &QAction::triggered, this, [this] { addSnapBarItem(-1); });
  ui::installOperationMenuKeys(*menu);
  return menu;
}

void PWOWindowSnapBarListViewController::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (didClose) {
    auto told = std::move(didClose);
    didClose = nullptr;
    told();
  }
}

}  // namespace preferences
