// permissions.h: the privacy permissions this program needs: accessibility (the trust check, with
// or without the system prompt), screen recording (preflight, request, and a probe that starts and
// stops a display stream) and Apple events per target application, and opening the privacy
// settings at the right list.
#pragma once

#include <string>

namespace platform {

// The answer of the Apple-events permission check (the platform's numbers).
enum class AppleEventsPermission : int {
  Granted = 0,
  NotPermitted = -1743,             // the user refused
  WouldRequireUserConsent = -1744,  // not yet asked
  TargetNotRunning = -600,
};

enum class PrivacyPane { Accessibility, ScreenRecording, Automation };

class Permissions {
 public:
  virtual ~Permissions() = default;
  // The same fact as Accessibility::isProcessTrusted.
  virtual bool accessibilityTrusted(bool prompt) = 0;
  virtual bool screenRecordingPreflight() = 0;
  // Asks once (the system shows its prompt); answers the state at the time of the call.
  virtual bool requestScreenRecording() = 0;
  // Whether a display stream can be started (true when recording is allowed).
  virtual bool probeScreenRecording() = 0;
  // With `askIfNeeded` the system prompts when the user was not asked yet.
  virtual AppleEventsPermission appleEventsPermission(const std::string& targetBundleIdentifier, bool askIfNeeded) = 0;
  virtual bool openPrivacySettings(PrivacyPane pane) = 0;
};

}  // namespace platform
