#include "ui/row_view.h"

#include <QPainter>
#include <QPainterPath>

#include "core/system/system_version_codes.h"
#include "ui/elided_text.h"
#include "ui/list_artwork.h"
#include "ui/pixels.h"

namespace ui {

// ---- WLActiveSpaceView

WLActiveSpaceView::WLActiveSpaceView() : layer_(Layer::make(LayerKind::Shape, "activeSpace")) { redraw(); }

void WLActiveSpaceView::setFrame(const QRectF& frame) {
  layer_->setFrame(frame);
  redraw();
}

QRectF WLActiveSpaceView::dotRect() const {
  const QRectF b = layer_->bounds();
  return QRectF(b.center().x() - diameter_ / 2, b.center().y() - diameter_ / 2, diameter_, diameter_);
}

void WLActiveSpaceView::redraw() {
  QPainterPath path;
  path.addEllipse(dotRect());
  layer_->setPath(path);
  layer_->setFillColor(selected_ ? QColor(Qt::white) : fill_);
}

void WLActiveSpaceView::setFillColor(const QColor& color) {
  fill_ = color;
  redraw();
}

void WLActiveSpaceView::setDiameter(double diameter) {
  if (diameter == diameter_) return;
  diameter_ = diameter;
  redraw();
}

void WLActiveSpaceView::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  redraw();
}

// ---- class-wide values

namespace {

struct RowClassState {
  int showMask = 0;
  QImage favorite, frameHidden, frameMinimized, frameMinimizedHidden;
};

RowClassState& rowState() {
  static RowClassState state;
  return state;
}

QImage* rowSlotForName(const std::string& name) {
  auto& s = rowState();
  if (name == "FavoriteIcon") return &s.favorite;
  if (name == "WLFrameMinimized") return &s.frameMinimized;
  if (name == "WLFrameHidden") return &s.frameHidden;
  if (name == "WLFrameMinimizedHidden") return &s.frameMinimizedHidden;
  return nullptr;
}

constexpr double kRowFavoriteSide = 14;
constexpr double kRowIconSlot = 26;
constexpr double kRowMiniIcon = 20;

}  // namespace

int WLCollectionViewItemView::showMask() { return rowState().showMask; }
void WLCollectionViewItemView::setShowMask(int mask) { rowState().showMask = mask; }
QImage WLCollectionViewItemView::favoriteIconImage() { return rowState().favorite; }
QImage WLCollectionViewItemView::frameHiddenImage() { return rowState().frameHidden; }
QImage WLCollectionViewItemView::frameMinimizedImage() { return rowState().frameMinimized; }
QImage WLCollectionViewItemView::frameMinimizedHiddenImage() { return rowState().frameMinimizedHidden; }

void WLCollectionViewItemView::resetImages() {
  auto& s = rowState();
  s.favorite = s.frameHidden = s.frameMinimized = s.frameMinimizedHidden = QImage();
}

QImage WLCollectionViewItemView::updateImageWithName(const std::string& name, const QColor& color) {
  const QImage resource = listArtworkNamed(name);
  QImage image = color == QColor(Qt::white) ? resource : tintedImage(resource, color);
  if (QImage* slot = rowSlotForName(name)) *slot = image;
  return image;
}

QImage WLCollectionViewItemView::appIcon(double size, const QImage& icon, std::optional<double> scale) {
  const double ratio = scale.value_or(1);
  QImage image(toPixelRounded(size * ratio), toPixelRounded(size * ratio), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!icon.isNull()) p.drawImage(QRectF(0, 0, size, size), icon);
  return image;
}

