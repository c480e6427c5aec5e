// live_image_timer.cpp: the controller's live-image timer: each tick captures the visible items
// again off the main thread and applies the pictures that arrive, and the thumbnail refresh after
// an action.
#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/grid_scrolling.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/grid/window_items.h"
#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

// Background jobs of one live-image tick.
constexpr std::size_t kLiveImageJobs = 4;

bool rectIsEmptyDW(const platform::Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

}  // namespace

// ---------------------------------------------------------------- live images

void DesktopWindowsController::startImageTimer() {
  stopImageTimer();
  runningImageTimer_ = false;
  const std::uint64_t generation = ++generations().imageRefresh;
  imageTimerGeneration_ = generation;
  const double interval = prefs_.HotKeyCycleWindowsRefreshWindowImageInterval();
  std::weak_ptr<int> alive = alive_;
  imageTimer_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Common},
                                                  [this, alive, generation](platform::Timer& timer) {
                                                    if (alive.expired() || generation != generations().imageRefresh) {
                                                      timer.invalidate();
                                                      return;
                                                    }
                                                    timerHotKeyCycleWindowsImage();
                                                  });
}

void DesktopWindowsController::stopImageTimer() {
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
}

void DesktopWindowsController::timerHotKeyCycleWindowsImage() {
  if (!model_.runningHotKeyCycleWindows.load()) {
    stopImageTimer();
    runningImageTimer_ = false;
    ++generations().imageRefresh;
    return;
  }
  if (state_.runningPreShowHotKeyCycleWindows || !cycleStripPanelVisible()) return;
  const double now = platform::runtime().wallClock();
  // It stands back while the user works the overlay.
  if (now - model_.cycleWindowsDate.load() < 0.5) return;
  if (runningImageTimer_) {
    const std::uint64_t generation = imageTimerGeneration_;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.1, [this, alive, generation] {
      if (!alive.expired() && generation == generations().imageRefresh && !runningImageTimer_)
        timerHotKeyCycleWindowsImage();
    });
    return;
  }
  // Without whole window images a capture now would show our own panels over the windows: the
  // thumbnails keep what the opening took.
  if (!platform::windowServer().windowImagesKeptWhole()) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  if (grids.empty()) return;
  const auto began = std::chrono::steady_clock::now();
  std::vector<QRect> visible;
  for (const DWCollectionView* grid : grids) visible.push_back(grid->visibleRegion().boundingRect());
  const bool titles = (showMask() & kShowTitle) != 0;
  auto records = std::make_shared<std::vector<DWLiveImageRecord>>();
  for (const DesktopWindowItem& item : items_) {
    if (item.number <= 0 || !item.indexPath) continue;
    // Seen on any of the grids.
    for (std::size_t g = 0; g < grids.size(); ++g) {
      const DWCollectionViewItemView* cell = grids[g]->itemView(*item.indexPath);
      if (cell && cell->geometry().intersects(visible[g])) {
        records->push_back(liveImageRecord(item, titles));
        break;
      }
    }
  }
  if (records->empty()) return;
  // The displays as the opening measured them: asking the server again costs milliseconds.
  const std::vector<platform::Rect>& rects = openingDisplayRects_;
  runningImageTimer_ = true;
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  auto results = std::make_shared<std::vector<DWLiveImageResult>>();
  auto lock = std::make_shared<std::mutex>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  // A few jobs share the windows: queueing one job per window costs the main thread more than the
  // captures gain from running side by side.
  const std::size_t jobs = std::min<std::size_t>(kLiveImageJobs, records->size());
  for (std::size_t first = 0; first < jobs; ++first) {
    group->async(platform::QoS::Utility,
                 [records, first, jobs, rects, stageManager, now, results, lock, others = otherGridImageSizes()] {
                   for (std::size_t i = first; i < records->size(); i += jobs) {
                     std::optional<DWLiveImageResult> r =
                         liveImageJob(platform::windowServer(), (*records)[i], rects, stageManager, now);
                     if (!r) continue;
                     if (!others.empty())
                       r->others = otherDisplayThumbnails(r->preview.isNull() ? r->image : r->preview, r->rect, others);
                     std::lock_guard<std::mutex> l(*lock);
                     results->push_back(std::move(*r));
                   }
                 });
  }
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t generation = imageTimerGeneration_;
  group->notify([this, alive, generation, results] {
    if (alive.expired()) return;
    const auto applying = std::chrono::steady_clock::now();
    applyLiveImages(generation, std::move(*results));
    liveApplySeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - applying).count();
  });
  liveTickSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void DesktopWindowsController::applyLiveImages(std::uint64_t generation, std::vector<DWLiveImageResult> results) {
  const bool keep = model_.runningHotKeyCycleWindows.load() && !state_.runningPreShowHotKeyCycleWindows &&
                    generation == generations().imageRefresh && imageTimer_ && cycleStripPanelVisible() &&
                    platform::runtime().wallClock() - model_.cycleWindowsDate.load() >= 0.5;
  runningImageTimer_ = false;
  if (!keep) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  const bool titles = (showMask() & kShowTitle) != 0;
  const bool previewed = preview_->hotKeyCycleWindowsShowPreviewFlag || state_.hotKeyCycleWindowsPreviewFrontFlag;
  // The images replaced are freed off the main thread: giving back a few dozen large previews
  // costs milliseconds.
  auto replaced = std::make_shared<std::vector<QImage>>();
  for (const DWLiveImageResult& r : results) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [&r](const DesktopWindowItem& i) { return i.number == r.number; });
    if (it == items_.end()) continue;
    replaced->push_back(it->image);
    replaced->push_back(it->preview);
    const DWLiveImageApplied applied = applyLiveImage(*it, r, titles);
    if (!applied.applied) continue;
    for (const auto& other : r.others) {
      DesktopWindowsThumbnail& on = it->otherDisplays[other.first];
      replaced->push_back(on.image);
      on.image = other.second.image;
      on.size = other.second.size;
    }
    const bool selected = selection_ && &items_[*selection_] == &*it;
    if (previewed && selected && !rectIsEmptyDW(r.rect) && preview_->isVisible() &&
        preview_->view()->windowNumber == r.number && !preview_->fadeOutAnimation()->isAnimating()) {
      preview_->view()->setWindowFullscreen(it->fullscreen);
      preview_->view()->setWindowSize(r.rect.size);
      preview_->view()->updatePreviewImage(it->preview, true, r.noImage);
      preview_->hotKeyCycleWindowsPreviewAnimate(r.rect);
    }
    if (!it->indexPath) continue;
    for (DWCollectionView* grid : grids)
      if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) {
        cell->updateImage(cell->geometry().intersects(grid->visibleRegion().boundingRect()));
        if (applied.retitled) cell->updateTitleTextFieldString();
      }
  }
  for (DWLiveImageResult& r : results) {
    replaced->push_back(std::move(r.image));
    replaced->push_back(std::move(r.preview));
    for (auto& other : r.others) replaced->push_back(std::move(other.second.image));
  }
  results.clear();
  platform::runtime().global(platform::QoS::Background, [gone = std::move(replaced)]() mutable { gone.reset(); });
}

