// wl_preview_panel.cpp: see wl_preview_panel.h.
#include "preferences/window_list/wl_preview_panel.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "features/window_list/window_list_texts.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/workspace.h"
#include "settings/preference_spec.h"
#include "ui/list_artwork.h"
#include "ui/list_panel_artwork.h"
#include "ui/list_panel_view.h"
#include "ui/row_view.h"
#include "ui/screen_rects.h"
#include "ui/segmented_control.h"
#include "ui/window_image_view.h"

namespace preferences {

namespace {

platform::Rect wlPreviewRectOf(const QRect& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); }

// The bundle identifier of the application that owns the desktop.
constexpr const char* kWLPreviewDesktopOwnerIdentifier = "com.apple.finder";

// The view sits in the host's panel, which takes the frame on the screen.
WLPreviewLayout wlPreviewInner(WLPreviewLayout layout) {
  layout.panel = QRect();
  return layout;
}

// The image view's picture is inset by its blank size on every side.
constexpr int kWLPreviewImageBlank = 12;

// The samples' icons from the preview's collection view caches, as the list takes its items' icons
// from its own.
class WLPreviewIconSource final : public window_list::ListIconSource {
 public:
  explicit WLPreviewIconSource(ui::WLCollectionView& view) : view_(view) {}
  QImage recordIcon(const window_list::WindowListWindowRecord& r) override {
    return view_.applicationIcon ? view_.applicationIcon(r.pid) : QImage();
  }
  QImage itemIcon(const window_list::WindowListWindowRecord& r) override {
    return view_.itemIconForPID(r.pid, recordIcon(r));
  }
  QImage itemMiniIcon(const window_list::WindowListWindowRecord& r) override {
    return view_.itemMiniIconForPID(r.pid, recordIcon(r));
  }
  QImage itemSpaceIcon(std::int32_t pid, std::int32_t pid2) override {
    return view_.itemSpaceIconForSpacePID(pid, pid2);
  }
  QImage itemSpaceMiniIcon(std::int32_t pid, std::int32_t pid2) override {
    return view_.itemSpaceMiniIconForSpacePID(pid, pid2);
  }

