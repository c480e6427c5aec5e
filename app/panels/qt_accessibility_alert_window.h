// qt_accessibility_alert_window.h: the program's accessibility alert, a Qt dialog with the texts
// of the string table and the Open, Quit and Continue buttons. Main thread only.
#pragma once

#include <memory>

#include "app/panels/accessibility_alert_window.h"

class QDialog;
class QLabel;
class QPushButton;

namespace app {

class QtAccessibilityAlertWindow : public AccessibilityAlertWindow {
 public:
  QtAccessibilityAlertWindow();
  ~QtAccessibilityAlertWindow() override;
  void setInformativeText(const std::string& text) override;
  void setOpenButtonTitle(const std::string& title) override;
  void setOneShot(bool) override {}
  platform::Size size() const override;
  void setFrameOrigin(platform::Point origin) override;
  void makeKeyAndOrderFront() override;
  void close() override;
  bool isVisible() const override;

 private:
  std::unique_ptr<QDialog> dialog_;
  QLabel* informative_ = nullptr;
  QPushButton* open_ = nullptr;
};

}  // namespace app
