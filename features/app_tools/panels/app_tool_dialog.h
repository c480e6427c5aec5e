// app_tool_dialog.h: the dialog the application tools' panels (the tool panel, the workflow's input
// panel) are built on: it tells its owner of its closing once, whichever way it comes (title bar,
// Escape, close()), and of its activation and state changes, and zooms where its maximise button
// would maximise. Main thread only.
#pragma once

#include <QDialog>
#include <QEvent>
#include <functional>

class QCloseEvent;

namespace app_tools {

class AppToolDialog : public QDialog {
 public:
  std::function<void()> willClose;
  // An activation change or a window state change, with whether the dialog is minimised now.
  std::function<void(QEvent::Type, bool minimized)> changed;
  // The maximise button was used: the owner gives the dialog the frame its content needs.
  std::function<void()> zoomed;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes as the title bar's button does, so the owner hears of it once.
  void reject() override;

 private:
  bool inClose_ = false;
};

}  // namespace app_tools
