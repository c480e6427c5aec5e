// split_assist_thumbnails.cpp: the open split assist's live thumbnails: the refresh just after
// opening and the image timer's captures while the assist stands still.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/split_assist/gathering/assist_window_pictures.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace split_assist {

void WindowOperationAssistController::startImageTimer() {
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
  if (!preferences_.FlagWindowOperationAssistRefreshWindowImage()) return;
  const double interval = preferences_.WindowOperationAssistRefreshWindowImageInterval();
  std::weak_ptr<int> alive = alive_;
  imageTimer_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Default},
                                                  [this, alive](platform::Timer&) {
                                                    if (!alive.expired()) timerWindowOperationAssistImage();
                                                  });
}

// ---------------------------------------------------------------- live thumbnails

void WindowOperationAssistController::dropContentWatch() {
  contentWatch_.reset();
  changedContents_.clear();
  ++contentWatchGeneration_;
  contentsReadOnce_ = false;
  windowsChangedSinceWatch_ = true;
}

void WindowOperationAssistController::startContentWatch() {
  dropContentWatch();
  std::vector<platform::WindowNumber> watched;
  for (const AssistCandidateRecord& r : arrangedCandidates_)
    if (r.number > 0) watched.push_back(static_cast<platform::WindowNumber>(r.number));
  if (windowOperationAssistWindowNumber_ > 0)
    watched.push_back(static_cast<platform::WindowNumber>(windowOperationAssistWindowNumber_));
  contentWatch_ = platform::windowServer().watchWindowContents(watched);
}

bool WindowOperationAssistController::takeContentChanges() {
  if (!contentWatch_) return false;
  const std::vector<platform::WindowNumber> changed = contentWatch_->takeChangedWindows();
  for (platform::WindowNumber w : changed) changedContents_.insert(static_cast<std::int32_t>(w));
  if (!changed.empty()) windowsChangedSinceWatch_ = true;
  return !changed.empty();
}

void WindowOperationAssistController::refreshWindowOperationAssistThumbnailImage() {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || runningImagePass_ || !panels_->listPanel().isVisible())
    return;
  struct Redraw {
    std::int32_t number = 0;
    QImage image;
    double date = 0;
    Size size;
  };
  std::vector<Redraw> jobs;
  for (const AssistCandidateRecord& c : arrangedCandidates_) {
    if (c.number == 0 || platform::rectIsEmpty(c.rect) || c.image.isNull() || c.noImage || c.date <= 0 ||
        c.size.width <= 0 || c.size.height <= 0)
      continue;
    const QSizeF shown = c.image.deviceIndependentSize();
    if (shown.width() == c.size.width && shown.height() == c.size.height) continue;
    jobs.push_back(Redraw{c.number, c.image, c.date, c.size});
  }
  if (jobs.empty()) return;
  runningImagePass_ = true;
  const Size resolution = windowOperationAssistScreenResolution_.value_or(Size{});
  struct Drawn {
    std::mutex lock;
    std::vector<Redraw> results;
  };
  auto drawn = std::make_shared<Drawn>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (const Redraw& job : jobs) {
    group->async(platform::QoS::Utility, [drawn, job, resolution] {
      Redraw r = job;
      r.image = assistDrawnThumbnail(job.image, job.size, resolution);
      std::lock_guard<std::mutex> hold(drawn->lock);
      drawn->results.push_back(std::move(r));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, drawn] {
    if (alive.expired()) return;
    runningImagePass_ = false;
    if (!model_.runningWindowOperationAssist.load() || !panels_ || !panels_->listPanel().isVisible()) return;
    bool changed = false;
    for (Redraw& r : drawn->results) {
      // Only onto the picture it was drawn from: a newer capture wins.
      for (AssistCandidateRecord& c : arrangedCandidates_) {
        if (c.number != r.number || c.date != r.date) continue;
        if (!r.image.isNull() && c.size == r.size) {
          c.image = std::move(r.image);
          changed = true;
        }
        break;
      }
    }
    if (!changed) return;
    panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
    panels_->listView().update();
  });
}

