// wl_preview_panel.cpp: see wl_preview_panel.h.
#include "preferences/window_list/wl_preview_panel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "core/system/system_version.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "ui/screen_rects.h"

namespace preferences {

namespace {

platform::Rect wlPreviewRectOf(const QRect& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); }

}  // namespace

PWLPreviewPanel::PWLPreviewPanel(QWidget* settingsWindow, const platform::SettingsStore& store, QWidget* parent)
    : QWidget(parent), settingsWindow_(settingsWindow), store_(store) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void PWLPreviewPanel::setPreviewLayout(const WLPreviewLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  if (!layout.panel.isNull()) setGeometry(layout.panel);
  update();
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
  // No desktop owner application here: the Show Desktop sample needs one (see desktopOwner).
  return s;
}

void PWLPreviewPanel::rebuild() {
  records_ = wlPreviewSampleRecords(sampleSource());
  const int mask =
      (store_.boolForKey("FlagWindowListItemShowActiveSpaceIcon") ? window_list::kShowActiveSpaceMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowMinimizedHiddenIcon") ? window_list::kShowMinimizedHiddenMark : 0) |
      (store_.boolForKey("FlagWindowListItemShowFavoriteWindowIcon") ? window_list::kShowFavoriteMark : 0);
  const std::int32_t pid = records_.empty() ? 0 : records_.front().pid;
  items_ = wlPreviewItems(records_, pid, mask, nullptr);
  arrange();
}

void PWLPreviewPanel::setOrder(std::int32_t order) {
  order_ = order;
  arrange();
}

void PWLPreviewPanel::arrange() {
  window_list::SectionFacts facts;
  wlPreviewArrange(items_, sections_, order_, wlPreviewOrderSettings(store_), facts);
  update();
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
  // Qt draws the window itself: the same picture whether or not anything covers it.
  const QImage image = settingsWindow_->window()->grab().toImage();
  QPointer<PWLPreviewPanel> self(this);
  platform::runtime().async([self, number, image] {
    if (self) self->deliverImage(number, image);
  });
}

bool PWLPreviewPanel::deliverImage(std::uint64_t number, const QImage& image) {
  if (!requests_.isCurrent(number)) return false;
  image_ = image;
  ++imageUpdates_;
  update();
  return true;
}

void PWLPreviewPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  requests_.reset();
}

void PWLPreviewPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  p.fillRect(rect(), dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
  const QColor text = palette().color(QPalette::WindowText);
  const QColor selected = palette().color(QPalette::Highlight);

  // The rows, under their section headers.
  p.save();
  p.setClipRect(layout_.list);
  int y = layout_.list.top();
  const auto rowFor = [&](const window_list::WindowListItem& item) {
    const QRect row(layout_.list.left(), y, layout_.list.width(), layout_.rowHeight);
    if (!records_.empty() && item.dict == &records_.front()) p.fillRect(row, selected);
    p.setPen(text);
    p.drawText(row.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(item.itemTitle, Qt::ElideRight, row.width() - 16));
    y += layout_.rowHeight;
  };
  const auto itemAt = [this](std::size_t index, std::size_t section) -> const window_list::WindowListItem* {
    for (const auto& item : items_)
      if (item.indexPath && item.indexPath->item == index && item.indexPath->section == section) return &item;
    return nullptr;
  };
  const std::size_t sectionCount = sections_ ? sections_->size() : 1;
  for (std::size_t s = 0; s < sectionCount; ++s) {
    const std::size_t count = sections_ ? (*sections_)[s].count : items_.size();
    if (sections_) {
      const window_list::WindowListSection& section = (*sections_)[s];
      const QRect header(layout_.list.left() + 8, y, layout_.list.width() - 16, layout_.headerHeight);
      p.setPen(text);
      const Qt::TextElideMode elide = section.tag == 1 ? Qt::ElideMiddle : Qt::ElideRight;
      QString line = section.title;
      if (section.subTitle) line += QStringLiteral("  ") + *section.subTitle;
      p.drawText(header, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(line, elide, header.width()));
      y += layout_.headerHeight;
    }
    for (std::size_t i = 0; i < count; ++i)
      if (const auto* item = itemAt(i, s)) rowFor(*item);
    if (sections_ && s + 1 < sectionCount) y += layout_.footerHeight;
  }
  p.restore();

  // The selected item's image, kept in its proportions, and its title.
  if (!image_.isNull() && !layout_.image.isEmpty()) {
    const QSize size = image_.size().scaled(layout_.image.size(), Qt::KeepAspectRatio);
    const QRect target(layout_.image.center().x() - size.width() / 2 + 1,
                       layout_.image.center().y() - size.height() / 2 + 1, size.width(), size.height());
    p.drawImage(target, image_);
  }
  if (!layout_.title.isEmpty() && !records_.empty()) {
    p.setPen(text);
    p.drawText(layout_.title, Qt::AlignCenter,
               p.fontMetrics().elidedText(QString::fromStdString(records_.front().title), Qt::ElideMiddle,
                                          layout_.title.width()));
  }
}

