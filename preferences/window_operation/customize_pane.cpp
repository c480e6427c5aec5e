// customize_pane.cpp: see customize_pane.h.
#include "preferences/window_operation/customize_pane.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/localized_format.h"
#include "features/window_operation/preset_view/preset_parameter_view.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/preferences_log.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "ui/list_panel_artwork.h"
#include "ui/ordered_list.h"
#include "ui/panels.h"
#include "ui/snap_preview_view.h"

namespace preferences {

using platform::PlistValue;

namespace {

constexpr const char* kCustomizeListKey = "WindowOperationCustomizeAppList";

QString customizeText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

enum CustomizeColumn {
  kCustomizeIndex,
  kCustomizeName,
  kCustomizeX,
  kCustomizeY,
  kCustomizeWidth,
  kCustomizeHeight,
  kCustomizeRemark,
  kCustomizeColumns
};

// The settings window's display, as the editor measures a frame against it (y down).
WindowOperation::PresetEditContext customizeEditContext(const QWidget* window) {
  WindowOperation::PresetEditContext c;
  auto rect = [](const QRect& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); };
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i)
    c.screens.push_back({i + 1, rect(screens[i]->geometry()), rect(screens[i]->availableGeometry())});
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (window) c.windowRect = rect(window->frameGeometry());
  if (screen) {
    c.windowScreenRect = rect(screen->geometry());
    c.windowVisibleScreenRect = rect(screen->availableGeometry());
    c.windowScreenID = static_cast<std::int32_t>(screens.indexOf(const_cast<QScreen*>(screen)) + 1);
  }
  auto& store = PViewController::pUDC();
  c.margin = store.value("FlagWindowOperationMargin").toBool() ? store.value("WindowOperationMargin").toDouble() : -1;
  c.padding =
      store.value("FlagWindowOperationPadding").toBool() ? store.value("WindowOperationPadding").toDouble() : -1;
  // Centring beside the strip means nothing while no Stage Manager margin is kept.
  c.stageManagerMarginFixCenterFlag = store.value("FlagWindowOperationStageManagerMargin").toBool() &&
                                      store.value("FlagWindowOperationStageManagerMarginFixCenter").toBool();
  return c;
}

}  // namespace

// ---- The table

CustomizeAppListModel::CustomizeAppListModel(QObject* parent) : ui::OrderedListModel(parent) { canDragRows = true; }

void CustomizeAppListModel::reset(std::vector<CustomizeAppRow> r) {
  beginResetModel();
  rows = std::move(r);
  endResetModel();
}

namespace {

// The "Default" row's full-screen template: its white shapes dark, as the table's text.
QImage customizeDefaultRowImage() {
  static const QImage tinted = [] {
    QImage image = ui::listPanelArtworkNamed("FullScreenIconTemplate");
    if (image.isNull()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(0, 0, 0, 190));
    return image;
  }();
  return tinted;
}

// An application's icon `points` wide (two pixels a point), null when the workspace has none.
QImage customizeAppImage(const std::string& path, int points) {
  QImage icon = desktopReachable() ? platform::workspace().iconForFile(path) : QImage();
  if (icon.isNull()) return icon;
  icon = icon.scaled(2 * points, 2 * points, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  icon.setDevicePixelRatio(2);
  return icon;
}

}  // namespace

QImage CustomizeAppListModel::iconOfPath(const std::string& path) const {
  const auto known = icons_.find(path);
  if (known != icons_.end()) return known->second;
  return icons_[path] = customizeAppImage(path, 16);
}

int CustomizeAppListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows.size());
}
int CustomizeAppListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCustomizeColumns;
}

