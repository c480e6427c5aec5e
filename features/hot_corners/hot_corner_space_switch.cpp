// hot_corner_space_switch.cpp: the switch-space corner: the space badges, one per space of the
// corner's display (or of all displays), and the step, wrap or jump to another space.
#include "features/hot_corners/hot_corner_controller.h"

#include "app/window_tracking/full_screen_space.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace hot_corners {

namespace {

using platform::Point;
using platform::Rect;

constexpr double kSpaceChangeQuiet = 0.1;

}  // namespace

std::int32_t HotCornerController::pointerDisplayID() const {
  // The first screen holding the pointer, else the first one within 1 pt of it, else the main one.
  const Point p = platform::events().mouseLocation();
  const auto screens = platform::screens().screens();
  for (const auto& s : screens)
    if (cornerContains(s.frame, p)) return static_cast<std::int32_t>(s.displayId);
  for (const auto& s : screens) {
    const Rect grown{s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2, s.frame.size.height + 2};
    if (cornerContains(grown, p)) return static_cast<std::int32_t>(s.displayId);
  }
  const auto main = platform::screens().mainScreen();
  return main ? static_cast<std::int32_t>(main->displayId) : 0;
}

void HotCornerController::showSpaceIndex(double alpha, std::int64_t pressedButtons) {
  resetSpaceIndex();
  const auto records = MyMethod::managedDisplaySpacesArray();
  const auto screens = platform::screens().screens();
  const bool separate = MyMethod::isSeparateSpaces();
  std::vector<std::int64_t> current;
  if (!MyMethod::spacesSettled(screens.size(), separate, &current)) return;
  if (!visit_.displayID) {
    if (separate) visit_.displayID = static_cast<std::uint32_t>(pointerDisplayID());
    else if (const auto main = platform::screens().mainScreen()) visit_.displayID = main->displayId;
  }
  std::vector<MyMethod::ManagedSpaceRecord> badged;
  if (separate) {
    for (const auto& r : records)
      if (visit_.displayID && r.displayID == static_cast<std::int32_t>(*visit_.displayID)) badged.push_back(r);
  } else {
    badged = records;
  }
  if (badged.empty()) return;
  const std::int64_t sizeType = prefs_.HotCornerSpaceChangeSize();
  const platform::Size size = HCSpaceIndexPanelView::panelSizeForSizeType(sizeType);
  const Point origin = badgeOrigin(visit_.screen, visit_.corner, size, visit_.panelGap);
  const std::uint32_t buttons =
      pressedButtons < 0 ? platform::events().pressedMouseButtons() : static_cast<std::uint32_t>(pressedButtons);
  const bool border = prefs_.TagHotCornerSpaceChangeHolding() == 1 && (buttons & kHCRightButton) != 0;
  auto& workspace = platform::workspace();
  for (std::size_t i = 0; i < badged.size(); ++i) {
    const MyMethod::ManagedSpaceRecord& r = badged[i];
    std::unique_ptr<HCOwnPanel> panel;
    if (!recycleSpaceIndexPanels_.empty()) {
      std::unique_ptr<HCOwnPanel> first = std::move(recycleSpaceIndexPanels_.front());
      recycleSpaceIndexPanels_.erase(recycleSpaceIndexPanels_.begin());
      const Rect f = first->frame();
      if (f.size.width == size.width && f.size.height == size.height && spaceIndexViewOf(first->panel()))
        panel = std::move(first);
    }
    if (panel) {
      panel->panel().setFrame(Rect{origin.x, origin.y, size.width, size.height});
    } else {
      panel = std::make_unique<HCOwnPanel>(makeSpaceIndexPanel(origin, size, spaceChangeAppearance_), nullptr);
    }
    // A full-screen space shows the icons of its applications instead of a number.
    std::string path1, path2;
    if (r.spaceIndex < 1) {
      const std::int64_t p1 = !r.pidArray.empty() ? r.pidArray[0] : r.pid;
      const std::int64_t p2 = r.pidArray.size() > 1 ? r.pidArray[1] : 0;
      if (p1 > 0)
        if (auto a = workspace.runningApplication(static_cast<int>(p1))) path1 = a->bundlePath;
      if (!path1.empty() && p2 > 0 && p2 != p1)
        if (auto a = workspace.runningApplication(static_cast<int>(p2))) path2 = a->bundlePath;
    }
    if (auto* view = spaceIndexViewOf(panel->panel())) {
      view->initialize(sizeType, prefs_.HotCornerSpaceChangeWeight(), r.spaceIndex, path1, path2, i == 0,
                       i + 1 == badged.size(), visit_.scaleFactor);
      view->setShowBorder(border);
    }
    ui::Panel& shown = panel->panel();
    shown.setAlphaValue(alpha);
    // Each badge stays on its own space, so whichever space is current shows its own badge. Placed
    // before it shows, it is born there: one moved after would be seen on the current space first.
    shown.moveToSpace(static_cast<platform::SpaceId>(r.id64));
    shown.orderFrontRegardless();
    spaceIndexPanels_.push_back(std::move(panel));
  }
}

