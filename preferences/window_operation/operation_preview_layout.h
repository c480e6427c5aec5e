// operation_preview_layout.h: where the window-operation preview of the Advanced page puts its
// panels: the display's working area as Zentile's window operations compute it (the visible frame
// less the margin, or a one-point gap from the Dock, and the Stage Manager band), and, for each
// preview layout (maximize, halves, quarters, thirds, thirds in two rows), the operation numbers
// and the cells the engine's own geometry gives them there. Screen coordinates with y down. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace preferences {

struct OperationPreviewInputs {
  platform::Rect screenFrame, visibleFrame;  // the display of the settings window
  double leftRight = 50, topBottom = 50, thirdLeft = 33.33, thirdRight = 33.33;
  bool margin = false;
  double marginValue = 12;
  bool marginExcludingMaximize = true;
  bool padding = true;
  double paddingValue = 6;
  // The Stage Manager band: positive along the left edge, negative along the right edge.
  double stageManagerInset = 0;
};

// The operation numbers a layout shows, in panel order: 1 maximize, 2 halves, 3 quarters, 4 thirds,
// 5 thirds in two rows; none for any other layout.
std::vector<std::uint64_t> operationPreviewNumbers(int layout);

// The working area of a layout (the maximize layout keeps no margin while the margin excludes it).
platform::Rect operationPreviewWorkingArea(const OperationPreviewInputs& in, bool maximize);

struct OperationPreviewPanel {
  std::uint64_t number = 0;
  platform::Rect frame;
};
std::vector<OperationPreviewPanel> operationPreviewPanels(int layout, const OperationPreviewInputs& in);

}  // namespace preferences
