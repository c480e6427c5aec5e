#include "platform/x11/x11_window_server.h"

#include <QRegion>

#include <unistd.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/freed_memory.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_content_watch.h"
#include "platform/x11/x11_shm_image.h"
#include "platform/x11/x11_window_levels.h"

namespace platform::x11 {

namespace {

constexpr std::uint16_t kNoKey = 65535;

SpaceId spaceOfDesktop(std::uint32_t desktop) { return SpaceId(desktop) + 1; }

}  // namespace

X11WindowServer::X11WindowServer(Context& context) : x_(context) {
  // The system's defaults: one space left or right with Control-arrow, desktop n with Control-n.
  const ModifierFlags arrows = kModifierControl | kModifierFunction;
  symbolic_[kSymbolicHotKeySpaceLeft] = {true, {kNoKey, kVK_LeftArrow, arrows}};
  symbolic_[kSymbolicHotKeySpaceRight] = {true, {kNoKey, kVK_RightArrow, arrows}};
  const std::uint16_t digits[] = {kVK_ANSI_1, kVK_ANSI_2, kVK_ANSI_3, kVK_ANSI_4, kVK_ANSI_5,
                                  kVK_ANSI_6, kVK_ANSI_7, kVK_ANSI_8, kVK_ANSI_9};
  for (int n = 0; n < 16; ++n) {
    Symbolic s;
    if (n < 9) s = {true, {static_cast<std::uint16_t>('1' + n), digits[n], kModifierControl}};
    else s = {false, {kNoKey, kNoKey, 0}};
    symbolic_[kSymbolicHotKeyDesktop1 + n] = s;
  }
}

WindowInfo X11WindowServer::infoOf(const WindowFacts& f, const CoordinateSpace& space, const std::string& ownerName,
                                   std::uint32_t currentDesktop) {
  WindowInfo w;
  w.number = f.id;
  w.ownerPid = f.pid;
  w.ownerName = ownerName;
  w.name = f.title;  // screen recording is allowed here
  w.bounds = space.toAccessibility(f.frame);
  w.layer = windowLevelOf(f);
  w.keptAbove = f.above;
  w.alpha = 1;
  w.isOnscreen = f.viewable && !f.hidden && (f.desktop == currentDesktop || f.desktop == kAllDesktops);
  return w;
}

std::vector<WindowInfo> X11WindowServer::windowListCopyWindowInfo(std::uint32_t options, WindowNumber relativeTo) {
  const bool above = options & kCGWindowListOptionOnScreenAboveWindow;
  const bool below = options & kCGWindowListOptionOnScreenBelowWindow;
  const bool including = options & kCGWindowListOptionIncludingWindow;
  // The list of one window reads that window alone (when the manager lists it): asked for each new
  // window, a read of every window would grow with the square of their number. A window listed at
  // the last read of the manager's list and not withdrawn since is listed still: while many windows
  // appear, the list changes with each and reading it again would wait on a busy server.
  std::vector<WindowFacts> all;
  if (including && relativeTo && !above && !below) {
    const auto listed = [&] {
      if (x_.windows.listedAtLastRead(relativeTo)) return true;
      const std::vector<xcb_window_t> clients = x_.windows.clientsFrontToBack();
      return std::find(clients.begin(), clients.end(), relativeTo) != clients.end();
    };
    if (listed()) {
      if (auto f = x_.windows.facts(relativeTo)) all.push_back(std::move(*f));
    }
  } else {
    all = x_.windows.snapshot();
  }
  const CoordinateSpace space = x_.screens.coordinates();
  const std::uint32_t desktop = x_.windows.currentDesktop();
  const bool onScreenOnly = (options & kCGWindowListOptionOnScreenOnly) || above || below;
  const bool excludeDesktop = options & kCGWindowListExcludeDesktopElements;

  std::vector<WindowInfo> out;
  bool passedRelative = false;
  for (const WindowFacts& f : all) {
    const bool isRelative = relativeTo && f.id == relativeTo;
    if (isRelative) passedRelative = true;
    // The relative window itself is listed only with "including"; alone, that option lists it only.
    if ((above || below || including) && relativeTo) {
      if (isRelative) {
        if (!including) continue;
      } else if (!above && !below) {
        continue;
      } else if (above && !below && passedRelative) {
        continue;
      } else if (below && !above && !passedRelative) {
        continue;
      }
    }
    if (excludeDesktop && (f.isDesktop || f.isDock)) continue;
    WindowInfo w = infoOf(f, space, ownerNameOf(f), desktop);
    if (onScreenOnly && !w.isOnscreen && !isRelative) continue;
    out.push_back(std::move(w));
  }
  return out;
}

std::string X11WindowServer::ownerNameOf(const WindowFacts& f) {
  // Kept per pid and class: a full list, asked for at each activation, would otherwise read the
  // executable of every window's process each time. Bounded; a pid taken again by a process of the
  // same class shows the same name anyway.
  std::lock_guard lock(ownerNamesMutex_);
  if (ownerNames_.size() > 1024) ownerNames_.clear();
  const auto key = std::make_pair(f.pid, f.windowClass);
  auto it = ownerNames_.find(key);
  if (it == ownerNames_.end())
    it = ownerNames_.emplace(key, applicationName(f.windowClass, executableOfPid(f.pid))).first;
  return it->second;
}

CGError X11WindowServer::getWindowBounds(WindowNumber window, Rect& bounds) {
  const auto f = x_.windows.facts(window);
  if (!f) return CGError::IllegalArgument;
  bounds = x_.screens.coordinates().toAccessibility(f->frame);
  return CGError::Success;
}

CGError X11WindowServer::getWindowResizeIncrement(WindowNumber window, Size& increment) {
  if (!x_.windows.facts(window)) return CGError::IllegalArgument;
  // The manager rounds a client's size down to whole increments of its WM_NORMAL_HINTS.
  const SizeHints h = x_.windows.sizeHints(window);
  increment = Size{h.widthInc > 1 ? double(h.widthInc) : 0.0, h.heightInc > 1 ? double(h.heightInc) : 0.0};
  return CGError::Success;
}

CGError X11WindowServer::getScreenRectForWindow(WindowNumber window, Rect& rect) {
  return getWindowBounds(window, rect);
}

CGError X11WindowServer::copyWindowProperty(WindowNumber window, const std::string& property, PlistValue& value) {
  const auto f = x_.windows.facts(window);
  if (!f) return CGError::IllegalArgument;
  if (property == "kCGSWindowTitle") {
    value = PlistValue::string(f->title);
    return CGError::Success;
  }
  if (property == "kCGSMovementParent") {
    value = PlistValue::integer(0);  // no window moves with another here
    return CGError::Success;
  }
  return CGError::IllegalArgument;
}

CGError X11WindowServer::getWindowLevel(WindowNumber window, int& level) {
  const auto f = x_.windows.facts(window);
  if (!f) return CGError::IllegalArgument;
  level = windowLevelOf(*f);
  return CGError::Success;
}

CGError X11WindowServer::getWindowAlpha(WindowNumber window, double& alpha) {
  if (!x_.windows.windowExists(window)) return CGError::IllegalArgument;
  const auto opacity = x_.connection.cardinals(window, x_.connection.atom("_NET_WM_WINDOW_OPACITY"));
  alpha = opacity.empty() ? 1.0 : double(opacity[0]) / 0xFFFFFFFFu;
  return CGError::Success;
}

std::vector<WindowNumber> X11WindowServer::copyAssociatedWindows(WindowNumber window) {
  std::vector<WindowNumber> out;
  if (!x_.windows.windowExists(window)) return out;
  out.push_back(window);
  // Transient windows (dialogs) belong to the window they are transient for.
  for (xcb_window_t transient : x_.windows.transientsOf(window)) out.push_back(transient);
  return out;
}

std::vector<std::vector<WindowNumber>> X11WindowServer::copyAssociatedWindowsAmong(
    const std::vector<WindowNumber>& windows) {
  const std::vector<xcb_window_t> ids(windows.begin(), windows.end());
  const std::vector<std::optional<xcb_window_t>> transientFor = x_.windows.transientForOfEach(ids);
  std::unordered_map<xcb_window_t, std::vector<WindowNumber>> dialogs;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (transientFor[i] && *transientFor[i] != XCB_WINDOW_NONE && *transientFor[i] != ids[i])
      dialogs[*transientFor[i]].push_back(ids[i]);
  }
  std::vector<std::vector<WindowNumber>> out(windows.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!transientFor[i]) continue;  // gone
    out[i].push_back(windows[i]);
    if (auto it = dialogs.find(ids[i]); it != dialogs.end())
      out[i].insert(out[i].end(), it->second.begin(), it->second.end());
  }
  return out;
}

