// desktop_windows_capture.cpp: the capture's jobs of an opening (one per window, off the main
// thread) and the merge of their results into the open grids, at most once a display frame.
#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_hot_keys.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_opening.h"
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
#include "platform/freed_memory.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/layer_view.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

// Results of the capture are merged at most once a display frame.
constexpr double kMergeInterval = 1.0 / 60;

std::vector<platform::Rect> topLeftFrames(const ScreenList& screens, double primaryHeight) {
  std::vector<platform::Rect> out;
  for (const DesktopWindowsScreenRecord& s : screens)
    out.emplace_back(s.screenRect.origin.x, primaryHeight - s.screenRect.origin.y - s.screenRect.size.height,
                     s.screenRect.size.width, s.screenRect.size.height);
  return out;
}

}  // namespace

void DesktopWindowsController::startCapture(const Opening& opening, std::vector<DisplaySnapshot> snapshots,
                                            std::vector<std::shared_ptr<platform::HeldScreenArea>> holds) {
  struct Job {
    std::int32_t number = 0;
    bool child = false;
    bool onScreen = false;
    platform::Rect rect;
    platform::Size imageSize;
  };
  // Visible cells first: the grid's order is the order the cells are laid out.
  std::vector<Job> jobs;
  for (const DesktopWindowItem& item : items_)
    jobs.push_back({item.number, item.child, !item.minimized && !item.hidden, item.rect, item.hotKeyImageSize});
  pendingCaptures_ = jobs.size();
  merged_ = 0;
  {
    std::lock_guard<std::mutex> lock(*arrivedLock_);
    arrived_->clear();
  }
  if (jobs.empty()) return;
  const platform::Size nominal = opening.displays.nominalSize;
  const std::vector<platform::Rect> rects = topLeftFrames(opening.displays.screens, opening.primaryHeight);
  openingDisplayRects_ = rects;
  const std::uint64_t generation = generations().open;
  auto arrived = arrived_;
  auto lock = arrivedLock_;
  // The other displays' grids take thumbnails of their own sizes.
  std::vector<std::pair<std::int32_t, platform::Size>> others = otherGridImageSizes();
  if (captureCancel_) captureCancel_->store(true);
  captureCancel_ = std::make_shared<std::atomic<bool>>(false);
  auto kept = keptThumbnails_;
  // Where each window is read whole (and at one size only), one unchanged since the last opening's
  // read keeps that read's thumbnail unread.
  std::vector<std::int32_t> windows;
  if (snapshots.empty() && others.empty())
    for (const Job& job : jobs) windows.push_back(job.number);
  const std::set<std::int32_t> unchanged = unchangedSinceLastRead(std::move(windows));
  platform::runtime().global(platform::QoS::UserInteractive, [jobs, nominal, rects, arrived, lock, others, kept,
                                                              unchanged, cancel = captureCancel_,
                                                              snapshots = std::move(snapshots),
                                                              holds = std::move(holds)]() mutable {
    readHeldSnapshots(snapshots, std::move(holds));
    std::vector<PictureTiles> tiles;
    for (const DisplaySnapshot& snapshot : snapshots) tiles.emplace_back(snapshot.image);
    for (const Job& job : jobs) {
      // A closed or newer opening wants nothing more of this one.
      if (cancel->load()) return;
      CaptureResult result;
      result.number = job.number;
      if (!snapshots.empty()) {
        // What was on screen at the opening; minimised windows have no image.
        result.capture.rect = job.rect;
        if (job.onScreen) {
          const QImage cut = cutFromDisplaySnapshots(snapshots, job.rect);
          const auto at = pixelsInDisplaySnapshot(snapshots, job.rect);
          result.capture.thumbnail = kept->thumbnailFor(job.number, cut, thumbnailSizeFor(job.rect.size, job.imageSize),
                                                        at ? tiles[at->first].fingerprint(at->second) : 0);
          result.capture.preview = cut;
        }
      } else if (QImage thumbnail =
                     unchanged.contains(job.number)
                         ? kept->unreadThumbnail(job.number, thumbnailSizeFor(job.rect.size, job.imageSize))
                         : QImage();
                 !thumbnail.isNull()) {
        // Nothing of it changed since it was read: the preview reads it when shown.
        result.capture.rect = job.rect;
        result.capture.imageSize = job.rect.size;
        result.capture.thumbnail = std::move(thumbnail);
      } else {
        result.capture = desktopWindowsWindowImage(
            platform::windowServer(), static_cast<platform::WindowNumber>(job.number), job.child, nominal, rects);
        // Scaled here rather than on the main thread as it merges, and kept for an opening that
        // finds the window's pixels as they were.
        if (!result.capture.thumbnailFlag)
          result.capture.thumbnail = kept->thumbnailFor(job.number, result.capture.thumbnail,
                                                        thumbnailSizeFor(result.capture.rect.size, job.imageSize));
        else result.scaled = true;
      }
      if (!others.empty())
        result.others =
            otherDisplayThumbnails(result.capture.preview.isNull() ? result.capture.thumbnail : result.capture.preview,
                                   result.capture.rect, others);
      std::lock_guard<std::mutex> l(*lock);
      if (!cancel->load()) arrived->push_back(std::move(result));
    }
    // Windows gone since the last opening are no longer kept.
    if (!cancel->load()) {
      std::vector<std::int32_t> numbers;
      for (const Job& job : jobs) numbers.push_back(job.number);
      kept->keepOnly(numbers);
    }
  });
  std::weak_ptr<int> alive = alive_;
  if (mergeTimer_) mergeTimer_->invalidate();
  mergeTimer_ = platform::runtime().scheduleTimer({kMergeInterval, true, 0, platform::RunLoopMode::Common},
                                                  [this, alive, generation](platform::Timer& timer) {
                                                    if (alive.expired() || generation != generations().open) {
                                                      timer.invalidate();
                                                      return;
                                                    }
                                                    mergeCaptures();
                                                    if (pendingCaptures_ == 0) timer.invalidate();
                                                  });
}

void DesktopWindowsController::mergeCaptures() {
  std::vector<CaptureResult> batch;
  {
    std::lock_guard<std::mutex> lock(*arrivedLock_);
    batch.swap(*arrived_);
  }
  if (batch.empty()) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  for (CaptureResult& r : batch) {
    if (pendingCaptures_ > 0) --pendingCaptures_;
    // By window number: the items may have been reordered or removed since the capture began.
    auto it =
        std::find_if(items_.begin(), items_.end(), [&r](const DesktopWindowItem& i) { return i.number == r.number; });
    if (it == items_.end()) continue;
    applyCapture(*it, r.capture, r.scaled);
    for (auto& [screenID, thumbnail] : r.others) {
      DesktopWindowsThumbnail& on = it->otherDisplays[screenID];
      on.image = std::move(thumbnail.image);
      on.size = thumbnail.size;
    }
    ++merged_;
    // The preview shown before its window's image came takes it now.
    if (preview_->isVisible() && preview_->view()->windowNumber == it->number &&
        !preview_->fadeOutAnimation()->isAnimating() && !it->preview.isNull())
      preview_->view()->updatePreviewImage(it->preview, false, it->noImage.value_or(false));
    if (it->indexPath)
      for (DWCollectionView* grid : grids)
        if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) cell->updateImage(false);
  }
}

}  // namespace desktop_windows
