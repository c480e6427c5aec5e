#include "features/desktop_windows/actions/overlay_operations.h"

#include <algorithm>

#include "core/operations/operation_catalogue.h"
#include "core/operations/operation_numbers.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/engine/display_move.h"

namespace desktop_windows {

namespace {

bool within(std::uint64_t n, std::uint64_t lo, std::uint64_t hi) { return n >= lo && n <= hi; }

bool validOverlayMoveCode(std::int64_t code) {
  return (code >= 1 && code <= 6) || (code >= 14 && code <= 16) || code >= 1000;
}

}  // namespace

std::uint64_t overlayOperationNumberForKey(std::uint16_t keyCode, bool shift,
                                           const std::array<std::int32_t, 11>& assignments) {
  // Rows in the order of the assignments; customise and restore have no move form.
  static constexpr std::array<std::pair<std::uint64_t, std::uint64_t>, 11> kRows = {
      {{1, 101}, {2, 102}, {3, 103}, {4, 104}, {5, 5}, {6, 106}, {7, 107}, {8, 108}, {9, 109}, {10, 25}, {11, 11}}};
  for (std::size_t i = 0; i < assignments.size(); ++i)
    if (assignments[i] >= 0 && assignments[i] == keyCode) return shift ? kRows[i].second : kRows[i].first;
  return 0;
}

std::uint64_t overlayOperationNumber(const WindowOperation::OperationSender& sender) {
  using namespace WindowOperation;
  if (const auto* item = std::get_if<MenuItemSender>(&sender)) {
    const std::int64_t n = MyMethod::windowOperationResizeRepositionNumberForTag(item->tag);
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
  }
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender)) {
    const int n = MyMethod::windowOperationResizeRepositionNumberForIdentifier(hotKey->identifier);
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
  }
  if (const auto* number = std::get_if<NumberSender>(&sender)) return number->value;
  if (const auto* request = std::get_if<ResizeRepositionRequest*>(&sender))
    if (*request && (*request)->type == 7) return MyMethod::kOperationPresetRequest;
  return 0;
}

bool overlayPlacesOperation(std::uint64_t n) {
  const bool cell = within(n, 1, 4) || within(n, 6, 9);
  const bool thirds = within(n, 15, 19) || within(n, 61, 70);
  if (cell || thirds) return true;
  if (n > 200 && n < 300) {
    const std::uint64_t base = n - 200;
    // Proportional cells and thirds, maximise and maximise slim.
    return within(base, 1, 4) || within(base, 6, 9) || within(base, 15, 19) || within(base, 61, 70) || base == 10 ||
           base == 80;
  }
  switch (n) {
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 35:
    case 80:
    case 122:
    case 124:
    case 126:
    case 128: return true;
    default: break;
  }
  return within(n, 21, 29) || within(n, 101, 104) || within(n, 106, 109) || within(n, 113, 119) || within(n, 161, 170);
}

int overlayDisplayMoveCodeForKey(std::uint16_t keyCode, bool shift, const std::array<std::int32_t, 6>& assignments) {
  static constexpr std::array<std::pair<int, int>, 6> kRows = {{{1, 1}, {2, 2}, {3, 3}, {4, 14}, {5, 15}, {6, 16}}};
  for (std::size_t i = 0; i < assignments.size(); ++i)
    if (assignments[i] >= 0 && assignments[i] == keyCode) return shift ? kRows[i].second : kRows[i].first;
  return 0;
}

int overlayDisplayMoveCode(const WindowOperation::OperationSender& sender) {
  using namespace WindowOperation;
  if (const auto* item = std::get_if<MenuItemSender>(&sender)) {
    if (item->tag > 999) return item->tag > 1000 + 4096 ? 0 : static_cast<int>(item->tag);
    return displayMoveCodeForMenuTag(item->tag);
  }
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender)) return displayMoveCodeForIdentifier(hotKey->identifier);
  if (const auto* number = std::get_if<NumberSender>(&sender)) {
    const std::int64_t v = number->value <= 1000 + 4096 ? static_cast<std::int64_t>(number->value) : 0;
    return validOverlayMoveCode(v) ? static_cast<int>(v) : 0;
  }
  return 0;
}