 private:
  ui::WLCollectionView& view_;
};

// The pointing hand drawn over the preview's image, with its hot spot (origin) and size. Qt's own
// pointing-hand cursor when it has an image; else a drawn hand of the same shape.
QImage wlPreviewPointingHand(QRect& hotSpotAndSize) {
  const QCursor cursor(Qt::PointingHandCursor);
  QImage image = cursor.pixmap().toImage();
  if (!image.isNull()) {
    hotSpotAndSize = QRect(cursor.hotSpot(), image.size());
    return image;
  }
  image = QImage(18, 22, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  hand.addRoundedRect(QRectF(5, 1, 4, 11), 2, 2);   // the pointing finger
  hand.addRoundedRect(QRectF(3, 8, 13, 12), 4, 4);  // the palm and bent fingers
  hand.addRoundedRect(QRectF(0.5, 9, 4, 7), 2, 2);  // the thumb
  hand.setFillRule(Qt::WindingFill);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(hand.simplified());
  p.end();
  hotSpotAndSize = QRect(QPoint(7, 1), image.size());
  return image;
}

// The settings window as Qt last drew it. A shown window's backing store already holds that
// picture, whether or not anything covers it on the screen: copying its part costs a memcpy where
// drawing the whole window again costs milliseconds. A window not yet exposed (nothing drawn there
// yet) or a store that is no image is drawn afresh. What the store lacks of a change still on its
// way is caught by the later requests of the same change.
QImage wlPreviewWindowImage(QWidget& window) {
  const QWindow* handle = window.windowHandle();
  QBackingStore* store = window.backingStore();
  QPaintDevice* device = handle && handle->isExposed() && store ? store->paintDevice() : nullptr;
  if (device && device->devType() == QInternal::Image) {
    const auto& drawn = *static_cast<const QImage*>(device);
    const qreal ratio = drawn.devicePixelRatio() > 0 ? drawn.devicePixelRatio() : 1.0;
    const QRect part(QPoint(0, 0), window.size() * ratio);
    if (!drawn.isNull() && drawn.rect().contains(part)) {
      QImage image = drawn.copy(part);
      image.setDevicePixelRatio(ratio);
      return image;
    }
  }
  return window.grab().toImage();
}

}  // namespace

QRect wlPreviewBesideFrame(const QRect& panel, const QRect& settingsWindow, const QRect& visible) {
  if (panel.isEmpty() || settingsWindow.isEmpty() || visible.isEmpty()) return panel;
  constexpr int kGap = 8;
  const auto inside = [&visible](QRect r) {
    r.moveLeft(std::clamp(r.x(), visible.x(), std::max(visible.x(), visible.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.y(), visible.y(), std::max(visible.y(), visible.bottom() + 1 - r.height())));
    return r;
  };
  const QRect w = settingsWindow;
  const QRect sides[4] = {QRect(QPoint(w.right() + 1 + kGap, panel.y()), panel.size()),
                          QRect(QPoint(w.x() - kGap - panel.width(), panel.y()), panel.size()),
                          QRect(QPoint(panel.x(), w.bottom() + 1 + kGap), panel.size()),
                          QRect(QPoint(panel.x(), w.y() - kGap - panel.height()), panel.size())};
  QRect best;
  long long bestCovered = -1;
  for (const QRect& side : sides) {
    const QRect placed = inside(side);
    const QRect covered = placed.intersected(w);
    const long long area = covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
    if (bestCovered < 0 || area < bestCovered) {
      best = placed;
      bestCovered = area;
    }
  }
  return best;
}

PWLPreviewPanel::PWLPreviewPanel(QWidget* settingsWindow, const platform::SettingsStore& store, QWidget* parent)
    : QWidget(parent), settingsWindow_(settingsWindow), store_(store) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  const std::int32_t version = MyMethod::systemVersion();
  panelView_ = new ui::WLPanelView(version, this);
  collection_ = new ui::WLCollectionView(version, panelView_);
  panelView_->windowListScrollView = collection_;
  collection_->applicationIcon = [](std::int32_t pid) {
    // This application's own icon first: its windows need not carry one.
    if (pid == static_cast<std::int32_t>(QCoreApplication::applicationPid()) && !QApplication::windowIcon().isNull())
      return QApplication::windowIcon().pixmap(128).toImage();
    return platform::backend().workspace ? platform::backend().workspace->applicationIcon(pid) : QImage();
  };
  collection_->setDataSource(this);
  // The list's metrics: the row height and the flow layout's margins.
  const ui::ListMetrics metrics = ui::listMetricsForSystemVersion(version);
  collection_->layout().setItemSize(QSizeF(120, metrics.rowHeight));
  // The order pop-up shows the order's name, as the list's does.
  namespace wl = window_list::texts;
  static const core::TextKey kOrderNames[] = {wl::kOrderRecentUse,         wl::kOrderSpace,
                                              wl::kOrderApplicationName,   wl::kOrderTitle,
                                              wl::kOrderApplicationActive, wl::kOrderFixed};
  for (qlonglong tag = 0; tag < 6; ++tag)
    panelView_->windowListOrderPopUpButton->addItem(QString::fromStdString(core::localizedString(kOrderNames[tag])),
                                                    QVariant::fromValue(tag));
  // The pointer drawn over the image while Super is held.
  const QImage hand = wlPreviewPointingHand(cursorRect_);
  cursor_ = new QLabel(panelView_);
  cursor_->setObjectName("windowListCursorImageView");
  cursor_->setPixmap(QPixmap::fromImage(hand));
  cursor_->resize(cursorRect_.size());
  cursor_->hide();
  const auto widgets = findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
  }
  panelView_->setAppearanceType(store.integerForKey("TagWindowListAppearance"));
  panelView_->updateDarkMode(MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
}

PWLPreviewPanel::~PWLPreviewPanel() { collection_->setDataSource(nullptr); }

void PWLPreviewPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  panelView_->setGeometry(rect());
}

