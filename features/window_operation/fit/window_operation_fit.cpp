#include "features/window_operation/fit/window_operation_fit.h"

#include "core/system/system_version.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Rect;

namespace {

// The bars' inset, larger from system 11 on as the windows' corners are rounder.
double fitTooltipInsetForSystem() { return MyMethod::systemVersion() >= 1100 ? 8.0 : 5.0; }

}  // namespace

WindowOperationFit::WindowOperationFit(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences), tooltip_(fitTooltipInsetForSystem()) {}

std::optional<Rect> WindowOperationFit::fittedTarget(const FitOperationWindow& window) {
  if (!preferences_.FlagWindowOperationFit() || !isFitOperationNumber(window.number)) return std::nullopt;
  if (fitPressGetsNormalShare(record_, window.number, window.windowNumber, window.currentFrame,
                              platform::runtime().uptime())) {
    return std::nullopt;
  }
  FitDriverInput in;
  in.number = window.number;
  in.windowNumber = window.windowNumber;
  in.windowScreenID = window.screenID;
  in.windowScreenRect = window.screenRect;
  in.windowVisibleScreenRect = window.visibleScreenRect;
  in.isSeparateSpaces = window.isSeparateSpaces;
  in.screenListArray = window.screens;
  in.marginOn = preferences_.FlagWindowOperationMargin();
  in.margin = static_cast<float>(preferences_.WindowOperationMargin());
  in.stageManagerMargin = preferences_.stageManagerMargin(window.screenRect);
  in.settings = operationGeometrySettings(preferences_);
  in.options.showTooltip = tooltip_.showSetting() != 0;
  in.options.tooltipInset = fitTooltipInsetForSystem();
  in.options.titleBarHeight = MyMethod::windowTitleBarHeight();
  in.isOwnTitledWindow = isOwnTitledWindow;
  const Rect fitted = resizeRepositionWindowFitRect(model_, in, tooltip_.state());
  if (platform::rectIsEmpty(fitted)) return std::nullopt;
  return fitted;
}

void WindowOperationFit::operationFinished(bool fitted, std::uint64_t number, std::int32_t windowNumber,
                                           const Rect& after, const Rect& visibleScreenRect) {
  if (!fitted || windowNumber <= 0) {
    record_.reset();
    return;
  }
  record_ = FitWindowRecord{number, windowNumber, after, platform::runtime().uptime()};
  int level = 0;
  if (platform::windowServer().getWindowLevel(static_cast<platform::WindowNumber>(windowNumber), level) !=
      platform::CGError::Success) {
    level = 0;
  }
  tooltip_.show(after, visibleScreenRect, level);
}

}  // namespace WindowOperation
