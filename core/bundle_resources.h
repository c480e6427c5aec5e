// bundle_resources.h: the running program's bundled resources (its bundle's Contents/Resources):
// images by name, as the operations menu and toolbars ask for operation icons. Any thread.
#pragma once

#include <string>
#include <string_view>

#include <QImage>

namespace core {

// The program's Contents/Resources folder; empty before a backend says where the bundle is.
std::string bundleResourcesPath();

// The image "<name>.png" of the bundle's resources; a null image when there is none.
QImage imageNamed(std::string_view name);
// The image at `scale` pixels per point: "<name>@2x.png" for 2 when the bundle has one (its
// device pixel ratio 2), otherwise the 1x image.
QImage imageNamed(std::string_view name, int scale);

}  // namespace core