QImage X11WindowServer::captureOne(WindowNumber window, bool ignoreFraming) {
  if (!x_.windows.windowExists(window)) return {};
  return captureWindow(x_.connection, ignoreFraming ? window : x_.windows.frameWindow(window), windowImagesKeptWhole());
}

QImage X11WindowServer::windowListCreateImageFromArray(const Rect& bounds, const std::vector<WindowNumber>& windows,
                                                       std::uint32_t imageOptions) {
  const bool ignoreFraming = imageOptions & kCGWindowImageBoundsIgnoreFraming;
  if (windows.size() == 1 && rectIsNull(bounds)) return captureOne(windows.front(), ignoreFraming);
  Rect area = bounds;
  if (rectIsNull(area)) {
    area = rectNull();
    for (WindowNumber w : windows) {
      if (auto f = x_.windows.facts(w)) area = rectUnion(area, f->frame);
    }
    if (rectIsNull(area)) return {};
    return captureRootArea(x_.connection, area);
  }
  return captureRootArea(x_.connection, x_.screens.coordinates().fromAccessibility(area));
}

QImage X11WindowServer::windowListCreateImage(const Rect& bounds, std::uint32_t listOptions, WindowNumber window,
                                              std::uint32_t imageOptions) {
  if (window && (listOptions & kCGWindowListOptionIncludingWindow) &&
      !(listOptions & (kCGWindowListOptionOnScreenAboveWindow | kCGWindowListOptionOnScreenBelowWindow))) {
    QImage image = captureOne(window, imageOptions & kCGWindowImageBoundsIgnoreFraming);
    if (rectIsNull(bounds) || image.isNull()) return image;
  }
  if (rectIsNull(bounds)) return {};
  return captureRootArea(x_.connection, x_.screens.coordinates().fromAccessibility(bounds));
}

std::vector<QImage> X11WindowServer::hwCaptureWindowList(const std::vector<WindowNumber>& windows,
                                                         std::uint32_t captureOptions) {
  std::vector<QImage> out;
  for (WindowNumber w : windows) out.push_back(captureOne(w, captureOptions & kCGSCaptureIgnoreGlobalClipShape));
  return out;
}