void PWLPreviewPanel::setPreviewLayout(const WLPreviewLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  if (!layout.panel.isNull()) setGeometry(layout.panel);
  collection_->setGeometry(layout.list);
  const int blank = kWLPreviewImageBlank;
  ui::WLWindowImageView* image = panelView_->windowListWindowImageView;
  image->setGeometry(layout.image.adjusted(-blank, -blank, blank, blank));
  image->blankSize = QSizeF(blank, blank);
  image->maximumSize = QSizeF(std::max(layout.image.width(), 1), std::max(layout.image.height(), 1));
  panelView_->windowListWindowTitleTextField->setGeometry(layout.title);
  reload();
}

void PWLPreviewPanel::applyListLayout(const WLAppearanceLayout& a) {
  panelView_->updateSizes();
  const QSize size(qRound(a.panel.panelWidth), qRound(a.panel.panelHeight));
  if (size != this->size()) resize(size);
  panelView_->setGeometry(QRect(QPoint(0, 0), size));
  ui::placeListControls(*panelView_, *collection_, a.controls, a.panel.panelHeight);
  ui::WLWindowImageView* image = panelView_->windowListWindowImageView;
  image->blankSize = QSizeF(kWLPreviewImageBlank, kWLPreviewImageBlank);
  image->maximumSize = QSizeF(a.panel.imageWidth, a.panel.imageHeight);
  // The rows' width, never wider than the list at any step.
  visibleScroller_ = a.rows.visibleScroller;
  ui::ListFlowLayout& flow = collection_->layout();
  flow.setIsSettingScrollView(true);
  flow.setItemSize(QSizeF(a.rows.itemWidth, a.metrics.rowHeight));
  flow.setHeaderReferenceSize(QSizeF(a.rows.headerSize.width, a.rows.headerSize.height));
  flow.setFooterReferenceSize(QSizeF(a.rows.footerSize.width, a.rows.footerSize.height));
  flow.setIsSettingScrollView(false);
  layout_ = wlPreviewInner(wlPreviewLayoutOf(a));
}

WLPreviewSampleSource PWLPreviewPanel::sampleSource() const {
  WLPreviewSampleSource s;
  s.path = QCoreApplication::applicationDirPath().toStdString();
  s.owner = QGuiApplication::applicationDisplayName().toStdString();
  s.identifier = QCoreApplication::organizationDomain().toStdString();
  s.pid = static_cast<std::int32_t>(QCoreApplication::applicationPid());
  s.now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
  s.showDesktop = store_.boolForKey("FlagWindowListShowDesktop");
  if (settingsWindow_) {
    QWidget* w = settingsWindow_->window();
    s.title = w->windowTitle().toStdString();
    s.number = static_cast<std::int32_t>(w->internalWinId());
    s.windowRect = wlPreviewRectOf(w->frameGeometry());
    if (const QScreen* screen = w->screen()) s.screenRect = wlPreviewRectOf(screen->geometry());
  }
  // The desktop's application, where the desktop has one (never on X11), owns the Show Desktop item.
  if (platform::backend().workspace) {
    const auto owners = platform::backend().workspace->runningApplications(kWLPreviewDesktopOwnerIdentifier);
    if (!owners.empty()) {
      window_list::WindowListWindowRecord owner;
      owner.pid = owners.front().pid;
      owner.owner = owners.front().localizedName;
      owner.identifier = owners.front().bundleIdentifier;
      owner.path = owners.front().bundlePath;
      s.desktopOwner = owner;
    }
  }
  return s;
}

void PWLPreviewPanel::makeItems() {
  const int mask =
      (store_.boolForKey("FlagWindowListItemShowActiveSpaceIcon") ? window_list::kShowActiveSpaceMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowMinimizedHiddenIcon") ? window_list::kShowMinimizedHiddenMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowFavoriteWindowIcon") ? window_list::kShowFavoriteMark : 0);
  const std::int32_t pid = records_.empty() ? 0 : records_.front().pid;
  WLPreviewIconSource icons(*collection_);
  items_ = wlPreviewItems(records_, pid, mask, &icons);
}

void PWLPreviewPanel::refreshItems() {
  makeItems();
  arrange();
}

