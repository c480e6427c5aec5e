// strip_pictures.h: the open strip's thumbnails kept current: one window's picture again, the
// refresh timer over the items in view, and the items past the first screenful drawn at their size.
// The strip's items and widgets stay its owner's, reached through StripPicturesHost. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "features/hot_corners/strip/strip_candidates.h"
#include "platform/geometry.h"
#include "platform/runtime.h"

namespace core {
class Model;
}

namespace hot_corners {

class HCCycleWindowsStrip;

// What the pictures need of the strip's owner.
class StripPicturesHost {
 public:
  virtual ~StripPicturesHost() = default;
  virtual std::vector<CycleWindowsItem>& stripItems() = 0;
  // The strip's widgets; none before the owner made them.
  virtual HCCycleWindowsStrip* stripWidgets() const = 0;
  // The corner's action runs and its strip shows.
  virtual bool stripShownForPictures() const = 0;
  // The strip is being gathered or laid out: no picture lands meanwhile.
  virtual bool stripBeingBuilt() const = 0;
  // The pixels per inch the strip's pictures are taken at.
  virtual platform::Size stripResolution() const = 0;
  virtual void refreshStripItemView(std::size_t index, bool image, bool parameters, bool animate) = 0;
};

class StripPictures {
 public:
  StripPictures(core::Model& model, StripPicturesHost& host) : model_(model), host_(host) {}
  ~StripPictures();
  StripPictures(const StripPictures&) = delete;
  StripPictures& operator=(const StripPictures&) = delete;

  // Takes the pictures of the items in view again every `interval` seconds while the strip shows
  // (the refresh running before stops).
  void startRefresh(double interval);
  // Stops the refresh; what it asked for lands nowhere.
  void stop();
  bool refreshRuns() const { return timer_ && timer_->isValid(); }
  // A refresh or redraw is under way.
  bool busy() const { return running_; }
  // Takes the picture of window `number` again into its item; `insert`: the item is new and not
  // shown yet.
  void updateImage(std::int32_t number, bool insert);
  // The same a moment from now, and once more a second later under Stage Manager, unless asked
  // again meanwhile or the strip went.
  void updateImageSoon(std::int32_t number);
  // The items past the first screenful kept their captures as they came: drawn at their size now.
  void drawAtItemSizes();

 private:
  void tick(platform::Timer& timer, std::uint64_t generation);

  core::Model& model_;
  StripPicturesHost& host_;
  std::shared_ptr<platform::Timer> timer_;
  bool running_ = false;
  std::uint64_t generation_ = 0, soonGeneration_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hot_corners
