// app/recently_minimised/: the recently minimised windows: their candidates, the menu, the hot keys
// and the texts; recently_minimised.cpp is a part of OrvanAppDelegate.
//
// recently_minimised.h: the pure pieces of the recently minimised windows: the order of candidates,
// an item's title, the number keys of the menu's items and where the pop-up menu opens. The
// gathering, the menu and the hot keys are the delegate's (recently_minimised.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/controllers/minimized_window_candidate.h"
#include "core/system/system_version_codes.h"
#include "platform/geometry.h"
#include "platform/screens.h"

namespace app {

// Sorts newest-first by up to three keys: on the current space (space tag above 0), the frontmost
// application's (application tag above 0), then the date.
void sortMinimizedWindowCandidates(std::vector<MinimizedWindowCandidate>& candidates, int spaceTag, int appTag);

// An item's title: a placeholder or empty title gets the application's name in front, any other
// title stands alone. `appName` empty: the application's name is unknown.
std::string minimizedWindowItemTitle(const std::optional<std::string>& title, const std::string& appName);

// The key of the n-th item of its group (1-based): "1" to "9", "0" for the tenth, none after.
std::string minimizedWindowItemKey(int n);

// Where the pop-up menu's top-left corner goes, in screen coordinates (origin bottom left, y up).
struct MinimizedMenuPlacement {
  int position = 1;         // 1 centre of a display, 2 top left of its visible area, other: pointer
  int positionDisplay = 1;  // 1 main screen, 2 screen under the pointer, 3 first screen
  platform::Size menuSize;
  platform::Point pointer;  // screen coordinates, like the result
  std::vector<platform::ScreenInfo> screens;
  std::optional<platform::ScreenInfo> mainScreen;
  int systemVersion = MyMethod::kSystemVersion13;
  double offsetY = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
};
platform::Point minimizedMenuOrigin(const MinimizedMenuPlacement& p);

}  // namespace app
