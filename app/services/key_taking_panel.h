// key_taking_panel.h: a feature's panel that takes other features' hot keys while it is up. The
// feature implements it and answers it from FeatureController::keyTakingPanel; the shell's
// arbitration (app/hot_keys/arbitration.cpp) walks every such panel before a feature acts, so a new panel
// needs no step there. Main thread only.
#pragma once

#include <string_view>

namespace platform {
struct Event;
struct HotKeyEvent;
}  // namespace platform

namespace app {

struct Asker;

class KeyTakingPanel {
 public:
  // The name askers look past it by: its feature's, as the hot-key catalogue names the owner.
  virtual std::string_view keyTakingPanelName() const = 0;
  // Where it stands among the panels that take keys: the arbitration looks at them lowest first,
  // the one shown over the others before them (the pointer's control 10, the tweak overlay 20,
  // the window list 30, the desktop-windows overlay 40, the split assist 50, the stage switcher 60).
  virtual int keyTakingPanelRank() const = 0;
  // Up: another feature's hot key is this panel's (handed to it, or a beep), not the asker's.
  virtual bool keyTakingPanelIsUp() const = 0;
  // It takes key events now (its window is key and hears keys); up but not key: a beep.
  virtual bool keyTakingPanelIsKey() const = 0;
  // The hot key as a key event; false: not used, and the shell beeps.
  virtual bool keyTakingPanelKeyDown(const platform::Event& event) = 0;
  // After it used the hot key: true when the hot key goes quiet until the panel closes (one that
  // stays up and keeps the keys); the panel may hand the hot key to its opener instead.
  virtual bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const Asker& asker) = 0;

 protected:
  ~KeyTakingPanel() = default;
};

}  // namespace app
