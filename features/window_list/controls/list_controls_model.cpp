// list_controls_model.cpp: the control row's pure rules: the kind of a record, image names, tool tips.
#include "features/window_list/controls/list_controls_model.h"

#include "core/localization.h"
#include "core/system/system_version_codes.h"
#include "features/window_list/controls/list_control_texts.h"

namespace window_list {

WindowListControlKind controlKindFor(const WindowListWindowRecord& record, const std::string& iTunesIdentifier) {
  if (record.spaces == kPlaceOwnPanel) return WindowListControlKind::ownPanel;
  if (record.spaces != kPlaceOnScreen && record.spaces != kPlaceOffScreen && record.spaces != kPlaceMinimized) {
    return WindowListControlKind::none;
  }
  const std::string& id = record.identifier;
  if (!id.empty() && id == iTunesIdentifier) return WindowListControlKind::musicApp;
  if (!record.mediaPlayer.empty()) return WindowListControlKind::mediaPlayer;
  if (id == "com.apple.QuickTimePlayerX") return WindowListControlKind::quickTimePlayer;
  if (id == "com.apple.Safari") return WindowListControlKind::safari;
  if (id == "com.google.Chrome") return WindowListControlKind::chrome;
  if (id == "com.spotify.client") return WindowListControlKind::spotify;
  return WindowListControlKind::windowButtons;
}

std::string controlImageName(const std::string& base, std::int32_t systemVersion, bool templateForm, bool pushed) {
  std::string name = base;
  if (pushed && !templateForm) name += "Push";
  if (systemVersion >= MyMethod::kSystemVersion11) name += "11";
  name += templateForm ? "Template" : "Image";
  return name;
}

std::string controlToolTip(const std::string& toolTip, const std::string& rightToolTip) {
  using namespace texts;
  if (rightToolTip.empty()) return toolTip;
  if (toolTip.empty()) return core::localizedString(kControlSecondaryClick) + rightToolTip;
  return toolTip + "\n" + core::localizedString(kControlLeftBracket) + core::localizedString(kControlSecondaryClick) +
         rightToolTip + core::localizedString(kControlRightBracket);
}

}  // namespace window_list
