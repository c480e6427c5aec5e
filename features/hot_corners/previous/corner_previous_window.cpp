// The window-list corner: its previous-window tooltip, the stepping through the previous windows,
// the image refresh, the switch from the corner and the tooltip's return after a switch. The
// candidates and the switch are the window list's; the corner keeps each candidate's picture and
// icons while its tooltip shows.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/previous/corner_tooltip.h"
#include "features/hot_corners/previous/corner_tooltip_panels.h"
#include "features/window_list/previous/previous_window.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"
#include "ui/drawn_region.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Rect;

constexpr double kTooltipStepQuiet = 0.5;
constexpr double kHandOverTick = 0.025, kHandOverFirstAfterSpaceSwitch = 0.16;
constexpr int kHandOverGiveUp = 249;
// A window Stage Manager is still moving into place is looked at this often, at most this long.
constexpr int kSettleAttempts = 10;
constexpr double kSettleLongest = 0.25, kSettleSlice = 0.02;
constexpr std::uint32_t kAllButtons = ~0u;
constexpr std::uint32_t kTooltipRightButton = 1u << platform::kMouseButtonRight;

// The after-switch arrow: 1 down, -1 up, 0 up and down (16 points, template black).
QImage tooltipArrowImage(int direction) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2.0);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(255, 255, 255, 230), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  auto chevron = [&p](double y, bool down) {
    const double d = down ? 3 : -3;
    QPainterPath path;
    path.moveTo(4, y - d / 2);
    path.lineTo(8, y + d / 2);
    path.lineTo(12, y - d / 2);
    p.drawPath(path);
  };
  if (direction > 0) {
    p.drawLine(QPointF(8, 3), QPointF(8, 12));
    chevron(11, true);
  } else if (direction < 0) {
    p.drawLine(QPointF(8, 4), QPointF(8, 13));
    chevron(5, false);
  } else {
    chevron(5, false);
    chevron(11, true);
  }
  return image;
}

QImage tooltipIconImage(const QImage& icon, double side) {
  if (icon.isNull() || side <= 0) return {};
  const int px = ui::toPixel(side * 2);
  QImage out = icon.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  out.setDevicePixelRatio(2.0);
  return out;
}

QRectF tooltipWindowRect(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

}  // namespace

core::OwnWindow* HotCornerController::hotCornerPreviousWindowPanel() const {
  return tooltip_ ? &tooltip_->tooltip() : nullptr;
}

bool HotCornerController::tooltipVisible() const { return tooltip_ && tooltip_->tooltip().isVisible(); }

void HotCornerController::closePreviousWindowPanels() {
  if (!tooltip_) return;
  if (tooltip_->tooltip().isVisible()) tooltip_->tooltip().close();
  else tooltip_->closeCompanions();
}

void HotCornerController::previousWindowPanelWillClose() {
  lastPreviousWindowFlag_ = false;
  tooltipScreens_.clear();
  tooltipOnScreen_.clear();
  tooltipHeldPanels_.clear();
  tooltip_->view().resetImageAndIcon();
  tooltip_->closeCompanions();
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
  entries_.clear();
  if (auto* list = windowList()) list->setHotCornerPreviousWindowFlag(false);
}

HotCornerController::TooltipEntry* HotCornerController::selectedEntry() {
  return selection_ < entries_.size() ? &entries_[selection_] : nullptr;
}