void DesktopWindowsController::refreshHotKeyCycleWindowsThumbnailImage() {
  struct Job {
    std::int32_t number = 0;
    double date = 0;
    QImage image;
    std::optional<platform::Size> size;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  for (const DesktopWindowItem& item : items_) {
    if (item.number == 0 || rectIsEmptyDW(item.rect) || item.image.isNull() || item.noImage.value_or(true)) continue;
    jobs->push_back({item.number, item.date, item.image, item.size});
  }
  if (jobs->empty()) return;
  runningImageTimer_ = true;
  auto results = std::make_shared<std::vector<std::pair<std::size_t, QImage>>>();
  auto lock = std::make_shared<std::mutex>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (std::size_t i = 0; i < jobs->size(); ++i) {
    group->async(platform::QoS::Utility, [jobs, i, results, lock] {
      std::optional<QImage> image = refreshedThumbnail((*jobs)[i].image, (*jobs)[i].size);
      if (!image) return;
      std::lock_guard<std::mutex> l(*lock);
      results->emplace_back(i, std::move(*image));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, jobs, results] {
    if (alive.expired()) return;
    runningImageTimer_ = false;
    if (!model_.runningHotKeyCycleWindows.load() || state_.runningPreShowHotKeyCycleWindows ||
        !cycleStripPanelVisible())
      return;
    DWCollectionView* grid = panels_.collectionView();
    for (auto& [index, image] : *results) {
      const Job& job = (*jobs)[index];
      const std::int32_t number = job.number;
      auto it = std::find_if(items_.begin(), items_.end(),
                             [number](const DesktopWindowItem& i) { return i.number == number; });
      // The item got another image meanwhile.
      if (it == items_.end() || it->date != job.date) continue;
      it->image = image;
      if (grid && it->indexPath)
        if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) cell->updateImage(false);
    }
  });
}

}  // namespace desktop_windows
