// What the preview reads beyond the operation's own geometry: the custom frame or preset entry on
// the display it goes to, and the split assist the release would bring up.
#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/engine/operation_switches.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/geometry/target_rect.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::Rect;

void WindowSnap::previewEntryInput(SnapPreviewInput& in, const PlistDictionary& r,
                                   const std::optional<PlistDictionary>& preset, CustomFrameEntry& entry) {
  settings::PreferencesController& prefs = engine_.preferencesController();
  const bool isPreset = in.number == MyMethod::kOperationPresetRequest;
  const auto pidIt = r.find("pid");
  const auto app =
      platform::workspace().runningApplication(static_cast<std::int32_t>(pidIt == r.end() ? 0 : pidIt->second.toInt()));
  if (isPreset) {
    if (!preset) return;
    entry = customFrameEntry(*preset);
  } else if (const auto list = engine_.model().WindowOperationCustomizeAppList()) {
    entry = customFrameEntryForApplication(*list, app ? app->bundlePath : std::string(),
                                           platform::workspace().homeDirectory());
  }
  if (entry.modeType < 0) return;
  // A preset naming another display that may take the window previews there.
  if (isPreset && entry.displayNumber > 0) {
    const auto idIt = r.find("isSeparateSpaces");
    const bool separate = idIt != r.end() && idIt->second.toInt() != 0;
    const std::vector<ScreenRecord> screens = screenListArray(platform::screens().screens(), separate, engine_.model(),
                                                              engine_.windowContext.currentDisplayOrder());
    const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
    if (const ScreenRecord* d = presetTargetDisplay(entry.displayNumber, &screens, in.screenID, accessory)) {
      in.screenRect = MyMethod::convertRectFlipped(d->screenRect);
      in.visibleScreenRect = MyMethod::convertRectFlipped(d->visibleScreenRect);
      in.screenID = d->screenID;
      in.stageManagerMargin = prefs.stageManagerMargin(in.screenRect);
    }
  }
  in.entry = &entry;
  in.custom.marginOn = prefs.FlagWindowOperationMargin();
  in.custom.margin = prefs.WindowOperationMargin();
  in.custom.paddingOn = prefs.FlagWindowOperationPadding();
  in.custom.padding = prefs.WindowOperationPadding();
  in.custom.stageManagerFixCenter = prefs.FlagWindowOperationStageManagerMarginFixCenter();
  in.entryBaseOrigin = snapDragBaseOrigin(r, in.screenID, in.visibleScreenRect);
}

int WindowSnap::previewAssistType(const SnapPreviewInput& in, const SnapPreview& preview,
                                  const std::optional<PlistDictionary>& preset) {
  SplitAssistHooks* assist = engine_.splitAssist;
  if (!assist || !assist->FlagWindowOperationWindowSnapAssist() || platform::rectIsEmpty(preview.frame)) return 0;
  settings::PreferencesController& prefs = engine_.preferencesController();
  const double padding = prefs.FlagWindowOperationPadding() ? prefs.WindowOperationPadding() : 0.5;
  const bool along = prefs.FlagWindowOperationWindowSnapAssistAlongDisplayEdge();
  if (in.number == MyMethod::kOperationPresetRequest) {
    // A preset listed for the assist: the areas its frame leaves free.
    const auto idIt = preset ? preset->find("presetAllID") : PlistDictionary::const_iterator();
    const std::int64_t id = preset && idIt != preset->end() ? idIt->second.toInt() : 0;
    const auto listed = prefs.WindowOperationWindowSnapAssistWithPresetItemList();
    const bool offered = id != 0 && std::any_of(listed.begin(), listed.end(),
                                                [id](const platform::PlistValue& v) { return v.toInt() == id; });
    if (!offered || platform::rectIsEmpty(preview.entryArea)) return 0;
    return snapPresetAssistType(assist->windowOperationAssistResizeRepositionNumberArray(
                                    preview.entryArea, preview.frame, preview.margin, padding),
                                in.code, along);
  }
  const auto key = windowSnapAssistSwitch(in.number);
  SnapAssistTypeInput a;
  a.number = in.number;
  a.code = in.code;
  a.frame = preview.frame;
  a.margin = preview.margin;
  a.switchOn = key && prefs.flag(*key);
  a.alongDisplayEdge = along;
  a.padding = padding;
  const std::uint64_t n = in.number;
  const std::uint64_t b = n >= 201 && n <= 299 ? n - 200 : (n >= 101 && n <= 199 ? n - 100 : n);
  const OperationTargetSettings settings = operationTargetSettings(prefs);
  if (const auto own = resizeRepositionWindowRect(b, preview.margin, settings.geometry)) a.operationFrame = *own;
  return snapAssistType(a);
}

}  // namespace WindowOperation