void HotCornerController::captureEntry(TooltipEntry& e) {
  if (e.candidate.number <= 0) {
    e.noImage = true;
    return;
  }
  Rect bounds;
  bool scaled = false;
  const auto window = static_cast<platform::WindowNumber>(e.candidate.number);
  const QImage image = model_.WindowManagerGloballyEnabled()
                           ? MyMethod::windowImageInStageManger(window, &bounds, &scaled, e.child, tooltipNominal_)
                           : MyMethod::windowImage(window, &bounds, e.child, tooltipNominal_);
  if (!platform::rectIsEmpty(bounds) && bounds != e.candidate.rect) e.candidate.rect = bounds;
  QImage picture = image;
  if (!platform::windowServer().windowImagesKeptWhole()) {
    // Read from the screen, where the tooltip or another panel of ours may lie over the window: it
    // keeps the picture it has, or is cut from the screen as it showed before the tooltip mapped,
    // or shows nothing where our panel lies.
    const std::vector<Rect> covers = ownPanelAreasNow();
    if (coveredByOwnPanel(e.candidate.rect, covers)) {
      if (e.captured && !e.noImage && !e.image.isNull()) {
        qCDebug(lcHotCorners) << "previous-window picture of window" << e.candidate.number << "kept under our panels";
        return;
      }
      const bool held =
          std::find(tooltipOnScreen_.begin(), tooltipOnScreen_.end(), e.candidate.number) != tooltipOnScreen_.end();
      picture = held && !tooltipScreens_.empty()
                    ? MyMethod::cutFromScreenPictures(tooltipScreens_, e.candidate.rect, tooltipHeldPanels_)
                    : MyMethod::withoutUnseenParts(image, e.candidate.rect, covers);
    }
  }
  e.image = picture;
  e.noImage = picture.isNull() || scaled;
  e.captured = true;
}

void HotCornerController::entryContent(TooltipEntry& e, QSizeF* area, QSizeF* thumbnail) {
  const platform::Size box = tooltipBox_;
  if ((tooltipIconScale_ > 0 || e.image.isNull()) && e.icon.isNull())
    e.icon = MyMethod::applicationIconForWindow(e.candidate.path, e.candidate.pid);
  *thumbnail = QSizeF(0, 0);
  *area = ui::previousWindowSizeForWindow(QSizeF(e.candidate.rect.size.width, e.candidate.rect.size.height),
                                          QSizeF(box.width, box.height), thumbnail);
  if (tooltipIconScale_ > 0 && !e.icon.isNull()) {
    const double side =
        window_list::previousWindowIconSide(tooltipIconScale_, visit_.screen.size, box.height, area->width());
    if (e.previousIcon.isNull() || std::fabs(e.previousIconSide - side) > 0.01) {
      e.previousIcon = tooltipIconImage(e.icon, side);
      e.previousIconSide = side;
    }
  }
}

QString HotCornerController::entryTitle(const TooltipEntry& e) const {
  if (tooltip_->view().titleHeight() <= 0) return {};
  return QString::fromStdString(window_list::previousWindowTitle(e.candidate.title, e.candidate.owner));
}

