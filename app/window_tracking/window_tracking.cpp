// window_tracking.cpp: see window_tracking.h.
#include "app/window_tracking/window_tracking.h"

#include <algorithm>

#include "app/app_log.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace tracking {

std::optional<std::string> axString(const platform::AXElement& e, const std::string& attribute) {
  platform::AXValue v;
  if (!e || platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success)
    return std::nullopt;
  return v.string();
}

std::optional<bool> axBool(const platform::AXElement& e, const std::string& attribute) {
  platform::AXValue v;
  if (!e || platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success)
    return std::nullopt;
  return v.boolean();
}

std::vector<platform::AXElement> axWindows(const platform::AXElement& application) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(application, "AXWindows", v) != platform::AXError::Success)
    return {};
  return v.elements().value_or(std::vector<platform::AXElement>{});
}

std::uint32_t windowNumberOf(const platform::AXElement& e) {
  std::uint32_t number = 0;
  if (!e || platform::accessibility().getWindow(e, number) != platform::AXError::Success) return 0;
  return number;
}

std::string ownerName(const platform::RunningApplication& application) {
  std::string name =
      application.bundlePath.empty() ? std::string() : platform::workspace().displayNameAtPath(application.bundlePath);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? application.localizedName : name;
}

void applyServerTitle(ServerWindowFacts& facts, const std::optional<std::string>& name) {
  if (!name) {
    facts.title = kNullTitle;
    facts.titleMissing = true;
  } else if (name->empty()) {
    facts.title = kUntitled;
    facts.titleMissing = true;
  } else {
    facts.title = *name;
    facts.titleMissing = false;
  }
}

ServerWindowFacts serverWindowFacts(std::uint32_t number) {
  ServerWindowFacts facts;
  if (number == 0) return facts;
  auto& ws = platform::windowServer();
  const auto list = ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number);
  if (!list.empty()) {
    const auto& w = list.front();
    facts.listed = true;
    facts.ownerPid = w.ownerPid;
    facts.number = w.number;
    facts.layer = w.layer;
    facts.alpha = w.alpha;
    applyServerTitle(facts, w.name);
    return facts;
  }
  platform::PlistValue title;
  std::optional<std::string> name;
  if (ws.copyWindowProperty(number, "kCGSWindowTitle", title) == platform::CGError::Success &&
      title.kind() == platform::PlistValue::Kind::String)
    name = title.toString();
  applyServerTitle(facts, name);
  int level = 0;
  if (ws.getWindowLevel(number, level) == platform::CGError::Success) facts.layer = level;
  double alpha = 1.0;
  if (ws.getWindowAlpha(number, alpha) == platform::CGError::Success) facts.alpha = alpha;
  return facts;
}

void applyAXTitle(ServerWindowFacts& facts, const platform::AXElement& element) {
  const auto title = axString(element, "AXTitle");
  if (title && !title->empty()) {
    facts.title = *title;
    facts.titleMissing = false;
  }
}

bool isUtilityWindow(const platform::AXElement& window) {
  auto& ax = platform::accessibility();
  bool utility = true;
  platform::AXValue close;
  if (ax.copyAttributeValue(window, "AXCloseButton", close) == platform::AXError::Success && close.element()) {
    platform::AXValue size;
    utility = !(ax.copyAttributeValue(*close.element(), "AXSize", size) == platform::AXError::Success && size.size() &&
                size.size()->width >= 14.0);
  } else {
    const auto subrole = axString(window, "AXSubrole");
    utility = !(subrole && (*subrole == "AXStandardWindow" || *subrole == "AXDialog" || *subrole == "AXSystemDialog"));
  }
  if (utility && axBool(window, "AXFullScreen").value_or(false)) utility = false;
  return utility;
}

double uptimeOffset(core::Model& model) {
  return (platform::runtime().wallClock() - model.orvanLaunchedDate()) / 1000000.0;
}

double recordDate(core::Model& model, int pid, double launchDate) {
  std::optional<double> base;
  {
    core::SemaphoreLock lock(model.semaphore_appActivateDateDict());
    auto it = model.appActivateDateDict().find(std::to_string(pid));
    if (it != model.appActivateDateDict().end()) base = it->second;
  }
  if (!base) base = launchDate > 0 ? launchDate : model.orvanLaunchedDate();
  return *base - uptimeOffset(model);
}

std::optional<double> firstUseDate(const platform::AXElement& window, double date) {
  if (core::windowTakesFocus(window)) return date;
  return std::nullopt;
}

std::optional<std::size_t> findRecord(const std::vector<core::WindowEntry>& list, int pid, std::uint32_t number,
                                      const platform::AXElement& element) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& r = list[i];
    if (r.pid != pid) continue;
    if (number != 0 ? r.number == number : (r.number == 0 && element && r.element == element)) return i;
  }
  return std::nullopt;
}

bool addRecordOnce(core::Model& model, core::WindowEntry entry) {
  core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
  auto& list = model.mutableWindowListArray();
  if (findRecord(list, entry.pid, entry.number, entry.element)) return false;
  entry.index = ++model.windowListArrayAddIndex;
  if (entry.date) qCDebug(lcApp) << "window" << entry.number << "taken in";
  else qCDebug(lcApp) << "window" << entry.number << "taken in, unused: it takes no focus";
  list.push_back(std::move(entry));
  return true;
}

void writeElementIndex(core::Model& model, std::uint32_t number, const platform::AXElement& element, int pid) {
  if (number == 0 || !element) return;
  core::SemaphoreLock lock(model.semaphore_windowElementDict());
  model.windowElementDict()[std::to_string(number)] = core::WindowElementEntry{element, pid};
}

}  // namespace tracking

}  // namespace app
