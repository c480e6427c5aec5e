// preferences_link.h: the settings application as a feature reaches it: whether a message comes
// from it (its sender and proof checked), and opening it on a page. Implemented by the delegate
// (app/preferences_link/preferences_link.cpp). Main thread only.
#pragma once

#include <string_view>

#include "app/preferences_link/preferences_navigation.h"

namespace platform {
struct DistributedNotification;
}

namespace app {

class PreferencesLink {
 public:
  virtual bool isMessageFromPreferences(const platform::DistributedNotification& n, std::string_view name) const = 0;
  // Opens the settings application on a page (preferences_navigation.h).
  virtual void openPreferences(const PreferencesNavigationRequest& request) = 0;

 protected:
  ~PreferencesLink() = default;
};

}  // namespace app
