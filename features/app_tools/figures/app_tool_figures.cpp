// app_tool_figures.cpp: see app_tool_figures.h.
#include "features/app_tools/figures/app_tool_figures.h"

#include <cmath>
#include <cstdio>

#include "features/app_tools/app_tools_texts.h"

namespace app_tools {

namespace {

std::string twoDigits(long value) {
  if (value <= 0) return "00";
  char text[32];
  std::snprintf(text, sizeof text, value < 10 ? "0%ld" : "%ld", value);
  return text;
}

}  // namespace

std::string activateStringFromTimeInterval(double seconds) {
  const long hours = seconds >= 3600 ? static_cast<long>(std::floor(seconds / 3600)) : 0;
  const double rest = seconds - double(hours) * 3600;
  const long minutes = rest >= 60 ? static_cast<long>(std::floor(rest / 60)) : 0;
  return twoDigits(hours) + ":" + twoDigits(minutes);
}

std::string cpuString(double cpu) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", cpu);
  return text;
}

std::string memoryString(double kilobytes) {
  char text[64];
  // The bounds are compared in single precision, as the figures were first written.
  const float value = static_cast<float>(kilobytes);
  if (value < 1000.0f) std::snprintf(text, sizeof text, "%d KB", static_cast<int>(kilobytes));
  else if (value < 1000000.0f) std::snprintf(text, sizeof text, "%.1f MB", kilobytes / 1024);
  else std::snprintf(text, sizeof text, "%.2f GB", kilobytes / 1024 / 1024);
  return text;
}

bool inApplicationsFolder(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty() || path.size() <= folder.size() + 1) continue;
    if (path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/') return true;
  }
  return false;
}

std::vector<std::string> orderIndexes(const std::vector<int>& choices, int finderRow, int* count) {
  std::vector<std::string> out(choices.size());
  int counter = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == 0) continue;
    ++counter;
    out[i] = static_cast<int>(i) == finderRow ? "*" : std::to_string(counter);
  }
  if (count) *count = counter;
  return out;
}

const core::TextKey& rebootMessageKey(std::size_t n) {
  if (n <= 1) return texts::kRebootMessage1;
  if (n == 2) return texts::kRebootMessage2;
  if (n <= 10) return texts::kRebootMessage3;
  return texts::kRebootMessage4;
}

}  // namespace app_tools
