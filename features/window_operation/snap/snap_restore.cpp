// The drag-away restore: a window an operation placed gets its earlier size back at the first step
// of a drag that moves it, so dragging a snapped window out of its half gives the window it was.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/snap/snap_rules.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

namespace {

bool restoreRecordHas(const PlistDictionary& d, const std::string& key) { return d.find(key) != d.end(); }
std::int64_t restoreRecordInt(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}

}  // namespace

void WindowSnap::windowOperationWindowSnapRestore(const platform::ScreenInfo& screen) {
  PlistDictionary drag = record();
  const auto number = static_cast<std::int32_t>(restoreRecordInt(drag, "number"));
  const auto pid = static_cast<std::int32_t>(restoreRecordInt(drag, "pid"));
  const std::string key = std::to_string(number);
  core::Model& model = engine_.model();

  // The record: a first drag after an operation marks it and may restore; a later one drops the
  // frame the first one remembered.
  bool restore = false;
  Rect after, before, margin;
  std::int32_t beforeScreenID = 0;
  std::int64_t type = 0;
  {
    core::SemaphoreLock lock(model.semaphore_windowRectListDict());
    auto& list = model.windowRectListDict();
    const auto it = list.find(key);
    if (it == list.end()) return;
    PlistDictionary history = it->second.toDictionary();
    after = recordRect(history, "afterRect");
    if (const auto mark = history.find("snapRestore"); mark != history.end() && mark->second.toBool()) {
      history.erase("snapRect");
      history.erase("snapScreenID");
    } else {
      before = recordRect(history, "rect");
      margin = recordRect(history, "afterVisibleScreenMarginRect");
      beforeScreenID = static_cast<std::int32_t>(restoreRecordInt(history, "screenID"));
      type = restoreRecordInt(history, "type");
      history["snapRestore"] = PlistValue::boolean(true);
      restore = true;
    }
    it->second = PlistValue::dictionary(std::move(history));
  }

  // The drag's start frame, taken back by the pointer's lead only where the operation's frame
  // says the window really stood there.
  Rect d = recordRect(drag, "rect");
  Rect uncorrected;
  if (!platform::rectIsEmpty(after) && restoreRecordHas(drag, "rect0")) {
    const auto leadValue = drag.find("delta");
    const PlistDictionary delta = leadValue == drag.end() ? PlistDictionary{} : leadValue->second.toDictionary();
    const Point lead{delta.count("X") ? delta.at("X").toDouble() : 0, delta.count("Y") ? delta.at("Y").toDouble() : 0};
    Rect corrected = d;
    if (std::fabs(d.size.width - after.size.width) < 1 && std::fabs(d.size.height - after.size.height) < 1 &&
        std::fabs(d.origin.x - after.origin.x) <= std::fabs(lead.x) + 2 &&
        std::fabs(d.origin.y - after.origin.y) <= std::fabs(lead.y) + 2) {
      corrected = after;
    } else {
      uncorrected = recordRect(drag, "rect0");
      corrected = snapCorrectedStartRect(d, uncorrected, after, lead);
    }
    if (!(corrected == d)) {
      d = corrected;
      drag["rect"] = rectValue(d);
      storeRecord(drag);
      if (uncorrected == d) uncorrected = Rect();
    }
  }
  qCDebug(lcWindowOperation) << "drag-away restore of window" << number << (restore ? "looked at" : "already marked")
                             << "type" << type << "drag" << d.origin.x << d.origin.y << d.size.width << d.size.height
                             << "after" << after.origin.x << after.origin.y << after.size.width << after.size.height;
  if (!restore) return;
  settings::PreferencesController& prefs = engine_.preferencesController();
  if (prefs.FlagWindowOperationWindowSnapDisable() &&
      (platform::events().currentModifierFlags() & platform::kModifierShift)) {
    return;
  }
  if (element_.isNull()) return;
  const bool resizable = model.isResizable(element_, number);
  drag = record();
  drag["isResizable"] = PlistValue::boolean(resizable);
  storeRecord(drag);
  if (!resizable || !snapRestoreAcceptsType(type)) return;
  if (!snapRestoreWindowInPlace(type, d, uncorrected, after, margin)) {
    qCDebug(lcWindowOperation) << "window" << number << "was moved from where operation" << type
                               << "put it: no drag-away restore";
    return;
  }
  const Rect current = MyMethod::getWindowRefRect(element_);
  if (platform::rectIsEmpty(before) || platform::rectIsEmpty(current)) return;
  if (std::fabs(before.size.width - current.size.width) < 1 && std::fabs(before.size.height - current.size.height) < 1)
    return;

  const Point pressed = MyMethod::convertPointFlipped(platform::events().mouseLocation());
  const Rect screenRect = MyMethod::convertRectFlipped(screen.frame);
  const Rect visible = MyMethod::convertRectFlipped(screen.visibleFrame);
  std::optional<std::int64_t> space;
  if (restoreRecordInt(drag, "isSeparateSpaces") != 0) {
    for (const auto& s : MyMethod::managedDisplaySpacesArray()) {
      if (s.displayID == static_cast<std::int32_t>(screen.displayId) && s.currentSpace) {
        space = s.id64;
        break;
      }
    }
  }
  const platform::AXElement app = platform::accessibility().createApplication(pid);
  const bool enhanced = MyMethod::disableEnhancedUserInterface(app);
  MyMethod::WindowFrameArgumentRecord args;
  args.newWindowRect = Rect(current.origin, before.size);
  args.windowRect = current;
  args.windowScreenRect = screenRect;
  args.windowVisibleScreenRect = visible;
  const bool restored = MyMethod::restoreWindowRef(element_, args);
  qCDebug(lcWindowOperation) << "the drag-away restore gives window" << number << "the size" << before.size.width
                             << before.size.height << (restored ? "" : "(refused)");
  if (restored) {
    // The pointer stays on the window it drags.
    const Rect now = MyMethod::getWindowRefRect(element_);
    const Point pointer = MyMethod::convertPointFlipped(platform::events().mouseLocation());
    if (!platform::rectIsEmpty(now) && !MyMethod::pointInRectInclusive(now, pointer)) {
      const Point to = snapRestoreFollowPointer(pressed, pointer, current, now, visible);
      if (std::fabs(to.x - now.origin.x) >= 1 || std::fabs(to.y - now.origin.y) >= 1)
        MyMethod::setWindowRefPosition(element_, to);
    }
  }
  if (enhanced) MyMethod::enableEnhancedUserInterface(app);
  if (!restored) {
    qCInfo(lcWindowOperation) << "the drag-away restore could not give window" << number << "its earlier size";
    return;
  }
  // A manager may hold the size still while it moves the window: the release asks again.
  restoreSize_ = before.size;
  restoreSizeRetaken_ = false;
  if (space && *space != 0 && MyMethod::pointInRectInclusive(screenRect, pressed))
    MyMethod::moveWindowIntoSpace(static_cast<std::int32_t>(number), static_cast<std::uint64_t>(*space));
  // Marks for the engine's restore and for the rest of the drag.
  drag = record();
  if (restoreRecordHas(drag, "rect") && restoreRecordHas(drag, "windowScreenID")) {
    core::SemaphoreLock lock(model.semaphore_windowRectListDict());
    auto& list = model.windowRectListDict();
    if (const auto it = list.find(key); it != list.end()) {
      PlistDictionary history = it->second.toDictionary();
      history["snapRect"] = drag["rect"];
      history["snapScreenID"] = PlistValue::integer(restoreRecordInt(drag, "windowScreenID"));
      it->second = PlistValue::dictionary(std::move(history));
    }
  }
  if (restoreRecordHas(drag, "rect")) drag["beforeRect"] = drag["rect"];
  if (restoreRecordHas(drag, "windowScreenID")) drag["beforeWindowScreenID"] = drag["windowScreenID"];
  drag["rect"] = rectValue(before);
  drag["windowScreenID"] = PlistValue::integer(beforeScreenID);
  storeRecord(drag);
}

}  // namespace WindowOperation
