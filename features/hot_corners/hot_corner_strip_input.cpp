// The cycle-windows strip kept open after the pointer left its corner: the pointer over the strip
// selects the thumbnail under it and holds a press on its thumbnail, beyond the strip it fades the
// strip out and past the fade zone it ends the corner's action; back at the corner it puts the
// selection back on the focused window and a push re-sorts the strip. The strip's three monitors
// take the buttons (a click elsewhere closes, a release on a thumbnail switches) and the wheel.
#include <algorithm>
#include <cmath>

#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "platform/platform.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

constexpr double kStripHold = 5.0;
const Point kStripNoPress{-100, -100};

bool stripHalfOpen(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

}  // namespace

bool CornerStrip::pointInStrip(Point p) const { return stripVisible() && cornerContains(strip_->panel().frame(), p); }

bool CornerStrip::eventInStrip(const Event& e) const {
  if (!stripVisible() || !e.ownWindow) return false;
  if (e.windowNumber != 0 && strip_->panel().windowNumber() != 0)
    return e.windowNumber == strip_->panel().windowNumber();
  return cornerContains(strip_->panel().frame(), e.screenLocation);
}

bool CornerStrip::eventInBackground(const Event& e) const {
  if (!host_.cornerAreaVisible() || !e.ownWindow) return false;
  if (e.windowNumber != 0 && host_.cornerArea()->windowNumber() != 0)
    return e.windowNumber == host_.cornerArea()->windowNumber();
  return cornerContains(host_.cornerArea()->frame(), e.screenLocation);
}

std::optional<std::size_t> CornerStrip::cycleWindowsItemAt(Point screen) const {
  if (!strip_) return std::nullopt;
  const QPointF c = strip_->gridPointForScreen(screen);
  const Rect v = strip_->visibleRect();
  if (!stripHalfOpen(QRectF(v.origin.x, v.origin.y, v.size.width, v.size.height), c)) return std::nullopt;
  const auto index = strip_->grid().indexAt(c);
  if (!index || static_cast<std::size_t>(*index) >= cycleItems_.size()) return std::nullopt;
  const ui::ThumbnailItemView* view = strip_->grid().item(*index);
  if (!view || !stripHalfOpen(view->itemFrame(), c)) return std::nullopt;
  return static_cast<std::size_t>(*index);
}

void CornerStrip::moveMouseOntoCycleWindow() {
  if (!prefs_.FlagHotCornerCycleWindowMouseCursorAutoMove()) return;
  const auto selected = cycleWindowsSelection();
  if (!selected) return;
  const CycleWindowsItem& item = cycleItems_[*selected];
  if (platform::rectIsEmpty(item.rect)) return;
  const Rect part = MyMethod::windowScreenIntersectionRect(item.rect, item.number);
  if (platform::rectIsEmpty(part)) return;
  model_.executeMouseMove(
      Point{std::round(static_cast<float>(part.midX())), std::round(static_cast<float>(part.midY()))});
}

// ---------------------------------------------------------------- the pointer

