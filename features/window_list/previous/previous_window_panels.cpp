#include "features/window_list/previous/previous_window_panels.h"

#include <QLabel>
#include <QPixmap>
#include <cmath>
#include <limits>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/window_list/previous/previous_window.h"
#include "features/window_list/window_list_log.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"
#include "ui/drawn_region.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"
#include "ui/thumbnail_metrics.h"

namespace window_list {

namespace {

// Above the list panel's level, as the switcher replaces the list.
constexpr int kPreviousWindowPanelLevel = 26;
constexpr double kIconPanelSide = 32;
constexpr double kStepQuietTime = 0.5;

ui::MyPanel2* makeSidePanel() {
  auto* p = new ui::MyPanel2(platform::Rect{0, 0, kIconPanelSide, kIconPanelSide},
                             ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  p->setLevel(kPreviousWindowPanelLevel);
  p->setBypassesWindowManager(true);
  p->setHidesOnDeactivate(false);
  p->setHasShadow(false);
  p->setBackgroundColor(Qt::transparent);
  return p;
}

}  // namespace

struct PreviousWindowPanels::Sizes {
  PreviousWindowSizes sizes;
  platform::Size screen;
  platform::Rect visible;
  double gap = 5, margin = 6, fontSize = 0, titleHeight = 0, iconFraction = 0;
};

class PreviousWindowPanels::Window final : public ui::PanelOwnWindow {
 public:
  Window(ui::MyPanel& panel, std::function<void()> closed)
      : PanelOwnWindow(panel, Keys::Always, [&panel, closed = std::move(closed)] {
          panel.orderOut();
          if (closed) closed();
        }) {}
  core::OwnWindowListTraits windowListTraits() const override {
    core::OwnWindowListTraits t;
    t.utility = true;
    return t;
  }
};

class PreviousWindowPanels::Side final : public FadingPanel {
 public:
  explicit Side(ui::Panel& panel) : panel_(panel) {}
  std::uint32_t windowNumber() const override { return panel_.windowNumber(); }
  bool isVisible() const override { return panel_.isVisible(); }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return panel_.level(); }
  bool ignoresMouseEvents() const override { return panel_.ignoresMouseEvents(); }
  platform::Rect frame() const override { return panel_.frame(); }
  void close() override { panel_.orderOut(); }
  double alphaValue() const override { return panel_.alphaValue(); }
  void setAlphaValue(double alpha) override { panel_.setAlphaValue(alpha); }

