#include "features/desktop_windows/input/overlay_gestures.h"

#include <optional>

#include "features/desktop_windows/desktop_windows_texts.h"
#include "platform/events.h"
#include "platform/keys.h"

namespace desktop_windows {

namespace {

struct DWGestureRow {
  std::string_view gesture;
  DWGestureAction action;
};

// Right-button gestures released in time ("LR" is decided by the right-click setting).
constexpr DWGestureRow kDWGestures[] = {
    {"U",
     {DWGestureKind::Operation, 10, "uGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"D",
     {DWGestureKind::CloseOverlay, 0,
      "dGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"L",
     {DWGestureKind::Operation, 4, "lGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"R",
     {DWGestureKind::Operation, 6, "rGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UD",
     {DWGestureKind::Operation, 5, "udGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UL",
     {DWGestureKind::Operation, 1, "ulGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UR",
     {DWGestureKind::Operation, 3, "urGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DU",
     {DWGestureKind::Operation, 11, "duGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DL",
     {DWGestureKind::Operation, 7, "dlGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DR",
     {DWGestureKind::Operation, 9, "drGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"LU",
     {DWGestureKind::DisplayMove, 5,
      "luGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"LD",
     {DWGestureKind::DisplayMove, 2,
      "ldGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"RU",
     {DWGestureKind::DisplayMove, 4,
      "ruGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"RD",
     {DWGestureKind::DisplayMove, 1,
      "rdGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"RL",
     {DWGestureKind::Tweak, 0, "rlGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UDU",
     {DWGestureKind::Operation, 2, "uduGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DUD",
     {DWGestureKind::Operation, 8, "dudGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DRU",
     {DWGestureKind::Refresh, 0, "druGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"RLR",
     {DWGestureKind::TweakGrid, 0, "rlrGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
};
// Gestures finished by a left click (the empty one and "D" are decided by the selection).
constexpr DWGestureRow kDWGestures2[] = {
    {"U",
     {DWGestureKind::Operation, 25, "ucGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"L",
     {DWGestureKind::Operation, 104,
      "lcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"R",
     {DWGestureKind::Operation, 106,
      "rcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UD",
     {DWGestureKind::Operation, 20,
      "udcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UL",
     {DWGestureKind::Operation, 101,
      "ulcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UR",
     {DWGestureKind::Operation, 103,
      "urcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DL",
     {DWGestureKind::Operation, 107,
      "dlcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DR",
     {DWGestureKind::Operation, 109,
      "drcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"LU",
     {DWGestureKind::DisplayMove, 15,
      "lucGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"RU",
     {DWGestureKind::DisplayMove, 14,
      "rucGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"UDU",
     {DWGestureKind::Operation, 102,
      "uducGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
    {"DUD",
     {DWGestureKind::Operation, 108,
      "dudcGestureString_appendedMouseGestureInDWBackgroundView_DesktopWindowsController"}},
};

// A pinch or rotation acts past this amount.
constexpr double kDWTrackpadAct = 0.2;

bool isDWDisplayMove(const DWGestureAction& a) { return a.kind == DWGestureKind::DisplayMove; }

}  // namespace

DWGestureAction dwGestureAction(std::string_view gesture, std::int64_t rightClickTag) {
  if (gesture == "LR") {
    if (rightClickTag == 1) return {DWGestureKind::ItemMenu, 0, texts::kLrGesture.key};
    return {DWGestureKind::BringToFront, 0, texts::kBringWindowToFront.key};
  }
  for (const DWGestureRow& row : kDWGestures)
    if (row.gesture == gesture) return row.action;
  return {};
}

DWGestureAction dwGesture2Action(std::string_view gesture, bool moveCursorSwitch, bool selectedMinimized) {
  if (gesture.empty())
    return {DWGestureKind::Activate, 0, moveCursorSwitch ? texts::kClickGestureStay.key : texts::kClickGestureMove.key};
  if (gesture == "D")
    return {DWGestureKind::Minimize, 0, selectedMinimized ? texts::kDeminimizeWindow.key : texts::kMinimizeWindow.key};
  for (const DWGestureRow& row : kDWGestures2)
    if (row.gesture == gesture) return row.action;
  return {};
}

QString dwGestureArrows(std::string_view gesture) {
  QString out;
  for (const char c : gesture) {
    switch (c) {
      case 'U':
      case 'u': out += QChar(0x2191); break;
      case 'D':
      case 'd': out += QChar(0x2193); break;
      case 'L':
      case 'l': out += QChar(0x2190); break;
      case 'R':
      case 'r': out += QChar(0x2192); break;
      default: out += QChar::fromLatin1(c); break;
    }
  }
  return out;
}

std::optional<QString> dwGestureTooltipText(const DWGestureTooltipInput& in,
                                            const std::function<QString(const core::TextKey&)>& text) {
  const std::uint64_t state = in.state;
  QString arrows = dwGestureArrows(in.gesture);
  DWGestureAction action;
  if (state >= 1 && state <= 3) {
    action = dwGestureAction(in.gesture, in.rightClickTag);
    // That gesture closes the overlay, whose closing takes the tooltip away.
    if (state == 3 && in.gesture == "D") return std::nullopt;
  } else if (state == 5) {
    action = dwGesture2Action(in.gesture, in.moveCursorSwitch, in.selectedMinimized);
    arrows += QChar(0x25CF);
  }
  const bool named = !action.name.empty();
  const QString name = named ? text(core::TextKey{action.name}) : text(texts::kUnassignedGesture);
  QString out = text(texts::kMouseGesture);
  auto bracketed = [&] {
    out += QStringLiteral(": ") + arrows + text(texts::kLeftBracket) + name + text(texts::kRightBracket);
  };
  switch (state) {
    case 1:
    case 2:
      bracketed();
      if (state == 2) out += text(texts::kWillTimeOut);
      break;
    case 3:
    case 5: {
      bracketed();
      // A display move with one display does nothing: the tooltip says so.
      const bool performed = named && !in.refused && !(isDWDisplayMove(action) && in.screenCount < 2);
      out += text(performed ? texts::kPerformed : texts::kNotPerformed);
      break;
    }
    case 4: out += text(texts::kTimedOut); break;
    case 6:
      out += QStringLiteral(": ") + text(texts::kGestureScroll);
      if (!(in.scrollTag == 2 && !in.orderedByDisplay)) {
        const core::TextKey* title = in.scrollTag == 1   ? &texts::kGestureScrollRows
                                     : in.scrollTag == 2 ? &texts::kGestureScrollDisplays
                                                         : nullptr;
        out += text(texts::kLeftBracket) + (title ? text(*title) : QString()) + text(texts::kRightBracket);
      }
      break;
    default: break;
  }
  return out;
}

DWTrackpadOutcome dwTrackpadGesture(DWTrackpadState& st, const DWTrackpadSettings& s, const DWTrackpadEvent& e,
                                    std::size_t screenCount) {
  DWTrackpadOutcome out;
  const auto type = static_cast<platform::EventType>(e.type);
  if (type == platform::EventType::Magnify) {
    if (st.magnifyFlag || !s.zoom) return out;
    st.magnification += e.magnification;
    out.endType = e.type;
    out.endCount = ++st.magnifyGeneration;
    if (st.magnification > kDWTrackpadAct || st.magnification < -kDWTrackpadAct) {
      out.action = {DWGestureKind::Operation, st.magnification > 0 ? 5 : 11, {}};
      st.magnification = 0;
      st.magnifyFlag = true;
    }
  } else if (type == platform::EventType::Rotate) {
    if (st.rotateFlag || !s.rotate) return out;
    st.rotation += e.rotation;
    out.endType = e.type;
    out.endCount = ++st.rotateGeneration;
    if (st.rotation > kDWTrackpadAct || st.rotation < -kDWTrackpadAct) {
      // Anticlockwise (positive) goes to the previous display.
      if (screenCount >= 2) out.action = {DWGestureKind::DisplayMove, st.rotation > 0 ? 2 : 1, {}};
      st.rotation = 0;
      st.rotateFlag = true;
    }
  } else if (type == platform::EventType::Swipe) {
    // The horizontal part decides first.
    if (e.deltaX > 0) {
      if (s.swipeLeft) out.action = {DWGestureKind::Operation, 4, {}};
    } else if (e.deltaX < 0) {
      if (s.swipeRight) out.action = {DWGestureKind::Operation, 6, {}};
    } else if (e.deltaY > 0) {
      if (s.swipeUp) out.action = {DWGestureKind::Operation, 10, {}};
    } else if (e.deltaY < 0) {
      if (s.swipeDown) out.action = {DWGestureKind::CloseOverlay, 0, {}};
    }
  }
  return out;
}

bool dwPreviewModifiersHeld(std::uint64_t flags, bool control, bool option, bool command) {
  return ((flags & platform::kModifierControl) != 0) == control &&
         ((flags & platform::kModifierOption) != 0) == option && ((flags & platform::kModifierCommand) != 0) == command;
}

void dwTrackpadGestureEnd(DWTrackpadState& st, std::uint32_t type, std::uint64_t count) {
  if (type == static_cast<std::uint32_t>(platform::EventType::Rotate) && count == st.rotateGeneration) {
    st.rotation = 0;
    st.rotateFlag = false;
  } else if (type == static_cast<std::uint32_t>(platform::EventType::Magnify) && count == st.magnifyGeneration) {
    st.magnification = 0;
    st.magnifyFlag = false;
  }
}

}  // namespace desktop_windows

namespace desktop_windows::texts {

std::vector<TextKey> gestureNameKeys() {
  std::vector<TextKey> keys;
  for (const DWGestureRow& row : kDWGestures) keys.push_back({row.action.name});
  for (const DWGestureRow& row : kDWGestures2) keys.push_back({row.action.name});
  return keys;
}

}  // namespace desktop_windows::texts
