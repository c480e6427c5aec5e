// list_trackpad_gestures.h: the open list's pinch and rotation. A burst of pinch (or rotation)
// events adds up; past 0.2 it takes one step (a pinch out opens the enlarged preview, in takes it
// back; a rotation moves the selected window a space left or right) and ignores the rest of the
// burst. Every accepted event advances its kind's generation, and 1.0 s later a reset of that
// generation forgets the sum and allows the next step, unless a later event came. Pure.
#pragma once

#include <cstdint>

namespace window_list {

struct ListTrackpadState {
  double magnification = 0, rotation = 0;
  bool magnifyFlag = false, rotateFlag = false;  // a step was taken in this burst
  std::uint64_t magnifyGeneration = 0, rotateGeneration = 0;
  // Each opening that installs the trackpad monitor starts afresh; resets scheduled before are dropped.
  void opened();
};

enum class ListTrackpadStep { None, ExpandPreview, CollapsePreview, MoveLeftSpace, MoveRightSpace };

struct ListTrackpadOutcome {
  ListTrackpadStep step = ListTrackpadStep::None;
  bool accepted = false;  // the event counted: schedule the reset of `generation`
  std::uint64_t generation = 0;
};

struct ListPinchFacts {
  bool enabled = false;        // FlagWindowListLocalTrackpadGestureZoomInOut
  bool expandEnabled = false;  // the expand button is enabled
  bool previewVisible = false;
};

ListTrackpadOutcome listPinch(ListTrackpadState& state, double magnification, const ListPinchFacts& facts);
// `enabled`: FlagWindowListLocalTrackpadGestureRotate. Rotation is positive anticlockwise.
ListTrackpadOutcome listRotate(ListTrackpadState& state, double rotation, bool enabled);
// The delayed reset of a pinch (`pinch`) or rotation burst of `generation`.
void listTrackpadReset(ListTrackpadState& state, bool pinch, std::uint64_t generation);

}  // namespace window_list
