// desktop_windows_gathering.cpp: an opening's gathering: the spaces, the display pass over the
// settings as they are now, the windows each display shows and the pointer, before the grids.
#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_hot_keys.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_opening.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/grid_scrolling.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/grid/window_items.h"
#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/freed_memory.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/layer_view.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

// The display pass's settings as they are now.
DisplayPassSettings displayPassSettings(settings::PreferencesController& prefs) {
  DisplayPassSettings st;
  st.displayPosition = prefs.TagHotKeyCycleWindowsDisplayPosition();
  st.thumbnailSizeScale = static_cast<float>(prefs.HotKeyCycleWindowsThumbnailSizeScale());
  st.minimumColumns = static_cast<std::uint64_t>(std::max<std::int64_t>(0, prefs.HotKeyCycleWindowsMinimumColumns()));
  st.appIconSize = prefs.HotKeyCycleWindowsAppIconSize();
  st.aspectRatioExcludeMenuBar = prefs.FlagThumbnailSizeAspectRatioExcludeMenuBar();
  st.aspectRatioExcludeDock = prefs.FlagThumbnailSizeAspectRatioExcludeDock();
  st.aspectRatioMaximum = prefs.ThumbnailSizeAspectRatioMaximum();
  st.aspectRatioMinimum = prefs.ThumbnailSizeAspectRatioMinimum();
  st.orderDisplayNumber = prefs.FlagHotKeyCycleWindowsOrderDisplayNumber();
  st.orderDisplayNumberFirstCurrent = prefs.FlagHotKeyCycleWindowsOrderDisplayNumberFirstCurrent();
  st.orderDisplayNumberSeparate = prefs.FlagHotKeyCycleWindowsOrderDisplayNumberSeparate();
  st.showAppIcon = prefs.FlagHotKeyCycleWindowsShowAppIcon();
  st.showMinimizedIcon = prefs.FlagHotKeyCycleWindowsShowMinimizedIcon();
  st.showOtherDisplayIcon = prefs.FlagHotKeyCycleWindowsShowOtherDisplayIcon();
  st.showTitle = prefs.FlagHotKeyCycleWindowsShowTitle();
  st.showDisplayNumber = prefs.FlagHotKeyCycleWindowsShowDisplayNumber();
  st.showCloseButton = prefs.FlagHotKeyCycleWindowsShowCloseButton();
  st.showOtherDisplays = prefs.FlagHotKeyCycleWindowsShowOtherDisplays();
  return st;
}

}  // namespace

