// The stage switch panel of StageManagerController: opening it beside the strip, bringing the strip
// out, the marker, the pointer and the badges following the selection, the keys, switching and
// the fade-out.
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/controls/stage/stage_geometry.h"
#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/stage/stage_panels.h"
#include "platform/dock.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"

namespace controls {

using MyMethod::SideStageRecord;
using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

namespace {

constexpr platform::ModifierFlags kStageModifiers =
    platform::kModifierShift | platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;

Rect stageMainScreenFrame() {
  const auto main = platform::screens().mainScreen();
  return main ? main->frame : Rect();
}

// The window server's screen rectangle of a window (top-left), empty when it has none.
Rect stageWindowScreenRect(std::uint32_t number) {
  Rect r;
  if (number == 0 || platform::windowServer().getScreenRectForWindow(static_cast<platform::WindowNumber>(number), r) !=
                         platform::CGError::Success)
    return Rect();
  return r;
}

bool stageRectInside(const Rect& inner, const Rect& outer) {
  return !platform::rectIsEmpty(inner) && platform::rectContainsRect(outer, inner);
}

}  // namespace

std::vector<SideStageRecord> StageManagerController::readStrip() const {
  return MyMethod::windowManagerStageArray(switchStagePanelView()->screenInvertRect);
}

std::vector<SideStageRecord> StageManagerController::waitForStrip(std::vector<SideStageRecord> list, bool,
                                                                  const std::function<void()>& beforeWait) {
  const Rect screen = stageMainScreenFrame();
  if (list.empty() || platform::rectIsEmpty(list.front().rect) || stageStripInPlace(list.front().rect, screen))
    return list;
  beforeWait();
  platform::runtime().runFor(0.02);
  for (int read = 1; read <= 5; ++read) {
    list = readStrip();
    if (!list.empty() && (platform::rectIsEmpty(list.front().rect) || stageStripInPlace(list.front().rect, screen)))
      break;
    if (read < 5) platform::runtime().runFor(0.02);
  }
  return list;
}

void StageManagerController::switchStage(const platform::HotKeyEvent* hotKey, app::SwitchStageSender sender) {
  using S = app::SwitchStageSender;
  if (hotKey && !hotKey->pressed) return;
  if (!panel_) return;
  if (!commandGate(hotKey)) return;
  const bool isSwitchKey = hotKey && hotKey->identifier == "Zentile.hotkey.stageManagerSwitchStage";

  if (model_.runningStageManagerSwitchStage) {
    if (panelVisible() && hotKey) {
      if (isSwitchKey && panelKey() && keyDownMonitor_) {
        const auto combo = platform::hotKeys().hotKeyWithIdentifier(hotKey->identifier);
        hotKeys_.setAside(hotKey->identifier);
        platform::HotKey made{hotKey->identifier, combo.value_or(hotKey->combo), nullptr};
        if (const auto event = settings::PreferencesController::eventFromHotKey(&made))
          if (!switchStageKeyDown(*event)) platform::uiServices().beep();
        return;
      }
      if (!stages_.empty()) {
        const std::size_t s = selection_.value_or(0);
        const std::size_t next = s + 1 < stages_.size() ? s + 1 : 0;
        if (next != s) setSelectionIndex(next);
      }
      return;
    }
    if (panelVisible()) return;
    model_.runningStageManagerSwitchStage = false;  // stale
  }

  const auto screens = platform::screens().screens();
  if (!MyMethod::spacesSettled(screens.size(), MyMethod::isSeparateSpaces()) || MyMethod::isMissionControlDesktop()) {
    platform::uiServices().beep();
    return;
  }
  if (panelVisible()) {
    panel_->close();
    platform::runtime().runFor(0.01);
  }
  model_.runningStageManagerSwitchStage = true;
  if (switchStageTimer_) switchStageTimer_->invalidate();
  switchStageTimer_.reset();
  stopAddTimer();

  SMPanelView* view = panel_->view();
  int type = -1;
  if (sender == S::Controller) type = 0;
  else if (sender == S::DoublePress) type = 3;
  else if (sender == S::HotKey && isSwitchKey)
    type = hotKey->combo.modifiers != 0 && !preferences_.FlagStageManagerSwitchStageKeep() ? 1 : 2;
  view->type = type;
  if (type == -1) {
    model_.runningStageManagerSwitchStage = false;
    return;
  }
  stopFade();
  view->rightFlag = platform::dock().orientation() == platform::DockOrientation::Left;
  view->mousePoint = platform::events().pointerLocation();
  view->screenRect = stageMainScreenFrame();
  view->screenInvertRect = screens.size() >= 2 ? MyMethod::convertRectFlipped(view->screenRect) : Rect();

  std::vector<SideStageRecord> list = waitForStrip(readStrip(), view->rightFlag, [this] {
    panel_->setAlphaValue(0);
    panel_->setOrigin(stageMainScreenFrame().origin);
    panel_->makeKeyAndOrderFront();
    keyTakeBack_.forget();
  });
  if (list.empty()) {
    model_.runningStageManagerSwitchStage = false;
    if (panelVisible()) panel_->close();
    platform::uiServices().beep();
    return;
  }
  runningSwitchStage_ = true;
  stages_ = std::move(list);
  selection_ = 0;

  const auto show = [this] {
    subSwitchStage2();
    subSwitchStage1();
  };
  if (type == 2) {
    hotKeys_.setAside(hotKey->identifier);
    show();
  } else if (type == 1) {
    if (platform::events().currentModifierFlags() & kStageModifiers) {
      hotKeys_.setAside(hotKey->identifier);
      show();
    } else {
      // Already let go: switch to the first entry without showing anything.
      runningSwitchStage_ = false;
      executeSwitchStage(true, false, -1, false);
      return;
    }
  } else {
    show();
  }
  runningSwitchStage_ = false;
}

void StageManagerController::postPointer(Point topLeft) {
  platform::events().post(Event::mouse(EventType::MouseMoved, topLeft, platform::kMouseButtonLeft));
}

void StageManagerController::revealMoves(const SideStageRecord& entry, bool alwaysViaMiddle) {
  SMPanelView* view = panel_->view();
  const Rect& screen = view->screenRect;
  const double y = platform::rectIsEmpty(entry.rect) ? stageEntryMiddleY(screen) : stageEntryMiddleY(entry.rect);
  const Point target = MyMethod::convertPointFlipped(Point{stageRevealEdgeX(screen, view->rightFlag), y});
  bool viaMiddle = alwaysViaMiddle;
  if (!viaMiddle) {
    // A pointer resting on a screen's side edge would not push: it goes through the middle first.
    const Point at = MyMethod::convertPointFlipped(view->mousePoint);
    for (const auto& s : platform::screens().screens()) {
      const Rect& f = s.frame;
      const bool inHeight = at.y >= f.origin.y && at.y <= f.origin.y + f.size.height;
      const bool nearEdge = std::abs(at.x - f.origin.x) <= 1 || std::abs(at.x - (f.origin.x + f.size.width)) <= 1;
      if (inHeight && nearEdge) viaMiddle = true;
    }
  }
  if (viaMiddle) postPointer(Point{stageRound(screen.origin.x + screen.size.width / 2), target.y});
  view->setMovePoint(target);
  postPointer(target);
}

bool StageManagerController::stripShowing(std::uint32_t frontWindow) const {
  if (frontWindow == 0) return false;
  return stageRectInside(stageWindowScreenRect(frontWindow), MyMethod::convertRectFlipped(panel_->view()->screenRect));
}

void StageManagerController::startRevealTimer(std::uint32_t number) {
  if (switchStageTimer_) switchStageTimer_->invalidate();
  reveal_ = std::make_shared<RevealInfo>();
  reveal_->number = number;
  platform::TimerOptions o;
  o.interval = 0.05;
  o.repeats = true;
  o.tolerance = 0.005;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<int> alive = alive_;
  switchStageTimer_ = platform::runtime().scheduleTimer(o, [this, alive](platform::Timer& t) {
    if (!alive.expired()) timerSwitchStage(t);
  });
}

void StageManagerController::subSwitchStage1() {
  if (selection_ && *selection_ < stages_.size()) {
    const SideStageRecord& entry = stages_[*selection_];
    const Rect shown = stageWindowScreenRect(static_cast<std::uint32_t>(entry.frontmostWindowID));
    if (entry.frontmostWindowID != 0 && !platform::rectIsEmpty(shown) &&
        !stripShowing(static_cast<std::uint32_t>(entry.frontmostWindowID))) {
      revealMoves(entry, false);
      startRevealTimer(static_cast<std::uint32_t>(entry.frontmostWindowID));
    }
  }
  updateSwitchStagePanelOrigin();
  panel_->setAlphaValue(1);
  panel_->makeKeyAndOrderFront();
  keyTakeBack_.forget();
  if (FlagStageManagerSwitchStageShowNumber()) initializeSwitchStageNumberPanelArray();
}

void StageManagerController::subSwitchStage2() {
  platform::Events& events = platform::events();
  using platform::eventMaskBit;
  const platform::EventMask mask = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown) |
                                   eventMaskBit(EventType::FlagsChanged);
  std::weak_ptr<int> alive = alive_;
  const auto handle = [this, alive](const Event& e) {
    if (alive.expired()) return;
    if (e.type == EventType::FlagsChanged) {
      if (model_.runningStageManagerSwitchStage && panel_->view()->type == 1 && !(e.modifierFlags & kStageModifiers))
        executeSwitchStage(true, false, -1, false);
      return;
    }
    if (panelVisible()) panel_->close();
    else windowWillClose(ownPanel_.get(), app::CloseReason::SelfWindowWillClose);
  };
  if (!globalMonitor_) globalMonitor_ = events.addGlobalMonitor(mask, handle);
  if (!localMonitor_)
    localMonitor_ = events.addLocalMonitor(mask, [this, handle](const Event& e) -> std::optional<Event> {
      if (model_.runningStageManagerSwitchStage && e.windowNumber != 0 && shell_) {
        // The warp control's events, and those of windows at level 100, are not ours.
        if (warp_ && warp_->warpMouseCursorPanel() && warp_->warpMouseCursorPanel()->windowNumber() == e.windowNumber)
          return e;
        int level = 0;
        if (platform::windowServer().getWindowLevel(e.windowNumber, level) == platform::CGError::Success &&
            level == 100)
          return e;
      }
      if (!model_.runningStageManagerSwitchStage && e.type == EventType::FlagsChanged) return e;
      handle(e);
      return e;
    });
  if (!keyDownMonitor_)
    keyDownMonitor_ =
        events.addLocalMonitor(eventMaskBit(EventType::KeyDown), [this](const Event& e) -> std::optional<Event> {
          if (!model_.runningStageManagerSwitchStage || !panel_) return e;
          if (warp_ && warp_->warpMouseCursorPanel() && e.windowNumber != 0 &&
              warp_->warpMouseCursorPanel()->windowNumber() == e.windowNumber)
            return e;
          if (e.windowNumber != 0 && e.windowNumber != panel_->windowNumber()) return e;
          if (!switchStageKeyDown(e)) return e;
          if (model_.modifierFlagDoublePressArray()) model_.modifierFlagDoublePressArray()->clear();
          return std::nullopt;
        });
}

