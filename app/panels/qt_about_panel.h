// qt_about_panel.h: the program's about panel, a Qt dialog: icon, name, version, the credits text
// with its home page link and the rights notice. Made on first use and reused. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "app/panels/about_panel.h"

class QDialog;
class QLabel;
class QTextBrowser;

namespace app {

class QtAboutPanel : public AboutPanel, private core::OwnWindow {
 public:
  QtAboutPanel();
  ~QtAboutPanel() override;
  void showAboutPanel(const AboutPanelContents& contents) override;
  core::OwnWindow* window() override { return dialog_ ? this : nullptr; }
  void setWindowDelegate(OwnWindowDelegate delegate) override { delegate_ = std::move(delegate); }
  bool hasWindowDelegate() const override {
    return delegate_.didBecomeKey || delegate_.willClose || delegate_.didMiniaturize || delegate_.didDeminiaturize;
  }
  void whenKey(std::function<void()> run) override;
  QDialog* dialog() const { return dialog_.get(); }

 private:
  // core::OwnWindow
  std::uint32_t windowNumber() const override;
  bool isVisible() const override;
  bool isKeyWindow() const override;
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override;
  void close() override;
  void makeKeyWindow() override;
  bool isMiniaturized() const override;
  void miniaturize() override;
  void deminiaturize() override;
  std::string title() const override;
  core::OwnWindowListTraits windowListTraits() const override;

  void make();
  std::unique_ptr<QDialog> dialog_;
  QLabel *name_ = nullptr, *version_ = nullptr, *rights_ = nullptr;
  QTextBrowser* credits_ = nullptr;
  OwnWindowDelegate delegate_;
  std::function<void()> whenKey_;
  bool minimized_ = false;
};

}  // namespace app