namespace {

// The pixmap of the last hold let go, kept for the next hold of the same size for as long as the
// program runs: the server then copies the screen into memory it has already rather than into a new
// screen-sized pixmap it must first allocate and fault in, while the window list waits to map its
// panel. It costs one display's worth of the server's memory (8 MB at 1920 x 1080), none of ours;
// a hold of another size takes its place, and the connection's close frees it.
struct KeptHoldPixmap {
  std::mutex mutex;
  xcb_connection_t* connection = nullptr;
  std::weak_ptr<int> server;
  xcb_pixmap_t pixmap = XCB_NONE;
  Size size;
};

KeptHoldPixmap& keptHoldPixmap() {
  static KeptHoldPixmap kept;
  return kept;
}

// Frees the kept pixmap and keeps `pixmap` in its place until the next hold.
void keepHoldPixmap(xcb_connection_t* c, std::weak_ptr<int> server, xcb_pixmap_t pixmap, const Size& size) {
  KeptHoldPixmap& kept = keptHoldPixmap();
  std::lock_guard lock(kept.mutex);
  if (kept.pixmap != XCB_NONE && !kept.server.expired()) xcb_free_pixmap(kept.connection, kept.pixmap);
  kept.connection = c;
  kept.server = std::move(server);
  kept.pixmap = pixmap;
  kept.size = size;
}

xcb_pixmap_t takeKeptHoldPixmap(xcb_connection_t* c, const Size& size) {
  KeptHoldPixmap& kept = keptHoldPixmap();
  std::lock_guard lock(kept.mutex);
  if (kept.pixmap == XCB_NONE || kept.connection != c || kept.server.expired() || kept.size != size) return XCB_NONE;
  return std::exchange(kept.pixmap, XCB_NONE);
}

}  // namespace

void X11WindowServer::releaseKeptImageBuffers() {
  // The kept hold pixmap stays: it is the server's memory, and the next opening copies into it.
  releaseKeptShmBuffers();
  xcb_flush(x_.connection.xcb());
}

void X11WindowServer::releaseKeptCaptureBuffers() {
  releaseKeptCaptureShmBuffer();
  xcb_flush(x_.connection.xcb());
}

void X11WindowServer::readyScreenPictureBuffer(const Rect& bounds) {
  const Rect area = rectStandardize(bounds);
  if (rectIsEmpty(area)) return;
  const std::pair<void*, std::size_t> segment =
      readyPictureShmBuffer(x_.connection.xcb(), std::size_t(area.size.width) * std::size_t(area.size.height) * 4);
  if (!segment.first) return;
  xcb_flush(x_.connection.xcb());
  // A segment let go meanwhile leaves the advice nothing to do.
  platform::makePagesResidentInBackground(segment.first, segment.second);
}

