// app_tool_figures.h: the texts and numbers the application tools' panels show, apart from any
// panel: the time since an application was last active, its processor and memory figures, whether
// it lies in an applications folder, the quit and launch order numbers and the restart
// confirmation's message key. Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "core/localization.h"

namespace app_tools {

// Hours and minutes of `seconds`: 3 h 5 min reads "03:05", 125 h "125:00", under a minute "00:00".
std::string activateStringFromTimeInterval(double seconds);
// "%.1f" of the processor use.
std::string cpuString(double cpu);
// Below 1000 kilobytes "999 KB", below 1,000,000 "1.0 MB" (divided by 1024), else "2.00 GB".
std::string memoryString(double kilobytes);
// Whether `path` lies inside one of `folders` (each without a trailing slash).
bool inApplicationsFolder(const std::string& path, const std::vector<std::string>& folders);

// The order numbers of rows by their choice (1 quit, -1 force quit, 0 keep; for the relaunch
// panel 1 launch, 0 not): "1", "2", ... for rows acted on, empty for rows kept; the file viewer's
// row (`finderRow`, -1 none) reads "*" when acted on but still counts. `count` receives how many
// rows are acted on.
std::vector<std::string> orderIndexes(const std::vector<int>& choices, int finderRow, int* count = nullptr);

// The confirmation's message for restarting `n` applications (1 or more): its key and whether it
// takes the number of the others as a second argument.
const core::TextKey& rebootMessageKey(std::size_t n);

}  // namespace app_tools
