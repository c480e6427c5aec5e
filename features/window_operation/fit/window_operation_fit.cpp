#include "features/window_operation/fit/window_operation_fit.h"

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Rect;

namespace {

// The bars' inset, larger from system 11 on as the windows' corners are rounder.
double fitTooltipInsetForSystem() { return MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 8.0 : 5.0; }

}  // namespace

WindowOperationFit::WindowOperationFit(core::Model& model, settings::PreferencesController& preferences,
                                       std::function<std::optional<FitWindowRecord>()> fitRecord)
    : model_(model),
      preferences_(preferences),
      fitRecord_(std::move(fitRecord)),
      tooltip_(fitTooltipInsetForSystem()) {}

void WindowOperationFit::followShowSetting() {
  const platform::PlistValue value = preferences_.store().object("FlagWindowOperationFitShowTooltip");
  tooltip_.setShowSetting(value.isNumber() ? static_cast<int>(value.toInt(1)) : 1);
}

Rect WindowOperationFit::resizeRepositionWindowFitRect(const FitDriverArguments& a) {
  followShowSetting();
  FitDriverInput in;
  in.number = a.number;
  in.windowNumber = a.windowID;
  in.windowScreenID = a.screenID;
  in.windowScreenRect = a.screenRect;
  in.windowVisibleScreenRect = a.visibleScreenRect;
  in.isSeparateSpaces = a.isSeparateSpaces;
  in.screenListArray = a.screenListArray;
  in.marginOn = preferences_.FlagWindowOperationMargin();
  in.margin = static_cast<float>(preferences_.WindowOperationMargin());
  in.stageManagerMargin = preferences_.stageManagerMargin(a.screenRect);
  in.settings = operationGeometrySettings(preferences_);
  in.options.showTooltip = tooltip_.showSetting() != 0;
  in.options.tooltipInset = fitTooltipInsetForSystem();
  in.options.titleBarHeight = MyMethod::windowTitleBarHeight();
  in.isOwnTitledWindow = isOwnTitledWindow;
  return WindowOperation::resizeRepositionWindowFitRect(model_, in, tooltip_.state());
}

void WindowOperationFit::showWindowOperationFitTooltip(const Rect& visibleScreenRect) {
  const std::optional<FitWindowRecord> record = fitRecord_ ? fitRecord_() : std::nullopt;
  if (!record || record->number <= 0) return;
  int level = 0;
  if (platform::windowServer().getWindowLevel(static_cast<platform::WindowNumber>(record->number), level) !=
      platform::CGError::Success) {
    level = 0;
  }
  tooltip_.show(record->rect, visibleScreenRect, level);
}

}  // namespace WindowOperation
