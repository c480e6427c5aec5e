// preset_pane.h: PWOPresetViewController, the Window Manager's Presets page: the hot key of
// Zentile's preset menu, whether that menu has its own menu-bar icon, the button that asks Zentile
// to open its preset editor over this page's display (the presets are Zentile's to edit), and the
// presets whose own keys Zentile could not take.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

#include "preferences/framework/shortcut_pane.h"

namespace preferences {

class PWOPresetViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOPresetViewController(QString title, QWidget* parent = nullptr);
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  void showWindowOperationPresetItemList();
  // What the page says of a preset's key Zentile could not take (`held`, shown as `key`).
  static std::string heldPresetKeyText(const settings::HeldHotKeyRecord& held, const std::string& key);

  ui::ShortcutRecorder* windowOperationPresetHotKey = nullptr;
  QCheckBox* checkWindowOperationPresetContextMenuShowInMenuBar = nullptr;
  QPushButton* windowOperationPresetEditButton = nullptr;
  QLabel* windowOperationPresetContextMenuShowInMenuBarImageView = nullptr;
  // The presets whose own keys Zentile could not take, each with why; hidden when there are none.
  QLabel* heldPresetKeys = nullptr;
  double menuBarImageOpacity() const { return menuBarImageOpacity_->opacity(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void markHeldPresetKeys();
  QGraphicsOpacityEffect* menuBarImageOpacity_ = nullptr;
};

}  // namespace preferences
