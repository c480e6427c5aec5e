// list_mouse_gestures.cpp: the open list's gesture tables and the gesture tooltip's texts.
#include "features/window_list/input/list_mouse_gestures.h"

#include <string>

#include "core/localized_format.h"

namespace window_list {

namespace {

using core::TextKey;
using State = ui::MouseGestureState;

#define ZT_GESTURE_KEY(name) \
  TextKey { #name "_appendedMouseGesture_WindowListController" }
// clang-format off
constexpr TextKey kU = ZT_GESTURE_KEY(uGestureString);
constexpr TextKey kD1 = ZT_GESTURE_KEY(dGestureString1);
constexpr TextKey kD2 = ZT_GESTURE_KEY(dGestureString2);
constexpr TextKey kL1 = ZT_GESTURE_KEY(lGestureString1);
constexpr TextKey kL2 = ZT_GESTURE_KEY(lGestureString2);
constexpr TextKey kR1 = ZT_GESTURE_KEY(rGestureString1);
constexpr TextKey kR2 = ZT_GESTURE_KEY(rGestureString2);
constexpr TextKey kUD = ZT_GESTURE_KEY(udGestureString);
constexpr TextKey kUL1 = ZT_GESTURE_KEY(ulGestureString1);
constexpr TextKey kUL2 = ZT_GESTURE_KEY(ulGestureString2);
constexpr TextKey kUR1 = ZT_GESTURE_KEY(urGestureString1);
constexpr TextKey kUR2 = ZT_GESTURE_KEY(urGestureString2);
constexpr TextKey kDU = ZT_GESTURE_KEY(duGestureString);
constexpr TextKey kDL = ZT_GESTURE_KEY(dlGestureString);
constexpr TextKey kDR = ZT_GESTURE_KEY(drGestureString);
constexpr TextKey kLUFormat{"luGestureFormatString_appendedMouseGesture_WindowListController", 1};
constexpr TextKey kLU = ZT_GESTURE_KEY(luGestureString);
constexpr TextKey kLD = ZT_GESTURE_KEY(ldGestureString);
constexpr TextKey kLR = ZT_GESTURE_KEY(lrGestureString);
constexpr TextKey kRUFormat{"ruGestureFormatString_appendedMouseGesture_WindowListController", 1};
constexpr TextKey kRU = ZT_GESTURE_KEY(ruGestureString);
constexpr TextKey kRD = ZT_GESTURE_KEY(rdGestureString);
constexpr TextKey kRLFormat{"rlGestureFormatString_appendedMouseGesture_WindowListController", 1};
constexpr TextKey kDRU = ZT_GESTURE_KEY(druGestureString);
constexpr TextKey kC = ZT_GESTURE_KEY(cGestureString);
constexpr TextKey kUDC = ZT_GESTURE_KEY(udcGestureString);
constexpr TextKey kULC1 = ZT_GESTURE_KEY(ulcGestureString1);
constexpr TextKey kULC2 = ZT_GESTURE_KEY(ulcGestureString2);
constexpr TextKey kURC1 = ZT_GESTURE_KEY(urcGestureString1);
constexpr TextKey kURC2 = ZT_GESTURE_KEY(urcGestureString2);
constexpr TextKey kDUC = ZT_GESTURE_KEY(ducGestureString);
constexpr TextKey kDLC = ZT_GESTURE_KEY(dlcGestureString);
constexpr TextKey kDRC = ZT_GESTURE_KEY(drcGestureString);
constexpr TextKey kLDC = ZT_GESTURE_KEY(ldcGestureString);
constexpr TextKey kRDC = ZT_GESTURE_KEY(rdcGestureString);
#undef ZT_GESTURE_KEY

constexpr TextKey kMouseGesture{"mouseGestureString"};
constexpr TextKey kUnassigned{"unassignedGestureString"};
constexpr TextKey kLeftBracket{"leftBracketString"};
constexpr TextKey kRightBracket{"rightBracketString"};
constexpr TextKey kWillTimeOut{"willTimeOutString"};
constexpr TextKey kPerformed{"performedString"};
constexpr TextKey kNotPerformed{"notPerformedString"};
constexpr TextKey kTimedOut{"timedOutString"};
constexpr TextKey kScroll{"scrollString"};
constexpr TextKey kDesktopFormat{"desktopFormatString", 1};
constexpr TextKey kFullscreen{"fullscreenString"};

constexpr TextKey kOrderTitles[] = {
    {"activeString_windowListOrderTitleWithTag_WindowListController"},
    {"spaceString_windowListOrderTitleWithTag_WindowListController"},
    {"appNameString_windowListOrderTitleWithTag_WindowListController"},
    {"windowTitleString_windowListOrderTitleWithTag_WindowListController"},
    {"appActiveString_windowListOrderTitleWithTag_WindowListController"},
    {"fixedString_windowListOrderTitleWithTag_WindowListController"},
};
constexpr TextKey kScrollTitle1{"tag1String_windowListMouseGestureScrollTitleWithTag_WindowListController"};
constexpr TextKey kScrollTitle2{"tag2String_windowListMouseGestureScrollTitleWithTag_WindowListController"};
// clang-format on

QString text(const TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
QString format(const TextKey& key, const QString& argument) {
  const std::string a = argument.toStdString();
  return QString::fromStdString(core::localizedFormat(key, {a}));
}

// The release table's title: none for a gesture outside it.
std::optional<QString> releaseTitle(ListGesture g, const GestureTitleFacts& f) {
  switch (g) {
    case ListGesture::None: return std::nullopt;
    case ListGesture::ExpandPreview: return text(f.previewShown ? kD1 : kU);
    case ListGesture::CollapseOrClose: return text(f.previewShown ? kD1 : kD2);
    case ListGesture::SpaceFilter: return text(f.spaceSegment != 0 ? kL1 : kL2);
    case ListGesture::AppFilter: return text(f.appSegment != 0 ? kR1 : kR2);
    case ListGesture::MoveSpacesMenu: return text(kUD);
    case ListGesture::MinimizedFilter: return text(f.minimizedSegment != 0 ? kUL1 : kUL2);
    case ListGesture::HiddenFilter: return text(f.hiddenSegment != 0 ? kUR1 : kUR2);
    case ListGesture::ControlButton2: return text(kDU);
    case ListGesture::ControlButton1: return text(kDL);
    case ListGesture::ControlButton3: return text(kDR);
    case ListGesture::SelectedSpace:
      if (f.hasRecord && f.spaceIndex > 0)
        return format(kLUFormat, format(kDesktopFormat, QString::number(f.spaceIndex)));
      if (f.hasRecord && f.spacePID > 0) return format(kLUFormat, text(kFullscreen));
      return text(kLU);
    case ListGesture::MoveLeftSpace: return text(kLD);
    case ListGesture::MenuBarPopup: return text(kLR);
    case ListGesture::SelectedApp:
      if (f.hasRecord && !f.owner.isEmpty()) return format(kRUFormat, f.owner);
      return text(kRU);
    case ListGesture::MoveRightSpace: return text(kRD);
    case ListGesture::ToggleOrder: return format(kRLFormat, f.toggledOrderTitle);
    case ListGesture::RestoreDefault: return text(kDRU);
  }
  return std::nullopt;
}

std::optional<QString> leftPressTitle(ListGesture2 g, const GestureTitleFacts& f) {
  switch (g) {
    case ListGesture2::None: return std::nullopt;
    case ListGesture2::FavoriteWindow: return text(kC);
    case ListGesture2::MoveToActiveSpace: return text(kUDC);
    case ListGesture2::MinimizedFilter: return text(f.minimizedSegment == 1 ? kULC2 : kULC1);
    case ListGesture2::HiddenFilter: return text(f.hiddenSegment == 1 ? kURC2 : kURC1);
    case ListGesture2::ControlButton2Right: return text(kDUC);
    case ListGesture2::ControlButton1Right: return text(kDLC);
    case ListGesture2::ControlButton3Right: return text(kDRC);
    case ListGesture2::MoveLeftEdgeSpace: return text(kLDC);
    case ListGesture2::MoveRightEdgeSpace: return text(kRDC);
  }
  return std::nullopt;
}

}  // namespace

// The enumerations follow the shared tables' order, after None.
static_assert(static_cast<std::size_t>(ListGesture::RestoreDefault) == ui::kListReleaseGestures.size());
static_assert(static_cast<std::size_t>(ListGesture2::MoveRightEdgeSpace) == ui::kListLeftPressGestures.size());

ListGesture releaseGesture(const QString& g) {
  return static_cast<ListGesture>(ui::listGestureIndex(ui::kListReleaseGestures, g) + 1);
}

ListGesture2 leftPressGesture(const QString& g) {
  return static_cast<ListGesture2>(ui::listGestureIndex(ui::kListLeftPressGestures, g) + 1);
}

std::int32_t toggledStateSegment(std::int32_t selected, bool alternative) {
  const std::int32_t target = alternative ? 1 : 0;
  return selected == target ? -1 : target;
}

std::int32_t toggledFilterSegment(std::int32_t selected) { return selected != 0 ? 0 : 1; }

std::optional<QString> mouseGestureTooltip(const QString& gesture, State state, const GestureTitleFacts& facts) {
  QString arrows = gestureArrows(gesture);
  std::optional<QString> title;
  if (state == State::Appended || state == State::TimingOut || state == State::Performed) {
    title = releaseTitle(releaseGesture(gesture), facts);
  } else if (state == State::AlternativePerformed) {
    title = leftPressTitle(leftPressGesture(gesture), facts);
    arrows += QChar(0x25CF);
  }
  // The list closes on "D": its tooltip stays as it was.
  if (state == State::Performed && releaseGesture(gesture) == ListGesture::CollapseOrClose && !facts.previewShown)
    return std::nullopt;
  QString out = text(kMouseGesture);
  const QString bracketed =
      QStringLiteral(": ") + arrows + text(kLeftBracket) + title.value_or(text(kUnassigned)) + text(kRightBracket);
  switch (state) {
    case State::Appended: out += bracketed; break;
    case State::TimingOut: out += bracketed + text(kWillTimeOut); break;
    case State::Performed:
    case State::AlternativePerformed: out += bracketed + text(title ? kPerformed : kNotPerformed); break;
    case State::Expired: out += text(kTimedOut); break;
    case State::Scrolled:
      out += QStringLiteral(": ") + text(kScroll);
      if (facts.scrollSections) out += text(kLeftBracket) + facts.scrollTitle + text(kRightBracket);
      break;
  }
  return out;
}

QString windowListOrderTitle(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(std::size(kOrderTitles))) return {};
  return text(kOrderTitles[code]);
}

QString mouseGestureScrollTitle(std::int32_t code) {
  if (code == 1) return text(kScrollTitle1);
  if (code == 2) return text(kScrollTitle2);
  return {};
}

std::vector<core::TextKey> mouseGestureTextKeys() {
  std::vector<TextKey> keys = {kU,           kD1,           kD2,
                               kL1,          kL2,           kR1,
                               kR2,          kUD,           kUL1,
                               kUL2,         kUR1,          kUR2,
                               kDU,          kDL,           kDR,
                               kLUFormat,    kLU,           kLD,
                               kLR,          kRUFormat,     kRU,
                               kRD,          kRLFormat,     kDRU,
                               kC,           kUDC,          kULC1,
                               kULC2,        kURC1,         kURC2,
                               kDUC,         kDLC,          kDRC,
                               kLDC,         kRDC,          kMouseGesture,
                               kUnassigned,  kLeftBracket,  kRightBracket,
                               kWillTimeOut, kPerformed,    kNotPerformed,
                               kTimedOut,    kScroll,       kDesktopFormat,
                               kFullscreen,  kScrollTitle1, kScrollTitle2};
  for (const TextKey& k : kOrderTitles) keys.push_back(k);
  return keys;
}

}  // namespace window_list
