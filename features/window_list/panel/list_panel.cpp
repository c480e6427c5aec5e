#include "features/window_list/panel/list_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QWindow>
#include <limits>
#include <string>
#include <type_traits>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "features/window_list/actions/list_menus.h"
#include "features/window_list/order/list_selection.h"
#include "features/window_list/panel/minimized_hidden_badge.h"
#include "features/window_list/previous/previous_window_panels.h"
#include "features/window_list/window_list_log.h"
#include "features/window_list/window_list_texts.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/circular_button.h"
#include "ui/list_artwork.h"
#include "ui/list_badge_views.h"
#include "ui/list_collection_view.h"
#include "ui/list_flow_layout.h"
#include "ui/list_panel_artwork.h"
#include "ui/list_panel_view.h"
#include "ui/panel_own_window.h"
#include "ui/pixels.h"
#include "ui/segmented_control.h"
#include "ui/window_image_view.h"

namespace window_list {

namespace {

// The list panel sits above ordinary windows and the other panels' pop-ups.
constexpr int kListPanelLevel = 100;

}  // namespace

// The list panel as the rest of the program sees Zentile's own windows.
class ListPanelWindow final : public ui::PanelOwnWindow {
 public:
  ListPanelWindow(ui::WLPanel& panel, const ui::WLPanelView& view, std::function<void()> closed)
      : PanelOwnWindow(panel, Keys::Panel,
                       [&panel, closed = std::move(closed)] {
                         panel.orderOut();
                         if (closed) closed();
                       }),
        view_(view) {}
  core::OwnWindowListTraits windowListTraits() const override {
    core::OwnWindowListTraits t;
    t.utility = true;
    return t;
  }
  core::OwnWindowAppearance appearance() const override {
    switch (view_.appearanceType()) {
      case 1: return core::OwnWindowAppearance::System;
      case 2: return core::OwnWindowAppearance::Light;
      default: return core::OwnWindowAppearance::Dark;  // 3, and the list's own dark look
    }
  }