void HotCornerController::showPreviousWindow(bool afterSwitch, std::uint32_t pressedButtons) {
  (void)pressedButtons;  // what is shown does not depend on them
  lastPreviousWindowFlag_ = false;
  if (!tooltip_) return;
  if (platform::rectIsEmpty(visit_.screen)) {
    closePreviousWindowPanels();
    return;
  }
  window_list::CornerListAccess* list = windowList();
  if (!list) {
    qCWarning(lcHotCorners) << "no window list: the previous-window tooltip cannot show";
    return;
  }
  const bool stepping = prefs_.FlagHotCornerWindowListSelectNextPreviousWindow();
  const std::size_t maximum = stepping ? static_cast<std::size_t>(std::max<std::int64_t>(
                                             1, prefs_.HotCornerWindowListSelectNextPreviousWindowMaximumCount()))
                                       : 1;
  list->setHotCornerPreviousWindowFlag(true);
  list->updatePreviousWindowCandidates(maximum, afterSwitch);
  if (!tooltipVisible()) {
    tooltipScreens_ = MyMethod::holdDisplayPictures();
    tooltipOnScreen_.clear();
    tooltipHeldPanels_.clear();
    if (!tooltipScreens_.empty()) {
      tooltipHeldPanels_ = ownPanelAreasNow();
      for (const platform::WindowInfo& w :
           platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
        tooltipOnScreen_.push_back(static_cast<std::int32_t>(w.number));
    }
  }
  entries_.clear();
  for (app::PreviousWindowCandidate& c : list->previousWindowCandidates()) {
    TooltipEntry e;
    e.child = c.child;
    e.candidate = std::move(c);
    entries_.push_back(std::move(e));
  }
  selection_ = entries_.empty() ? 0 : std::min(list->previousWindowSelection(), entries_.size() - 1);

  tooltipBox_ = tooltipImageBox(visit_.screen.size, prefs_.HotCornerWindowListThumbnailSizeScale());
  bool someHighResolution = false;
  for (const auto& s : platform::screens().screens())
    if (s.backingScaleFactor >= 2) someHighResolution = true;
  tooltipNominal_ = tooltipNominalSize(tooltipBox_, someHighResolution, visit_.scaleFactor);
  const double fontSize =
      prefs_.FlagHotCornerWindowListShowTitle() ? window_list::previousWindowTitleFontSize(tooltipBox_.height) : 0;
  const double titleHeight = fontSize > 0 ? window_list::previousWindowTitleHeight(fontSize) : 0;
  tooltipIconScale_ = prefs_.FlagHotCornerWindowListShowAppIcon() ? prefs_.HotCornerWindowListAppIconSize() : 0;

  ui::PreviousWindowView& view = tooltip_->view();
  view.setCornerType(visit_.corner == kCornerRightBottom || visit_.corner == kCornerRightTop ? 1 : 0);
  view.setScaleFactor(visit_.scaleFactor);
  view.setFontSize(fontSize, titleHeight);

  QSizeF area(0, 0), thumbnail(0, 0);
  QImage image, icon;
  QString title;
  Rect windowRect;
  bool noImage = true;
  if (TooltipEntry* e = selectedEntry()) {
    captureEntry(*e);
    entryContent(*e, &area, &thumbnail);
    image = e->image;
    noImage = e->noImage;
    icon = e->previousIcon;
    title = entryTitle(*e);
    windowRect = e->candidate.rect;
  }
  if (area.isEmpty()) area = QSizeF(std::min(tooltipBox_.width, tooltipBox_.height), tooltipBox_.height);
  placeTooltip({area.width(), area.height()});

  if (hotCornerSubType_ == 2) {
    tooltip_->setArrowImage(tooltipArrowImage(tooltipArrow(beforeScrollDeltaHotCorner_)));
    placeCompanions();
    if (!tooltip_->arrow().isVisible()) tooltip_->arrow().panel().orderFront();
  } else if (tooltip_->arrow().isVisible()) {
    tooltip_->arrow().close();
  }
  tooltipMaximum_ = maximum;
  updateCountAndIcons(true);
  view.initialize(thumbnail, tooltipWindowRect(windowRect), image, noImage, icon, title);
  shapeTooltip(thumbnail);
  if (!tooltip_->tooltip().isVisible()) tooltip_->tooltip().panel().orderFront();
  qCInfo(lcHotCorners) << "previous-window tooltip shows" << entries_.size() << "windows";

  if (entries_.empty()) {
    list->setHotCornerPreviousWindowFlag(false);
    return;
  }
  if (prefs_.FlagHotCornerWindowListRefreshWindowImage()) {
    if (imageTimer_) imageTimer_->invalidate();
    const double interval = prefs_.HotCornerWindowListRefreshWindowImageInterval();
    std::weak_ptr<bool> alive = alive_;
    imageTimer_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Default},
                                                    [this, alive](platform::Timer& t) {
                                                      if (const auto live = alive.lock(); live && *live)
                                                        timerPreviousWindowImage(t);
                                                    });
  }
  if (maximum >= 2) {
    visit_.push.counting = false;
    visit_.push.delta = 0;
    visit_.push.lastAt = platform::runtime().uptime();
  }
}

void HotCornerController::placeTooltip(platform::Size area) {
  const Rect frame = tooltipPanelFrame(visit_.screen, visit_.corner, area, ui::PreviousWindowView::imageMargin(),
                                       visit_.panelGap, tooltip_->view().titleHeight());
  CornerTooltipPanels::setPanelFrame(tooltip_->tooltip(), frame);
}

void HotCornerController::shapeTooltip(QSizeF thumbnail) {
  // Without a compositing manager the see-through margin around the picture shows as a thick black
  // border: only the picture with its frame line, the icon and the title strip are drawn.
  ui::cutToDrawnWithoutCompositor(tooltip_->tooltip().panel(), tooltip_->view().drawnRegion(thumbnail));
}

