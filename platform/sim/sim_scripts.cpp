#include "platform/sim/sim_scripts.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/sim_workspace.h"

namespace platform::sim {

namespace {

ScriptResult failure(int number, std::string message) {
  ScriptResult r;
  r.errorNumber = number;
  r.errorMessage = std::move(message);
  return r;
}

std::string commandLine(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) {
    if (!s.empty()) s += ' ';
    s += a.find_first_of(" \t\"'") == std::string::npos && !a.empty() ? a : "'" + a + "'";
  }
  return s;
}

}  // namespace

std::vector<std::string> SimScripts::scriptTargets(const std::string& source) {
  static const std::string kTell = "tell application ";
  std::vector<std::string> out;
  std::size_t pos = 0;
  while ((pos = source.find(kTell, pos)) != std::string::npos) {
    pos += kTell.size();
    bool byId = false;
    if (source.compare(pos, 3, "id ") == 0) {
      byId = true;
      pos += 3;
    }
    if (pos >= source.size() || source[pos] != '"') continue;
    std::string name;
    std::size_t i = pos + 1;
    for (; i < source.size() && source[i] != '"'; ++i) {
      if (source[i] == '\\' && i + 1 < source.size()) ++i;
      name += source[i];
    }
    pos = i;
    const std::string target = byId ? "id:" + name : name;
    if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(target);
  }
  return out;
}

std::string SimScripts::bundleIdentifierForTarget(const std::string& target) {
  if (target.compare(0, 3, "id:") == 0) return target.substr(3);
  if (target == "System Events") return "com.apple.systemevents";
  if (const auto a = d_.appByName(target)) return a->bundleIdentifier;
  return {};
}

ScriptResult SimScripts::compileAppleScript(const std::string& source) {
  std::lock_guard<std::mutex> lock(m_);
  if (!available_) return failure(0, "not available on this system");
  for (auto it = compileErrors_.rbegin(); it != compileErrors_.rend(); ++it)
    if (source.find(it->fragment) != std::string::npos) return it->result;
  ScriptResult ok;
  ok.ok = true;
  return ok;
}

ScriptResult SimScripts::runAppleScript(const std::string& source) {
  {
    std::lock_guard<std::mutex> lock(m_);
    ran_.push_back(source);
  }
  const auto targets = scriptTargets(source);
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "",
                  "run script" + (targets.empty() ? std::string() : " to " + targets.front()));
  ScriptResult compiled = compileAppleScript(source);
  if (!compiled.ok) return compiled;
  auto* permissions = static_cast<SimPermissions*>(d_.areas().permissions);
  for (const auto& t : targets) {
    const std::string id = bundleIdentifierForTarget(t);
    const std::string shown = t.compare(0, 3, "id:") == 0 ? t.substr(3) : t;
    if (id.empty()) return failure(-1728, "Can\xE2\x80\x99t get application \"" + shown + "\".");
    if (permissions && permissions->permissionForScript(id) != AppleEventsPermission::Granted)
      return failure(-1743, "Not authorized to send Apple events to " + shown + ".");
  }
  ApplicationHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!targets.empty())
      if (auto it = applications_.find(targets.front()); it != applications_.end()) handler = it->second;
  }
  if (handler)
    if (auto answer = handler(source)) return *answer;
  std::lock_guard<std::mutex> lock(m_);
  for (auto it = sources_.rbegin(); it != sources_.rend(); ++it)
    if (source.find(it->fragment) != std::string::npos) return it->result;
  ScriptResult ok;
  ok.ok = true;
  return ok;
}

void SimScripts::scriptApplication(const std::string& name, ApplicationHandler handler) {
  std::lock_guard<std::mutex> lock(m_);
  applications_[name] = std::move(handler);
}

ScriptResult SimScripts::runAppleScriptFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_);
    ran_.push_back(path);
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "run script file " + path);
  bool dir = false;
  Workspace* ws = d_.areas().workspace;
  std::lock_guard<std::mutex> lock(m_);
  if (!available_) return failure(0, "not available on this system");
  for (auto it = files_.rbegin(); it != files_.rend(); ++it)
    if (it->fragment == path) return it->result;
  if (!ws || !ws->fileExists(path, &dir) || dir) return failure(-43, "File " + path + " wasn\xE2\x80\x99t found.");
  ScriptResult ok;
  ok.ok = true;
  return ok;
}

