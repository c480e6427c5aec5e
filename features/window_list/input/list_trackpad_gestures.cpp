#include "features/window_list/input/list_trackpad_gestures.h"

namespace window_list {

namespace {
constexpr double kTrackpadStep = 0.2;
}

void ListTrackpadState::opened() {
  magnification = rotation = 0;
  magnifyFlag = rotateFlag = false;
  ++magnifyGeneration;
  ++rotateGeneration;
}

ListTrackpadOutcome listPinch(ListTrackpadState& st, double magnification, const ListPinchFacts& f) {
  ListTrackpadOutcome out;
  if (!f.enabled || st.magnifyFlag || !f.expandEnabled) return out;
  st.magnification += magnification;
  out.accepted = true;
  out.generation = ++st.magnifyGeneration;
  if (st.magnification > kTrackpadStep) {
    st.magnification = 0;
    st.magnifyFlag = true;
    if (!f.previewVisible) out.step = ListTrackpadStep::ExpandPreview;
  } else if (st.magnification < -kTrackpadStep) {
    st.magnification = 0;
    st.magnifyFlag = true;
    if (f.previewVisible) out.step = ListTrackpadStep::CollapsePreview;
  }
  return out;
}

ListTrackpadOutcome listRotate(ListTrackpadState& st, double rotation, bool enabled) {
  ListTrackpadOutcome out;
  if (!enabled || st.rotateFlag) return out;
  st.rotation += rotation;
  out.accepted = true;
  out.generation = ++st.rotateGeneration;
  if (st.rotation > kTrackpadStep || st.rotation < -kTrackpadStep) {
    out.step = st.rotation > 0 ? ListTrackpadStep::MoveLeftSpace : ListTrackpadStep::MoveRightSpace;
    st.rotation = 0;
    st.rotateFlag = true;
  }
  return out;
}

void listTrackpadReset(ListTrackpadState& st, bool pinch, std::uint64_t generation) {
  if (pinch && generation == st.magnifyGeneration) {
    st.magnification = 0;
    st.magnifyFlag = false;
  } else if (!pinch && generation == st.rotateGeneration) {
    st.rotation = 0;
    st.rotateFlag = false;
  }
}

}  // namespace window_list
