// script_runs.cpp: scripts and workflows the menu-bar favourites and the workflow input panel hand
// over. They are loaded and run off the main thread; a failure is reported once, in an alert on
// the main queue. Where the system cannot run them (X11), the platform's "not available" answer is
// that failure.
#include <filesystem>

#include "app/app_log.h"
#include "app/modifier_double_press_history.h"
#include "app/orvan_app_delegate.h"
#include "app/script_run_texts.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/scripts.h"
#include "platform/system_info.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/localized_format.h"

namespace app {

namespace {

constexpr int kScriptReport = 1;
constexpr int kWorkflowReport = 2;

}  // namespace

void OrvanAppDelegate::menuBarControllerInExecuteAppleScript(const std::string& path) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [this, alive, path] {
    const platform::ScriptResult result = platform::scripts().runAppleScriptFile(path);
    if (result.ok) return;
    platform::runtime().async([this, alive, path, message = result.errorMessage] {
      if (!alive.expired()) reportScriptRunFailure(kScriptReport, path, message);
    });
  });
}

bool OrvanAppDelegate::menuBarControllerInExecuteAutomatorWorkflow(const std::string& path, bool workflowInput) {
  if (!workflowInput) {
    workflowInputControllerExecuteWorkflow(path, {});
    return true;
  }
  WorkflowInputController* input = controllers_.workflowInputController;
  if (!input) return false;
  if (core::OwnWindow* panel = input->workflowInputPanel(); panel && panel->isVisible()) return false;
  input->openWorkflowInputPanel(path);
  return true;
}

void OrvanAppDelegate::workflowInputControllerExecuteWorkflow(const std::string& path,
                                                              const std::vector<std::string>& inputs) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [this, alive, path, inputs] {
    platform::scripts().runWorkflow(path, inputs, [this, alive, path](const platform::WorkflowResult& result) {
      if (result.ok) return;
      // The completion may run on any thread; the alert belongs to the main queue.
      platform::runtime().async([this, alive, path, message = workflowFailureMessage(result.errorMessage)] {
        if (!alive.expired()) reportScriptRunFailure(kWorkflowReport, path, message);
      });
    });
  });
}

void OrvanAppDelegate::reportScriptRunFailure(int type, const std::string& path, const std::string& message) {
  qCWarning(lcApp) << (type == kScriptReport ? "the script" : "the workflow") << path.c_str()
                   << "could not be run:" << message.c_str();
  const std::string name = std::filesystem::path(path).stem().string();
  platform::AlertRequest alert;
  alert.messageText = settings::localizedFormat(
      type == kScriptReport ? texts::kAppleScriptAlertMessageFormat : texts::kWorkflowAlertMessageFormat, {name});
  alert.informativeText = message;
  alert.buttons = {core::localizedString(texts::kOK), core::localizedString(texts::kOpenFile)};
  platform::workspace().activate(platform::systemInfo().processIdentifier(), false);
  platform::uiServices().beep();
  const platform::AlertResponse response = platform::uiServices().runModalAlert(alert);
  if (response.button == platform::kAlertFirstButtonReturn + 1)
    platform::workspace().openFiles({path}, {}, platform::LaunchOptions{}, {});
}

}  // namespace app
