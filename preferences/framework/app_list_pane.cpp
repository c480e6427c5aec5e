#include "preferences/framework/app_list_pane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPixmap>
#include <algorithm>
#include <map>

#include "core/localization.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/row_list_editor.h"
#include "preferences/preferences_log.h"
#include "ui/ordered_list.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString appListText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

std::string appListEntryString(const platform::PlistDictionary& entry, const char* key) {
  const auto it = entry.find(key);
  return it == entry.end() ? std::string() : it->second.toString();
}

bool appListHasExtension(const std::string& path, const std::vector<std::string>& extensions) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  // Exact and case-sensitive, as the platform names them.
  return std::find(extensions.begin(), extensions.end(), path.substr(dot + 1)) != extensions.end();
}

}  // namespace

std::string abbreviatedAppPath(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
    return "~" + path.substr(home.size());
  return path;
}

std::string expandedAppPath(const std::string& path, const std::string& home) {
  if (path == "~") return home;
  if (path.rfind("~/", 0) == 0) return home + path.substr(1);
  return path;
}

// ---------------------------------------------------------------- PAppListModel

PAppListModel::PAppListModel(PTableListViewController& pane) : ui::OrderedListModel(&pane), pane_(pane) {}

int PAppListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int PAppListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2 + static_cast<int>(textColumns.size()) + (checkKey.empty() ? 0 : 1);
}

QVariant PAppListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return {};
  const AppListRow& row = rows[static_cast<std::size_t>(index.row())];
  if (index.column() == checkColumn()) {
    if (role != Qt::CheckStateRole) return {};
    const auto it = row.entry.find(checkKey);
    return it != row.entry.end() && it->second.toBool() ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole || (role == Qt::EditRole && index.column() >= 2)) {
    if (index.column() >= 2)
      return pane_.appListColumnText(row.entry, textColumns[static_cast<std::size_t>(index.column() - 2)].key);
    return QString::fromStdString(appListEntryString(row.entry, index.column() == 0 ? "name" : "path"));
  }
  if (role == Qt::DecorationRole && index.column() == 0 && !row.icon.isNull())
    return QIcon(QPixmap::fromImage(row.icon));
  return {};
}

QVariant PAppListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == checkColumn()) return checkTitle;
  if (section >= 2 && section < 2 + static_cast<int>(textColumns.size()))
    return textColumns[static_cast<std::size_t>(section - 2)].title;
  return appListText(section == 0 ? texts::kAppListNameColumn : texts::kAppListPathColumn);
}

Qt::ItemFlags PAppListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = ui::OrderedListModel::flags(index);
  if (index.isValid() && index.column() == checkColumn()) f |= Qt::ItemIsUserCheckable;
  if (index.isValid() && index.column() >= 2 && index.column() < 2 + static_cast<int>(textColumns.size()) &&
      textColumns[static_cast<std::size_t>(index.column() - 2)].editable)
    f |= Qt::ItemIsEditable;
  return f;
}

bool PAppListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (index.isValid() && role == Qt::EditRole && index.column() >= 2 &&
      index.column() < 2 + static_cast<int>(textColumns.size()) && index.row() < static_cast<int>(rows.size())) {
    const TextColumn& column = textColumns[static_cast<std::size_t>(index.column() - 2)];
    if (!column.editable) return false;
    pane_.appListColumnEdited(index.row(), column.key, value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
  }
  if (!index.isValid() || index.column() != checkColumn() || role != Qt::CheckStateRole ||
      index.row() >= static_cast<int>(rows.size()))
    return false;
  const bool on = value.toInt() == Qt::Checked;
  rows[static_cast<std::size_t>(index.row())].entry[checkKey] =
      checkAsInteger ? PlistValue::integer32(on ? 1 : 0) : PlistValue::boolean(on);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  pane_.rowCheckChanged(index.row());
  return true;
}

void PAppListModel::reset(std::vector<AppListRow> replacement) {
  beginResetModel();
  rows = std::move(replacement);
  endResetModel();
}

void PAppListModel::reorderEntries(const std::vector<int>& order) { ui::applyOrder(rows, order); }

void PAppListModel::orderDidChange() { pane_.reorderList(); }

bool PAppListModel::canDropFiles(const QStringList& paths) const {
  if (!pane_.canDropped || !desktopReachable()) return false;
  const auto extensions = platform::workspace().applicationFileExtensions();
  for (const QString& p : paths)
    if (appListHasExtension(p.toStdString(), extensions)) return true;
  return false;
}

