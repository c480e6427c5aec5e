// arbitration.h: what a feature asks the shell before it opens its panel or acts on a hot key, and
// the hot keys a panel takes over. The shell's delegate answers (app/hot_keys/arbitration.cpp): a hot key
// being recorded is refused silently; while another feature's panel that takes keys is up
// (key_taking_panel.h), the hot key becomes a key event for that panel (and goes quiet while the
// panel keeps it), and anything else beeps. Main thread only.
#pragma once

#include <string_view>
#include <vector>

namespace platform {
struct HotKeyEvent;
}

namespace app {

// Who asks, and the panels it acts past (by KeyTakingPanel::keyTakingPanelName): its own, or
// those of the features it serves. Every other panel up takes its hot key or beeps.
struct Asker {
  // Its own panel's name, where it has one: it acts past its own panel.
  std::string_view name{};
  // The other panels it acts past.
  std::vector<std::string_view> looksPast{};
  // No panel takes its hot key (the pointer's control, which any other panel lets through).
  bool looksPastEveryPanel = false;
  // It beeps and does nothing while a window is being changed.
  bool refusedWhileWindowChanges = false;
  // Its panel covers the desktop: the panels other features show in the background close first.
  bool coversTheDesktop = false;
};

class Arbitration {
 public:
  // The sender is the hot key that fired, or null for a modifier double press or a menu. True: go
  // ahead; false: do nothing (the key may have been handed to an open panel, or the beep sounded).
  // A feature with no panel of its own asks with no asker: every open panel is looked at.
  virtual bool beforeActing(const platform::HotKeyEvent* hotKey, const Asker& asker = {}) = 0;

  // A panel that took over a hot key: it stays quiet until the panel closes and calls
  // reEnableTemporarilyDisabledHotKeys().
  virtual void temporarilyDisableHotKey(const platform::HotKeyEvent& hotKey) = 0;
  virtual void reEnableTemporarilyDisabledHotKeys() = 0;

 protected:
  ~Arbitration() = default;
};

}  // namespace app
