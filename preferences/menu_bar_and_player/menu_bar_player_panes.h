// menu_bar_player_panes.h: two single-page sections whose hot keys Zentile registers: App Menu Bar
// (the hot key that pops up the active application's menu bar as a menu, a function key alone
// allowed, and where the menu shows: at the pointer, on the focused window, or on a display chosen
// by a second pop-up that shows only for the two display places, and how favourite items show)
// and QuickTime Player
// (skipping backward and forward, each with its hot key and skip length of 5, 10, 15, 30 or 60
// seconds stored as the index 0 to 4; a combination the other direction holds is refused with the
// offer to release it there). The recording exchange with Zentile is the hot-key pane base's.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <memory>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

class PAppMenuBarViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PAppMenuBarViewController(QString title, QWidget* parent = nullptr);
  ui::ShortcutRecorder* popupMenuBarContextMenuHotKey = nullptr;
  // Their items carry the settings' codes (Qt::UserRole).
  QComboBox* popupMenuBarContextMenuDisplayPositionPopUpButton = nullptr;
  QLabel* popupMenuBarContextMenuDisplayPositionDisplayTextField = nullptr;
  QComboBox* popupMenuBarContextMenuDisplayPositionDisplayPopUpButton = nullptr;
  // The favourite items' switches; the others follow the first.
  QWidget* popupMenuBarContextMenuFavoriteItemView = nullptr;
  QCheckBox* checkPopupMenuBarContextMenuFavoriteItem = nullptr;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 private:
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PQuickTimePlayerViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PQuickTimePlayerViewController(QString title, QWidget* parent = nullptr);
  QString quickTimePlayerDescriptionString;
  PShortCutCheckBox* checkQuickTimePlayerBackwardShortCut = nullptr;
  PShortCutCheckBox* checkQuickTimePlayerForwardShortCut = nullptr;
  ui::ShortcutRecorder* quickTimePlayerBackwardHotKey = nullptr;
  ui::ShortcutRecorder* quickTimePlayerForwardHotKey = nullptr;
  PSlider* quickTimePlayerBackwardSeekTimeSlider = nullptr;
  PSlider* quickTimePlayerForwardSeekTimeSlider = nullptr;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 private:
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> seekShown_;
};

}  // namespace preferences
