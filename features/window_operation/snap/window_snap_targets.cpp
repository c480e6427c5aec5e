// window_snap_targets.cpp: where a snapping drag leads: the circular move between a display's
// sides, the moves to another space or display, a preset's assist, the operation a target stands
// for, and the snap bar and the preview that show it.

#include "core/spaces/space_types.h"
#include "features/window_operation/snap/window_snap.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_catalogue.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/snap/snap_assist_preset.h"
#include "features/window_operation/snap/snap_preview_frame.h"
#include "features/window_operation/snap/snap_rules.h"
#include "features/window_operation/snap/window_snap_reads.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"
#include "settings/window_snap_assignment.h"

namespace WindowOperation {

namespace {

// The assignment that shows the snap bar for a target.
constexpr std::int32_t kSnapBarAssignment = 500;

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

}  // namespace

void WindowSnap::applyCircleStep(const SnapCircleStep& step, Point pointer) {
  core::Model& model = engine_.model();
  if (step.close) model.closeCircularMouseGestureTooltip(*step.close);
  if (step.show) model.showCircularMouseGestureTooltip(step.show->type, step.show->direction, step.show->center);
  if (step.update) model.updateCircularMouseGestureTooltip(pointer);
  if (!step.tick) return;
  // A circle must be drawn without a pause of 2 s.
  const std::uint64_t tick = ++*circleTicks_;
  std::weak_ptr<std::uint64_t> ticks = circleTicks_;
  platform::runtime().after(2.0, [this, ticks, tick] {
    const auto live = ticks.lock();
    if (!live || *live != tick || !engine_.snapState.windowOperationWindowSnapFlag) return;
    circle_.reset();
    engine_.model().closeCircularMouseGestureTooltip(1);
  });
}

void WindowSnap::startCircle(Point press) {
  circle_.start(press);
  engine_.model().closeCircularMouseGestureTooltip(0);
  ++*circleTicks_;
}

std::optional<Point> WindowSnap::circularMove(int rotation, Point pointer,
                                              const std::vector<platform::ScreenInfo>& screens) {
  const PlistDictionary r = record();
  const std::vector<ScreenRecord> list = screenListArray(screens, snapInt(r, "isSeparateSpaces") != 0, engine_.model(),
                                                         engine_.windowContext.currentDisplayOrder());
  const auto hit = snapScreenUnderPointer(snapScreenFrames(screens), pointer);
  const Rect from = hit ? screens[hit->index].frame : Rect();
  const auto n = static_cast<std::int64_t>(list.size());
  std::int64_t here = -1;
  for (std::int64_t i = 0; hit && i < n; ++i) {
    if (list[static_cast<std::size_t>(i)].screenID == static_cast<std::int32_t>(screens[hit->index].displayId))
      here = i;
  }
  // Clockwise to the next display, counterclockwise to the previous one, the current one last.
  const std::int64_t step = rotation < 0 ? 1 : -1;
  std::int64_t index = here >= 0 ? here + step : (rotation < 0 ? 0 : n - 2);
  const bool accessory = snapInt(r, "activationPolicy", -1) == 1;
  std::optional<Rect> target;
  for (std::int64_t k = 0; k < n && !target; ++k, index += step) {
    const ScreenRecord& s = list[static_cast<std::size_t>(((index % n) + n) % n)];
    if (s.spaceType == MyMethod::kSpaceTypeDesktop ||
        ((s.spaceType == MyMethod::kSpaceTypeFullScreen || s.spaceType == MyMethod::kSpaceTypeTiled) && accessory))
      target = s.screenRect;
  }
  if (!target || platform::rectIsEmpty(*target) || platform::rectIsEmpty(from) ||
      MyMethod::rectsNearlyEqual(*target, from, 1.0, 1.0)) {
    platform::uiServices().beep();
    return std::nullopt;
  }
  // The pointer keeps its relative place on the other display.
  const Rect& t = *target;
  auto place = [](double p, double fromOrigin, double fromLength, double toOrigin, double toLength) {
    const float v = std::round(static_cast<float>(toOrigin + (p - fromOrigin) / fromLength * toLength));
    return std::clamp(static_cast<double>(v), toOrigin, toOrigin + toLength);
  };
  const Point to{place(pointer.x, from.origin.x, from.size.width, t.origin.x, t.size.width),
                 place(pointer.y, from.origin.y, from.size.height, t.origin.y, t.size.height)};
  if (engine_.preferencesController().FlagWindowOperationWindowSnapCircularMoveShowTooltip()) {
    engine_.model().closeCircularMouseGestureTooltipWithMove();
  }
  // A drag event takes the dragged window along to the other display.
  platform::events().post(
      platform::Event::mouse(platform::EventType::LeftMouseDragged, MyMethod::convertPointFlipped(to), 0),
      platform::EventTapLocation::HID);
  platform::runtime().runFor(0.02);
  return platform::events().mouseLocation();
}

bool WindowSnap::moveSpace(int code, const platform::ScreenInfo& screen) {
  WindowOperationSnapState& st = engine_.snapState;
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  if (spaces.size() < 2) {
    st.windowOperationWindowSnapMoveSpaceFlag = false;
    return false;
  }
  // The current Spaces, one per display with separate Spaces (one shared otherwise); a Space shown
  // on two displays counts twice. Any other number: the window server is changing them, try later.
  const bool separate = snapInt(record(), "isSeparateSpaces") != 0;
  const std::vector<platform::SpaceId> current = platform::windowServer().copySpaces(platform::kCGSSpaceCurrent);
  std::size_t expected = separate ? platform::screens().screens().size() : 1;
  std::set<platform::SpaceId> seen;
  for (const platform::SpaceId id : current) {
    if (!seen.insert(id).second) ++expected;
  }
  if (current.size() != expected) return false;
  std::int64_t now = 0;
  if (!separate && !current.empty()) now = static_cast<std::int64_t>(current.front());
  std::vector<SnapDesktop> desktops;
  for (const auto& space : spaces) {
    const bool here = !separate || space.displayID == static_cast<std::int32_t>(screen.displayId);
    if (separate && here && space.currentSpace && now == 0) now = space.id64;
    if (space.type == MyMethod::kSpaceTypeDesktop && here)
      desktops.push_back(SnapDesktop{space.id64, space.spaceIndex});
  }
  const SnapSpaceMove move =
      snapSpaceMove(desktops, now, code, engine_.preferencesController().FlagWindowOperationWindowSnapMoveSpaceCycle());
  if (move.kind == SnapSpaceMove::kKeepArmed) return false;
  st.windowOperationWindowSnapMoveSpaceFlag = false;
  if (move.kind == SnapSpaceMove::kDisarm) return false;
  if (MyMethod::hotKeyMoveSpace(move.desktop, move.left, move.right)) return true;
  platform::uiServices().beep();
  return false;
}

void WindowSnap::recordDisplayMove(const PlistDictionary& r) {
  if (!snapHas(r, "nowWindowScreenID")) return;
  const bool before = snapHas(r, "beforeWindowScreenID");
  const std::int64_t from = snapInt(r, before ? "beforeWindowScreenID" : "windowScreenID");
  if (from == snapInt(r, "nowWindowScreenID")) return;
  // The window went to another display: where it was there, for a move back to it.
  const Rect startFrame = recordRect(r, snapHas(r, "beforeRect") ? "beforeRect" : "rect");
  const std::string key = std::to_string(snapInt(r, "number"));
  const Rect now = windowBounds(static_cast<std::uint32_t>(snapInt(r, "number")));
  std::int64_t type = 0;
  bool manual = false;
  {
    core::SemaphoreLock lock(engine_.model().semaphore_windowRectListDict());
    const auto& list = engine_.model().windowRectListDict();
    if (const auto it = list.find(key); it != list.end()) {
      const PlistDictionary history = it->second.toDictionary();
      type = snapInt(history, "afterType");
      manual = snapInt(history, "afterManual") != 0;
      if (!manual && type != 0 && type != 5 && type != 35 && type != 45 && type != 55) {
        manual = !MyMethod::rectsNearlyEqual(recordRect(history, "afterRect"), startFrame, 1.0, 1.0);
      }
    }
  }
  PlistDictionary& moves = engine_.model().moveDisplayWindowRectListDict();
  PlistDictionary entry;
  const auto found = moves.find(key);
  if (found == moves.end()) {
    entry["pid"] = PlistValue::integer(snapInt(r, "pid"));
    entry["rect"] = rectValue(startFrame);
    entry["visibleScreenRect"] = r.at("windowVisibleScreenRect");
  } else {
    entry = found->second.toDictionary();
    if (!MyMethod::rectsNearlyEqual(recordRect(entry, "afterRect"), startFrame, 1.0, 1.0)) {
      entry["rect"] = rectValue(startFrame);
      entry["visibleScreenRect"] = r.at("windowVisibleScreenRect");
    }
  }
  const std::string id = std::to_string(from);
  entry["afterRect"] = rectValue(now);
  entry["rect" + id] = rectValue(startFrame);
  entry["screenRect" + id] = r.at("windowScreenRect");
  entry["type" + id] = PlistValue::integer(type);
  entry["manual" + id] = PlistValue::boolean(manual);
  moves[key] = PlistValue::dictionary(std::move(entry));
}

SnapAssistDecision WindowSnap::presetAssistDecision(const PlistDictionary& r,
                                                    const std::optional<PlistDictionary>& preset, int code) {
  settings::PreferencesController& prefs = engine_.preferencesController();
  SnapAssistPresetInput in;
  in.preset = preset ? &*preset : nullptr;
  for (const PlistValue& id : prefs.WindowOperationWindowSnapAssistWithPresetItemList())
    in.assistPresetIDs.push_back(id.toInt());
  in.record = &r;
  in.edgeCode = code;
  in.resizable = windowOperationWindowSnapIsResizbale(windowID());
  in.alongDisplayEdge = prefs.FlagWindowOperationWindowSnapAssistAlongDisplayEdge();
  in.marginOn = prefs.FlagWindowOperationMargin();
  in.margin = prefs.WindowOperationMargin();
  in.paddingOn = prefs.FlagWindowOperationPadding();
  in.padding = prefs.WindowOperationPadding();
  in.stageManagerFixCenter = prefs.FlagWindowOperationStageManagerMarginFixCenter();
  in.stageManagerMargin = [&prefs](const Rect& frame) { return prefs.stageManagerMargin(frame); };
  // The display list only matters to a preset that names a display.
  if (preset && snapInt(*preset, "displayNumber") > 0) {
    const auto list = screenListArray(platform::screens().screens(), snapInt(r, "isSeparateSpaces") != 0,
                                      engine_.model(), engine_.windowContext.currentDisplayOrder());
    for (const ScreenRecord& s : list) {
      in.screens.push_back(SnapAssistDisplay{s.screenID, MyMethod::convertRectFlipped(s.screenRect),
                                             MyMethod::convertRectFlipped(s.visibleScreenRect), s.spaceType});
    }
  }
  SplitAssistHooks* assist = engine_.splitAssist;
  return snapAssistPresetDecision(
      in, [assist](const Rect& frame, const Rect& fitted, const Rect& margin, double padding) {
        return assist->windowOperationAssistResizeRepositionNumberArray(frame, fitted, margin, padding);
      });
}

std::uint64_t WindowSnap::targetOperation(int code, int kind, int modifierType,
                                          std::optional<PlistDictionary>& preset) {
  preset.reset();
  if (code == 0) return 0;
  settings::PreferencesController& prefs = engine_.preferencesController();
  if (kind >= kSnapDragTop && kind <= kSnapDragRight) {
    return snapSideDragOperation(kind, code, windowOperationWindowSnapIsResizbale(windowID()));
  }
  if (kind != kSnapDragMove) return 0;
  // A target assigned the bar: the item selected on the bar decides (an operation or a preset).
  SnapAssignedOperation op;
  if (bar_ && bar_->showsFor(code, modifierType, bar_->model().screenRect()) &&
      settings::windowOperationWindowSnapResizeRepositionNumber(prefs, code, modifierType) == kSnapBarAssignment) {
    op = snapAssignedOperation(MyMethod::windowOperationResizeRepositionNumberForTag(bar_->selectedTag()), {});
  } else {
    op = snapAssignedOperation(settings::windowOperationWindowSnapResizeRepositionNumber(prefs, code, modifierType),
                               settings::windowOperationWindowSnapBarList(prefs, code, modifierType));
  }
  if (!op.preset) return op.number;
  // A preset that is gone applies nothing.
  preset = PresetStore::allItemWithID(engine_.model().windowOperationPresetDict(), *op.preset);
  return preset ? op.number : 0;
}

bool WindowSnap::updateBar(int code, int previousCode, int modifierType, const platform::ScreenInfo* screen,
                           Point pointer, const platform::Event* event) {
  settings::PreferencesController& prefs = engine_.preferencesController();
  std::optional<SnapBarPointerEvent> step;
  if (event) step = SnapBarPointerEvent{event->timestamp, event->deltaX, event->deltaY};
  const bool barTarget =
      code != 0 && screen &&
      settings::windowOperationWindowSnapResizeRepositionNumber(prefs, code, modifierType) == kSnapBarAssignment;
  if (!barTarget) {
    if (!bar_ || !bar_->isVisible()) return false;
    // Off every target but still near the bar: it stays, with nothing selected.
    if (code == 0 && bar_->inValidArea(pointer)) {
      bar_->keep();
      return bar_->follow(pointer, false, step);
    }
    bar_->fadeOut();
    return false;
  }
  if (bar_ && bar_->showsFor(code, modifierType, screen->frame)) {
    // In charge again (back from its valid area, or another item): fully opaque.
    const bool changed = bar_->follow(pointer, true, step);
    if (changed || code != previousCode) bar_->makeOpaque();
    return changed;
  }
  if (!bar_ && !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (!bar_) bar_ = std::make_unique<SnapBarPanel>();
  // The tooltip's settings as they stand now.
  updateWindowOperationWindowSnapBarTooltip();
  platform::SettingsStore& store = prefs.store();
  SnapBarShowing s;
  s.code = code;
  s.modifierType = modifierType;
  for (const PlistValue& item : settings::windowOperationWindowSnapBarList(prefs, code, modifierType))
    s.list.push_back(item.toInt());
  s.screen = screen->frame;
  s.pointer = pointer;
  s.fresh = previousCode == 0;
  s.timestamp = event ? event->timestamp : platform::runtime().uptime();
  s.cornerLength = engine_.windowSnapBarCornerLength;
  s.refreshRate = screen->refreshRate;
  const std::string layoutKey = snapBarLayoutKey(code);
  s.layoutValue = layoutKey.empty() ? 0 : static_cast<int>(store.integerForKey(layoutKey));
  s.mergeSame = store.integerForKey("FlagWindowOperationWindowSnapBarMergeSame") == 1;
  s.showsMouseBar = store.integerForKey("FlagWindowOperationWindowSnapBarShowMouseBar") == 1;
  if (std::any_of(s.list.begin(), s.list.end(), [](std::int64_t v) { return v > 10000000; })) {
    if (const platform::PlistArray* all = PresetStore::allItems(engine_.model().windowOperationPresetDict()))
      s.presets = *all;
  }
  bar_->show(s);
  return true;
}

void WindowSnap::updateWindowOperationWindowSnapBarTooltip() {
  if (!bar_) return;
  platform::SettingsStore& store = engine_.preferencesController().store();
  bar_->setTooltipEnabled(store.integerForKey("FlagWindowOperationWindowSnapBarShowTooltip") == 1,
                          store.integerForKey("FlagWindowOperationWindowSnapBarShowTooltipFitIcon") == 1,
                          store.integerForKey("FlagWindowOperationWindowSnapBarShowTooltipSplitAssistIcon") == 1);
}

void WindowSnap::updatePreview(int code, int previousCode, int kind, int modifierType,
                               const platform::ScreenInfo* screen, Point pointer) {
  const PreviewKey key{code, code ? modifierType : -1, code && screen ? screen->displayId : 0, fitState_};
  if (key == previewKey_) return;  // the same target: nothing changes
  previewKey_ = key;
  previewFrame_ = Rect();
  if (code == 0 || !screen) {
    if (preview_) preview_->fadeOut(false);
    return;
  }
  std::optional<PlistDictionary> preset;
  const std::uint64_t number = targetOperation(code, kind, modifierType, preset);
  const PlistDictionary r = record();
  const auto windowNumber = static_cast<std::uint32_t>(snapInt(r, "number"));
  SnapPreviewInput in;
  in.number = number;
  in.code = code;
  in.window = windowBounds(windowNumber);
  in.screenRect = MyMethod::convertRectFlipped(screen->frame);
  in.visibleScreenRect = MyMethod::convertRectFlipped(screen->visibleFrame);
  in.screenID = static_cast<std::int32_t>(screen->displayId);
  in.stageManagerMargin = engine_.preferencesController().stageManagerMargin(in.screenRect);
  in.resizable = windowOperationWindowSnapIsResizbale(windowNumber);
  in.slimBaseOrigin = snapDragBaseOrigin(r, in.screenID, in.visibleScreenRect);
  PlistDictionary history;
  {
    core::SemaphoreLock lock(engine_.model().semaphore_windowRectListDict());
    const auto& list = engine_.model().windowRectListDict();
    if (const auto it = list.find(std::to_string(windowNumber)); it != list.end()) history = it->second.toDictionary();
  }
  if (!history.empty()) in.restoreRecord = &history;
  CustomFrameEntry entry;
  if (number == MyMethod::kOperationCustomize || number == MyMethod::kOperationPresetRequest) {
    previewEntryInput(in, r, preset, entry);
  }
  const SnapFit fit = snapFit(number, *screen);
  in.fitted = fit.rect;
  std::vector<AssistPlacedWindow> placedByAssist;
  const SplitAssistState assist = engine_.splitAssistState(placedByAssist);
  const SnapPreview preview = snapPreviewFrame(in, operationTargetSettings(engine_.preferencesController()), assist);
  // Side drags maximise along the side: no assist follows.
  const int assistType = kind == kSnapDragMove ? previewAssistType(in, preview, preset) : 0;
  // The bar's tooltip names the operation or preset its selected item stands for.
  if (bar_ && bar_->showsFor(code, modifierType, screen->frame)) {
    QString title;
    if (preset) {
      title = QString::fromStdString((*preset)["title"].toString());
    } else if (number != 0) {
      title = QString::fromStdString(
          MyMethod::windowOperationTitleForResizeRepositionNumber(static_cast<std::int64_t>(number)));
    }
    bar_->setTooltip(title, fit.mask, assistType);
  }
  previewFrame_ = preview.frame;
  qCDebug(lcWindowOperation) << "the snap previews operation" << number << "for target" << code << "at"
                             << preview.frame.origin.x << preview.frame.origin.y << preview.frame.size.width
                             << preview.frame.size.height;
  if (platform::rectIsEmpty(preview.frame)) {
    if (preview_) preview_->fadeOut(false);
    return;
  }
  // Panels are widgets: without a widget application (a command-line use) nothing is shown.
  if (!preview_ && !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!preview_) preview_ = std::make_unique<SnapPreviewPanel>();
  SnapPreviewPanel::Target t;
  t.end = MyMethod::convertRectFlipped(preview.frame);
  t.window = MyMethod::convertRectFlipped(in.window);
  const Rect& f = screen->frame;
  const Rect& v = screen->visibleFrame;
  t.area = Rect(f.origin.x, f.origin.y, f.size.width, v.origin.y + v.size.height - f.origin.y);
  t.pointer = pointer;
  t.code = code;
  t.previousCode = previousCode;
  t.type = preview.type;
  t.fitMask = fit.mask;
  t.assistType = assistType;
  t.margin = MyMethod::convertRectFlipped(preview.margin);
  t.resizable = in.resizable;
  // The label names a preset by its own title, every other operation by the catalogue's.
  if (preset) {
    t.label = QString::fromStdString((*preset)["title"].toString());
  } else if (kind == kSnapDragMove) {
    t.label = QString::fromStdString(
        MyMethod::windowOperationTitleForResizeRepositionNumber(static_cast<std::int64_t>(number)));
  }
  t.startAtEnd = kind != kSnapDragMove;
  t.refreshRate = screen->refreshRate;
  preview_->show(t);
}

}  // namespace WindowOperation
