// app/panels/: the shell's own panels and alerts: the about panel, the accessibility alert, the key
// panel Model makes and the update alert (partly OrvanAppDelegate's, update_alert.cpp), the
// program's Qt dialogs for them (qt_*), and the release-feed check behind the update alert (a
// library of its own, the one user of Qt Network).
//
// about_panel.h: the about panel: the application's name, version and icon, a credits text (the
// home page link and the frameworks Zentile is built on) and the rights notice. The delegate builds
// the contents and shows the panel; a Qt dialog shows it in the program, tests use a stand-in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/model/own_window.h"

namespace app {

struct AboutPanelContents {
  struct Framework {
    std::string name, credit;
  };
  std::string homepageTitle, homepageURL, frameworksHeading;
  std::vector<Framework> frameworks;
  std::string rights;
  std::string name, version;
};

// The contents from Zentile's string table.
AboutPanelContents aboutPanelContents();
// The credits as rich text: the home page link, then each framework's name in bold above its
// credit line, centred.
std::string aboutPanelCreditsHtml(const AboutPanelContents& contents);

// What a window tells its delegate (the application delegate once it has adopted the window).
struct OwnWindowDelegate {
  std::function<void()> didBecomeKey, willClose, didMiniaturize, didDeminiaturize;
};

class AboutPanel {
 public:
  virtual ~AboutPanel() = default;
  // Shows the panel in front (made on first use and reused) and makes it key.
  virtual void showAboutPanel(const AboutPanelContents& contents) = 0;
  virtual core::OwnWindow* window() = 0;
  // The panel's window delegate, told when it becomes key, is minimised or restored, and closes;
  // unset (no member set): nobody listens.
  virtual void setWindowDelegate(OwnWindowDelegate delegate) = 0;
  virtual bool hasWindowDelegate() const = 0;
  // Runs `run` once the panel is key: at once when it is, else when it next becomes key (a window
  // manager gives it the focus some time after it asked, later still on a busy machine). One wait
  // at a time, a later call replacing it; the panel closing drops it.
  virtual void whenKey(std::function<void()> run) = 0;
};

}  // namespace app
