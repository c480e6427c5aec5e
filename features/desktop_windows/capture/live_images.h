// live_images.h: keeping the open desktop-windows overlay's thumbnails current. The live-image
// timer snapshots the visible items on the main thread (DWLiveImageRecord), captures and renders
// each window on a background queue (liveImageJob) and applies the results on the main thread
// (applyLiveImage), newest capture wins. The thumbnail refresh re-renders, from the images the
// items already hold, every thumbnail whose size is off. Records are copies: a job touches nothing
// the main thread owns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "features/desktop_windows/desktop_windows_records.h"
#include "platform/geometry.h"
#include "platform/window_server.h"

namespace desktop_windows {

// A main-thread snapshot of one visible item.
struct DWLiveImageRecord {
  std::int32_t number = 0;
  bool child = false;
  platform::Size imageSize;  // the thumbnail box
  platform::Size nominalSize;
  std::optional<std::string> title;  // only when titles are shown
};

struct DWLiveImageResult {
  std::int32_t number = 0;
  QImage image;
  bool noImage = false;
  double date = 0;
  platform::Rect rect;  // top-left origin
  platform::Size size;
  QImage preview;
  std::optional<std::string> title;  // only when the server's title differs from the snapshot's
  std::vector<std::pair<std::int32_t, DesktopWindowsThumbnail>> others;  // the other displays' grids
};

DWLiveImageRecord liveImageRecord(const DesktopWindowItem& item, bool titlesShown);

// Captures one window again (any thread): nothing when it gives no image or an empty rectangle.
std::optional<DWLiveImageResult> liveImageJob(platform::WindowServer& server, const DWLiveImageRecord& record,
                                              const std::vector<platform::Rect>& displayRects, bool stageManager,
                                              double now);

// Applies a result to its item when it is newer than the item's image; whether it did, and
// whether the title changed.
struct DWLiveImageApplied {
  bool applied = false;
  bool retitled = false;
};
DWLiveImageApplied applyLiveImage(DesktopWindowItem& item, const DWLiveImageResult& result, bool titlesShown);

// The thumbnail refresh of one item: its image redrawn at its size, when the item has an image of
// another size (nothing otherwise). Any thread, from copies.
std::optional<QImage> refreshedThumbnail(const QImage& image, const std::optional<platform::Size>& size);

}  // namespace desktop_windows
