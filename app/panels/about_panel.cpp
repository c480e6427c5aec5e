// about_panel.cpp: see about_panel.h.
#include "app/panels/about_panel.h"

#include <algorithm>

#include "app/app_texts.h"
#include "core/localization.h"
#include "platform/bundle_identity.h"

namespace app {

namespace {

std::string escapedHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

AboutPanelContents aboutPanelContents() {
  using core::localizedString;
  AboutPanelContents c;
  // No home page is published yet; the link shows once there is one to give.
  c.frameworksHeading = localizedString(texts::kAboutFrameworks);
  c.frameworks = {
      {localizedString(texts::kAboutQtName), localizedString(texts::kAboutQtCredit)},
      {localizedString(texts::kAboutXcbName), localizedString(texts::kAboutXcbCredit)},
      {localizedString(texts::kAboutAtspiName), localizedString(texts::kAboutAtspiCredit)},
      {localizedString(texts::kAboutIcuName), localizedString(texts::kAboutIcuCredit)},
  };
  c.rights = localizedString(texts::kAboutRights);
  c.name = platform::bundle::kZentileName;
  c.version = platform::bundle::kVersion;
  return c;
}

std::string aboutPanelCreditsHtml(const AboutPanelContents& c) {
  std::string html = "<div align=\"center\" style=\"font-size: 11pt\">";
  if (!c.homepageURL.empty())
    html += "<p><a href=\"" + escapedHtml(c.homepageURL) + "\">" + escapedHtml(c.homepageTitle) + "</a></p>";
  html += "<p>" + escapedHtml(c.frameworksHeading) + "</p>";
  for (const auto& f : c.frameworks)
    html += "<p><b>" + escapedHtml(f.name) + "</b><br>" + escapedHtml(f.credit) + "</p>";
  html += "</div>";
  return html;
}

}  // namespace app