 private:
  ui::Panel& panel_;
};

PreviousWindowPanels::PreviousWindowPanels(core::Model& model, settings::PreferencesController& prefs,
                                           std::int32_t systemVersion)
    : model_(model), prefs_(prefs), systemVersion_(systemVersion), sizes_(std::make_unique<Sizes>()) {
  panel_ = std::make_unique<ui::MyPanel>(platform::Rect{0, 0, 310, 161},
                                         ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel_->setLevel(kPreviousWindowPanelLevel);
  // Shown past the window manager so it maps within a frame of the key, as the list panel does.
  panel_->setBypassesWindowManager(true);
  panel_->setHidesOnDeactivate(false);
  panel_->setBackgroundColor(Qt::transparent);
  view_ = new ui::PreviousWindowView(panel_.get());
  window_ = std::make_unique<Window>(*panel_, [this] {
    if (onClose) onClose();
  });
  strip_.reset(makeSidePanel());
  count_ = new ui::PreviousWindowCountView(strip_.get());
  icon1_.reset(makeSidePanel());
  icon2_.reset(makeSidePanel());
  iconImage1_ = new QLabel(icon1_.get());
  iconImage2_ = new QLabel(icon2_.get());
  for (QLabel* l : {iconImage1_, iconImage2_}) {
    l->setGeometry(0, 0, static_cast<int>(kIconPanelSide), static_cast<int>(kIconPanelSide));
    l->setScaledContents(true);
  }
  stripSide_ = std::make_unique<Side>(*strip_);
  icon1Side_ = std::make_unique<Side>(*icon1_);
  icon2Side_ = std::make_unique<Side>(*icon2_);
}

PreviousWindowPanels::~PreviousWindowPanels() = default;

core::OwnWindow* PreviousWindowPanels::panel() const { return window_.get(); }
QWidget* PreviousWindowPanels::panelWidget() const { return panel_.get(); }

std::vector<FadingPanel*> PreviousWindowPanels::sidePanels() const {
  return {stripSide_.get(), icon1Side_.get(), icon2Side_.get()};
}

double PreviousWindowPanels::alpha() const { return panel_->alphaValue(); }
void PreviousWindowPanels::setAlpha(double alpha) { panel_->setAlphaValue(alpha); }

platform::Rect PreviousWindowPanels::panelFrame() const { return panel_->frame(); }
platform::Rect PreviousWindowPanels::stripFrame() const { return strip_->frame(); }

int PreviousWindowPanels::hit(std::uint32_t windowNumber) const {
  if (windowNumber == 0) return -1;
  if (panel_->isVisible() && windowNumber == panel_->windowNumber()) return 0;
  if (strip_->isVisible() && windowNumber == strip_->windowNumber()) return 1;
  if (icon1_->isVisible() && windowNumber == icon1_->windowNumber()) return 2;
  if (icon2_->isVisible() && windowNumber == icon2_->windowNumber()) return 3;
  return -1;
}

bool PreviousWindowPanels::show(ListModel& candidates) {
  const auto main = platform::screens().mainScreen();
  if (!main) return false;
  Sizes& s = *sizes_;
  s.screen = main->frame.size;
  s.visible = main->visibleFrame;
  bool highResolution = false;
  for (const auto& screen : platform::screens().screens())
    if (screen.backingScaleFactor >= 2) highResolution = true;
  view_->setScaleFactor(main->backingScaleFactor >= 2 ? 2.0 : 1.0);
  s.sizes = previousWindowSizes(prefs_.WindowListPreviousWindowThumbnailSizeScale(), s.screen, highResolution,
                                view_->scaleFactor());
  s.gap = previousWindowGap(systemVersion_);
  s.margin = ui::PreviousWindowView::imageMargin();
  s.fontSize = prefs_.FlagWindowListPreviousWindowShowTitle() ? previousWindowTitleFontSize(s.sizes.height) : 0;
  s.titleHeight = s.fontSize > 0 ? previousWindowTitleHeight(s.fontSize) : 0;
  s.iconFraction = prefs_.FlagWindowListPreviousWindowShowAppIcon() ? prefs_.WindowListPreviousWindowAppIconSize() : 0;
  view_->setFontSize(s.fontSize, s.titleHeight);
  shown_ = &candidates;
  ++showing_;
  fill(candidates, true);
  if (!candidates.items.empty() && prefs_.FlagWindowListPreviousWindowRefreshWindowImage()) startRefresh();
  return true;
}

void PreviousWindowPanels::fill(ListModel& candidates, bool first) {
  const Sizes& s = *sizes_;
  WindowListWindowRecord* r = candidates.selectedItem() ? candidates.selectedItem()->dict : nullptr;
  selected_ = r;
  ++generation_;
  QSizeF area(std::min(s.sizes.width, s.sizes.height), s.sizes.height);
  QSizeF thumbnail(0, 0);
  QImage icon;
  QString title;
  if (r) {
    const QSizeF windowSize(r->rect.size.width, r->rect.size.height);
    area = ui::previousWindowSizeForWindow(windowSize.isEmpty() ? QSizeF(s.sizes.width, s.sizes.height) : windowSize,
                                           QSizeF(s.sizes.width, s.sizes.height), &thumbnail);
    if (s.iconFraction > 0) {
      if (r->icon.isNull()) r->icon = MyMethod::applicationIconForWindow(r->path, r->pid);
      const double side = previousWindowIconSide(s.iconFraction, s.screen, s.sizes.height, area.width());
      if (!r->icon.isNull())
        icon = r->icon.scaled(ui::toPixel(side), ui::toPixel(side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (s.titleHeight > 0) title = QString::fromStdString(previousWindowTitle(r->title, r->owner));
  }
  const PreviousWindowFrames f =
      previousWindowFrames(s.visible, {area.width(), area.height()}, previousWindowStripWidth(candidates.items.size()),
                           s.gap, s.margin, s.titleHeight);
  panel_->setFrame(f.panel);
  view_->setGeometry(0, 0, ui::toPixel(f.panel.size.width), ui::toPixel(f.panel.size.height));
  view_->setAppIconCeilFlag((static_cast<long>(s.visible.size.width) % 2) !=
                            (static_cast<long>(f.panel.size.width) % 2));
  const QRectF windowRect =
      r ? QRectF(r->rect.origin.x, r->rect.origin.y, r->rect.size.width, r->rect.size.height) : QRectF();
  // The cached picture when the candidate had one; else a blank until its capture arrives.
  const bool cached = r && !r->image.isNull();
  showsImage_ = cached && !r->noImage;
  view_->initialize(thumbnail, windowRect, cached ? r->image : QImage(), !cached || r->noImage, icon, title);
  // Without a compositing manager its see-through margin would show black.
  ui::cutToDrawnWithoutCompositor(*panel_, view_->drawnRegion(thumbnail));
  if (first) {
    panel_->setAlphaValue(1);
    panel_->makeKeyAndOrderFront();
  }
  strip_->setFrame(f.strip);
  count_->setGeometry(0, 0, ui::toPixel(f.strip.size.width), ui::toPixel(f.strip.size.height));
  count_->setScaleFactor(view_->scaleFactor());
  count_->setIndexCount(static_cast<unsigned>(candidates.items.size()));
  count_->setSelectionIndex(static_cast<long>(candidates.selection));
  if (first) {
    strip_->setAlphaValue(1);
    strip_->orderFront();
  }
  placeIcons(candidates);
  if (r && !cached && r->number > 0) capture(r, false);
}

void PreviousWindowPanels::placeIcons(ListModel& candidates) {
  const std::size_t n = candidates.items.size();
  if (!prefs_.FlagWindowListPreviousWindowShowOtherAppIcon() || n < 2) {
    icon1_->orderOut();
    icon2_->orderOut();
    return;
  }
  const platform::Rect strip = strip_->frame();
  const IconPanelPlaces p = iconPanelPlaces(candidates.selection, n, strip.origin.x, strip.size.width, kIconPanelSide,
                                            kIconPanelSide, sizes_->gap);
  auto fillIcon = [&](ui::MyPanel2& panel, QLabel& label, std::optional<std::size_t> index, double x) {
    WindowListWindowRecord* r = index && *index < n ? candidates.items[*index].dict : nullptr;
    if (r && r->icon.isNull()) r->icon = MyMethod::applicationIconForWindow(r->path, r->pid);
    const QImage shown = r ? r->icon : QImage();
    label.setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
    // Without a compositing manager the icon's see-through pixels would show black.
    ui::cutToDrawnWithoutCompositor(panel, ui::opaquePixels(shown, label.geometry()));
    panel.setFrame({x, strip.origin.y, kIconPanelSide, kIconPanelSide});
    panel.setAlphaValue(1);
    panel.orderFront();
  };
  fillIcon(*icon1_, *iconImage1_, p.icon1, p.x1);
  if (n >= 3) fillIcon(*icon2_, *iconImage2_, p.icon2, p.x2);
  else icon2_->orderOut();
}

void PreviousWindowPanels::selectionChanged(ListModel& candidates) {
  stepDate_ = platform::runtime().uptime();
  if (!panel_->isVisible()) return;
  shown_ = &candidates;
  fill(candidates, false);
}

void PreviousWindowPanels::capture(WindowListWindowRecord* record, bool refresh) {
  const std::int32_t number = record->number;
  const bool child = record->child, stageManager = model_.WindowManagerGloballyEnabled();
  const platform::Size nominal = sizes_->sizes.captureLimit;
  // A refresh of a panel that shows titles reads the window's title again.
  const bool readTitle = refresh && sizes_->titleHeight > 0;
  const std::uint64_t generation = generation_, showing = showing_;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [=, this] {
    platform::Rect frame;
    bool scaled = false;
    const auto window = static_cast<platform::WindowNumber>(number);
    QImage image = stageManager ? MyMethod::windowImageInStageManger(window, &frame, &scaled, child, nominal)
                                : MyMethod::windowImage(window, &frame, child, nominal);
    platform::PlistValue titleValue;
    const std::string title = readTitle && platform::windowServer().copyWindowProperty(
                                               window, "kCGSWindowTitle", titleValue) == platform::CGError::Success
                                  ? titleValue.toString()
                                  : std::string();
    platform::runtime().async([=, this] {
      // Kept in the candidate's record while the switcher shows; shown only while the same
      // candidate is still selected.
      if (alive.expired() || showing != showing_) return;
      const bool retitled = !title.empty() && title != record->title;
      if (retitled) record->title = title;
      if (image.isNull()) return;
      record->image = image;
      record->noImage = scaled;
      if (generation != generation_ || selected_ != record || !panel_->isVisible()) return;
      const bool moved = !platform::rectIsEmpty(frame) &&
                         (frame.size.width != record->rect.size.width || frame.size.height != record->rect.size.height);
      if (!platform::rectIsEmpty(frame)) record->rect = frame;
      if (moved && shown_) {
        fill(*shown_, false);
        return;
      }
      showsImage_ = !scaled;
      view_->updateImage(image, scaled, refresh);
      if (retitled) view_->updateTitle(QString::fromStdString(previousWindowTitle(record->title, record->owner)));
    });
  });
}

void PreviousWindowPanels::startRefresh() {
  if (refresh_) refresh_->invalidate();
  const double interval = prefs_.WindowListPreviousWindowRefreshWindowImageInterval();
  if (interval <= 0) {
    qCWarning(lcWindowList) << "the previous-window picture refresh interval" << interval
                            << "is not above 0; no refresh";
    return;
  }
  std::weak_ptr<int> alive = alive_;
  refresh_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Common},
                                               [this, alive](platform::Timer& t) {
                                                 if (alive.expired() || refresh_.get() != &t) return;
                                                 if (!model_.runningOpenWindowList.load() || !panel_->isVisible()) {
                                                   t.invalidate();
                                                   refresh_.reset();
                                                   return;
                                                 }
                                                 if (platform::runtime().uptime() - stepDate_ < kStepQuietTime) return;
                                                 if (selected_ && selected_->number > 0) capture(selected_, true);
                                               });
}

void PreviousWindowPanels::didClose() {
  if (refresh_) refresh_->invalidate();
  refresh_.reset();
  ++generation_;
  ++showing_;
  selected_ = nullptr;
  shown_ = nullptr;
  showsImage_ = false;
  view_->resetImageAndIcon();
  for (ui::Panel* p : {static_cast<ui::Panel*>(strip_.get()), static_cast<ui::Panel*>(icon1_.get()),
                       static_cast<ui::Panel*>(icon2_.get())})
    p->orderOut();
}

}  // namespace window_list
