// sim_scripts.h: scripts and child processes on the simulated desktop. Nothing runs: AppleScript
// sources and files, workflows and child processes answer what the test scripted (success by
// default), and every run is recorded and logged. A script that tells an application meets the
// Apple-events permission of SimPermissions, asking when the user was not asked yet.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripts.h"

namespace platform::sim {

class SimDesktop;

class SimScripts final : public Scripts, public std::enable_shared_from_this<SimScripts> {
 public:
  explicit SimScripts(SimDesktop& desktop) : d_(desktop) {}

  bool appleScriptAvailable() const override { return true; }
  ScriptResult compileAppleScript(const std::string& source) override;
  ScriptResult runAppleScript(const std::string& source) override;
  ScriptResult runAppleScriptFile(const std::string& path) override;
  void runWorkflow(const std::string& path, const std::vector<std::string>& inputFiles,
                   std::function<void(const WorkflowResult&)> completion) override;
  void runProcess(const std::vector<std::string>& arguments,
                  std::function<void(const ProcessResult&)> completion) override;
  std::vector<std::string> loginItems() override;
  bool addLoginItem(const std::string& path) override;
  bool removeLoginItem(const std::string& path) override;

  // ---- set-up and inspection for tests
  // The result of running sources that contain `fragment` (the latest matching script wins).
  void scriptSource(const std::string& fragment, const ScriptResult& result);
  // An application that answers the scripts telling it (`tell application "name"`, the first target
  // of a source): the handler's result, or the fragments' answers when it gives none. Runs on the
  // script's thread, without the scripts' lock.
  using ApplicationHandler = std::function<std::optional<ScriptResult>(const std::string& source)>;
  void scriptApplication(const std::string& name, ApplicationHandler handler);
  // Sources containing `fragment` fail to compile with this error.
  void scriptCompileError(const std::string& fragment, const ScriptResult& error);
  void scriptFile(const std::string& path, const ScriptResult& result);
  // Where scripts cannot run at all, every run fails with "not available on this system".
  void setScriptsAvailable(bool available);
  void scriptWorkflow(const std::string& path, const WorkflowResult& result, double delay = 0);
  // How a child process of `program` (its arguments[0]) ends, after `delay` seconds.
  void scriptProcess(const std::string& program, const ProcessResult& result, double delay = 0);
  std::vector<std::string> ranScripts() const;  // sources, or file paths
  std::vector<std::vector<std::string>> ranProcesses() const;
  std::vector<std::string> ranWorkflows() const;

  // The targets a source tells: `tell application "Name"` and `tell application id "bundle.id"`.
  static std::vector<std::string> scriptTargets(const std::string& source);

 private:
  struct SourceScript {
    std::string fragment;
    ScriptResult result;
  };
  struct Delayed {
    std::string key;
    WorkflowResult workflow;
    ProcessResult process;
    double delay = 0;
  };
  std::string bundleIdentifierForTarget(const std::string& target);

  SimDesktop& d_;
  mutable std::mutex m_;
  std::vector<SourceScript> sources_, compileErrors_, files_;
  std::map<std::string, ApplicationHandler> applications_;
  bool available_ = true;
  std::vector<Delayed> workflows_, processes_;
  std::vector<std::string> ran_, ranWorkflows_;
  std::vector<std::vector<std::string>> ranProcesses_;
  std::vector<std::string> loginItems_;
};

}  // namespace platform::sim
