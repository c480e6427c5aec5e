#include "platform/sim/sim_window_server.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QColor>
#include <QPainter>
#include <QRegion>

#include "platform/sim/sim_desktop.h"

namespace platform::sim {

namespace {

PlistValue spaceDictionary(const Space& s) {
  PlistDictionary d;
  d["id64"] = PlistValue::integer(static_cast<std::int64_t>(s.id));
  d["ManagedSpaceID"] = PlistValue::integer(static_cast<std::int64_t>(s.id));
  d["type"] = PlistValue::integer(s.type);
  d["uuid"] = PlistValue::string(s.uuid);
  if (s.type == kCGSSpaceTypeFullscreen && !s.fullScreenWindows.empty()) {
    d["fs_wid"] = PlistValue::integer(s.fullScreenWindows[0]);
    d["pid"] = PlistValue::integer(s.fullScreenPids.empty() ? 0 : s.fullScreenPids[0]);
  }
  if (s.type == kCGSSpaceTypeTiled) {
    PlistArray tiles;
    for (std::size_t i = 0; i < s.fullScreenWindows.size(); ++i) {
      tiles.push_back(PlistValue::dictionary(
          {{"TileWindowID", PlistValue::integer(s.fullScreenWindows[i])},
           {"pid", PlistValue::integer(i < s.fullScreenPids.size() ? s.fullScreenPids[i] : 0)}}));
    }
    d["TileLayoutManager"] = PlistValue::dictionary({{"TileSpaces", PlistValue::array(tiles)}});
  }
  return PlistValue::dictionary(d);
}

QSize scaled(const Size& s, double scale) {
  return QSize(static_cast<int>(std::lround(s.width * scale)), static_cast<int>(std::lround(s.height * scale)));
}

}  // namespace

QColor SimWindowServer::syntheticColour(WindowNumber number, std::uint64_t drawings) {
  // A colour of its own per window, so tests can tell images apart by a pixel; each drawing in the
  // window moves it on, so that a picture taken since tells from an earlier one.
  return QColor::fromHsv(static_cast<int>((number * 47 + drawings * 101) % 360), 160, 220);
}

QImage SimWindowServer::syntheticImage(WindowNumber number, QSize size, std::uint64_t drawings) {
  if (size.isEmpty()) return {};
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(syntheticColour(number, drawings));
  return img;
}

std::vector<WindowInfo> SimWindowServer::windowListCopyWindowInfo(std::uint32_t options, WindowNumber relativeTo) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const auto all = d_.stack();
  const bool onScreenOnly = options & (kCGWindowListOptionOnScreenOnly | kCGWindowListOptionOnScreenAboveWindow |
                                       kCGWindowListOptionOnScreenBelowWindow);
  auto rel = std::find_if(all.begin(), all.end(), [&](const Window& w) { return w.number == relativeTo; });
  std::vector<WindowInfo> out;
  for (auto it = all.begin(); it != all.end(); ++it) {
    const Window& w = *it;
    const bool visible = d_.windowVisible(w);
    if (options & (kCGWindowListOptionOnScreenAboveWindow | kCGWindowListOptionOnScreenBelowWindow |
                   kCGWindowListOptionIncludingWindow)) {
      if (rel == all.end()) break;  // an unknown reference window lists nothing
      const bool isRel = it == rel;
      const bool above = it<rel, below = it> rel;
      const bool want = (isRel && (options & kCGWindowListOptionIncludingWindow)) ||
                        (above && (options & kCGWindowListOptionOnScreenAboveWindow)) ||
                        (below && (options & kCGWindowListOptionOnScreenBelowWindow));
      if (!want) continue;
    }
    if (onScreenOnly && !visible) continue;
    if ((options & kCGWindowListExcludeDesktopElements) && w.desktopElement) continue;
    WindowInfo info;
    info.number = w.number;
    info.ownerPid = w.pid;
    const auto a = d_.findApp(w.pid);
    info.ownerName = a ? a->name : "";
    // Other processes' window names need screen-recording permission.
    if (d_.screenRecording_ || w.pid == SimDesktop::kOwnPid) info.name = w.title;
    info.bounds = w.frame;
    info.layer = w.layer;
    info.keptAbove = w.keptAbove;
    info.alpha = w.alpha;
    info.isOnscreen = visible;
    info.memoryUsage = static_cast<std::int64_t>(w.frame.width() * w.frame.height() * 4);
    out.push_back(info);
  }
  return out;
}

