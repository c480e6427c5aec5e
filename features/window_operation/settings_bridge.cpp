// settings_bridge.cpp: the settings application's requests to the engine, and the presets' reload.
#include "features/window_operation/settings_bridge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/services/preferences_link.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

namespace {

constexpr const char* kWindowOperationBridgeName = "ZentilePreferences.performSelectorInWindowOperationController";

bool bridgeRectIsUsable(const std::optional<platform::Rect>& r) {
  return r && std::isfinite(r->origin.x) && std::isfinite(r->origin.y) && std::isfinite(r->size.width) &&
         std::isfinite(r->size.height) && r->size.width > 0 && r->size.height > 0;
}

bool bridgeRectsOverlap(const platform::Rect& a, const platform::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::optional<platform::PlistDictionary> checkedPresetEditorPayload(const platform::PlistDictionary& payload,
                                                                    const std::vector<platform::ScreenInfo>& screens) {
  auto rectOf = [&](const char* key) -> std::optional<platform::Rect> {
    const auto it = payload.find(key);
    return it == payload.end() ? std::nullopt : rectFromValue(it->second);
  };
  const auto screenRect = rectOf("windowScreenRect");
  const auto visibleRect = rectOf("windowVisibleScreenRect");
  const auto windowRect = rectOf("windowRect");
  const auto idIt = payload.find("windowScreenID");
  if (!bridgeRectIsUsable(screenRect) || !bridgeRectIsUsable(visibleRect) || !bridgeRectIsUsable(windowRect) ||
      idIt == payload.end() || idIt->second.kind() != platform::PlistValue::Kind::Integer)
    return std::nullopt;
  const std::int64_t screenID = idIt->second.toInt();
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const platform::Rect& f = screens[i].frame;
    minX = i ? std::min(minX, f.minX()) : f.minX();
    minY = i ? std::min(minY, f.minY()) : f.minY();
    maxX = i ? std::max(maxX, f.maxX()) : f.maxX();
    maxY = i ? std::max(maxY, f.maxY()) : f.maxY();
  }
  const double allScreensWidth = maxX - minX;
  const double allScreensHeight = maxY - minY;
  for (const auto& screen : screens) {
    if (static_cast<std::int64_t>(screen.displayId) != screenID) continue;
    // The display as it is now; its visible frame within it; the window at least partly on it.
    if (!MyMethod::rectsNearlyEqual(*screenRect, screen.frame, 1.0, 1.0)) return std::nullopt;
    const platform::Rect& v = *visibleRect;
    if (v.minX() < screen.frame.minX() - 1 || v.minY() < screen.frame.minY() - 1 ||
        v.maxX() > screen.frame.maxX() + 1 || v.maxY() > screen.frame.maxY() + 1)
      return std::nullopt;
    // The window is in accessibility coordinates: flipped at the primary display, the first listed.
    const double primaryHeight = screens.front().frame.size.height;
    const platform::Rect flipped(screen.frame.minX(), primaryHeight - screen.frame.maxY(), screen.frame.size.width,
                                 screen.frame.size.height);
    if (!bridgeRectsOverlap(*windowRect, flipped)) return std::nullopt;
    // A window may hang over the display's edges, but no window is larger than all the displays
    // together: a 1.7e308-wide rectangle is no window's.
    if (windowRect->size.width > allScreensWidth || windowRect->size.height > allScreensHeight) return std::nullopt;
    return platform::PlistDictionary{{"windowScreenRect", payload.at("windowScreenRect")},
                                     {"windowVisibleScreenRect", payload.at("windowVisibleScreenRect")},
                                     {"windowScreenID", idIt->second},
                                     {"windowRect", payload.at("windowRect")}};
  }
  return std::nullopt;
}

}  // namespace

std::optional<WindowOperationBridgeRequest> checkedWindowOperationBridgeRequest(
    const platform::PlistDictionary& payload, const std::vector<platform::ScreenInfo>& screens) {
  const auto it = payload.find("selector");
  if (it == payload.end() || it->second.kind() != platform::PlistValue::Kind::String) return std::nullopt;
  const std::string& selector = it->second.toString();
  using A = WindowOperationBridgeAction;
  WindowOperationBridgeRequest request;
  request.payload = payload;
  if (selector == "initializeUserDefaults:") {
    request.action = A::InitializeUserDefaults;
  } else if (selector == "enableWindowOperationAllHotKey:") {
    request.action = A::EnableAllHotKeys;
  } else if (selector == "disableWindowOperationAllHotKey:") {
    request.action = A::DisableAllHotKeys;
  } else if (selector == "restoreDefaultsWindowOperationAllHotKey:") {
    request.action = A::RestoreDefaultsAllHotKeys;
  } else if (selector == "editWindowOperationPreset:") {
    auto checked = checkedPresetEditorPayload(payload, screens);
    if (!checked) return std::nullopt;
    request.action = A::EditWindowOperationPreset;
    request.payload = std::move(*checked);
  } else {
    return std::nullopt;
  }
  return request;
}

void WindowOperationController::preferencesPefromSelector(const platform::DistributedNotification& n) {
  // The sender is the settings application this program runs, by the transport's own account.
  if (!shell_ || !shell_->preferences.isMessageFromPreferences(n, kWindowOperationBridgeName)) return;
  const auto request = checkedWindowOperationBridgeRequest(n.userInfo, platform::screens().screens());
  if (!request) {
    qCDebug(lcWindowOperation) << "a request from the settings application was not understood and is ignored";
    return;
  }
  // The settings application writes its file before it asks; the file watch may not have brought
  // the change in yet, and every action here reads the settings as they now stand.
  preferences_.store().reloadFromDisk();
  using A = WindowOperationBridgeAction;
  switch (request->action) {
    case A::InitializeUserDefaults: {
      // Only the settings application's own request means this program's settings.
      const auto sender = request->payload.find("sender");
      if (sender != request->payload.end() && sender->second.kind() == platform::PlistValue::Kind::String &&
          sender->second.toString() == "ZentilePreferences")
        initializeUserDefaults(preferences_.store());
      break;
    }
    case A::EditWindowOperationPreset: {
      // The transport vouched for the sender above: only then does the editor take the request as
      // the settings application's.
      platform::PlistDictionary payload = request->payload;
      payload["sender"] = platform::PlistValue::string("ZentilePreferences");
      if (editWindowOperationPresetAction) editWindowOperationPresetAction(payload);
      break;
    }
    case A::EnableAllHotKeys: enableWindowOperationAllHotKey(); break;
    case A::DisableAllHotKeys: disableWindowOperationAllHotKey(); break;
    case A::RestoreDefaultsAllHotKeys: restoreDefaultsWindowOperationAllHotKey(); break;
  }
}

void WindowOperationController::initializeUserDefaults(platform::SettingsStore& store) {
  PresetStore::load(store, model_.windowOperationPresetDict());
}

}  // namespace WindowOperation
