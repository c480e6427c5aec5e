#include "features/app_tools/panels/app_list_table_model.h"

#include <algorithm>
#include <set>

#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include "core/localization.h"
#include "features/app_tools/app_tools_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace app_tools {

namespace {

using platform::PlistValue;

std::string withoutAppExtension(std::string name) {
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool isApplicationPath(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).suffix().compare(QStringLiteral("app"), Qt::CaseInsensitive) == 0;
}

std::string pathOf(const core::AppListWorkingEntry& e) {
  const auto it = e.entry.find("path");
  return it == e.entry.end() ? std::string() : it->second.toString();
}

}  // namespace

AppListTableModel::AppListTableModel(std::string listName, std::vector<core::AppListWorkingEntry>& list,
                                     std::function<void(const std::vector<core::AppListWorkingEntry>&)> write,
                                     QObject* parent)
    : QAbstractTableModel(parent), listName_(std::move(listName)), list_(list), write_(std::move(write)) {}

std::unique_ptr<AppListTableModel> AppListTableModel::notQuitAllApps(core::Model& model) {
  return std::make_unique<AppListTableModel>(kNotQuitAllAppList, model.notQuitAllAppList(),
                                             [&model](const auto& l) { model.listSetUserDefaults(l); });
}

std::unique_ptr<AppListTableModel> AppListTableModel::hiddenRebootApps(core::Model& model) {
  return std::make_unique<AppListTableModel>(kHiddenRebootAppList, model.hiddenRebootAppList(),
                                             [&model](const auto& l) { model.listSetUserDefaults(l); });
}

// ---------------------------------------------------------------- Qt model

int AppListTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int AppListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant AppListTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const core::AppListWorkingEntry& e = list_[static_cast<std::size_t>(index.row())];
  const auto text = [&](const char* key) {
    const auto it = e.entry.find(key);
    return it == e.entry.end() ? QString() : QString::fromStdString(it->second.toString());
  };
  if (role == Qt::DisplayRole) return index.column() == 0 ? text("name") : text("path");
  if (role == Qt::ToolTipRole) return text("path");
  if (role == Qt::DecorationRole && index.column() == 0 && !e.icon.isNull()) return QIcon(QPixmap::fromImage(e.icon));
  return {};
}

Qt::ItemFlags AppListTableModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
  return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList AppListTableModel::mimeTypes() const {
  return {QString::fromLatin1(kAppListTableViewDataType), QStringLiteral("text/uri-list")};
}

QMimeData* AppListTableModel::mimeData(const QModelIndexList& indexes) const {
  std::set<int> rows;
  for (const QModelIndex& i : indexes)
    if (i.isValid()) rows.insert(i.row());
  return makeRowDragData(std::vector<int>(rows.begin(), rows.end()), listName_);
}

Qt::DropActions AppListTableModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// A row move is carried out whole by the drop; offering only copy to the view keeps it from
// removing the source rows a second time after a move.
Qt::DropActions AppListTableModel::supportedDragActions() const { return Qt::CopyAction; }

bool AppListTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
  return validateDrop(data) != AppListDragOperation::None;
}

QMimeData* AppListTableModel::makeRowDragData(const std::vector<int>& rows, const std::string& identifier) {
  QJsonArray indexes;
  for (int r : rows) indexes.append(r);
  QJsonObject o;
  o.insert(QStringLiteral("rowIndexes"), indexes);
  o.insert(QStringLiteral("identifier"), QString::fromStdString(identifier));
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kAppListTableViewDataType), QJsonDocument(o).toJson(QJsonDocument::Compact));
  return mime;
}

