// operation_numbers.h: the operation numbers (resizeRepositionNumber) of the window operations,
// named. Menus, hot keys, settings and the split assist store these numbers, so the values never
// change; a name says where the operation puts the window: TopLeft is the top-left quarter,
// …Move only moves the window there, …Proportionally keeps its proportions to the display,
// Move…Corner / Move…Edge move it against that corner or edge. Numbers above 10,000,000 name
// presets (kOperationPresetBase plus the preset's index). operation_catalogue.h gives each
// number its title, icon and identifiers.
#pragma once

#include <cstdint>

namespace MyMethod {

enum OperationNumber : std::int32_t {
  kOperationTopLeft = 1,
  kOperationTop = 2,
  kOperationTopRight = 3,
  kOperationLeft = 4,
  kOperationCustomize = 5,
  kOperationRight = 6,
  kOperationBottomLeft = 7,
  kOperationBottom = 8,
  kOperationBottomRight = 9,
  kOperationMaximize = 10,
  kOperationRestore = 11,
  kOperationZoom = 12,
  kOperationMaximizeVertical = 13,
  kOperationMaximizeHorizontal = 14,
  kOperationLeftThird = 15,
  kOperationCenterThird = 16,
  kOperationRightThird = 17,
  kOperationLeftTwoThirds = 18,
  kOperationRightTwoThirds = 19,
  kOperationMoveTopLeftCorner = 21,
  kOperationMoveTopEdge = 22,
  kOperationMoveTopRightCorner = 23,
  kOperationMoveLeftEdge = 24,
  kOperationMoveCenter = 25,
  kOperationMoveRightEdge = 26,
  kOperationMoveBottomLeftCorner = 27,
  kOperationMoveBottomEdge = 28,
  kOperationMoveBottomRightCorner = 29,
  kOperationPresetRequest = 35,  // a preset run through a request: the engine's number for every preset
  kOperationTopLeftThird = 61,
  kOperationTopCenterThird = 62,
  kOperationTopRightThird = 63,
  kOperationBottomLeftThird = 64,
  kOperationBottomCenterThird = 65,
  kOperationBottomRightThird = 66,
  kOperationTopLeftTwoThirds = 67,
  kOperationTopRightTwoThirds = 68,
  kOperationBottomLeftTwoThirds = 69,
  kOperationBottomRightTwoThirds = 70,
  kOperationMaximizeSlim = 80,
  kOperationMaximizeSlimLeft = 81,
  kOperationMaximizeSlimCenter = 82,
  kOperationMaximizeSlimRight = 83,
  kOperationTopLeftMove = 101,
  kOperationTopMove = 102,
  kOperationTopRightMove = 103,
  kOperationLeftMove = 104,
  kOperationRightMove = 106,
  kOperationBottomLeftMove = 107,
  kOperationBottomMove = 108,
  kOperationBottomRightMove = 109,
  kOperationRestoreInitial = 111,
  kOperationMoveCenterVertical = 113,
  kOperationMoveCenterHorizontal = 114,
  kOperationLeftThirdMove = 115,
  kOperationCenterThirdMove = 116,
  kOperationRightThirdMove = 117,
  kOperationLeftTwoThirdsMove = 118,
  kOperationRightTwoThirdsMove = 119,
  kOperationMoveTopEdgeCenter = 122,
  kOperationMoveLeftEdgeCenter = 124,
  kOperationMoveRightEdgeCenter = 126,
  kOperationMoveBottomEdgeCenter = 128,
  kOperationTopLeftThirdMove = 161,
  kOperationTopCenterThirdMove = 162,
  kOperationTopRightThirdMove = 163,
  kOperationBottomLeftThirdMove = 164,
  kOperationBottomCenterThirdMove = 165,
  kOperationBottomRightThirdMove = 166,
  kOperationTopLeftTwoThirdsMove = 167,
  kOperationTopRightTwoThirdsMove = 168,
  kOperationBottomLeftTwoThirdsMove = 169,
  kOperationBottomRightTwoThirdsMove = 170,
  kOperationTopLeftProportionally = 201,
  kOperationTopProportionally = 202,
  kOperationTopRightProportionally = 203,
  kOperationLeftProportionally = 204,
  kOperationRightProportionally = 206,
  kOperationBottomLeftProportionally = 207,
  kOperationBottomProportionally = 208,
  kOperationBottomRightProportionally = 209,
  kOperationMaximizeProportionally = 210,
  kOperationLeftThirdProportionally = 215,
  kOperationCenterThirdProportionally = 216,
  kOperationRightThirdProportionally = 217,
  kOperationLeftTwoThirdsProportionally = 218,
  kOperationRightTwoThirdsProportionally = 219,
  kOperationTopLeftThirdProportionally = 261,
  kOperationTopCenterThirdProportionally = 262,
  kOperationTopRightThirdProportionally = 263,
  kOperationBottomLeftThirdProportionally = 264,
  kOperationBottomCenterThirdProportionally = 265,
  kOperationBottomRightThirdProportionally = 266,
  kOperationTopLeftTwoThirdsProportionally = 267,
  kOperationTopRightTwoThirdsProportionally = 268,
  kOperationBottomLeftTwoThirdsProportionally = 269,
  kOperationBottomRightTwoThirdsProportionally = 270,
  kOperationMaximizeSlimProportionally = 280,
  kOperationMaximizeSlimLeftProportionally = 281,
  kOperationMaximizeSlimCenterProportionally = 282,
  kOperationMaximizeSlimRightProportionally = 283,
};

inline constexpr std::int32_t kOperationPresetBase = 10000000;

// The forms of a place: n + kOperationMoveOffset only moves the window into the place of n
// (104 into the left column), n + kOperationProportionallyOffset keeps its proportions there.
inline constexpr std::int32_t kOperationMoveOffset = 100;
inline constexpr std::int32_t kOperationProportionallyOffset = 200;

// The adjacent-window numbers, which only the window snap's tracking of adjacent windows sends: a
// base plus a last digit naming the cell (1-9, 5 none). Base 30: the edges the frame touches; 40:
// the cells laid out without the margin; 50: the edges, without the margin.
inline constexpr std::int32_t kOperationAdjacentEdgesBase = 30;
inline constexpr std::int32_t kOperationAdjacentCellsWithoutMarginBase = 40;
inline constexpr std::int32_t kOperationAdjacentEdgesWithoutMarginBase = 50;

}  // namespace MyMethod