bool DesktopWindowsController::gather(Opening& opening) {
  platform::WindowServer& server = platform::windowServer();
  platform::Screens& screens = platform::screens();
  const bool separate = screens.screensHaveSeparateSpaces();
  const std::optional<platform::ScreenInfo> mainScreen = screens.mainScreen();

  DisplayPassInput in;
  for (const platform::ScreenInfo& s : screens.screens()) {
    DisplayPassScreen d;
    d.screenID = static_cast<std::int32_t>(s.displayId);
    d.frame = s.frame;
    d.visibleFrame = s.visibleFrame;
    d.resolution = {72 * s.backingScaleFactor, 72 * s.backingScaleFactor};
    d.isMainScreen = mainScreen && mainScreen->displayId == s.displayId;
    d.spaceID = currentSpaceForDisplay(d.screenID, separate, opening.spaces, model_.nowSpaceID.load());
    d.spaceType = static_cast<std::uint32_t>(std::max(0, server.spaceGetType(d.spaceID)));
    in.screens.push_back(std::move(d));
  }
  in.settings = displayPassSettings(prefs_);
  in.excludeWindowOnOtherDisplay = filters_.excludeWindowOnOtherDisplay;
  in.pointer = opening.pointer;
  in.systemVersion = MyMethod::systemVersion();
  in.associatedWindows = [&server](std::int32_t w) {
    std::vector<std::int32_t> out;
    for (platform::WindowNumber n : server.copyAssociatedWindows(static_cast<platform::WindowNumber>(w)))
      out.push_back(static_cast<std::int32_t>(n));
    return out;
  };
  opening.displays = displayPass(in);
  if (opening.displays.main.screenID < 0) {
    qCWarning(lcDesktopWindows) << "no display can show the overlay";
    return false;
  }
  setShowMask(opening.displays.showMask);
  setOrderMask(opening.displays.orderMask);

  // The windows: every listed one from the shared list (read with a bounded wait), placed in the
  // window server's front-to-back order.
  // A window mapped a moment ago is on the screen before the tracking's delayed notices take it in:
  // it is taken in now, as the person sees it.
  const auto list = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  if (shell_) shell_->desktopWindows.desktopWindowsControllerTakeInNewWindows(list);
  window_list::GatheringContext context;
  context.spaces = opening.spaces;
  context.readerWaitSeconds = 0.25;
  window_list::GatheringResult gathered = window_list::gatherWindows(model_, context);
  std::map<std::int32_t, std::pair<std::int64_t, platform::WindowInfo>> onScreen;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].number > 0)
      onScreen.emplace(static_cast<std::int32_t>(list[i].number),
                       std::make_pair(static_cast<std::int64_t>(i), list[i]));

  std::vector<GatheredWindow> windows;
  const std::int32_t orvanPID = model_.orvanPID.load();
  for (const window_list::WindowListWindowRecord& r : gathered.records) {
    if (r.number <= 0 || r.spaces == window_list::kPlaceShowDesktop) continue;
    const auto on = onScreen.find(r.number);
    GatheredWindow w;
    w.pid = r.orvanWindow ? orvanPID : r.pid;
    w.number = r.number;
    w.rect = r.rect;
    w.child = r.child;
    w.fullscreen = r.fullscreen;
    w.date = r.date;
    w.element = r.element;
    w.orvanWindow = r.orvanWindow;
    w.path = r.path;
    w.title = r.title == "(null)" || r.title == "(Untitled)" ? r.owner : r.title;
    w.onScreen = on != onScreen.end() && !r.minimized && r.spaces != window_list::kPlaceOffScreen;
    if (w.onScreen) {
      w.onScreenIndex = on->second.first;
      w.layer = on->second.second.layer;
      w.alpha = on->second.second.alpha;
    } else {
      w.layer = r.layer == window_list::kLayerUnset ? 0 : r.layer;
      w.minimized = r.minimized;
      w.hidden = r.hidden;
    }
    windows.push_back(std::move(w));
  }

  ItemFilter filter;
  filter.onlyNormalWindow = filters_.onlyNormalWindow;
  filter.excludeChildWindow = filters_.excludeChildWindow;
  filter.excludeMinimizedOrHiddenWindow = filters_.excludeMinimizedOrHiddenWindow;
  filter.excludeWindowOnOtherDisplay = filters_.excludeWindowOnOtherDisplay;
  const std::optional<platform::RunningApplication> front = platform::workspace().frontmostApplication();
  if (filters_.onlyActiveAppWindow && front) filter.onlyPID = front->pid;

  ItemContext ctx;
  ctx.main = opening.displays.main;
  ctx.screens = std::make_shared<const ScreenList>(opening.displays.screens);
  ctx.primaryHeight = opening.primaryHeight;
  ctx.separateSpaces = separate;
  ctx.showMask = opening.displays.showMask;
  ctx.orderMask = opening.displays.orderMask;
  ctx.directions = opening.displays.directionTable;
  ctx.nominalSize = opening.displays.nominalSize;
  ctx.now = openDate_;
  items_ = admitWindows(windows, filter, ctx);
  sections_ = displaySections(opening.displays.screens, opening.displays.main.screenID, opening.displays.orderMask);
  orderItems(items_, opening.displays.orderMask, sections_);
  state_.hotKeyCycleWindowsDisplayCountArray = sections_;
  state_.hotKeyCycleWindowsDisplayPositionDict = opening.displays.directionTable;

  // The focused window of the frontmost application, for the initial selection.
  if (front) {
    platform::Accessibility& ax = platform::accessibility();
    const platform::AXElement app = ax.createApplication(front->pid);
    ax.setMessagingTimeout(app, 0.05);
    platform::AXValue focused;
    if (ax.copyAttributeValue(app, "AXFocusedWindow", focused) == platform::AXError::Success) {
      if (const auto element = focused.element()) {
        std::uint32_t number = 0;
        if (ax.getWindow(*element, number) == platform::AXError::Success)
          opening.focusedNumber = static_cast<std::int32_t>(number);
      }
    }
    if (opening.focusedNumber != 0) model_.updateFrontmostFocusedWindowDict(front->pid, opening.focusedNumber, false);
  }
  qCDebug(lcDesktopWindows).nospace() << "gathered " << gathered.records.size() << " windows, " << items_.size()
                                      << " admitted, " << gathered.lateReaders << " read late";
  for (const DesktopWindowItem& item : items_)
    qCDebug(lcDesktopWindows).nospace() << "  window " << item.number << " of process " << item.pid << " layer "
                                        << item.layer << (item.minimized ? " minimised" : "")
                                        << (item.hidden ? " hidden" : "");
  return true;
}

}  // namespace desktop_windows
