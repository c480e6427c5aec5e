// operation_families.h: the families of operation numbers the engine, its thread-safe form, the
// move-only positions and the operation icons treat alike (each number is named in
// core/operations/operation_numbers.h). Pure; any thread.
#pragma once

#include <cstdint>

namespace WindowOperation {

// `n` is `base` plus the digit of a corner or an edge cell: 1-9 without the middle 5.
bool isCellOf(std::uint64_t n, std::int32_t base);
// The thirds: 15-19 in one row, 61-70 in two.
bool isThirdsNumber(std::uint64_t n);
// The places a window is resized into: the cells and the thirds.
bool isResizePlaceNumber(std::uint64_t n);
// Their proportional forms (a place plus 200), which keep the window's proportions.
bool isProportionalNumber(std::uint64_t n);
// The moves against a corner or an edge (21-29) and to an edge's centre (122-128).
bool isMoveToEdgeNumber(std::uint64_t n);
// Every number that only moves the window: the above, the move forms of the cells and thirds
// (a place plus 100) and the moves to the centre line.
bool isMoveNumber(std::uint64_t n);
// The adjacent-window numbers naming the edges a frame touches (31-39, 51-59 without the margin),
// which only a resizable window follows.
bool isAdjacentEdgesNumber(std::uint64_t n);

}  // namespace WindowOperation