std::optional<AppListTableModel::RowDragData> AppListTableModel::readRowDragData(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kAppListTableViewDataType))) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(data->data(QString::fromLatin1(kAppListTableViewDataType)));
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  if (!o.value(QStringLiteral("identifier")).isString() || !o.value(QStringLiteral("rowIndexes")).isArray())
    return std::nullopt;
  RowDragData d;
  d.identifier = o.value(QStringLiteral("identifier")).toString().toStdString();
  for (const QJsonValue& v : o.value(QStringLiteral("rowIndexes")).toArray())
    if (v.isDouble()) d.rowIndexes.push_back(v.toInt(-1));
  return d;
}

std::vector<std::string> AppListTableModel::newApplicationsIn(const QMimeData* data) const {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    std::string path = url.toLocalFile().toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();  // a bundle folder dragged as "X.app/"
    if (!isApplicationPath(path) || containsPath(path)) continue;
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
    paths.push_back(path);
  }
  return paths;
}

AppListDragOperation AppListTableModel::validateDrop(const QMimeData* data) const {
  if (!data) return AppListDragOperation::None;
  if (data->hasFormat(QString::fromLatin1(kAppListTableViewDataType))) {
    const auto drag = readRowDragData(data);
    return drag && drag->identifier == listName_ ? AppListDragOperation::Move : AppListDragOperation::None;
  }
  if (listName_ != kNotQuitAllAppList && listName_ != kHiddenRebootAppList) return AppListDragOperation::None;
  // One rule for full and empty lists: a drop is taken when it brings at least one application
  // that is not listed yet; other files in it are passed over.
  return newApplicationsIn(data).empty() ? AppListDragOperation::None : AppListDragOperation::Copy;
}

bool AppListTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
  if (listName_ != kNotQuitAllAppList && listName_ != kHiddenRebootAppList) return false;
  if (!data) return false;
  const int size = static_cast<int>(list_.size());
  // A drop onto an item (rather than between rows) lands at that item's row.
  int dropRow = row >= 0 ? row : (parent.isValid() ? parent.row() : size);
  dropRow = std::clamp(dropRow, 0, size);

  if (data->hasFormat(QString::fromLatin1(kAppListTableViewDataType))) {
    const auto drag = readRowDragData(data);
    if (!drag || drag->identifier != listName_) return false;
    std::set<int> rows;
    for (int r : drag->rowIndexes)
      if (r >= 0 && r < size) rows.insert(r);
    if (rows.empty()) return false;
    // Dragging rows 1 and 2 onto drop row 4 of five: two moved rows lie above, so they go to 2.
    const int above = static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < dropRow; }));
    const int target = std::max(0, dropRow - above);
    std::vector<core::AppListWorkingEntry> moved;
    for (int r : rows) moved.push_back(list_[static_cast<std::size_t>(r)]);
    beginResetModel();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) list_.erase(list_.begin() + *it);
    list_.insert(list_.begin() + std::min<int>(target, static_cast<int>(list_.size())), moved.begin(), moved.end());
    endResetModel();
    reorderAppList();
    QList<int> now;
    for (int i = 0; i < static_cast<int>(moved.size()); ++i) now.append(target + i);
    emit rowsMovedByDrop(now);
    return true;
  }

  std::vector<core::AppListWorkingEntry> entries;
  platform::Workspace& workspace = platform::workspace();
  for (const std::string& path : newApplicationsIn(data))
    entries.push_back(makeEntry(path, withoutAppExtension(workspace.displayNameAtPath(path))));
  if (!entries.empty()) insertEntries(dropRow, std::move(entries));
  return true;
}

// ---------------------------------------------------------------- operations

core::AppListWorkingEntry AppListTableModel::makeEntry(const std::string& path, const std::string& name) const {
  core::AppListWorkingEntry e;
  e.entry["name"] = PlistValue::string(name);
  e.entry["path"] = PlistValue::string(path);
  e.icon = platform::workspace().iconForFile(path);
  return e;
}

std::optional<int> AppListTableModel::rowOfPath(const std::string& path) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (pathOf(list_[i]) == path) return static_cast<int>(i);
  return std::nullopt;
}

