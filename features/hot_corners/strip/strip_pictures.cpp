// strip_pictures.cpp: the open strip's thumbnails kept current, and the areas of our own panels a
// picture read from the screen would show.
#include "features/hot_corners/strip/strip_pictures.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_gathering.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_thumbnails.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "ui/panels.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Rect;
using platform::Size;

constexpr double kStripQuiet = 0.5;

}  // namespace

std::vector<Rect> ownPanelAreasNow() {
  std::vector<Rect> areas;
  // Drawn whatever their alpha: without a compositing manager a faded panel still shows.
  for (const ui::Panel* p : ui::Panel::orderedPanels()) areas.push_back(MyMethod::convertRectFlipped(p->frame()));
  return areas;
}

bool coveredByOwnPanel(const Rect& window, const std::vector<Rect>& panels) {
  return std::any_of(panels.begin(), panels.end(),
                     [&window](const Rect& p) { return platform::rectIntersectsRect(p, window); });
}

StripPictures::~StripPictures() {
  *alive_ = false;
  if (timer_) timer_->invalidate();
}

void StripPictures::startRefresh(double interval) {
  if (timer_) timer_->invalidate();
  running_ = false;
  const std::uint64_t generation = ++generation_;
  platform::TimerOptions o;
  o.interval = interval;
  o.repeats = true;
  o.tolerance = o.interval / 10;
  std::weak_ptr<bool> alive = alive_;
  timer_ = platform::runtime().scheduleTimer(o, [this, alive, generation](platform::Timer& t) {
    if (const auto live = alive.lock(); live && *live) tick(t, generation);
  });
}

void StripPictures::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  running_ = false;
  ++generation_;
}

void StripPictures::updateImageSoon(std::int32_t number) {
  const std::uint64_t generation = ++soonGeneration_;
  std::weak_ptr<bool> alive = alive_;
  auto later = [this, alive, generation, number] {
    if (const auto live = alive.lock(); !live || !*live) return;
    if (generation != soonGeneration_ || !host_.stripShownForPictures()) return;
    updateImage(number, false);
  };
  platform::runtime().after(0.35, later);
  if (model_.WindowManagerGloballyEnabled()) platform::runtime().after(1.0, later);
}

void StripPictures::updateImage(std::int32_t number, bool insert) {
  HCCycleWindowsStrip* strip = host_.stripWidgets();
  if (number < 1 || !strip) return;
  std::vector<CycleWindowsItem>& items = host_.stripItems();
  std::size_t index = items.size();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].number == number) index = i;
  if (index == items.size()) return;
  CycleWindowsItem& item = items[index];
  std::vector<Rect> screens;
  for (const Rect& f : platform::screens().screenFrames()) screens.push_back(MyMethod::convertRectFlipped(f));
  const ui::ThumbnailGridMetrics& metrics = strip->grid().metrics();
  const Size nominal{metrics.nominalSize.width(), metrics.nominalSize.height()};
  QImage image;
  bool thumbnail = false;
  const Rect frame =
      model_.WindowManagerGloballyEnabled()
          ? hotCornerWindowImageInStageManger(&image, static_cast<platform::WindowNumber>(number), &thumbnail,
                                              item.child, nominal, screens)
          : hotCornerWindowImage(&image, static_cast<platform::WindowNumber>(number), item.child, nominal, screens);
  if (platform::rectIsEmpty(frame)) return;
  if (!platform::windowServer().windowImagesKeptWhole()) {
    // Read from the screen, where the strip or another panel of ours may lie over the window: it
    // keeps the picture it has, or shows nothing where our panel lies.
    const std::vector<Rect> covers = ownPanelAreasNow();
    if (coveredByOwnPanel(frame, covers)) {
      if (item.date && !item.noImage && !item.image.isNull()) image = item.image;
      else image = MyMethod::withoutUnseenParts(image, frame, covers);
    }
  }
  const double ratio =
      std::max({1.0, frame.size.width / metrics.imageSize.width(), frame.size.height / metrics.imageSize.height()});
  item.size = Size{std::ceil(static_cast<float>(frame.size.width / ratio)),
                   std::ceil(static_cast<float>(frame.size.height / ratio))};
  item.rect = frame;
  item.noImage = image.isNull() || thumbnail;
  item.image = image;
  item.date = platform::runtime().wallClock();
  if (insert) return;
  if ((ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle) && item.title) {
    // The window may have been renamed since the strip opened.
    platform::PlistValue title;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSWindowTitle",
                                                    title) == platform::CGError::Success) {
      const std::string now = title.toString();
      if (!now.empty()) item.title = now;
    }
  }
  host_.refreshStripItemView(index, true, false, true);
}

