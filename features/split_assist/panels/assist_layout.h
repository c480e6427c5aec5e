// assist_layout.h: where the open split assist's panels go. The list panel (the candidates'
// thumbnails in one row or column), the icon panel (the placed window's application icon and the
// next-area buttons) and the toolbar panel (one button per opposite choice) are sized for the
// selected free area and laid over the placed window, or, when the assist opens during a drag to a
// screen edge, pushed against that edge under the pointer. Pure functions of numbers; all frames
// are screen rectangles with the origin at the bottom left, the list's insets are measured in the
// list panel's flipped view (its bottom field is the margin at the visual top).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace split_assist {

using platform::Point;
using platform::Rect;
using platform::Size;

struct AssistInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const AssistInsets&) const = default;
};

// What the thumbnail list is made of.
struct AssistItemMetrics {
  Size item;                   // one thumbnail with its title
  Size image;                  // its image box
  double blank = 0;            // the blank around an image
  double textFieldHeight = 0;  // 0 without titles
  double textFieldOffset = 0;  // the titles' room; 0 without titles
  unsigned horizontalMax = 3, verticalMax = 3, maximum = 3;
};

// The fixed figures of the panels, which differ before macOS 11.
struct AssistPanelConstants {
  double screenMargin = 25;      // the list keeps it from the visible frame
  double iconScreenMargin = 10;  // the icon panel keeps it from the screen edge
  double iconOffset = 5;         // the icon button's inset in the icon panel
  double nextButtonSize = 20;
  double toolbarOffset = 5;  // the gap between list and toolbar
};
AssistPanelConstants assistPanelConstants(std::int32_t systemVersion);

// 0: a row (the window took the top or bottom), 1: a column.
int assistLayoutType(int edge);
double assistItemSpacing(int layoutType, const AssistItemMetrics& m);

struct AssistListSize {
  AssistInsets insets;
  int edgeType = 0;  // 0 no scrolling, 1 horizontal, 2 vertical
  Size list;         // the list panel's size
  Rect scroll;       // the scroll view in the list panel (flipped)
};
// `reference` bounds a list that scrolls; `snapEdge` (0 none) gets the plain blank on its side.
AssistListSize assistListSize(int layoutType, int count, const AssistItemMetrics& m, double spacing,
                              const Rect& reference, double screenMargin, int snapEdge);

// After a placement that keeps the free area, with `count` candidates left: a list that scrolled
// (`before.edgeType`) and whose candidates now fit sheds its edge buttons and shrinks about its
// centre along the axis, though never below the room the strip had. Otherwise nothing: the list
// keeps its frame, so that the thumbnails the user aims at do not jump.
struct AssistListAfterPlacement {
  AssistListSize size;
  Rect frame;
};
std::optional<AssistListAfterPlacement> assistListAfterPlacement(int layoutType, const Rect& frame,
                                                                 const AssistListSize& before, int count,
                                                                 const AssistItemMetrics& m, double spacing,
                                                                 int snapEdge);

struct AssistIconMetrics {
  double iconSize = 0, iconBlank = 0, panelOffset = 0;
};
AssistIconMetrics assistIconMetrics(const AssistItemMetrics& m, const AssistPanelConstants& c);
Size assistIconPanelSize(int layoutType, const AssistIconMetrics& icon, const AssistItemMetrics& m,
                         const AssistPanelConstants& c);

// The corner radius of the list panel.
double assistCornerRadius(double blank, std::int32_t systemVersion);

// Corner mask bits of the list panel.
inline constexpr std::uint32_t kAssistCornerTopLeft = 1, kAssistCornerTopRight = 2, kAssistCornerBottomLeft = 4,
                               kAssistCornerBottomRight = 8, kAssistCornersAll = 15;

struct AssistFrames {
  Rect list, icon, toolbar;  // an empty icon or toolbar frame: that panel takes no part
  std::uint32_t corners = kAssistCornersAll;
  bool pointerOutside = false;  // snap mode: the pointer lies off the list, nothing is selected
};

