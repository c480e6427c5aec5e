#include "features/desktop_windows/capture/live_images.h"

#include <cmath>

#include "features/desktop_windows/capture/thumbnail_capture.h"

namespace desktop_windows {

namespace {

bool liveRectEmpty(const platform::Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

}  // namespace

DWLiveImageRecord liveImageRecord(const DesktopWindowItem& item, bool titlesShown) {
  DWLiveImageRecord r;
  r.number = item.number;
  r.child = item.child;
  r.imageSize = item.hotKeyImageSize;
  r.nominalSize = item.hotKeyNominalSize;
  if (titlesShown && item.title) r.title = item.title;
  return r;
}

std::optional<DWLiveImageResult> liveImageJob(platform::WindowServer& server, const DWLiveImageRecord& record,
                                              const std::vector<platform::Rect>& displayRects, bool stageManager,
                                              double now) {
  const auto number = static_cast<platform::WindowNumber>(record.number);
  const WindowCapture capture =
      stageManager
          ? desktopWindowsWindowImageInStageManager(server, number, record.child, record.nominalSize, displayRects)
          : desktopWindowsWindowImage(server, number, record.child, record.nominalSize, displayRects);
  if (capture.thumbnail.isNull() || liveRectEmpty(capture.rect)) return std::nullopt;
  DWLiveImageResult out;
  out.number = record.number;
  out.size = thumbnailSizeFor(capture.rect.size, record.imageSize);
  // A window drawn scaled in the strip is shown as it was captured.
  out.image = capture.thumbnailFlag ? capture.thumbnail : scaledThumbnail(capture.thumbnail, out.size);
  out.noImage = capture.thumbnailFlag;
  out.date = now;
  out.rect = capture.rect;
  out.preview = capture.preview;
  if (record.title) {
    platform::PlistValue title;
    if (server.copyWindowProperty(number, "kCGSWindowTitle", title) == platform::CGError::Success) {
      const std::string t = title.toString();
      if (!t.empty() && t != *record.title) out.title = t;
    }
  }
  return out;
}

DWLiveImageApplied applyLiveImage(DesktopWindowItem& item, const DWLiveImageResult& r, bool titlesShown) {
  DWLiveImageApplied out;
  if (r.number < 1 || r.image.isNull() || r.date <= item.date) return out;
  item.image = r.image;
  item.noImage = r.noImage;
  item.date = r.date;
  if (r.size.width > 0 || r.size.height > 0) item.size = r.size;
  if (!liveRectEmpty(r.rect)) {
    item.rect = r.rect;
    if (!r.preview.isNull()) item.preview = r.preview;
  }
  if (titlesShown && r.title) {
    item.title = r.title;
    out.retitled = true;
  }
  out.applied = true;
  return out;
}

std::optional<QImage> refreshedThumbnail(const QImage& image, const std::optional<platform::Size>& size) {
  if (image.isNull() || !size || size->width <= 0 || size->height <= 0) return std::nullopt;
  const QImage scaled = scaledThumbnail(image, *size);
  if (scaled.size() == image.size()) return std::nullopt;
  return scaled;
}

}  // namespace desktop_windows