void StageManagerController::timerSwitchStage(platform::Timer& timer) {
  if (!model_.runningStageManagerSwitchStage || !reveal_) {
    timer.invalidate();
    if (switchStageTimer_.get() == &timer) switchStageTimer_.reset();
    return;
  }
  const bool showing = reveal_->number > 0 && stripShowing(reveal_->number);
  if (!showing && reveal_->count < 99) {
    ++reveal_->count;
    if (reveal_->count % 20 == 0 && selection_ && *selection_ < stages_.size()) revealMoves(stages_[*selection_], true);
    return;
  }
  if (selection_ && *selection_ < stages_.size() && !platform::rectIsEmpty(stages_[*selection_].rect)) {
    SMPanelView* view = panel_->view();
    const Point to = MyMethod::convertPointFlipped(stagePointerOnEntry(stages_[*selection_].rect, view->rightFlag));
    view->setMovePoint(to);
    postPointer(to);
  }
  timer.invalidate();
  if (switchStageTimer_.get() == &timer) switchStageTimer_.reset();
}

void StageManagerController::updateSwitchStagePanelOrigin() {
  if (!panel_ || !selection_ || *selection_ >= stages_.size()) return;
  const SideStageRecord& entry = stages_[*selection_];
  if (platform::rectIsEmpty(entry.rect)) return;
  SMPanelView* view = panel_->view();
  const Rect& screen = view->screenRect;
  double x = stagePointerOnEntry(entry.rect, view->rightFlag).x;
  if (switchStageTimer_ && switchStageTimer_->isValid()) {
    x = stageRevealEdgeX(screen, view->rightFlag);
  } else if (entry.frontmostWindowID != 0) {
    const auto front = static_cast<std::uint32_t>(entry.frontmostWindowID);
    if (!platform::rectIsEmpty(stageWindowScreenRect(front)) && !stripShowing(front)) {
      // The strip hid again.
      startRevealTimer(front);
      x = stageRevealEdgeX(screen, view->rightFlag);
    }
  }
  const Point to = MyMethod::convertPointFlipped(Point{x, stageEntryMiddleY(entry.rect)});
  view->setMovePoint(to);
  postPointer(to);
  panel_->setOrigin(stageMarkerOrigin(entry.rect, screen, view->rightFlag));
}

