// wl_conditions_editor.cpp: see wl_conditions_editor.h.
#include "preferences/window_list/wl_conditions_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/window_list/wl_basic_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString conditionsText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// Full-screen spaces' mark: two arrows pointing apart.
QIcon conditionsFullScreenIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x60, 0x60, 0x66), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3, 13), QPointF(13, 3));
  p.drawLine(QPointF(8, 3), QPointF(13, 3));
  p.drawLine(QPointF(13, 3), QPointF(13, 8));
  p.drawLine(QPointF(3, 8), QPointF(3, 13));
  p.drawLine(QPointF(3, 13), QPointF(8, 13));
  return QIcon(pixmap);
}

ui::SegmentedControl* conditionsSegments(QWidget* parent, const std::vector<QString>& titles) {
  auto* control = new ui::SegmentedControl(parent);
  control->setSegmentCount(static_cast<long>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i) control->setLabel(titles[i], static_cast<long>(i));
  return control;
}

std::string stripExtension(std::string name) {
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

void addWindowListOrderItems(QComboBox* popUp) {
  for (int code : kWLOrderCodeSequence) popUp->addItem(conditionsText(texts::kWLOrderTitles[code]), code);
}

WLConditionsEditor::WLConditionsEditor(int altType, QWidget* parent)
    : QWidget(parent), altType_(altType), keys_(windowListConditionKeys(altType)) {
  auto& store = PViewController::pUDC();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  const auto label = [this, grid](const core::TextKey& key, int row) {
    auto* l = new QLabel(conditionsText(key), this);
    grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    labels.push_back(l);
  };

  label(texts::kWLConditionsOrder, 0);
  orderPopUpButton = new QComboBox(this);
  orderPopUpButton->setObjectName("orderPopUpButton");
  addWindowListOrderItems(orderPopUpButton);
  grid->addWidget(orderPopUpButton, 0, 1, Qt::AlignLeft);

  const QString all = conditionsText(texts::kWLConditionsAll);
  const QString active = conditionsText(texts::kWLConditionsActive);
  label(texts::kWLConditionsSpace, 1);
  spaceSegmentedControl = conditionsSegments(this, {all, active, QString()});
  spaceSegmentedControl->setObjectName("spaceSegmentedControl");
  grid->addWidget(spaceSegmentedControl, 1, 1, Qt::AlignLeft);
  label(texts::kWLConditionsApp, 2);
  appSegmentedControl = conditionsSegments(this, {all, active, QString()});
  appSegmentedControl->setObjectName("appSegmentedControl");
  grid->addWidget(appSegmentedControl, 2, 1, Qt::AlignLeft);
  const QString only = conditionsText(texts::kWLConditionsOnly);
  const QString exclude = conditionsText(texts::kWLConditionsExclude);
  label(texts::kWLConditionsMinimized, 3);
  minimizedWindowSegmentedControl = conditionsSegments(this, {only, exclude});
  minimizedWindowSegmentedControl->setObjectName("minimizedWindowSegmentedControl");
  grid->addWidget(minimizedWindowSegmentedControl, 3, 1, Qt::AlignLeft);
  label(texts::kWLConditionsHidden, 4);
  hiddenWindowSegmentedControl = conditionsSegments(this, {only, exclude});
  hiddenWindowSegmentedControl->setObjectName("hiddenWindowSegmentedControl");
  grid->addWidget(hiddenWindowSegmentedControl, 4, 1, Qt::AlignLeft);

  label(texts::kWLConditionsHiddenItems, 5);
  auto* kinds = new QWidget(this);
  auto* kindGrid = new QGridLayout(kinds);
  kindGrid->setContentsMargins(0, 0, 0, 0);
  checkOnlyMainWindow = new QCheckBox(conditionsText(texts::kWLConditionsOnlyMain), kinds);
  checkOnlyNormalWindow = new QCheckBox(conditionsText(texts::kWLConditionsOnlyNormal), kinds);
  checkExcludeChildWindow = new QCheckBox(conditionsText(texts::kWLConditionsExcludeChild), kinds);
  checkExcludeUtilityPanel = new QCheckBox(conditionsText(texts::kWLConditionsExcludeUtility), kinds);
  kindGrid->addWidget(checkOnlyMainWindow, 0, 0);
  kindGrid->addWidget(checkOnlyNormalWindow, 0, 1);
  kindGrid->addWidget(checkExcludeChildWindow, 1, 0);
  kindGrid->addWidget(checkExcludeUtilityPanel, 1, 1);
  grid->addWidget(kinds, 5, 1, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);

  // Segment 2 of the space and application controls: the chosen one, with its menu beside it.
  spaceMenu = new QMenu(this);
  spaceMenu->setFont(PViewController::monospacedDigitSystemRegularFont());
  appMenu = new QMenu(this);
  for (auto [control, menu] : {std::pair{spaceSegmentedControl, spaceMenu}, std::pair{appSegmentedControl, appMenu}}) {
    control->setMenu(menu, 2);
    QToolButton* chosen = control->segmentButton(2);
    chosen->setPopupMode(QToolButton::MenuButtonPopup);
    chosen->setMinimumWidth(36 + 16);
    QMenu* filled = menu;
    connect(menu, &QMenu::aboutToShow, this, [this, filled] { menuWillOpen(filled); });
    connect(menu, &QMenu::aboutToHide, this, [this, filled] { menuDidClose(filled); });
  }

  // The controls bound in place, before the mirrors, so a mirror sees the segment they select.
  bindTagPopUp(orderPopUpButton, store, SettingKey::named(keys_.order));
  bindIndex(spaceSegmentedControl, keys_.spaceIndex);
  bindIndex(appSegmentedControl, keys_.appIndex);
  SettingBinding::bindChecked(checkOnlyMainWindow, store, SettingKey::named(keys_.onlyMainWindow));
  SettingBinding::bindChecked(checkOnlyNormalWindow, store, SettingKey::named(keys_.onlyNormalWindow));
  SettingBinding::bindChecked(checkExcludeChildWindow, store, SettingKey::named(keys_.excludeChildWindow));
  SettingBinding::bindChecked(checkExcludeUtilityPanel, store, SettingKey::named(keys_.excludeUtilityPanel));
  for (long i = 0; i < 2; ++i) {
    connect(minimizedWindowSegmentedControl->segmentButton(i), &QToolButton::clicked, this,
            [this] { changeMinimizedWindowSelectedSegment(); });
    connect(hiddenWindowSegmentedControl->segmentButton(i), &QToolButton::clicked, this,
            [this] { changeHiddenWindowSelectedSegment(); });
  }

  QPointer<WLConditionsEditor> alive(this);
  bindings_.push_back(store.bind("values." + keys_.spaceSelectedTag, [alive](const PlistValue& v) {
    if (alive) alive->setSpaceSelectedTag(v);
  }));
  bindings_.push_back(store.bind("values." + keys_.appSelectedPath, [alive](const PlistValue& v) {
    if (alive) alive->setAppSelectedPath(v);
  }));
  bindings_.push_back(store.bind("values." + keys_.minimizedIndex, [alive](const PlistValue& v) {
    if (alive) alive->setMinimizedWindowIndex(v);
  }));
  bindings_.push_back(store.bind("values." + keys_.hiddenIndex, [alive](const PlistValue& v) {
    if (alive) alive->setHiddenWindowIndex(v);
  }));
}

void WLConditionsEditor::bindIndex(ui::SegmentedControl* control, const std::string& key) {
  QPointer<ui::SegmentedControl> shown(control);
  auto* binding =
      new SettingBinding(control, PViewController::pUDC(), SettingKey::named(key), [shown](const PlistValue& v) {
        if (shown) ui::selectAnySegment(*shown, static_cast<long>(v.toInt()));
      });
  // One segment is always the selected one: a click selects it alone.
  for (long i = 0; i < control->segmentCount(); ++i) {
    connect(control->segmentButton(i), &QToolButton::clicked, binding, [binding, shown, i] {
      if (!shown) return;
      ui::selectAnySegment(*shown, i);
      binding->userChanged(PlistValue::integer(i));
    });
  }
}

void WLConditionsEditor::store(const std::string& key, const PlistValue& value) {
  auto& s = PViewController::pUDC();
  if (s.set(key, value) != platform::SettingsStatus::Ok)
    qCWarning(lcPreferences) << "the setting" << key.c_str() << "cannot take the value";
  s.synchronize();
}

void WLConditionsEditor::setSpaceSelectedTag(const PlistValue& value) {
  const std::int64_t tag = value.toInt();
  if (spaceTag_ == tag) return;
  spaceTag_ = tag;
  QToolButton* chosen = spaceSegmentedControl->segmentButton(2);
  if (tag >= 1) {
    chosen->setText(QString::fromStdString(windowListSpaceSegmentLabel(tag, MyMethod::systemVersion())));
    chosen->setIcon(QIcon());
    chosen->setProperty("tag", QVariant::fromValue<qlonglong>(tag));
    chosen->setToolTip(QString::fromStdString(core::localizedFormat(texts::kWLDesktopFormat, {std::to_string(tag)})));
  } else if (tag == -2) {
    chosen->setText(QString());
    chosen->setIcon(conditionsFullScreenIcon());
    chosen->setProperty("tag", QVariant::fromValue<qlonglong>(-2));
    chosen->setToolTip(conditionsText(texts::kWLFullScreen));
  } else {
    qCWarning(lcPreferences) << "the chosen space" << tag << "of" << keys_.spaceSelectedTag.c_str()
                             << "is no desktop; desktop 1 is taken";
    store(keys_.spaceSelectedTag, PlistValue::integer(1));
    if (spaceSegmentedControl->isSelectedForSegment(2)) {
      ui::selectAnySegment(*spaceSegmentedControl, 0);
      store(keys_.spaceIndex, PlistValue::integer(0));
    }
  }
}

void WLConditionsEditor::setAppSelectedPath(const PlistValue& value) {
  const std::string path = value.toString();
  if (appPath_ == path) return;
  appPath_ = path;
  QToolButton* chosen = appSegmentedControl->segmentButton(2);
  const bool desktop = desktopReachable();
  const std::string expanded = desktop ? expandedAppPath(path, platform::workspace().homeDirectory()) : path;
  if (desktop && !expanded.empty() && platform::workspace().fileExists(expanded)) {
    auto& workspace = platform::workspace();
    const QString name = QString::fromStdString(stripExtension(workspace.displayNameAtPath(expanded)));
    const QImage icon = workspace.iconForFile(expanded);
    if (!icon.isNull()) {
      chosen->setText(QString());
      chosen->setIcon(QIcon(QPixmap::fromImage(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    } else {
      chosen->setText(name.left(1));
      chosen->setIcon(QIcon());
    }
    chosen->setToolTip(name);
    return;
  }
  chosen->setText(QStringLiteral("…"));
  chosen->setIcon(QIcon());
  chosen->setToolTip(QString());
  if (appSegmentedControl->isSelectedForSegment(2)) {
    ui::selectAnySegment(*appSegmentedControl, 0);
    store(keys_.appIndex, PlistValue::integer(0));
  }
}

void WLConditionsEditor::setFilterIndex(ui::SegmentedControl* control, const std::string& key,
                                        std::optional<std::int64_t>& mirror, const PlistValue& value) {
  const std::int64_t index = value.isNumber() ? value.toInt() : 5;
  if (mirror == index) return;
  mirror = index;
  if (isValidWindowListFilterIndex(index)) {
    ui::selectAnySegment(*control, static_cast<long>(index));
    return;
  }
  qCWarning(lcPreferences) << "the filter" << key.c_str() << "holds" << index << "; no filter is taken";
  ui::selectAnySegment(*control, -1);
  store(key, PlistValue::integer(-1));
}

void WLConditionsEditor::setMinimizedWindowIndex(const PlistValue& value) {
  setFilterIndex(minimizedWindowSegmentedControl, keys_.minimizedIndex, minimized_, value);
}

void WLConditionsEditor::setHiddenWindowIndex(const PlistValue& value) {
  setFilterIndex(hiddenWindowSegmentedControl, keys_.hiddenIndex, hidden_, value);
}

void WLConditionsEditor::changeFilterSegment(ui::SegmentedControl* control, const std::string& key) {
  if (ui::indexOfSelectedAnySegment(*control) >= 2) ui::selectAnySegment(*control, control->selectedSegment());
  store(key, PlistValue::integer(ui::selectedAnySegment(*control)));
}

void WLConditionsEditor::changeMinimizedWindowSelectedSegment() {
  changeFilterSegment(minimizedWindowSegmentedControl, keys_.minimizedIndex);
}

void WLConditionsEditor::changeHiddenWindowSelectedSegment() {
  changeFilterSegment(hiddenWindowSegmentedControl, keys_.hiddenIndex);
}

void WLConditionsEditor::changeSpaceSelectedTag(std::int64_t tag) {
  const bool chosen = tag > 0 || tag == -2;
  store(keys_.spaceIndex, PlistValue::integer(chosen ? 2 : 0));
  store(keys_.spaceSelectedTag, PlistValue::integer(chosen ? tag : 1));
}

void WLConditionsEditor::changeAppSelectedPath(std::int64_t tag, const std::string& path) {
  if (!desktopReachable()) return;
  auto& workspace = platform::workspace();
  std::string chosen;
  if (tag == -1) {
    platform::OpenPanelRequest request;
    request.prompt = core::localizedString(texts::kSelect);
    request.directory = workspace.applicationsDirectory();
    const auto paths = platform::uiServices().runOpenPanel(request);
    if (!paths || paths->empty()) return;
    chosen = paths->front();
  } else {
    if (path.empty() || !workspace.fileExists(path)) return;
    chosen = path;
  }
  const std::string abbreviated = abbreviatedAppPath(chosen, workspace.homeDirectory());
  store(keys_.appIndex, PlistValue::integer(2));
  auto& s = PViewController::pUDC();
  if (s.registeredObject(keys_.appSelectedPath).toString() == abbreviated) {
    s.remove(keys_.appSelectedPath);
    s.synchronize();
  } else {
    store(keys_.appSelectedPath, PlistValue::string(abbreviated));
  }
}

void WLConditionsEditor::menuWillOpen(QMenu* menu) {
  if (!AppDelegate::shared() || !AppDelegate::shared()->orvanLaunched) return;
  if (menu == spaceMenu) fillSpaceMenu();
  else if (menu == appMenu) fillAppMenu();
}

void WLConditionsEditor::menuDidClose(QMenu* menu) {
  if (!AppDelegate::shared() || !AppDelegate::shared()->orvanLaunched) return;
  if (menu != spaceMenu && menu != appMenu) return;
  // The chosen item's action runs after the menu hides: empty it once that is done.
  QPointer<QMenu> closed(menu);
  platform::runtime().async([closed] {
    if (closed && !closed->isVisible()) closed->clear();
  });
}

void WLConditionsEditor::fillSpaceMenu() {
  spaceMenu->clear();
  const std::int64_t current = spaceSegmentedControl->segmentButton(2)->property("tag").toLongLong();
  bool anyOn = false;
  bool fullScreenSpaces = false;
  const auto add = [this, current, &anyOn](std::int64_t tag, const QString& title) {
    QAction* item = spaceMenu->addAction(title);
    item->setData(QVariant::fromValue<qlonglong>(tag));
    item->setCheckable(true);
    item->setChecked(tag == current);
    anyOn = anyOn || tag == current;
    connect(item, &QAction::triggered, this, [this, tag] { changeSpaceSelectedTag(tag); });
  };
  const auto desktopTitle = [](std::int64_t tag) {
    return QString::fromStdString(core::localizedFormat(texts::kWLDesktopFormat, {std::to_string(tag)}));
  };
  if (desktopReachable()) {
    for (const MyMethod::ManagedSpaceRecord& space : MyMethod::managedDisplaySpacesArray()) {
      if (space.spaceIndex > 0) add(space.spaceIndex, desktopTitle(space.spaceIndex));
      if (space.type == MyMethod::kSpaceTypeFullScreen || space.type == MyMethod::kSpaceTypeTiled)
        fullScreenSpaces = true;
    }
  }
  if (!anyOn && current >= 1) add(current, desktopTitle(current));
  // Only where the desktop has full-screen spaces (or they are the choice already): elsewhere the
  // item would only empty the list.
  if (fullScreenSpaces || current == -2) add(-2, conditionsText(texts::kWLFullScreen));
}

void WLConditionsEditor::fillAppMenu() {
  appMenu->clear();
  struct Entry {
    std::string path, name;
    QImage icon;
    bool selected = false;
  };
  std::vector<Entry> entries;
  if (desktopReachable()) {
    auto& workspace = platform::workspace();
    const std::string chosen = expandedAppPath(appPath_.value_or(std::string()), workspace.homeDirectory());
    bool anySelected = false;
    for (const auto& app : workspace.runningApplications()) {
      if (app.activationPolicy != platform::ActivationPolicy::Regular || app.bundlePath.empty()) continue;
      std::string name = app.localizedName;
      if (name.empty()) name = stripExtension(workspace.displayNameAtPath(app.bundlePath));
      if (name.empty()) continue;
      const bool selected = app.bundlePath == chosen;
      anySelected = anySelected || selected;
      entries.push_back({app.bundlePath, name, workspace.iconForFile(app.bundlePath), selected});
    }
    if (!anySelected && !chosen.empty() && workspace.fileExists(chosen))
      entries.push_back(
          {chosen, stripExtension(workspace.displayNameAtPath(chosen)), workspace.iconForFile(chosen), true});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) {
    QAction* item = appMenu->addAction(QString::fromStdString(e.name));
    item->setData(QString::fromStdString(e.path));
    if (!e.icon.isNull()) item->setIcon(QIcon(QPixmap::fromImage(e.icon.scaled(16, 16))));
    item->setCheckable(true);
    item->setChecked(e.selected);
    const std::string path = e.path;
    connect(item, &QAction::triggered, this, [this, path] { changeAppSelectedPath(0, path); });
  }
  if (!entries.empty()) appMenu->addSeparator();
  QAction* choose = appMenu->addAction(conditionsText(texts::kWLOpenDialog));
  choose->setData(-1);
  connect(choose, &QAction::triggered, this, [this] { changeAppSelectedPath(-1, std::string()); });
}

void WLConditionsEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!lcPreferences().isDebugEnabled()) return;
  // Once the window has laid the page out.
  QPointer<WLConditionsEditor> alive(this);
  platform::runtime().async([alive] {
    if (alive) alive->logPointerTargets();
  });
}

void WLConditionsEditor::logPointerTargets() const {
  for (const ui::SegmentedControl* control :
       {spaceSegmentedControl, appSegmentedControl, minimizedWindowSegmentedControl, hiddenWindowSegmentedControl}) {
    for (long i = 0; i < control->segmentCount(); ++i) {
      const QToolButton* b = control->segmentButton(i);
      // In the window: the manager may still be placing it.
      const QPoint at = b->mapTo(b->window(), b->rect().center());
      qCDebug(lcPreferences).nospace() << "conditions " << altType_ << " " << qUtf8Printable(control->objectName())
                                       << " segment " << i << " in window at " << at.x() << " " << at.y();
    }
  }
}

void WLConditionsEditor::followSwitch(const std::string& key) {
  auto& s = PViewController::pUDC();
  for (QWidget* control : std::initializer_list<QWidget*>{orderPopUpButton, spaceSegmentedControl, appSegmentedControl,
                                                          minimizedWindowSegmentedControl, hiddenWindowSegmentedControl,
                                                          checkOnlyMainWindow, checkOnlyNormalWindow,
                                                          checkExcludeChildWindow, checkExcludeUtilityPanel})
    SettingBinding::bindEnabled(control, s, SettingKey::named(key));
  std::vector<QPointer<QLabel>> dimmed(labels.begin(), labels.end());
  const auto colour = std::make_shared<LabelTextColorValueTransformer>();
  bindings_.push_back(s.bind("values." + key, [dimmed, colour](const PlistValue& v) {
    const auto c = colour->transformedValue(v);
    if (!c) return;
    for (const QPointer<QLabel>& l : dimmed)
      if (l) l->setForegroundRole(*c == LabelTextColor::Primary ? QPalette::WindowText : QPalette::PlaceholderText);
  }));
}

}  // namespace preferences
