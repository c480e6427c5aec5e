// screenshot_window.cpp: see screenshot_window.h; and the status menu's screenshot of the frontmost
// application's focused window, or of the desktop when the file manager's desktop is focused.
#include "app/status_menu/screenshot_window.h"

#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

bool atLeast(const QImage& image, int pixels) {
  return !image.isNull() && image.width() >= pixels && image.height() >= pixels;
}

// A copy of `image` whose size in points is w by h.
QImage withPointSize(const QImage& image, double w, double h) {
  QImage out = image.copy();
  if (w > 0 && h > 0) out.setDevicePixelRatio(std::max(double(image.width()) / w, double(image.height()) / h));
  return out;
}

std::string withoutExtensionForScreenshot(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

QImage screenshotAtPointSize(const QImage& full, const QImage& nominal, const platform::Rect& bounds, bool withShadow) {
  if (!withShadow && !platform::rectIsEmpty(bounds)) {
    if (!atLeast(full, 3)) return {};
    return withPointSize(full, bounds.width(), bounds.height());
  }
  if (!atLeast(full, 3) || !atLeast(nominal, 2)) return {};
  return withPointSize(full, nominal.width(), nominal.height());
}

void OrvanAppDelegate::screenshotWindow(bool withShadow) {
  auto& workspace = platform::workspace();
  auto& ui = platform::uiServices();
  const auto front = workspace.frontmostApplication();
  if (!front) return ui.beep();
  std::string appName = front->bundlePath.empty()
                            ? std::string()
                            : withoutExtensionForScreenshot(workspace.displayNameAtPath(front->bundlePath));
  if (appName.empty()) appName = front->localizedName;

  auto& ax = platform::accessibility();
  std::uint32_t windowID = 0;
  bool desktop = false;
  platform::AXValue focused;
  if (ax.copyAttributeValue(ax.createApplication(front->pid), "AXFocusedWindow", focused) ==
      platform::AXError::Success) {
    if (auto element = focused.element()) {
      platform::AXValue role;
      if (front->pid == model_.finderPID.load() &&
          ax.copyAttributeValue(*element, "AXRole", role) == platform::AXError::Success &&
          role.string() == std::optional<std::string>("AXScrollArea")) {
        desktop = true;
      } else if (ax.getWindow(*element, windowID) != platform::AXError::Success) {
        windowID = 0;
      }
    }
  }

  QImage result;
  if (desktop) {
    const auto screens = platform::screens().screens();
    if (!screens.empty())
      result = MyMethod::desktopImageWithRect(MyMethod::convertRectFlipped(screens.front().frame), true);
  } else {
    if (windowID == 0) return ui.beep();
    auto& server = platform::windowServer();
    platform::Rect bounds;
    if (server.getWindowBounds(windowID, bounds) != platform::CGError::Success) bounds = {};
    std::vector<platform::WindowNumber> capture;
    const auto associated = server.copyAssociatedWindows(windowID);
    if (associated.size() >= 2) {
      for (platform::WindowNumber w : associated) {
        if (static_cast<std::int32_t>(w) == 0) continue;
        double alpha = 1.0;
        server.getWindowAlpha(w, alpha);
        if (!(alpha > 0.0)) continue;  // invisible parts stay out of the picture
        capture.push_back(w);
        platform::Rect own;
        if (!platform::rectIsEmpty(bounds) && server.getWindowBounds(w, own) == platform::CGError::Success &&
            !platform::rectIsEmpty(own))
          bounds = platform::rectUnion(bounds, own);
      }
    } else {
      capture.push_back(windowID);
    }
    if (!capture.empty()) {
      using namespace platform;
      const Rect null = rectNull();
      QImage full, nominal;
      if (withShadow) {
        full = server.windowListCreateImageFromArray(null, capture, kCGWindowImageDefault);
        nominal = server.windowListCreateImageFromArray(null, capture, kCGWindowImageNominalResolution);
      } else {
        full = server.windowListCreateImageFromArray(null, capture, kCGWindowImageBoundsIgnoreFraming);
        if (platform::rectIsEmpty(bounds))
          nominal = server.windowListCreateImageFromArray(
              null, capture, kCGWindowImageBoundsIgnoreFraming | kCGWindowImageNominalResolution);
      }
      result = screenshotAtPointSize(full, nominal, bounds, withShadow);
    }
  }
  if (result.isNull()) {
    qCDebug(lcApp) << "no screenshot of the frontmost window of" << appName.c_str();
    return ui.beep();
  }
  // Saved and named in a notice, as the window list's screenshot is.
  preferences_.screenShotWithImage(result, appName);
}

}  // namespace app
