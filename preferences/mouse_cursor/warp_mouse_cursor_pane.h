// warp_mouse_cursor_pane.h: the Mouse Cursor section's warp page: the warp control's hot key, its
// directions (the direction keys the chosen type offers are lit), distance and middle's radius,
// whether it opens on the next display and jumps to others, the display order (with a number on
// every display while its pop-up is open) and the text that says how the open control is closed.
// Its preview draws Zentile's own warp control, click-through and without the keyboard, full size
// on the display where the control would open, following every change of these settings; it
// closes when the page is left, the application resigns active or the settings window resigns key
// or enters or leaves full screen. Main thread.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

#include "preferences/framework/display_number_badges.h"
#include "preferences/switch_window/window_hot_key_panes.h"

namespace controls {
class WarpControlPanel;
}

namespace preferences {

class PWarpMouseCursorViewController : public PHotKeyRowsViewController {
  Q_OBJECT
 public:
  PWarpMouseCursorViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PWarpMouseCursorViewController() override;

  ui::ShortcutRecorder* warpMouseCursorHotKey = nullptr;
  QPushButton* warpMouseCursorPreviewButton = nullptr;
  DisplayOrderPopUpButton* multiDisplayOrderPopUpButton = nullptr;
  std::vector<QLabel*> directionLabels;  // left, right, upper, lower, upper left, upper right, lower left, lower right
  QLabel* quitDescription = nullptr;
  bool warpMouseCursorDistanceEnableFlag = false;
  QString warpMouseCursorShortcutQuitDescriptionString;

  // The preview: opens or refreshes it; closes it (dropping the panel with `release`).
  void showWarpMouseCursor();
  void closeWarpMouseCursor(bool release);
  void closeWarpMouseCursorPreview();
  controls::WarpControlPanel* previewPanel() const { return panel_.get(); }
  // The display the preview would cover (screen coordinates): the settings window's, or the next
  // one in the display order with next-display on.
  platform::Rect previewScreenRect() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void settingChanged(const std::string& key);
  void updateQuitDescription();
  void updateDirectionLabels();
  std::unique_ptr<controls::WarpControlPanel> panel_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

}  // namespace preferences
