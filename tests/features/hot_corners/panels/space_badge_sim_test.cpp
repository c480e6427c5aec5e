// A full-screen space's badge on the simulated desktop shows its applications' icons: one icon of
// the size type's side, or two half icons 2 pt apart; the picture is composed again only when the
// applications change, and a desktop number or an empty path shows none.
#include <gtest/gtest.h>

#include "features/hot_corners/panels/corner_panels.h"
#include "tests/support/sim_scenarios.h"

namespace {

class SpaceBadgeSimTest : public SimDesktopTest {};

TEST_F(SpaceBadgeSimTest, AFullScreenSpaceShowsItsApplicationsIcons) {
  hot_corners::HCSpaceIndexPanelView view;
  struct Case {
    const char* what;
    std::int64_t sizeType;
    int index;
    const char *first, *second;
    double scale;
    QSize pixels;  // none: no picture
  } cases[] = {
      {"one application", 2, 0, "/Applications/Editor.app", "", 1.0, {32, 32}},
      {"two applications side by side", 3, 0, "/Applications/Editor.app", "/Applications/Viewer.app", 1.0, {50, 48}},
      {"at twice the scale", 1, 0, "/Applications/Editor.app", "", 2.0, {48, 48}},
      {"a desktop number", 2, 3, "/Applications/Editor.app", "", 1.0, {0, 0}},
      {"no application", 2, 0, "", "", 1.0, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view.initialize(c.sizeType, 3, c.index, c.first, c.second, false, false, c.scale);
    EXPECT_EQ(view.spaceIconImage().size(), c.pixels);
  }
  view.initialize(2, 3, 0, "/Applications/Editor.app", "", false, false, 1.0);
  const qint64 composed = view.spaceIconImage().cacheKey();
  view.initialize(2, 3, 0, "/Applications/Editor.app", "", true, false, 1.0);
  EXPECT_EQ(view.spaceIconImage().cacheKey(), composed) << "the same applications keep the picture";
  view.initialize(2, 3, 0, "/Applications/Viewer.app", "", true, false, 1.0);
  EXPECT_NE(view.spaceIconImage().cacheKey(), composed);
}

}  // namespace