void WindowOperationAssistController::timerWindowOperationAssistImage() {
  if (!panels_ || !model_.runningWindowOperationAssist.load()) return;
  // Only an assist that stands still, fully shown, and only one pass at a time.
  const double now = platform::runtime().uptime();
  WOAssistPanelView& view = panels_->listView();
  if (runningShowWindowOperationAssist_ || !panels_->listPanel().isVisible() ||
      panels_->listPanel().alphaValue() != 1.0 || now - windowOperationAssistDate_ < 0.5)
    return;
  if (runningImagePass_) {
    // One pass at a time: a tick that finds one in flight looks again shortly rather than a whole
    // interval later.
    if (!imageRetryPending_) {
      imageRetryPending_ = true;
      std::weak_ptr<int> alive = alive_;
      const std::uint64_t generation = imageGeneration_;
      platform::runtime().after(0.1, [this, alive, generation] {
        if (alive.expired()) return;
        imageRetryPending_ = false;
        if (generation == imageGeneration_) timerWindowOperationAssistImage();
      });
    }
    return;
  }

  // The visible thumbnails' windows, read on a global queue.
  struct Job {
    std::int32_t number = 0;
    std::string title;      // when titles are shown
    bool pictured = false;  // it has a picture to keep
  };
  struct Result {
    std::int32_t number = 0;
    QImage image, preview;
    Rect rect;
    Size size;
    double date = 0;
    std::string title;     // the window's title when it changed
    bool reduced = false;  // taken from the Stage Manager strip
  };
  struct Pass {
    std::mutex lock;
    std::vector<Result> results;
    std::atomic<int> kept{0};  // windows under our panels that kept their pictures
  };
  // Only the windows that changed how they look are read again, and nothing while nothing changes.
  // The first pass reads every shown window, so that no change between the gathering and the
  // show's watch goes unseen; the windows out of view then wait as changed until they come into view.
  if (!contentWatch_) startContentWatch();
  const bool firstPass = !contentsReadOnce_;
  contentsReadOnce_ = true;
  takeContentChanges();
  if (!firstPass && changedContents_.empty()) return;
  std::vector<Job> jobs;
  // Titles are read again only where they show.
  const bool titles = gridMetrics_.showTitles || previewTitles_;
  const QRectF visible(0, 0, view.width(), view.height());
  for (const AssistCandidateRecord& r : arrangedCandidates_) {
    if (r.number <= 0 || r.indexPath < 0 || !view.itemFrame(static_cast<int>(r.indexPath)).intersects(visible)) {
      if (firstPass && r.number > 0) changedContents_.insert(r.number);
      continue;
    }
    const bool told = changedContents_.erase(r.number) > 0;
    if (!firstPass && !told) continue;
    jobs.push_back(Job{r.number, titles ? r.title : std::string(), !r.image.isNull() && !r.noImage});
  }
  if (jobs.empty()) return;
  runningImagePass_ = true;
  const std::uint64_t generation = imageGeneration_;
  const std::uint64_t watchGeneration = contentWatchGeneration_;
  std::vector<std::int32_t> asked;
  for (const Job& job : jobs) asked.push_back(job.number);
  const Size imageSize{gridMetrics_.imageSize.width(), gridMetrics_.imageSize.height()};
  const Size nominal = nominalSize_;
  const std::vector<Rect> screens = screenRects_;
  const bool withPreview = previewImages_;
  // Under Stage Manager a window in the strip is taken as the strip shows it.
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  // Read from the screen, a window one of our panels lies over (the assist's own among them) keeps
  // the picture it has, or shows nothing where the panel lies: taken now it would show the panel.
  std::vector<Rect> covers;
  if (!platform::windowServer().windowImagesKeptWhole()) covers = ownPanelAreas();
  auto pass = std::make_shared<Pass>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (const Job& job : jobs) {
    group->async(platform::QoS::Utility, [pass, job, imageSize, nominal, screens, withPreview, stageManager, covers] {
      const auto number = static_cast<platform::WindowNumber>(job.number);
      bool covered = false;
      if (!covers.empty()) {
        Rect now;
        covered = platform::windowServer().getWindowBounds(number, now) == platform::CGError::Success &&
                  std::any_of(covers.begin(), covers.end(),
                              [&now](const Rect& c) { return platform::rectIntersectsRect(c, now); });
      }
      AssistWindowImage fresh;
      if (covered && job.pictured) {
        pass->kept.fetch_add(1);
      } else {
        fresh = stageManager
                    ? assistWindowImageInStageManager(platform::windowServer(), number, nominal, screens, withPreview)
                    : assistWindowImage(platform::windowServer(), number, nominal, screens, withPreview);
        if (covered) {
          fresh.image = MyMethod::withoutUnseenParts(fresh.image, fresh.bounds, covers);
          fresh.preview = MyMethod::withoutUnseenParts(fresh.preview, fresh.bounds, covers);
        }
      }
      std::string title;
      if (!job.title.empty()) {
        platform::PlistValue value;
        if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(job.number),
                                                        "kCGSWindowTitle", value) == platform::CGError::Success &&
            !value.toString().empty() && value.toString() != job.title)
          title = value.toString();
      }
      if (fresh.image.isNull() || platform::rectIsEmpty(fresh.bounds)) {
        if (title.empty()) return;
        Result r;
        r.number = job.number;
        r.title = std::move(title);
        std::lock_guard<std::mutex> hold(pass->lock);
        pass->results.push_back(std::move(r));
        return;
      }
      // Never drawn larger than the window itself.
      const Size size = assistThumbnailSize(fresh.bounds.size, imageSize);
      Result r;
      r.number = job.number;
      r.image = fresh.reduced ? fresh.image
                              : fresh.image.scaled(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      r.reduced = fresh.reduced;
      r.preview = fresh.preview;
      r.rect = fresh.bounds;
      r.size = size;
      r.date = platform::runtime().wallClock();
      r.title = std::move(title);
      std::lock_guard<std::mutex> hold(pass->lock);
      pass->results.push_back(std::move(r));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, pass, generation, watchGeneration, now, asked = std::move(asked)] {
    if (alive.expired()) return;
    runningImagePass_ = false;
    qCDebug(lcSplitAssist) << "live thumbnails:" << asked.size() << "windows looked at," << pass->kept.load()
                           << "kept under our panels";
    // The pass's captures, freed on the capture threads' arenas, would otherwise stay resident
    // there pass after pass while the assist stands open.
    if (pass->kept.load() < static_cast<int>(asked.size()))
      platform::runtime().global(platform::QoS::Background, [] { platform::returnFreedMemoryToSystem(); });
    // A pass that a closing, a new opening or a visible change overtook is dropped; the windows it
    // read stay changed for the next one.
    if (!model_.runningWindowOperationAssist.load() || runningShowWindowOperationAssist_ ||
        generation != imageGeneration_ || !panels_ || !panels_->listPanel().isVisible() ||
        panels_->listPanel().alphaValue() != 1.0 || now - windowOperationAssistDate_ < 0.5) {
      if (watchGeneration == contentWatchGeneration_) changedContents_.insert(asked.begin(), asked.end());
      return;
    }
    bool changed = false;
    for (Result& r : pass->results) {
      for (AssistCandidateRecord& c : arrangedCandidates_) {
        if (c.number != r.number) continue;
        if (!r.title.empty() && r.title != c.title) {
          c.title = r.title;
          changed = true;
        }
        if (!r.image.isNull() && c.date < r.date) {
          c.image = std::move(r.image);
          c.noImage = r.reduced;
          c.date = r.date;
          if (r.size.width > 0 && r.size.height > 0) c.size = r.size;
          if (!platform::rectIsEmpty(r.rect)) {
            c.rect = r.rect;
            if (!r.preview.isNull()) c.preview = std::move(r.preview);
          }
          changed = true;
        }
        break;
      }
    }
    if (!changed) return;
    WOAssistPanelView& list = panels_->listView();
    list.setItems(assistListItemsOf(arrangedCandidates_));
    list.update();
    updateOppositeSidePreview();
  });
}

}  // namespace split_assist