void PWLPreviewPanel::rebuild() {
  records_ = wlPreviewSampleRecords(sampleSource());
  makeItems();

  // The panel's fixed parts: an empty search, the filters on their first segment, the minimised
  // and hidden filters on none, and the selected window's row.
  ui::WLPanelView& v = *panelView_;
  v.windowListSearchField->clear();
  // The space and application filters keep the list's widths, so their captions stay apart; their
  // first segment, all spaces and all applications, shows its mark in the look's text colour.
  const QImage all = ui::tintedImage(ui::listPanelArtworkNamed("AllIconTemplate"), v.primaryTextColor());
  for (ui::SegmentedControl* c : {v.windowListSpaceSegmentedControl, v.windowListAppSegmentedControl}) {
    if (c->segmentCount() < 1) c->setSegmentCount(1);
    if (QToolButton* first = c->segmentButton(0))
      first->setIcon(all.isNull() ? QIcon() : QIcon(QPixmap::fromImage(all)));
    ui::selectAnySegment(*c, 0);
  }
  ui::selectAnySegment(*v.windowListMinimizedWindowSegmentedControl, -1);
  ui::selectAnySegment(*v.windowListHiddenWindowSegmentedControl, -1);
  v.windowListNowSpaceIndexTextField->clear();
  const QImage appIcon =
      records_.empty() || !collection_->applicationIcon ? QImage() : collection_->applicationIcon(records_.front().pid);
  v.windowListWindowAppIconButton->setIcon(appIcon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(appIcon)));
  v.windowListWindowAppNameTextField->setText(QString::fromStdString(records_.empty() ? "" : records_.front().owner));
  v.windowListWindowTitleTextField->setText(QString::fromStdString(records_.empty() ? "" : records_.front().title));
  v.windowListWindowSpaceIndexTextField->setText(items_.empty() ? QString() : items_.front().spaceIndexString);
  v.windowListWindowImageView->initializeWindowImage(v.darkModeFlag(), v.highContrastFlag());
  // The search field looks focused, as in the open list.
  v.windowListSearchFieldFocusBar->updateFocus(true, false);
  arrange();
}

void PWLPreviewPanel::setOrder(std::int32_t order) {
  order_ = order;
  QComboBox* box = panelView_->windowListOrderPopUpButton;
  if (const int at = box->findData(QVariant::fromValue<qlonglong>(order)); at >= 0) box->setCurrentIndex(at);
  arrange();
}

void PWLPreviewPanel::arrange() {
  window_list::SectionFacts facts;
  wlPreviewArrange(items_, sections_, order_, wlPreviewOrderSettings(store_), facts);
  reload();
}

void PWLPreviewPanel::reload() {
  collection_->reloadData();
  std::optional<ui::ListIndexPath> selected;
  for (const auto& item : items_)
    if (!records_.empty() && item.dict == &records_.front() && item.indexPath)
      selected = ui::ListIndexPath{item.indexPath->section, item.indexPath->item};
  collection_->setSelectionIndexPath(selected);
  update();
}