 private:
  const ui::WLPanelView& view_;
};

ListPanels::ListPanels(core::Model& model, settings::PreferencesController& prefs, std::int32_t systemVersion)
    : coreModel_(model), prefs_(prefs), systemVersion_(systemVersion) {
  previous_ = std::make_unique<PreviousWindowPanels>(model, prefs, systemVersion);
  panel_ = std::make_unique<ui::WLPanel>(platform::Rect{0, 0, 865, 424},
                                         ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel_->setLevel(kListPanelLevel);
  // A window manager takes a new window in under a server grab (tens of milliseconds on a busy
  // desktop) each time the list shows: the list maps within a display frame of its hot key only
  // without it.
  panel_->setBypassesWindowManager(true);
  // Drawn as it maps, not a few milliseconds after.
  panel_->setDrawnBeforeMap(true);
  panel_->setHidesOnDeactivate(false);
  panel_->setBackgroundColor(Qt::transparent);
  panel_->setModel(&coreModel_);
  view_ = new ui::WLPanelView(systemVersion, panel_.get());
  collection_ = new ui::WLCollectionView(systemVersion, view_);
  view_->windowListScrollView = collection_;
  collection_->applicationIcon = [](std::int32_t pid) { return platform::workspace().applicationIcon(pid); };
  window_ = std::make_unique<ListPanelWindow>(*panel_, *view_, [this] {
    if (preview_) preview_->closeAll();
    detail_->tearDown();
    // The tear-down still reads the list it closes (the fixed order moved in it is saved).
    closing_ = true;
    if (onClose) onClose();
    closing_ = false;
  });
  icons_ = std::make_unique<CollectionIconSource>(
      *collection_, [](const WindowListWindowRecord& r) { return platform::workspace().applicationIcon(r.pid); });
  source_ = std::make_unique<ListDataSource>(model_);
  source_->listOpen = [this] { return coreModel_.runningOpenWindowList.load(); };
  source_->panelVisible = [this] { return panel_->isVisible(); };
  source_->appearance = [this] {
    return ListAppearance{view_->appearanceType(), view_->darkModeFlag(), view_->highContrastFlag()};
  };
  collection_->setDataSource(source_.get());
  collection_->setWindowImageView(view_->windowListWindowImageView);
  view_->windowListWindowImageView->setDelegate(this);
  DetailAreaHooks hooks;
  hooks.selectedItem = [this]() -> WindowListItem* {
    if (const auto path = collection_->selectionIndexPath())
      if (WindowListItem* item = source_->itemAt(*path)) return item;
    return model_.hasSelection() ? &model_.items[model_.selection] : nullptr;
  };
  hooks.listHolds = [this](const WindowListWindowRecord* r) { return holdsRecord(r); };
  hooks.updateItem = [this](WindowListItem& item) {
    source_->updateItem(*collection_, item, environment().item, icons_.get());
  };
  hooks.orderTag = [this] { return static_cast<std::int64_t>(conditions_.order); };
  hooks.panelVisible = [this] { return panel_->isVisible(); };
  hooks.appNameWidth = [this](std::int32_t before, std::int32_t type) {
    const ListControlLayout& l = layout_;
    return appNameWidthForBadge(before, type, l.windowMinimizedHidden.origin.x, l.windowAppName.origin.x,
                                l.titleField.origin.x + l.titleField.size.width);
  };
  hooks.selectionControls = [this](const WindowListWindowRecord* r, bool rows, bool offered) {
    if (selectionControls_) selectionControls_(r, rows, offered);
  };
  detail_ = std::make_unique<ListDetailArea>(coreModel_, prefs_, *view_, *collection_, std::move(hooks));
  view_->setAppearanceType(1);
  connectControls();
}

void ListPanels::connectControls() {
  ui::WLPanelView& v = *view_;
  QObject::connect(v.windowListSpaceSegmentedControl, &ui::SegmentedControl::segmentPressed, panel_.get(),
                   [this](long segment) { filterSegmentChosen(FilterKind::Space, static_cast<std::size_t>(segment)); });
  QObject::connect(
      v.windowListAppSegmentedControl, &ui::SegmentedControl::segmentPressed, panel_.get(),
      [this](long segment) { filterSegmentChosen(FilterKind::Application, static_cast<std::size_t>(segment)); });
  const auto stateControl = [this](ui::SegmentedControl* control, std::int32_t ListConditions::*index,
                                   ListTrigger trigger) {
    QObject::connect(control, &ui::SegmentedControl::segmentPressed, panel_.get(),
                     [this, control, index, trigger](long segment) {
                       conditions_.*index = segmentAfterClick(conditions_.*index, static_cast<std::int32_t>(segment));
                       ui::selectAnySegment(*control, conditions_.*index);
                       rebuild(trigger);
                     });
  };
  stateControl(v.windowListMinimizedWindowSegmentedControl, &ListConditions::minimizedIndex,
               ListTrigger::MinimizedControl);
  stateControl(v.windowListHiddenWindowSegmentedControl, &ListConditions::hiddenIndex, ListTrigger::HiddenControl);
  v.windowListOrderPopUpButton->menuWillOpen = [this] { showOrderRows(true); };
  v.windowListOrderPopUpButton->menuDidClose = [this] { showOrderRows(false); };
  QObject::connect(v.windowListConditionSegmentedControl, &ui::SegmentedControl::segmentPressed, panel_.get(),
                   [this](long) {
                     // The menu opens once the press is handled, and the segment comes back up after it.
                     std::weak_ptr<int> alive = alive_;
                     platform::runtime().async([this, alive] {
                       if (alive.expired()) return;
                       ui::SegmentedControl* control = view_->windowListConditionSegmentedControl;
                       ui::selectAnySegment(*control, -1);
                       if (conditionMenu_) conditionMenu_(control->mapToGlobal(QPoint(0, control->height())));
                       if (alive.expired()) return;
                       if (QToolButton* b = view_->windowListConditionSegmentedControl->segmentButton(0))
                         b->setDown(false);
                     });
                   });
  QObject::connect(v.windowListOrderPopUpButton, &QComboBox::activated, panel_.get(), [this](int at) {
    const QVariant tag = view_->windowListOrderPopUpButton->itemData(at);
    if (!tag.isValid() || tag.toLongLong() == conditions_.order) return;
    conditions_.order = static_cast<std::int32_t>(tag.toLongLong());
    changeOrder(model_, ListTrigger::OrderPopUp, currentControls(), field_, environment(), *this);
    reportFilterBar();
  });
  QObject::connect(v.windowListSearchField, &QLineEdit::textEdited, panel_.get(), [this](const QString& text) {
    field_.text = text;
    searchFieldChanged(model_, currentControls(), field_, environment(), *this);
    if (view_->windowListSearchField->text() != field_.text) view_->windowListSearchField->setText(field_.text);
  });
}

void ListPanels::filterSegmentChosen(FilterKind kind, std::size_t segment) {
  FilterControlModel& model = kind == FilterKind::Space ? filters_.space : filters_.app;
  if (segment >= model.segments.size()) return;
  ui::SegmentedControl& control =
      kind == FilterKind::Space ? *view_->windowListSpaceSegmentedControl : *view_->windowListAppSegmentedControl;
  ui::selectAnySegment(control, static_cast<long>(segment));
  const std::int64_t tag = model.segments[segment].shown.tag;
  if (kind == FilterKind::Space) {
    conditions_.spaceSelectedTag = tag;
    rebuild(ListTrigger::SpaceControl);
  } else {
    conditions_.appSelectedTag = tag;
    rebuild(ListTrigger::AppControl);
  }
}

ListPanels::~ListPanels() {
  collection_->setDataSource(nullptr);
  panel_.reset();
}

core::OwnWindow* ListPanels::listPanel() const { return window_.get(); }

namespace {

// Tells the controller when one of its panels becomes key or loses the keyboard.
class KeyStatusFilter final : public QObject {
 public:
  KeyStatusFilter(QWidget* panel, std::function<void(bool)> changed) : QObject(panel), changed_(std::move(changed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
      changed_(event->type() == QEvent::WindowActivate);
    return false;
  }

 private:
  std::function<void(bool)> changed_;
};

}  // namespace

void ListPanels::setKeyStatusHandler(KeyStatusHandler handler) {
  keyStatus_ = std::move(handler);
  if (keyStatusWatched_) return;
  keyStatusWatched_ = true;
  const auto watch = [this](QWidget* widget, core::OwnWindow* window) {
    widget->installEventFilter(new KeyStatusFilter(widget, [this, window](bool key) {
      if (keyStatus_) keyStatus_(*window, key);
    }));
  };
  watch(panel_.get(), window_.get());
  watch(previous_->panelWidget(), previous_->panel());
}

void ListPanels::releaseKeptBackingStore() { panel_->releaseBackingStore(); }

std::optional<WindowListPanels::BestPointFrames> ListPanels::bestPointFrames() const {
  if (!panel_ || !panel_->isVisible()) return std::nullopt;
  BestPointFrames f;
  f.panel = panel_->frame();
  const double h = f.panel.size.height;
  // Widget geometry (y down) into the panel's coordinates (origin bottom left).
  const auto flipped = [h](const QWidget* w) {
    if (!w) return platform::Rect{};
    const QRect g = w->geometry();
    return platform::Rect{double(g.x()), h - g.y() - g.height(), double(g.width()), double(g.height())};
  };
  f.expandButton = flipped(view_->windowListExpandButton);
  f.scrollView = flipped(view_->windowListScrollView);
  const ui::ListMetrics metrics = ui::listMetricsForSystemVersion(systemVersion_);
  f.collectionViewOffsetY = metrics.collectionViewOffsetY;
  f.firstHeaderOffsetY = metrics.firstHeaderOffsetY;
  return f;
}

void ListPanels::handOverFromHotCorner(bool searchFieldFocus) {
  view_->windowListSearchField->setEnabled(true);
  panel_->makeKeyWindow();
  view_->windowListSearchFieldFocusBar->updateFocus(searchFieldFocus, false);
  if (searchFieldFocus) view_->windowListSearchField->setFocus();
  else panel_->setFocus();
  selectionDidChange();
}

core::OwnWindow* ListPanels::previousWindowPanel() const { return previous_->panel(); }
bool ListPanels::showPreviousWindow(ListModel& candidates) { return previous_->show(candidates); }
void ListPanels::previousWindowSelectionChanged(ListModel& candidates) { previous_->selectionChanged(candidates); }
void ListPanels::previousWindowDidClose() { previous_->didClose(); }
int ListPanels::previousWindowHit(std::uint32_t windowNumber) const { return previous_->hit(windowNumber); }
double ListPanels::previousWindowAlpha() const { return previous_->alpha(); }
void ListPanels::setPreviousWindowAlpha(double alpha) { previous_->setAlpha(alpha); }
std::vector<FadingPanel*> ListPanels::previousWindowSidePanels() const { return previous_->sidePanels(); }

void ListPanels::setAppearance(std::int32_t tag) { view_->setAppearanceType(tag); }

void ListPanels::setOrderPopUp(const OrderPopUp& popUp) {
  QComboBox* box = view_->windowListOrderPopUpButton;
  box->clear();
  orderPopUp_ = popUp;
  // Hidden orders stay items (the button shows one that is current) but their rows stay out of the
  // menu, except the current one while the menu is open.
  for (std::int64_t tag : popUp.tags) {
    static const core::TextKey kNames[] = {texts::kOrderRecentUse,         texts::kOrderSpace,
                                           texts::kOrderApplicationName,   texts::kOrderTitle,
                                           texts::kOrderApplicationActive, texts::kOrderFixed};
    if (tag < 0 || tag > 5) continue;
    box->addItem(QString::fromStdString(core::localizedString(kNames[tag])), QVariant::fromValue<qlonglong>(tag));
  }
  if (popUp.selected) box->setCurrentIndex(box->findData(QVariant::fromValue<qlonglong>(*popUp.selected)));
  showOrderRows(false);
}

void ListPanels::showOrderRows(bool menuOpen) {
  QComboBox* box = view_->windowListOrderPopUpButton;
  auto* rows = qobject_cast<QListView*>(box->view());
  if (!rows) return;
  const QVariant current = box->currentData();
  const std::optional<std::int64_t> currentTag =
      current.isValid() ? std::optional<std::int64_t>(current.toLongLong()) : std::nullopt;
  for (int i = 0; i < box->count(); ++i)
    rows->setRowHidden(i, !orderItemShown(orderPopUp_, box->itemData(i).toLongLong(), currentTag, menuOpen));
}

void ListPanels::reloadCollection(std::size_t count) {
  if (!showing_ && !panel_->isVisible()) return;
  source_->reload(*collection_, count);
}

void ListPanels::selectionDidChange() {
  if (panel_->isVisible()) showSelectedDetail();
}

ListEnvironment ListPanels::environment() {
  ListEnvironment env;
  env.model = &coreModel_;
  env.item.showMask = ui::WLCollectionViewItemView::showMask();
  env.item.nowSpaceID = coreModel_.nowSpaceID.load();
  if (const auto active = coreModel_.activeApp.get()) env.item.activePid = active->pid;
  env.search = readSearchSettings(prefs_);
  env.order = readOrderSettings(prefs_);
  env.sections.listDate = openedAt_;
  env.sections.separators = &separators_;
  env.selectFirstAfterChange = prefs_.FlagWindowListSelectFirstWindowAfterChange();
  env.selectSearchMatchAfterChange = prefs_.FlagWindowListSelectSearchMatchWindowAfterChange();
  completeEnvironment(env);
  return env;
}

void ListPanels::completeEnvironment(ListEnvironment& env) {
  env.icons = icons_.get();
  env.sections.displayNumbers.clear();
  if (screen_.displayNumbers)
    for (const auto& [id, number] : *screen_.displayNumbers)
      env.sections.displayNumbers[std::stoi(id)] = static_cast<std::int32_t>(number);
  env.sections.applicationName = [](std::int32_t pid) {
    const auto app = platform::workspace().runningApplication(pid);
    return app ? QString::fromStdString(app->localizedName) : QString();
  };
  env.sections.icons = icons_.get();
  env.enableButtonRightClickOrder = prefs_.FlagWindowListEnableButtonRightClickOrder();
}

FilterControls ListPanels::currentControls() const {
  FilterControls c;
  c.conditions = conditions_;
  if (const auto at = filters_.app.segmentWithTag(conditions_.appSelectedTag))
    c.appSegmentToolTip = filters_.app.segments[*at].shown.toolTip.toStdString();
  return c;
}

void ListPanels::stepFilterControl(FilterKind kind, bool next) {
  FilterControlModel& model = kind == FilterKind::Space ? filters_.space : filters_.app;
  ui::SegmentedControl& control =
      kind == FilterKind::Space ? *view_->windowListSpaceSegmentedControl : *view_->windowListAppSegmentedControl;
  const long now = ui::selectedAnySegment(control);
  const std::size_t to = window_list::stepFilterControl(model, static_cast<std::size_t>(std::max(now, 0L)), next);
  applyFilterControl(control, model, to);
  filterSegmentChosen(kind, to);
}

bool ListPanels::selectFilterControlTag(FilterKind kind, std::int64_t tag) {
  FilterControlModel& model = kind == FilterKind::Space ? filters_.space : filters_.app;
  ui::SegmentedControl& control =
      kind == FilterKind::Space ? *view_->windowListSpaceSegmentedControl : *view_->windowListAppSegmentedControl;
  const auto at = selectFilterTag(model, tag);
  if (!at) return false;
  applyFilterControl(control, model, *at);
  if (kind == FilterKind::Space) conditions_.spaceSelectedTag = tag;
  else conditions_.appSelectedTag = tag;
  return true;
}

void ListPanels::changeWindowListApp() {
  if (!panel_->isVisible()) return;
  ActiveAppFacts active;
  if (const auto app = coreModel_.activeApp.get()) {
    active.pid = app->pid;
    active.bundleName = QString::fromStdString(app->localizedName);
    active.bundleIcon = icons_->applicationIcon(app->pid);
  }
  const auto entries =
      appFilterEntries(records_, active, [this](const WindowListWindowRecord& r) { return icons_->recordIcon(r); });
  // The room up to the badge's edge, less what stands right of the control.
  const ListControlLayout& l = layout_;
  double room = l.windowMinimizedHidden.origin.x + l.windowMinimizedHidden.size.width - 1 -
                l.conditionControl.size.width - 5 - l.appControl.origin.x;
  if (l.minimizedShown) room -= l.minimizedControl.size.width + 5;
  if (l.hiddenShown) room -= l.hiddenControl.size.width + 5;
  if (l.minHideIconShown) room -= l.minHideIcon.size.width + 4;
  const ListPanelMetrics m = listPanelMetrics(systemVersion_);
  filters_.app = buildAppControl(entries, room, conditions_.appSelectedTag, m.segmentMenuIndicatorWidth,
                                 isNewListLook(systemVersion_));
  const auto at = filters_.app.segmentWithTag(conditions_.appSelectedTag);
  applyFilterControl(*view_->windowListAppSegmentedControl, filters_.app, at.value_or(0));
  layout_.appControl.size.width = filters_.app.width;
  placeAfterAppControl();
  if (!at) {
    // The chosen application has gone.
    conditions_.appSelectedTag = 0;
    rebuild(ListTrigger::AppControl);
  }
}

void ListPanels::placeAfterAppControl() {
  ListControlLayout& l = layout_;
  double x = l.appControl.origin.x + l.appControl.size.width + 5;
  const auto moveTo = [&](platform::Rect& r, double newX) { r.origin.x = newX; };
  if (l.minimizedShown) {
    moveTo(l.minimizedControl, x);
    moveTo(l.minimizedLabel, x + 1);
    x = l.minimizedControl.origin.x + l.minimizedControl.size.width + 5;
  }
  if (l.hiddenShown) {
    moveTo(l.hiddenControl, x);
    moveTo(l.hiddenLabel, x + 1);
    x = l.hiddenControl.origin.x + l.hiddenControl.size.width + 5;
  }
  moveTo(l.conditionControl, x);
  if (l.minHideIconShown) moveTo(l.minHideIcon, l.conditionControl.origin.x + l.conditionControl.size.width + 4);
  const double h = geometry_.panelHeight;
  ui::WLPanelView& v = *view_;
  v.windowListAppSegmentedControl->setGeometry(ui::listPanelViewRect(l.appControl, h));
  v.windowListMinimizedWindowSegmentedControl->setGeometry(ui::listPanelViewRect(l.minimizedControl, h));
  v.windowListMinimizedWindowTextFiled->setGeometry(ui::listPanelViewRect(l.minimizedLabel, h));
  v.windowListHiddenWindowSegmentedControl->setGeometry(ui::listPanelViewRect(l.hiddenControl, h));
  v.windowListHiddenWindowTextFiled->setGeometry(ui::listPanelViewRect(l.hiddenLabel, h));
  v.windowListConditionSegmentedControl->setGeometry(ui::listPanelViewRect(l.conditionControl, h));
  v.windowListMinHideIconImageView->setGeometry(ui::listPanelViewRect(l.minHideIcon, h));
}

void ListPanels::updateMinHideIcon() {
  // The icon tells how the two state filters stand, -1 for one the bar does not offer.
  view_->windowListMinHideIconImageView->updateMinTypeHideType(layout_.minimizedShown ? conditions_.minimizedIndex : -1,
                                                               layout_.hiddenShown ? conditions_.hiddenIndex : -1);
}

void ListPanels::rebuild(ListTrigger trigger) {
  const FilterControls controls = currentControls();
  rebuildList(model_, trigger, controls, field_, environment(), *this);
  if (trigger != ListTrigger::Controller && trigger != ListTrigger::SearchField && trigger != ListTrigger::Nothing)
    reportFilterBar();
}

void ListPanels::reportFilterBar() {
  if (!filterBarObserver_) return;
  FilterBar bar;
  bar.onlyMainWindow = conditions_.onlyMainWindow;
  bar.onlyNormalWindow = conditions_.onlyNormalWindow;
  bar.excludeChildWindow = conditions_.excludeChildWindow;
  bar.excludeUtilityPanel = conditions_.excludeUtilityPanel;
  bar.minimizedIndex = conditions_.minimizedIndex;
  bar.hiddenIndex = conditions_.hiddenIndex;
  bar.orderTag = conditions_.order;
  bar.spaceTags.clear();
  for (const FilterSegment& s : filters_.space.segments) bar.spaceTags.push_back(s.shown.tag);
  bar.spaceSelected =
      static_cast<std::int32_t>(filters_.space.segmentWithTag(conditions_.spaceSelectedTag).value_or(0));
  bar.appSegments.clear();
  for (std::size_t i = 0; i < filters_.app.segments.size(); ++i) {
    const FilterEntry& e = filters_.app.segments[i].shown;
    // Segments of other applications carry their names; all and active carry none.
    bar.appSegments.push_back({e.tag, i >= 2 ? e.toolTip.toStdString() : std::string()});
  }
  bar.appSelected = static_cast<std::int32_t>(filters_.app.segmentWithTag(conditions_.appSelectedTag).value_or(0));
  ListConditions recorded = conditions_;
  recorded.spaceSelectedTag = model_.spaceSelectedTag;
  recorded.appSelectedTag = model_.appSelectedTag;
  recorded.appSelectedName = model_.appSelectedName;
  filterBarObserver_(bar, recorded);
}

void ListPanels::changeList() {
  if (!panel_->isVisible()) return;
  rebuild(ListTrigger::Controller);
}

void ListPanels::initializeWindowListScreen() {
  chooseScreen();
  screenChosen_ = true;
}

void ListPanels::chooseScreen() {
  ListScreenInputs in;
  in.displayPosition = prefs_.TagWindowListDisplayPosition();
  auto& screens = platform::screens();
  in.screens = screens.screens();
  in.mainScreen = screens.mainScreen();
  in.pointer = platform::events().mouseLocation();
  in.separateSpaces = screens.screensHaveSeparateSpaces();
  in.multiDisplayOrder = prefs_.TagMultiDisplayOrder();
  screen_ = chooseListScreen(in);
  icons_->forgetRecordIcons();
  // Icons drawn without a resolution may differ from those of a known screen.
  if (!collection_->screenResolution() || !screen_.found) collection_->resetIconDict();
  collection_->setScreenResolution(screen_.found ? std::optional(screen_.resolution / 72.0) : std::nullopt);
}

namespace {

// Marks the panel as being readied for a showing while it lives (the detail is shown once, at the end).
struct ListShowing {
  explicit ListShowing(bool& flag) : flag_(flag) { flag_ = true; }
  ~ListShowing() { flag_ = false; }
  bool& flag_;
};

}  // namespace

bool ListPanels::showList(const OpenedList& list) {
  if (!canShow_) return false;
  ListShowing showing(showing_);
  if (!layOutList(list, false)) return false;
  // Drawn while the server copies the screen, which must be done before the panel is on it; the
  // picture drawn while the list was closed serves when it shows what this opening shows.
  const bool ahead = !aheadKey_.empty() && panel_->hasPictureDrawnAhead() && pictureKey() == aheadKey_ &&
                     panel_->showPictureDrawnAhead();
  aheadKey_.clear();
  if (ahead) {
    qCDebug(lcWindowList) << "the list shows the picture drawn ahead";
  } else {
    // The map waits for the drawing here rather than for the server's copy: the rest of the
    // displays is held now, and the detail's cuts run beside the drawing.
    detail_->takeRestOfScreenPictures();
    panel_->drawForComingShow();
    qCDebug(lcWindowList) << "the list draws its picture";
  }
  detail_->awaitScreenPictures();
  panel_->makeKeyAndOrderFront();
  detail_->takeRestOfScreenPictures();
  showing_ = false;
  logPointerTargets();
  return true;
}

void ListPanels::drawListAhead(const OpenedList& list) {
  const std::string kept = std::exchange(aheadKey_, {});
  if (!canShow_ || panel_->isVisible()) return;
  {
    ListShowing showing(showing_);
    if (!layOutList(list, true)) return;
    std::string key = pictureKey();
    if (!key.empty()) {
      // Drawn from what the kept picture was drawn from, it would come out the same (another
      // overlay's close gives the focus back where it was and asks again).
      if (key != kept || !panel_->hasPictureDrawnAhead()) panel_->drawPictureAhead();
      if (panel_->hasPictureDrawnAhead()) aheadKey_ = std::move(key);
    }
  }
  detail_->tearDown();
  qCDebug(lcWindowList).nospace() << "the list is drawn ahead (" << model_.items.size() << " windows"
                                  << (aheadKey_.empty() ? ", not kept)" : ")");
}

bool ListPanels::layOutList(const OpenedList& list, bool ahead) {
  openedAt_ = platform::runtime().wallClock();
  senderCode_ = list.senderCode;
  ui::WLCollectionViewItemView::setShowMask(list.rowShowMask);
  // The opening chose the screen before it built the items; a list shown without one chooses now.
  if (!std::exchange(screenChosen_, false)) chooseScreen();
  if (!screen_.found) {
    if (!ahead) qCWarning(lcWindowList) << "the window list has no screen to open on";
    return false;
  }
  matchPanelTranslucency();
  // The panel's size and place follow from the screen and the settings alone.
  const PanelGeometry geometry = panelGeometry(geometryInputs());
  // The server copies the displays while the panel is laid out; the copy is waited for before
  // the panel maps.
  if (!ahead) detail_->holdScreenPicturesAhead(MyMethod::convertRectFlipped(geometry.panelFrame));
  spaces_ = MyMethod::managedDisplaySpacesArray();
  separators_ = list.separators ? *list.separators : recentUseSeparators(std::vector<bool>(11, true));
  conditions_ = list.conditions ? *list.conditions : ListConditions{};
  records_ = list.records;
  field_ = SearchField{};

  // The opening's items and selection as the controller built them; without them, the items
  // (filters, order, sections) and the first selection are made here.
  std::optional<ListModel> built = list.list ? list.list->over(records_) : std::nullopt;
  if (built) {
    model_ = std::move(*built);
  } else {
    model_.open(&records_);
    rebuild(ListTrigger::Controller);
    InitialSelectionFacts facts;
    facts.senderCode = senderCode_;
    facts.selectItem = prefs_.TagWindowListSelectItem();
    facts.alt1SelectItemOn = prefs_.FlagWindowListAlt1SelectItem();
    facts.alt1SelectItem = prefs_.TagWindowListAlt1SelectItem();
    facts.order = conditions_.order;
    facts.orderSettings = readOrderSettings(prefs_);
    facts.activePid = environment().item.activePid;
    const InitialSelection chosen = initialSelection(model_.items, records_, facts);
    if (chosen.addRecord) addItemAndSelect(model_, *chosen.addRecord, conditions_.order, environment());
    else model_.selection = chosen.index;
  }

  // The panel's size and place, then every control inside it.
  geometry_ = geometry;
  applyLayout();

  view_->updateDarkMode(MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
  panel_->setFrame(geometry_.panelFrame);
  view_->setGeometry(0, 0, ui::toPixelRounded(geometry_.panelWidth), ui::toPixelRounded(geometry_.panelHeight));
  reloadCollection(model_.items.size());
  panel_->setAlphaValue(1);  // an earlier fade-out left it transparent
  // All the first frame shows is in place before the panel maps: it comes up drawn as it is now.
  view_->windowListSearchField->setFocus();
  view_->windowListSearchFieldFocusBar->updateFocus(false, false);
  if (filterSelection_.rebuild) rebuild(ListTrigger::Controller);
  setUpWindowImageView();
  detail_->openList(senderCode_, !records_.empty(), ahead);
  // A list opened to stay, its first responder with the search field's focus bar and ring too.
  if (list.searchFieldFirstResponder) setOpeningFirstResponder(*list.searchFieldFirstResponder);
  return true;
}

void ListPanels::setOpeningFirstResponder(bool searchField) {
  ui::WLSearchField* field = view_->windowListSearchField;
  view_->windowListSearchFieldFocusBar->updateFocus(searchField, false);
  if (searchField) {
    field->setEnabled(true);
    field->setFocus();
    field->drawFocusAhead();
    return;
  }
  field->clearFocus();
  panel_->setFocus();
}

namespace {

// Appends values to one comparable string.
struct PictureKeyWriter {
  std::string& out;
  template <class T>
  void value(const T& v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void rect(const platform::Rect& r) {
    value(r.origin.x), value(r.origin.y), value(r.size.width), value(r.size.height);
  }
  void text(const std::string& t) { value(t.size()), out.append(t); }
  void text(const QString& t) {
    value(t.size());
    out.append(reinterpret_cast<const char*>(t.constData()), std::size_t(t.size()) * sizeof(QChar));
  }
  // An image by its pixels: the icons are read anew at each opening.
  void image(const QImage& i) {
    value(i.width()), value(i.height()), value(i.format());
    if (!i.isNull()) value(qHashBits(i.constBits(), static_cast<std::size_t>(i.sizeInBytes())));
  }
};

}  // namespace

std::string ListPanels::pictureKey() const {
  // The control row follows its players' notices, which no closed list hears.
  if (layout_.controlAreaShown) return {};
  std::string key;
  PictureKeyWriter k{key};
  k.value(senderCode_);
  k.value(ui::WLCollectionViewItemView::showMask());
  k.value(prefs_.store().changeCount());
  k.value(screen_.found), k.rect(screen_.frame), k.rect(screen_.visibleFrame), k.value(screen_.screenID);
  k.value(screen_.resolution), k.value(screen_.imageScaleFactor), k.value(screen_.imageHasResolution);
  if (screen_.displayNumbers)
    for (const auto& [name, place] : *screen_.displayNumbers) k.text(name), k.value(place);
  k.value(panel_->windowHandle() ? panel_->windowHandle()->devicePixelRatio() : 0.0);
  k.value(panel_->testAttribute(Qt::WA_TranslucentBackground));
  k.value(view_->appearanceType()), k.value(view_->darkModeFlag()), k.value(view_->highContrastFlag());
  k.value(geometry_.ratio), k.value(geometry_.imageWidth), k.value(geometry_.imageHeight);
  k.value(geometry_.controlHeight), k.value(geometry_.bottomHeight), k.value(geometry_.listWidth);
  k.value(geometry_.listHeight), k.value(geometry_.panelWidth), k.value(geometry_.panelHeight);
  k.rect(geometry_.panelFrame);
  k.value(layout_.orderButtonsShown), k.value(layout_.minimizedShown), k.value(layout_.hiddenShown);
  k.value(layout_.minHideIconShown);
  const ListConditions& c = conditions_;
  k.value(c.onlyMainWindow), k.value(c.onlyNormalWindow), k.value(c.excludeChildWindow);
  k.value(c.excludeUtilityPanel), k.value(c.minimizedIndex), k.value(c.hiddenIndex), k.value(c.order);
  k.value(c.spaceSelectedTag), k.value(c.appSelectedTag), k.text(c.appSelectedName);
  k.value(coreModel_.nowSpaceID.load());
  for (const FilterControlModel* control : {&filters_.space, &filters_.app}) {
    k.value(control->segments.size()), k.value(control->menu.size()), k.value(control->width);
    for (const FilterSegment& segment : control->segments) {
      k.text(segment.shown.label), k.text(segment.shown.imageName), k.image(segment.shown.icon);
      k.value(segment.shown.tag), k.text(segment.shown.toolTip), k.value(segment.overflow), k.value(segment.width);
    }
  }
  for (const RecentUseSeparator& separator : separators_) k.value(separator.timeInterval), k.text(separator.title);
  k.text(field_.text), k.value(field_.enabled);
  k.value(model_.selection), k.value(model_.buttonImage);
  if (model_.sections)
    for (const WindowListSection& section : *model_.sections) {
      k.value(section.tag), k.text(section.title), k.value(section.subTitle.has_value());
      if (section.subTitle) k.text(*section.subTitle);
      k.value(section.activeSpace), k.image(section.icon), k.value(section.count);
    }
  k.value(model_.items.size());
  for (const WindowListItem& item : model_.items) {
    const ui::ListRowContent row =
        listRowContent(item, ui::WLCollectionViewItemView::showMask(), source_->favoriteWindow);
    k.text(row.spaceIndexText), k.image(row.spaceIcon), k.value(row.activeSpaceShown), k.image(row.icon);
    k.text(row.title), k.value(row.frameType), k.value(row.favorite);
    k.value(item.desktop), k.value(item.nowSpace), k.value(item.activeApp), k.value(item.hidden),
        k.value(item.minimized);
    k.value(item.dict != nullptr);
    if (!item.dict) continue;
    // What the detail area shows of the window when it is selected.
    const WindowListWindowRecord& r = *item.dict;
    k.value(r.number), k.value(r.pid), k.text(r.title), k.text(r.owner), k.text(r.path), k.text(r.identifier);
    k.rect(r.rect), k.value(r.hidden), k.value(r.minimized), k.value(r.fullscreen), k.value(r.spaces);
    k.value(r.spaceIndex), k.value(r.onCurrentSpace), k.value(r.child), k.value(r.utility);
    k.value(r.closeButton), k.value(r.minimizeButton), k.value(r.noImage);
  }
  return key;
}

void ListPanels::matchPanelTranslucency() {
  // Without a compositing manager the server shows a see-through window as opaque (its colours over
  // black), so there the panel is opaque, drawn in the same colours: the server then neither
  // redirects it nor fills it from the screen at each map, and it paints without an alpha channel.
  // The window's visual is chosen when it is made; a change is taken at the next opening.
  const bool translucent = platform::uiServices().translucentWindowsAvailable();
  if (panel_->isVisible() || panel_->testAttribute(Qt::WA_TranslucentBackground) == translucent) return;
  panel_->releaseNativeWindow();
  if (!panel_->testAttribute(Qt::WA_WState_Created)) panel_->setAttribute(Qt::WA_TranslucentBackground, translucent);
  view_->setShownOpaque(!panel_->testAttribute(Qt::WA_TranslucentBackground));
}

PanelGeometryInputs ListPanels::geometryInputs() const {
  PanelGeometryInputs g;
  g.screen = screen_.frame;
  g.visible = screen_.visibleFrame;
  g.menuBarHeight = MyMethod::menuBarHeight();
  g.sizeScale = prefs_.WindowListSizeScale();
  g.excludeMenuBar = prefs_.FlagWindowListSizeAspectRatioExcludeMenuBar();
  g.excludeDock = prefs_.FlagWindowListSizeAspectRatioExcludeDock();
  g.ratioMaximum = prefs_.WindowListSizeAspectRatioMaximum();
  g.ratioMinimum = prefs_.WindowListSizeAspectRatioMinimum();
  g.listWidth = prefs_.WindowListListWidth();
  g.enableController = prefs_.FlagWindowListEnableController();
  return g;
}

void ListPanels::setUpWindowImageView() {
  ui::WLWindowImageView& image = *view_->windowListWindowImageView;
  // A margin for the picture's shadow and rim; thumbnails are made at the largest size shown.
  constexpr double kImageBlank = 10;
  image.blankSize = QSizeF(kImageBlank, kImageBlank);
  image.maximumSize = QSizeF(std::max(layout_.imageView.size.width - 2 * kImageBlank, 1.0),
                             std::max(layout_.imageView.size.height - 2 * kImageBlank, 1.0));
  image.scaleFactor = screen_.imageScaleFactor;
  image.screenResolution =
      screen_.found && screen_.imageHasResolution ? std::optional(screen_.resolution / 72.0) : std::nullopt;
}

bool ListPanels::holdsRecord(const WindowListWindowRecord* record) const {
  if (!record) return false;
  for (const WindowListWindowRecord& r : records_)
    if (&r == record) return true;
  for (const WindowListItem& item : model_.items)
    if (item.dict == record) return true;
  return false;
}

void ListPanels::hideList() {
  panel_->orderOut();
  detail_->tearDown();
}

const WindowListWindowRecord* ListPanels::selectedRecord() const {
  if (!panel_->isVisible()) return nullptr;
  if (const auto path = collection_->selectionIndexPath())
    if (const WindowListItem* item = source_->itemAt(*path)) return item->dict;
  const WindowListItem* item = model_.selectedItem();
  return item ? item->dict : nullptr;
}

bool ListPanels::moveSelection(bool forward) {
  if (!panel_->isVisible() || model_.items.empty()) return false;
  const std::size_t n = model_.items.size();
  // The selection the user sees, which a click may have moved.
  if (const auto path = collection_->selectionIndexPath())
    if (const WindowListItem* item = source_->itemAt(*path))
      for (std::size_t i = 0; i < n; ++i)
        if (&model_.items[i] == item) model_.selection = i;
  if (!model_.hasSelection()) model_.selection = forward ? n - 1 : 0;
  model_.selection = forward ? (model_.selection + 1) % n : (model_.selection + n - 1) % n;
  source_->selectInView(*collection_);
  collection_->scrollToItem(std::nullopt);
  showSelectedDetail();
  return true;
}

bool ListPanels::toggleFilterSegment(bool application) {
  if (!panel_->isVisible()) return false;
  const FilterKind kind = application ? FilterKind::Application : FilterKind::Space;
  const ui::SegmentedControl& control =
      application ? *view_->windowListAppSegmentedControl : *view_->windowListSpaceSegmentedControl;
  const std::size_t to = ui::selectedAnySegment(control) == 0 ? 1 : 0;
  if (to >= (application ? filters_.app : filters_.space).segments.size()) return false;
  filterSegmentChosen(kind, to);
  return true;
}

double ListPanels::listAlpha() const { return panel_->alphaValue(); }

void ListPanels::setListAlpha(double alpha) { panel_->setAlphaValue(alpha); }

std::uint32_t ListPanels::listPanelNumber() const { return panel_->isVisible() ? panel_->windowNumber() : 0; }

QImage ListPanels::detailImage() const { return view_->windowListWindowImageView->shownImage(); }

void ListPanels::showSelectedDetail() {
  if (showing_) return;
  detail_->selectionDidChange(ListDetailArea::Change::Direct);
}

void ListPanels::selectItem(std::size_t index) {
  model_.selection = index;
  source_->selectInView(*collection_);
  if (model_.hasSelection()) collection_->scrollToItem(std::nullopt);
  showSelectedDetail();
}

platform::Point ListPanels::pointerTarget() const {
  const ui::ListFlowLayout& flow = collection_->layout();
  return listPointerTarget(geometry_, listPanelMetrics(systemVersion_), flow.collectionViewOffsetY(),
                           flow.firstHeaderOffsetY());
}

std::optional<platform::Point> ListPanels::openingPointerTarget() const {
  if (!screen_.found) return std::nullopt;
  // The panel the opening is about to show on the chosen screen, before it shows.
  const ui::ListMetrics metrics = ui::listMetricsForSystemVersion(systemVersion_);
  const platform::Point p = listPointerTarget(panelGeometry(geometryInputs()), listPanelMetrics(systemVersion_),
                                              metrics.collectionViewOffsetY, metrics.firstHeaderOffsetY);
  return MyMethod::convertPointFlipped(p);
}

void ListPanels::closePreviewForOpening() {
  if (preview_) preview_->closeForOpening();
}

void ListPanels::applyFilterControl(ui::SegmentedControl& control, const FilterControlModel& model,
                                    std::size_t selected) {
  control.setSegmentCount(static_cast<long>(model.segments.size()));
  // The previous build's menu goes once its segments let go of it.
  for (QMenu* old : control.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
  QMenu* menu = nullptr;
  if (!model.menu.empty()) {
    menu = new QMenu(&control);
    const FilterKind kind =
        &control == view_->windowListSpaceSegmentedControl ? FilterKind::Space : FilterKind::Application;
    for (const FilterMenuItem& item : model.menu) {
      // Application names are plain text: an "&" is no shortcut mark.
      QAction* a = menu->addAction(QString(item.title).replace('&', QStringLiteral("&&")));
      const std::int64_t tag = item.tag;
      QObject::connect(a, &QAction::triggered, &control, [this, kind, tag] {
        selectFilterControlTag(kind, tag);
        filterSegmentChosen(kind, (kind == FilterKind::Space ? filters_.space : filters_.app).segments.size() - 1);
      });
      if (const QIcon icon = filterIcon(item.represented, false); !icon.isNull()) a->setIcon(icon);
      a->setCheckable(true);
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, kind] {
      // The entry the overflow segment shows is the checked one.
      const std::vector<bool> checks = overflowMenuChecks(kind == FilterKind::Space ? filters_.space : filters_.app);
      const QList<QAction*> actions = menu->actions();
      for (qsizetype i = 0; i < actions.size() && static_cast<std::size_t>(i) < checks.size(); ++i)
        actions[i]->setChecked(checks[static_cast<std::size_t>(i)]);
    });
  }
  for (std::size_t i = 0; i < model.segments.size(); ++i) {
    const FilterSegment& s = model.segments[i];
    const auto index = static_cast<long>(i);
    QToolButton* b = control.segmentButton(index);
    control.setLabel(s.shown.label, index);
    if (b) {
      b->setIcon(filterIcon(s.shown, true));
      b->setToolTip(s.shown.toolTip.toHtmlEscaped());
      b->setFixedWidth(ui::toPixelRounded(s.width));
    }
    control.setMenu(s.overflow ? menu : nullptr, index);
  }
  ui::selectAnySegment(control, static_cast<long>(selected));
  control.resize(ui::toPixelRounded(model.width), control.height() > 0 ? control.height() : 24);
}

QIcon ListPanels::filterIcon(const FilterEntry& entry, bool tinted) {
  // Template images take the look's text colour; application icons keep theirs.
  const bool artwork = entry.icon.isNull();
  const QColor tint = tinted && artwork ? view_->primaryTextColor() : QColor();
  const QImage& source = entry.icon;
  const FilterIconKey key{
      artwork ? entry.imageName : std::string(),
      source.width(),
      source.height(),
      static_cast<int>(source.format()),
      artwork ? QByteArray() : QByteArray(reinterpret_cast<const char*>(source.constBits()), source.sizeInBytes()),
      tint.rgba(),
      tint.isValid()};
  if (const auto found = filterIcons_.find(key); found != filterIcons_.end()) return found->second;
  QIcon icon;
  if (const auto kept = lastFilterIcons_.find(key); kept != lastFilterIcons_.end()) {
    icon = kept->second;
  } else {
    QImage image = artwork ? ui::listPanelArtworkNamed(entry.imageName) : entry.icon;
    if (tint.isValid()) image = ui::tintedImage(image, tint);
    if (!image.isNull()) icon = QIcon(QPixmap::fromImage(image));
  }
  filterIcons_.emplace(key, icon);
  return icon;
}

void ListPanels::applyLayout() {
  ListLayoutInputs in;
  in.systemVersion = systemVersion_;
  in.orderTag = conditions_.order;
  in.enableController = prefs_.FlagWindowListEnableController();
  in.showMinimized = prefs_.FlagWindowListShowMinimizedWindow();
  in.showHidden = prefs_.FlagWindowListShowHiddenWindow();
  QComboBox* order = view_->windowListOrderPopUpButton;
  if (const int at = order->findData(QVariant::fromValue<qlonglong>(conditions_.order)); at >= 0)
    order->setCurrentIndex(at);
  view_->updateSizes();
  ui::readListControlSizes(*view_, in.sizes);

  const ListPanelMetrics m = listPanelMetrics(systemVersion_);
  const bool newLook = isNewListLook(systemVersion_);
  std::int32_t activePid = 0;
  ActiveAppFacts active;
  if (const auto app = coreModel_.activeApp.get()) {
    activePid = app->pid;
    active.pid = app->pid;
    active.bundleName = QString::fromStdString(app->localizedName);
    active.bundleIcon = icons_->applicationIcon(app->pid);
  }
  const auto spaceEntries = spaceFilterEntries(spaces_);
  const auto appEntries =
      appFilterEntries(records_, active, [this](const WindowListWindowRecord& r) { return icons_->recordIcon(r); });
  // An application remembered by name (-2) is the segment of that name.
  if (conditions_.appSelectedTag == -2)
    for (std::size_t i = 2; i < appEntries.size(); ++i)
      if (appEntries[i].toolTip.toStdString() == conditions_.appSelectedName)
        conditions_.appSelectedTag = appEntries[i].tag;
  layout_ = layoutListControls(geometry_, screen_.frame, in, [&](double room) {
    filters_ = buildFilterBar(spaceEntries, appEntries, room, conditions_.spaceSelectedTag, conditions_.appSelectedTag,
                              m.segmentMenuIndicatorWidth, newLook);
    return std::pair(filters_.space.width, filters_.app.width);
  });
  filterSelection_ = selectFilterSegments(filters_.space, filters_.app, conditions_.spaceSelectedTag,
                                          conditions_.appSelectedTag, activePid);
  if (filterSelection_.rebuild) {
    // The filters follow the fallback.
    conditions_.spaceSelectedTag = filters_.space.segments[filterSelection_.spaceSegment].shown.tag;
    conditions_.appSelectedTag = filters_.app.segments[filterSelection_.appSegment].shown.tag;
  }
  lastFilterIcons_ = std::move(filterIcons_);
  filterIcons_.clear();
  applyFilterControl(*view_->windowListSpaceSegmentedControl, filters_.space, filterSelection_.spaceSegment);
  applyFilterControl(*view_->windowListAppSegmentedControl, filters_.app, filterSelection_.appSegment);
  lastFilterIcons_.clear();

  ui::WLPanelView& v = *view_;
  // Each opening starts with an empty search.
  v.windowListSearchField->clear();
  ui::placeListControls(v, *collection_, layout_, geometry_.panelHeight);

  updateMinHideIcon();
  // What the current-space mark shows.
  const NowSpaceMark mark = nowSpaceMark(spaces_, static_cast<std::int64_t>(coreModel_.nowSpaceID.load()));
  v.windowListNowSpaceIndexTextField->setText(mark.index > 0 ? QString::number(mark.index) : QString());
  const QImage icon = mark.pid > 0 ? collection_->spaceIconForSpacePID(mark.pid, mark.pid2) : QImage();
  v.windowListNowSpaceIconImageView->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
}

}  // namespace window_list