void SimScripts::runWorkflow(const std::string& path, const std::vector<std::string>& inputFiles,
                             std::function<void(const WorkflowResult&)> completion) {
  WorkflowResult result;
  double delay = 0;
  bool scripted = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    ranWorkflows_.push_back(path);
    for (auto it = workflows_.rbegin(); it != workflows_.rend() && !scripted; ++it)
      if (it->key == path) {
        result = it->workflow;
        delay = it->delay;
        scripted = true;
      }
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "",
                  "run workflow " + path + " with " + std::to_string(inputFiles.size()) + " files");
  if (!scripted) {
    Workspace* ws = d_.areas().workspace;
    result.ok = ws && ws->fileExists(path);
    if (!result.ok) result.errorMessage = "The workflow file could not be opened.";
  }
  if (!completion) return;
  // The runner finishes on a thread of its own.
  runtime().after(delay, [completion = std::move(completion), result] {
    runtime().global(QoS::Default, [completion, result] { completion(result); });
  });
}

void SimScripts::runProcess(const std::vector<std::string>& arguments,
                            std::function<void(const ProcessResult&)> completion) {
  ProcessResult result;
  double delay = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    ranProcesses_.push_back(arguments);
    result.started = !arguments.empty();
    if (result.started) result.exitCode = 0;
    for (auto it = processes_.rbegin(); it != processes_.rend() && !arguments.empty(); ++it)
      if (it->key == arguments.front()) {
        result = it->process;
        delay = it->delay;
        break;
      }
  }
  d_.log().append(LogKind::Launch, 0, "", "run " + commandLine(arguments) + (result.started ? "" : " failed"));
  if (!completion) return;
  runtime().after(result.started ? delay : 0, [completion = std::move(completion), result] { completion(result); });
}

std::vector<std::string> SimScripts::loginItems() {
  std::lock_guard<std::mutex> lock(m_);
  return loginItems_;
}

bool SimScripts::addLoginItem(const std::string& path) {
  if (path.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (std::find(loginItems_.begin(), loginItems_.end(), path) != loginItems_.end()) return true;
    loginItems_.push_back(path);
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "add login item " + path);
  return true;
}

bool SimScripts::removeLoginItem(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = std::find(loginItems_.begin(), loginItems_.end(), path);
    if (it == loginItems_.end()) return false;
    loginItems_.erase(it);
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "remove login item " + path);
  return true;
}

void SimScripts::scriptSource(const std::string& fragment, const ScriptResult& result) {
  std::lock_guard<std::mutex> lock(m_);
  sources_.push_back({fragment, result});
}
void SimScripts::scriptCompileError(const std::string& fragment, const ScriptResult& error) {
  std::lock_guard<std::mutex> lock(m_);
  compileErrors_.push_back({fragment, error});
}
void SimScripts::scriptFile(const std::string& path, const ScriptResult& result) {
  std::lock_guard<std::mutex> lock(m_);
  files_.push_back({path, result});
}
void SimScripts::setScriptsAvailable(bool available) {
  std::lock_guard<std::mutex> lock(m_);
  available_ = available;
}
void SimScripts::scriptWorkflow(const std::string& path, const WorkflowResult& result, double delay) {
  std::lock_guard<std::mutex> lock(m_);
  workflows_.push_back({path, result, {}, delay});
}
void SimScripts::scriptProcess(const std::string& program, const ProcessResult& result, double delay) {
  std::lock_guard<std::mutex> lock(m_);
  processes_.push_back({program, {}, result, delay});
}
std::vector<std::string> SimScripts::ranScripts() const {
  std::lock_guard<std::mutex> lock(m_);
  return ran_;
}
std::vector<std::vector<std::string>> SimScripts::ranProcesses() const {
  std::lock_guard<std::mutex> lock(m_);
  return ranProcesses_;
}
std::vector<std::string> SimScripts::ranWorkflows() const {
  std::lock_guard<std::mutex> lock(m_);
  return ranWorkflows_;
}

}  // namespace platform::sim
