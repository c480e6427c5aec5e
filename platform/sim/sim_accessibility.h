// sim_accessibility.h: the accessibility area of the simulated desktop: element trees of the
// simulated applications, their behaviour profiles on writes, messaging time-outs, the hit test and
// observers. Every write, action and read is logged.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessibility.h"

namespace platform::sim {

class SimDesktop;
class SimObserver;

class SimAccessibility final : public Accessibility {
 public:
  explicit SimAccessibility(SimDesktop& desktop) : d_(desktop) {}

  AXElement createApplication(int pid) override;
  AXElement createSystemWide() override;
  AXError copyAttributeValue(const AXElement& element, const std::string& attribute, AXValue& value) override;
  AXError copyAttributeNames(const AXElement& element, std::vector<std::string>& names) override;
  AXError setAttributeValue(const AXElement& element, const std::string& attribute, const AXValue& value) override;
  AXError isAttributeSettable(const AXElement& element, const std::string& attribute, bool& settable) override;
  AXError getAttributeValueCount(const AXElement& element, const std::string& attribute, long& count) override;
  AXError copyActionNames(const AXElement& element, std::vector<std::string>& names) override;
  AXError performAction(const AXElement& element, const std::string& action) override;
  AXError copyElementAtPosition(const AXElement& root, Point position, AXElement& element) override;
  AXError setMessagingTimeout(const AXElement& element, double seconds) override;
  // Simulated applications answer themselves, and may be slow or hung.
  bool answersWithoutApplications() const override { return false; }
  AXError getPid(const AXElement& element, int& pid) override;
  AXError getWindow(const AXElement& element, std::uint32_t& windowNumber) override;
  // The simulated "AXWindows" lists the windows of every space already: the same list.
  std::vector<AXElement> windowsOfEverySpace(const AXElement& application) override;
  AXError postKeyboardEvent(const AXElement& application, std::uint16_t keyChar, std::uint16_t virtualKey,
                            bool keyDown) override;
  AXError createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) override;
  bool isProcessTrusted(bool prompt) override;
  bool interfaceIncreaseContrastEnabled() override;

  // The messaging time-out in force for an element (its own, else the system-wide default, else 6 s).
  double messagingTimeout(const AXElement& element) const;
  // Delivers a notification to the observers that registered it (see SimDesktop::postAXNotification).
  void post(const AXElement& element, const AXElement& appElement, const std::string& notification);
  // Number of live observers of a process (tests check that a dead application's are gone).
  int observerCount(int pid) const;

 private:
  friend class SimObserver;
  // Checks the element and its application; the status a call on it answers before any effect.
  AXError reach(const AXElement& element, bool forWrite) const;
  AXError readLocked(const AXElement& element, const std::string& attribute, AXValue& value) const;
  AXError writeLocked(const AXElement& element, const std::string& attribute, const AXValue& value);
  AXError actionLocked(const AXElement& element, const std::string& action);
  void countWrite(int pid);

  SimDesktop& d_;
  mutable std::mutex tm_;
  std::map<std::uint64_t, double> timeouts_;
  double defaultTimeout_ = 0;  // 0: the platform's 6 s
  mutable std::mutex om_;
  std::vector<std::weak_ptr<SimObserver>> observers_;
};

}  // namespace platform::sim
