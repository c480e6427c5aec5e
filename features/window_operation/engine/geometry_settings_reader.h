// geometry_settings_reader.h: the one place the engine turns the settings object into the plain
// geometry settings value, read afresh at each operation so a changed padding or share takes
// effect on the next one. Main thread, like the settings object.
#pragma once

#include "features/window_operation/geometry/geometry_settings.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

inline OperationGeometrySettings operationGeometrySettings(const settings::PreferencesController& preferences) {
  return OperationGeometrySettings::fromSettingsValues(
      preferences.FlagWindowOperationPadding(), preferences.WindowOperationPadding(),
      preferences.WindowOperationLeftRightValue(), preferences.WindowOperationTopBottomValue(),
      preferences.WindowOperationThirdLeftValue(), preferences.WindowOperationThirdRightValue());
}

}  // namespace WindowOperation