void StageManagerController::initializeSwitchStageNumberPanelArray() {
  const std::size_t n = stages_.size();
  while (badges_.size() < n) badges_.push_back(std::make_unique<StageNumberPanel>(long(badges_.size() + 1)));
  for (std::size_t k = n; k < badges_.size(); ++k)
    if (badges_[k]->isVisible()) badges_[k]->close();
  SMPanelView* view = panel_->view();
  for (std::size_t i = 0; i < n; ++i) {
    StageNumberPanel& badge = *badges_[i];
    badge.view()->setHighlighted(selection_ && i == *selection_, false);
    const Rect& r = stages_[i].rect;
    if (platform::rectIsEmpty(r)) {
      if (badge.isVisible()) badge.close();
      continue;
    }
    badge.setOrigin(stageBadgeOrigin(r, view->screenRect, view->rightFlag));
    if (badge.alphaValue() != 1) badge.setAlphaValue(1);
    if (!badge.isVisible()) badge.orderFront();
  }
}

void StageManagerController::updateSwitchStageNumberPanelArrayHighlighted() {
  for (std::size_t i = 0; i < stages_.size() && i < badges_.size(); ++i)
    badges_[i]->view()->setHighlighted(selection_ && i == *selection_, true);
}

void StageManagerController::setSelectionIndex(std::size_t index) {
  if (selection_ && *selection_ == index) return;
  selection_ = index;
  selectionChanged();
}