QVariant CustomizeAppListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CustomizeAppRow& row = rows[static_cast<std::size_t>(index.row())];
  const CustomizeFrameTexts t = customizeFrameTexts(row.entry);
  auto field = [&](const QString& text, const QString& unit, bool centred, const std::string& icon = {}) -> QVariant {
    if (role == Qt::DisplayRole) return unit.isEmpty() ? text : text + " " + unit;
    if (role == Qt::TextAlignmentRole) return int((centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    // The anchor tells a centred "0 px" from a left-aligned one.
    if (role == Qt::DecorationRole && !icon.empty()) return customizeAnchorImage(icon);
    return {};
  };
  switch (index.column()) {
    case kCustomizeIndex:
      if (role == Qt::DisplayRole) return row.index;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case kCustomizeName:
      if (role == Qt::DisplayRole) return row.isDefault() ? customizeText(texts::kDefaultApp) : row.name;
      if (role == Qt::ToolTipRole && !row.isDefault()) return QString::fromStdString(row.path());
      if (role == Qt::DecorationRole) {
        const QImage icon = row.isDefault() ? customizeDefaultRowImage() : iconOfPath(row.path());
        if (!icon.isNull()) return icon;
      }
      return {};
    case kCustomizeX: return field(t.xString, t.xUnit, t.xCentred, t.xIcon);
    case kCustomizeY: return field(t.yString, t.yUnit, t.yCentred, t.yIcon);
    case kCustomizeWidth: return field(t.widthString, t.widthUnit, t.widthCentred);
    case kCustomizeHeight: return field(t.heightString, t.heightUnit, t.heightCentred);
    case kCustomizeRemark:
      if (role == Qt::DisplayRole) return t.remark;
      if (role == Qt::ToolTipRole && !t.remarkTooltip.isEmpty()) return t.remarkTooltip;
      return {};
    default: return {};
  }
}

QVariant CustomizeAppListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kCustomizeX: return QStringLiteral("x");
    case kCustomizeY: return QStringLiteral("y");
    case kCustomizeWidth: return QStringLiteral("w");
    case kCustomizeHeight: return QStringLiteral("h");
    default: return {};
  }
}

Qt::ItemFlags CustomizeAppListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = ui::OrderedListModel::flags(index);
  // "Default" stays first: it is not dragged.
  if (index.isValid() && index.row() < rowCount() && rows[static_cast<std::size_t>(index.row())].isDefault())
    f &= ~Qt::ItemIsDragEnabled;
  return f;
}

QMimeData* CustomizeAppListModel::mimeData(const QModelIndexList& indexes) const {
  for (const QModelIndex& i : indexes)
    if (i.row() == 0) return nullptr;
  return ui::OrderedListModel::mimeData(indexes);
}

void CustomizeAppListModel::reorderEntries(const std::vector<int>& order) { ui::applyOrder(rows, order); }

void CustomizeAppListModel::orderDidChange() {
  if (didReorder) didReorder();
}

bool CustomizeAppListModel::canDropFiles(const QStringList& paths) const {
  return std::any_of(paths.begin(), paths.end(), [](const QString& p) { return !p.isEmpty(); });
}

bool CustomizeAppListModel::dropFiles(const QStringList& paths, int row) {
  if (filesDropped) filesDropped(paths, row);
  return true;
}

// ---- The editor sheet

PWOCustomizeSettingViewController::PWOCustomizeSettingViewController(QWidget* parent)
    : PSheetViewController("PWOCustomizeSettingViewController", QString(), parent) {
  setObjectName("customizeSettingSheet");
  // Room for the whole editor with its screen map.
  setMinimumSize(620, 600);
  auto* header = new QVBoxLayout();
  appNameTextField = new QLabel(this);
  appNameTextField->setObjectName("appNameTextField");
  QFont bold = appNameTextField->font();
  bold.setBold(true);
  appNameTextField->setFont(bold);
  otherAppsTextField = new QLabel(this);
  otherAppsTextField->setObjectName("otherAppsTextField");
  header->addWidget(appNameTextField);
  header->addWidget(otherAppsTextField);
  // The first edited application's icon before its name.
  appIconImageView = new QLabel(this);
  appIconImageView->setObjectName("appIconImageView");
  appIconImageView->setFixedSize(32, 32);
  auto* titled = new QHBoxLayout();
  titled->addWidget(appIconImageView, 0, Qt::AlignTop);
  titled->addLayout(header, 1);
  contentLayout()->insertLayout(contentLayout()->count() - 1, titled);
  customizeSettingView = new WindowOperation::WOCustomizePresetView(this);
  customizeSettingView->setObjectName("customizeSettingView");
  customizeSettingView->didChangeParameters = [this](const platform::Rect& frame, int state) {
    didChangeParameters(frame, state);
  };
  contentLayout()->insertWidget(contentLayout()->count() - 1, customizeSettingView, 1);
  markPreviewButton(customizeSettingView->previewButton());
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  pickWindowButton = new QPushButton(customizeText(texts::kCustomizePickWindow), this);
  pickWindowButton->setObjectName("customizePickWindowButton");
  connect(pickWindowButton, &QPushButton::clicked, this, [this] {
    if (preview_) preview_->close();
    if (customizeSettingView->previewButton()) customizeSettingView->previewButton()->setChecked(false);
    if (showSelectWindow) showSelectWindow();
    else if (AppDelegate* app = AppDelegate::shared()) app->beep();
  });
  buttons->insertWidget(0, pickWindowButton);
  cancelButton = new QPushButton(customizeText(texts::kCancel), this);
  cancelButton->setObjectName("customizeCancelButton");
  saveButton = new QPushButton(customizeText(texts::kCustomizeSave), this);
  saveButton->setObjectName("customizeSaveButton");
  saveButton->setDefault(true);
  connect(cancelButton, &QPushButton::clicked, this, [this] { closeSheetWindow(0); });
  connect(saveButton, &QPushButton::clicked, this, [this] { closeSheetWindow(1); });
  buttons->addWidget(cancelButton);
  buttons->addWidget(saveButton);
  contentLayout()->insertLayout(contentLayout()->count() - 1, buttons);
  contentLayout()->setStretch(contentLayout()->count() - 1, 0);
}

