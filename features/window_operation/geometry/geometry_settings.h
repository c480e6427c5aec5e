// geometry_settings.h: the settings values the operation geometry depends on, as one plain value.
// The engine, its thread-safe form, the snap preview, the split assist and the mouse operations
// fill it once and pass it on, so no geometry function reads the settings object.
#pragma once

namespace WindowOperation {

struct OperationGeometrySettings {
  // Half the gap between neighbouring windows: "WindowOperationPadding" when
  // "FlagWindowOperationPadding" is on, else 0.5 (neighbours 1 point apart).
  double padding = 6.0;
  // Shares in percent, as the settings hold them (read in single precision, then widened).
  double leftRightValue = 50.0;  // left column of the grid
  double topBottomValue = 50.0;  // top row of the grid and of the row thirds
  double thirdLeftValue = static_cast<double>(33.33f);
  double thirdRightValue = static_cast<double>(33.33f);  // the middle third takes the rest of 100

  // From the settings as stored: padding flag and value, and the four shares in percent; each
  // number is narrowed to single precision as the settings are read.
  static OperationGeometrySettings fromSettingsValues(bool flagPadding, double padding, double leftRight,
                                                      double topBottom, double thirdLeft, double thirdRight) {
    OperationGeometrySettings s;
    s.padding = flagPadding ? static_cast<double>(static_cast<float>(padding)) : 0.5;
    s.leftRightValue = static_cast<float>(leftRight);
    s.topBottomValue = static_cast<float>(topBottom);
    s.thirdLeftValue = static_cast<float>(thirdLeft);
    s.thirdRightValue = static_cast<float>(thirdRight);
    return s;
  }

  // From the thread-safe entry's arguments: the padding already chosen and the shares as fractions.
  static OperationGeometrySettings fromFractions(double padding, double leftRight, double topBottom, double thirdLeft,
                                                 double thirdRight) {
    OperationGeometrySettings s;
    s.padding = padding;
    s.leftRightValue = leftRight * 100.0;
    s.topBottomValue = topBottom * 100.0;
    s.thirdLeftValue = thirdLeft * 100.0;
    s.thirdRightValue = thirdRight * 100.0;
    return s;
  }
};

}  // namespace WindowOperation
