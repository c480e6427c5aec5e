#include "platform/sim/sim_permissions.h"

#include "platform/sim/sim_desktop.h"

namespace platform::sim {

bool SimPermissions::accessibilityTrusted(bool prompt) {
  const bool trusted = d_.trusted();
  if (prompt && !trusted) {
    {
      std::lock_guard<std::mutex> lock(m_);
      ++accessibilityPrompts_;
    }
    d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "prompt accessibility");
  }
  return trusted;
}

bool SimPermissions::screenRecordingPreflight() { return d_.screenRecordingAllowed(); }

bool SimPermissions::requestScreenRecording() {
  const bool allowed = d_.screenRecordingAllowed();
  if (!allowed) {
    bool first;
    {
      std::lock_guard<std::mutex> lock(m_);
      first = screenRecordingPrompts_ == 0;
      if (first) ++screenRecordingPrompts_;
    }
    // The system shows its prompt once; later requests answer without one.
    if (first) d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "prompt screen recording");
  }
  return allowed;
}

bool SimPermissions::probeScreenRecording() {
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "probe screen recording");
  return d_.screenRecordingAllowed();
}

AppleEventsPermission SimPermissions::ask(const std::string& id, bool askIfNeeded) {
  bool grant;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (auto it = appleEvents_.find(id); it != appleEvents_.end())
      return it->second ? AppleEventsPermission::Granted : AppleEventsPermission::NotPermitted;
    if (!askIfNeeded) return AppleEventsPermission::WouldRequireUserConsent;
    auto c = consent_.find(id);
    grant = c == consent_.end() || c->second;
    appleEvents_[id] = grant;
    ++appleEventsPrompts_;
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "",
                  "ask Apple events " + id + (grant ? " granted" : " refused"));
  return grant ? AppleEventsPermission::Granted : AppleEventsPermission::NotPermitted;
}

AppleEventsPermission SimPermissions::appleEventsPermission(const std::string& id, bool askIfNeeded) {
  bool running = false;
  for (const App& a : d_.apps())
    if (!a.terminated && !id.empty() && a.bundleIdentifier == id) running = true;
  if (!running) return AppleEventsPermission::TargetNotRunning;
  return ask(id, askIfNeeded);
}

AppleEventsPermission SimPermissions::permissionForScript(const std::string& id) { return ask(id, true); }

bool SimPermissions::openPrivacySettings(PrivacyPane pane) {
  const char* anchor = pane == PrivacyPane::Accessibility     ? "Privacy_Accessibility"
                       : pane == PrivacyPane::ScreenRecording ? "Privacy_ScreenCapture"
                                                              : "Privacy_Automation";
  {
    std::lock_guard<std::mutex> lock(m_);
    panes_.push_back(pane);
  }
  Workspace* ws = d_.areas().workspace;
  return ws && ws->openURL(std::string("x-apple.systempreferences:com.apple.preference.security?") + anchor);
}

void SimPermissions::setAppleEventsPermission(const std::string& id, std::optional<bool> granted) {
  std::lock_guard<std::mutex> lock(m_);
  if (granted) appleEvents_[id] = *granted;
  else appleEvents_.erase(id);
}

std::optional<bool> SimPermissions::storedAppleEventsPermission(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_);
  auto it = appleEvents_.find(id);
  if (it == appleEvents_.end()) return std::nullopt;
  return it->second;
}

void SimPermissions::setAppleEventsConsentAnswer(const std::string& id, bool grant) {
  std::lock_guard<std::mutex> lock(m_);
  consent_[id] = grant;
}

int SimPermissions::accessibilityPromptCount() const {
  std::lock_guard<std::mutex> lock(m_);
  return accessibilityPrompts_;
}
int SimPermissions::screenRecordingPromptCount() const {
  std::lock_guard<std::mutex> lock(m_);
  return screenRecordingPrompts_;
}
int SimPermissions::appleEventsPromptCount() const {
  std::lock_guard<std::mutex> lock(m_);
  return appleEventsPrompts_;
}
std::vector<PrivacyPane> SimPermissions::openedPanes() const {
  std::lock_guard<std::mutex> lock(m_);
  return panes_;
}

}  // namespace platform::sim