namespace {

// A screen area copied into a pixmap of the server's at once, its pixels read when asked for. A
// read of the whole is kept: the parts asked after it are cut from it.
class X11HeldScreenArea final : public HeldScreenArea {
 public:
  X11HeldScreenArea(Connection& c, std::weak_ptr<int> server, xcb_pixmap_t pixmap, xcb_void_cookie_t copied,
                    const Rect& rootHeld, const CoordinateSpace& space, std::shared_ptr<PicturePixmap> shared,
                    xcb_connection_t* copier, bool beforeOurMaps, std::vector<xcb_rectangle_t> rest = {})
      : c_(c),
        server_(std::move(server)),
        pixmap_(pixmap),
        copier_(copier),
        beforeOurMaps_(beforeOurMaps),
        copied_(copied),
        rootHeld_(rootHeld),
        space_(space),
        rest_(std::move(rest)),
        shared_(std::move(shared)) {}
  ~X11HeldScreenArea() override {
    std::lock_guard lock(mutex_);
    if (server_.expired()) {
      if (ahead_) forgetPicture(*ahead_);
      if (shared_) freePicturePixmap(*shared_, false);
      return;
    }
    // A rest never read is not copied at all.
    rest_.clear();
    if (!checked_ && copier_ == c_.xcb()) {
      xcb_discard_reply(copier_, copied_.sequence);
      if (restCopied_.sequence != 0) xcb_discard_reply(copier_, restCopied_.sequence);
    } else if (!checked_ && copier_ == ownWindowsConnection(c_)) {
      // The next hold copies into the kept pixmap on our own connection, which the server does not
      // order after the toolkit's: this copy is waited for first. (The toolkit's connection is gone
      // with the toolkit.)
      takenLocked();
    }
    // The windows let go of it first: the next hold copies the screen into it (or, held in our
    // segment, its darkened copy goes there).
    for (xcb_window_t window : backgroundOf_) clearHeldBackground(c_, window);
    if (shared_) {
      freePicturePixmap(*shared_, true);
      if (darkened_ != XCB_NONE) keepHoldPixmap(c_.xcb(), server_, darkened_, rootHeld_.size);
    } else {
      keepHoldPixmap(c_.xcb(), server_, pixmap_, rootHeld_.size);
    }
    xcb_flush(c_.xcb());
  }
  Rect bounds() const override { return space_.toAccessibility(rootHeld_); }
  // Whether the server took the copy (waited for here once); a refused one leaves nothing to read.
  bool taken() {
    std::lock_guard lock(mutex_);
    return !server_.expired() && takenLocked();
  }
  // Copied on the connection our windows map on, the copy is the screen before any later map of
  // ours without a wait; a refused one reads as nothing.
  bool awaitTaken() override { return beforeOurMaps_ ? !server_.expired() : taken(); }
  void takeRest() override {
    std::lock_guard lock(mutex_);
    if (!server_.expired()) takeRestLocked();
  }
  bool showAsBackground(std::uint32_t window, double dim) override {
    std::lock_guard lock(mutex_);
    if (server_.expired() || !takenLocked() || window == XCB_WINDOW_NONE) return false;
    // Darkened once, where no window of ours covers it: a later call shows the copy as the first
    // left it.
    const bool first = backgroundOf_.empty();
    const QRegion uncovered = first ? whole() - covered_ : QRegion();
    const std::vector<xcb_rectangle_t> parts = rectanglesOf(uncovered);
    if (shared_) {
      if (!showSharedAsBackground(window, first ? dim : 0, parts)) return false;
    } else if (!showHeldAsBackground(c_, pixmap_, rootHeld_.size, window, first ? dim : 0, &parts)) {
      return false;
    }
    if (first) {
      dim_ = dim;
      darkenedPart_ = uncovered;
    }
    // What is read from now on is the darkened area.
    whole_ = QImage();
    if (std::find(backgroundOf_.begin(), backgroundOf_.end(), window) == backgroundOf_.end())
      backgroundOf_.push_back(window);
    return true;
  }
  void setCovered(const std::vector<Rect>& covered) override {
    std::lock_guard lock(mutex_);
    // Only whole pixels inside a part count as covered.
    const QRegion was = covered_;
    covered_ = QRegion();
    for (const Rect& part : covered) {
      const Rect inRoot = rectIntersection(rootHeld_, space_.fromAccessibility(rectStandardize(part)));
      if (rectIsEmpty(inRoot)) continue;
      const int left = static_cast<int>(std::ceil(inRoot.origin.x - rootHeld_.origin.x));
      const int top = static_cast<int>(std::ceil(inRoot.origin.y - rootHeld_.origin.y));
      const int right = static_cast<int>(std::floor(inRoot.origin.x + inRoot.size.width - rootHeld_.origin.x));
      const int bottom = static_cast<int>(std::floor(inRoot.origin.y + inRoot.size.height - rootHeld_.origin.y));
      if (right > left && bottom > top) covered_ += QRect(left, top, right - left, bottom - top);
    }
    if (server_.expired() || backgroundOf_.empty()) return;
    darkenNow(whole() - covered_);
    const QRegion uncovered = was - covered_;
    if (uncovered.isEmpty()) return;
    // The server draws a window's background where it is exposed: what our window's move has
    // uncovered already is drawn again, from the darkened copy.
    for (xcb_window_t window : backgroundOf_)
      for (const xcb_rectangle_t& r : rectanglesOf(uncovered))
        xcb_clear_area(c_.xcb(), 0, window, r.x, r.y, r.width, r.height);
    xcb_flush(c_.xcb());
  }
  void readAhead() override {
    std::lock_guard lock(mutex_);
    // Our segment's pixels already: nothing to ask.
    if (shared_) {
      sharedAhead_ = true;
      return;
    }
    if (server_.expired() || ahead_ || !aheadImage_.isNull() || (copier_ != c_.xcb() && !takenLocked())) return;
    ahead_ = askPicture(c_.xcb(), pixmap_, 0, 0, static_cast<int>(rootHeld_.size.width),
                        static_cast<int>(rootHeld_.size.height), c_.screen()->root_depth);
  }
  QImage read(const Rect& part) override {
    const Rect inRoot =
        rectIsNull(part) ? rootHeld_ : rectIntersection(rootHeld_, space_.fromAccessibility(rectStandardize(part)));
    if (rectIsEmpty(inRoot)) return {};
    const Rect inPixmap(inRoot.origin.x - rootHeld_.origin.x, inRoot.origin.y - rootHeld_.origin.y, inRoot.size.width,
                        inRoot.size.height);
    std::lock_guard lock(mutex_);
    if (server_.expired() || !takenLocked()) return {};
    const bool whole = inRoot == rootHeld_;
    if (shared_) return readShared(whole, inPixmap);
    if (whole && ahead_) {
      aheadImage_ = answerPicture(*ahead_);
      ahead_.reset();
      if (aheadImage_.isNull()) return {};
    }
    if (whole && !aheadImage_.isNull()) return aheadImage_;
    darkenNow(whole ? this->whole() : QRegion(qRectOf(inPixmap)));
    if (whole && whole_.isNull()) whole_ = readHeldArea(c_, pixmap_, inPixmap);
    if (!whole_.isNull()) {
      return whole ? whole_
                   : whole_.copy(static_cast<int>(inPixmap.origin.x), static_cast<int>(inPixmap.origin.y),
                                 static_cast<int>(inPixmap.size.width), static_cast<int>(inPixmap.size.height));
    }
    return readHeldArea(c_, pixmap_, inPixmap);
  }

