// tweak_gesture_pane.h: PWOTweakGridMouseGestureViewController, the tweak overlay's mouse-gesture
// page: the gestures' switch and the table of its 34 gestures (the strokes drawn with the right
// button held, a final ● for those ended by a left click) with what each does. Main thread.
#pragma once

#include <QCheckBox>
#include <QTableWidget>

#include "core/localization.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

struct TweakGestureRow {
  const char* glyphs;
  const char* key;
};
// The table's rows, in order.
const std::vector<TweakGestureRow>& tweakGestureRows();
std::vector<core::TextKey> tweakGestureTextKeys();

class PWOTweakGridMouseGestureViewController : public PViewController {
  Q_OBJECT

 public:
  PWOTweakGridMouseGestureViewController(QString title, QWidget* parent = nullptr);
  QCheckBox* checkWindowOperationTweakMouseGesture = nullptr;
  QTableWidget* tableListView = nullptr;
};

}  // namespace preferences
