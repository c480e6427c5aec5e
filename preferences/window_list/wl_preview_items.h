// wl_preview_items.h: the window list preview's sample items (the settings window, a copy of it
// marked minimized and hidden, and the Show Desktop item when that is on) and their order and
// sections, through the window list's own order and section rules so that the preview sorts
// exactly as the list does. The one difference: the preview never cuts the most-recent order into
// recent-use sections, as its sample windows are all used just now. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "features/window_list/order/list_order.h"

namespace platform {
class SettingsStore;
}

namespace preferences {

// What the samples are made from: the settings application and its window, and the display.
struct WLPreviewSampleSource {
  std::string path, owner, identifier;  // the settings application's bundle path, name and identifier
  std::int32_t pid = 0;
  std::string title;          // the settings window's title
  std::int32_t number = 0;    // its window number
  platform::Rect windowRect;  // its frame, origin top left
  platform::Rect screenRect;  // its display's frame, origin top left
  double now = 0;             // seconds since 1970
  // The Show Desktop item's owner (the desktop's application); nothing where there is none.
  std::optional<window_list::WindowListWindowRecord> desktopOwner;
  bool showDesktop = false;
};

// The sample records: the settings window (fixed place 1), its minimized and hidden copy 0.1 s
// older (place 2), and, with `showDesktop` and a desktop owner, the Show Desktop item (place 3).
std::vector<window_list::WindowListWindowRecord> wlPreviewSampleRecords(const WLPreviewSampleSource& source);

// The items of `records` as the list builds them; the settings application is the active one.
std::vector<window_list::WindowListItem> wlPreviewItems(std::vector<window_list::WindowListWindowRecord>& records,
                                                        std::int32_t activePid, int showMask,
                                                        window_list::ListIconSource* icons);

// The order settings the preview reads from the main program's settings store.
window_list::OrderSettings wlPreviewOrderSettings(const platform::SettingsStore& store);

// Sorts `items` for `order` and rebuilds `sections` with the list's rules; no recent-use sections.
void wlPreviewArrange(std::vector<window_list::WindowListItem>& items,
                      std::optional<std::vector<window_list::WindowListSection>>& sections, std::int32_t order,
                      const window_list::OrderSettings& settings, const window_list::SectionFacts& facts);

namespace texts {
inline constexpr core::TextKey kWLPreviewShowDesktop{"showDesktopString_PWLPanelViewController"};
// The preview's own keys and the list's section texts it looks up through the list's rules.
std::vector<core::TextKey> wlPreviewTextKeys();
}  // namespace texts

}  // namespace preferences