struct AssistPlacementInput {
  int edge = 0;
  int layoutType = 0;
  Rect area, window, screen, visible;  // A, P, S, V
  Size list, icon, toolbar;            // empty icon / toolbar: not taking part
  double panelOffset = 0;              // the icon panel's gap
};
// Over the placed window, the icon panel towards the screen edge and the toolbar towards the free
// area; the positions along the list of icon panel and toolbar are left to assistAlongSelected.
AssistFrames assistPlaceOverWindow(const AssistPlacementInput& in, const AssistPanelConstants& c);
// Against the screen edge the window was dragged to, slid along under `pointer`.
AssistFrames assistPlaceSnapped(const AssistPlacementInput& in, const AssistInsets& insets, const Size& item,
                                Point pointer, const AssistPanelConstants& c);
// Icon panel and toolbar centred on the selected thumbnail `selected` (relative to the list
// panel's bottom-left corner): the icon panel kept on the list, the toolbar inside the visible frame.
void assistAlongSelected(int layoutType, const Rect& selected, const Rect& visible, const AssistPanelConstants& c,
                         AssistFrames& frames);

// The frame `v` of the way (0 … 1, eased) through a glide from `from` to `to`: each edge rounded to
// whole points on its own, so that an edge that keeps its place stays on it mid-glide.
Rect assistGlideFrame(const Rect& from, const Rect& to, double v);

// A glide from `start` to `end` stopped at `current` by a newer one: where a glide that kept its
// centre on an axis stopped up to a point off `end`'s centre, `current` shrunk or grown by the
// rounded double of that offset to sit on it; nothing when neither axis changes.
std::optional<Rect> assistCentredAfterInterruptedMove(const Rect& start, const Rect& end, const Rect& current);

// The panels' alpha `elapsed` seconds into the opening fade (0.15 s, easing out).
double assistOpeningAlpha(double elapsed);

// A snap-opened assist while the pointer leaves its panels `around` (the list, with the toolbar
// when it shows): 0 inside, rising to 0.8 across a margin of one thumbnail across the strip and a
// quarter of one along it (rounded corners); the panels show 1 minus it. Nothing past the margin:
// the assist closes.
std::optional<double> assistSnapFadeFactor(const Rect& around, Point pointer, Size item, int layoutType);

}  // namespace split_assist

namespace split_assist {

// The thumbnail strip along its axis: item length and spacing, the item count, the visible length
// and how many items the strip was measured to hold.
struct AssistStrip {
  double itemLength = 0, spacing = 0;
  int count = 0;
  double visibleLength = 0;
  unsigned maxCount = 1;
  double contentLength() const;
  double maxOffset() const;
  double itemStart(int index) const { return index * (itemLength + spacing); }
};
// The strip's scroll offset after bringing `item` into view from `offset`: nothing moves for an
// item wholly visible; `center` centres it, unless a step of one (`nextIndex` ±1) finds the item
// half a strip further on out of view, which is then brought to that edge instead; otherwise the
// item goes to the edge `nextIndex` points to (0: the nearer one).
double assistScrollOffsetForItem(const AssistStrip& strip, double offset, int item, bool center, int nextIndex);
// The item an edge button brings in: the one just before the visible start (leading) or just after
// its end (trailing); none at the strip's end.
std::optional<int> assistEdgeButtonItem(const AssistStrip& strip, double offset, bool leading);
// Which edge buttons show an arrow (more thumbnails lie beyond that edge; 0.1 point of slack).
struct AssistEdgeArrows {
  bool scrolls = false, leading = false, trailing = false;
  bool operator==(const AssistEdgeArrows&) const = default;
};
AssistEdgeArrows assistEdgeArrows(const AssistStrip& strip, double offset);

}  // namespace split_assist
