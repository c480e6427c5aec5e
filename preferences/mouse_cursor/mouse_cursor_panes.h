// mouse_cursor_panes.h: the Mouse Cursor section's move and hide pages. The move page holds the
// move-pointer hot key and where the move goes (the focused window, a display's middle, the same
// place or the middle of the next display), its speed, the display choice (shown only for a
// display's middle) and the switches that let the move follow the open window list, desktop
// windows and stage switcher (shown only for the focused window; the stage one only where Stage
// Manager exists). The hide page holds the hide-pointer hot key alone. Main thread.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <memory>
#include <vector>

#include "preferences/framework/numeric_controls.h"
#include "preferences/switch_window/window_hot_key_panes.h"

namespace preferences {

class PMoveMouseCursorViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PMoveMouseCursorViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PMoveMouseCursorViewController() override;
  ui::ShortcutRecorder* moveMouseCursorHotKey = nullptr;
  QComboBox* moveToPopUpButton = nullptr;
  PSlider* moveMouseCursorVelocitySlider = nullptr;
  QLabel* moveMouseCursorDisplayTextField = nullptr;
  QComboBox* moveMouseCursorDisplayPopUpButton = nullptr;
  QWidget* moveMouseCursorWorkWithView = nullptr;
  QWidget* moveMouseCursorWorkWithStageManagerView = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void follow();
  std::shared_ptr<platform::SettingsStore::Subscription> moveTo_;
};

class PHideMouseCursorViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PHideMouseCursorViewController(std::string className, QString title, QWidget* parent = nullptr);
  ui::ShortcutRecorder* hideMouseCursorHotKey = nullptr;
};

}  // namespace preferences
