// operation_catalogue_table.cpp: every window operation number with its menu tag, title key, icon,
// hot-key identifier and split-assist area code, and the menu tags that name no operation. One
// entry per line, in catalogue order (the identifier look-up walks it in this order). These values
// are stored in settings, so they never change; tests/core/operations/operation_catalogue_test.cpp
// checks that every tag appears once and that numbers, identifiers and area codes are unique.
#include "core/operations/operation_catalogue.h"

namespace MyMethod {

namespace {

// number, tag, title key, title only through the tag, icon, hot-key identifier, area code
constexpr OperationCatalogueEntry kOperations[] = {
    {1, 107, "topLeftString_windowOperationTitle", false, "WOTopLeftTemplate", "Zentile.hotkey.windowOperationTopLeft",
     5},
    {2, 105, "topString_windowOperationTitle", false, "WOTopTemplate", "Zentile.hotkey.windowOperationTop", 3},
    {3, 109, "topRightString_windowOperationTitle", false, "WOTopRightTemplate",
     "Zentile.hotkey.windowOperationTopRight", 7},
    {4, 103, "leftString_windowOperationTitle", false, "WOLeftTemplate", "Zentile.hotkey.windowOperationLeft", 1},
    {5, 102, "customizeString_windowOperationTitle", false, "WOCustomizeTemplate",
     "Zentile.hotkey.windowOperationCustomize", 0},
    {6, 104, "rightString_windowOperationTitle", false, "WORightTemplate", "Zentile.hotkey.windowOperationRight", 2},
    {7, 108, "bottomLeftString_windowOperationTitle", false, "WOBottomLeftTemplate",
     "Zentile.hotkey.windowOperationBottomLeft", 6},
    {8, 106, "bottomString_windowOperationTitle", false, "WOBottomTemplate", "Zentile.hotkey.windowOperationBottom", 4},
    // clang-format off
    {9, 110, "bottomRightString_windowOperationTitle", false, "WOBottomRightTemplate", "Zentile.hotkey.windowOperationBottomRight", 8},
    {10, 101, "maximizeString_windowOperationTitle", false, "WOMaximizeTemplate", "Zentile.hotkey.windowOperationMaximize", 0},
    {11, 114, "restoreString_windowOperationTitle", true, "WORestoreTemplate", "Zentile.hotkey.windowOperationRestore", 0},
    {12, 113, "zoomString_windowOperationTitle", true, "WOZoomTemplate", "Zentile.hotkey.windowOperationZoom", 0},
    {13, 119, "maximizeVerticalString_windowOperationTitle", false, "WOMaximizeVerticalTemplate", "Zentile.hotkey.windowOperationMaximizeVertical", 0},
    {14, 120, "maximizeHorizontalString_windowOperationTitle", false, "WOMaximizeHorizontalTemplate", "Zentile.hotkey.windowOperationMaximizeHorizontal", 0},
    {15, 122, "leftThirdString_windowOperationTitle", false, "WOLeftThirdTemplate", "Zentile.hotkey.windowOperationLeftThird", 17},
    {16, 124, "centerThirdString_windowOperationTitle", false, "WOCenterThirdTemplate", "Zentile.hotkey.windowOperationCenterThird", 18},
    {17, 126, "rightThirdString_windowOperationTitle", false, "WORightThirdTemplate", "Zentile.hotkey.windowOperationRightThird", 19},
    {18, 123, "leftTwoThirdsString_windowOperationTitle", false, "WOLeftTwoThirdsTemplate", "Zentile.hotkey.windowOperationLeftTwoThirds", 20},
    {19, 125, "rightTwoThirdsString_windowOperationTitle", false, "WORightTwoThirdsTemplate", "Zentile.hotkey.windowOperationRightTwoThirds", 21},
    {21, 146, "moveTopLeftCornerString_windowOperationTitle", false, "WOMoveTopLeftCornerTemplate", "Zentile.hotkey.windowOperationMoveTopLeftCorner", 0},
    {22, 144, "moveTopEdgeString_windowOperationTitle", false, "WOMoveTopEdgeTemplate", "Zentile.hotkey.windowOperationMoveTopEdge", 0},
    {23, 148, "moveTopRightCornerString_windowOperationTitle", false, "WOMoveTopRightCornerTemplate", "Zentile.hotkey.windowOperationMoveTopRightCorner", 0},
    {24, 142, "moveLeftEdgeString_windowOperationTitle", false, "WOMoveLeftEdgeTemplate", "Zentile.hotkey.windowOperationMoveLeftEdge", 0},
    {25, 129, "moveCenterString_windowOperationTitle", false, "WOMoveCenterTemplate", "Zentile.hotkey.windowOperationMoveCenter", 0},
    {26, 143, "moveRightEdgeString_windowOperationTitle", false, "WOMoveRightEdgeTemplate", "Zentile.hotkey.windowOperationMoveRightEdge", 0},
    {27, 147, "moveBottomLeftCornerString_windowOperationTitle", false, "WOMoveBottomLeftCornerTemplate", "Zentile.hotkey.windowOperationMoveBottomLeftCorner", 0},
    {28, 145, "moveBottomEdgeString_windowOperationTitle", false, "WOMoveBottomEdgeTemplate", "Zentile.hotkey.windowOperationMoveBottomEdge", 0},
    {29, 149, "moveBottomRightCornerString_windowOperationTitle", false, "WOMoveBottomRightCornerTemplate", "Zentile.hotkey.windowOperationMoveBottomRightCorner", 0},
    {61, 155, "topLeftThirdString_windowOperationTitle", false, "WOTopLeftThirdTemplate", "Zentile.hotkey.windowOperationTopLeftThird", 22},
    {62, 157, "topCenterThirdString_windowOperationTitle", false, "WOTopCenterThirdTemplate", "Zentile.hotkey.windowOperationTopCenterThird", 26},
    {63, 159, "topRightThirdString_windowOperationTitle", false, "WOTopRightThirdTemplate", "Zentile.hotkey.windowOperationTopRightThird", 24},
    {64, 160, "bottomLeftThirdString_windowOperationTitle", false, "WOBottomLeftThirdTemplate", "Zentile.hotkey.windowOperationBottomLeftThird", 23},
    {65, 162, "bottomCenterThirdString_windowOperationTitle", false, "WOBottomCenterThirdTemplate", "Zentile.hotkey.windowOperationBottomCenterThird", 27},
    {66, 164, "bottomRightThirdString_windowOperationTitle", false, "WOBottomRightThirdTemplate", "Zentile.hotkey.windowOperationBottomRightThird", 25},
    {67, 156, "topLeftTwoThirdsString_windowOperationTitle", false, "WOTopLeftTwoThirdsTemplate", "Zentile.hotkey.windowOperationTopLeftTwoThirds", 28},
    {68, 158, "topRightTwoThirdsString_windowOperationTitle", false, "WOTopRightTwoThirdsTemplate", "Zentile.hotkey.windowOperationTopRightTwoThirds", 30},
    {69, 161, "bottomLeftTwoThirdsString_windowOperationTitle", false, "WOBottomLeftTwoThirdsTemplate", "Zentile.hotkey.windowOperationBottomLeftTwoThirds", 29},
    {70, 163, "bottomRightTwoThirdsString_windowOperationTitle", false, "WOBottomRightTwoThirdsTemplate", "Zentile.hotkey.windowOperationBottomRightTwoThirds", 31},
    {80, 177, "maximizeSlimString_windowOperationTitle", false, "WOMaximizeSlimTemplate", "Zentile.hotkey.windowOperationMaximizeSlim", 0},
    // clang-format on
    {81, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
    {82, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
    {83, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
    // clang-format off
    {101, 134, "moveTopLeftString_windowOperationTitle", false, "WOTopLeftMoveTemplate", "Zentile.hotkey.windowOperationMoveTopLeft", 0},
    {102, 132, "moveTopString_windowOperationTitle", false, "WOTopMoveTemplate", "Zentile.hotkey.windowOperationMoveTop", 0},
    {103, 136, "moveTopRightString_windowOperationTitle", false, "WOTopRightMoveTemplate", "Zentile.hotkey.windowOperationMoveTopRight", 0},
    {104, 130, "moveLeftString_windowOperationTitle", false, "WOLeftMoveTemplate", "Zentile.hotkey.windowOperationMoveLeft", 0},
    {106, 131, "moveRightString_windowOperationTitle", false, "WORightMoveTemplate", "Zentile.hotkey.windowOperationMoveRight", 0},
    {107, 135, "moveBottomLeftString_windowOperationTitle", false, "WOBottomLeftMoveTemplate", "Zentile.hotkey.windowOperationMoveBottomLeft", 0},
    {108, 133, "moveBottomString_windowOperationTitle", false, "WOBottomMoveTemplate", "Zentile.hotkey.windowOperationMoveBottom", 0},
    {109, 137, "moveBottomRightString_windowOperationTitle", false, "WOBottomRightMoveTemplate", "Zentile.hotkey.windowOperationMoveBottomRight", 0},
    // clang-format on
    {111, 207, "restoreInitialString", true, "", "", 0},
    {113, 175, "moveCenterVerticalString_windowOperationTitle", false, "WOMoveCenterVerticalTemplate",
     "Zentile.hotkey.windowOperationMoveCenterVertical", 0},
    {114, 176, "moveCenterHorizontalString_windowOperationTitle", false, "WOMoveCenterHorizontalTemplate",
     "Zentile.hotkey.windowOperationMoveCenterHorizontal", 0},
    {115, 150, "moveLeftThirdString_windowOperationTitle", false, "WOLeftThirdMoveTemplate", "", 0},
    {116, 152, "moveCenterThirdString_windowOperationTitle", false, "WOCenterThirdMoveTemplate", "", 0},
    {117, 154, "moveRightThirdString_windowOperationTitle", false, "WORightThirdMoveTemplate", "", 0},
    {118, 151, "moveLeftTwoThirdsString_windowOperationTitle", false, "WOLeftTwoThirdsMoveTemplate", "", 0},
    {119, 153, "moveRightTwoThirdsString_windowOperationTitle", false, "WORightTwoThirdsMoveTemplate", "", 0},
    {122, 205, "moveTopEdgeCenterString_windowOperationTitle", false, "WOMoveTopEdgeCenterTemplate", "", 0},
    {124, 203, "moveLeftEdgeCenterString_windowOperationTitle", false, "WOMoveLeftEdgeCenterTemplate", "", 0},
    {126, 204, "moveRightEdgeCenterString_windowOperationTitle", false, "WOMoveRightEdgeCenterTemplate", "", 0},
    {128, 206, "moveBottomEdgeCenterString_windowOperationTitle", false, "WOMoveBottomEdgeCenterTemplate", "", 0},
    {161, 165, "moveTopLeftThirdString_windowOperationTitle", false, "WOTopLeftThirdMoveTemplate", "", 0},
    {162, 167, "moveTopCenterThirdString_windowOperationTitle", false, "WOTopCenterThirdMoveTemplate", "", 0},
    {163, 169, "moveTopRightThirdString_windowOperationTitle", false, "WOTopRightThirdMoveTemplate", "", 0},
    {164, 170, "moveBottomLeftThirdString_windowOperationTitle", false, "WOBottomLeftThirdMoveTemplate", "", 0},
    {165, 172, "moveBottomCenterThirdString_windowOperationTitle", false, "WOBottomCenterThirdMoveTemplate", "", 0},
    {166, 174, "moveBottomRightThirdString_windowOperationTitle", false, "WOBottomRightThirdMoveTemplate", "", 0},
    {167, 166, "moveTopLeftTwoThirdsString_windowOperationTitle", false, "WOTopLeftTwoThirdsMoveTemplate", "", 0},
    {168, 168, "moveTopRightTwoThirdsString_windowOperationTitle", false, "WOTopRightTwoThirdsMoveTemplate", "", 0},
    {169, 171, "moveBottomLeftTwoThirdsString_windowOperationTitle", false, "WOBottomLeftTwoThirdsMoveTemplate", "", 0},
    // clang-format off
    {170, 173, "moveBottomRightTwoThirdsString_windowOperationTitle", false, "WOBottomRightTwoThirdsMoveTemplate", "", 0},
    {201, 184, "topLeftString_windowOperationTitle", false, "WOTopLeftProportionallyTemplate", "Zentile.hotkey.windowOperationTopLeftProportionally", 0},
    {202, 182, "topString_windowOperationTitle", false, "WOTopProportionallyTemplate", "Zentile.hotkey.windowOperationTopProportionally", 0},
    {203, 186, "topRightString_windowOperationTitle", false, "WOTopRightProportionallyTemplate", "Zentile.hotkey.windowOperationTopRightProportionally", 0},
    {204, 180, "leftString_windowOperationTitle", false, "WOLeftProportionallyTemplate", "Zentile.hotkey.windowOperationLeftProportionally", 0},
    {206, 181, "rightString_windowOperationTitle", false, "WORightProportionallyTemplate", "Zentile.hotkey.windowOperationRightProportionally", 0},
    {207, 185, "bottomLeftString_windowOperationTitle", false, "WOBottomLeftProportionallyTemplate", "Zentile.hotkey.windowOperationBottomLeftProportionally", 0},
    {208, 183, "bottomString_windowOperationTitle", false, "WOBottomProportionallyTemplate", "Zentile.hotkey.windowOperationBottomProportionally", 0},
    {209, 187, "bottomRightString_windowOperationTitle", false, "WOBottomRightProportionallyTemplate", "Zentile.hotkey.windowOperationBottomRightProportionally", 0},
    {210, 178, "maximizeString_windowOperationTitle", false, "WOMaximizeProportionallyTemplate", "Zentile.hotkey.windowOperationMaximizeProportionally", 0},
    // clang-format on
    {215, 188, "leftThirdString_windowOperationTitle", false, "WOLeftThirdProportionallyTemplate", "", 0},
    {216, 190, "centerThirdString_windowOperationTitle", false, "WOCenterThirdProportionallyTemplate", "", 0},
    {217, 192, "rightThirdString_windowOperationTitle", false, "WORightThirdProportionallyTemplate", "", 0},
    {218, 189, "leftTwoThirdsString_windowOperationTitle", false, "WOLeftTwoThirdsProportionallyTemplate", "", 0},
    {219, 191, "rightTwoThirdsString_windowOperationTitle", false, "WORightTwoThirdsProportionallyTemplate", "", 0},
    {261, 193, "topLeftThirdString_windowOperationTitle", false, "WOTopLeftThirdProportionallyTemplate", "", 0},
    {262, 195, "topCenterThirdString_windowOperationTitle", false, "WOTopCenterThirdProportionallyTemplate", "", 0},
    {263, 197, "topRightThirdString_windowOperationTitle", false, "WOTopRightThirdProportionallyTemplate", "", 0},
    {264, 198, "bottomLeftThirdString_windowOperationTitle", false, "WOBottomLeftThirdProportionallyTemplate", "", 0},
    {265, 200, "bottomCenterThirdString_windowOperationTitle", false, "WOBottomCenterThirdProportionallyTemplate", "",
     0},
    {266, 202, "bottomRightThirdString_windowOperationTitle", false, "WOBottomRightThirdProportionallyTemplate", "", 0},
    {267, 194, "topLeftTwoThirdsString_windowOperationTitle", false, "WOTopLeftTwoThirdsProportionallyTemplate", "", 0},
    // clang-format off
    {268, 196, "topRightTwoThirdsString_windowOperationTitle", false, "WOTopRightTwoThirdsProportionallyTemplate", "", 0},
    {269, 199, "bottomLeftTwoThirdsString_windowOperationTitle", false, "WOBottomLeftTwoThirdsProportionallyTemplate", "", 0},
    {270, 201, "bottomRightTwoThirdsString_windowOperationTitle", false, "WOBottomRightTwoThirdsProportionallyTemplate", "", 0},
    {280, 179, "maximizeSlimString_windowOperationTitle", false, "WOMaximizeSlimProportionallyTemplate", "Zentile.hotkey.windowOperationMaximizeSlimProportionally", 0},
    // clang-format on
    {281, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
    {282, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
    {283, 0, "maximizeSlimString_windowOperationTitle", false, "", "", 0},
};

// tag, title key, icon
constexpr MenuTagEntry kTagsWithoutOperation[] = {
    {111, "leftRightString_windowOperationTitle", "WOLeftRightTemplate"},
    {112, "topBottomString_windowOperationTitle", "WOTopBottomTemplate"},
    {115, "nextString_windowOperationTitle", "WONextTemplate"},
    {116, "nextMaximizeString_windowOperationTitle", "WONextMaximizeTemplate"},
    {117, "previousString_windowOperationTitle", "WOPreviousTemplate"},
    {118, "previousMaximizeString_windowOperationTitle", "WOPreviousMaximizeTemplate"},
    {121, "tweakString_windowOperationTitle", "WOTweakTemplate"},
    {127, "gridString_windowOperationTitle", "WOGridTemplate"},
    {128, "presetString_windowOperationTitle", "WOPresetTemplate"},
    {138, "moveLeftRightString_windowOperationTitle", "WOLeftRightMoveTemplate"},
    {139, "moveTopBottomString_windowOperationTitle", "WOTopBottomMoveTemplate"},
    {140, "nextMoveCenterString_windowOperationTitle", "WONextMoveCenterTemplate"},
    {141, "previousMoveCenterString_windowOperationTitle", "WOPreviousMoveCenterTemplate"},
};

}  // namespace

std::span<const OperationCatalogueEntry> operationCatalogue() { return kOperations; }
std::span<const MenuTagEntry> menuTagsWithoutOperation() { return kTagsWithoutOperation; }

}  // namespace MyMethod