// ---------------------------------------------------------------- the preview

namespace {

// A frame of the panel's own coordinates (origin bottom left) in Qt's (origin top left).
QRect wlPreviewFlipped(const platform::Rect& r, double panelHeight) {
  return QRect(static_cast<int>(std::lround(r.origin.x)),
               static_cast<int>(std::lround(panelHeight - r.origin.y - r.size.height)),
               static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}

// The view sits in the host's panel, which takes the frame on the screen.
WLPreviewLayout wlPreviewInner(WLPreviewLayout layout) {
  layout.panel = QRect();
  return layout;
}

// The image view's picture is inset by its blank size on every side.
constexpr int kWLPreviewImageBlank = 12;

}  // namespace

WLPreviewLayout wlPreviewLayoutOf(const WLAppearanceLayout& layout) {
  const double height = layout.panel.panelHeight;
  WLPreviewLayout out;
  out.panel = ui::qtRectFromScreen(layout.panel.panelFrame);
  out.list = wlPreviewFlipped(layout.controls.scrollView, height);
  out.image = wlPreviewFlipped(layout.controls.imageView, height)
                  .adjusted(kWLPreviewImageBlank, kWLPreviewImageBlank, -kWLPreviewImageBlank, -kWLPreviewImageBlank);
  out.title = wlPreviewFlipped(layout.controls.titleField, height);
  out.rowHeight = static_cast<int>(layout.metrics.rowHeight);
  out.footerHeight = static_cast<int>(layout.metrics.sectionGapHeight);
  out.headerHeight = 20;
  return out;
}

WLPreview::WLPreview(QWidget* settingsWindow, const platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store) {
  if (settingsWindow) makePanel(settingsWindow);
}

WLPreview::WLPreview(PWLAppearanceViewController& page, const platform::SettingsStore& store)
    : QObject(nullptr), page_(&page), store_(store) {}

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
  // The host may be inside one of its own calls: it goes once the event loop is back.
  host_->disconnect(this);
  host_->onTick = nullptr;
  host_.release()->deleteLater();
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
  if (store_.boolForKey("FlagWindowListReturnDefaultValues"))
    order_ = static_cast<std::int32_t>(store_.integerForKey("DefaultWindowListOrder"));
  if (rearrange) view_->setOrder(order_);
  if (panel) updateWindowListPanel();
  if (reload) view_->update();
  view_->requestImages();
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
  in.sizeScale = store_.doubleForKey("WindowListSizeScale");
  in.listWidth = store_.doubleForKey("WindowListListWidth");
  in.ratioMinimum = static_cast<float>(store_.doubleForKey("WindowListSizeAspectRatioMinimum"));
  in.ratioMaximum = static_cast<float>(store_.doubleForKey("WindowListSizeAspectRatioMaximum"));
  in.excludeMenuBar = store_.boolForKey("FlagWindowListSizeAspectRatioExcludeMenuBar");
  in.excludeDock = store_.boolForKey("FlagWindowListSizeAspectRatioExcludeDock");
  in.enableController = store_.boolForKey("FlagWindowListEnableController");
  in.showMinimized = store_.boolForKey("FlagWindowListShowMinimizedWindow");
  in.showHidden = store_.boolForKey("FlagWindowListShowHiddenWindow");
  in.orderTag = order_;
  in.itemCount = view_->items().size();
  if (view_->sections()) in.sectionCount = view_->sections()->size();
  appearance_ = wlAppearanceLayout(in);
  aspectRatio_ = appearance_.panel.ratio;
  const WLPreviewLayout layout = wlPreviewLayoutOf(appearance_);
  panelFrame_ = layout.panel;
  view_->setPreviewLayout(wlPreviewInner(layout));
  if (host_->isShown()) host_->panel()->setGeometry(layout.panel);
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
  if (host_->isShown() && !layout.panel.isNull()) host_->panel()->setGeometry(layout.panel);
  view_->requestImages();
}

void WLPreview::close() { close(false); }

void WLPreview::refreshTick() {
  if (!view_ || !store_.boolForKey("FlagRefreshWindowImage")) return;
  const double now = platform::runtime().uptime();
  if (now - lastRefresh_ < store_.doubleForKey("RefreshWindowImageInterval")) return;
  lastRefresh_ = now;
  view_->requestImage();
}

}  // namespace preferences