void StageManagerController::selectionChanged() {
  if (!model_.runningStageManagerSwitchStage || runningSwitchStage_ || !panelVisible()) return;
  if (FlagStageManagerSwitchStageShowNumber()) updateSwitchStageNumberPanelArrayHighlighted();
  updateSwitchStagePanelOrigin();
}

void StageManagerController::moveSelection(bool forward, bool repeat) {
  if (stages_.empty()) return;
  const std::size_t s = selection_.value_or(stages_.size());
  const std::size_t next = stageSelectionStep(stages_.size(), s, forward, repeat);
  if (selection_ && next == *selection_) updateSwitchStagePanelOrigin();
  else setSelectionIndex(next);
}

bool StageManagerController::switchStageKeyDown(const Event& event) {
  using namespace platform;
  const std::uint16_t code = event.keyCode;
  const ModifierFlags mods = event.modifierFlags & kStageModifiers;
  const bool repeat = event.isARepeat;
  const bool right = panel_ && panel_->view()->rightFlag;
  const std::string switchId = "Zentile.hotkey.stageManagerSwitchStage";

  // The switch-stage hot key, set aside (compared whole) or still registered (Shift alone added).
  bool theHotKey = false, theHotKeyBack = false;
  if (hotKeys_.isSetAside(switchId)) {
    // What was set aside is what is stored.
    const PlistValue stored = settings::storedHotKeyRecordValue(preferences_.store(), "stageManagerSwitchStageHotKey");
    if (const auto r = settings::HotKeyRecord::fromPlist(stored); r.hasKey && code == r.keyCode) {
      const ModifierFlags mask = r.modifierFlags & kStageModifiers;
      theHotKey = mods == mask;
      theHotKeyBack =
          mods == (mask | kModifierShift) && mods != mask && preferences_.FlagStageManagerSwitchStageShift();
    }
  } else if (const auto combo = hotKeys().hotKeyWithIdentifier(switchId);
             combo && preferences_.FlagStageManagerSwitchStageShift()) {
    const ModifierFlags mask = flagsFromHotKeyModifiers(combo->modifiers);
    theHotKeyBack = !(mask & kModifierShift) && mods == (mask | kModifierShift);
  }

  const auto closeOrAnswer = [&]() -> bool {
    if (!panelVisible()) return false;
    if (!repeat) panel_->close();
    return true;
  };
  if (code == kVK_Return || code == kVK_ANSI_KeypadEnter) {
    if (!repeat) executeSwitchStage(false, false, -1, false);
    return true;
  }
  if (code == kVK_Escape) return closeOrAnswer();
  if (theHotKey || code == kVK_DownArrow) {
    moveSelection(true, repeat);
    return true;
  }
  if (theHotKeyBack || code == kVK_UpArrow) {
    moveSelection(false, repeat);
    return true;
  }
  if (code == kVK_LeftArrow || code == kVK_RightArrow) {
    const bool towardsStrip = (code == kVK_LeftArrow) != right;
    if (towardsStrip) return closeOrAnswer();
    if (!repeat) executeSwitchStage(false, true, -1, false);
    return true;
  }
  if (code == kVK_Tab) {
    moveSelection(!(mods & kModifierShift), repeat);
    return true;
  }
  if (code == kVK_ANSI_Grave || code == kVK_ISO_Section) {
    moveSelection(false, repeat);
    return true;
  }
  static const std::uint16_t digits[] = {kVK_ANSI_1, kVK_ANSI_2, kVK_ANSI_3, kVK_ANSI_4, kVK_ANSI_5, kVK_ANSI_6};
  int digit = 0;
  for (int i = 0; i < 6; ++i)
    if (code == digits[i] || code == kVK_ANSI_Keypad1 + i) digit = i + 1;
  if (digit == 0) return false;
  if (!preferences_.FlagStageManagerSwitchStageSwitchNumber()) {
    if (code != kVK_ANSI_1) return false;
    moveSelection(false, repeat);
    return true;
  }
  if (!repeat)
    executeSwitchStage(false, (mods & kModifierShift) && preferences_.FlagStageManagerSwitchStageSwitchNumberShift(),
                       digit, false);
  return true;
}

