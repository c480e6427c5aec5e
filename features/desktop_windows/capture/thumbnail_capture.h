// thumbnail_capture.h: a window's pictures for the desktop-windows overlay, taken from the window
// server: the grid thumbnail, the large preview and the rectangle the captured windows cover. A
// window is captured with its visible associated windows (sheets, dialogs) unless it is itself a
// child window. Windows on a display go through the window server's per-window capture; windows
// outside every display through the composite of the window list. A window at least as large as
// the capture size limit gets a second, nominal-resolution capture for its thumbnail.
//
// Stateless and lock-free: the capture step runs these for many windows at once on background
// queues. Then, on the main thread, applyCapture merges a result into its item.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QImage>

#include "features/desktop_windows/desktop_windows_records.h"
#include "platform/geometry.h"
#include "platform/window_server.h"

namespace desktop_windows {

struct WindowCapture {
  // The window's bounds widened by its visible associated windows; zero when its bounds are empty.
  platform::Rect rect;
  QImage thumbnail;  // null when none was obtained
  QImage preview;    // null when none was obtained
  // Stage Manager only: the window is drawn scaled (the strip), its on-screen size 10% or more off.
  bool thumbnailFlag = false;
  platform::Size imageSize;  // the images' size in points
};

// The ordinary desktop: thumbnail and preview. `screenRects`: every display's frame, top-left origin.
WindowCapture desktopWindowsWindowImage(platform::WindowServer& server, platform::WindowNumber window, bool child,
                                        const platform::Size& nominalSize,
                                        const std::vector<platform::Rect>& screenRects);
// The preview alone.
WindowCapture desktopWindowsWindowPreviewImage(platform::WindowServer& server, platform::WindowNumber window,
                                               bool child, const std::vector<platform::Rect>& screenRects);
// The desktop while Stage Manager is on: windows of the strip are drawn scaled where they are.
WindowCapture desktopWindowsWindowImageInStageManager(platform::WindowServer& server, platform::WindowNumber window,
                                                      bool child, const platform::Size& nominalSize,
                                                      const std::vector<platform::Rect>& screenRects);

// A display's picture taken once at the opening, with the display's frame (top-left origin).
struct DisplaySnapshot {
  platform::Rect frame;
  QImage image;
};

// Reads into each snapshot without a picture the whole of the hold beside it (`holds` in the
// snapshots' order, null where a picture was taken), read ahead as the display was held; the holds
// go with the call.
void readHeldSnapshots(std::vector<DisplaySnapshot>& snapshots,
                       std::vector<std::shared_ptr<platform::HeldScreenArea>> holds);

// A window's visible part cut from the display pictures taken at the opening: where no compositing
// manager keeps whole window images, the opening shows what was on screen then, and cutting it from
// one picture per display costs far less than reading every window from the server. The result is
// at the pixel density of the first display that shows part of the window, transparent where no
// display does; null when none does.
QImage cutFromDisplaySnapshots(const std::vector<DisplaySnapshot>& displays, const platform::Rect& rect);
// Where a window wholly on one display lies in that display's picture: the display's index and the
// pixels, as cutFromDisplaySnapshots cuts them; none for a window on several displays or none.
std::optional<std::pair<std::size_t, QRect>> pixelsInDisplaySnapshot(const std::vector<DisplaySnapshot>& displays,
                                                                     const platform::Rect& rect);

// The thumbnail size for a captured rectangle on a grid of `imageSize` thumbnails: the rectangle
// shrunk (never grown) to fit, each side rounded up. 1000 x 700 on 208 x 130: 186 x 130.
platform::Size thumbnailSizeFor(const platform::Size& captured, const platform::Size& imageSize);

// The captured image redrawn at the thumbnail size (each pixel the mean of the area it covers), as
// the items captured at once show it. Any thread.
QImage scaledThumbnail(const QImage& image, const platform::Size& size);

// A fingerprint of an image's pixels and size: two images share it only when every pixel agrees
// (short of a 64-bit coincidence), however their lines are laid out in memory. 32-bit images only
// (0 for others). Any thread.
std::uint64_t pixelFingerprint(const QImage& image);

// The fingerprints of a display picture's tiles, each worked out when first asked for: the
// fingerprint of a window's part of the picture is that of the tiles it touches, which costs one
// pass over the picture at most, however many windows overlap there. Not thread-safe.
class PictureTiles {
 public:
  explicit PictureTiles(QImage picture);
  // A fingerprint of `pixels` (in the picture) and of the tiles around it up to their edges: the
  // same only when all their pixels are; 0 for a rectangle not inside the picture.
  std::uint64_t fingerprint(const QRect& pixels);

