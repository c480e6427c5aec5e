// x11_focus_turns.cpp: the turns of the focus heard between two reads of the active window, and the
// read that takes them with the window they led to.
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/x11/x11_window_protocol.h"
#include "platform/x11/x11_windows.h"

namespace platform::x11 {

void Windows::boundHeardTurns() {
  // Only the latest few clients count when they are taken.
  if (heardTurns_.size() <= 128) return;
  if (!heardTurns_.front().focused) ++olderActiveChanges_;
  heardTurns_.pop_front();
}

Windows::FocusTurns Windows::takeTurnsBefore(std::optional<std::uint32_t> before, xcb_window_t active) {
  if (!active) return {};
  std::size_t heard = 0;
  while (heard < heardTurns_.size() && (!before || sequenceBefore(heardTurns_[heard].sequence, *before))) ++heard;
  std::size_t taken = 0;
  for (std::size_t i = heard; i-- > 0;) {
    if (!heardTurns_[i].focused) {
      taken = i + 1;
      break;
    }
  }
  FocusTurns turns;
  turns.activeChanges = std::exchange(olderActiveChanges_, 0);
  for (std::size_t i = 0; i < taken; ++i) {
    if (!heardTurns_[i].focused) ++turns.activeChanges;
    else if (turns.focused.empty() || turns.focused.back() != heardTurns_[i].focused)
      turns.focused.push_back(heardTurns_[i].focused);
  }
  heardTurns_.erase(heardTurns_.begin(), heardTurns_.begin() + static_cast<std::ptrdiff_t>(taken));
  return turns;
}

Windows::ActiveAndTurns Windows::activeWithItsTurns() {
  // Kept values have seen no change since they were read, so every turn heard led to them; a read
  // anew takes the turns heard before its answer, and those made after it are the next one's.
  FocusTurns turns;
  const RootValues values = rootValues(
      [&](const RootValues& v, std::optional<std::uint32_t> readAt) { turns = takeTurnsBefore(readAt, v.active); });
  return {values.active, values.desktop, std::move(turns)};
}

}  // namespace platform::x11