QImage WLCollectionViewItemView::spaceIcon(double size, std::int32_t pid1, std::int32_t pid2,
                                           std::optional<double> scale,
                                           const std::function<QImage(std::int32_t)>& iconForPid) {
  if (!iconForPid) return {};
  const QImage icon1 = iconForPid(pid1);
  if (icon1.isNull()) return {};
  const double ratio = scale.value_or(1);
  auto blank = [ratio](double w, double h) {
    QImage image(toPixelRounded(w * ratio), toPixelRounded(h * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    return image;
  };
  const QImage icon2 = pid2 != pid1 && pid2 >= 1 ? iconForPid(pid2) : QImage();
  if (!icon2.isNull()) {
    QImage image = blank(size + 2, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF s1 = icon1.deviceIndependentSize(), s2 = icon2.deviceIndependentSize();
    p.drawImage(QRectF(0, 0, size / 2, size), icon1, QRectF(0, 0, s1.width() / 2, s1.height()));
    p.drawImage(QRectF(size / 2 + 2, 0, size / 2, size), icon2, QRectF(s2.width() / 2, 0, s2.width() / 2, s2.height()));
    return image;
  }
  return appIcon(size, icon1, scale);
}

// ---- the row

WLCollectionViewItemView::WLCollectionViewItemView(std::int32_t systemVersion)
    : systemVersion_(systemVersion),
      root_(Layer::make(LayerKind::Plain, "row")),
      selection_(Layer::make(LayerKind::Shape, "selection")),
      spaceText_(Layer::make(LayerKind::Text, "spaceIndex")),
      spaceIcon_(Layer::make(LayerKind::Image, "spaceIcon")),
      appIcon_(Layer::make(LayerKind::Image, "appIcon")),
      frameImage_(Layer::make(LayerKind::Image, "frameImage")),
      titleText_(Layer::make(LayerKind::Text, "title")),
      favorite_(Layer::make(LayerKind::Image, "favorite")) {
  if (systemVersion_ >= MyMethod::kSystemVersion11) leading_ = trailing_ = favoriteTrailing_ = 19;
  for (auto* l : {&selection_, &spaceText_, &spaceIcon_, &appIcon_, &frameImage_, &titleText_, &favorite_})
    root_->addSublayer(*l);
  root_->addSublayer(activeSpace_.layer());
  selection_->setHidden(true);
  QFont digits;
  digits.setPointSizeF(11);
  digits.setStyleHint(QFont::Monospace);
  spaceText_->setFont(digits);
  spaceText_->setAlignment(Qt::AlignCenter);
  QFont title;
  title.setPointSizeF(13);
  titleText_->setFont(title);
  titleText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (auto* l : {&spaceIcon_, &appIcon_, &frameImage_, &favorite_}) (*l)->setGravity(ImageGravity::ResizeAspect);
  favorite_->setHidden(true);
  frameImage_->setOpacity(0.85);
  // The own look's white until the data source gives the row its look.
  spaceText_->setTextColor(textColor_);
  titleText_->setTextColor(textColor_);
}

WLCollectionViewItemView::~WLCollectionViewItemView() = default;

void WLCollectionViewItemView::setFrame(const QRectF& frame) {
  root_->setFrame(frame);
  layout();
}

void WLCollectionViewItemView::layout() {
  const double w = root_->frame().width(), h = root_->frame().height();
  const double l = leading_;
  activeSpace_.setFrame(QRectF(l - 12, (h - 10) / 2, 10, 10));
  spaceText_->setFrame(QRectF(l, (h - 20) / 2, 20, 20));
  spaceIcon_->setFrame(QRectF(l, (h - 20) / 2, 20, 20));
  const QRectF slot(l + 24, (h - kRowIconSlot) / 2, kRowIconSlot, kRowIconSlot);
  frameImage_->setFrame(slot);
  const double inset = (kRowIconSlot - kRowMiniIcon) / 2;
  appIcon_->setFrame(frameType_ != 0 ? slot.adjusted(inset, inset, -inset, -inset) : slot);
  const bool fav = !favorite_->isHidden();
  favorite_->setFrame(
      QRectF(w - favoriteTrailing_ - kRowFavoriteSide, (h - kRowFavoriteSide) / 2, kRowFavoriteSide, kRowFavoriteSide));
  const double titleX = slot.right() + 8;
  const double titleRight = fav ? favorite_->frame().left() - 6 : w - trailing_;
  titleText_->setFrame(QRectF(titleX, 0, std::max(0.0, titleRight - titleX), h));
  titleText_->setText(elidedText(titleText_->font(), title_, Qt::ElideRight, titleText_->frame().width()));
  if (auto r = selectionRect()) {
    QPainterPath path;
    if (systemVersion_ >= MyMethod::kSystemVersion11) path.addRoundedRect(*r, 6, 6);
    else path.addRect(*r);
    selection_->setFrame(root_->bounds());
    selection_->setPath(path);
    selection_->setFillColor(selectionColor());
    selection_->setHidden(false);
  } else {
    selection_->setHidden(true);
  }
}

std::optional<QRectF> WLCollectionViewItemView::selectionRect() const {
  if (!selected_) return std::nullopt;
  const QRectF b = root_->bounds();
  if (systemVersion_ >= MyMethod::kSystemVersion11) return b.adjusted(10, 0, visibleScroller_ ? 0 : -10, 0);
  return b;
}

QColor WLCollectionViewItemView::selectionColor() const {
  if (systemVersion_ < MyMethod::kSystemVersion10_14)
    return appearanceType_ == 1 || appearanceType_ == 2 ? QColor(0, 122, 255) : QColor(0, 99, 225);
  return listSelectionColor(appearanceType_, dark_);
}

void WLCollectionViewItemView::setSelected(bool s) {
  if (s == selected_) return;
  selected_ = s;
  if (isSystemColoredType(appearanceType_)) {
    // A selected row's texts are drawn for the highlight.
    const QColor text = s ? QColor(Qt::white) : textColor_;
    spaceText_->setTextColor(text);
    titleText_->setTextColor(text);
    activeSpace_.setSelected(s);
    if (!favorite_->isHidden()) updateFavoriteImage();
    if (frameType_ != 0) updateFrameImage();
  }
  frameImage_->setOpacity(s ? 1.0 : 0.85);
  layout();
}

void WLCollectionViewItemView::updateAppearanceType(long long type, bool dark, bool highContrast) {
  if (type == appearanceType_ && dark == dark_ && highContrast == highContrast_) return;
  appearanceType_ = type;
  dark_ = dark;
  highContrast_ = highContrast;
  setSelected(false);
  updateColors();
  if (frameType_ != 0) updateFrameImage();
}

void WLCollectionViewItemView::updateColors() {
  textColor_ = isSystemColoredType(appearanceType_)
                   ? listLabelColor(appearanceType_ == 3 || (appearanceType_ == 1 && dark_))
                   : QColor(Qt::white);
  activeSpace_.setFillColor(textColor_);
  spaceText_->setTextColor(textColor_);
  titleText_->setTextColor(textColor_);
  updateFavoriteImage();
}

void WLCollectionViewItemView::setIsVisibleScroller(bool v) {
  if (v == visibleScroller_) return;
  visibleScroller_ = v;
  trailing_ = favoriteTrailing_ = v ? 9 : (systemVersion_ >= MyMethod::kSystemVersion11 ? 19 : 11);
  layout();
}

void WLCollectionViewItemView::showFavoriteIcon(bool show) {
  favorite_->setHidden(!show);
  if (show && isSystemColoredType(appearanceType_)) updateFavoriteImage();
  if (show && favorite_->image().isNull()) updateFavoriteImage();
  layout();
}

void WLCollectionViewItemView::updateFavoriteImage() {
  if (selected_) {
    favorite_->setImage(listArtworkNamed("FavoriteIcon"));
    return;
  }
  QImage image = favoriteIconImage();
  if (image.isNull()) image = updateImageWithName("FavoriteIcon", textColor_);
  favorite_->setImage(image);
}

void WLCollectionViewItemView::setFrameType(std::int32_t f) {
  if (f == frameType_) return;
  frameType_ = f;
  updateFrameImage();
  layout();
}

void WLCollectionViewItemView::updateFrameImage() {
  std::string name;
  QImage slot;
  if ((frameType_ & 3) == 3) {
    name = "WLFrameMinimizedHidden";
    slot = frameMinimizedHiddenImage();
  } else if (frameType_ & 1) {
    name = "WLFrameHidden";
    slot = frameHiddenImage();
  } else if (frameType_ & 2) {
    name = "WLFrameMinimized";
    slot = frameMinimizedImage();
  } else {
    frameImage_->setImage(QImage());
    return;
  }
  if (selected_) {
    frameImage_->setImage(listArtworkNamed(name));
    return;
  }
  if (slot.isNull()) slot = updateImageWithName(name, textColor_);
  frameImage_->setImage(slot);
}

void WLCollectionViewItemView::resetParameters() {
  setSpaceIndexText(QString());
  setTitle(QString());
  setSpaceIcon(QImage());
  setAppIcon(QImage());
  setFrameType(0);
}

void WLCollectionViewItemView::setSpaceIndexText(const QString& text) { spaceText_->setText(text); }
void WLCollectionViewItemView::setSpaceIcon(const QImage& icon) { spaceIcon_->setImage(icon); }
void WLCollectionViewItemView::setAppIcon(const QImage& icon) { appIcon_->setImage(icon); }

void WLCollectionViewItemView::setTitle(const QString& title) {
  title_ = title;
  layout();
}

}  // namespace ui