PWOCustomizeSettingViewController::~PWOCustomizeSettingViewController() { closePreview(); }

void PWOCustomizeSettingViewController::initialize(const std::vector<CustomizeAppRow>& rows,
                                                   const WindowOperation::PresetEditContext& context) {
  if (rows.empty()) return;
  const CustomizeAppRow& first = rows.front();
  const QString name = first.isDefault() ? customizeText(texts::kDefaultApp) : first.name;
  appNameTextField->setText(name.isEmpty() ? QStringLiteral(" ") : name);
  const QImage icon = first.isDefault() ? customizeDefaultRowImage() : customizeAppImage(first.path(), 32);
  appIconImageView->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
  const std::size_t count = rows.size();
  if (count == 1) {
    otherAppsTextField->clear();
    otherAppsTextField->setToolTip(QString());
  } else {
    QStringList others;
    for (std::size_t i = 1; i < count; ++i)
      if (!rows[i].name.isEmpty()) others << rows[i].name;
    otherAppsTextField->setToolTip(others.join(", "));
    const std::string n = std::to_string(count - 1);
    otherAppsTextField->setText(
        count == 2 ? customizeText(texts::kCustomizeOtherApp)
                   : QString::fromStdString(core::localizedFormat(
                         count <= 10 ? texts::kCustomizeOtherApps1 : texts::kCustomizeOtherApps2, {n})));
  }
  customizeSettingView->setContext(context);
  WindowOperation::PresetParameterSet p = WindowOperation::presetParametersFromFields(first.entry);
  p.displayTag = 0;
  customizeSettingView->updateParameters(p);
}

void PWOCustomizeSettingViewController::closeSheetWindow(int returnCode) {
  customizeSettingView->updateFirstResponder();
  closePreview();
  std::function<void(int)> done = std::move(didEnd);
  didEnd = nullptr;
  if (done) done(returnCode);
  PSheetViewController::closeSheetWindow();
}

void PWOCustomizeSettingViewController::didChangeParameters(const platform::Rect& frame, int state) {
  if (state == WindowOperation::kPresetPreviewOff) {
    if (preview_) preview_->close();
    return;
  }
  if (!preview_) {
    auto* view = new ui::SnapPreviewView();
    view->setObjectName("customizePreviewView");
    preview_ = std::make_unique<LivePreviewHost>(window(), view);
    preview_->panel()->setObjectName("customizePreviewPanel");
    connect(preview_.get(), &LivePreviewHost::closed, this, [this] {
      if (QPushButton* b = customizeSettingView->previewButton();
          b && b->isChecked() && preview_ && !preview_->isShown())
        b->setChecked(false);
    });
  }
  if (auto* view = preview_->panel()->findChild<ui::SnapPreviewView*>("customizePreviewView")) {
    view->setType(static_cast<int>(customizeSettingView->parameters().transformType), preview_->isShown());
    view->setGeometry(0, 0, static_cast<int>(frame.size.width), static_cast<int>(frame.size.height));
  }
  preview_->show(QRect(static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y),
                       static_cast<int>(frame.size.width), static_cast<int>(frame.size.height)),
                 0);
}