bool PAppListModel::dropFiles(const QStringList& paths, int row) {
  std::vector<std::string> files;
  for (const QString& p : paths) files.push_back(p.toStdString());
  pane_.addAppFiles(files, row);
  return true;
}

// ---------------------------------------------------------------- PTableListViewController

PTableListViewController::PTableListViewController(std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  listArrayController = new PAppListModel(*this);
  tableListView = new QTableView(this);
  tableListView->setObjectName("tableListView");
  tableListView->setModel(listArrayController);
  tableListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  tableListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tableListView->verticalHeader()->hide();
  tableListView->horizontalHeader()->setStretchLastSection(true);
  tableListView->setMinimumHeight(160);
  tableListView->setIconSize(QSize(16, 16));
  auto* buttons = new QWidget(this);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  addButton = new QPushButton(QStringLiteral("+"), buttons);
  addButton->setObjectName("addButton");
  addButton->setToolTip(addAppTooltipString());
  removeButton = new QPushButton(QStringLiteral("−"), buttons);
  removeButton->setObjectName("removeButton");
  removeButton->setToolTip(removeAppTooltipString());
  for (QPushButton* b : {addButton, removeButton}) b->setFixedWidth(32);
  addRunningAppButton = new QPushButton(appListText(texts::kAddRunningApp), buttons);
  addRunningAppButton->setObjectName("addRunningAppButton");
  addRunningAppButton->setFixedWidth(addRunningAppButton->sizeHint().width() + 5);
  row->addWidget(addButton);
  row->addWidget(removeButton);
  row->addWidget(addRunningAppButton);
  row->addStretch(1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, tableListView, 1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, buttons);
  connect(addButton, &QPushButton::clicked, this, [this] { addApp(); });
  connect(removeButton, &QPushButton::clicked, this, [this] { removeItem(); });
  // The menu opens as the button goes down.
  connect(addRunningAppButton, &QPushButton::pressed, this, [this] { addRunningApp(); });
  connect(tableListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateButtonEnable(); });
  connect(listArrayController, &ui::OrderedListModel::rowsRearranged, this,
          [this](const QList<int>& rows) { selectRows(std::vector<int>(rows.begin(), rows.end())); });
  updateButtonEnable();
}

PTableListViewController::~PTableListViewController() = default;

void PTableListViewController::initialize() {
  const bool desktop = desktopReachable();
  const std::string home = desktop ? platform::workspace().homeDirectory() : std::string();
  std::vector<AppListRow> rows = listArrayController->rows;
  for (const PlistValue& stored : pUDC().arrayForKey(listString)) {
    if (stored.kind() != PlistValue::Kind::Dictionary) continue;
    AppListRow r;
    r.entry = stored.toDictionary();
    const std::string path = expandedAppPath(appListEntryString(r.entry, "path"), home);
    if (!path.empty() && desktop) {
      r.entry["path"] = PlistValue::string(path);
      r.entry["name"] = PlistValue::string(platform::workspace().displayNameAtPath(path));
      r.icon = platform::workspace().iconForFile(path);
    }
    rows.push_back(std::move(r));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].entry["index"] = PlistValue::string(std::to_string(i + 1));
  listArrayController->reset(std::move(rows));
}

