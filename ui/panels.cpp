#include "ui/panels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QWindow>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "ui/screen_rects.h"

namespace ui {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

namespace {

std::vector<Panel*>& livePanels() {
  static std::vector<Panel*> panels;
  return panels;
}

std::uint64_t nextOrderStamp() {
  static std::uint64_t stamp = 0;
  return ++stamp;
}

}  // namespace

void prepareOwnPanelWindow(QWidget& window, bool notification) {
  // A shown window keeps what it was given when it mapped; only a manager's unmap drops it.
  if (window.isVisible()) return;
  platform::uiServices().markOwnPanelWindow(static_cast<std::uint32_t>(window.winId()), notification);
}

Panel::Panel(const Rect& contentRect, std::uint64_t styleMask) : QWidget(nullptr, Qt::Tool), styleMask_(styleMask) {
  // Showing a panel never activates it; making it key is a separate, explicit step.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setGeometry(qtRectFromScreen(contentRect));
  askedOrigin_ = pos();
  livePanels().push_back(this);
  applyWindowFlags();
}

Panel::~Panel() {
  auto& list = livePanels();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Panel::canBecomeKeyWindow() const {
  return (styleMask_ & (kWindowStyleMaskTitled | kWindowStyleMaskResizable)) != 0;
}

bool Panel::allowedInDashboardSpace(std::uint64_t) const { return false; }

void Panel::applyWindowFlags() {
  Qt::WindowFlags flags = Qt::Tool;
  if (!(styleMask_ & kWindowStyleMaskTitled)) flags |= Qt::FramelessWindowHint;
  if (level_ > kNormalWindowLevel) flags |= Qt::WindowStaysOnTopHint;
  // A window that cannot be key must not take the focus when the window manager offers it, nor
  // may a non-activating panel on a click; makeKeyWindow lifts this for one that can.
  if (!canBecomeKeyWindow() || (styleMask_ & kWindowStyleMaskNonactivatingPanel)) flags |= Qt::WindowDoesNotAcceptFocus;
  if (!hasShadow_) flags |= Qt::NoDropShadowWindowHint;
  if (ignoresMouseEvents_) flags |= Qt::WindowTransparentForInput;
  if (bypassesWindowManager_) flags |= Qt::BypassWindowManagerHint;
  if (flags == windowFlags()) return;
  // Changing a shown window's flags through QWidget would hide it; the live window takes them as is.
  if (QWindow* w = windowHandle()) {
    overrideWindowFlags(flags);
    w->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

void Panel::makeKeyWindow() {
  if (!canBecomeKeyWindow() || !isVisible()) return;
  if (QWindow* w = windowHandle()) {
    w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    overrideWindowFlags(w->flags());
  }
  activateWindow();
}

void Panel::makeKeyAndOrderFront() {
  orderFront();
  makeKeyWindow();
}

void Panel::orderFront() { orderFrontAt(nullptr); }

void Panel::orderFrontBeneathHigherLevels() { orderFrontAt(isVisible() ? nullptr : lowestShownAbove()); }

const Panel* Panel::lowestShownAbove() const {
  if (!bypassesWindowManager_ || space_ != 0) return nullptr;
  for (const Panel* p : orderedPanels())
    if (p != this && p->level_ > level_) return p->bypassesWindowManager_ && p->space_ == 0 ? p : nullptr;
  return nullptr;
}

void Panel::orderFrontAt(const Panel* under) {
  applyWindowFlags();
  orderStamp_ = nextOrderStamp();
  // A panel past the manager keeps its marks from one showing to the next (no manager drops them),
  // so only a window not marked yet asks the server.
  const auto number = static_cast<std::uint32_t>(winId());
  if (!bypassesWindowManager_ || markedWindow_ != number) {
    prepareOwnPanelWindow(*this);
    markedWindow_ = number;
  }
  const bool mapping = !isVisible();
  // Readied first: a manager that withdraws the window only now would drop the space with it.
  if (mapping && space_) platform::windowServer().moveOwnWindowToSpace(windowNumber(), space_);
  if (mapping && drawnBeforeMap_ && !std::exchange(drawnForComingShow_, false)) givePictureForMap();
  if (mapping && pictureGiven_) mapAhead();
  // The toolkit raises a tool window as it shows it, before its map: placed after that raise.
  showBeneath_ = under;
  show();
  showBeneath_ = nullptr;
  // The store its own frames need, given back while it was hidden, once the map is on its way.
  if (mapping && drawnBeforeMap_) makeStoreReady();
  // A manager that places new windows itself may take a panel only after the program's requests
  // for its place (a busy one, or one still withdrawing it from its last showing), and put it by
  // its own rules; once it has the panel, a place other than the program's (now, or when Qt hears
  // of it) is asked for again. Only a panel without a title bar: a framed one's manager moves its
  // frame by the decorations. No request when the place is right: every move of our own panels
  // is a change the window tracking takes in.
  placementWatched_ = false;
  if (mapping && !bypassesWindowManager_ && !(styleMask_ & kWindowStyleMaskTitled)) {
    QPointer<Panel> self(this);
    platform::uiServices().whenManagerHasWindow(windowNumber(), [self] {
      if (!self || !self->isVisible()) return;
      self->placementWatched_ = true;
      self->keepAskedPlace();
      // A manager still withdrawing the last showing when the space was given drops it, and takes
      // the panel on the current space; asked once more now that it has the window (no raise).
      if (self->space_) platform::windowServer().moveOwnWindowToSpace(self->windowNumber(), self->space_);
    });
  }
  // Every widget shown posts itself a repaint for later, which would draw the panel whole a second
  // time just after its first frame; taken now, they join that frame.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  // Born on its space, the panel comes up at the front of it; fluxbox, asked to raise a window while
  // none has the focus, focuses it, and follows it back to its desktop if that changes meanwhile.
  if (!under) restack(mapping && space_ != 0);
  applyCollectionBehavior(false);
}

void Panel::setCollectionBehavior(std::uint64_t behavior) {
  const bool turnedOff =
      (collectionBehavior_ & kCollectionBehaviorCanJoinAllSpaces) && !(behavior & kCollectionBehaviorCanJoinAllSpaces);
  collectionBehavior_ = behavior;
  applyCollectionBehavior(turnedOff);
}

void Panel::applyCollectionBehavior(bool turnedOff) {
  // The window server places a window on spaces only once it is shown.
  if (!isVisible()) return;
  if (collectionBehavior_ & kCollectionBehaviorCanJoinAllSpaces)
    platform::windowServer().setOwnWindowOnAllSpaces(windowNumber(), true);
  else if (turnedOff) platform::windowServer().setOwnWindowOnAllSpaces(windowNumber(), false);
}

void Panel::orderOut() {
  placementWatched_ = false;
  space_ = 0;
  const bool shown = isVisible();
  const bool keyboardHere =
      bypassesWindowManager_ && shown && windowHandle() && windowHandle() == QGuiApplication::focusWindow();
  hide();
  // A key panel's focus flag, lifted for the showing, goes back now rather than at the next
  // showing: a flag change costs round trips to the server, which that showing would wait for.
  applyWindowFlags();
  // A hidden panel keeps the picture drawn ahead it handed to its window.
  if (shown || !aheadWithWindow_) dropPictureForMap();
  if (keyboardHere) platform::uiServices().ownWindowLeftKeyboard(windowNumber());
}

void Panel::moveToSpace(std::uint64_t space) {
  space_ = space;
  if (space != 0 && isVisible()) platform::windowServer().moveOwnWindowToSpace(windowNumber(), space);
}

void Panel::releaseNativeWindow() {
  if (isVisible() || cutOut_ || !testAttribute(Qt::WA_WState_Created)) return;
  pictureGiven_ = aheadWithWindow_ = false;  // it goes with the window
  destroy(true, true);
}

bool Panel::matchTranslucencyToScreen() {
  const bool translucent = platform::uiServices().translucentWindowsAvailable();
  if (testAttribute(Qt::WA_TranslucentBackground) != translucent && !isVisible()) {
    releaseNativeWindow();
    if (!testAttribute(Qt::WA_WState_Created)) setAttribute(Qt::WA_TranslucentBackground, translucent);
  }
  return testAttribute(Qt::WA_TranslucentBackground);
}

namespace {

// The move and resize events a hidden widget and its shown children hold back until they show.
void sendPendingGeometry(QWidget& widget) {
  if (widget.testAttribute(Qt::WA_PendingMoveEvent)) {
    QMoveEvent moved(widget.pos(), widget.pos());
    QCoreApplication::sendEvent(&widget, &moved);
    widget.setAttribute(Qt::WA_PendingMoveEvent, false);
  }
  if (widget.testAttribute(Qt::WA_PendingResizeEvent)) {
    QResizeEvent resized(widget.size(), QSize());
    QCoreApplication::sendEvent(&widget, &resized);
    widget.setAttribute(Qt::WA_PendingResizeEvent, false);
  }
  for (QObject* child : widget.children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden()) sendPendingGeometry(*w);
}

// Whether one child, shown with the widget, is marked as painting every pixel of its own and
// covers the whole widget.
bool coveredByOpaqueChild(const QWidget& widget) {
  for (QObject* child : widget.children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden() &&
                                                 w->testAttribute(Qt::WA_OpaquePaintEvent) &&
                                                 w->geometry().contains(widget.rect()))
      return true;
  return false;
}

// Pictures drawn for a map by any panel: they share the window server's picture memory, so a
// picture kept there stands only until the next one is drawn.
std::uint64_t& picturesDrawn() {
  static std::uint64_t drawn = 0;
  return drawn;
}

}  // namespace

QImage Panel::drawPicture() {
  QWindow* window = windowHandle();
  const qreal ratio = window->devicePixelRatio();
  const bool translucent = testAttribute(Qt::WA_TranslucentBackground);
  QImage picture = platform::uiServices().ownWindowPictureCanvas(
      size() * ratio, translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  ++picturesDrawn();
  // What the show would tell the widgets before the first paint they are told now, so that the
  // picture is the panel that paint draws: their sizes and places set while the panel was hidden,
  // the layouts those move, and a scroll area's bars, shown or hidden a pass of the event loop
  // after its range changed.
  sendPendingGeometry(*this);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>())
    QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
  // An opaque panel's own background is drawn by the rendering, as the toolkit draws it, but for
  // where a child marked opaque paints every pixel itself, which the toolkit's paint of the shown
  // panel leaves out too.
  if (translucent) picture.fill(Qt::transparent);
  render(&picture, QPoint(), QRegion(),
         coveredByOpaqueChild(*this) ? RenderFlags(DrawChildren) : RenderFlags(DrawWindowBackground | DrawChildren));
  return picture;
}

void Panel::givePictureForMap() {
  QWindow* window = windowHandle();
  if (!window) return;
  aheadWithWindow_ = false;  // its place taken
  platform::uiServices().setOwnWindowPicture(windowNumber(), drawPicture());
  if (!std::exchange(pictureGiven_, true)) window->installEventFilter(this);
}

void Panel::mapAhead() {
  // The toolkit's show asks the server a question before its map request, which a panel already
  // drawn need not wait for. A manager must hear what that show sets before a window it takes maps;
  // where the toolkit scales, its show places the window.
  QWindow* window = windowHandle();
  if (!bypassesWindowManager_ || !window || window->devicePixelRatio() != 1.0) return;
  platform::uiServices().mapOwnWindowAhead(windowNumber(), geometry());
}

void Panel::drawForComingShow() {
  if (!drawnBeforeMap_ || isVisible()) return;
  // The native window the picture is for, with the show's flags; the show marks it as a panel.
  applyWindowFlags();
  winId();
  givePictureForMap();
  drawnForComingShow_ = pictureGiven_;
}

void Panel::drawPictureAhead() {
  aheadDrawing_ = 0;
  aheadPicture_ = QImage();
  if (aheadWithWindow_) dropPictureForMap();
  if (!drawnBeforeMap_ || isVisible()) return;
  applyWindowFlags();
  winId();
  if (!windowHandle()) return;
  aheadPicture_ = drawPicture();
  aheadDrawing_ = picturesDrawn();
}

bool Panel::hasPictureDrawnAhead() const {
  if (!windowHandle()) return false;
  const auto format =
      testAttribute(Qt::WA_TranslucentBackground) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const QSize pixels = size() * windowHandle()->devicePixelRatio();
  if (aheadWithWindow_) return aheadSize_ == pixels && aheadFormat_ == format;
  if (aheadPicture_.isNull() || aheadDrawing_ != picturesDrawn()) return false;
  return aheadPicture_.size() == pixels && aheadPicture_.format() == format;
}

void Panel::handPictureAheadToWindow() {
  if (aheadPicture_.isNull()) return;
  const bool kept = hasPictureDrawnAhead() && !isVisible();
  const QImage picture = std::exchange(aheadPicture_, QImage());
  aheadDrawing_ = 0;
  if (!kept) return;
  platform::uiServices().setOwnWindowPictureKept(windowNumber(), picture);
  if (!std::exchange(pictureGiven_, true)) windowHandle()->installEventFilter(this);
  aheadWithWindow_ = true;
  aheadSize_ = picture.size();
  aheadFormat_ = picture.format();
}

bool Panel::showPictureDrawnAhead() {
  const bool kept = hasPictureDrawnAhead() && !isVisible();
  const QImage picture = std::exchange(aheadPicture_, QImage());
  aheadDrawing_ = 0;
  if (!kept) {
    if (aheadWithWindow_) dropPictureForMap();
    return false;
  }
  // One handed to the window is in place already.
  if (!std::exchange(aheadWithWindow_, false)) platform::uiServices().setOwnWindowPicture(windowNumber(), picture);
  if (!std::exchange(pictureGiven_, true)) windowHandle()->installEventFilter(this);
  drawnForComingShow_ = true;
  return true;
}

void Panel::dropPictureForMap() {
  drawnForComingShow_ = false;
  aheadWithWindow_ = false;
  if (!std::exchange(pictureGiven_, false)) return;
  if (QWindow* window = windowHandle()) window->removeEventFilter(this);
  platform::uiServices().setOwnWindowPicture(windowNumber(), QImage());
}

bool Panel::eventFilter(QObject* watched, QEvent* event) {
  // The first exposure comes once the server has mapped the window and shown the picture; the
  // program's own frames follow.
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) dropPictureForMap();
  return QWidget::eventFilter(watched, event);
}

void Panel::releaseBackingStore() {
  if (isVisible() || !testAttribute(Qt::WA_WState_Created)) return;
  QBackingStore* store = backingStore();
  // Qt resizes the store to the window again before it next paints into it.
  if (store && store->size() != QSize(1, 1)) store->resize(QSize(1, 1));
}

void Panel::readyBackingStore() {
  // One drawn before its map shows its picture first and makes the store as it maps (orderFront):
  // a new store is fresh shared memory the server attaches at a round trip, tenths of a
  // millisecond the way to that picture need not wait for.
  if (isVisible() || drawnBeforeMap_) return;
  makeStoreReady();
}

void Panel::makeStoreReady() {
  // A panel that draws nothing (the window system fills it) needs no store.
  if (!testAttribute(Qt::WA_WState_Created) || !updatesEnabled()) return;
  QBackingStore* store = backingStore();
  if (!store || store->size() == size()) return;
  store->resize(size());
  // The raster stores draw into an image whose pixels are the store's own memory.
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  const uchar* pixels = image->constBits();
  const auto bytes = static_cast<std::size_t>(image->sizeInBytes());
  if (!pixels || bytes == 0) return;
  platform::makePagesResidentInBackground(pixels, bytes);
}

bool Panel::isKeyWindow() const { return isVisible() && isActiveWindow(); }

void Panel::setLevel(int level) {
  if (level_ == level) return;
  level_ = level;
  applyWindowFlags();
  if (isVisible()) restack();
}

void Panel::setIgnoresMouseEvents(bool ignores) {
  ignoresMouseEvents_ = ignores;
  setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
  applyWindowFlags();
}

void Panel::setAlphaValue(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  setWindowOpacity(alpha_);
}

void Panel::setBypassesWindowManager(bool bypasses) {
  bypassesWindowManager_ = bypasses;
  applyWindowFlags();
}

void Panel::setOutlineMask(const QRegion& outline) {
  if (outline.isEmpty()) {
    if (!mask().isEmpty()) clearMask();
    return;
  }
  if (!cutOut_) {
    cutOut_ = true;
    // A see-through window cannot take the screen's own colours, which the cut needs.
    if (!testAttribute(Qt::WA_WState_Created)) setAttribute(Qt::WA_TranslucentBackground, false);
    platform::uiServices().prepareCutOutWindow(static_cast<std::uint32_t>(winId()));
  }
  setMask(outline);
}

void Panel::setHasShadow(bool shadow) {
  hasShadow_ = shadow;
  applyWindowFlags();
}

void Panel::setBackgroundColor(const QColor& color) {
  background_ = color;
  update();
}

Rect Panel::frame() const { return screenRectFromQt(geometry()); }

void Panel::setFrame(const Rect& frame) {
  setGeometry(qtRectFromScreen(frame));
  askedOrigin_ = pos();
}

void Panel::keepAskedPlace() {
  if (!placementWatched_ || pos() == askedOrigin_) return;
  placementWatched_ = false;
  setGeometry(QRect(askedOrigin_, size()));
}

void Panel::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The manager's moves come from the window system; the program's own are sent at once.
  if (event->spontaneous()) keepAskedPlace();
}

std::uint32_t Panel::windowNumber() const {
  if (windowNumberOverride_) return windowNumberOverride_;
  return static_cast<std::uint32_t>(const_cast<Panel*>(this)->winId());
}

std::vector<Panel*> Panel::orderedPanels() {
  std::vector<Panel*> visible;
  for (Panel* p : livePanels())
    if (p->isVisible()) visible.push_back(p);
  std::stable_sort(visible.begin(), visible.end(), [](const Panel* a, const Panel* b) {
    return a->level_ != b->level_ ? a->level_ < b->level_ : a->orderStamp_ < b->orderStamp_;
  });
  return visible;
}

void Panel::restack(bool bornInPlace) {
  // This panel, then those that stack above it (higher levels) again, back to front: each of our
  // panels stays above every panel of a lower level and above those of its own level ordered front
  // before it, and the others keep their places, as ordering a window front leaves the rest alone.
  // One on a space not shown now stays where it is.
  const std::vector<Panel*> panels = orderedPanels();
  auto self = std::find(panels.begin(), panels.end(), this);
  if (self != panels.end() && bornInPlace) ++self;
  std::vector<std::uint64_t> current;
  if (std::any_of(self, panels.end(), [](const Panel* p) { return p->space_ != 0; }))
    current = platform::windowServer().copySpaces(platform::kCGSSpaceCurrent);
  bool raisedPlaced = false;
  for (auto p = self; p != panels.end(); ++p) {
    if (!(*p)->onCurrentSpace(current)) continue;
    (*p)->raise();
    raisedPlaced = raisedPlaced || (*p)->space_ != 0;
  }
  // The raise of a placed panel reaches the window system before anything asked after it: a switch
  // to another space served first would leave it raised on a space no longer shown.
  if (raisedPlaced) QGuiApplication::sync();
}

bool Panel::onCurrentSpace(const std::vector<std::uint64_t>& current) const {
  return space_ == 0 || std::find(current.begin(), current.end(), space_) != current.end();
}

void Panel::showEvent(QShowEvent* event) {
  if (showBeneath_) platform::uiServices().placeOwnWindowBelow(windowNumber(), showBeneath_->windowNumber());
  QWidget::showEvent(event);
}

void Panel::paintEvent(QPaintEvent*) {
  if (!background_.isValid() || background_.alpha() == 0) return;
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), background_);
}

