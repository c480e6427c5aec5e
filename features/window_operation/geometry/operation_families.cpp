#include "features/window_operation/geometry/operation_families.h"

#include "core/operations/operation_numbers.h"

namespace WindowOperation {

namespace {

bool familyIn(std::uint64_t n, std::int64_t first, std::int64_t last) {
  return static_cast<std::int64_t>(n) >= first && static_cast<std::int64_t>(n) <= last;
}

}  // namespace

bool isCellOf(std::uint64_t n, std::int32_t base) {
  return familyIn(n, base + MyMethod::kOperationTopLeft, base + MyMethod::kOperationBottomRight) &&
         static_cast<std::int64_t>(n) != base + MyMethod::kOperationCustomize;
}

bool isThirdsNumber(std::uint64_t n) {
  using namespace MyMethod;
  return familyIn(n, kOperationLeftThird, kOperationRightTwoThirds) ||
         familyIn(n, kOperationTopLeftThird, kOperationBottomRightTwoThirds);
}

bool isResizePlaceNumber(std::uint64_t n) { return isCellOf(n, 0) || isThirdsNumber(n); }

bool isProportionalNumber(std::uint64_t n) {
  return n > static_cast<std::uint64_t>(MyMethod::kOperationProportionallyOffset) &&
         isResizePlaceNumber(n - MyMethod::kOperationProportionallyOffset);
}

bool isMoveToEdgeNumber(std::uint64_t n) {
  using namespace MyMethod;
  return familyIn(n, kOperationMoveTopLeftCorner, kOperationMoveBottomRightCorner) ||
         n == kOperationMoveTopEdgeCenter || n == kOperationMoveLeftEdgeCenter || n == kOperationMoveRightEdgeCenter ||
         n == kOperationMoveBottomEdgeCenter;
}

bool isMoveNumber(std::uint64_t n) {
  using namespace MyMethod;
  return isMoveToEdgeNumber(n) ||
         (n > static_cast<std::uint64_t>(kOperationMoveOffset) && isResizePlaceNumber(n - kOperationMoveOffset)) ||
         n == kOperationMoveCenterVertical || n == kOperationMoveCenterHorizontal;
}

bool isAdjacentEdgesNumber(std::uint64_t n) {
  return isCellOf(n, MyMethod::kOperationAdjacentEdgesBase) ||
         isCellOf(n, MyMethod::kOperationAdjacentEdgesWithoutMarginBase);
}

}  // namespace WindowOperation