void PTableListViewController::viewDidLoad() {
  listArrayController->canDragRows = canDragged;
  if (canDragged || canDropped) {
    tableListView->setDragEnabled(canDragged);
    tableListView->setAcceptDrops(true);
    tableListView->setDropIndicatorShown(true);
    tableListView->setDragDropMode(canDragged ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
    tableListView->setDefaultDropAction(Qt::MoveAction);
  }
  tableListView->clearSelection();
  updateButtonEnable();
}

void PTableListViewController::observeReload(const std::string& name) {
  auto* delegate = AppDelegate::shared();
  QPointer<PTableListViewController> alive(this);
  reload_ = delegate->center().observe(
      name, std::to_string(delegate->orvanPreferencesPID()),
      [alive](const platform::DistributedNotification&) {
        if (alive) alive->reinitializeFromZentile();
      },
      [delegate, name](const platform::DistributedNotification& n) { return delegate->isMessageFromZentile(n, name); });
}

AppListRow PTableListViewController::makeEntry(const std::string& path, const std::string& name) const {
  AppListRow r;
  r.entry["name"] = PlistValue::string(name);
  r.entry["path"] = PlistValue::string(path);
  if (desktopReachable()) r.icon = platform::workspace().iconForFile(path);
  const_cast<PTableListViewController*>(this)->additionalAppDict(r.entry);
  return r;
}

bool PTableListViewController::appPathIsEqualToDict(const std::string& path,
                                                    const platform::PlistDictionary& entry) const {
  return appListEntryString(entry, "path") == path;
}

std::optional<int> PTableListViewController::rowOfPath(const std::string& path) const {
  const auto& rows = listArrayController->rows;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (appPathIsEqualToDict(path, rows[i].entry)) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> PTableListViewController::selectionIndex() const {
  const std::vector<int> rows = selectedRows();
  if (rows.empty() || rows.front() >= listArrayController->rowCount()) return std::nullopt;
  return rows.front();
}

std::vector<int> PTableListViewController::selectedRows() const { return selectedTableRows(tableListView); }

void PTableListViewController::selectRows(const std::vector<int>& rows) {
  auto* selection = tableListView->selectionModel();
  QItemSelection wanted;
  for (int r : rows)
    if (r >= 0 && r < listArrayController->rowCount())
      wanted.select(listArrayController->index(r, 0),
                    listArrayController->index(r, listArrayController->columnCount() - 1));
  selection->select(wanted, QItemSelectionModel::ClearAndSelect);
  if (!rows.empty()) tableListView->scrollTo(listArrayController->index(rows.back(), 0));
}

void PTableListViewController::insertRows(std::vector<AppListRow> fresh, int row) {
  auto rows = listArrayController->rows;
  row = std::clamp(row, 0, static_cast<int>(rows.size()));
  rows.insert(rows.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  listArrayController->reset(std::move(rows));
}

void PTableListViewController::addAppFiles(const std::vector<std::string>& paths, std::optional<int> dropRow) {
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  auto& workspace = platform::workspace();
  std::vector<AppListRow> fresh;
  std::vector<int> duplicates;
  std::vector<std::string> freshPaths;
  for (const std::string& file : paths) {
    const auto application = workspace.applicationAtPath(file);
    if (!application) continue;  // not an application file
    if (const auto existing = rowOfPath(application->path)) {
      duplicates.push_back(*existing);
      continue;
    }
    if (std::find(freshPaths.begin(), freshPaths.end(), application->path) != freshPaths.end()) continue;
    freshPaths.push_back(application->path);
    fresh.push_back(makeEntry(application->path, application->name));
  }
  const int count = static_cast<int>(fresh.size());
  int first = listArrayController->rowCount();
  if (count > 0) {
    const std::optional<int> selected = selectionIndex();
    first = dropRow ? std::clamp(*dropRow, 0, listArrayController->rowCount())
                    : selected.value_or(listArrayController->rowCount());
    // Entries listed from the insertion point on move down by the block.
    for (int& d : duplicates)
      if (d >= first) d += count;
    insertRows(std::move(fresh), first);
    tableListView->scrollTo(listArrayController->index(first + count - 1, 0));
    reorderList();
  }
  if (!duplicates.empty()) {
    std::vector<int> select = duplicates;
    for (int i = 0; i < count; ++i) select.push_back(first + i);
    std::sort(select.begin(), select.end());
    selectRows(select);
  }
  tableListView->setFocus();
}

void PTableListViewController::addApp() {
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  platform::OpenPanelRequest request;
  request.prompt = core::localizedString(texts::kAddApplication);
  request.directory = platform::workspace().applicationsDirectory();
  request.allowsMultipleSelection = true;
  // Executables have no extension of their own: every file may be chosen, and those that are no
  // application are skipped.
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen) return;
  addAppFiles(*chosen);
}

std::unique_ptr<QMenu> PTableListViewController::makeRunningAppMenu() {
  struct Running {
    std::string path, name;
  };
  std::vector<Running> running;
  if (!desktopReachable()) return nullptr;
  auto& workspace = platform::workspace();
  for (const auto& app : workspace.runningApplications()) {
    if (app.activationPolicy != platform::ActivationPolicy::Regular || app.bundlePath.empty()) continue;
    std::string name = app.localizedName;
    if (name.empty()) name = workspace.displayNameAtPath(app.bundlePath);
    if (name.empty()) continue;
    running.push_back({app.bundlePath, name});
  }
  if (running.empty()) return nullptr;
  std::stable_sort(running.begin(), running.end(), [](const Running& a, const Running& b) {
    return QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive) < 0;
  });
  auto menu = std::make_unique<QMenu>(this);
  QStringList titles;
  for (const Running& r : running) titles << QString::fromStdString(r.name);
  qCDebug(lcPreferences).noquote() << "running applications menu:" << titles.join(QStringLiteral(" | "));
  for (const Running& r : running) {
    QAction* item = menu->addAction(QString::fromStdString(r.name));
    item->setData(QString::fromStdString(r.path));
    const QImage icon = workspace.iconForFile(r.path);
    if (!icon.isNull()) item->setIcon(QIcon(QPixmap::fromImage(icon.scaled(16, 16))));
    connect(item, &QAction::triggered, this, [this, item] { executeRunningAppItem(item); });
  }
  return menu;
}

void PTableListViewController::addRunningApp() {
  std::unique_ptr<QMenu> menu = makeRunningAppMenu();
  if (!menu) {
    AppDelegate::shared()->beep();
    addRunningAppButton->setDown(false);
    return;
  }
  popUpMenuAtButton(menu.get(), addRunningAppButton);
  addRunningAppButton->setDown(false);
}

void PTableListViewController::executeRunningAppItem(const QAction* item) {
  const std::string path = item ? item->data().toString().toStdString() : std::string();
  const std::string title = item ? item->text().toStdString() : std::string();
  if (path.empty() || title.empty()) {
    AppDelegate::shared()->beep();
    return;
  }
  if (const auto existing = rowOfPath(path)) {
    selectRows({*existing});
  } else {
    const int row = selectionIndex().value_or(listArrayController->rowCount());
    insertRows({makeEntry(path, title)}, row);
    tableListView->scrollTo(listArrayController->index(row, 0));
    reorderList();
  }
  tableListView->setFocus();
}

void PTableListViewController::removeItem() {
  const std::vector<int> selected = selectedRows();
  if (selected.empty()) return;
  auto rows = listArrayController->rows;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it < static_cast<int>(rows.size())) rows.erase(rows.begin() + *it);
  listArrayController->reset(std::move(rows));
  // The entry now at the first removed row is selected, when there is one.
  if (selected.front() < listArrayController->rowCount()) selectRows({selected.front()});
  reorderList();
}

