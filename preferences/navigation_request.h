// navigation_request.h: a request to show a section and sub-page of the settings window, named by
// the class names of their panes, as a pane's open-setting button, the go-back action and Zentile's
// "Zentile.openPreferences" message carry it ("mainName", "subName", "goBack").
#pragma once

#include <string>

#include "platform/plist_value.h"

namespace preferences {

struct PreferencesNavigationRequest {
  std::string mainName;  // empty: stay in the current section
  std::string subName;   // empty: keep the current sub-page
  bool goBack = false;

  // Read from a message's user info: strings only; anything else counts as absent.
  static PreferencesNavigationRequest fromUserInfo(const platform::PlistDictionary& userInfo);
  platform::PlistDictionary userInfo() const;
};

}  // namespace preferences