void PWLPreviewPanel::setAppearanceType(long long type) {
  panelView_->setAppearanceType(type);
  panelView_->updateDarkMode(MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
  panelView_->windowListWindowImageView->initializeWindowImage(panelView_->darkModeFlag(),
                                                               panelView_->highContrastFlag());
  if (!image_.isNull()) showImage();
  // The rows and headers take the new look.
  reload();
}

ui::ListLook PWLPreviewPanel::look() const {
  return ui::ListLook{panelView_->appearanceType(), panelView_->darkModeFlag(), panelView_->highContrastFlag()};
}

const window_list::WindowListItem* PWLPreviewPanel::itemAt(ui::ListIndexPath path) const {
  for (const auto& item : items_)
    if (item.indexPath && item.indexPath->item == path.item && item.indexPath->section == path.section) return &item;
  return nullptr;
}

std::size_t PWLPreviewPanel::numberOfSections(ui::WLCollectionView&) { return sections_ ? sections_->size() : 1; }

std::size_t PWLPreviewPanel::numberOfItems(ui::WLCollectionView&, std::size_t section) {
  if (!sections_) return items_.size();
  return section < sections_->size() ? (*sections_)[section].count : 0;
}

void PWLPreviewPanel::fillItem(ui::WLCollectionView&, ui::WLCollectionViewItemView& row, ui::ListIndexPath path) {
  const window_list::WindowListItem* item = itemAt(path);
  if (!item) {
    ui::fillListRow(row, look(), visibleScroller_, nullptr, false);
    return;
  }
  // The copy of the settings window is the favourite.
  const window_list::WindowListWindowRecord* favorite = records_.size() > 1 ? &records_[1] : nullptr;
  const ui::ListRowContent content =
      window_list::listRowContent(*item, ui::WLCollectionViewItemView::showMask(), favorite);
  ui::fillListRow(row, look(), visibleScroller_, &content, !records_.empty() && item->dict == &records_.front());
}

void PWLPreviewPanel::fillHeader(ui::WLCollectionView&, ui::WLCollectionViewHeaderView& header, std::size_t section) {
  const window_list::WindowListSection* s = sections_ && section < sections_->size() ? &(*sections_)[section] : nullptr;
  const ui::ListHeaderContent content = s ? window_list::listHeaderContent(*s) : ui::ListHeaderContent{};
  ui::fillListHeader(header, look(), visibleScroller_, s ? &content : nullptr);
}

void PWLPreviewPanel::fillFooter(ui::WLCollectionView&, ui::WLCollectionViewFooterView& footer, std::size_t) {
  ui::fillListFooter(footer, look(), visibleScroller_);
}

void PWLPreviewPanel::requestImages() {
  QPointer<PWLPreviewPanel> self(this);
  requestImage();
  for (double delay : {0.1, 0.5})
    platform::runtime().after(delay, [self] {
      // A closed preview asks for nothing more.
      if (self && self->isVisible()) self->requestImage();
    });
}

void PWLPreviewPanel::requestImage() {
  const std::uint64_t number = requests_.begin();
  if (!settingsWindow_) return;
  const QImage image = wlPreviewWindowImage(*settingsWindow_->window());
  QPointer<PWLPreviewPanel> self(this);
  platform::runtime().async([self, number, image] {
    if (self) self->deliverImage(number, image);
  });
}

bool PWLPreviewPanel::deliverImage(std::uint64_t number, const QImage& image) {
  if (!requests_.isCurrent(number)) return false;
  image_ = image;
  ++imageUpdates_;
  showImage();
  return true;
}

void PWLPreviewPanel::showImage() {
  ui::WLWindowImageView& view = *panelView_->windowListWindowImageView;
  view.previewImage = image_;
  const double ratio = image_.devicePixelRatio() > 0 ? image_.devicePixelRatio() : 1.0;
  view.windowSize = QSizeF(image_.width() / ratio, image_.height() / ratio);
  view.windowFullscreen = false;
  view.updateWindowImage(false, false, false, image_.isNull());
}

void PWLPreviewPanel::setCursorShown(bool shown) { cursor_->setVisible(shown); }

bool PWLPreviewPanel::cursorShown() const { return !cursor_->isHidden(); }

QRect PWLPreviewPanel::cursorFrame() const { return cursor_->geometry(); }

void PWLPreviewPanel::updateCursor(QPoint pointer) {
  // Where the pointer is over the settings window, carried over to the image it shows; the drawn
  // pointer is not kept inside the image.
  ui::WLWindowImageView& view = *panelView_->windowListWindowImageView;
  const QRect window = settingsWindow_ ? settingsWindow_->window()->frameGeometry() : QRect();
  const QRectF shown = view.windowImageRect(QSizeF());  // y up, in the image view
  if (window.isEmpty()) return;
  const double px = pointer.x() - window.x();
  const double py = pointer.y() - window.y();  // from the top
  const auto round = [](double v) { return static_cast<int>(std::lround(static_cast<float>(v))); };
  // The image's frame from the top of the image view, then into the panel view.
  const QPointF topLeft = view.mapTo(panelView_, QPointF(shown.x(), view.height() - shown.y() - shown.height()));
  const int x = round(topLeft.x()) - cursorRect_.x() + round(shown.width() * px / window.width());
  const int y = round(topLeft.y()) - cursorRect_.y() + round(shown.height() * py / window.height());
  cursor_->move(x, y);
  cursor_->raise();
}

void PWLPreviewPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A closed preview holds nothing: the next opening makes the samples and the picture afresh.
  requests_.reset();
  items_.clear();
  sections_.reset();
  image_ = QImage();
  panelView_->windowListWindowImageView->resetWindowImage();
  reload();
}