void PTableListViewController::reinitialize() {
  listArrayController->reset({});
  initialize();
  tableListView->clearSelection();
  updateButtonEnable();
  QStringList shown;
  for (const AppListRow& row : listArrayController->rows) {
    QString line = QString::fromStdString(appListEntryString(row.entry, "name"));
    if (row.entry.count("title"))
      line += QStringLiteral(" / ") + QString::fromStdString(appListEntryString(row.entry, "title"));
    shown << line;
  }
  qCDebug(lcPreferences).noquote() << "reloaded" << QString::fromStdString(listString) << "with"
                                   << shown.join(QStringLiteral(" | "));
}

void PTableListViewController::reinitializeFromZentile() {
  // Zentile wrote the list to the file just before telling us, sooner than the file watch looks.
  pUDC().reloadFromDisk();
  reinitialize();
}

void PTableListViewController::reorderList() {
  auto& rows = listArrayController->rows;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].entry["index"] = PlistValue::string(std::to_string(i + 1));
  updateButtonEnable();
  updateDefaultList();
}

QString PTableListViewController::appListColumnText(const platform::PlistDictionary& entry,
                                                    const std::string& key) const {
  return QString::fromStdString(appListEntryString(entry, key.c_str()));
}

void PTableListViewController::updateButtonEnable() {
  if (removeButton) removeButton->setEnabled(!selectedRows().empty());
}

void PTableListViewController::updateDefaultList() {
  const std::string home = desktopReachable() ? platform::workspace().homeDirectory() : std::string();
  platform::PlistArray stored;
  for (const AppListRow& row : listArrayController->rows) {
    platform::PlistDictionary entry = row.entry;
    if (const auto path = entry.find("path"); path != entry.end())
      path->second = PlistValue::string(abbreviatedAppPath(path->second.toString(), home));
    entry.erase("index");
    entry.erase("icon");
    entry.erase("name");
    stored.push_back(PlistValue::dictionary(std::move(entry)));
  }
  pUDC().set(listString, PlistValue::array(std::move(stored)));
}

}  // namespace preferences