 private:
  // Works out the tiles of `row` from `firstColumn` to `lastColumn` not yet known.
  void fillTiles(int row, int firstColumn, int lastColumn);
  QImage picture_;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint64_t> tiles_;  // 0 until worked out
};

// The thumbnails of the last opening by window, for an opening that finds a window's pixels as they
// were (the desktop mostly stands still between two openings): scaling every thumbnail again was
// most of an opening's work with many windows. Safe from any thread.
class KeptThumbnails {
 public:
  // What the kept images may hold in all (a display picture's worth): past it, the later windows'
  // thumbnails (the grid's order: the visible cells first) are kept packed into runs of like
  // pixels where that is smaller and fits, and are scaled at every opening otherwise.
  static constexpr std::size_t kBudgetBytes = std::size_t(8) << 20;
  // The part of the budget only packed thumbnails take: images filling it to the last few KB would
  // leave those past it, packed in a few KB each, no room, and they would be read and scaled again
  // at every opening.
  static constexpr std::size_t kPackedRoomBytes = kBudgetBytes / 32;
  static constexpr std::size_t kImageBudgetBytes = kBudgetBytes - kPackedRoomBytes;
  // What they keep while the grid has long been closed (trimTo).
  static constexpr std::size_t kRestingBytes = std::size_t(2) << 20;

  // The thumbnail of `window` drawn from `picture` at `size`: the kept one when it came from the same
  // pixels at the same size, else one scaled now, which is kept in its place.
  // `fingerprint`: the picture's, when the caller has it (0: worked out here).
  QImage thumbnailFor(std::int32_t window, const QImage& picture, const platform::Size& size,
                      std::uint64_t fingerprint = 0);
  // The kept thumbnail of `window` at `size` when no read since it was kept has been doubted (null
  // otherwise): for a window the caller knows unchanged since then, which it need not read again.
  QImage unreadThumbnail(std::int32_t window, const platform::Size& size);
  // Doubts every kept thumbnail but those of `unchanged`: each comes back from unreadThumbnail only
  // once a read has made or confirmed it again.
  void doubtAllBut(const std::set<std::int32_t>& unchanged);
  // Forgets every window but `windows` (those of the latest opening).
  void keepOnly(const std::vector<std::int32_t>& windows);
  // Forgets all but the thumbnails asked for first at the latest openings (the grid's order: the
  // visible cells first) within `keepBytes`: what a long-closed grid keeps, cheap beside scaling
  // them all again at the next opening. Those whose pixels pack into runs smaller than they are
  // rest packed, counted at their packed size, and are unpacked when next asked for. 0: forgets
  // them all.
  void trimTo(std::size_t keepBytes);
  std::size_t size();
  std::size_t bytes();

 private:
  struct Entry {
    QSize picture, thumbnail;
    QImage::Format format = QImage::Format_Invalid;
    std::uint64_t fingerprint = 0;
    QImage image;                       // null while packed
    std::vector<std::uint32_t> packed;  // the image's pixels as runs, while resting
    std::uint64_t asked = 0;            // when last asked for
    bool doubted = false;               // changed, or not watched, since its last read
  };
  static std::size_t entryBytes(const Entry& entry);
  // The entry's image at `target`, unpacked when packed (null when its runs do not make one); the
  // lock held.
  QImage imageOf(Entry& entry, QSize target);
  std::mutex mutex_;
  std::uint64_t asks_ = 0;
  std::map<std::int32_t, Entry> entries_;
  std::size_t bytes_ = 0;
};

// The thumbnails of a window captured over `rect` (top-left) for the other displays' grids, each
// drawn from `source` at the size its display's thumbnail box gives (displays whose sizes agree
// share one drawing); null images where `source` is null. Any thread.
std::vector<std::pair<std::int32_t, DesktopWindowsThumbnail>> otherDisplayThumbnails(
    const QImage& source, const platform::Rect& rect,
    const std::vector<std::pair<std::int32_t, platform::Size>>& displayImageSizes);

// Merges a capture into its item: the thumbnail (redrawn at its size when `scale` is set, as it
// came otherwise), its size, the preview, whether there is no image, and the captured rectangle
// when it differs from the stored one and is not empty. Main thread.
void applyCapture(DesktopWindowItem& item, const WindowCapture& capture, bool scale);

}  // namespace desktop_windows
