#include "features/window_list/order/opening_placement.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/model/model.h"
#include "features/window_list/gathering/lock_order.h"
#include "features/window_list/order/space_placement.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace window_list {

namespace {

// All spaces, as the window server's mask counts them.
constexpr int kAllSpacesMask = 7;
constexpr double kFavoriteProbeTimeout = 0.01;
constexpr double kFavoriteReadTimeout = 3.0;

bool matchFavorite(FavoriteWindow& f, const WindowListWindowRecord& r) {
  if (!f.element) {
    if (f.path != r.path || f.title != r.title) return false;
    f.element = r.element;
  } else {
    if (!(f.element == r.element)) return false;
    if (f.title != r.title) f.title = r.title;
  }
  if (r.pid > 0) f.pid = r.pid;
  if (r.number > 0) f.number = static_cast<std::uint32_t>(r.number);
  return true;
}

}  // namespace

PlacementResult placeAndFilter(core::Model& model, std::vector<WindowListWindowRecord>& records,
                               ListConditions& conditions, const PlacementInputs& inputs,
                               const std::shared_ptr<FavoriteWindowSlot>& favorite) {
  PlacementResult result;
  conditions.spaceSelectedTag = checkedSpaceTag(conditions.spaceSelectedTag, inputs.spaces);
  if (conditions.appSelectedTag == -2) {
    // No gathered window carried the application's name.
    conditions.appSelectedTag = 0;
    conditions.appSelectedName.clear();
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const WindowListWindowRecord& a, const WindowListWindowRecord& b) { return a.date > b.date; });

  auto& ws = platform::windowServer();
  auto& workspace = platform::workspace();
  std::map<std::int32_t, std::optional<double>> launchDates;
  const std::string ownKey = std::to_string(model.orvanPID.load());

  const core::AppList controllerExclusions = model.NotWindowListControllerAppList();
  OrderedLock dates(model.semaphore_appActivateDateDict(), ListLock::ActivationDates);
  auto& activation = model.appActivateDateDict();
  for (std::size_t i = 0; i < records.size(); ++i) {
    WindowListWindowRecord& r = records[i];
    std::vector<std::uint64_t> spaces;
    if (r.number > 0 && r.spaces != kPlaceShowDesktop)
      for (auto id : ws.copySpacesForWindows(kAllSpacesMask, {static_cast<platform::WindowNumber>(r.number)}))
        spaces.push_back(static_cast<std::uint64_t>(id));
    placeOnSpace(r, spaces, inputs.spaces, inputs.nowSpaceID, inputs.stageManager);

    std::optional<double> activated;
    if (const auto it = activation.find(std::to_string(r.pid)); it != activation.end()) activated = it->second;
    auto launch = launchDates.find(r.pid);
    if (launch == launchDates.end()) {
      const auto app = workspace.runningApplication(r.pid);
      launch = launchDates.emplace(r.pid, app ? std::optional<double>(app->launchDate) : std::nullopt).first;
    }
    const AppDate appDate = applicationDate(r, activated, launch->second, model.orvanLaunchedDate());
    r.appDate = appDate.date;
    if (appDate.ownDateMovedTo) activation[ownKey] = *appDate.ownDateMovedTo;

    if (passesListConditions(r, conditions, inputs.activePID)) result.listed.push_back(i);

    const bool placed = r.spaces == kPlaceOnScreen || r.spaces == kPlaceOffScreen || r.spaces == kPlaceMinimized;
    if (!result.favorite && placed && r.element && favorite) {
      OrderedLock fav(*favorite->lock, ListLock::FavoriteWindow);
      if (favorite->window && matchFavorite(*favorite->window, r)) result.favorite = i;
    }

    if (!inputs.musicIdentifier.empty() && r.identifier == inputs.musicIdentifier && inputs.enableController)
      result.musicControllerEnabled = !model.appListContainPath(controllerExclusions, r.path);
  }
  dates.release();

  if (favorite && !result.favorite) {
    platform::runtime().global(platform::QoS::Background, [favorite] {
      auto& ax = platform::accessibility();
      OrderedLock fav(*favorite->lock, ListLock::FavoriteWindow);
      if (!favorite->window || !favorite->window->element) return;
      const platform::AXElement element = favorite->window->element;
      ax.setMessagingTimeout(element, kFavoriteProbeTimeout);
      platform::AXValue role;
      if (ax.copyAttributeValue(element, "AXRole", role) == platform::AXError::InvalidUIElement) {
        favorite->window->element = {};
        return;
      }
      ax.setMessagingTimeout(element, kFavoriteReadTimeout);
    });
  }
  return result;
}

}  // namespace window_list
