// same_named_applications.cpp: see same_named_applications.h.
#include "features/app_tools/same_named_applications.h"

#include <QString>
#include <vector>

#include "platform/accessibility.h"
#include "platform/platform.h"

namespace app_tools {

namespace {

// The title of an application's first window, empty when it has none (or does not answer).
std::string firstWindowTitle(int pid) {
  auto& ax = platform::accessibility();
  std::vector<platform::AXElement> windows;
  if (platform::axCopyElements(ax, ax.createApplication(pid), "AXWindows", windows) != platform::AXError::Success)
    return {};
  for (const auto& w : windows) {
    std::string title;
    if (platform::axCopyString(ax, w, "AXTitle", title) == platform::AXError::Success && !title.empty()) return title;
  }
  return {};
}

}  // namespace

std::string sameNameKey(const std::string& name) { return QString::fromStdString(name).toCaseFolded().toStdString(); }

std::string nameToldApart(const std::string& name, int pid) {
  const std::string title = firstWindowTitle(pid);
  return name + (title.empty() ? " (" + std::to_string(pid) + ")" : " \u2014 " + title);
}

}  // namespace app_tools
