// app/services/: the shell's services the features may use, one interface each, and the set that
// carries them (this file).
//
// shell_services.h: the shell's services a feature may use, each behind an interface of its own:
// the arbitration before acting (arbitration.h), Zentile's own windows (own_windows.h), the
// settings application (preferences_link.h), script and workflow runs (script_runs.h) and each
// feature's callbacks (feature_callbacks.h). The delegate implements them all and hands the set to
// every controller before its wake-up (FeatureController::setShellServices); a feature keeps the
// ones it uses and includes their headers, never app/orvan_app_delegate.h.
#pragma once

namespace app {

class Arbitration;
class OwnWindowList;
class PreferencesLink;
class ScriptRuns;
class WindowListCallbacks;
class DesktopWindowsCallbacks;
class HotCornerCallbacks;
class MenuBarCallbacks;
class WindowOperationCallbacks;
class WorkflowInputCallbacks;
class ApplicationCallbacks;

struct ShellServices {
  Arbitration& arbitration;
  OwnWindowList& ownWindows;
  PreferencesLink& preferences;
  ScriptRuns& scriptRuns;
  WindowListCallbacks& windowList;
  DesktopWindowsCallbacks& desktopWindows;
  HotCornerCallbacks& hotCorner;
  MenuBarCallbacks& menuBar;
  WindowOperationCallbacks& windowOperation;
  WorkflowInputCallbacks& workflowInput;
  ApplicationCallbacks& application;
};

}  // namespace app