void CornerStrip::subHotCornerMouseGesture1(const Event* event, Point p) {
  if (!strip_ || !host_.cornerArea()) return;
  HCCycleWindowsPanelView& view = strip_->view();
  ui::Panel& panel = strip_->panel();
  const Rect S = panel.frame();
  const double ts = event ? event->timestamp : platform::runtime().uptime();

  if (cornerContains(host_.cornerArea()->frame(), p)) {
    // At the corner.
    if (offCornerFlag_) {
      visit_.firedAt = ts;
      if (offCornerLeftDown_) {
        magnifyCycleWindowsSelection(false);
        offCornerLeftDown_ = false;
      }
      if (offCornerRightDown_) {
        updateCycleWindowsActiveStatus(false, false);
        offCornerRightDown_ = false;
      }
      const auto focused = std::find_if(cycleItems_.begin(), cycleItems_.end(), [this](const CycleWindowsItem& item) {
        return cycleWindowsFocusedWindowID_ != 0 &&
               static_cast<std::uint32_t>(item.number) == cycleWindowsFocusedWindowID_;
      });
      const auto index = static_cast<std::size_t>(focused - cycleItems_.begin());
      if (cycleSelection_ != index) {
        cycleSelection_ = index;
        selectCycleWindowsCollectionView();
      }
      qCDebug(lcHotCorners) << "strip back at its corner selects item" << index;
      scrollCycleWindowsCollectionView(std::nullopt, true, 0, true);
      offCornerFlag_ = false;
    }
    if (event && !runningPreShowCycleWindows_ && !runningShowCycleWindows_ &&
        prefs_.FlagHotCornerCycleWindowsPressMouseCursor() && !cycleItems_.empty() && visit_.corner >= kCornerLeftTop &&
        visit_.corner <= kCornerRightTop) {
      const Rect& sc = visit_.screen;
      const double right = sc.origin.x + sc.size.width - 2, top = sc.origin.y + sc.size.height - 2;
      Rect box;
      bool into = false;
      const double dx = event->deltaX, dy = event->deltaY;
      switch (visit_.corner) {
        case kCornerLeftTop: box = Rect{sc.origin.x, top, 2, 2}, into = dx < 0 && dy < 0; break;
        case kCornerLeftBottom: box = Rect{sc.origin.x, sc.origin.y, 2, 2}, into = dx < 0 && dy > 0; break;
        case kCornerRightBottom: box = Rect{right, sc.origin.y, 2, 2}, into = dx > 0 && dy > 0; break;
        default: box = Rect{right, top, 2, 2}, into = dx > 0 && dy < 0; break;
      }
      if (!cornerContains(box, p)) {
        visit_.push.counting = false;
        visit_.push.delta = 0;
        visit_.push.lastAt = ts;
      } else if (into) {
        bool counting = visit_.push.counting;
        if (!counting) {
          if (ts - visit_.firedAt > 0.5 && ts - visit_.push.lastAt > 0.15) {
            visit_.push.counting = counting = true;
          } else {
            visit_.push.lastAt = ts;
          }
        }
        if (counting) {
          const float fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
          const double d = std::sqrt(fdx * fdx + fdy * fdy);
          visit_.push.delta = ts - visit_.push.lastAt > 1.0 ? d : visit_.push.delta + d;
          if (visit_.push.delta >= 10.0) {
            reorderCycleWindows();
            visit_.push.counting = false;
            visit_.push.delta = 0;
          }
          visit_.push.lastAt = ts;
        }
      }
    }
    offCornerOutSelection_ = -1;
    offCornerHover_.reset();
    view.setMouseOnCorner(true);
    if (panel.alphaValue() < 1.0) panel.setAlphaValue(1.0);
    return;
  }

  if (cornerContains(S, p)) {
    // Over the strip.
    const Point W{p.x - S.origin.x, p.y - S.origin.y};
    const QPointF C = strip_->gridPointForScreen(p);
    const EventType t = event ? event->type : EventType::MouseMoved;
    bool hover = true, cancelRight = false;
    auto nearPress = [&W](Point at) {
      return std::fabs(W.x - at.x) < kStripHold && std::fabs(W.y - at.y) < kStripHold;
    };
    // A press stays on its thumbnail while the pointer stays on that thumbnail's image.
    auto keepsPress = [&](Point& at) {
      const auto index = cycleWindowsItemAt(p);
      const auto selected = cycleWindowsSelection();
      if (!index || !selected || *index != *selected) return false;
      const ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*index));
      if (v && stripHalfOpen(v->itemFrame().adjusted(kStripHold, kStripHold, -kStripHold, -kStripHold), C)) at = W;
      return true;
    };
    if (t == EventType::LeftMouseDragged) {
      if (offCornerLeftDown_ && nearPress(offCornerLeftAt_) && !view.mouseOnCorner()) {
        hover = false;
      } else if (offCornerLeftDown_) {
        offCornerLeftDown_ = keepsPress(offCornerLeftAt_);
        if (!offCornerLeftDown_) magnifyCycleWindowsSelection(false);
        else hover = false;
      }
      if (offCornerRightDown_) {
        offCornerRightDown_ = false;
        cancelRight = true;
      }
    } else if (t == EventType::RightMouseDragged) {
      if (offCornerLeftDown_) {
        offCornerLeftDown_ = false;
        magnifyCycleWindowsSelection(false);
      }
      if (offCornerRightDown_ && nearPress(offCornerRightAt_) && !view.mouseOnCorner()) {
        hover = false;
      } else if (offCornerRightDown_) {
        offCornerRightDown_ = keepsPress(offCornerRightAt_);
        if (!offCornerRightDown_) cancelRight = true;
        else hover = false;
      }
    }
    bool clearMarkDue = false;
    if (cancelRight) {
      view.setShouldClose(view.isSpaceChange());
      clearMarkDue = true;
    } else if (view.mouseOnCorner()) {
      updateCycleWindowsActiveStatus(false, false);
    }
    visit_.push.counting = false;
    visit_.push.delta = 0;
    visit_.push.lastAt = event ? event->timestamp : 0;
    offCornerFlag_ = true;
    bool testEdges = !hover;
    if (hover) {
      const auto index = cycleWindowsItemAt(p);
      const Rect v = strip_->visibleRect();
      if (!stripHalfOpen(QRectF(v.origin.x, v.origin.y, v.size.width, v.size.height), C)) {
        offCornerHover_.reset();
        testEdges = true;
      } else if (!index) {
        offCornerHover_.reset();
      } else if (!(t == EventType::MouseMoved && offCornerHover_ == index)) {
        const auto selected = cycleWindowsSelection();
        if (!selected || *selected != *index) {
          if (clearMarkDue) {
            updateCycleWindowsActiveStatus(false, false);
            clearMarkDue = false;
          }
          cycleSelection_ = *index;
          selectCycleWindowsCollectionView(*index);
          qCDebug(lcHotCorners) << "strip selects item" << *index;
        }
        scrollCycleWindowsCollectionView(*index, false, 0, true);
        offCornerHover_ = index;
      }
    }
    if (clearMarkDue) updateCycleWindowsActiveStatus(false, true);
    view.setMouseOnCorner(false);
    if (panel.alphaValue() < 1.0) panel.setAlphaValue(1.0);
    if (testEdges) {
      // From the thumbnails onto a page button: the cut-off selection comes into view.
      const QPointF E(W.x, S.size.height - W.y);
      const QPointF Q = strip_->gridPointForScreen(beforeOffCornerPoint_);
      const Rect v = strip_->visibleRect();
      const bool cameFromItems = stripHalfOpen(QRectF(v.origin.x, v.origin.y, v.size.width, v.size.height), Q);
      const auto selected = cycleWindowsSelection();
      HCStripEdgeButton& leading = strip_->leadingButton();
      HCStripEdgeButton& trailing = strip_->trailingButton();
      int toward = 0;
      if (cameFromItems && leading.isVisible() && leading.geometry().contains(E.toPoint())) toward = -1;
      else if (cameFromItems && trailing.isVisible() && trailing.geometry().contains(E.toPoint())) toward = 1;
      if (toward != 0 && selected) {
        const QRectF F = ui::thumbnailLineItemFrame(strip_->grid().line(), static_cast<int>(*selected));
        const bool y = strip_->vertical();
        const double s = strip_->grid().line().spacing, h = y ? strip_->grid().metrics().textFieldHeight : 0;
        const double vMin = y ? v.origin.y : v.origin.x, vLen = y ? v.size.height : v.size.width;
        const double fMin = y ? F.top() : F.left(), fLen = y ? F.height() : F.width();
        std::optional<double> target;
        if (toward < 0 && vMin >= fMin - 2 * s - h && fMin + fLen / 2 - h / 2 > vMin) target = fMin - 3 * s - h;
        if (toward > 0 && fMin + fLen + 2 * s >= vMin + vLen && vMin + vLen > fMin + fLen / 2 - h / 2)
          target = fMin + fLen + 3 * s - vLen;
        if (target && *target >= 0 && *target <= strip_->maxScrollOffset()) animateCycleWindowsScroll(*target, 0.1);
      }
    }
    if (offCornerOutSelection_ >= 0) {
      const auto remembered = static_cast<std::size_t>(offCornerOutSelection_);
      if (!cycleWindowsSelection() && remembered < cycleItems_.size()) {
        cycleSelection_ = remembered;
        selectCycleWindowsCollectionView();
      }
      offCornerOutSelection_ = -1;
    }
    beforeCycleWindowsPanelRect_ = S;
    return;
  }

  // Beyond the strip: it fades as the pointer goes, and past the fade zone the corner's action ends.
  const Rect R =
      platform::rectIsEmpty(beforeCycleWindowsPanelRect_) ? S : platform::rectUnion(S, beforeCycleWindowsPanelRect_);
  const QSizeF item = strip_->grid().metrics().itemSize;
  const auto alpha = stripFadeAlpha(R, platform::Size{item.width(), item.height()}, strip_->vertical(), p);
  if (!alpha) {
    qCDebug(lcHotCorners) << "strip: the pointer left its fade zone";
    endCornerActionFromStrip();
    return;
  }
  panel.setAlphaValue(*alpha);
  visit_.push.counting = false;
  visit_.push.delta = 0;
  visit_.push.lastAt = event ? event->timestamp : 0;
  offCornerFlag_ = true;
  offCornerHover_.reset();
  if (offCornerLeftDown_) {
    magnifyCycleWindowsSelection(false);
    offCornerLeftDown_ = false;
  }
  if (offCornerRightDown_) {
    offCornerRightDown_ = false;
    view.setShouldClose(view.isSpaceChange());
    updateCycleWindowsActiveStatus(false, false);
  }
  view.setMouseOnCorner(false);
  if (const auto selected = cycleWindowsSelection()) {
    offCornerOutSelection_ = static_cast<long>(*selected);
    cycleSelection_ = cycleItems_.size();
    selectCycleWindowsCollectionView();
  }
}