void HotCornerController::placeCompanions() {
  const Rect p = tooltip_->tooltip().frame();
  const double g = visit_.panelGap;
  const bool right = visit_.corner == kCornerRightBottom || visit_.corner == kCornerRightTop;
  HCOwnPanel& arrow = tooltip_->arrow();
  const platform::Size a = arrow.frame().size;
  const platform::Point ao = tooltipArrowOrigin(visit_.corner, p, a);
  arrow.panel().setFrame({ao.x, ao.y, a.width, a.height});
  HCOwnPanel& count = tooltip_->count();
  const platform::Size c = count.frame().size;
  const platform::Point co = tooltipCountOrigin(visit_.corner, p, c, g);
  CornerTooltipPanels::setPanelFrame(count, {co.x, co.y, c.width, c.height});
  HCOwnPanel& icon1 = tooltip_->icon1();
  const platform::Size i1 = icon1.frame().size;
  const platform::Point o1 = tooltipIconOrigin(right, count.frame(), i1.width, g - 1);
  icon1.panel().setFrame({o1.x, o1.y, i1.width, i1.height});
  HCOwnPanel& icon2 = tooltip_->icon2();
  const platform::Size i2 = icon2.frame().size;
  const platform::Point o2 = tooltipIconOrigin(right, icon1.frame(), i2.width, g - 4);
  icon2.panel().setFrame({o2.x, o2.y, i2.width, i2.height});
}

QImage HotCornerController::entryIcon(std::size_t index) {
  if (index >= entries_.size()) return {};
  TooltipEntry& e = entries_[index];
  if (e.icon.isNull()) e.icon = MyMethod::applicationIconForWindow(e.candidate.path, e.candidate.pid);
  return e.icon;
}

void HotCornerController::updateCountAndIcons(bool build) {
  const std::size_t n = entries_.size();
  HCOwnPanel& count = tooltip_->count();
  if (tooltipMaximum_ < 2) {
    for (HCOwnPanel* p : {&count, &tooltip_->icon1(), &tooltip_->icon2()})
      if (p->isVisible()) p->close();
    return;
  }
  if (build) {
    tooltip_->keepCountOpaque();
    ui::PreviousWindowCountView& view = tooltip_->countView();
    const Rect f = count.frame();
    CornerTooltipPanels::setPanelFrame(
        count, {f.origin.x, f.origin.y, ui::PreviousWindowCountView::countWidthForCount(static_cast<unsigned>(n)),
                ui::PreviousWindowCountView::countHeight()});
    view.setScaleFactor(visit_.scaleFactor);
    view.setRightFlag(visit_.corner == kCornerRightBottom || visit_.corner == kCornerRightTop);
    view.setIndexCount(static_cast<unsigned>(n));
    view.setHighlightEnabled(prefs_.FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions());
  } else if (!count.isVisible()) {
    return;
  }
  tooltip_->countView().setSelectionIndex(static_cast<long>(selection_));
  tooltip_->countView().setHighlightFlag(build ? false : lastPreviousWindowFlag_);
  placeCompanions();
  if (!count.isVisible()) count.panel().orderFront();
  const window_list::IconPanelPlaces next = window_list::iconPanelPlaces(selection_, n, 0, 0, 0, 0, 0);
  if (!prefs_.FlagHotCornerWindowListSelectNextPreviousWindowShowOtherAppIcon() || n < 2) {
    for (HCOwnPanel* p : {&tooltip_->icon1(), &tooltip_->icon2()})
      if (p->isVisible()) p->close();
    return;
  }
  tooltip_->setIcon1(next.icon1 ? entryIcon(*next.icon1) : QImage());
  if (!tooltip_->icon1().isVisible()) tooltip_->icon1().panel().orderFront();
  if (n >= 3) {
    tooltip_->setIcon2(next.icon2 ? entryIcon(*next.icon2) : QImage());
    if (!tooltip_->icon2().isVisible()) tooltip_->icon2().panel().orderFront();
  } else if (tooltip_->icon2().isVisible()) {
    tooltip_->icon2().close();
  }
}

