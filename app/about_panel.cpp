// about_panel.cpp: see about_panel.h.
#include "app/about_panel.h"

#include <algorithm>

#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "platform/bundle_identity.h"
#include "platform/platform.h"
#include "platform/workspace.h"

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
      {localizedString(texts::kAboutRecorderName), localizedString(texts::kAboutRecorderCredit)},
      {localizedString(texts::kAboutHotKeysName), localizedString(texts::kAboutHotKeysCredit)},
      {localizedString(texts::kAboutUpdateName), localizedString(texts::kAboutUpdateCredit)},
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

void OrvanAppDelegate::openAboutPanel() {
  if (!env_.aboutPanel) return;
  platform::workspace().activate(model_.orvanPID.load(), true);
  env_.aboutPanel->showAboutPanel(aboutPanelContents());
  // Adopted once it has become key, a moment later.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive] {
    if (!alive.expired()) adoptAboutPanel();
  });
}

void OrvanAppDelegate::adoptAboutPanel() {
  AboutPanel* about = env_.aboutPanel;
  core::OwnWindow* window = about ? about->window() : nullptr;
  if (!window || !window->isKeyWindow() || about->hasWindowDelegate()) return;
  if (window == static_cast<core::OwnWindow*>(model_.orvanKeyPanel())) return;
  // From now on the delegate handles it like every own window: becoming key stamps its entry,
  // closing removes it and hands the focus on, minimising lists it among the recently minimised.
  std::weak_ptr<int> alive = alive_;
  auto guarded = [this, alive, window](void (OrvanAppDelegate::*handler)(core::OwnWindow*)) {
    return [this, alive, window, handler] {
      if (!alive.expired()) (this->*handler)(window);
    };
  };
  about->setWindowDelegate({guarded(&OrvanAppDelegate::windowDidBecomeKey), guarded(&OrvanAppDelegate::windowWillClose),
                            guarded(&OrvanAppDelegate::windowDidMiniaturize),
                            guarded(&OrvanAppDelegate::windowDidDeminiaturize)});
  orvanWindowDidBecomeKey(window);
}

}  // namespace app