CGError SimWindowServer::getWindowBounds(WindowNumber window, Rect& bounds) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  bounds = w->serverBounds ? *w->serverBounds : w->frame;
  return CGError::Success;
}

CGError SimWindowServer::getWindowResizeIncrement(WindowNumber window, Size& increment) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  const App* a = d_.findApp(w->pid);
  increment = a ? a->behaviour.sizeIncrement : Size{};
  return CGError::Success;
}

CGError SimWindowServer::getScreenRectForWindow(WindowNumber window, Rect& rect) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  // A window not on screen occupies nothing.
  rect = !d_.windowVisible(*w) ? Rect() : w->screenRect ? *w->screenRect : w->frame;
  return CGError::Success;
}

CGError SimWindowServer::copyWindowProperty(WindowNumber window, const std::string& property, PlistValue& value) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  if (property == "kCGSWindowTitle") {
    value = PlistValue::string(w->title);
    return CGError::Success;
  }
  if (property == "kCGSMovementParent") {
    value = PlistValue::integer(w->movementParent);
    return CGError::Success;
  }
  return CGError::IllegalArgument;
}

CGError SimWindowServer::getWindowLevel(WindowNumber window, int& level) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  level = w->level;
  return CGError::Success;
}

CGError SimWindowServer::getWindowAlpha(WindowNumber window, double& alpha) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  alpha = w->alpha;
  return CGError::Success;
}

std::vector<WindowNumber> SimWindowServer::copyAssociatedWindows(WindowNumber window) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<WindowNumber> out;
  std::function<void(WindowNumber)> walk = [&](WindowNumber n) {
    const Window* w = d_.findWindow(n);
    if (!w || std::find(out.begin(), out.end(), n) != out.end()) return;
    out.push_back(n);
    for (WindowNumber c : w->attached) walk(c);
  };
  walk(window);
  return out;
}

std::vector<std::vector<WindowNumber>> SimWindowServer::copyAssociatedWindowsAmong(
    const std::vector<WindowNumber>& windows) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<std::vector<WindowNumber>> out;
  out.reserve(windows.size());
  for (WindowNumber w : windows) {
    std::vector<WindowNumber> family = copyAssociatedWindows(w);
    std::erase_if(family,
                  [&](WindowNumber n) { return std::find(windows.begin(), windows.end(), n) == windows.end(); });
    out.push_back(std::move(family));
  }
  return out;
}

QImage SimWindowServer::windowListCreateImageFromArray(const Rect& bounds, const std::vector<WindowNumber>& windows,
                                                       std::uint32_t imageOptions) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<const Window*> ws;
  Rect area = rectNull();
  for (WindowNumber n : windows) {
    Window* w = d_.findWindow(n);
    if (!w) continue;
    if (!d_.screenRecording_ && w->pid != SimDesktop::kOwnPid) continue;
    if (uncountedReads_) uncountedReads_->push_back(n);
    else ++w->imageReads;
    ws.push_back(w);
    area = rectUnion(area, w->frame);
  }
  if (!rectIsNull(bounds)) area = rectStandardize(bounds);
  if (ws.empty() || rectIsEmpty(area)) return {};
  double scale = 1;
  if (!(imageOptions & kCGWindowImageNominalResolution)) {
    const int di = d_.displayIndexFor(area);
    if (di >= 0) scale = d_.displays_[di].backingScale;
  }
  QImage img(scaled(area.size, scale), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter painter(&img);
  // The array is front to back; paint back to front.
  for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
    const Window* w = *it;
    const QRectF r((w->frame.origin.x - area.origin.x) * scale, (w->frame.origin.y - area.origin.y) * scale,
                   w->frame.size.width * scale, w->frame.size.height * scale);
    painter.setOpacity(w->alpha);
    painter.fillRect(r, syntheticColour(w->number, w->drawings));
  }
  painter.end();
  return img;
}

QImage SimWindowServer::windowListCreateImage(const Rect& bounds, std::uint32_t listOptions, WindowNumber window,
                                              std::uint32_t imageOptions) {
  std::vector<WindowNumber> ws;
  if (listOptions == kCGWindowListOptionIncludingWindow) {
    ws.push_back(window);
  } else {
    for (const auto& info : windowListCopyWindowInfo(listOptions, window)) ws.push_back(info.number);
  }
  return windowListCreateImageFromArray(bounds, ws, imageOptions);
}