// ---------------------------------------------------------------- the strip's monitors

void CornerStrip::subHotCornerMouseGesture2() {
  // Kept as the pointer crossed into the strip, it is off the corner already: a busy program may
  // read the person's move back as one jump to the corner, which must still put the selection back.
  // Kept by the right button at the corner, it is not.
  offCornerFlag_ =
      host_.cornerArea() && !cornerContains(host_.cornerArea()->frame(), platform::events().mouseLocation());
  offCornerLeftDown_ = visit_.leftDown;
  offCornerRightDown_ = visit_.rightDown;
  offCornerLeftAt_ = offCornerRightAt_ = kStripNoPress;
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
  auto& events = platform::events();
  std::weak_ptr<bool> alive = alive_;
  using platform::eventMaskBit;
  if (!offCornerGlobal_)
    offCornerGlobal_ =
        events.addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown) |
                                    eventMaskBit(EventType::RightMouseUp),
                                [this, alive](const Event& e) {
                                  if (const auto live = alive.lock(); live && *live) cycleWindowsGlobalButton(e);
                                });
  if (!offCornerLocal1_)
    offCornerLocal1_ =
        events.addLocalMonitor(eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::LeftMouseUp) |
                                   eventMaskBit(EventType::RightMouseDown) | eventMaskBit(EventType::RightMouseUp),
                               [this, alive](const Event& e) -> std::optional<Event> {
                                 if (const auto live = alive.lock(); live && *live) return cycleWindowsLocalButton(e);
                                 return e;
                               });
  if (!offCornerLocal2_)
    offCornerLocal2_ = events.addLocalMonitor(eventMaskBit(EventType::ScrollWheel),
                                              [this, alive](const Event& e) -> std::optional<Event> {
                                                if (const auto live = alive.lock(); live && *live)
                                                  return cycleWindowsLocalScroll(e);
                                                return e;
                                              });
}

