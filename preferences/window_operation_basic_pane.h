// window_operation_basic_pane.h: the window manager's basic page: the margin (whether arranged
// windows keep a margin from the screen's edges and from each other, and how wide it is: a slider
// with its step buttons and a number field with its stepper, all bound to "WindowOperationMargin"),
// the operations menu's hot key, and the button that opens the list of every window operation's
// hot key. The smallest real pane, and the example docs/HACKING.md gives.
#pragma once

#include "preferences/numeric_controls.h"
#include "preferences/pane_base.h"
#include "preferences/shortcut_pane.h"

namespace preferences {

class PWOShortCutListViewController;

class PWOBasicViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOBasicViewController(QString title, QWidget* parent = nullptr);

  PSlider* marginSlider = nullptr;
  PStepper* marginStepper = nullptr;
  PSliderButton* marginDecrease = nullptr;
  PSliderButton* marginIncrease = nullptr;
  ui::ShortcutRecorder* windowOperationContextMenuHotKey = nullptr;
  QPushButton* shortCutListButton = nullptr;

  // Opens the list of every window operation's hot key as a sheet of the page's window.
  PWOShortCutListViewController* sheetShortCutList();
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
};

}  // namespace preferences