std::vector<QImage> SimWindowServer::hwCaptureWindowList(const std::vector<WindowNumber>& windows,
                                                         std::uint32_t captureOptions) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<QImage> out;
  for (WindowNumber n : windows) {
    Window* w = d_.findWindow(n);
    if (!w || (!d_.screenRecording_ && w->pid != SimDesktop::kOwnPid)) {
      out.emplace_back();
      continue;
    }
    ++w->imageReads;
    QSize size;
    if (captureOptions & kCGSCaptureNominalResolution) {
      size = scaled(w->frame.size, 1);
    } else if (w->imagePixelSize) {
      size = *w->imagePixelSize;
    } else {
      const int di = d_.displayIndexFor(w->frame);
      size = scaled(w->frame.size, di >= 0 ? d_.displays_[di].backingScale : 1);
    }
    out.push_back(syntheticImage(n, size, w->drawings));
  }
  return out;
}

bool SimWindowServer::windowImagesKeptWhole() { return d_.windowImagesKeptWhole(); }
void SimWindowServer::keepWindowImagesWhole() { d_.setWindowImagesKeptWhole(true); }

namespace {

// The simulated desktop holds each window's look: what the application drew, its frame, title,
// state and picture size. A window changed when any of these differs from the last ask.
class SimWindowContentWatch final : public WindowContentWatch {
 public:
  SimWindowContentWatch(SimDesktop& desktop, const std::vector<WindowNumber>& windows) : d_(desktop) {
    for (WindowNumber n : windows) seen_.emplace(n, lookOf(n));
  }
  std::vector<WindowNumber> takeChangedWindows() override {
    std::vector<WindowNumber> out;
    for (auto& [number, seen] : seen_) {
      Look now = lookOf(number);
      if (now == seen) continue;
      seen = std::move(now);
      out.push_back(number);
    }
    return out;
  }

 private:
  struct Look {
    bool exists = false;
    std::uint64_t drawings = 0;
    Rect frame;
    std::string title;
    bool minimized = false;
    double alpha = 1;
    std::optional<QSize> pixelSize;
    std::optional<Rect> screenRect;
    bool operator==(const Look&) const = default;
  };
  Look lookOf(WindowNumber n) const {
    const std::optional<Window> w = d_.window(n);
    if (!w) return Look{};
    return Look{true, w->drawings, w->frame, w->title, w->minimized, w->alpha, w->imagePixelSize, w->screenRect};
  }
  SimDesktop& d_;
  std::map<WindowNumber, Look> seen_;
};

}  // namespace

std::unique_ptr<WindowContentWatch> SimWindowServer::watchWindowContents(const std::vector<WindowNumber>& windows) {
  return std::make_unique<SimWindowContentWatch>(d_, windows);
}

