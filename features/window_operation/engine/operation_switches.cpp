#include "features/window_operation/engine/operation_switches.h"

#include <cmath>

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
    {1,  PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeft,              PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeft},
    {2,  PreferenceKey::FlagWindowOperationHotKeyAssistWithTop,                  PreferenceKey::FlagWindowOperationWindowSnapAssistWithTop},
    {3,  PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRight,             PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRight},
    {4,  PreferenceKey::FlagWindowOperationHotKeyAssistWithLeft,                 PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeft},
    {6,  PreferenceKey::FlagWindowOperationHotKeyAssistWithRight,                PreferenceKey::FlagWindowOperationWindowSnapAssistWithRight},
    {7,  PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeft,           PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeft},
    {8,  PreferenceKey::FlagWindowOperationHotKeyAssistWithBottom,               PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottom},
    {9,  PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRight,          PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRight},
    {15, PreferenceKey::FlagWindowOperationHotKeyAssistWithLeftThird,            PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeftThird},
    {16, PreferenceKey::FlagWindowOperationHotKeyAssistWithCenterThird,          PreferenceKey::FlagWindowOperationWindowSnapAssistWithCenterThird},
    {17, PreferenceKey::FlagWindowOperationHotKeyAssistWithRightThird,           PreferenceKey::FlagWindowOperationWindowSnapAssistWithRightThird},
    {18, PreferenceKey::FlagWindowOperationHotKeyAssistWithLeftTwoThirds,        PreferenceKey::FlagWindowOperationWindowSnapAssistWithLeftTwoThirds},
    {19, PreferenceKey::FlagWindowOperationHotKeyAssistWithRightTwoThirds,       PreferenceKey::FlagWindowOperationWindowSnapAssistWithRightTwoThirds},
    {61, PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeftThird,         PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeftThird},
    {62, PreferenceKey::FlagWindowOperationHotKeyAssistWithTopCenterThird,       PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopCenterThird},
    {63, PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRightThird,        PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRightThird},
    {64, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeftThird,      PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeftThird},
    {65, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomCenterThird,    PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomCenterThird},
    {66, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRightThird,     PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRightThird},
    {67, PreferenceKey::FlagWindowOperationHotKeyAssistWithTopLeftTwoThirds,     PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopLeftTwoThirds},
    {68, PreferenceKey::FlagWindowOperationHotKeyAssistWithTopRightTwoThirds,    PreferenceKey::FlagWindowOperationWindowSnapAssistWithTopRightTwoThirds},
    {69, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomLeftTwoThirds,  PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomLeftTwoThirds},
    {70, PreferenceKey::FlagWindowOperationHotKeyAssistWithBottomRightTwoThirds, PreferenceKey::FlagWindowOperationWindowSnapAssistWithBottomRightTwoThirds},
};
// clang-format on

const PlaceSwitches* placeSwitches(std::uint64_t number) {
  if (number == 0 || number >= 300) return nullptr;
  const std::uint64_t place = number % 100;
  for (const PlaceSwitches& s : kPlaceSwitches) {
    if (s.place == place) return &s;
  }
  return nullptr;
}

}  // namespace

bool isFitOperationNumber(std::uint64_t n) {
  if (n >= 300 || n % 100 == 0 || n % 100 > 9) return false;
  return n % 100 != 5 && (n < 10 || n > 100);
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
  return inRange(n, 1, 11) || inRange(n, 13, 29) || inRange(n, 61, 70) || n == 80 ||
         (inRange(n, 101, 109) && n != 105) || n == 111 || inRange(n, 113, 119) || n == 122 || n == 124 || n == 126 ||
         n == 128 || inRange(n, 161, 170) || (inRange(n, 201, 210) && n != 205) || inRange(n, 215, 219) ||
         inRange(n, 261, 270) || n == 280;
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