void HotCornerController::selectNextPreviousWindow(bool toFirst) {
  const std::size_t n = entries_.size();
  if (n == 0 || !tooltip_) return;
  const TooltipStep step =
      stepTooltip(selection_, n, toFirst, prefs_.FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions(),
                  lastPreviousWindowFlag_);
  lastPreviousWindowFlag_ = step.mark;
  if (step.selection != selection_) {
    selection_ = step.selection;
    if (auto* list = windowList()) list->selectPreviousWindowCandidate(selection_);
    TooltipEntry& e = entries_[selection_];
    if (!e.captured) captureEntry(e);
    QSizeF area, thumbnail;
    entryContent(e, &area, &thumbnail);
    placeTooltip({area.width(), area.height()});
    ui::PreviousWindowView& view = tooltip_->view();
    view.updateThumbnailSize(thumbnail, tooltipWindowRect(e.candidate.rect));
    view.updateImage(e.image, e.noImage);
    view.updateIcon(e.previousIcon);
    shapeTooltip(thumbnail);
    if (view.titleHeight() > 0) view.updateTitle(entryTitle(e));
    if (tooltip_->arrow().isVisible()) placeCompanions();
  }
  updateCountAndIcons(false);
  previousWindowDate_ = platform::runtime().uptime();
  visit_.rightDown = false;
  qCDebug(lcHotCorners) << "previous-window tooltip selects" << selection_ << "of" << n;
}

void HotCornerController::timerPreviousWindowImage(platform::Timer& timer) {
  if (imageTimer_.get() != &timer) return;
  if (visit_.action != kActionWindowList || !backgroundVisible() || !tooltipVisible()) {
    timer.invalidate();
    imageTimer_.reset();
    return;
  }
  if (platform::runtime().uptime() - previousWindowDate_ < kTooltipStepQuiet) return;
  TooltipEntry* e = selectedEntry();
  if (!e || e->candidate.number <= 0) return;
  const Rect before = e->candidate.rect;
  const QImage previous = e->image;
  captureEntry(*e);
  qCDebug(lcHotCorners) << "previous-window picture of window" << e->candidate.number << "refreshed";
  if (e->image.isNull()) {
    e->image = previous;
    return;
  }
  ui::PreviousWindowView& view = tooltip_->view();
  if (view.titleHeight() > 0) {
    platform::PlistValue value;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(e->candidate.number),
                                                    "kCGSWindowTitle", value) == platform::CGError::Success &&
        !value.toString().empty())
      e->candidate.title = value.toString();
  }
  if (e->candidate.rect != before) {
    QSizeF area, thumbnail;
    entryContent(*e, &area, &thumbnail);
    placeTooltip({area.width(), area.height()});
    view.updateThumbnailSize(thumbnail, tooltipWindowRect(e->candidate.rect));
    view.updateIcon(e->previousIcon);
    shapeTooltip(thumbnail);
    placeCompanions();
  }
  view.updateImage(e->image, e->noImage, true);
  if (view.titleHeight() > 0) view.updateTitle(entryTitle(*e));
}

void HotCornerController::executedWindowListPreviousWindow() {
  if (!tooltipVisible()) {
    if (tooltip_) tooltip_->closeCompanions();
    return;
  }
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  const std::int32_t code = model_.changingWindowSpaces.load();
  if (model_.changingWindow.load() && (code == 3 || code == 4)) {
    tooltip_->tooltip().close();
    const std::uint64_t spaceChanges = model_.spaceChangeCount.load();
    auto count = std::make_shared<int>(0);
    std::weak_ptr<bool> alive = alive_;
    const auto tick = [this, alive, count, spaceChanges](platform::Timer& t) {
      if (const auto live = alive.lock(); live && *live) timerWindowListPreviousWindow(t, *count, spaceChanges);
    };
    if (code == 3) {
      // The space switch takes a moment before the first look.
      platform::runtime().after(kHandOverFirstAfterSpaceSwitch, [this, alive, tick] {
        const auto live = alive.lock();
        if (!live || !*live || handOverTimer_) return;
        handOverTimer_ =
            platform::runtime().scheduleTimer({kHandOverTick, true, 0.005, platform::RunLoopMode::Common}, tick);
      });
    } else {
      handOverTimer_ =
          platform::runtime().scheduleTimer({kHandOverTick, true, 0.005, platform::RunLoopMode::Common}, tick);
    }
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive] {
    const auto live = alive.lock();
    if (!live || !*live) return;
    if (visit_.action != kActionWindowList || hotCornerSubType_ != 2 || !backgroundVisible()) return;
    if (windowListWindowID_ > 0 && model_.WindowManagerGloballyEnabled()) waitForSwitchedWindow();
    showPreviousWindow(true, kAllButtons);
  });
}