 private:
  // Held in our segment, the darkened copy goes into a pixmap of the server's own (the one the last
  // hold left), so that the held pixels stay as held for the reads ahead.
  bool showSharedAsBackground(xcb_window_t window, double dim, const std::vector<xcb_rectangle_t>& parts) {
    xcb_connection_t* x = c_.xcb();
    if (darkened_ == XCB_NONE) {
      darkened_ = takeKeptHoldPixmap(x, rootHeld_.size);
      if (darkened_ == XCB_NONE) {
        darkened_ = xcb_generate_id(x);
        xcb_create_pixmap(x, c_.screen()->root_depth, darkened_, c_.root(),
                          static_cast<std::uint16_t>(rootHeld_.size.width),
                          static_cast<std::uint16_t>(rootHeld_.size.height));
      }
    }
    // Copied and darkened at the first window shown; later ones show the copy as it is.
    if (backgroundOf_.empty()) copyHeldParts(parts);
    return showHeldAsBackground(c_, darkened_, rootHeld_.size, window, dim, &parts);
  }
  void copyHeldParts(const std::vector<xcb_rectangle_t>& parts) {
    xcb_connection_t* x = c_.xcb();
    const xcb_gcontext_t gc = xcb_generate_id(x);
    xcb_create_gc(x, gc, darkened_, 0, nullptr);
    for (const xcb_rectangle_t& r : parts)
      xcb_copy_area(x, pixmap_, darkened_, gc, r.x, r.y, r.x, r.y, r.width, r.height);
    xcb_free_gc(x, gc);
  }
  // Darkens what of `part` is not yet, once the area shows as a background (held in our segment,
  // copied from the hold first); what it darkened now.
  QRegion darkenNow(const QRegion& part) {
    if (backgroundOf_.empty()) return {};
    const QRegion need = part - darkenedPart_;
    if (need.isEmpty()) return {};
    const std::vector<xcb_rectangle_t> parts = rectanglesOf(need);
    if (shared_) copyHeldParts(parts);
    darkenHeldParts(c_, shared_ ? darkened_ : pixmap_, parts, dim_);
    darkenedPart_ += need;
    return need;
  }
  QRegion whole() const {
    return QRegion(0, 0, static_cast<int>(rootHeld_.size.width), static_cast<int>(rootHeld_.size.height));
  }
  static QRect qRectOf(const Rect& r) {
    return QRect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                 static_cast<int>(r.size.height));
  }
  static std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region) {
    std::vector<xcb_rectangle_t> out;
    for (const QRect& r : region)
      out.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                     static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    return out;
  }
  // Reads of a hold in our own segment: the area as held; once darkened, the darkened copy, except
  // for the whole read ahead (as a hold of the server's own reads).
  QImage readShared(bool whole, const Rect& inPixmap) {
    if (!backgroundOf_.empty() && !(whole && sharedAhead_)) {
      darkenNow(QRegion(qRectOf(inPixmap)));
      return readHeldArea(c_, darkened_, inPixmap);
    }
    if (held_.isNull()) held_ = picturePixmapImage(*shared_);
    if (held_.isNull() || whole) return held_;
    return held_.copy(static_cast<int>(inPixmap.origin.x), static_cast<int>(inPixmap.origin.y),
                      static_cast<int>(inPixmap.size.width), static_cast<int>(inPixmap.size.height));
  }
  bool takenLocked() {
    takeRestLocked();
    if (!checked_) {
      checked_ = true;
      // Also orders our reads after a copy sent on another connection (the rest's after the first).
      for (const xcb_void_cookie_t copy : {copied_, restCopied_})
        if (copy.sequence != 0)
          if (xcb_generic_error_t* refused = xcb_request_check(copier_, copy)) {
            std::free(refused);
            refused_ = true;
          }
    }
    return !refused_;
  }
  // The copy of what the first part left out, into the same pixmap, on the connection the first
  // went on.
  void takeRestLocked() {
    if (rest_.empty() || checked_) return;
    const xcb_gcontext_t gc = xcb_generate_id(copier_);
    const std::uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    xcb_create_gc(copier_, gc, pixmap_, XCB_GC_SUBWINDOW_MODE, values);
    xcb_set_clip_rectangles(copier_, XCB_CLIP_ORDERING_UNSORTED, gc, 0, 0, static_cast<std::uint32_t>(rest_.size()),
                            rest_.data());
    restCopied_ = xcb_copy_area_checked(copier_, c_.root(), pixmap_, gc, static_cast<std::int16_t>(rootHeld_.origin.x),
                                        static_cast<std::int16_t>(rootHeld_.origin.y), 0, 0,
                                        static_cast<std::uint16_t>(rootHeld_.size.width),
                                        static_cast<std::uint16_t>(rootHeld_.size.height));
    xcb_free_gc(copier_, gc);
    xcb_flush(copier_);
    rest_.clear();
  }

  Connection& c_;
  std::weak_ptr<int> server_;
  const xcb_pixmap_t pixmap_;
  xcb_connection_t* const copier_;
  const bool beforeOurMaps_;
  const xcb_void_cookie_t copied_;
  xcb_void_cookie_t restCopied_{};
  bool checked_ = false, refused_ = false;
  const Rect rootHeld_;
  const CoordinateSpace space_;
  // What a hold of a first part has still to copy (in the pixmap's coordinates), until it is taken.
  std::vector<xcb_rectangle_t> rest_;
  std::mutex mutex_;
  QImage whole_;
  // The whole read ahead, asked and then answered: the area as held, whatever was drawn into it since.
  std::shared_ptr<PictureRead> ahead_;
  QImage aheadImage_;
  std::vector<xcb_window_t> backgroundOf_;
  // In the pixmap's own coordinates: what our windows cover, what is darkened, and by how much.
  QRegion covered_, darkenedPart_;
  double dim_ = 0;
  // A hold whose pixmap is a picture segment of ours (pixmap_ its id), its pixels read in place; its
  // darkened copy for the background; whether a read ahead was asked.
  const std::shared_ptr<PicturePixmap> shared_;
  xcb_pixmap_t darkened_ = XCB_NONE;
  QImage held_;
  bool sharedAhead_ = false;
};