namespace {

// The simulated screen is pictured at once; the parts are cut from that picture.
class SimHeldScreenArea final : public HeldScreenArea {
 public:
  SimHeldScreenArea(const Rect& bounds, QImage picture, std::shared_ptr<SimWindowServer::Backgrounds> backgrounds,
                    std::function<void()> reads, QRegion rest = {}, std::function<QImage()> pictureNow = {})
      : bounds_(bounds),
        picture_(std::move(picture)),
        rest_(std::move(rest)),
        pictureNow_(std::move(pictureNow)),
        reads_(std::move(reads)),
        backgrounds_(std::move(backgrounds)) {}
  ~SimHeldScreenArea() override {
    std::lock_guard lock(backgrounds_->mutex);
    for (std::uint32_t window : backgroundOf_) backgrounds_->ofWindow.erase(window);
  }
  Rect bounds() const override { return bounds_; }
  void takeRest() override {
    // The windows' reads count as the pixels are first taken; outside the lock, as the picture.
    std::call_once(read_, [this] {
      if (reads_) reads_();
    });
    // Pictured outside the lock: the simulated screen draws the held backgrounds of our windows.
    {
      std::lock_guard lock(backgrounds_->mutex);
      if (rest_.isEmpty()) return;
    }
    const QImage now = pictureNow_ ? pictureNow_() : QImage();
    std::lock_guard lock(backgrounds_->mutex);
    if (rest_.isEmpty()) return;
    if (now.size() == picture_.size()) {
      QPainter painter(&picture_);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      for (const QRect& r : rest_) painter.drawImage(r, now, r);
    }
    rest_ = QRegion();
  }
  bool showAsBackground(std::uint32_t window, double dim) override {
    takeRest();
    std::lock_guard lock(backgrounds_->mutex);
    if (!backgrounds_->shown || window == 0) return false;
    // Darkened once, as the X server blends the black into its copy at the first call; what the
    // program's windows cover shows as not drawn (as a server's copy holds what it held before)
    // until they uncover it. Reads see the whole darkened.
    if (backgroundOf_.empty()) {
      QPainter painter(&picture_);
      painter.fillRect(picture_.rect(), QColor(0, 0, 0, std::clamp(static_cast<int>(dim * 255 + 0.5), 0, 255)));
      painter.end();
      shown_ = picture_.copy();
      QPainter cover(&shown_);
      for (const QRect& r : covered_) cover.fillRect(r, QColor::fromRgba(SimWindowServer::kBackgroundNotDrawn));
      drawn_ = QRegion(picture_.rect()) - covered_;
    }
    if (std::find(backgroundOf_.begin(), backgroundOf_.end(), window) == backgroundOf_.end())
      backgroundOf_.push_back(window);
    backgrounds_->ofWindow[window] = shown_;
    return true;
  }
  void setCovered(const std::vector<Rect>& covered) override {
    std::lock_guard lock(backgrounds_->mutex);
    // Whole pixels inside a part only.
    const double scale = picture_.width() / bounds_.size.width;
    covered_ = QRegion();
    for (const Rect& part : covered) {
      const Rect in = rectIntersection(bounds_, rectStandardize(part));
      if (rectIsEmpty(in)) continue;
      const QPoint from(static_cast<int>(std::ceil((in.origin.x - bounds_.origin.x) * scale)),
                        static_cast<int>(std::ceil((in.origin.y - bounds_.origin.y) * scale)));
      const QPoint to(static_cast<int>(std::floor((in.origin.x + in.size.width - bounds_.origin.x) * scale)),
                      static_cast<int>(std::floor((in.origin.y + in.size.height - bounds_.origin.y) * scale)));
      if (to.x() > from.x() && to.y() > from.y()) covered_ += QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
    }
    if (backgroundOf_.empty()) return;
    const QRegion uncovered = QRegion(picture_.rect()) - covered_ - drawn_;
    if (uncovered.isEmpty()) return;
    QPainter painter(&shown_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : uncovered) painter.drawImage(r, picture_, r);
    painter.end();
    drawn_ += uncovered;
    for (std::uint32_t window : backgroundOf_) backgrounds_->ofWindow[window] = shown_;
  }
  void readAhead() override {
    takeRest();
    std::lock_guard lock(backgrounds_->mutex);
    ahead_ = picture_;
  }
  QImage read(const Rect& part) override {
    takeRest();
    std::lock_guard lock(backgrounds_->mutex);
    if (rectIsNull(part)) return ahead_.isNull() ? picture_ : ahead_;
    const Rect shown = rectIntersection(bounds_, rectStandardize(part));
    if (rectIsEmpty(shown)) return {};
    const double scale = picture_.width() / bounds_.size.width;
    return picture_.copy(QRectF((shown.origin.x - bounds_.origin.x) * scale,
                                (shown.origin.y - bounds_.origin.y) * scale, shown.size.width * scale,
                                shown.size.height * scale)
                             .toAlignedRect());
  }

 private:
  Rect bounds_;
  QImage picture_;
  // In the picture's pixels, what a hold of a first part takes later, and how.
  QRegion rest_;
  std::function<QImage()> pictureNow_;
  std::function<void()> reads_;
  std::once_flag read_;
  // The whole as it was when read ahead: the darkening leaves it as it was.
  QImage ahead_;
  // What the windows show, and in it (the picture's pixels) what ours cover and what is drawn.
  QImage shown_;
  QRegion covered_, drawn_;
  std::shared_ptr<SimWindowServer::Backgrounds> backgrounds_;
  std::vector<std::uint32_t> backgroundOf_;
};

}  // namespace

// The simulated desktop answers every read from its model at no cost: nothing to hold.
std::shared_ptr<const void> SimWindowServer::holdWindowReads() { return std::make_shared<int>(0); }

std::shared_ptr<const void> SimWindowServer::holdWindowReadsFromFirstList() { return std::make_shared<int>(0); }