void StageManagerController::executeSwitchStage(bool execute, bool add, std::int64_t index, bool move) {
  if (!panel_) return;
  const SideStageRecord* entry = nullptr;
  if (index >= 0) {
    if (index >= 1 && static_cast<std::size_t>(index) <= stages_.size())
      entry = &stages_[static_cast<std::size_t>(index - 1)];
  } else if (selection_ && *selection_ < stages_.size()) {
    entry = &stages_[*selection_];
  }
  if (!entry || !entry->element) {
    platform::uiServices().beep();
    if (execute) closeAfterSwitch(false, 0, move);
    return;
  }
  const platform::AXElement element = entry->element;
  const std::int32_t front = entry->frontmostWindowID;
  platform::Accessibility& ax = platform::accessibility();
  if (ax.performAction(element, add ? "AXAddToStage" : "AXPress") != platform::AXError::Success) {
    platform::uiServices().beep();
    if (execute) return closeAfterSwitch(false, 0, move);
    platform::runtime().runFor(0.1);
    return refreshAfterSwitch();
  }
  if (!add || execute || !preferences_.FlagStageManagerSwitchStageAddKeep())
    return closeAfterSwitch(true, static_cast<std::uint32_t>(std::max(front, 0)), move);
  // Kept open after adding: wait until the entry no longer leads with the window it had in front.
  for (int look = 1; look <= 10; ++look) {
    platform::AXValue v;
    bool leads = false;
    if (ax.copyAttributeValue(element, "AXWindowsIDs", v) == platform::AXError::Success)
      if (const auto ids = v.numbers(); ids && !ids->empty() && (*ids)[0] > 0 && (*ids)[0] == front) leads = true;
    if (!leads) break;
    if (look < 10) platform::runtime().runFor(0.02);
  }
  refreshAfterSwitch();
}

