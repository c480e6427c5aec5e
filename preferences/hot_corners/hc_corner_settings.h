// hc_corner_settings.h: the hot-corner settings as the settings application reads them: the four
// corner keys in their order, the action a corner's value is drawn as, the corner a preview of one
// action stands at, the page a corner's options button opens and the modifier glyphs of a value.
// The firing rule itself is the hot corners' (features/hot_corners/detection/corner_geometry.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace preferences::hot_corner {

// In the order top-left, bottom-left, bottom-right, top-right: corners 1 to 4.
inline constexpr std::array<const char*, 4> kCornerKeys = {"HotCornerLeftTopCorner", "HotCornerLeftBottomCorner",
                                                           "HotCornerRightBottomCorner", "HotCornerRightTopCorner"};
inline constexpr std::uint32_t kModifierMask = 0x1E0000;

// 1 to 3 as they are; 256 or more with a low byte of 1 to 3 gives the low byte; anything else 0.
int cornerTypeForTag(std::int64_t value);
// The first corner (1-4, key order) whose low byte is `action`, else `fallback`.
int previewCorner(const std::array<std::int64_t, 4>& values, int action, int fallback);
// The sub-page a corner's options button opens for its value ("" for none).
std::string openSettingSubName(std::int64_t value);
// The glyphs of the modifier bits, always in the order Control, Option, Shift, Command.
std::string modifierGlyphs(std::uint64_t flags);

}  // namespace preferences::hot_corner
