#include "features/window_operation/two_window/two_window_operations.h"

#include <limits>

#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/threadsafe/thread_safe_operation.h"
#include "features/window_operation/two_window/reposition_window.h"
#include "features/window_operation/two_window/two_window_layout.h"
#include "features/window_operation/two_window/window_behind.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

namespace {

// The run loop's turn after the split assist's panel closed, so that it has left the screen.
constexpr double kAssistPanelCloseRunLoopPass = 0.01;

}  // namespace

TwoWindowOperations::TwoWindowOperations(WindowOperationController& engine, core::Model& model,
                                         settings::PreferencesController& preferences)
    : engine_(engine), model_(model), preferences_(preferences) {}

bool TwoWindowOperations::handToTweakOverlay(TweakOverlayHooks& tweak, const OperationSender& sender) {
  const auto* hotKey = std::get_if<HotKeySender>(&sender);
  if (!hotKey || !tweak.windowOperationTweakPanelIsKeyWindow()) return false;
  // The key press is made from the combination registered under the pressed hot key.
  const std::optional<platform::KeyCombo> combo = platform::hotKeys().hotKeyWithIdentifier(hotKey->identifier);
  if (!combo || !combo->isValid()) return false;
  const platform::HotKey made{hotKey->identifier, *combo, {}, false};
  const std::optional<platform::Event> event = settings::PreferencesController::eventFromHotKey(&made);
  if (!event || !tweak.keyDownInWOTweakPanel(*event)) return false;
  // The panel used the key and stays open: the hot key keeps quiet until it closes.
  if (tweak.windowOperationTweakPanelIsVisible() && engine_.temporarilyDisableHotKey)
    engine_.temporarilyDisableHotKey(platform::HotKeyEvent{hotKey->identifier, *combo, true});
  return true;
}

