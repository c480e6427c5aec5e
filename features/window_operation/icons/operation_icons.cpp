#include "features/window_operation/icons/operation_icons.h"

#include <cmath>

#include <QPainter>
#include <QString>

#include "core/operations/operation_catalogue.h"
#include "core/operations/operation_numbers.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

using platform::Rect;
using platform::Size;

namespace {

// Neighbouring places one point apart, as with padding off.
OperationGeometrySettings iconSettings(int scale) {
  OperationGeometrySettings s;
  s.padding = 0.5 * scale;
  return s;
}

// A window of `size` centred in M: where the move and proportional forms start from.
Rect centredWindow(const Rect& m, Size size) {
  return Rect(m.origin.x + std::floor((m.size.width - size.width) / 2),
              m.origin.y + std::floor((m.size.height - size.height) / 2), size.width, size.height);
}

std::optional<Rect> movedWindow(std::uint64_t number, const Rect& m, const Rect& window, const Rect& target,
                                int scale) {
  MovePositionInput in;
  in.number = number;
  in.window = window;
  in.target = target;
  in.visibleScreenRect = m;
  in.visibleScreenMarginRect = m;
  const std::optional<platform::Point> origin = resizeRepositionWindowPosition(in, iconSettings(scale), {});
  if (!origin) return std::nullopt;
  return Rect(*origin, window.size);
}

}  // namespace

Rect operationIconMarginRect(int scale) {
  return Rect(2 * scale, 2 * scale, (kOperationIconWidth - 4) * scale, (kOperationIconHeight - 4) * scale);
}

std::optional<Rect> operationIconPlace(std::uint64_t number, int scale) {
  const Rect m = operationIconMarginRect(scale);
  const Size moving{std::round(m.size.width * 0.4), std::round(m.size.height * 0.5)};
  if (isResizePlaceNumber(number)) return resizeRepositionWindowRect(number, m, iconSettings(scale));
  if (number == MyMethod::kOperationMaximize) return m;
  if (number == MyMethod::kOperationMaximizeVertical) {
    const Rect w = centredWindow(m, moving);
    return Rect(w.origin.x, m.origin.y, w.size.width, m.size.height);
  }
  if (number == MyMethod::kOperationMaximizeHorizontal) {
    const Rect w = centredWindow(m, moving);
    return Rect(m.origin.x, w.origin.y, m.size.width, w.size.height);
  }
  if (isMoveNumber(number)) return movedWindow(number, m, centredWindow(m, moving), Rect(), scale);
  if (isProportionalNumber(number)) {
    const std::optional<Rect> place =
        resizeRepositionWindowRect(number - MyMethod::kOperationProportionallyOffset, m, iconSettings(scale));
    if (!place) return std::nullopt;
    // A 4:3 window filling its place one way and fitting the other.
    const double aspect = 4.0 / 3.0;
    Size size{place->size.width, std::round(place->size.width / aspect)};
    if (size.height > place->size.height) size = Size{std::round(place->size.height * aspect), place->size.height};
    return movedWindow(number, m, centredWindow(m, size), *place, scale);
  }
  return std::nullopt;
}

QImage drawOperationIcon(std::uint64_t number, int scale) {
  const std::optional<Rect> place = operationIconPlace(number, scale);
  if (!place) return QImage();
  QImage image(kOperationIconWidth * scale, kOperationIconHeight * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, image.width(), image.height()), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(scale, scale, image.width() - 2 * scale, image.height() - 2 * scale), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRectF(place->origin.x, place->origin.y, place->size.width, place->size.height), Qt::black);
  }
  image.setDevicePixelRatio(scale);
  return image;
}

QImage drawPresetMenuIcon(int scale) {
  QImage image(kOperationIconWidth * scale, kOperationIconHeight * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, image.width(), image.height()), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(scale, scale, image.width() - 2 * scale, image.height() - 2 * scale), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Three rows of a menu, each a small frame and its title.
    for (int row = 0; row < 3; ++row) {
      const int y = (3 + row * 4) * scale;
      painter.fillRect(QRect(4 * scale, y, 3 * scale, 2 * scale), Qt::black);
      painter.fillRect(QRect(9 * scale, y, 11 * scale, 2 * scale), Qt::black);
    }
  }
  image.setDevicePixelRatio(scale);
  return image;
}

int writeOperationIcons(const std::string& folder) {
  int written = 0;
  for (int scale : {1, 2}) {
    const QString path =
        QString::fromStdString(folder + "/" + MyMethod::kPresetMenuIconName + (scale == 2 ? "@2x" : "") + ".png");
    if (!drawPresetMenuIcon(scale).save(path, "PNG")) return -1;
    ++written;
  }
  for (const MyMethod::OperationCatalogueEntry& entry : MyMethod::operationCatalogue()) {
    if (!*entry.iconName) continue;
    for (int scale : {1, 2}) {
      const QImage image = drawOperationIcon(static_cast<std::uint64_t>(entry.number), scale);
      if (image.isNull()) continue;
      const QString path = QString::fromStdString(folder + "/" + entry.iconName + (scale == 2 ? "@2x" : "") + ".png");
      if (!image.save(path, "PNG")) return -1;
      ++written;
    }
  }
  return written;
}

}  // namespace WindowOperation