void HotCornerController::waitForSwitchedWindow() {
  platform::WindowServer& server = platform::windowServer();
  // The window Stage Manager moves is the top of the switched window's movement parents.
  auto watched = static_cast<platform::WindowNumber>(windowListWindowID_);
  for (int depth = 0; depth < 16; ++depth) {
    platform::PlistValue parent;
    if (server.copyWindowProperty(watched, "kCGSMovementParent", parent) != platform::CGError::Success ||
        parent.toInt() <= 0)
      break;
    watched = static_cast<platform::WindowNumber>(parent.toInt());
  }
  const double start = platform::runtime().uptime();
  for (int attempt = 0; attempt < kSettleAttempts; ++attempt) {
    const auto info = server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, watched);
    if (!info.empty() && info.front().isOnscreen) {
      Rect now;
      server.getWindowBounds(watched, now);
      if (MyMethod::rectsNearlyEqual(info.front().bounds, now, 1, 1) ||
          !MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(watched)))
        return;
    }
    if (platform::runtime().uptime() - start > kSettleLongest) return;
    platform::runtime().runFor(kSettleSlice);
  }
}

void HotCornerController::timerWindowListPreviousWindow(platform::Timer& timer, int& count,
                                                        std::uint64_t spaceChanges) {
  const auto stop = [this, &timer] {
    timer.invalidate();
    if (handOverTimer_.get() == &timer) handOverTimer_.reset();
  };
  const bool waiting =
      visit_.action == kActionWindowList && hotCornerSubType_ == 2 && backgroundVisible() && !tooltipVisible();
  bool underWay = model_.changingWindowSpaces.load() == 3 ? model_.spaceChangeCount.load() == spaceChanges
                                                          : model_.changingWindow.load();
  if (!underWay) underWay = model_.changingWindow.load() && model_.changingWindowSpaces.load() == 3;
  if (underWay) {
    if (count > kHandOverGiveUp || !waiting) {
      stop();
      return;
    }
    ++count;
    return;
  }
  if (waiting) showPreviousWindow(true, kAllButtons);
  stop();
}

void HotCornerController::switchFromCorner(const platform::Event& event, std::optional<double> wheel, bool forget) {
  window_list::CornerListAccess* list = windowList();
  if (!list && !wheel) return;
  // The wheel switches on its first step or a change of direction; the same direction again does nothing.
  if (list && (!wheel || *wheel * beforeScrollDeltaHotCorner_ <= 0)) {
    if (!wheel) hotCornerSubType_ = 2;
    for (int i = 0; i < 10 && model_.changingWindow.load(); ++i) platform::runtime().runFor(0.05);
    if (imageTimer_) imageTimer_->invalidate();
    imageTimer_.reset();
    if (forget) {
      windowListWindowRect_ = Rect();
      windowListWindowID_ = 0;
    }
    qCInfo(lcHotCorners) << (wheel ? "switching to the previous window by the corner's wheel"
                                   : "switching to the previous window from the corner");
    list->switchToPreviousWindow(event);
    if (!wheel && prefs_.FlagHotCornerMouseCursorAutoMove()) {
      visit_.running = false;
      movePointerOntoSwitchedWindow();
      if (backgroundVisible()) closeBackgroundPanel();
      return;
    }
    visit_.rightDown = false;
    executedWindowListPreviousWindow();
  }
  beforeScrollDeltaHotCorner_ = wheel.value_or(0);
}

void HotCornerController::movePointerOntoSwitchedWindow() {
  movePointerOntoWindow(windowListWindowRect_, windowListWindowID_);
}

void HotCornerController::movePointerOntoWindow(const Rect& r, std::uint32_t windowID) {
  if (platform::rectIsEmpty(r)) return;
  const Rect on = MyMethod::windowScreenIntersectionRect(r, static_cast<std::int32_t>(windowID));
  if (platform::rectIsEmpty(on)) return;
  model_.executeMouseMove({std::round(on.origin.x + on.size.width / 2), std::round(on.origin.y + on.size.height / 2)});
}

void HotCornerController::copyTooltipChoice() {
  // The list the corner opens starts on the window the tooltip had stepped to, its last entry.
  window_list::CornerListAccess* list = windowList();
  if (!list || !lastPreviousWindowFlag_ || !list->hotCornerPreviousWindowFlag()) return;
  const auto candidates = list->previousWindowCandidates();
  const std::size_t selected = list->previousWindowSelection();
  if (selected < candidates.size() && candidates[selected].number > 0)
    list->setWindowListPreviousWindowSelectedWindowID(static_cast<std::uint32_t>(candidates[selected].number));
}