// ---------------------------------------------------------------- the preview

namespace {

// A frame of the panel's own coordinates (origin bottom left) in Qt's (origin top left).
QRect wlPreviewFlipped(const platform::Rect& r, double panelHeight) {
  return QRect(static_cast<int>(std::lround(r.origin.x)),
               static_cast<int>(std::lround(panelHeight - r.origin.y - r.size.height)),
               static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}

}  // namespace

WLPreviewLayout wlPreviewLayoutOf(const WLAppearanceLayout& layout) {
  const double height = layout.panel.panelHeight;
  WLPreviewLayout out;
  out.list = wlPreviewFlipped(layout.controls.scrollView, height);
  out.image = wlPreviewFlipped(layout.controls.imageView, height)
                  .adjusted(kWLPreviewImageBlank, kWLPreviewImageBlank, -kWLPreviewImageBlank, -kWLPreviewImageBlank);
  out.title = wlPreviewFlipped(layout.controls.titleField, height);
  out.rowHeight = static_cast<int>(layout.metrics.rowHeight);
  out.footerHeight = static_cast<int>(layout.metrics.sectionGapHeight);
  out.headerHeight = 20;
  return out;
}

WLPreview::WLPreview(QWidget* settingsWindow, platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store) {
  bindMirrors();
  if (settingsWindow) makePanel(settingsWindow);
}

WLPreview::WLPreview(PWLAppearanceViewController& page, platform::SettingsStore& store)
    : QObject(nullptr), page_(&page), store_(store) {
  bindMirrors();
}

namespace {

// What a change of a mirrored setting does while the panel is shown: the three flags of the layout
// pass, or nothing until the next opening.
struct WLPreviewMirrorEffect {
  const char* key;
  bool relayout, panel, reload;
};
constexpr WLPreviewMirrorEffect kWLPreviewMirrors[] = {
    {"TagWindowListAppearance", true, true, true},
    {"FlagWindowListSizeAspectRatioExcludeMenuBar", true, true, false},
    {"FlagWindowListSizeAspectRatioExcludeDock", true, true, false},
    {"WindowListSizeAspectRatioMinimum", true, true, false},
    {"WindowListSizeAspectRatioMaximum", true, true, false},
    {"WindowListSizeScale", true, true, false},
    {"WindowListListWidth", true, true, false},
    {"FlagWindowListItemShowActiveSpaceIcon", true, false, true},
    {"FlagWindowListItemShowMinimizedHiddenIcon", true, false, true},
    {"FlagWindowListItemShowFavoriteWindowIcon", true, false, true},
    {"FlagRefreshWindowImage", true, false, false},
    {"RefreshWindowImageInterval", true, false, false},
    {"FlagWindowListOrderSpaceSeparate", false, false, false},
    {"FlagWindowListOrderSpaceFirstActive", false, false, false},
    {"FlagWindowListOrderSpaceBottomMinimizedHidden", false, false, false},
    {"FlagWindowListOrderAppActiveSeparate", false, false, false},
    {"FlagWindowListOrderAppActiveBottomMinimized", false, false, false},
    {"FlagWindowListOrderAppNameSeparate", false, false, false},
    {"FlagWindowListOrderAppNameFirstActive", false, false, false},
    {"FlagWindowListOrderAppNameBottomMinimized", false, false, false},
    {"FlagWindowListShowMinimizedWindow", false, false, false},
    {"FlagWindowListShowHiddenWindow", false, false, false},
    {"FlagWindowListReturnDefaultValues", false, false, false},
    {"DefaultWindowListOrder", false, false, false},
    {"FlagWindowListShowDesktop", false, false, false},
    {"FlagWindowListEnableController", false, false, false},
    {"TagMultiDisplayOrder", false, false, false},
};

}  // namespace

const std::vector<std::string>& WLPreview::mirroredKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const auto& m : kWLPreviewMirrors) k.emplace_back(m.key);
    return k;
  }();
  return keys;
}