QImage SimWindowServer::pictureForHold(const Rect& area, std::vector<WindowNumber>& windows) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  uncountedReads_ = &windows;
  QImage picture = windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, kCGWindowImageDefault);
  uncountedReads_ = nullptr;
  return picture;
}

std::function<void()> SimWindowServer::readsOfHold(std::vector<WindowNumber> windows) {
  return [this, windows = std::move(windows), alive = std::weak_ptr<int>(alive_)] {
    if (alive.expired()) return;
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    for (WindowNumber n : windows)
      if (Window* w = d_.findWindow(n)) ++w->imageReads;
  };
}

std::shared_ptr<HeldScreenArea> SimWindowServer::holdScreenArea(const Rect& bounds) {
  const Rect area = rectStandardize(bounds);
  std::vector<WindowNumber> windows;
  QImage picture = pictureForHold(area, windows);
  if (picture.isNull() || area.size.width <= 0) return nullptr;
  return std::make_shared<SimHeldScreenArea>(area, std::move(picture), backgrounds_, readsOfHold(std::move(windows)));
}

std::shared_ptr<HeldScreenArea> SimWindowServer::holdScreenAreaAheadForCuts(const Rect& bounds, const Rect& first) {
  const Rect area = rectStandardize(bounds);
  std::vector<WindowNumber> windows;
  QImage picture = pictureForHold(area, windows);
  if (picture.isNull() || area.size.width <= 0) return nullptr;
  const Rect in = rectIsNull(first) ? area : rectIntersection(area, rectStandardize(first));
  if (rectIsEmpty(in) || in == area)
    return std::make_shared<SimHeldScreenArea>(area, std::move(picture), backgrounds_, readsOfHold(std::move(windows)));
  const double scale = picture.width() / area.size.width;
  const QRect firstPixels = QRectF((in.origin.x - area.origin.x) * scale, (in.origin.y - area.origin.y) * scale,
                                   in.size.width * scale, in.size.height * scale)
                                .toAlignedRect();
  QRegion rest = QRegion(picture.rect()) - QRegion(firstPixels);
  return std::make_shared<SimHeldScreenArea>(
      area, std::move(picture), backgrounds_, readsOfHold(std::move(windows)), std::move(rest),
      [this, area, alive = std::weak_ptr<int>(alive_)] {
        return alive.expired() ? QImage()
                               : windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, kCGWindowImageDefault);
      });
}

QImage SimWindowServer::backgroundOf(std::uint32_t window) const {
  std::lock_guard lock(backgrounds_->mutex);
  const auto it = backgrounds_->ofWindow.find(window);
  return it == backgrounds_->ofWindow.end() ? QImage() : it->second;
}

void SimWindowServer::setHeldBackgroundsShown(bool shown) {
  std::lock_guard lock(backgrounds_->mutex);
  backgrounds_->shown = shown;
}

QImage SimWindowServer::desktopPicture(std::uint32_t displayId) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const auto& d : d_.displays_) {
    if (d.displayId != displayId) continue;
    QImage img(scaled(d.frame.size, d.backingScale), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(40, 70, 120));
    return img;
  }
  return {};
}

std::vector<SpaceId> SimWindowServer::copySpaces(int mask) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<SpaceId> out;
  for (const auto& ds : d_.spaces_) {
    if (mask == kCGSSpaceAll) {
      for (const auto& s : ds.spaces) out.push_back(s.id);
    } else if (ds.current < ds.spaces.size()) {
      out.push_back(ds.spaces[ds.current].id);
    }
  }
  // Mid-switch the server still counts the space being left.
  if (mask != kCGSSpaceAll) out.insert(out.end(), d_.switchingFrom_.begin(), d_.switchingFrom_.end());
  return out;
}

int SimWindowServer::spaceGetType(SpaceId space) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const auto& ds : d_.spaces_)
    for (const auto& s : ds.spaces)
      if (s.id == space) return s.type;
  return -1;
}

PlistDictionary SimWindowServer::spaceCopyValues(SpaceId space) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const auto& ds : d_.spaces_)
    for (const auto& s : ds.spaces)
      if (s.id == space) return spaceDictionary(s).toDictionary();
  return {};
}

