// wl_preview_items.cpp: see wl_preview_items.h.
#include "preferences/window_list/wl_preview_items.h"

#include "features/window_list/window_list_texts.h"
#include "platform/settings_store/settings_store.h"

namespace preferences {

using window_list::WindowListItem;
using window_list::WindowListWindowRecord;

std::vector<WindowListWindowRecord> wlPreviewSampleRecords(const WLPreviewSampleSource& s) {
  std::vector<WindowListWindowRecord> out;
  WindowListWindowRecord window;
  window.path = s.path;
  window.owner = s.owner;
  window.identifier = s.identifier;
  window.pid = s.pid;
  window.title = s.title;
  window.number = s.number;
  window.date = s.now;
  window.appDate = s.now;
  window.addIndex = 1;
  window.spaces = window_list::kPlaceOnScreen;
  window.rect = s.windowRect;
  window.closeButton = true;
  window.minimizeButton = true;
  out.push_back(window);

  WindowListWindowRecord copy = window;
  copy.date = s.now - 0.1;
  copy.addIndex = 2;
  copy.hidden = true;
  copy.minimized = true;
  out.push_back(copy);

  if (s.showDesktop && s.desktopOwner) {
    WindowListWindowRecord desktop = *s.desktopOwner;
    desktop.title = core::localizedString(texts::kWLPreviewShowDesktop);
    desktop.number = -1;
    desktop.date = -1;
    desktop.appDate = -1;
    desktop.addIndex = 3;
    desktop.spaces = window_list::kPlaceShowDesktop;
    desktop.fullscreen = true;
    desktop.rect = s.screenRect;
    desktop.closeButton = false;
    desktop.minimizeButton = false;
    out.push_back(desktop);
  }
  return out;
}

std::vector<WindowListItem> wlPreviewItems(std::vector<WindowListWindowRecord>& records, std::int32_t activePid,
                                           int showMask, window_list::ListIconSource* icons) {
  window_list::ItemContext context;
  context.showMask = showMask;
  context.activePid = activePid;
  // Every sample is on the space in front; the space look-up gives them all the same one.
  context.nowSpaceID = records.empty() ? 0 : records.front().spaceID;
  std::vector<WindowListItem> items;
  items.reserve(records.size());
  for (WindowListWindowRecord& r : records) {
    WindowListItem item = window_list::buildItem(r, context, icons);
    item.nowSpace = true;
    items.push_back(std::move(item));
  }
  return items;
}

window_list::OrderSettings wlPreviewOrderSettings(const platform::SettingsStore& store) {
  window_list::OrderSettings s;
  s.activeSeparate = false;
  s.spaceFirstActive = static_cast<std::int32_t>(store.integerForKey("FlagWindowListOrderSpaceFirstActive"));
  s.spaceBottomMinimizedHidden = store.boolForKey("FlagWindowListOrderSpaceBottomMinimizedHidden");
  s.spaceSeparate = store.boolForKey("FlagWindowListOrderSpaceSeparate");
  s.appNameFirstActive = store.boolForKey("FlagWindowListOrderAppNameFirstActive");
  s.appNameBottomMinimized = store.boolForKey("FlagWindowListOrderAppNameBottomMinimized");
  s.appNameSeparate = store.boolForKey("FlagWindowListOrderAppNameSeparate");
  s.appActiveBottomMinimized = store.boolForKey("FlagWindowListOrderAppActiveBottomMinimized");
  s.appActiveSeparate = store.boolForKey("FlagWindowListOrderAppActiveSeparate");
  return s;
}

void wlPreviewArrange(std::vector<WindowListItem>& items,
                      std::optional<std::vector<window_list::WindowListSection>>& sections, std::int32_t order,
                      const window_list::OrderSettings& settings, const window_list::SectionFacts& facts) {
  window_list::OrderSettings s = settings;
  if (order == window_list::kOrderRecentUse) s.activeSeparate = false;
  window_list::ArrangeMemory memory;
  window_list::arrangeItems(items, sections, order, s, facts, memory);
}

namespace texts {
std::vector<core::TextKey> wlPreviewTextKeys() {
  namespace wl = window_list::texts;
  std::vector<core::TextKey> keys = {kWLPreviewShowDesktop, wl::kShowDesktop, wl::kDesktopFormat, wl::kAnd,
                                     wl::kCurrentSpace,     wl::kActiveApp};
  for (const auto& k : {wl::kOrderRecentUse, wl::kOrderSpace, wl::kOrderApplicationName, wl::kOrderTitle,
                        wl::kOrderApplicationActive, wl::kOrderFixed})
    keys.push_back(k);
  return keys;
}
}  // namespace texts

}  // namespace preferences