void WLPreview::bindMirrors() {
  QPointer<WLPreview> self(this);
  for (const auto& m : kWLPreviewMirrors) {
    const std::string key = m.key;
    mirrors_[key] = store_.object(key);
    bindings_.push_back(store_.bind("values." + key, [self, key](const platform::PlistValue& v) {
      if (self) self->setMirror(key, v);
    }));
  }
}

const platform::PlistValue& WLPreview::mirror(const std::string& key) const {
  static const platform::PlistValue none;
  const auto at = mirrors_.find(key);
  return at == mirrors_.end() ? none : at->second;
}

void WLPreview::setMirror(const std::string& key, const platform::PlistValue& value) {
  const auto at = mirrors_.find(key);
  if (at == mirrors_.end() || at->second == value) return;
  at->second = value;
  const WLPreviewMirrorEffect* effect = nullptr;
  for (const auto& m : kWLPreviewMirrors)
    if (key == m.key) effect = &m;
  if (!effect || !effect->relayout) return;
  // The look changes with the setting, shown or not.
  if (key == "TagWindowListAppearance" && view_) view_->setAppearanceType(value.toInt(1));
  if (isVisible()) updateWindowListParameters(false, effect->panel, effect->reload);
}

WLPreview::~WLPreview() = default;

void WLPreview::makePanel(QWidget* settingsWindow) {
  settingsWindow_ = settingsWindow;
  view_ = new PWLPreviewPanel(settingsWindow, store_);
  view_->setObjectName("wlPreviewPanel");
  host_ = std::make_unique<LivePreviewHost>(settingsWindow, view_);
  host_->onTick = [this] { refreshTick(); };
  // The host also closes on its own (the settings application's notices).
  connect(host_.get(), &LivePreviewHost::closed, this, [this] {
    if (page_) page_->windowWillCloseInPWLPanelController();
  });
}

void WLPreview::dropPanel() {
  if (!host_) return;
  // Nothing the host calls or emits releases it (the page releases on the application's notices
  // and on leaving the page), so it goes at once, with its panel and the view in it (a panel Qt
  // is making active goes once the event loop is back).
  host_->disconnect(this);
  host_.reset();
  view_ = nullptr;
}

bool WLPreview::show(QWidget* settingsWindow) {
  if (!settingsWindow) return false;
  if (host_ && settingsWindow_ != settingsWindow) dropPanel();
  if (!host_) makePanel(settingsWindow);
  // The pop-up starts at the default order; the samples are made again at every opening.
  if (order_ < 0) order_ = static_cast<std::int32_t>(store_.integerForKey("DefaultWindowListOrder"));
  view_->rebuild();
  updateWindowListParameters(true, true, true);
  const QScreen* screen = settingsWindow->screen();
  host_->show(panelFrame_, screen ? screen->refreshRate() : 0);
  followPointer();
  lastRefresh_ = platform::runtime().uptime();
  return true;
}

void WLPreview::close(bool release) {
  const bool wasShown = isVisible();
  if (host_) host_->close();
  if (release) dropPanel();
  // The page hears of the closing at once, also when the panel goes with it.
  if (wasShown && page_) page_->windowWillCloseInPWLPanelController();
}

bool WLPreview::isVisible() const { return host_ && host_->isShown(); }

void WLPreview::updateWindowListParameters(bool rearrange, bool panel, bool reload) {
  if (!view_ || view_->items().empty()) return;
  ++layoutPasses_;
  if (store_.boolForKey("FlagWindowListReturnDefaultValues"))
    order_ = static_cast<std::int32_t>(store_.integerForKey("DefaultWindowListOrder"));
  // The rows' decorations follow the settings at every pass.
  ui::WLCollectionViewItemView::setShowMask(
      (store_.boolForKey("FlagWindowListItemShowActiveSpaceIcon") ? window_list::kShowActiveSpaceMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowMinimizedHiddenIcon") ? window_list::kShowMinimizedHiddenMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowFavoriteWindowIcon") ? window_list::kShowFavoriteMark : 0));
  if (rearrange) view_->setOrder(order_);
  const QSize imageSize = view_->panelView()->windowListWindowImageView->size();
  if (panel) updateWindowListPanel();
  if (reload) view_->refreshItems();
  view_->requestImages();
  // A pointer already drawn follows a change of the image's size.
  if (!rearrange && panel && view_->cursorShown() && imageSize != view_->panelView()->windowListWindowImageView->size())
    followPointer();
  if (page_) page_->updateParametersInPWLPanelViewController(aspectRatio_);
}

