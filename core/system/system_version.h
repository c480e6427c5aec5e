// system_version.h: the process-wide system-version code and interface metrics of MyMethod. Each
// program sets them once at start-up (startUpSystemVersionAndMetrics) before any feature runs;
// features only read them afterwards. Every version test in the code compares against the codes
// of system_version_codes.h.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/system_info.h"

namespace MyMethod {

// The code of a system version: 13 for macOS 10.13 and older, 14, 15 for 10.14 and 10.15, 1100 and
// 1200 for macOS 11 and 12, 1300 for macOS 13 and every later release.
std::int32_t systemVersionCodeFor(const platform::SystemVersion& version);

// Start-up: stores the version code and, from macOS 11 on, the macOS 11 metrics; on macOS 10.13
// and older asks `increaseContrastEnabledQuery` (the accessibility display option to increase
// contrast) and records it when on. Metrics keep their initial values on macOS 10.14 and 10.15.
void startUpSystemVersionAndMetrics(const platform::SystemVersion& version,
                                    const std::function<bool()>& increaseContrastEnabledQuery);

// The same with the running system's facts: the version from the platform's system facts and the
// option to increase contrast from its accessibility display options (read only on macOS 10.13).
void startUpSystemVersionAndMetrics();

// Restores every value of this file to what it is before start-up (for tests).
void resetSystemVersionAndMetrics();

std::int32_t systemVersion();
void setSystemVersion(std::int32_t code);

double roundedCornerRadius();
void setRoundedCornerRadius(double value);
double roundedCornerSubRadius();
void setRoundedCornerSubRadius(double value);
double roundedCornerSmallRadius();
void setRoundedCornerSmallRadius(double value);
double panelRoundedCornerRadius();
void setPanelRoundedCornerRadius(double value);
// Least distances kept between a pop-up menu placed by the programs and its display's visible frame.
double popUpMenuLocationMarginLeft();
void setPopUpMenuLocationMarginLeft(double value);
double popUpMenuLocationMarginRight();
void setPopUpMenuLocationMarginRight(double value);
double popUpMenuLocationMarginTop();
void setPopUpMenuLocationMarginTop(double value);
double popUpMenuLocationMarginBottom();
void setPopUpMenuLocationMarginBottom(double value);
double popUpMenuLocationOffsetY();
void setPopUpMenuLocationOffsetY(double value);
double windowTitleBarHeight();
void setWindowTitleBarHeight(double value);
double menuBarHeight();
void setMenuBarHeight(double value);
// The smallest width and height the window operations give a window.
double windowMinSize();
void setWindowMinSize(double value);
// The accessibility display option to increase contrast, followed only on macOS 10.13.
bool increaseContrastEnabled();
void setIncreaseContrastEnabled(bool value);

}  // namespace MyMethod