void PWOCustomizeSettingViewController::closePreview() {
  if (preview_) preview_->panel()->orderOut();
  preview_.reset();
}

// ---- The page

PWOCustomizeViewController::PWOCustomizeViewController(QString title, QWidget* parent)
    : PShortCutViewController("PWOCustomizeViewController", std::move(title), parent) {
  setDescription(customizeText(texts::kCustomizeDescription));
  auto* hotKeys = new QFrame(this);
  hotKeys->setObjectName("settingsGroup");
  auto* hotKeyRow = new QHBoxLayout(hotKeys);
  windowOperationCustomizeHotKey = new ui::ShortcutRecorder(hotKeys);
  windowOperationCustomizeHotKey->setObjectName("windowOperationCustomizeHotKey");
  tieToHotKeyRow(windowOperationCustomizeHotKey, "windowOperationCustomize");
  windowOperationCustomizeHotKey->setAllowedModifierFlags(platform::kModifierShortcutMask);
  windowOperationCustomizeHotKey->setMinimumWidth(160);
  initializeShortcutRecorder(windowOperationCustomizeHotKey);
  hotKeyRow->addWidget(
      makeShortCutCheckBox(windowOperationCustomizeHotKey, customizeText(texts::kCustomizeHotKey), hotKeys));
  hotKeyRow->addWidget(windowOperationCustomizeHotKey);
  hotKeyRow->addStretch(1);
  contentLayout()->insertWidget(contentLayout()->count() - 1, hotKeys);

  model_ = new CustomizeAppListModel(this);
  model_->didReorder = [this] { reorderList(); };
  model_->filesDropped = [this](const QStringList& paths, int row) { addAppFiles(paths, row); };
  tableListView = new QTableView(this);
  tableListView->setObjectName("windowOperationCustomizeAppList");
  tableListView->setModel(model_);
  tableListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  tableListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tableListView->setDragEnabled(true);
  tableListView->setAcceptDrops(true);
  tableListView->setDropIndicatorShown(true);
  tableListView->setDragDropMode(QAbstractItemView::DragDrop);
  tableListView->setDefaultDropAction(Qt::MoveAction);
  tableListView->setDragDropOverwriteMode(false);
  tableListView->verticalHeader()->hide();
  tableListView->setShowGrid(false);
  tableListView->horizontalHeader()->setSectionResizeMode(kCustomizeName, QHeaderView::Stretch);
  tableListView->setColumnWidth(kCustomizeIndex, 36);
  tableListView->setMinimumHeight(200);
  connect(tableListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateButtonEnable(); });
  connect(tableListView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    selectRows({index.row()});
    sheetCustomizeSetting();
  });
  contentLayout()->insertWidget(contentLayout()->count() - 1, tableListView, 1);

  auto* buttons = new QHBoxLayout();
  addButton = new QToolButton(this);
  addButton->setObjectName("customizeAddButton");
  addButton->setText(QStringLiteral("+"));
  addButton->setToolTip(PViewController::addAppTooltipString());
  connect(addButton, &QToolButton::clicked, this, [this] { addAppFromOpenPanel(); });
  removeButton = new QToolButton(this);
  removeButton->setObjectName("customizeRemoveButton");
  removeButton->setText(QStringLiteral("−"));
  removeButton->setToolTip(PViewController::removeAppTooltipString());
  connect(removeButton, &QToolButton::clicked, this, [this] { removeItem(); });
  addRunningAppButton = new QPushButton(customizeText(texts::kCustomizeRunningApp), this);
  addRunningAppButton->setObjectName("customizeAddRunningAppButton");
  connect(addRunningAppButton, &QPushButton::clicked, this, [this] {
    std::unique_ptr<QMenu> menu = makeRunningAppMenu();
    if (!menu) {
      AppDelegate::shared()->beep();
      return;
    }
    popUpMenuAtButton(menu.get(), addRunningAppButton);
  });
  windowOperationCustomizeAppEditButton = new QPushButton(customizeText(texts::kCustomizeEdit), this);
  windowOperationCustomizeAppEditButton->setObjectName("windowOperationCustomizeAppEditButton");
  connect(windowOperationCustomizeAppEditButton, &QPushButton::clicked, this, [this] { sheetCustomizeSetting(); });
  buttons->addWidget(addButton);
  buttons->addWidget(removeButton);
  buttons->addWidget(addRunningAppButton);
  buttons->addStretch(1);
  buttons->addWidget(windowOperationCustomizeAppEditButton);
  contentLayout()->insertLayout(contentLayout()->count() - 1, buttons);
  contentLayout()->setStretch(contentLayout()->count() - 1, 0);

  auto& store = pUDC();
  model_->reset(customizeRowsOfList(
      store.value(kCustomizeListKey), home(), [this](const std::string& p) { return nameOfPath(p); },
      store.value("WindowOperationTweakGridWidth").toInt(), store.value("WindowOperationTweakGridHeight").toInt()));
  updateButtonEnable();
}