void HotCornerController::forgetClosedCornerList() {
  if (visit_.action != kActionWindowList || hotCornerSubType_ != 1 || model_.runningOpenWindowList.load()) return;
  const window_list::CornerListAccess* list = windowList();
  if (const core::OwnWindow* panel = list ? list->windowListPanel() : nullptr; panel && panel->isVisible()) return;
  hotCornerSubType_ = 0;
  visit_.leftDown = visit_.rightDown = false;
  resetCornerScroll();
}

void HotCornerController::windowListLeftMouseDown(const platform::Event& event) {
  forgetClosedCornerList();
  if (hotCornerSubType_ == 0) {
    windowListCornerAction(prefs_.TagHotCornerWindowListLeftMouseDown(), event, std::nullopt);
    return;
  }
  if (hotCornerSubType_ == 1) {
    // The release takes the list's selection; until then its picture shows magnified.
    visit_.leftDown = true;
    visit_.rightDown = false;
    if (auto* list = windowList()) list->magnifyWindowListImage(true);
    return;
  }
  if (hotCornerSubType_ == 2) {
    if (prefs_.FlagHotCornerMouseCursorAutoMove()) {
      visit_.running = false;
      movePointerOntoSwitchedWindow();
      if (backgroundVisible()) closeBackgroundPanel();
      return;
    }
    if (event.windowNumber != background_->windowNumber()) return;
    const std::int32_t code = model_.changingWindowSpaces.load();
    if (model_.changingWindow.load() && (code == 3 || code == 4) && handOverTimer_) return;
    switchFromCorner(event);
  }
}

void HotCornerController::windowListLeftMouseUp() {
  if (hotCornerSubType_ != 1 || !visit_.leftDown) return;
  visit_.leftDown = false;
  window_list::CornerListAccess* list = windowList();
  if (list && model_.runningOpenWindowList.load()) {
    const auto [rect, windowID] = list->windowListSwitchFromHotCorner();
    if (!platform::rectIsEmpty(rect) && prefs_.FlagHotCornerWindowListMoveMouseCursorSwitch()) {
      visit_.running = false;
      movePointerOntoWindow(rect, windowID);
      if (backgroundVisible()) closeBackgroundPanel();
    }
  }
  if (visit_.running) {
    hotCornerSubType_ = 0;
    resetCornerScroll();
    if (handOverTimer_) handOverTimer_->invalidate();
    handOverTimer_.reset();
  }
}

bool HotCornerController::stepOnRightPress() {
  if (!prefs_.FlagHotCornerWindowListSelectNextPreviousWindow() ||
      prefs_.TagHotCornerWindowListSelectNextPreviousWindow() != 0)
    return false;
  const std::size_t n = entries_.size();
  const bool can =
      n == 1 ? prefs_.FlagHotCornerWindowListSelectNextPreviousWindowMatchListConditions() && !lastPreviousWindowFlag_
             : n > 1 && selection_ + 1 < n;
  if (!can) return false;
  selectNextPreviousWindow(false);
  return true;
}

void HotCornerController::windowListRightMouseDown() {
  forgetClosedCornerList();
  const auto stopHandOver = [this] {
    if (handOverTimer_) handOverTimer_->invalidate();
    handOverTimer_.reset();
  };
  switch (hotCornerSubType_) {
    case 0:
      if (tooltipVisible()) {
        // A press that cannot step now is kept for its release, which closes the tooltip.
        if (!stepOnRightPress()) visit_.rightDown = true;
      } else {
        showPreviousWindow(false, kTooltipRightButton);
      }
      hotCornerSubType_ = 0;
      resetCornerScroll();
      stopHandOver();
      return;
    case 1:
      // A right press while the left is held cancels the left's switch.
      if (visit_.leftDown) {
        if (auto* list = windowList()) list->magnifyWindowListImage(false);
        visit_.leftDown = false;
      } else {
        visit_.rightDown = true;
      }
      return;
    case 2:
      if (handOverTimer_) return;
      if (!tooltipVisible()) {
        showPreviousWindow(false, kTooltipRightButton);
        visit_.rightDown = false;
      } else if (!stepOnRightPress()) {
        visit_.rightDown = true;
      }
      return;
    default: return;
  }
}