void CornerStrip::subHotCornerMouseGesture3() { host_.endCornerVisit(); }

void CornerStrip::cycleWindowsGlobalButton(const Event& e) {
  if (e.type == EventType::RightMouseUp) {
    if (stripVisible()) strip_->view().setIsRightMouseDown(false);
    return;
  }
  // The raw input of this desktop also reports presses on our own panels: those are the strip's.
  const Point at = platform::events().mouseLocation();
  if (pointInStrip(at) || (host_.cornerAreaVisible() && cornerContains(host_.cornerArea()->frame(), at))) return;
  qCDebug(lcHotCorners) << "strip: a click elsewhere closes it";
  cycleWindowsCloseFadeOutFlag_ = false;
  endCornerActionFromStrip();
}

void CornerStrip::endCornerActionFromStrip() {
  host_.closeCornerArea();
  // Away from every corner the visit is over too: nothing is left watching the pointer.
  const Point at = platform::events().mouseLocation();
  if (std::none_of(host_.cornerEntryAreas().begin(), host_.cornerEntryAreas().end(),
                   [at](const Rect& r) { return cornerContains(r, at); }))
    host_.stopWatchingVisit();
}

std::optional<Event> CornerStrip::cycleWindowsLocalButton(const Event& e) {
  const bool press = e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown;
  const bool kept = runningHotCornerCycleWindows_ && visit_.action == kActionKeptCycleWindows;
  auto endAction = [this] { host_.closeCornerArea(); };
  const bool inStrip = kept && eventInStrip(e), inBackground = kept && !inStrip && eventInBackground(e);
  if (!inStrip && !inBackground) {
    if (press) {
      cycleWindowsCloseFadeOutFlag_ = false;
      endAction();
    }
    return e;
  }
  HCCycleWindowsPanelView& view = strip_->view();
  if (inStrip) {
    // A page button takes its own press and release.
    const QPoint flipped(static_cast<int>(e.locationInWindow.x),
                         static_cast<int>(strip_->panel().frame().size.height - e.locationInWindow.y));
    for (const HCStripEdgeButton* b : {&strip_->leadingButton(), &strip_->trailingButton()})
      if (b->isVisible() && b->geometry().contains(flipped)) return e;
  }
  // Where the press was, in the strip panel's window coordinates.
  Point at = e.locationInWindow;
  if (inBackground) {
    const Rect b = host_.cornerArea()->frame(), s = strip_->panel().frame();
    at = Point{at.x + b.origin.x - s.origin.x, at.y + b.origin.y - s.origin.y};
  }
  auto backToCorner = [&](bool spaceChange, bool success) {
    if (spaceChange) {
      visit_.action = kActionSwitchSpace;
      payCycleWindowsCallback();
      host_.setBadgesAlpha(1.0);
    } else {
      visit_.action = kActionCycleWindows;
    }
    if (stripVisible()) {
      if (success) closeCycleWindowsWithFadeOut();
      else closeCycleWindowsPanel();
    }
    if (!spaceChange) payCycleWindowsCallback();
  };
  switch (e.type) {
    case EventType::LeftMouseDown:
      offCornerLeftDown_ = true;
      offCornerLeftAt_ = at;
      if (offCornerRightDown_) {
        offCornerRightDown_ = false;
        if (inBackground) view.setShouldClose(view.isSpaceChange());
        updateCycleWindowsActiveStatus(false, true);
      }
      magnifyCycleWindowsSelection(true);
      break;
    case EventType::LeftMouseUp: {
      if (!offCornerLeftDown_) break;
      if (inStrip) {
        if (executeCycleWindows(true, false)) {
          runningHotCornerCycleWindows_ = false;
          visit_.running = false;
          moveMouseOntoCycleWindow();
          if (stripVisible()) closeCycleWindowsWithFadeOut();
          offCornerLeftDown_ = false;
          endAction();
        } else {
          offCornerLeftDown_ = false;
          if (!cycleWindowsSelection()) endAction();
          else magnifyCycleWindowsSelection(false);
        }
        break;
      }
      bool success = false;
      const auto selected = cycleWindowsSelection();
      if (!cycleWindowsFocusedWindowTempFlag_ && cycleWindowsFocusedWindowID_ != 0 &&
          (!selected || static_cast<std::uint32_t>(cycleItems_[*selected].number) == cycleWindowsFocusedWindowID_))
        success = selected.has_value();
      else success = executeCycleWindows(true, false);
      if (success && prefs_.FlagHotCornerCycleWindowMouseCursorAutoMove()) {
        runningHotCornerCycleWindows_ = false;
        visit_.running = false;
        moveMouseOntoCycleWindow();
        if (stripVisible()) closeCycleWindowsWithFadeOut();
        endAction();
      } else {
        backToCorner(view.isSpaceChange(), success);
      }
      offCornerLeftDown_ = false;
      break;
    }
    case EventType::RightMouseDown:
      if (inBackground && view.isSpaceChange()) {
        if (offCornerLeftDown_) {
          offCornerLeftDown_ = false;
          magnifyCycleWindowsSelection(false);
        }
        break;
      }
      if (offCornerLeftDown_) {
        offCornerLeftDown_ = false;
        magnifyCycleWindowsSelection(false);
        if (inBackground) view.setIsRightMouseDown(true);
        break;
      }
      if (inBackground) {
        const auto selected = cycleWindowsSelection();
        if (!selected || (cycleWindowsFocusedWindowID_ != 0 &&
                          static_cast<std::uint32_t>(cycleItems_[*selected].number) == cycleWindowsFocusedWindowID_))
          view.setShouldClose(true);
        else updateCycleWindowsActiveStatus(true, true);
        view.setIsRightMouseDown(true);
      } else {
        updateCycleWindowsActiveStatus(true, true);
        if (!view.isSpaceChange()) view.setIsRightMouseDown(true);
      }
      offCornerRightDown_ = true;
      offCornerRightAt_ = at;
      break;
    case EventType::RightMouseUp:
      if (inStrip) {
        if (view.isSpaceChange() && view.mouseOnCorner()) {
          closeCycleWindowsPanel();
          visit_.action = kActionSwitchSpace;
          payCycleWindowsCallback();
          host_.setBadgesAlpha(1.0);
          offCornerRightDown_ = false;
        }
        if (offCornerRightDown_) {
          executeCycleWindows(false, false);
          offCornerRightDown_ = false;
          updateCycleWindowsActiveStatus(false, true);
        }
      } else if (view.isSpaceChange()) {
        if (view.mouseOnCorner()) {
          closeCycleWindowsPanel();
          visit_.action = kActionSwitchSpace;
          payCycleWindowsCallback();
          host_.setBadgesAlpha(1.0);
        }
      } else if (offCornerRightDown_) {
        if (view.shouldClose()) {
          closeCycleWindowsPanel();
          visit_.action = kActionCycleWindows;
        } else if (cornerContains(
                       Rect{0, 0, host_.cornerArea()->frame().size.width, host_.cornerArea()->frame().size.height},
                       e.locationInWindow)) {
          executeCycleWindows(false, false);
        }
      }
      if (stripVisible()) strip_->view().setIsRightMouseDown(false);
      offCornerRightDown_ = false;
      break;
    default: break;
  }
  if (inBackground) return std::nullopt;
  return e;
}