std::vector<SpaceId> SimWindowServer::copySpacesForWindows(int mask, const std::vector<WindowNumber>& windows) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<SpaceId> out;
  for (const auto& ds : d_.spaces_) {
    for (std::size_t i = 0; i < ds.spaces.size(); ++i) {
      const Space& s = ds.spaces[i];
      if (mask != kCGSSpaceAll && i != ds.current) continue;
      for (WindowNumber n : windows) {
        const Window* w = d_.findWindow(n);
        if (w && (w->onAllSpaces || w->spaces.count(s.id))) {
          out.push_back(s.id);
          break;
        }
      }
    }
  }
  return out;
}

PlistArray SimWindowServer::copyManagedDisplaySpaces() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  PlistArray out;
  for (const auto& ds : d_.spaces_) {
    PlistArray spaces;
    for (const auto& s : ds.spaces) spaces.push_back(spaceDictionary(s));
    PlistDictionary d;
    d["Display Identifier"] = PlistValue::string(ds.displayUuid);
    d["Current Space"] =
        ds.current < ds.spaces.size() ? spaceDictionary(ds.spaces[ds.current]) : PlistValue::dictionary();
    d["Spaces"] = PlistValue::array(spaces);
    out.push_back(PlistValue::dictionary(d));
  }
  return out;
}

CGError SimWindowServer::getDisplayForUUID(const std::string& uuid, std::uint32_t& displayId) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const auto& d : d_.displays_) {
    if (d.uuid == uuid) {
      displayId = d.displayId;
      return CGError::Success;
    }
  }
  displayId = 0;
  return CGError::IllegalArgument;
}

Rect SimWindowServer::getDisplayBounds(std::uint32_t displayId) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const auto& d : d_.displays_)
    if (d.displayId == displayId) return d_.toTopLeft(d.frame);
  return Rect();
}

void SimWindowServer::addWindowsToSpaces(const std::vector<WindowNumber>& windows, const std::vector<SpaceId>& spaces) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (WindowNumber n : windows) {
    Window* w = d_.findWindow(n);
    if (!w) continue;
    for (SpaceId s : spaces) {
      w->spaces.insert(s);
      d_.log().append(LogKind::Space, w->pid, d_.describeWindow(*w), "add to space " + std::to_string(s));
    }
  }
}

void SimWindowServer::removeWindowsFromSpaces(const std::vector<WindowNumber>& windows,
                                              const std::vector<SpaceId>& spaces) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (WindowNumber n : windows) {
    Window* w = d_.findWindow(n);
    if (!w) continue;
    for (SpaceId s : spaces) {
      w->spaces.erase(s);
      d_.log().append(LogKind::Space, w->pid, d_.describeWindow(*w), "remove from space " + std::to_string(s));
    }
  }
}

CGError SimWindowServer::managedDisplaySetCurrentSpace(const std::string& displayIdentifier, SpaceId space) {
  std::size_t set = 0, index = 0;
  bool found = false;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    for (std::size_t i = 0; i < d_.spaces_.size() && !found; ++i) {
      if (d_.spaces_[i].displayUuid != displayIdentifier) continue;
      for (std::size_t j = 0; j < d_.spaces_[i].spaces.size(); ++j)
        if (d_.spaces_[i].spaces[j].id == space) set = i, index = j, found = true;
    }
  }
  if (!found) return CGError::IllegalArgument;
  d_.switchSpaceSet(set, index);
  return CGError::Success;
}

void SimWindowServer::moveOwnWindowToSpace(WindowNumber window, SpaceId space) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  // Only this process's own panels can be placed this way.
  if (!w || w->pid != SimDesktop::kOwnPid) return;
  d_.moveWindowToSpace(window, space);
}

CGError SimWindowServer::moveWindowsToManagedSpace(const std::vector<WindowNumber>& windows, SpaceId space) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  bool known = false;
  for (const auto& set : d_.spaces_)
    for (const auto& s : set.spaces)
      if (s.id == space) known = true;
  if (!known || space == 0) return CGError::IllegalArgument;
  for (WindowNumber n : windows) d_.moveWindowToSpace(n, space);
  return CGError::Success;
}

bool SimWindowServer::isSymbolicHotKeyEnabled(int hotKey) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  auto it = d_.symbolic_.find(hotKey);
  return it != d_.symbolic_.end() && it->second.enabled;
}

CGError SimWindowServer::setSymbolicHotKeyEnabled(int hotKey, bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  d_.symbolic_[hotKey].enabled = enabled;
  d_.log().append(LogKind::HotKey, 0, "",
                  "symbolic hot key " + std::to_string(hotKey) + (enabled ? " enabled" : " disabled"));
  return CGError::Success;
}