void HotCornerController::windowListRightMouseUp() {
  const auto stopHandOver = [this] {
    if (handOverTimer_) handOverTimer_->invalidate();
    handOverTimer_.reset();
  };
  switch (hotCornerSubType_) {
    case 0:
      if (visit_.rightDown) {
        closePreviousWindowPanels();
        visit_.rightDown = false;
      }
      if (tooltip_ && tooltip_->arrow().isVisible()) tooltip_->arrow().close();
      return;
    case 1:
      if (!visit_.rightDown) return;
      if (model_.runningOpenWindowList.load()) {
        closeBackgroundPanel();
        closePreviousWindowPanels();
        if (auto* list = windowList()) list->windowListHotCornerRightMouseDown();
      } else {
        hotCornerSubType_ = 0;
        resetCornerScroll();
        stopHandOver();
      }
      visit_.rightDown = false;
      return;
    case 2:
      if (!visit_.rightDown) return;
      hotCornerSubType_ = 0;
      resetCornerScroll();
      if (tooltip_ && tooltip_->arrow().isVisible()) tooltip_->arrow().close();
      if (tooltip_ && tooltip_->count().isVisible()) selectNextPreviousWindow(true);
      stopHandOver();
      visit_.rightDown = false;
      return;
    default: return;
  }
}

void HotCornerController::windowListCornerAction(std::int64_t code, const platform::Event& event,
                                                 std::optional<double> wheel) {
  switch (code) {
    case 1:
      copyTooltipChoice();
      closeBackgroundPanel();
      if (auto* list = windowList()) {
        list->openWindowListFromHotCorner(false);
        list->setWindowListPreviousWindowSelectedWindowID(0);
      }
      return;
    case 2:
      hotCornerSubType_ = 1;
      if (!model_.runningOpenWindowList.load()) copyTooltipChoice();
      if (tooltipVisible()) tooltip_->tooltip().close();
      if (model_.runningOpenWindowList.load()) return;
      if (wheel) {
        visit_.rightDown = false;
        beforeScrollDeltaHotCorner_ = 0;
      }
      if (auto* list = windowList()) {
        // The wheel's list opens already stepped by it; the click's is driven by the pointer from here.
        if (wheel) list->windowListHotCornerScrollWheel(*wheel, event.timestamp);
        else list->openWindowListFromHotCorner(true);
        list->setWindowListPreviousWindowSelectedWindowID(0);
      }
      if (!wheel) resetCornerScroll();
      return;
    case 3:
      if (wheel) hotCornerSubType_ = 2;
      switchFromCorner(event, wheel, true);
      return;
    default:
      if (!wheel) closePreviousWindowPanels();
      else if (tooltipVisible()) tooltip_->tooltip().close();
      else closeBackgroundPanel();
      return;
  }
}

void HotCornerController::windowListScrollStep(const platform::Event& event, double delta) {
  if (hotCornerSubType_ == 2) {
    switchFromCorner(event, delta, false);
    return;
  }
  windowListCornerAction(
      delta < 0 ? prefs_.TagHotCornerWindowListScrollWheelDown() : prefs_.TagHotCornerWindowListScrollWheelUp(), event,
      delta);
}

void HotCornerController::hotCornerWindowListControllerPostOpen(const Rect& rect, std::uint32_t windowID) {
  if (visit_.action != kActionWindowList || hotCornerSubType_ == 1) {
    // A switch made while the strip runs: the strip follows the new focus at once, unless a space
    // switch of the window is still under way.
    const std::int32_t code = model_.changingWindowSpaces.load();
    if (cornerStrip_.runningHotCornerCycleWindows() && !(model_.changingWindow.load() && (code == 3 || code == 4)))
      hotCornerDidChangeFrontmostFocusedWindow(false);
    return;
  }
  hotCornerSubType_ = 2;
  windowListWindowRect_ = rect;
  windowListWindowID_ = windowID;
  visit_.rightDown = false;
  executedWindowListPreviousWindow();
  beforeScrollDeltaHotCorner_ = 0;
}

}  // namespace hot_corners
