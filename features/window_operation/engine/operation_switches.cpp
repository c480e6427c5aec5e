#include "features/window_operation/engine/operation_switches.h"

#include <cmath>

#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/operation_families.h"

namespace WindowOperation {

using settings::PreferenceKey;

namespace {

bool inRange(std::uint64_t n, std::uint64_t lo, std::uint64_t hi) { return n >= lo && n <= hi; }

struct PlaceSwitches {
  std::uint64_t place;  // the number of the resize family; +100 moves, +200 proportional
  PreferenceKey hotKey;
  PreferenceKey windowSnap;
};

// clang-format off
constexpr PlaceSwitches kPlaceSwitches[] = {
    {MyMethod::kOperationTopLeft,              PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeft,              PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeft},
    {MyMethod::kOperationTop,                  PreferenceKey::FlagWindowOperationHotKeyAssistWithTop,                  PreferenceKey::FlagWindowOperationWindowSnapAssistWithTop},
    {MyMethod::kOperationTopRight,             PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRight,             PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRight},
    {MyMethod::kOperationLeft,                 PreferenceKey::FlagWindowOperationHotKeyAssistWithLeft,                 PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeft},
    {MyMethod::kOperationRight,                PreferenceKey::FlagWindowOperationHotKeyAssistWithRight,                PreferenceKey::FlagWindowOperationWindowSnapAssistWithRight},
    {MyMethod::kOperationBottomLeft,           PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeft,           PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeft},
    {MyMethod::kOperationBottom,               PreferenceKey::FlagWindowOperationHotKeyAssistWithBottom,               PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottom},
    {MyMethod::kOperationBottomRight,          PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRight,          PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRight},
    {MyMethod::kOperationLeftThird,            PreferenceKey::FlagWindowOperationHotKeyAssistWithLeftThird,            PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeftThird},
    {MyMethod::kOperationCenterThird,          PreferenceKey::FlagWindowOperationHotKeyAssistWithCenterThird,          PreferenceKey::FlagWindowOperationWindowSnapAssistWithCenterThird},
    {MyMethod::kOperationRightThird,           PreferenceKey::FlagWindowOperationHotKeyAssistWithRightThird,           PreferenceKey::FlagWindowOperationWindowSnapAssistWithRightThird},
    {MyMethod::kOperationLeftTwoThirds,        PreferenceKey::FlagWindowOperationHotKeyAssistWithLeftTwoThirds,        PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeftTwoThirds},
    {MyMethod::kOperationRightTwoThirds,       PreferenceKey::FlagWindowOperationHotKeyAssistWithRightTwoThirds,       PreferenceKey::FlagWindowOperationWindowSnapAssistWithRightTwoThirds},
    {MyMethod::kOperationTopLeftThird,         PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeftThird,         PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeftThird},
    {MyMethod::kOperationTopCenterThird,       PreferenceKey::FlagWindowOperationHotKeyAssistWithTopCenterThird,       PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopCenterThird},
    {MyMethod::kOperationTopRightThird,        PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRightThird,        PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRightThird},
    {MyMethod::kOperationBottomLeftThird,      PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeftThird,      PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeftThird},
    {MyMethod::kOperationBottomCenterThird,    PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomCenterThird,    PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomCenterThird},
    {MyMethod::kOperationBottomRightThird,     PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRightThird,     PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRightThird},
    {MyMethod::kOperationTopLeftTwoThirds,     PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeftTwoThirds,     PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeftTwoThirds},
    {MyMethod::kOperationTopRightTwoThirds,    PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRightTwoThirds,    PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRightTwoThirds},
    {MyMethod::kOperationBottomLeftTwoThirds,  PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeftTwoThirds,  PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeftTwoThirds},
    {MyMethod::kOperationBottomRightTwoThirds, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRightTwoThirds, PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRightTwoThirds},
};
// clang-format on

const PlaceSwitches* placeSwitches(std::uint64_t number) {
  // A place's move and proportional forms share its switches.
  if (number == 0 || number >= MyMethod::kOperationProportionallyOffset + MyMethod::kOperationMoveOffset)
    return nullptr;
  const std::uint64_t place = number % MyMethod::kOperationMoveOffset;
  for (const PlaceSwitches& s : kPlaceSwitches) {
    if (s.place == place) return &s;
  }
  return nullptr;
}

}  // namespace

bool isFitOperationNumber(std::uint64_t n) {
  return isCellOf(n, 0) || isCellOf(n, MyMethod::kOperationMoveOffset) ||
         isCellOf(n, MyMethod::kOperationProportionallyOffset);
}

bool isRepeatedFitPress(const std::optional<FitWindowRecord>& record, std::uint64_t number, std::int32_t windowID,
                        const platform::Rect& frame, double now) {
  if (!record || record->resizeRepositionNumber != number || record->number != windowID) return false;
  const platform::Rect& r = record->rect;
  const bool untouched = std::abs(frame.origin.x - r.origin.x) < 2.0 && std::abs(frame.origin.y - r.origin.y) < 2.0 &&
                         std::abs(frame.size.width - r.size.width) < 2.0 &&
                         std::abs(frame.size.height - r.size.height) < 2.0;
  return untouched && now - record->date <= 2.0;
}

bool tweakOverlayAcceptsNumber(std::uint64_t n) {
  using namespace MyMethod;
  return inRange(n, kOperationTopLeft, kOperationRestore) ||
         inRange(n, kOperationMaximizeVertical, kOperationMoveBottomRightCorner) ||
         inRange(n, kOperationTopLeftThird, kOperationBottomRightTwoThirds) || n == kOperationMaximizeSlim ||
         isMoveNumber(n) || n == kOperationRestoreInitial || isProportionalNumber(n) ||
         n == kOperationMaximizeProportionally || n == kOperationMaximizeSlimProportionally;
}

std::optional<PreferenceKey> hotKeyAssistSwitch(std::uint64_t number) {
  const PlaceSwitches* s = placeSwitches(number);
  return s ? std::optional<PreferenceKey>(s->hotKey) : std::nullopt;
}

std::optional<PreferenceKey> windowSnapAssistSwitch(std::uint64_t number) {
  const PlaceSwitches* s = placeSwitches(number);
  return s ? std::optional<PreferenceKey>(s->windowSnap) : std::nullopt;
}

}  // namespace WindowOperation
