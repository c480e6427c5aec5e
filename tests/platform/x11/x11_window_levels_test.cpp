// The level each kind of X11 window gets, with and without the person's "keep above": the state
// restacks a window, the kind alone gives its level.
#include "platform/x11/x11_window_levels.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

TEST(X11WindowLevels, TheWindowsKindGivesItsLevelAndKeepingItAboveDoesNot) {
  struct Case {
    const char* kind;
    bool isNormal, isDialog, isDock, isDesktop;
    int level;
  };
  // As x11_window_reads sets the facts from _NET_WM_WINDOW_TYPE (none: a normal window).
  const Case cases[] = {
      {"normal", true, false, false, false, kNormalWindowLevel},
      {"dialog", true, true, false, false, kNormalWindowLevel},
      {"utility", false, false, false, false, kFloatingWindowLevel},
      {"dock", false, false, true, false, kDockWindowLevel},
      {"desktop", false, false, false, true, kDesktopWindowLevel},
  };
  for (const Case& c : cases) {
    for (const bool above : {false, true}) {
      WindowFacts f;
      f.isNormal = c.isNormal, f.isDialog = c.isDialog, f.isDock = c.isDock, f.isDesktop = c.isDesktop;
      f.above = above;
      EXPECT_EQ(windowLevelOf(f), c.level) << c.kind << (above ? " kept above" : "");
    }
  }
}

}  // namespace
}  // namespace platform::x11