CGError SimWindowServer::getSymbolicHotKeyValue(int hotKey, SymbolicHotKeyValue& value) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  auto it = d_.symbolic_.find(hotKey);
  if (it == d_.symbolic_.end()) return CGError::IllegalArgument;
  value = it->second.value;
  return CGError::Success;
}

CGError SimWindowServer::setSymbolicHotKeyValue(int hotKey, const SymbolicHotKeyValue& value) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  d_.symbolic_[hotKey].value = value;
  d_.log().append(LogKind::HotKey, 0, "",
                  "symbolic hot key " + std::to_string(hotKey) + " = key " + std::to_string(value.keyCode) + " flags " +
                      std::to_string(value.modifiers));
  return CGError::Success;
}

CGError SimWindowServer::setCursorHidden(bool hidden) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  if (d_.cursorHidden_ != hidden) d_.log().append(LogKind::Window, 0, "", hidden ? "hide cursor" : "show cursor");
  d_.cursorHidden_ = hidden;
  return CGError::Success;
}

bool SimWindowServer::isCursorHidden() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  return d_.cursorHidden_;
}

CGError SimWindowServer::obscureCursor() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  if (d_.cursorObscured_) return CGError::Success;
  d_.cursorObscured_ = true;
  d_.log().append(LogKind::Window, 0, "", "obscure cursor");
  return CGError::Success;
}

bool SimWindowServer::isCursorObscured() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  return d_.cursorObscured_;
}

void SimWindowServer::mouseMoved() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  if (!d_.cursorObscured_) return;
  d_.cursorObscured_ = false;
  d_.log().append(LogKind::Window, 0, "", "unobscure cursor");
}

CGError SimWindowServer::setWindowBackgroundBlurRadius(WindowNumber window, int radius) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  Window* w = d_.findWindow(window);
  if (!w || w->pid != SimDesktop::kOwnPid) return CGError::IllegalArgument;
  w->blurRadius = radius;
  d_.log().append(LogKind::Window, w->pid, d_.describeWindow(*w), "blur " + std::to_string(radius));
  return CGError::Success;
}

CGError SimWindowServer::setOwnWindowOnAllSpaces(WindowNumber window, bool allSpaces) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  Window* w = d_.findWindow(window);
  if (!w || w->pid != SimDesktop::kOwnPid) return CGError::IllegalArgument;
  d_.log().append(LogKind::Window, w->pid, d_.describeWindow(*w), allSpaces ? "on all spaces" : "on the current space");
  return CGError::Success;
}

CGError SimWindowServer::orderOwnWindowBelow(WindowNumber window, WindowNumber relativeTo) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  const Window* other = d_.findWindow(relativeTo);
  if (!w || w->pid != SimDesktop::kOwnPid || !other || window == relativeTo) return CGError::IllegalArgument;
  auto& stack = d_.stack_;
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
  stack.insert(std::find(stack.begin(), stack.end(), relativeTo) + 1, window);
  d_.log().append(LogKind::Window, w->pid, d_.describeWindow(*w), "ordered below " + d_.describeWindow(*other));
  return CGError::Success;
}

CGError SimWindowServer::setWindowFrameDuringMove(WindowNumber window, const Rect& frame, Point) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  if (!w) return CGError::IllegalArgument;
  // No manager moves windows here: the frame is all there is to give.
  d_.log().append(LogKind::Window, w->pid, d_.describeWindow(*w), "given a frame during its move");
  d_.setWindowFrame(window, frame);
  return CGError::Success;
}

CGError SimWindowServer::orderWindowBelow(WindowNumber window, WindowNumber relativeTo) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Window* w = d_.findWindow(window);
  const Window* other = relativeTo != 0 ? d_.findWindow(relativeTo) : nullptr;
  if (!w || window == relativeTo || (relativeTo != 0 && !other)) return CGError::IllegalArgument;
  auto& stack = d_.stack_;
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
  // Layers keep their order (the list sorts by layer), so the end is the bottom of its own.
  stack.insert(other ? std::find(stack.begin(), stack.end(), relativeTo) + 1 : stack.end(), window);
  d_.log().append(LogKind::Window, w->pid, d_.describeWindow(*w),
                  other ? "ordered below " + d_.describeWindow(*other) : "ordered to the back");
  return CGError::Success;
}

}  // namespace platform::sim
