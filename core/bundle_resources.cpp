#include "core/bundle_resources.h"

#include "platform/platform.h"
#include "platform/system_info.h"

namespace core {

std::string bundleResourcesPath() {
  const platform::SystemInfo* info = platform::backend().systemInfo;
  if (!info) return {};
  return info->bundlePath() + "/Contents/Resources";
}

QImage imageNamed(std::string_view name) {
  const std::string folder = bundleResourcesPath();
  // A name with a path in it would reach outside the resources.
  if (folder.empty() || name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    return QImage();
  }
  return QImage(QString::fromStdString(folder + "/" + std::string(name) + ".png"));
}

QImage imageNamed(std::string_view name, int scale) {
  if (scale >= 2) {
    QImage image = imageNamed(std::string(name) + "@2x");
    if (!image.isNull()) {
      image.setDevicePixelRatio(2);
      return image;
    }
  }
  return imageNamed(name);
}

}  // namespace core
