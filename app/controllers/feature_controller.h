// app/controllers/: what the shell knows of the features: the interface every controller is (this
// file), one header per feature, and the set of them; the features implement them.
//
// feature_controller.h: what the application shell knows of every feature controller: it is handed
// the shell's services, woken once at start-up (registering its hot keys inside the wake-up), and
// asked to carry out hot-key registrar commands for the identifiers it claims (those it registers).
// Each feature's own header in this folder adds the panels and entry points the shell calls. Main
// thread only.
#pragma once

#include <optional>
#include <string>

#include "app/controllers/hot_key_claims.h"
#include "platform/plist_value.h"

namespace core {
class OwnWindow;
}

namespace app {

class KeyTakingPanel;
class OrvanAppDelegate;
struct ShellServices;

// Why the shell closes a feature's panel by calling its close handler itself, as the panel's own
// close would: the panel may not be on screen, and no window-close notice is ever posted.
enum class CloseReason {
  SelfWindowWillClose,     // a component closes another feature's panel
  HCOffCornerCycleWindow,  // the hub closes the hot corners' thumbnail strip kept open from a corner
};

class FeatureController {
 public:
  virtual ~FeatureController() = default;
  // The shell's weak reference; set before awakeFromOrvan. A feature uses the shell's services
  // by setShellServices instead (this one is kept for the files that do not yet).
  virtual void setDelegate(OrvanAppDelegate*) {}
  // The shell's services (app/services/shell_services.h), valid while the shell lives; handed right after
  // setDelegate. A feature keeps the ones it uses.
  virtual void setShellServices(const ShellServices&) {}
  // Sets the controller up and registers its hot keys with the command "initial".
  virtual void awakeFromOrvan() = 0;
  // A registrar command ("initial", "register", "unregister", ...) for one of its identifiers;
  // only "unregister2" answers something: the hot key's stored record.
  virtual std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                        const std::string& identifier) = 0;
  // The hot keys the controller registers, exact identifiers and families: what the hub routes
  // their commands by. Asked once, when the delegate is made (after the constructor).
  virtual HotKeyClaims hotKeyClaims() = 0;
  // Its panel that takes other features' hot keys while up (app/services/key_taking_panel.h); null
  // for none. Asked once, when the delegate is made.
  virtual KeyTakingPanel* keyTakingPanel() { return nullptr; }
  // Closes the panels it shows in the background of the desktop (the hot corners' background and
  // thumbnail strip, the mouse operations' background), as a panel that covers the desktop opens
  // (app/services/arbitration.h: Asker::coversTheDesktop). Nothing for a feature with none.
  virtual void closeBackgroundPanels() {}
};

}  // namespace app