void TwoWindowOperations::preResizeRepositionWindow2(const OperationSender& sender) {
  const auto beep = [] { platform::uiServices().beep(); };
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender); hotKey && !hotKey->heldDown) return;
  if (engine_.windowOperationControllerPre && !engine_.windowOperationControllerPre(sender)) return;
  if (model_.runningHotKeyCycleWindows.load()) return beep();
  if (TweakOverlayHooks* tweak = engine_.tweakOverlay; tweak && tweak->windowOperationTweakPanelIsVisible()) {
    // The open overlay takes the hot key as a key press; nothing moves.
    if (!handToTweakOverlay(*tweak, sender)) beep();
    return;
  }
  if (SplitAssistHooks* assist = engine_.splitAssist; assist && assist->windowOperationAssistPanelIsVisible()) {
    if (model_.runningWindowOperationAssist.load()) return beep();
    assist->closeWindowOperationAssistPanel();
    platform::runtime().runFor(kAssistPanelCloseRunLoopPass);
  }
  if (closeWindowOperationFitTooltip) closeWindowOperationFitTooltip();

  // The operation code and the first window.
  int code = 0;
  const auto frontmostRecord = [this] {
    std::int32_t pid = 0;
    if (const auto front = platform::workspace().frontmostApplication()) pid = front->pid;
    engine_.setWindowOperationWindowDict(windowOperationFrontmostFocusedWindowDict(pid, engine_.windowContext));
  };
  if (const auto* item = std::get_if<MenuItemSender>(&sender)) {
    code = twoWindowCodeForMenuTag(item->tag);
  } else if (const auto* hotKey = std::get_if<HotKeySender>(&sender)) {
    frontmostRecord();
    code = twoWindowCodeForHotKey(hotKey->identifier.c_str());
  } else if (const auto* number = std::get_if<NumberSender>(&sender)) {
    frontmostRecord();
    code = number->value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? -1
               : static_cast<int>(number->value);
  } else {
    return beep();
  }
  const std::optional<OperationWindowRecord> record = engine_.windowOperationWindowDict();
  if (code == 0 || !record) return beep();
  if (!isTwoWindowCode(code)) return;
  const OperationWindowRecord& w = *record;

  // The second window, the halves and whether this use swaps the pair.
  const std::optional<TwoWindowEntry> second = windowBehindFocusedWindow(
      model_, w.windowID, w.windowScreenID, w.isSeparateSpaces, w.screenListArray, isOwnTitledWindow);
  const MarginRect margin = marginRect(
      w.windowScreenRect, w.windowVisibleScreenRect, preferences_.FlagWindowOperationMargin(),
      static_cast<float>(preferences_.WindowOperationMargin()), preferences_.stageManagerMargin(w.windowScreenRect),
      preferences_.FlagWindowOperationStageManagerMarginFixCenter());
  const PlistDictionary last = engine_.resizeReposition2Window1Dict();
  engine_.setResizeReposition2Window1Dict({});
  const auto lastInt = [&last](const char* key) {
    const auto it = last.find(key);
    return it == last.end() ? std::int64_t{0} : it->second.toInt();
  };
  const Rect now = MyMethod::getWindowRefRect(w.element);
  const Rect placed = recordRect(last, "rect");
  const bool swap = !last.empty() && lastInt("pid") == w.pid && lastInt("number") == w.windowID &&
                    static_cast<std::uint64_t>(lastInt("type")) == twoWindowExpectedNumber(code, w.isResizable) &&
                    std::fabs(now.origin.x - placed.origin.x) < 1 && std::fabs(now.origin.y - placed.origin.y) < 1 &&
                    std::fabs(now.size.width - placed.size.width) < 1 &&
                    std::fabs(now.size.height - placed.size.height) < 1;

  TwoWindowLayoutInput in;
  in.code = code;
  in.swap = swap;
  in.firstRect = w.windowRect;
  in.firstResizable = w.isResizable;
  if (second) {
    in.secondRect = second->rect;
    in.secondResizable = second->isResizable;
  }
  in.visibleRect = w.windowVisibleScreenRect;
  in.margin = margin;
  in.settings = operationGeometrySettings(preferences_);
  const std::optional<TwoWindowLayout> layout = twoWindowLayout(in);
  if (!layout) return beep();

  // The requests: the engine resizes a window into its half, the move step only moves it.
  const auto resizeRequest = [&](const TwoWindowPlacement& p, const platform::AXElement& element, std::int32_t pid,
                                 std::int32_t number, bool child, bool window1) {
    ResizeRepositionRequest r;
    r.type = 5;
    r.element = element;
    r.resizeRepositionNumber = p.number;
    r.pid = pid;
    r.number = number;
    r.isSeparateSpaces = w.isSeparateSpaces;
    r.screenListArray = w.screenListArray;
    r.windowScreenRect = w.windowScreenRect;
    r.windowVisibleScreenRect = w.windowVisibleScreenRect;
    r.windowScreenID = w.windowScreenID;
    r.child = child;
    r.resizeRepositionRect = p.area;
    r.window1 = window1;
    return r;
  };
  const auto moveRequest = [&](const TwoWindowPlacement& p, const platform::AXElement& element, std::int32_t pid,
                               std::int32_t number, const Rect& rect, bool window1) {
    return RepositionRequest{element, p.number, p.origin, pid, number, w.windowScreenID, margin.rect, rect, window1};
  };
  ResizeRepositionRequest resize1 = resizeRequest(layout->first, w.element, w.pid, w.windowID, w.child, true);
  const RepositionRequest move1 = moveRequest(layout->first, w.element, w.pid, w.windowID, w.windowRect, true);
  ResizeRepositionRequest resize2;
  RepositionRequest move2;
  if (second) {
    resize2 = resizeRequest(*layout->second, second->element, second->pid, second->number, second->child, false);
    move2 = moveRequest(*layout->second, second->element, second->pid, second->number, second->rect, false);
  }
  const auto setMemo = [this](PlistDictionary d) { engine_.setResizeReposition2Window1Dict(std::move(d)); };
  const auto runFirst = [&] {
    if (layout->first.resize) {
      engine_.resizeRepositionWindow(&resize1);
    } else {
      repositionWindow(model_, move1, setMemo);
    }
  };
  const auto runSecondOnMain = [&] {
    if (layout->second->resize) {
      engine_.resizeRepositionWindow(&resize2);
    } else {
      repositionWindow(model_, move2, {});
    }
  };
  // The first window may have kept another size than its half: the second window's half follows.
  const auto refit = [&] {
    if (!layout->first.resize || !second) return;
    const PlistDictionary& memo = engine_.resizeReposition2Window1Dict();
    const auto memoInt = [&memo](const char* key) {
      const auto it = memo.find(key);
      return it == memo.end() ? std::int64_t{0} : it->second.toInt();
    };
    const Rect r1 = recordRect(memo, "rect");
    if (memo.empty() || memoInt("pid") != w.pid || memoInt("number") != w.windowID ||
        static_cast<std::uint64_t>(memoInt("type")) != layout->first.number || platform::rectIsEmpty(r1)) {
      return;
    }
    const std::optional<Rect> area = twoWindowRefitArea(*layout, code, r1.size, w.windowVisibleScreenRect);
    if (!area) return;
    if (layout->second->resize) {
      resize2.resizeRepositionRect = *area;
      engine_.resizeRepositionWindow(&resize2);
      return;
    }
    MovePositionInput m{
        layout->second->number,  second->rect, *area, w.windowVisibleScreenRect, margin.rect, false, margin.delta,
        margin.stageManagerDelta};
    if (const auto origin = resizeRepositionWindowPosition(m, in.settings, SplitAssistState{})) {
      move2.newWindowPosition = *origin;
      repositionWindow(model_, move2, {});
    }
  };

  if (!second) {
    runFirst();
  } else if (second->pid == model_.orvanPID.load()) {
    // Zentile's own windows move one after the other on the main thread.
    runSecondOnMain();
    runFirst();
    refit();
  } else {
    platform::Runtime& rt = platform::runtime();
    const std::shared_ptr<platform::Semaphore> done = rt.makeSemaphore(1);
    done->wait();
    platform::AXElement application;
    bool wasOn = false;
    if (second->pid == w.pid && w.pid > 0) {
      application = platform::accessibility().createApplication(w.pid);
      wasOn = MyMethod::disableEnhancedUserInterface(application);
    }
    // The background job takes everything it needs with it and reads no settings.
    if (layout->second->resize) {
      const ThreadSafeOperationArguments args = threadSafeOperationArguments(preferences_, w.windowScreenRect);
      WindowOperationController* engine = &engine_;
      rt.global(platform::QoS::UserInteractive, [engine, request = resize2, args, done]() mutable {
        engine->resizeRepositionWindowThreadSafe(request, args);
        done->signal();
      });
    } else {
      core::Model* model = &model_;
      rt.global(platform::QoS::UserInteractive, [model, move2, done] {
        repositionWindow(*model, move2, {});
        done->signal();
      });
    }
    runFirst();
    done->wait();
    refit();
    if (wasOn) MyMethod::enableEnhancedUserInterface(application);
    done->signal();
  }

  // A first window that did not move, because it was in its place already or because it refused,
  // still counts as placed: the next use swaps the pair.
  if (engine_.resizeReposition2Window1Dict().empty()) {
    const std::uint64_t number = layout->first.number;
    engine_.setResizeReposition2Window1Dict({{"pid", PlistValue::integer(w.pid)},
                                             {"number", PlistValue::integer(w.windowID)},
                                             {"type", PlistValue::integer(static_cast<std::int64_t>(number))},
                                             {"rect", rectValue(w.windowRect)}});
  }
}

}  // namespace WindowOperation
