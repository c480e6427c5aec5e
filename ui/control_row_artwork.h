// control_row_artwork.h: the images of the window list's control row, drawn here rather than shipped
// as files: the control buttons' and slider buttons' marks ("PlayerPrevious11Template",
// "VolumeDownPush11Image", ...: a base name, "Push" for the pressed picture, "11" from macOS 11 on,
// then "Template" for a black mark a tint recolours or "Image" for a picture on its own bezel) and
// the slider's knobs ("WLControlSliderKnobNormalDark11", ...). Drawn at two pixels a point and kept.
// Main thread only.
#pragma once

#include <string_view>

#include <QImage>

namespace ui {

// The image of that name, or a null image for a name this artwork does not know.
QImage controlRowArtworkNamed(std::string_view name);

// Whether the name is a template (a mark to tint).
bool controlRowArtworkIsTemplate(std::string_view name);

}  // namespace ui