PWOCustomizeViewController::~PWOCustomizeViewController() = default;

std::string PWOCustomizeViewController::home() const {
  return desktopReachable() ? platform::workspace().homeDirectory() : QDir::homePath().toStdString();
}

QString PWOCustomizeViewController::nameOfPath(const std::string& path) const {
  std::string name = desktopReachable() ? platform::workspace().displayNameAtPath(path) : std::string();
  if (name.empty()) name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
  return QString::fromStdString(name);
}

std::vector<int> PWOCustomizeViewController::selectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : tableListView->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void PWOCustomizeViewController::selectRows(const std::vector<int>& rows) {
  QItemSelection wanted;
  for (int r : rows)
    if (r >= 0 && r < model_->rowCount()) wanted.select(model_->index(r, 0), model_->index(r, kCustomizeColumns - 1));
  tableListView->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
  if (!rows.empty()) tableListView->scrollTo(model_->index(rows.front(), 0));
  updateButtonEnable();
}

void PWOCustomizeViewController::reorderList() {
  reorderCustomizeRows(model_->rows);
  if (model_->rowCount() > 0) emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, 0));
  updateButtonEnable();
  updateDefaultList();
}

void PWOCustomizeViewController::updateDefaultList() {
  // Always the whole list, also when it equals the registered default.
  pUDC().set(kCustomizeListKey, PlistValue::array(customizeListOfRows(model_->rows, home())));
  qCDebug(lcPreferences) << "custom frames saved," << model_->rows.size() << "rows";
}

void PWOCustomizeViewController::updateButtonEnable() {
  const std::vector<int> selected = selectedRows();
  removeButton->setEnabled(selected.size() > 1 || (selected.size() == 1 && selected.front() != 0));
  windowOperationCustomizeAppEditButton->setEnabled(selected.size() == 1);
}

void PWOCustomizeViewController::addApps(const QStringList& paths, std::optional<int> at) {
  std::vector<CustomizeAppRow> added;
  std::vector<std::string> existing;
  const CustomizeAppRow* def = nullptr;
  for (const CustomizeAppRow& r : model_->rows)
    if (r.isDefault()) def = &r;
  for (const QString& p : paths) {
    const std::string path = p.toStdString();
    if (path.empty()) continue;
    const auto same = std::find_if(model_->rows.begin(), model_->rows.end(),
                                   [&](const CustomizeAppRow& r) { return r.path() == path; });
    if (same != model_->rows.end()) {
      existing.push_back(path);
      continue;
    }
    CustomizeAppRow row;
    row.entry = customizeAppEntryFrom(def ? def->entry : customizeDefaultEntry(6, 4));
    row.entry["path"] = PlistValue::string(path);
    row.name = nameOfPath(path);
    added.push_back(std::move(row));
  }
  std::vector<std::string> chosen = existing;
  for (const CustomizeAppRow& r : added) chosen.push_back(r.path());
  if (!added.empty()) {
    const std::vector<int> selected = selectedRows();
    int index = at ? *at : (selected.empty() ? model_->rowCount() : selected.front());
    // Never above "Default".
    if (index <= 0) index = 1;
    index = std::min(index, model_->rowCount());
    std::vector<CustomizeAppRow> rows = model_->rows;
    rows.insert(rows.begin() + index, added.begin(), added.end());
    model_->reset(std::move(rows));
    reorderList();
  }
  std::vector<int> select;
  for (std::size_t r = 0; r < model_->rows.size(); ++r)
    if (std::find(chosen.begin(), chosen.end(), model_->rows[r].path()) != chosen.end())
      select.push_back(static_cast<int>(r));
  if (select.empty()) return;
  selectRows(select);
  tableListView->setFocus();
  // The editor opens once the table has shown the new rows.
  QPointer<PWOCustomizeViewController> alive(this);
  platform::runtime().async([alive] {
    if (alive) alive->sheetCustomizeSetting();
  });
}

