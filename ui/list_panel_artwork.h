// list_panel_artwork.h: the images the window list's panel loads by name, drawn here rather than
// shipped as files: the filter bar's template images ("AllIconTemplate", "ActiveSpaceIconTemplate",
// "FullScreenIconTemplate", white shapes a tint recolours) and the bezels of the panel's circular
// buttons ("WLRoundButtonNormal11", "WLRoundButtonPressedDarkHigh11", ...), one for every state
// the buttons can reach; the selected window's badges ("WLWindowMinimized", "WLWindowHidden",
// "WLWindowMinimizedHidden") and the filter states' icons ("WLMin0Hide1Icon", "WLHide0Icon", ...),
// white marks too. Drawn once at two pixels a point and kept. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QImage>

namespace ui {

// The image of that name, or a null image for a name this artwork does not know.
QImage listPanelArtworkNamed(std::string_view name);

// The bezel image's name for a circular button's state, look and system generation.
std::string roundButtonBezelName(bool pressed, bool darkModeFlag, long long appearanceType, bool highContrastFlag,
                                 std::int32_t systemVersion);

}  // namespace ui