void WLPreview::updateWindowListPanel() {
  WLAppearanceLayoutInputs in;
  QWidget* window = settingsWindow_ ? settingsWindow_->window() : nullptr;
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    in.screen = ui::screenRectFromQt(screen->geometry());
    in.visible = ui::screenRectFromQt(screen->availableGeometry());
  }
  in.menuBarHeight = MyMethod::menuBarHeight();
  in.systemVersion = MyMethod::systemVersion();
  in.sizeScale = settings::settingValueInRange(store_, "WindowListSizeScale");
  in.listWidth = settings::settingValueInRange(store_, "WindowListListWidth");
  in.ratioMinimum = static_cast<float>(settings::settingValueInRange(store_, "WindowListSizeAspectRatioMinimum"));
  in.ratioMaximum = static_cast<float>(settings::settingValueInRange(store_, "WindowListSizeAspectRatioMaximum"));
  in.excludeMenuBar = store_.boolForKey("FlagWindowListSizeAspectRatioExcludeMenuBar");
  in.excludeDock = store_.boolForKey("FlagWindowListSizeAspectRatioExcludeDock");
  in.enableController = store_.boolForKey("FlagWindowListEnableController");
  in.showMinimized = store_.boolForKey("FlagWindowListShowMinimizedWindow");
  in.showHidden = store_.boolForKey("FlagWindowListShowHiddenWindow");
  in.orderTag = order_;
  in.itemCount = view_->items().size();
  if (view_->sections()) in.sectionCount = view_->sections()->size();
  const ui::ListMetrics metrics = ui::listMetricsForSystemVersion(in.systemVersion);
  in.collectionViewOffsetY = metrics.collectionViewOffsetY;
  in.firstHeaderOffsetY = metrics.firstHeaderOffsetY;
  in.scrollerWidth = view_->collectionView()->verticalScrollerWidth();
  view_->panelView()->updateSizes();
  ui::readListControlSizes(*view_->panelView(), in.sizes);
  appearance_ = wlAppearanceLayout(in);
  aspectRatio_ = appearance_.panel.ratio;
  panelFrame_ = ui::qtRectFromScreen(appearance_.panel.panelFrame);
  if (window && screen)
    panelFrame_ = wlPreviewBesideFrame(panelFrame_, window->frameGeometry(), screen->availableGeometry());
  view_->applyListLayout(appearance_);
  if (host_->isShown()) host_->moveTo(panelFrame_);
}

void WLPreview::show(const WLPreviewLayout& layout, std::int32_t order, double refreshRate) {
  view_->setPreviewLayout(wlPreviewInner(layout));
  view_->rebuild();
  order_ = order;
  view_->setOrder(order);
  host_->show(layout.panel, refreshRate);
  lastRefresh_ = platform::runtime().uptime();
  view_->requestImages();
}

void WLPreview::setPreviewLayout(const WLPreviewLayout& layout) {
  view_->setPreviewLayout(wlPreviewInner(layout));
  if (host_->isShown() && !layout.panel.isNull()) host_->moveTo(layout.panel);
  view_->requestImages();
}

void WLPreview::close() { close(false); }

void WLPreview::followPointer() {
  if (!view_ || !host_) return;
  // While Super is held the panel is in front, with a pointer where the real one is over the
  // settings window.
  const bool held = host_->commandHeld();
  view_->setCursorShown(held);
  if (held && platform::backend().events) {
    const platform::Point p = platform::backend().events->pointerLocation();
    view_->updateCursor(QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
  }
}

void WLPreview::refreshTick() {
  followPointer();
  if (!view_ || !store_.boolForKey("FlagRefreshWindowImage")) return;
  const double now = platform::runtime().uptime();
  if (now - lastRefresh_ < settings::settingValueInRange(store_, "RefreshWindowImageInterval")) return;
  lastRefresh_ = now;
  view_->requestImage();
}

}  // namespace preferences