void StageManagerController::refreshAfterSwitch() {
  std::vector<SideStageRecord> list = readStrip();
  if (list.empty()) return closeAfterSwitch(false, 0, false);
  runningSwitchStage_ = true;
  const std::size_t old = selection_.value_or(0);
  stages_ = std::move(list);
  selection_ = old < stages_.size() ? old : stages_.size() - 1;
  if (FlagStageManagerSwitchStageShowNumber()) initializeSwitchStageNumberPanelArray();
  updateSwitchStagePanelOrigin();
  runningSwitchStage_ = false;
}

void StageManagerController::closeAfterSwitch(bool succeeded, std::uint32_t front, bool move) {
  model_.runningStageManagerSwitchStage = false;
  stopFade();
  if (succeeded && front != 0 && (move || preferences_.FlagStageManagerSwitchStageMoveMouseCursorSwitch())) {
    Rect bounds;
    if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(front), bounds) ==
        platform::CGError::Success) {
      bounds = MyMethod::windowUnionRect(bounds, static_cast<std::int32_t>(front));
      const Rect shown = platform::rectIntersection(bounds, MyMethod::convertRectFlipped(panel_->view()->screenRect));
      if (!platform::rectIsEmpty(shown)) {
        model_.executeMouseMove(Point{stageRound(shown.origin.x + shown.size.width / 2),
                                      stageRound(shown.origin.y + shown.size.height / 2)});
        panel_->view()->movedFlag = false;
      }
    }
  }
  if (panelVisible() && succeeded) closeSwitchStageWithFadeOut();
  else if (panelVisible()) panel_->close();
  else windowWillClose(ownPanel_.get(), app::CloseReason::SelfWindowWillClose);
}

void StageManagerController::closeSwitchStageWithFadeOut() {
  const double a = panel_->alphaValue();
  if (a < 0.1) {
    panel_->close();
    return;
  }
  SMPanelView* view = panel_->view();
  if (view->movedFlag) {
    const Point now = platform::events().pointerLocation();
    const Point moved = view->movePoint();
    if (std::abs(now.x - moved.x) < 1 && std::abs(now.y - moved.y) < 1) postPointer(view->mousePoint);
    view->movedFlag = false;
  }
  hotKeys_.registerSetAside();
  std::vector<ui::Panel*> fading{panel_.get()};
  for (auto& b : badges_) {
    if (!b->isVisible()) continue;
    if (b->alphaValue() < 0.1) {
      b->close();
      continue;
    }
    if (b->alphaValue() != a) b->setAlphaValue(a);
    fading.push_back(b.get());
  }
  // One ease-out fade of 0.25 s that starts where a panel already partly faded stands.
  const double start = MyMethod::animationProgressForValue(1 - a, MyMethod::AnimationCurve::EaseOut);
  const double began = platform::runtime().uptime();
  platform::TimerOptions o;
  o.interval = 1.0 / 60;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<int> alive = alive_;
  fade_ = platform::runtime().scheduleTimer(o, [this, alive, fading, start, began](platform::Timer&) {
    if (alive.expired()) return;
    const double progress = std::min(1.0, start + (platform::runtime().uptime() - began) / 0.25);
    const double alpha = 1 - MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress);
    for (ui::Panel* p : fading) p->setAlphaValue(alpha);
    if (progress < 1) return;
    stopFade();
    if (panelVisible()) panel_->close();
  });
}

}  // namespace controls
