#include "features/tweak/input/tweak_key_table.h"

namespace tweak {

namespace {

struct EdgeRow {
  std::uint16_t key;
  StepRect plain, withOption;
  bool rightBottom;
};

// clang-format off
constexpr EdgeRow kEdgeRows[] = {
    {platform::kVK_ANSI_Y, {-1, 0, 1, 0}, {-1, 0, 2, 0}, false},      // left edge out
    {platform::kVK_ANSI_H, {1, 0, -1, 0}, {1, 0, -2, 0}, false},      // left edge in
    {platform::kVK_ANSI_L, {0, 0, 1, 0}, {-1, 0, 2, 0}, true},        // right edge out
    {platform::kVK_ANSI_O, {0, 0, -1, 0}, {1, 0, -2, 0}, true},       // right edge in
    {platform::kVK_ANSI_I, {0, -1, 0, 1}, {0, -1, 0, 2}, false},      // top edge out
    {platform::kVK_ANSI_K, {0, 1, 0, -1}, {0, 1, 0, -2}, false},      // top edge in
    {platform::kVK_ANSI_J, {0, 0, 0, 1}, {0, -1, 0, 2}, true},        // bottom edge out
    {platform::kVK_ANSI_U, {0, 0, 0, -1}, {0, 1, 0, -2}, true},       // bottom edge in
    {platform::kVK_ANSI_P, {0, 0, -1, -1}, {1, 1, -2, -2}, true},     // shrink at right and bottom
    {platform::kVK_ANSI_Semicolon, {0, 0, 1, 1}, {-1, -1, 2, 2}, true},  // grow at right and bottom
};
// The digits 1-9 and 0 of the main row and of the keypad, in index order.
constexpr std::uint16_t kMainDigits[] = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
constexpr std::uint16_t kKeypadDigits[] = {83, 84, 85, 86, 87, 88, 89, 91, 92, 82};
// clang-format on

}  // namespace

std::optional<TweakKeyRequest> tweakKeyRequest(std::uint16_t key, platform::ModifierFlags flags, bool resizable,
                                               bool gridMode, std::size_t displays) {
  using A = TweakKeyAction;
  const bool option = flags & platform::kModifierOption;
  TweakKeyRequest r;
  switch (key) {
    case platform::kVK_Return:
    case platform::kVK_Escape:
    case platform::kVK_ANSI_KeypadEnter: r.action = A::Close; return r;
    case platform::kVK_Space: r.action = A::GridToggle; return r;
    case platform::kVK_LeftArrow: r.request = {-1, 0, 0, 0}; return r;
    case platform::kVK_RightArrow: r.request = {1, 0, 0, 0}; return r;
    case platform::kVK_DownArrow: r.request = {0, 1, 0, 0}; return r;
    case platform::kVK_UpArrow: r.request = {0, -1, 0, 0}; return r;
    case platform::kVK_ANSI_G:
      if (!gridMode) return std::nullopt;
      r.action = A::GridFit;
      r.request = resizable ? StepRect{0.5, 0.5, 0.5, 0.5} : StepRect{0.5, 0.5, 0, 0};
      r.center = true;
      return r;
    case platform::kVK_ANSI_Q:
    case platform::kVK_ANSI_A:
    case platform::kVK_ANSI_W:
    case platform::kVK_ANSI_S:
      if (!gridMode) return std::nullopt;
      r.action = A::GridCount;
      r.index = key == platform::kVK_ANSI_Q || key == platform::kVK_ANSI_W ? 1 : -1;
      r.rows = key == platform::kVK_ANSI_W || key == platform::kVK_ANSI_S;
      return r;
    case platform::kVK_ANSI_F:
    case platform::kVK_ANSI_R:
      if (displays < 2) return std::nullopt;
      r.action = A::DisplayMove;
      r.displayMove = key == platform::kVK_ANSI_F ? 11 : 12;
      return r;
    case platform::kVK_ANSI_Z: {
      constexpr platform::ModifierFlags four = platform::kModifierShift | platform::kModifierControl |
                                               platform::kModifierOption | platform::kModifierCommand;
      if ((flags & four) != (platform::kModifierOption | platform::kModifierCommand)) return std::nullopt;
      r.action = A::RestoreInitial;
      return r;
    }
    default: break;
  }
  for (const EdgeRow& row : kEdgeRows) {
    if (row.key != key) continue;
    if (!resizable) return std::nullopt;
    r.request = option ? row.withOption : row.plain;
    r.rightBottom = row.rightBottom;
    return r;
  }
  for (int i = 0; i < 10; ++i) {
    if (kMainDigits[i] != key && kKeypadDigits[i] != key) continue;
    if (!gridMode) return std::nullopt;
    r.action = A::GridPick;
    r.index = i;
    r.center = true;
    return r;
  }
  return std::nullopt;
}

}  // namespace tweak