std::optional<Event> CornerStrip::cycleWindowsLocalScroll(const Event& e) {
  if (!runningHotCornerCycleWindows_ || visit_.action != kActionKeptCycleWindows) return e;
  if (eventInStrip(e)) {
    const Rect v = strip_->visibleRect(), d = strip_->documentFrame();
    const bool shift = (platform::events().currentModifierFlags() & platform::kModifierShift) != 0;
    if (!(v == d) && !offCornerLeftDown_ && !shift) {
      // A longer strip scrolls under the wheel as a list does.
      const double delta = e.hasPreciseScrollingDeltas ? e.scrollingDeltaY : e.scrollingDeltaY * 10;
      animateCycleWindowsScroll(strip_->scrollOffset() - delta, 0);
      updateCycleWindowsEdgeImage();
      model_.cycleWindowsDate = platform::runtime().wallClock();
      return std::nullopt;
    }
    if (e.momentumPhase == platform::kEventPhaseNone || e.momentumPhase == platform::kEventPhaseBegan)
      cycleWindowsScrollWheel(e);
    return std::nullopt;
  }
  if (eventInBackground(e)) {
    if (cornerContains(Rect{0, 0, host_.cornerArea()->frame().size.width, host_.cornerArea()->frame().size.height},
                       e.locationInWindow))
      cycleWindowsScrollWheel(e);
    return std::nullopt;
  }
  return e;
}

}  // namespace hot_corners