void StripPictures::tick(platform::Timer& timer, std::uint64_t generation) {
  if (!host_.stripShownForPictures()) {
    timer.invalidate();
    timer_.reset();
    running_ = false;
    ++generation_;
    return;
  }
  if (generation != generation_) return;
  if (model_.runningDidSpaceChange.load() || host_.stripBeingBuilt()) return;
  HCCycleWindowsStrip* strip = host_.stripWidgets();
  std::vector<CycleWindowsItem>& items = host_.stripItems();
  if (strip->panel().alphaValue() != 1.0 ||
      platform::runtime().wallClock() - model_.cycleWindowsDate.load() < kStripQuiet)
    return;
  if (running_) return;
  // The windows of the items in view are captured again on the global queues; each result lands
  // in its item unless the strip changed meanwhile or the item was captured again since.
  const Rect V = strip->visibleRect();
  const ui::ThumbnailLine& line = strip->grid().line();
  // A window one of our panels covers keeps its last picture: taken now it would show the panel.
  std::vector<Rect> covers;
  if (!platform::windowServer().windowImagesKeptWhole()) covers = ownPanelAreasNow();
  std::vector<CycleWindowsItem> shown;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QRectF f = ui::thumbnailLineItemFrame(line, static_cast<int>(i));
    if (!platform::rectIntersectsRect(V, Rect{f.x(), f.y(), f.width(), f.height()}) || items[i].number <= 0) continue;
    if (!covers.empty()) {
      Rect now;
      if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(items[i].number), now) !=
          platform::CGError::Success)
        now = items[i].rect;
      if (coveredByOwnPanel(now, covers)) {
        ++kept;
        continue;
      }
    }
    // A window on no current space is not shown: its thumbnail stays as it is.
    if (platform::windowServer()
            .copySpacesForWindows(5, {static_cast<platform::WindowNumber>(items[i].number)})
            .empty())
      continue;
    shown.push_back(items[i]);
  }
  qCDebug(lcHotCorners) << "strip refresh takes" << shown.size() << "pictures again, keeps" << kept
                        << "under our panels";
  if (shown.empty()) return;
  StripGatheringInput in;
  const ui::ThumbnailGridMetrics& metrics = strip->grid().metrics();
  in.nominalSize = Size{metrics.nominalSize.width(), metrics.nominalSize.height()};
  in.imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  in.resolution = host_.stripResolution();
  in.stageManager = model_.WindowManagerGloballyEnabled();
  for (const Rect& f : platform::screens().screenFrames()) in.screenRects.push_back(MyMethod::convertRectFlipped(f));
  running_ = true;
  auto left = std::make_shared<std::size_t>(shown.size());
  std::weak_ptr<bool> alive = alive_;
  streamStripPictures(
      in, shown,
      [this, alive, generation, left](StripPictureResult r) {
        if (const auto live = alive.lock(); !live || !*live || generation != generation_) return;
        if (--*left == 0) running_ = false;
        if (model_.runningDidSpaceChange.load() || host_.stripBeingBuilt() || !timer_ ||
            !host_.stripShownForPictures() || host_.stripWidgets()->panel().alphaValue() != 1.0 ||
            platform::runtime().wallClock() - model_.cycleWindowsDate.load() < kStripQuiet)
          return;
        if (r.number <= 0 || r.image.isNull() || platform::rectIsEmpty(r.rect)) return;
        HCCycleWindowsStrip* widgets = host_.stripWidgets();
        std::vector<CycleWindowsItem>& now = host_.stripItems();
        for (std::size_t i = 0; i < now.size(); ++i) {
          CycleWindowsItem& item = now[i];
          if (item.number != r.number) continue;
          if (item.date && r.date <= *item.date) return;
          item.image = std::move(r.image);
          item.noImage = r.noImage;
          item.date = r.date;
          item.rect = r.rect;
          if (r.size.width > 0) item.size = r.size;
          if (r.title && (ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle)) item.title = r.title;
          const QRectF f = ui::thumbnailLineItemFrame(widgets->grid().line(), static_cast<int>(i));
          host_.refreshStripItemView(
              i, true, false,
              platform::rectIntersectsRect(widgets->visibleRect(), Rect{f.x(), f.y(), f.width(), f.height()}));
          return;
        }
      },
      (ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle) != 0);
}

void StripPictures::drawAtItemSizes() {
  if (!host_.stripWidgets()) return;
  std::vector<CycleWindowsItem>& items = host_.stripItems();
  const Size resolution = host_.stripResolution();
  running_ = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    CycleWindowsItem& item = items[i];
    if (item.number == 0 || platform::rectIsEmpty(item.rect) || item.image.isNull() || item.noImage || !item.date ||
        item.size.width <= 0)
      continue;
    const double scale = resolution.width > 0 ? resolution.width / 72.0 : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(item.size.width * scale)),
                       static_cast<int>(std::ceil(item.size.height * scale)));
    if (item.image.size() == pixels) continue;
    QImage drawn = item.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn.setDevicePixelRatio(scale);
    item.image = drawn;
    host_.refreshStripItemView(i, true, false, false);
  }
  running_ = false;
}

}  // namespace hot_corners