std::optional<std::size_t> overlayDisplayMoveTarget(const std::vector<OverlayMoveDisplay>& displays,
                                                    std::uint32_t windowScreenIndex, int code,
                                                    std::int32_t hotKeyScreenID, bool accessory) {
  const std::size_t n = displays.size();
  if (n == 0 || windowScreenIndex == 0 || windowScreenIndex > n) return std::nullopt;
  auto takes = [&](std::size_t i) {
    const std::uint32_t t = displays[i].spaceType;
    return t == 0 || ((t == 1 || t == 4) && accessory);
  };
  if (code >= 1000) {
    const std::size_t i = static_cast<std::size_t>(code - 1000);
    if (i >= n || !takes(i)) return std::nullopt;
    return i;
  }
  if (code == 3 || code == 6 || code == 16) {
    for (std::size_t i = 0; i < n; ++i)
      if (displays[i].screenID == hotKeyScreenID) return takes(i) ? std::optional<std::size_t>(i) : std::nullopt;
    return std::nullopt;
  }
  const bool next = code == 1 || code == 4 || code == 14;
  const bool previous = code == 2 || code == 5 || code == 15;
  if (!next && !previous) return std::nullopt;
  const std::size_t own = windowScreenIndex - 1;
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = next ? (own + step) % n : (own + n * 2 - step) % n;
    if (takes(i)) return i;
  }
  return std::nullopt;
}

int overlayEngineDisplayMoveCode(int code) {
  switch (code) {
    case 4:
    case 5:
    case 6: return WindowOperation::kDisplayMoveNextMaximize;
    case 14:
    case 15:
    case 16: return WindowOperation::kDisplayMoveNextCenter;
    default: return WindowOperation::kDisplayMoveNext;
  }
}

}  // namespace desktop_windows

namespace desktop_windows {

std::vector<ReorderConsideredWindow> reorderConsideredWindows(const std::vector<platform::WindowInfo>& onScreen,
                                                              std::int32_t systemVersion) {
  std::vector<ReorderConsideredWindow> out;
  out.reserve(onScreen.size());
  for (const platform::WindowInfo& w : onScreen) {
    // Compared unsigned, so negative layers drop out too.
    if (static_cast<std::uint32_t>(w.layer) > 9) continue;
    if (systemVersion >= MyMethod::kSystemVersion13 && w.ownerName == "WindowManager") continue;
    out.push_back({static_cast<std::int32_t>(w.number), w.ownerPid, w.layer, w.keptAbove});
  }
  return out;
}

std::int64_t reorderWindowIndex(const std::vector<ReorderConsideredWindow>& considered, std::int32_t number) {
  for (std::size_t i = 0; i < considered.size(); ++i)
    if (considered[i].number == number) return static_cast<std::int64_t>(i);
  return -1;
}

bool reorderTickResorts(const std::vector<ReorderConsideredWindow>& considered, const ReorderWatch& watch,
                        const std::function<std::vector<std::int32_t>(std::int32_t)>& associated,
                        std::int32_t* foundLayer) {
  bool layerChecked = false;
  std::int64_t index = 0;
  for (const ReorderConsideredWindow& w : considered) {
    if (!layerChecked && w.layer == watch.windowLayer && (!w.keptAbove || w.number == watch.windowNumber)) {
      layerChecked = true;
      if (w.number == watch.windowNumber) return true;
      if (w.pid == watch.appPID && associated) {
        const std::vector<std::int32_t> list = associated(w.number);
        if (list.size() >= 2 && std::find(list.begin(), list.end(), watch.windowNumber) != list.end()) return true;
      }
    }
    if (w.number == watch.windowNumber) {
      if (foundLayer) *foundLayer = w.layer;
      return !watch.sendToFront && index != watch.windowCount;
    }
    ++index;
  }
  return false;
}

}  // namespace desktop_windows
