#include "preferences/navigation_request.h"

namespace preferences {

using platform::PlistValue;

PreferencesNavigationRequest PreferencesNavigationRequest::fromUserInfo(const platform::PlistDictionary& userInfo) {
  PreferencesNavigationRequest r;
  const auto text = [&userInfo](const char* key) {
    const auto it = userInfo.find(key);
    return it != userInfo.end() && it->second.kind() == PlistValue::Kind::String ? it->second.toString()
                                                                                 : std::string();
  };
  r.mainName = text("mainName");
  r.subName = text("subName");
  const auto goBack = userInfo.find("goBack");
  r.goBack = goBack != userInfo.end() && goBack->second.isNumber() && goBack->second.toDouble() != 0;
  return r;
}

platform::PlistDictionary PreferencesNavigationRequest::userInfo() const {
  platform::PlistDictionary d;
  if (!mainName.empty()) d["mainName"] = PlistValue::string(mainName);
  if (!subName.empty()) d["subName"] = PlistValue::string(subName);
  if (goBack) d["goBack"] = PlistValue::boolean(true);
  return d;
}

}  // namespace preferences
