// tweak_texts.h: the texts the tweak overlay draws (its labels, the "×10" hint and the letters of
// the edge keys); the string-table test checks each against Zentile's table. "%@" stands for each
// number, in order.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

#include "core/localization.h"

namespace tweak::texts {

using core::TextKey;

// The window's distances from the visible area's left and top edges, then its size.
inline constexpr TextKey kPosition{"positionFormatString_WOTweakPanelView", 2};
inline constexpr TextKey kSize{"sizeFormatString_WOTweakPanelView", 2};
// Its distances from the visible area's right and bottom edges.
inline constexpr TextKey kMargin{"marginFormatString_WOTweakPanelView", 2};
inline constexpr TextKey kTimesTen{"timesTenString_WOTweakPanelView"};
// Grid mode: the window's first column and row, then the columns and rows it spans.
inline constexpr TextKey kGridPosition{"gridPositionFormatString_WOTweakPanelView", 2};
inline constexpr TextKey kGridSpan{"gridSpanFormatString_WOTweakPanelView", 2};
// The dragged cells: the first column and row, then the columns and rows.
inline constexpr TextKey kDragCount{"dragCountFormatString_WOTweakPanelView", 4};
// The grid's columns and rows, on a background display and in the count panel.
inline constexpr TextKey kGridCount{"gridCountFormatString_WOTweakPanelView", 2};
inline constexpr TextKey kGridColumnCount{"gridColumnCountFormatString_WOTweakGridCountPanelView", 1};
// The hovered cell's column and row.
inline constexpr TextKey kMoveCount{"moveCountFormatString_WOTweakPanelView", 2};
// The letters of the edge keys on the arrows: each edge's out key, then its in key.
inline constexpr TextKey kLeftOut{"leftOutKeyString_WOTweakPanelView"};
inline constexpr TextKey kLeftIn{"leftInKeyString_WOTweakPanelView"};
inline constexpr TextKey kRightOut{"rightOutKeyString_WOTweakPanelView"};
inline constexpr TextKey kRightIn{"rightInKeyString_WOTweakPanelView"};
inline constexpr TextKey kTopOut{"topOutKeyString_WOTweakPanelView"};
inline constexpr TextKey kTopIn{"topInKeyString_WOTweakPanelView"};
inline constexpr TextKey kBottomOut{"bottomOutKeyString_WOTweakPanelView"};
inline constexpr TextKey kBottomIn{"bottomInKeyString_WOTweakPanelView"};

// The control panel's move buttons, grid button and boxes.
inline constexpr TextKey kControlLeft{"leftButtonString_WOTweakControlPanel"};
inline constexpr TextKey kControlRight{"rightButtonString_WOTweakControlPanel"};
inline constexpr TextKey kControlUp{"upButtonString_WOTweakControlPanel"};
inline constexpr TextKey kControlDown{"downButtonString_WOTweakControlPanel"};
inline constexpr TextKey kControlGrid{"gridButtonString_WOTweakControlPanel"};
inline constexpr TextKey kControlJump{"jumpString_WOTweakControlPanel"};
inline constexpr TextKey kControlAlternate{"alternateString_WOTweakControlPanel"};

inline std::vector<TextKey> tweakTextKeys() {
  return {kPosition,  kSize,        kMargin,      kTimesTen,        kGridPosition,
          kGridSpan,  kDragCount,   kGridCount,   kGridColumnCount, kMoveCount,
          kLeftOut,   kLeftIn,      kRightOut,    kRightIn,         kTopOut,
          kTopIn,     kBottomOut,   kBottomIn,    kControlLeft,     kControlRight,
          kControlUp, kControlDown, kControlGrid, kControlJump,     kControlAlternate};
}

// The text of `key` with each "%@" filled in order.
inline QString tweakText(const TextKey& key, std::initializer_list<QString> args = {}) {
  QString s = QString::fromStdString(core::localizedString(key));
  for (const QString& a : args) {
    const int at = s.indexOf(QLatin1String("%@"));
    if (at < 0) break;
    s.replace(at, 2, a);
  }
  return s;
}

}  // namespace tweak::texts
