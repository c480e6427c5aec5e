// wl_preview_panel.cpp: see wl_preview_panel.h.
#include "preferences/window_list/wl_preview_panel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"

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

WLPreview::WLPreview(QWidget* settingsWindow, const platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store) {
  view_ = new PWLPreviewPanel(settingsWindow, store);
  view_->setObjectName("wlPreviewPanel");
  host_ = std::make_unique<LivePreviewHost>(settingsWindow, view_);
  host_->onTick = [this] { refreshTick(); };
}

void WLPreview::show(const WLPreviewLayout& layout, std::int32_t order, double refreshRate) {
  WLPreviewLayout inner = layout;
  inner.panel = QRect();
  view_->setPreviewLayout(inner);
  view_->rebuild();
  view_->setOrder(order);
  host_->show(layout.panel, refreshRate);
  lastRefresh_ = platform::runtime().uptime();
  view_->requestImages();
}

void WLPreview::setPreviewLayout(const WLPreviewLayout& layout) {
  WLPreviewLayout inner = layout;
  inner.panel = QRect();
  view_->setPreviewLayout(inner);
  if (host_->isShown() && !layout.panel.isNull()) host_->panel()->setGeometry(layout.panel);
  view_->requestImages();
}

void WLPreview::close() { host_->close(); }

void WLPreview::refreshTick() {
  if (!store_.boolForKey("FlagRefreshWindowImage")) return;
  const double now = platform::runtime().uptime();
  if (now - lastRefresh_ < store_.doubleForKey("RefreshWindowImageInterval")) return;
  lastRefresh_ = now;
  view_->requestImage();
}

}  // namespace preferences
