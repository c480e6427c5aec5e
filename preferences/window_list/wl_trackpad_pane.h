// wl_trackpad_pane.h: the Window List section's trackpad-gesture page: the framework's trackpad page
// (preferences/framework/trackpad_gesture_pane.h) over the open list's gesture switches. Main thread.
#pragma once

#include <vector>

#include "core/localization.h"
#include "preferences/framework/trackpad_gesture_pane.h"

namespace preferences {

class PWLTrackpadGestureViewController : public PTrackpadGestureViewController {
  Q_OBJECT

 public:
  explicit PWLTrackpadGestureViewController(QString title, QWidget* parent = nullptr);
};

std::vector<core::TextKey> wlTrackpadGestureTextKeys();

}  // namespace preferences