PlistDictionary MyPanel5::shadowParameters() const {
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion10_14) return Panel::shadowParameters();
  return PlistDictionary{
      {"com.apple.WindowShadowDensityActive", PlistValue::real(0.25)},
      {"com.apple.WindowShadowDensityInactive", PlistValue::real(0.25)},
      {"com.apple.WindowShadowRadiusActive", PlistValue::real(3.0)},
      {"com.apple.WindowShadowRadiusInactive", PlistValue::real(3.0)},
      {"com.apple.WindowShadowRimDensityInactive", PlistValue::real(0.2)},
      {"com.apple.WindowShadowRimDensityActive", PlistValue::real(0.2)},
      {"com.apple.WindowShadowRimStyleHardActive", PlistValue::integer(0)},
      {"com.apple.WindowShadowRimStyleHardInactive", PlistValue::integer(0)},
      {"com.apple.WindowShadowVerticalOffsetActive", PlistValue::real(2.0)},
      {"com.apple.WindowShadowVerticalOffsetInactive", PlistValue::real(2.0)},
  };
}

PlistDictionary MyPanel6::shadowParameters() const {
  PlistDictionary d = Panel::shadowParameters();
  d["com.apple.WindowShadowRadiusActive"] = PlistValue::real(3.0);
  d["com.apple.WindowShadowRadiusInactive"] = PlistValue::real(3.0);
  d["com.apple.WindowShadowVerticalOffsetActive"] = PlistValue::real(2.0);
  d["com.apple.WindowShadowVerticalOffsetInactive"] = PlistValue::real(2.0);
  return d;
}

}  // namespace ui
