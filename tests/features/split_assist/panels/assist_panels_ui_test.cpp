// The split assist's list view as data: the separator line a snap-opened list draws on its side
// away from the screen edge, centred in the blank there.
#include <gtest/gtest.h>

#include "features/split_assist/panels/assist_panels.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

class AssistPanelsViewTest : public VirtualRuntimeTest {};

TEST_F(AssistPanelsViewTest, ASnapOpenedListDrawsItsSeparatorOnTheSideAwayFromTheScreenEdge) {
  split_assist::WOAssistPanelView view(nullptr);
  view.resize(200, 400);
  const split_assist::AssistInsets insets{10, 10, 10, 10};
  struct Case {
    int edge;
    QRectF line;
  } cases[] = {
      {1, QRectF(195, 10, 1, 380)},  // dragged to the left edge: the line on the right
      {2, QRectF(4, 10, 1, 380)},   {3, QRectF(10, 4, 180, 1)}, {4, QRectF(10, 395, 180, 1)}, {0, QRectF()},
  };
  for (const Case& c : cases) {
    view.setSnapSeparator(c.edge, insets);
    EXPECT_EQ(view.separatorRect(), c.line) << c.edge;
  }
}

}  // namespace