bool AppListTableModel::containsPath(const std::string& path) const { return rowOfPath(path).has_value(); }

void AppListTableModel::insertEntries(int row, std::vector<core::AppListWorkingEntry> entries) {
  row = std::clamp(row, 0, static_cast<int>(list_.size()));
  beginInsertRows({}, row, row + static_cast<int>(entries.size()) - 1);
  list_.insert(list_.begin() + row, std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
  endInsertRows();
  reorderAppList();
}

void AppListTableModel::reorderAppList() {
  for (std::size_t i = 0; i < list_.size(); ++i) list_[i].entry["index"] = PlistValue::string(std::to_string(i + 1));
  if (!list_.empty()) emit dataChanged(index(0, 0), index(static_cast<int>(list_.size()) - 1, columnCount() - 1));
  if (write_) write_(list_);
}

AppListChange AppListTableModel::addApp(std::optional<int> selectionIndex) {
  platform::OpenPanelRequest request;
  request.allowedExtensions = {"app"};
  request.directory = "/Applications/";
  request.allowsMultipleSelection = true;
  request.prompt = core::localizedString(texts::kAddString);
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen) return {};
  return addAppPaths(*chosen, selectionIndex);
}

AppListChange AppListTableModel::addAppPaths(const std::vector<std::string>& paths, std::optional<int> selectionIndex) {
  AppListChange change;
  std::vector<core::AppListWorkingEntry> fresh;
  std::vector<int> known;
  platform::Workspace& workspace = platform::workspace();
  for (const std::string& path : paths) {
    if (const auto row = rowOfPath(path)) {
      known.push_back(*row);
      continue;
    }
    bool chosenTwice = false;
    for (const auto& e : fresh) chosenTwice = chosenTwice || pathOf(e) == path;
    if (!chosenTwice) fresh.push_back(makeEntry(path, withoutAppExtension(workspace.displayNameAtPath(path))));
  }
  const int size = static_cast<int>(list_.size());
  if (!fresh.empty()) {
    const int count = static_cast<int>(fresh.size());
    const bool atSelection = selectionIndex && *selectionIndex >= 0 && *selectionIndex < size;
    const int at = atSelection ? *selectionIndex : size;
    insertEntries(at, std::move(fresh));
    change.changed = true;
    change.scrollToRow = at + count - 1;
    return change;
  }
  if (!known.empty()) {
    change.selectRows = known;
    change.scrollToRow = known.back();
  }
  return change;
}

AppListChange AppListTableModel::addAppPath(const std::string& path, const std::string& name,
                                            std::optional<int> selectionIndex) {
  AppListChange change;
  if (listName_ != kNotQuitAllAppList && listName_ != kHiddenRebootAppList) return change;
  if (const auto row = rowOfPath(path)) {
    change.selectRows = {*row};
    change.scrollToRow = *row;
    return change;
  }
  const int size = static_cast<int>(list_.size());
  const bool atSelection = selectionIndex && *selectionIndex >= 0 && *selectionIndex < size;
  const int at = atSelection ? *selectionIndex : size;
  insertEntries(at, {makeEntry(path, name)});
  change.changed = true;
  change.scrollToRow = at;
  return change;
}

AppListChange AppListTableModel::removeApp(const std::vector<int>& selectedRows, std::optional<int> selectionAfter) {
  AppListChange change;
  std::set<int> rows;
  for (int r : selectedRows)
    if (r >= 0 && r < static_cast<int>(list_.size())) rows.insert(r);
  if (rows.empty()) return change;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    beginRemoveRows({}, *it, *it);
    list_.erase(list_.begin() + *it);
    endRemoveRows();
  }
  change.changed = true;
  if (selectionAfter && *selectionAfter >= 0 && *selectionAfter < static_cast<int>(list_.size()) &&
      *rows.begin() <= *selectionAfter)
    change.selectRows = {*selectionAfter};
  reorderAppList();
  return change;
}

}  // namespace app_tools