void PWOCustomizeViewController::removeItem() {
  std::vector<int> selected = selectedRows();
  // The "Default" row stays.
  selected.erase(std::remove(selected.begin(), selected.end(), 0), selected.end());
  if (selected.empty()) return;
  std::vector<CustomizeAppRow> rows = model_->rows;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) rows.erase(rows.begin() + *it);
  model_->reset(std::move(rows));
  if (selected.front() < model_->rowCount()) selectRows({selected.front()});
  reorderList();
}

std::unique_ptr<QMenu> PWOCustomizeViewController::makeRunningAppMenu() {
  if (!desktopReachable()) return nullptr;
  struct Running {
    std::string path, name;
  };
  std::vector<Running> running;
  auto& workspace = platform::workspace();
  for (const auto& app : workspace.runningApplications()) {
    if (app.activationPolicy != platform::ActivationPolicy::Regular || app.bundlePath.empty()) continue;
    std::string name = nameOfPath(app.bundlePath).toStdString();
    if (name.empty()) name = app.localizedName;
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
    const QImage icon = workspace.iconForFile(r.path);
    if (!icon.isNull()) item->setIcon(QIcon(QPixmap::fromImage(icon.scaled(16, 16))));
    const QString path = QString::fromStdString(r.path);
    connect(item, &QAction::triggered, this, [this, path] { addApps({path}); });
  }
  return menu;
}

PWOCustomizeSettingViewController* PWOCustomizeViewController::sheetCustomizeSetting() {
  if (editor_) return editor_;
  const std::vector<int> selected = selectedRows();
  if (selected.empty()) {
    AppDelegate::shared()->beep();
    return nullptr;
  }
  std::vector<CustomizeAppRow> rows;
  for (int r : selected) rows.push_back(model_->rows[static_cast<std::size_t>(r)]);
  editedRows_ = selected;
  auto* sheet = new PWOCustomizeSettingViewController();
  editor_ = sheet;
  sheet->initialize(rows, customizeEditContext(window()));
  sheet->didEnd = [this](int code) { endSheetCustomizeSetting(code); };
  sheet->showSelectWindow = [this] { showSelectWindowInPWOCustomizeSettingViewController(); };
  sheet->beginSheet(window());
  if (lcPreferences().isDebugEnabled()) {
    // Where the sheet's window and its save button are, once shown.
    QPointer<PWOCustomizeSettingViewController> alive(sheet);
    platform::runtime().async([alive] {
      if (!alive || !alive->sheetWindow()) return;
      QWidget* w = alive->sheetWindow();
      const QPoint save = alive->saveButton->mapTo(w, alive->saveButton->rect().center());
      QPushButton* right = alive->customizeSettingView->quickButton(4);
      const QPoint quick = right->mapTo(w, right->rect().center());
      qCDebug(lcPreferences).nospace() << "custom frame sheet window " << w->winId() << " save button at " << save.x()
                                       << " " << save.y() << " x right button at " << quick.x() << " " << quick.y();
    });
  }
  return sheet;
}

void PWOCustomizeViewController::endSheetCustomizeSetting(int returnCode) {
  PWOCustomizeSettingViewController* sheet = editor_;
  editor_ = nullptr;
  if (returnCode != 1 || !sheet) return;
  const WindowOperation::PresetParameterSet& p = sheet->customizeSettingView->parameters();
  for (int r : editedRows_)
    if (r >= 0 && r < model_->rowCount()) applyCustomizeParameters(model_->rows[static_cast<std::size_t>(r)].entry, p);
  if (model_->rowCount() > 0)
    emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, kCustomizeColumns - 1));
  updateDefaultList();
}

void PWOCustomizeViewController::addAppFromOpenPanel() {
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  platform::OpenPanelRequest request;
  request.prompt = customizeText(texts::kAdd).toStdString();
  // Where this desktop keeps its applications; an executable has no extension of its own, so any
  // file may be chosen.
  request.directory = platform::workspace().applicationsDirectory();
  request.allowsMultipleSelection = true;
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (!chosen || chosen->empty()) return;
  QStringList files;
  for (const std::string& path : *chosen) files << QString::fromStdString(path);
  addAppFiles(files);
}