std::shared_ptr<X11HeldScreenArea> holdX11ScreenArea(Connection& c, std::weak_ptr<int> server, X11Screens& screens,
                                                     const Rect& bounds, const std::vector<Rect>& parts = {},
                                                     bool inOurMemory = false, bool beforeOurMaps = false,
                                                     const Rect& first = rectNull()) {
  const CoordinateSpace space = screens.coordinates();
  // The displays' union, as the screens follow it: no round trip for the root's size.
  Rect shown = rectNull();
  for (const Monitor& m : screens.monitors()) shown = rectIsNull(shown) ? m.rootFrame : rectUnion(shown, m.rootFrame);
  std::vector<Rect> rootParts;
  for (const Rect& part : parts) rootParts.push_back(space.fromAccessibility(rectStandardize(part)));
  // A first part, by whole pixels and a pixel more each side, is copied as a part; the rest later.
  const Rect firstInRoot = rectIsNull(first) ? rectNull() : space.fromAccessibility(rectStandardize(first));
  const Rect firstPixels =
      rectIsNull(firstInRoot)
          ? rectNull()
          : Rect(std::floor(firstInRoot.origin.x) - 1, std::floor(firstInRoot.origin.y) - 1,
                 std::ceil(firstInRoot.origin.x + firstInRoot.size.width) - std::floor(firstInRoot.origin.x) + 2,
                 std::ceil(firstInRoot.origin.y + firstInRoot.size.height) - std::floor(firstInRoot.origin.y) + 2);
  const Rect wanted = rectIntersection(space.fromAccessibility(rectStandardize(bounds)), shown);
  const Rect firstWanted = rectIsNull(firstPixels) ? rectNull() : rectIntersection(firstPixels, wanted);
  const bool split = parts.empty() && !rectIsEmpty(wanted) && !rectIsEmpty(firstWanted) && firstWanted != wanted;
  if (split) rootParts.push_back(firstPixels);
  Rect held;
  xcb_void_cookie_t copied{};
  std::shared_ptr<PicturePixmap> shared;
  xcb_connection_t* const copier = beforeOurMaps ? ownWindowsConnection(c) : c.xcb();
  const xcb_pixmap_t pixmap = holdRootArea(
      c, space.fromAccessibility(rectStandardize(bounds)), shown, rootParts, held, copied,
      [&c, &shared, inOurMemory](const Rect& area) {
        if (inOurMemory)
          shared = makePicturePixmap(c.xcb(), c.root(), static_cast<int>(area.size.width),
                                     static_cast<int>(area.size.height), c.screen()->root_depth);
        return shared ? picturePixmapId(*shared) : takeKeptHoldPixmap(c.xcb(), area.size);
      },
      copier);
  if (pixmap == XCB_NONE) {
    if (shared) freePicturePixmap(*shared, true);
    return nullptr;
  }
  std::vector<xcb_rectangle_t> rest;
  if (split) {
    const auto pixels = [&held](const Rect& r) {
      return QRect(static_cast<int>(r.origin.x - held.origin.x), static_cast<int>(r.origin.y - held.origin.y),
                   static_cast<int>(r.size.width), static_cast<int>(r.size.height));
    };
    const QRegion left = QRegion(pixels(held)) - QRegion(pixels(rectIntersection(firstPixels, held)));
    for (const QRect& r : left)
      rest.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                      static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
  }
  return std::make_shared<X11HeldScreenArea>(c, std::move(server), pixmap, copied, held, space, std::move(shared),
                                             copier, beforeOurMaps, std::move(rest));
}

}  // namespace

std::shared_ptr<const void> X11WindowServer::holdWindowReads() { return x_.windows.holdReads(); }

std::shared_ptr<const void> X11WindowServer::holdWindowReadsFromFirstList() {
  return x_.windows.holdReadsFromFirstList();
}

std::shared_ptr<HeldScreenArea> X11WindowServer::holdScreenArea(const Rect& bounds) {
  std::shared_ptr<X11HeldScreenArea> held = holdX11ScreenArea(x_.connection, alive_, x_.screens, bounds);
  // Waited for: the copy is the screen before any request made after this call, also another
  // client's (the map of our panel through Qt's connection).
  if (held && !held->taken()) return nullptr;
  return held;
}

std::unique_ptr<WindowContentWatch> X11WindowServer::watchWindowContents(const std::vector<WindowNumber>& windows) {
  return std::make_unique<X11WindowContentWatch>(x_, alive_, windows);
}

std::shared_ptr<HeldScreenArea> X11WindowServer::holdScreenAreaAhead(const Rect& bounds) {
  // Copied into a pixmap on our picture segment where the server makes such pixmaps: the copy is
  // then the read, with no second pass of the server's over the whole area.
  return holdX11ScreenArea(x_.connection, alive_, x_.screens, bounds, {}, true);
}

std::shared_ptr<HeldScreenArea> X11WindowServer::holdScreenAreaAheadForCuts(const Rect& bounds, const Rect& first) {
  // Into the pixmap the last hold left in the server: a copy into our segment would fault in the
  // server's side of it (a display's size) before the panel maps, where only a window's cut is read
  // later. Sent on the connection the panel maps on, so that nothing waits for the copy before; a
  // display's copy holds the map up by milliseconds, so only the panel's part goes before it.
  return holdX11ScreenArea(x_.connection, alive_, x_.screens, bounds, {}, false, true, first);
}

std::shared_ptr<HeldScreenArea> X11WindowServer::holdScreenPartsAhead(const Rect& bounds,
                                                                      const std::vector<Rect>& parts) {
  if (parts.empty()) return nullptr;
  return holdX11ScreenArea(x_.connection, alive_, x_.screens, bounds, parts);
}

QImage X11WindowServer::desktopPicture(std::uint32_t) {
  // X11 keeps no desktop picture the server can hand out apart from what is on screen.
  return {};
}

std::vector<SpaceId> X11WindowServer::copySpaces(int mask) {
  if (mask == kCGSSpaceAll) {
    std::vector<SpaceId> all;
    for (std::uint32_t d = 0; d < x_.windows.numberOfDesktops(); ++d) all.push_back(spaceOfDesktop(d));
    return all;
  }
  return {spaceOfDesktop(x_.windows.currentDesktop())};
}

int X11WindowServer::spaceGetType(SpaceId) { return kCGSSpaceTypeUser; }

PlistDictionary X11WindowServer::spaceCopyValues(SpaceId) { return {}; }

