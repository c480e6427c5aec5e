// app_menu_bar_pane.h: the App Menu Bar section, a single page whose hot key Zentile registers:
// the hot key that pops up the active application's menu bar as a menu (a function key alone
// allowed), where the menu shows (at the pointer, on the focused window, or on a display chosen by
// a second pop-up that shows only for the two display places) and how favourite items show. The
// recording exchange with Zentile is the hot-key pane base's.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <memory>
#include <optional>
#include <vector>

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

}  // namespace preferences