void PWOCustomizeViewController::addAppFiles(const QStringList& files, std::optional<int> at) {
  if (!desktopReachable()) return AppDelegate::shared()->beep();
  // Zentile compares a row with the running program, so a row names the application as running
  // applications are named, never the file that stands for it.
  QStringList applications;
  for (const QString& file : files) {
    const auto application = platform::workspace().applicationAtPath(file.toStdString());
    if (!application) {
      qCDebug(lcPreferences) << "custom frames: not an application:" << file;
      continue;
    }
    const QString path = QString::fromStdString(application->path);
    if (!applications.contains(path)) applications << path;
  }
  if (!applications.isEmpty()) addApps(applications, at);
}

void PWOCustomizeViewController::showSelectWindowInPWOCustomizeSettingViewController() {
  if (!editor_ || !editor_->sheetWindow() || !editor_->sheetWindow()->isVisible()) {
    AppDelegate::shared()->beep();
    return;
  }
  // Set aside, not ended: the edit goes on once a window is picked.
  editor_->sheetWindow()->hide();
  if (picker_) picker_->close();
  picking_ = true;
  picker_ = PSelectWindowWindowController::open(window(), this, this, false);
}

void PWOCustomizeViewController::choosedInPSelectWindowViewController(PSelectWindowViewController* controller) {
  if (!controller || !editor_) return;
  const platform::Rect picked = controller->selectWindowRect;
  // The picked window's display: the screen it overlaps most.
  const QRect frame(static_cast<int>(picked.origin.x), static_cast<int>(picked.origin.y),
                    static_cast<int>(picked.size.width), static_cast<int>(picked.size.height));
  const QList<QScreen*> screens = QGuiApplication::screens();
  std::vector<QRect> frames;
  for (const QScreen* screen : screens) frames.push_back(screen->geometry());
  const std::optional<std::size_t> index = customizePickedScreen(frames, frame);
  const QScreen* best = index ? screens[static_cast<qsizetype>(*index)] : nullptr;
  if (!best || best->availableGeometry().isEmpty()) return;
  WindowOperation::PresetEditContext context = customizeEditContext(window());
  auto rect = [](const QRect& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); };
  context.windowRect = picked;
  context.windowScreenRect = rect(best->geometry());
  context.windowVisibleScreenRect = rect(best->availableGeometry());
  context.windowScreenID =
      static_cast<std::int32_t>(QGuiApplication::screens().indexOf(const_cast<QScreen*>(best)) + 1);
  WindowOperation::WOCustomizePresetView* view = editor_->customizeSettingView;
  view->setContext(context);
  view->updateValueParameters(picked);
  view->updateGridParameters(picked);
  if (picker_) picker_->close();
}

void PWOCustomizeViewController::windowDidCloseInPSelectWindowWindowController(
    PSelectWindowWindowController* controller) {
  picking_ = false;
  PSelectWindowWindowController::restoreSettingsWindow(controller, window());
  // The sheet comes back over the settings window once it shows again.
  QPointer<PWOCustomizeViewController> alive(this);
  platform::runtime().async([alive] {
    if (alive && alive->editor_ && alive->editor_->sheetWindow()) alive->editor_->sheetWindow()->show();
  });
}

std::optional<bool> PWOCustomizeViewController::shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder,
                                                                          std::int32_t keyCode,
                                                                          platform::ModifierFlags flags) {
  if (&recorder != windowOperationCustomizeHotKey) return true;
  return functionKeyAllowsNoModifiers(keyCode, flags);
}

void PWOCustomizeViewController::showEvent(QShowEvent* event) {
  PShortCutViewController::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PWOCustomizeViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    for (const QWidget* w :
         {static_cast<const QWidget*>(alive->addButton), static_cast<const QWidget*>(alive->addRunningAppButton),
          static_cast<const QWidget*>(alive->windowOperationCustomizeAppEditButton)}) {
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << "custom frames " << qUtf8Printable(w->objectName()) << " in window at "
                                       << at.x() << " " << at.y();
    }
  });
}

void PWOCustomizeViewController::hideEvent(QHideEvent* event) {
  // The page went: an open editor ends without storing.
  // A page hidden while the picker runs keeps its editor.
  if (editor_ && !picking_) editor_->closeSheetWindow(0);
  PShortCutViewController::hideEvent(event);
}

}  // namespace preferences
