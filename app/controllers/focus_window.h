// focus_window.h: focusing a neighbouring window or display, as the application shell sees it.
#pragma once

#include "app/controllers/feature_controller.h"

namespace app {

class FocusWindowController : public FeatureController {};

}  // namespace app
