// window_operation_basic_pane.h: the window manager's basic page, so far its margin: whether
// arranged windows keep a margin from the screen's edges and from each other, and how wide it is
// (a slider with its step buttons and a number field with its stepper, all bound to
// "WindowOperationMargin"). The smallest real pane, and the example docs/HACKING.md gives.
#pragma once

#include "preferences/numeric_controls.h"
#include "preferences/pane_base.h"

namespace preferences {

class PWOBasicViewController : public PViewController {
  Q_OBJECT

 public:
  PWOBasicViewController(QString title, QWidget* parent = nullptr);

  PSlider* marginSlider = nullptr;
  PStepper* marginStepper = nullptr;
  PSliderButton* marginDecrease = nullptr;
  PSliderButton* marginIncrease = nullptr;
};

}  // namespace preferences
