#include "preferences/window_manager/snap_bar_list_popover.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/operations/operation_catalogue.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_manager/window_snap_texts.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistValue;

namespace {

constexpr std::int64_t kSnapBarPresetBase = 10000000;

QString snapBarText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The title of an entry: an operation's by its menu tag, a preset's own, "—" for a separator;
// empty for an entry that names nothing (any more).
QString snapBarEntryTitle(std::int64_t entry, const PlistArray& presets) {
  if (entry == -1) return QStringLiteral("—");
  if (entry > kSnapBarPresetBase) {
    for (const PlistValue& preset : presets) {
      if (preset.kind() != PlistValue::Kind::Dictionary) continue;
      const auto& d = preset.toDictionary();
      const auto id = d.find("presetAllID");
      const auto title = d.find("title");
      if (id != d.end() && id->second.toInt() == entry - kSnapBarPresetBase && title != d.end() &&
          title->second.kind() == PlistValue::Kind::String) {
        return QString::fromStdString(title->second.toString());
      }
    }
    return {};
  }
  return QString::fromStdString(MyMethod::windowOperationTitle(entry));
}

}  // namespace

SnapBarListPopover::SnapBarListPopover(platform::SettingsStore& store, std::string keyString, PlistArray allPresets,
                                       QWidget* parent)
    : QFrame(parent), store_(store), keyString_(std::move(keyString)), allPresets_(std::move(allPresets)) {
  setObjectName("snapBarListPopover");
  // A panel over the sheet, drawn with it.
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
  auto* layout = new QVBoxLayout(this);
  listView = new QListWidget(this);
  listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listView->setMinimumSize(240, 200);
  layout->addWidget(listView);
  auto* buttons = new QHBoxLayout();
  addButton = new QToolButton(this);
  addButton->setText(QStringLiteral("+"));
  addButton->setToolTip(snapBarText(texts::kAddItemTooltip));
  addButton->setPopupMode(QToolButton::InstantPopup);
  removeButton = new QToolButton(this);
  removeButton->setText(QStringLiteral("−"));
  removeButton->setToolTip(snapBarText(texts::kRemoveItemTooltip));
  buttons->addWidget(addButton);
  buttons->addWidget(removeButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  auto* menu = new QMenu(addButton);
  for (std::int64_t tag = 101; tag <= 206; ++tag) {
    const std::string title = MyMethod::windowOperationTitle(tag);
    if (title.empty() || MyMethod::windowOperationResizeRepositionNumberForTag(tag) == 0) continue;
    menu->addAction(QString::fromStdString(title), this, [this, tag] { addEntry(tag); });
  }
  menu->addSeparator();
  menu->addAction(snapBarText(texts::kSnapSeparatorItem), this, [this] { addEntry(-1); });
  bool presetHeader = false;
  for (const PlistValue& preset : allPresets_) {
    if (preset.kind() != PlistValue::Kind::Dictionary) continue;
    const auto id = preset.toDictionary().find("presetAllID");
    if (id == preset.toDictionary().end() || id->second.toInt() <= 0) continue;
    const std::int64_t entry = kSnapBarPresetBase + id->second.toInt();
    const QString title = snapBarEntryTitle(entry, allPresets_);
    if (title.isEmpty()) continue;
    if (!presetHeader) {
      menu->addSection(snapBarText(texts::kSnapPresets));
      presetHeader = true;
    }
    menu->addAction(title, this, [this, entry] { addEntry(entry); });
  }
  addButton->setMenu(menu);
  connect(removeButton, &QToolButton::clicked, this, [this] { removeSelected(); });
  connect(listView, &QListWidget::itemSelectionChanged, this,
          [this] { removeButton->setEnabled(!listView->selectedItems().isEmpty()); });

  const PlistValue stored = store_.value(keyString_);
  if (stored.kind() == PlistValue::Kind::Array) list_ = stored.toArray();
  reload();
}

void SnapBarListPopover::reload() {
  listView->clear();
  for (const PlistValue& entry : list_) {
    const QString title = snapBarEntryTitle(entry.toInt(), allPresets_);
    listView->addItem(title.isEmpty() ? QString::number(entry.toInt()) : title);
  }
  removeButton->setEnabled(!listView->selectedItems().isEmpty());
}

void SnapBarListPopover::store() {
  // An empty list is the registered default: the key goes.
  if (list_.empty()) {
    store_.remove(keyString_);
  } else {
    store_.set(keyString_, PlistValue::array(list_));
  }
  store_.synchronize();
}

void SnapBarListPopover::addEntry(std::int64_t entry) {
  const QList<QListWidgetItem*> selected = listView->selectedItems();
  std::size_t at = list_.size();
  if (!selected.isEmpty()) at = static_cast<std::size_t>(listView->row(selected.back())) + 1;
  list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(at),
               PlistValue::integer32(static_cast<std::int32_t>(entry)));
  store();
  reload();
  listView->setCurrentRow(static_cast<int>(at));
}

void SnapBarListPopover::removeSelected() {
  std::vector<int> rows;
  for (QListWidgetItem* item : listView->selectedItems()) rows.push_back(listView->row(item));
  if (rows.empty()) return;
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) list_.erase(list_.begin() + row);
  store();
  reload();
}

void SnapBarListPopover::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (didClose) {
    auto told = std::move(didClose);
    didClose = nullptr;
    told();
  }
}

}  // namespace preferences