void HotCornerController::resetSpaceIndex() {
  if (spaceIndexPanels_.empty()) return;
  // Only the last showing's panels are kept for the next one.
  for (auto& p : recycleSpaceIndexPanels_) {
    if (p->isVisible()) p->panel().orderOut();
  }
  recycleSpaceIndexPanels_.clear();
  for (auto& p : spaceIndexPanels_) {
    if (p->isVisible()) p->panel().orderOut();
    if (auto* view = spaceIndexViewOf(p->panel())) view->resetParameters();
    recycleSpaceIndexPanels_.push_back(std::move(p));
  }
  spaceIndexPanels_.clear();
}

void HotCornerController::setBadgesAlpha(double alpha) {
  for (auto& p : spaceIndexPanels_)
    if (p->isVisible()) p->panel().setAlphaValue(alpha);
}

// ---------------------------------------------------------------- switching spaces

void HotCornerController::spaceChange(bool right, bool jump) {
  runningSpaceChange_ = true;
  bool moved = false;
  SpaceStepFacts facts;
  facts.records = MyMethod::managedDisplaySpacesArray();
  facts.separate = MyMethod::isSeparateSpaces();
  facts.settled = MyMethod::spacesSettled(platform::screens().screens().size(), facts.separate, &facts.currentIds);
  facts.pointerDisplayID = pointerDisplayID();
  facts.cycle = prefs_.FlagHotCornerSpaceChangeCycleDesktop();
  facts.jumpNumber = prefs_.TagHotCornerSpaceChangeJumpDesktopNumber();
  const SpaceStepPlan plan = planSpaceStep(spaceStep_, facts, right, jump);
  qCDebug(lcHotCorners) << "space step" << (right ? "right" : "left") << (jump ? "jump" : "") << "offers"
                        << plan.offers.size() << (facts.settled ? "settled" : "under way");
  for (const auto& record : plan.offers)
    if (subSpaceChange(&moved, record)) break;
  if (plan.forget) {
    spaceStep_.spaceChangeSpaceIndex = spaceStep_.beforeSpaceChangeSpaceIndex = -1;
  } else if (moved) {
    if (plan.indexIfMoved) spaceStep_.spaceChangeSpaceIndex = *plan.indexIfMoved;
    if (plan.beforeIfMoved) spaceStep_.beforeSpaceChangeSpaceIndex = *plan.beforeIfMoved;
  }
  spaceStep_.spaceChangeNextState = right ? 1 : -1;
  if (!moved) {
    runningSpaceChange_ = false;
    return;
  }
  // The switch animates; a scroll within that time is no new step.
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kSpaceChangeQuiet, [this, alive] {
    if (const auto live = alive.lock(); live && *live) {
      runningSpaceChange_ = false;
      qCDebug(lcHotCorners) << "space step over: the wheel steps again";
    }
  });
}

bool HotCornerController::subSpaceChange(bool* moved, const MyMethod::ManagedSpaceRecord& r) {
  switch (r.type) {
    case 0: {
      const platform::CGError result = platform::windowServer().managedDisplaySetCurrentSpace(
          r.displayIdentifier, static_cast<platform::SpaceId>(r.id64));
      if (result != platform::CGError::Success)
        qCWarning(lcHotCorners) << "the desktop" << r.spaceIndex << "could not be switched to";
      if (moved) *moved = result == platform::CGError::Success;
      return true;
    }
    case 1:
    case 4: {
      const auto bringForward = [this](const app::MinimizedWindowCandidate& window) {
        if (windowList_) windowList_->windowChange(window);
      };
      if (!app::switchToFullScreenSpace(model_, bringForward, r)) return false;
      if (moved) *moved = true;
      return true;
    }
    default:
      // The Dashboard and other kinds of space cannot be switched to from a corner.
      return false;
  }
}

}  // namespace hot_corners
