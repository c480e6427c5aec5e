#include "ui/window_status_view.h"

#include <array>

#include <QPainter>

#include "ui/thumbnail_artwork.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

namespace {

// clang-format off
constexpr std::array<const char*, 4> kBadgeSizeNames = {"Regular", "Small", "Mini", "Large"};
constexpr std::array<const char*, 4> kBadgeTypeNames = {"Hidden", "Minimized", "MinimizedHidden", "OtherDisplay"};
constexpr std::array<const char*, 4> kBadgeMaskNames = {"WindowStatusCircleMask_", "WindowStatusCircleMask_",
                                                        "WindowStatusDoubleCircleMask_", "WindowStatusRectangleMask_"};
// clang-format on

int gBadgeAppearanceType = 0;
bool gBadgeDarkMode = false;
bool gBadgeHighContrast = false;
// One kept glyph per size (row) and type (column).
std::array<std::array<QImage, 4>, 4> gBadgeGlyphs;

bool validBadgeType(int type) { return type >= 0 && type <= 3; }

std::string badgeGlyphName(int sizeCode, int type) {
  return std::string("WindowStatus") + kBadgeTypeNames[type] + "_" + kBadgeSizeNames[sizeCode];
}

bool badgeLooksDark() { return gBadgeAppearanceType == 3 || (gBadgeAppearanceType == 1 && gBadgeDarkMode); }

// The same shape in another colour, keeping its coverage.
QImage tinted(const QImage& shape, const QColor& colour) {
  QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(shape.devicePixelRatio());
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.drawImage(QPointF(0, 0), shape);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(QPointF(0, 0), shape.deviceIndependentSize()), colour);
  return out;
}

// The blurred backing of the system is a translucent plate here: dark for the dark and default
// looks, light for the light one; firmer under high contrast.
QColor badgeBackingColour() {
  const bool light = gBadgeAppearanceType == 2 || (gBadgeAppearanceType == 1 && !gBadgeDarkMode);
  if (light) return QColor(246, 246, 246, gBadgeHighContrast ? 245 : 215);
  return QColor(38, 38, 38, gBadgeHighContrast ? 240 : 200);
}

}  // namespace

int MyWindowStatusView::appearanceType() { return gBadgeAppearanceType; }
void MyWindowStatusView::setAppearanceType(int type) {
  if (type == gBadgeAppearanceType) return;
  gBadgeAppearanceType = type;
  resetImages();
}
bool MyWindowStatusView::darkModeFlag() { return gBadgeDarkMode; }
void MyWindowStatusView::setDarkModeFlag(bool dark) {
  if (dark == gBadgeDarkMode) return;
  gBadgeDarkMode = dark;
  resetImages();
}
bool MyWindowStatusView::highContrastFlag() { return gBadgeHighContrast; }
void MyWindowStatusView::setHighContrastFlag(bool high) {
  if (high == gBadgeHighContrast) return;
  gBadgeHighContrast = high;
  resetImages();
}

QImage MyWindowStatusView::glyphImage(int sizeCode, int type) {
  if (sizeCode < 0 || sizeCode > 3 || !validBadgeType(type)) return {};
  return gBadgeGlyphs[sizeCode][type];
}

void MyWindowStatusView::resetImages() {
  for (auto& row : gBadgeGlyphs)
    for (auto& glyph : row) glyph = QImage();
}

void MyWindowStatusView::updateImageWithName(const std::string& name) {
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      if (badgeGlyphName(s, t) != name) continue;
      const QImage drawn = thumbnailArtworkNamed(name);
      if (gBadgeAppearanceType >= 1 && gBadgeAppearanceType <= 3) {
        // The label colour as it looks in a dark or a light look.
        gBadgeGlyphs[s][t] = tinted(drawn, badgeLooksDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217));
      } else {
        gBadgeGlyphs[s][t] = drawn;
      }
      return;
    }
}

MyWindowStatusView::MyWindowStatusView(QPointF topRight, int type, double fontSize, bool selected)
    : size_(windowStatusSizeForFontSize(fontSize)), type_(type), selected_(selected) {
  const QSizeF size = windowStatusFrameSize();
  layer_ = Layer::make(LayerKind::Plain, "statusBadge" + std::to_string(type));
  layer_->setFrame(QRectF(topRight.x() - size.width(), topRight.y(), size.width(), size.height()));
  backing_ = Layer::make(LayerKind::Image, "statusBacking");
  backing_->setFrame(layer_->bounds());
  layer_->addSublayer(backing_);
  glyph_ = Layer::make(LayerKind::Image, "statusGlyph");
  glyph_->setGravity(ImageGravity::Center);
  glyph_->setFrame(layer_->bounds());
  glyph_->setOpacity(selected ? 1.0 : 0.8);
  updateWindowStatusImage();
  layer_->addSublayer(glyph_);
}

MyWindowStatusView::~MyWindowStatusView() { layer_->removeFromSuperlayer(); }

void MyWindowStatusView::setFrameOrigin(QPointF origin) { layer_->setFrame(QRectF(origin, layer_->frame().size())); }

double MyWindowStatusView::windowStatusPadding() const { return ui::windowStatusPadding(size_); }

QSizeF MyWindowStatusView::windowStatusFrameSize() const {
  // A type without a frame size of its own takes the circle's.
  return ui::windowStatusFrameSize(size_, validBadgeType(type_) ? type_ : 0);
}

void MyWindowStatusView::setWindowStatusType(int type) {
  if (type == type_) return;
  type_ = type;
  layer_->setFrame(QRectF(layer_->frame().topLeft(), windowStatusFrameSize()));
  backing_->setFrame(layer_->bounds());
  glyph_->setFrame(layer_->bounds());
  updateWindowStatusImage();
}

void MyWindowStatusView::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  glyph_->setOpacity(selected ? 1.0 : 0.8);
}

void MyWindowStatusView::updateWindowStatusImage() {
  if (!validBadgeType(type_)) {
    backing_->setImage(QImage());
    glyph_->setImage(QImage());
    return;
  }
  if (gBadgeGlyphs[size_][type_].isNull()) updateImageWithName(badgeGlyphName(size_, type_));
  const QImage mask = thumbnailArtworkNamed(std::string(kBadgeMaskNames[type_]) + kBadgeSizeNames[size_]);
  backing_->setImage(tinted(mask, badgeBackingColour()));
  glyph_->setImage(gBadgeGlyphs[size_][type_]);
}

}  // namespace ui
