// sim_permissions.h: the privacy permissions of the simulated desktop. Accessibility trust and
// screen recording are SimDesktop's facts (prompts are counted and logged); the Apple-events
// permission is kept per target bundle identifier with its "not yet asked" state, and the user's
// answer to the prompt is scripted.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/permissions.h"

namespace platform::sim {

class SimDesktop;

class SimPermissions final : public Permissions {
 public:
  explicit SimPermissions(SimDesktop& desktop) : d_(desktop) {}

  bool accessibilityTrusted(bool prompt) override;
  bool screenRecordingPreflight() override;
  bool requestScreenRecording() override;
  bool probeScreenRecording() override;
  AppleEventsPermission appleEventsPermission(const std::string& targetBundleIdentifier, bool askIfNeeded) override;
  bool openPrivacySettings(PrivacyPane pane) override;

  // ---- for tests and the script runner
  // The stored answer for a target: granted, refused, or nothing (not yet asked).
  void setAppleEventsPermission(const std::string& bundleIdentifier, std::optional<bool> granted);
  std::optional<bool> storedAppleEventsPermission(const std::string& bundleIdentifier) const;
  // What the user answers when asked about a target (granted unless set).
  void setAppleEventsConsentAnswer(const std::string& bundleIdentifier, bool grant);
  // The permission a script sending to the target meets: asks when not yet asked, whether or not
  // the target runs (the script would launch it).
  AppleEventsPermission permissionForScript(const std::string& bundleIdentifier);
  int accessibilityPromptCount() const;
  int screenRecordingPromptCount() const;
  int appleEventsPromptCount() const;
  std::vector<PrivacyPane> openedPanes() const;

 private:
  AppleEventsPermission ask(const std::string& bundleIdentifier, bool askIfNeeded);

  SimDesktop& d_;
  mutable std::mutex m_;
  std::map<std::string, bool> appleEvents_;
  std::map<std::string, bool> consent_;
  int accessibilityPrompts_ = 0, screenRecordingPrompts_ = 0, appleEventsPrompts_ = 0;
  std::vector<PrivacyPane> panes_;
};

}  // namespace platform::sim