std::vector<SpaceId> X11WindowServer::copySpacesForWindows(int mask, const std::vector<WindowNumber>& windows) {
  const std::uint32_t current = x_.windows.currentDesktop();
  std::vector<SpaceId> out;
  auto add = [&](SpaceId s) {
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  for (const WindowFacts& f : x_.windows.fetch(windows)) {
    if (f.desktop == kAllDesktops) {
      // A sticky window is on every space (the current one only for the "current" mask).
      if (mask == kCGSSpaceAll) {
        for (std::uint32_t d = 0; d < x_.windows.numberOfDesktops(); ++d) add(spaceOfDesktop(d));
      } else {
        add(spaceOfDesktop(current));
      }
    } else if (mask == kCGSSpaceAll || f.desktop == current) {
      add(spaceOfDesktop(f.desktop));
    }
  }
  return out;
}

PlistArray X11WindowServer::copyManagedDisplaySpaces() {
  const std::uint32_t count = x_.windows.numberOfDesktops();
  PlistArray spaces;
  for (std::uint32_t d = 0; d < count; ++d) {
    spaces.push_back(PlistValue::dictionary({{"id64", PlistValue::integer(std::int64_t(spaceOfDesktop(d)))},
                                             {"ManagedSpaceID", PlistValue::integer(std::int64_t(spaceOfDesktop(d)))},
                                             {"type", PlistValue::integer(kCGSSpaceTypeUser)},
                                             {"uuid", PlistValue::string("x11-desktop-" + std::to_string(d + 1))}}));
  }
  // One entry: every monitor shows the same desktop.
  PlistDictionary display{
      {"Display Identifier", PlistValue::string("Main")},
      {"Current Space",
       PlistValue::dictionary(
           {{"id64", PlistValue::integer(std::int64_t(spaceOfDesktop(x_.windows.currentDesktop())))}})},
      {"Spaces", PlistValue::array(std::move(spaces))}};
  return {PlistValue::dictionary(std::move(display))};
}

CGError X11WindowServer::getDisplayForUUID(const std::string& uuid, std::uint32_t& displayId) {
  const auto all = x_.screens.screens();
  if (all.empty()) return CGError::Failure;
  if (uuid == "Main") {
    displayId = all.front().displayId;
    return CGError::Success;
  }
  for (const ScreenInfo& s : all) {
    if (s.uuid == uuid) {
      displayId = s.displayId;
      return CGError::Success;
    }
  }
  return CGError::IllegalArgument;
}

Rect X11WindowServer::getDisplayBounds(std::uint32_t displayId) {
  const auto mons = x_.screens.monitors();
  const auto all = x_.screens.screens();
  const CoordinateSpace space{mons.front().rootFrame};
  for (std::size_t i = 0; i < all.size() && i < mons.size(); ++i) {
    if (all[i].displayId == displayId) return space.toAccessibility(mons[i].rootFrame);
  }
  return Rect();
}

void X11WindowServer::addWindowsToSpaces(const std::vector<WindowNumber>& windows, const std::vector<SpaceId>& spaces) {
  // A window is on one desktop: it goes to the first space named.
  if (spaces.empty() || spaces.front() == 0) return;
  const std::uint32_t desktop = static_cast<std::uint32_t>(spaces.front() - 1);
  if (desktop >= x_.windows.numberOfDesktops()) return;
  for (WindowNumber w : windows) x_.windows.moveToDesktop(w, desktop);
}

void X11WindowServer::removeWindowsFromSpaces(const std::vector<WindowNumber>&, const std::vector<SpaceId>&) {
  // Leaving a desktop is done by being added to another one.
}

CGError X11WindowServer::managedDisplaySetCurrentSpace(const std::string& displayIdentifier, SpaceId space) {
  // Every monitor shows the same desktop: one set of spaces, "Main"; space n is desktop n - 1.
  if (displayIdentifier != "Main" || space == 0 || space - 1 >= x_.windows.numberOfDesktops())
    return CGError::IllegalArgument;
  const auto desktop = static_cast<std::uint32_t>(space - 1);
  if (desktop != x_.windows.currentDesktop()) x_.windows.setCurrentDesktop(desktop);
  return CGError::Success;
}

void X11WindowServer::moveOwnWindowToSpace(WindowNumber window, SpaceId space) {
  if (space == 0 || space - 1 >= x_.windows.numberOfDesktops()) return;
  const auto desktop = static_cast<std::uint32_t>(space - 1);
  // Not shown yet, it is born on its desktop; a manager asked to move a window it has just taken
  // may follow it there when the window is raised soon after (fluxbox).
  if (!x_.windows.placeUnmappedOnDesktop(window, desktop)) x_.windows.moveToDesktop(window, desktop);
}

CGError X11WindowServer::moveWindowsToManagedSpace(const std::vector<WindowNumber>& windows, SpaceId space) {
  // Space n is desktop n - 1; the manager moves a window when asked through _NET_WM_DESKTOP.
  if (space == 0 || space - 1 >= x_.windows.numberOfDesktops()) return CGError::IllegalArgument;
  const auto desktop = static_cast<std::uint32_t>(space - 1);
  for (WindowNumber w : windows) x_.windows.moveToDesktop(w, desktop);
  // Bounded: the read-back right after sees the window where the manager put it, not a move still
  // under way.
  const bool arrived = x_.connection.waitUntil(
      [&] {
        for (const WindowFacts& f : x_.windows.fetch(windows))
          if (f.desktop != desktop && f.desktop != kAllDesktops) return false;
        return true;
      },
      0.5);
  return arrived ? CGError::Success : CGError::CannotComplete;
}

CGError X11WindowServer::setOwnWindowOnAllSpaces(WindowNumber window, bool allSpaces) {
  if (window == 0) return CGError::IllegalArgument;
  // EWMH: desktop 0xFFFFFFFF is every desktop; otherwise the current one.
  x_.windows.moveToDesktop(window, allSpaces ? 0xFFFFFFFFu : x_.windows.currentDesktop());
  return CGError::Success;
}

CGError X11WindowServer::orderOwnWindowBelow(WindowNumber window, WindowNumber relativeTo) {
  if (window == 0 || relativeTo == 0 || window == relativeTo) return CGError::IllegalArgument;
  const auto own = x_.windows.facts(window, kNeedOwner);
  if (!own || own->pid != static_cast<int>(::getpid()) || !x_.windows.facts(relativeTo, kNeedOwner))
    return CGError::IllegalArgument;
  x_.windows.restackBelow(window, relativeTo);
  return CGError::Success;
}

CGError X11WindowServer::orderWindowBelow(WindowNumber window, WindowNumber relativeTo) {
  if (window == 0 || window == relativeTo || !x_.windows.facts(window, kNeedOwner)) return CGError::IllegalArgument;
  if (relativeTo != 0 && !x_.windows.facts(relativeTo, kNeedOwner)) return CGError::IllegalArgument;
  x_.windows.lower(window, relativeTo);
  return CGError::Success;
}

CGError X11WindowServer::setWindowFrameDuringMove(WindowNumber window, const Rect& frame, Point pointer) {
  if (window == 0 || !x_.windows.facts(window)) return CGError::IllegalArgument;
  const auto& at = x_.screens.coordinates();
  const Rect root(at.fromAccessibility(frame.origin), frame.size);
  return x_.windows.setFrameDuringMove(window, root, at.fromAccessibility(pointer)) ? CGError::Success
                                                                                    : CGError::IllegalArgument;
}

X11WindowServer::Symbolic* X11WindowServer::symbolic(int hotKey) {
  auto it = symbolic_.find(hotKey);
  return it == symbolic_.end() ? nullptr : &it->second;
}

bool X11WindowServer::isSymbolicHotKeyEnabled(int hotKey) {
  const Symbolic* s = symbolic(hotKey);
  return s && s->enabled;
}

CGError X11WindowServer::setSymbolicHotKeyEnabled(int hotKey, bool enabled) {
  Symbolic* s = symbolic(hotKey);
  if (!s) return CGError::IllegalArgument;
  s->enabled = enabled;
  return CGError::Success;
}

CGError X11WindowServer::getSymbolicHotKeyValue(int hotKey, SymbolicHotKeyValue& value) {
  const Symbolic* s = symbolic(hotKey);
  if (!s) return CGError::IllegalArgument;
  value = s->value;
  return CGError::Success;
}

CGError X11WindowServer::setSymbolicHotKeyValue(int hotKey, const SymbolicHotKeyValue& value) {
  Symbolic* s = symbolic(hotKey);
  if (!s) return CGError::IllegalArgument;
  s->value = value;
  return CGError::Success;
}

bool X11WindowServer::handlePostedKey(std::uint16_t keyCode, ModifierFlags flags) {
  for (auto& [id, s] : symbolic_) {
    if (!s.enabled || s.value.keyCode != keyCode) continue;
    if ((s.value.modifiers & kModifierShortcutMask) != (flags & kModifierShortcutMask)) continue;
    const std::uint32_t count = x_.windows.numberOfDesktops();
    const std::uint32_t current = x_.windows.currentDesktop();
    std::uint32_t target = current;
    if (id == kSymbolicHotKeySpaceLeft) target = current > 0 ? current - 1 : current;
    else if (id == kSymbolicHotKeySpaceRight) target = current + 1 < count ? current + 1 : current;
    else target = static_cast<std::uint32_t>(id - kSymbolicHotKeyDesktop1);
    if (target < count && target != current) x_.windows.setCurrentDesktop(target);
    return true;
  }
  return false;
}

X11WindowServer::~X11WindowServer() {
  if (obscureListener_) x_.input.removeRawListener(obscureListener_);
  stopKeepingWindowImagesWhole();
}

CGError X11WindowServer::applyCursorVisibility(bool hidden, bool obscured) {
  xcb_connection_t* x = x_.connection.xcb();
  static bool versionAsked = false;
  if (!versionAsked) {
    // XFixes answers cursor requests only after the version handshake.
    Reply<xcb_xfixes_query_version_reply_t> r{
        xcb_xfixes_query_version_reply(x, xcb_xfixes_query_version(x, 4, 0), nullptr)};
    versionAsked = true;
    if (!r) return CGError::Failure;
  }
  // XFixes counts hides per client: one hide stands for both reasons.
  const bool wanted = hidden || obscured;
  if (wanted != xfixesHidden_) {
    if (wanted) xcb_xfixes_hide_cursor(x, x_.connection.root());
    else xcb_xfixes_show_cursor(x, x_.connection.root());
    x_.connection.flush();
    xfixesHidden_ = wanted;
  }
  return CGError::Success;
}

CGError X11WindowServer::setCursorHidden(bool hidden) {
  if (hidden == cursorHidden_) return CGError::Success;
  const CGError e = applyCursorVisibility(hidden, obscureListener_ != 0);
  if (e == CGError::Success) cursorHidden_ = hidden;
  return e;
}

CGError X11WindowServer::obscureCursor() {
  if (obscureListener_) return CGError::Success;
  if (!x_.connection.hasXInput2()) return CGError::NotImplemented;  // no way to see the mouse move
  const CGError e = applyCursorVisibility(cursorHidden_, true);
  if (e != CGError::Success) return e;
  // Raw motion comes from the devices only (XTest included); a warp makes none.
  obscureListener_ = x_.input.addRawListener([this](const RawInput& raw) {
    if (raw.kind != RawInput::Kind::Motion || !obscureListener_) return;
    x_.input.removeRawListener(obscureListener_);
    obscureListener_ = 0;
    applyCursorVisibility(cursorHidden_, false);
  });
  // The server must hold the selection before the next movement, which may come at once.
  x_.connection.sync();
  return CGError::Success;
}

CGError X11WindowServer::setWindowBackgroundBlurRadius(WindowNumber, int) { return CGError::NotImplemented; }

}  // namespace platform::x11
