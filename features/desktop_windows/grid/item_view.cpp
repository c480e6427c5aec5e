#include "features/desktop_windows/grid/item_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetricsF>

#include "core/system/appearance.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/grid/close_button_artwork.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "ui/layer_view.h"
#include "ui/pixels.h"
#include "ui/thumbnail_cell_look.h"
#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

using ui::ImageGravity;
using ui::Layer;
using ui::LayerKind;

int gAppearanceType = 0;
bool gDarkModeFlag = false;
bool gHighContrastFlag = false;

ui::ThumbnailCellLook classLook() { return {gAppearanceType, gDarkModeFlag, gHighContrastFlag}; }

QColor labelColour() {
  if (gAppearanceType < 1 || gAppearanceType > 3) return Qt::white;
  return ui::thumbnailCellTone(classLook()) == ui::ThumbnailCellTone::Light ? QColor(0, 0, 0, 217)
                                                                            : QColor(255, 255, 255, 217);
}

QFont labelFont(double fontSize) {
  QFont font;
  font.setPixelSize(std::max(1, ui::toPixel(fontSize)));
  return font;
}

double naturalWidth(const QFont& font, const QString& text) {
  return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

const QImage kNoImage;

}  // namespace

int minimizedHiddenBadgeType(bool minimized, bool hidden) {
  return ui::thumbnailMinimizedHiddenType(minimized, hidden);
}

int DWCollectionViewItemView::appearanceType() { return gAppearanceType; }
void DWCollectionViewItemView::setAppearanceType(int type) { gAppearanceType = type; }
bool DWCollectionViewItemView::darkModeFlag() { return gDarkModeFlag; }
void DWCollectionViewItemView::setDarkModeFlag(bool dark) {
  gDarkModeFlag = dark;
  ui::MyWindowStatusView::setDarkModeFlag(dark);
}
bool DWCollectionViewItemView::highContrastFlag() { return gHighContrastFlag; }
void DWCollectionViewItemView::setHighContrastFlag(bool high) {
  gHighContrastFlag = high;
  ui::MyWindowStatusView::setHighContrastFlag(high);
}

QColor DWCollectionViewItemView::unselectedBorderColor() { return ui::thumbnailCellUnselectedBorderColor(classLook()); }
QColor DWCollectionViewItemView::selectedBorderColor() { return ui::thumbnailCellSelectedBorderColor(classLook()); }
QColor DWCollectionViewItemView::selectedBackgroundColor() {
  return ui::thumbnailCellSelectedBackgroundColor(classLook());
}

DWCollectionViewItemView::DWCollectionViewItemView(QWidget* parent) : ui::LayerView(parent) {
  // The clipped image, its rim and the labels are costly to paint and rarely change.
  rootLayer().setShouldRasterize(true);
}

DWCollectionViewItemView::~DWCollectionViewItemView() = default;

const QImage& DWCollectionViewItemView::recordImage() const {
  if (!record_) return kNoImage;
  if (screenID_ == record_->hotKeyScreenID) return record_->image;
  const auto it = record_->otherDisplays.find(screenID_);
  return it == record_->otherDisplays.end() ? kNoImage : it->second.image;
}

const QImage& DWCollectionViewItemView::recordIcon() const {
  if (!record_) return kNoImage;
  if (screenID_ == record_->hotKeyScreenID) return record_->icon;
  const auto it = record_->otherDisplays.find(screenID_);
  return it == record_->otherDisplays.end() ? kNoImage : it->second.icon;
}

std::optional<platform::Size> DWCollectionViewItemView::recordSize() const {
  if (!record_) return std::nullopt;
  if (screenID_ == record_->hotKeyScreenID) return record_->size;
  const auto it = record_->otherDisplays.find(screenID_);
  if (it == record_->otherDisplays.end()) return std::nullopt;
  return it->second.size;
}

QString DWCollectionViewItemView::recordDisplayNumber() const {
  if (!record_) return {};
  if (screenID_ == record_->hotKeyScreenID) {
    return record_->displayNumberString ? QString::fromStdString(*record_->displayNumberString) : QString();
  }
  const auto it = record_->displayNumberStrings.find(screenID_);
  return it == record_->displayNumberStrings.end() ? QString() : QString::fromStdString(it->second);
}

bool DWCollectionViewItemView::onOtherDisplay() const { return record_ && record_->windowScreenID != screenID_; }

double DWCollectionViewItemView::labelHeight() const { return ui::itemTextFieldHeightForFontSize(fontSize_); }

void DWCollectionViewItemView::initialize(QSizeF imageBox, double imageBlank, double scale, double iconSize,
                                          double fontSize, std::int32_t screenID, const DesktopWindowItem* record) {
  resetParameters();
  imageBox_ = imageBox;
  blank_ = imageBlank;
  fontSize_ = fontSize;
  scale_ = scale;
  iconSize_ = iconSize;
  screenID_ = screenID;
  record_ = record;
  magnifyScale_ = ui::thumbnailMagnifyScale(imageBlank, imageBox);
  const double b = blank_, W = width();
  Layer& root = rootLayer();
  root.setFrame(QRectF(rect()));

  if (!itemView_) ui::makeThumbnailCellLayers(root, "itemView", itemView_, item_, imageFrame_, image_, rim_);
  // The block at the top of the cell; the labels fill the rest below it.
  ui::placeThumbnailCellLayers(*itemView_, *item_, W, imageBox.height(), b, unselectedBorderColor());

  if (record_) {
    imageOpacity_ = record_->minimized || record_->hidden || onOtherDisplay() ? 0.85 : 1.0;
    appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
  }
  const bool dark = MyMethod::systemDarkModeFlag();
  imageFrame_->setBorder(dark ? ui::thumbnailGrey(1, MyMethod::systemHighContrastFlag() ? 0.4 : 0.2) : Qt::transparent,
                         dark ? 1 : 0);
  image_->setOpacity(imageOpacity_);
  layoutImage(false);

  const int mask = showMask();
  if (!(mask & kShowAppIcon)) {
    if (icon_) icon_->setImage(QImage()), icon_->removeFromSuperlayer(), icon_.reset();
  } else {
    if (!icon_) {
      icon_ = Layer::make(LayerKind::Image, "appIcon");
      icon_->setShadow(0.25, 3, QPointF(0, 2));
      item_->addSublayer(icon_);
    }
    const double o = std::floor(b / 2) - 1;
    icon_->setFrame(QRectF(o, item_->frame().height() - o - iconSize, iconSize, iconSize));
    icon_->setImage(recordIcon());
    // No icon, no shadow of an empty square.
    icon_->setHidden(recordIcon().isNull());
    icon_->setOpacity(appIconOpacity_);
  }

  if (!(mask & kShowDisplayNumber)) {
    if (displayNumber_) displayNumber_->removeFromSuperlayer(), displayNumber_.reset();
  } else {
    if (!displayNumber_) {
      displayNumber_ = Layer::make(LayerKind::Text, "displayNumber");
      root.addSublayer(displayNumber_);
    }
    displayNumber_->setFont(labelFont(fontSize_));
    displayNumber_->setTextColor(labelColour());
    displayNumber_->setText(recordDisplayNumber());
    const double w = naturalWidth(displayNumber_->font(), displayNumber_->text());
    displayNumber_->setFrame(QRectF(std::floor(b / 4), height() - labelHeight(), w, labelHeight()));
  }

  if (!(mask & kShowTitle)) {
    if (title_) title_->removeFromSuperlayer(), title_.reset();
  } else {
    if (!title_) {
      title_ = Layer::make(LayerKind::Text, "title");
      title_->setShouldRasterize(true);  // laying out text is costly; kept while the image animates
      root.addSublayer(title_);
    }
    title_->setFont(labelFont(fontSize_));
    title_->setTextColor(labelColour());
    title_->setText(record_ && record_->title ? QString::fromStdString(*record_->title) : QString());
    layoutTitle();
  }

  if (record_)
    badges_.make(root, badgePlace(), (mask & kShowOtherDisplayIcon) && onOtherDisplay(),
                 mask & kShowMinimizedIcon ? minimizedHiddenBadgeType(record_->minimized, record_->hidden) : -1);
  if (mask & kShowCloseButton) makeCloseButton();
  update();
}

void DWCollectionViewItemView::layoutTitle() {
  if (!title_) return;
  const double b = blank_, W = width(), quarter = std::floor(b / 4);
  const double margin = displayNumber_ ? ui::nearestF(displayNumber_->frame().right()) + 2 : quarter;
  QRectF frame(margin, height() - labelHeight(), W - 2 * margin, labelHeight());
  Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  // Beside a display number a long title takes the room up to the right margin, left aligned.
  if (displayNumber_ && naturalWidth(title_->font(), title_->text()) > W - 2 * margin) {
    frame.setWidth(W - margin - quarter);
    alignment = Qt::AlignLeft | Qt::AlignVCenter;
  }
  if (title_->frame() != frame) title_->setFrame(frame);
  if (title_->alignment() != alignment) title_->setAlignment(alignment);
}

void DWCollectionViewItemView::layoutImage(bool animate) {
  if (!item_) return;
  const platform::Size size = recordSize().value_or(platform::Size{});
  const double sw = size.width, sh = size.height;
  const bool retina = scale_ == 2.0;
  // On the common baseline b - 1 above the block's bottom, or grown about its centre.
  const QRectF frame =
      ui::thumbnailCellImageFrame(item_->bounds(), QSizeF(sw, sh), blank_, magnify_, magnifyScale_, retina);
  const platform::Rect rect = record_ ? record_->rect : platform::Rect();
  const double r = ui::thumbnailImageCornerRadius(
      QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), QSizeF(sw, sh),
      MyMethod::roundedCornerRadius(), MyMethod::roundedCornerSmallRadius());
  ui::moveThumbnailLayer(*imageFrame_, frame, animate);
  ui::moveThumbnailLayer(*image_, QRectF(QPointF(0, 0), frame.size()), animate);
  imageFrame_->setCornerRadius(r);
  const bool noImage = record_ && record_->noImage.value_or(false);
  image_->setBackgroundColor(noImage ? MyMethod::windowBackgroundColorRef() : QColor(Qt::transparent));
  image_->setGravity(noImage ? ImageGravity::ResizeAspect : ImageGravity::Resize);
  QImage shown = recordImage();
  image_->setImage(shown);

  // The rim: thin and dark, a little stronger on dark or high-contrast systems.
  const ui::ThumbnailRim rim =
      ui::thumbnailCellRim(retina, MyMethod::systemDarkModeFlag(), MyMethod::systemHighContrastFlag());
  const double width = rim.width;
  rim_->setBorder(ui::thumbnailGrey(0, rim.alpha), width);
  ui::moveThumbnailLayer(*rim_, frame.adjusted(-width, -width, width, width), animate);
  rim_->setCornerRadius(r + 1);
}

ui::ThumbnailBadgePlace DWCollectionViewItemView::badgePlace() const {
  return {static_cast<double>(width()), blank_, fontSize_, selected_};
}

void DWCollectionViewItemView::makeCloseButton() {
  const CloseButtonSize size = closeButtonSizeForFontSize(fontSize_);
  const double o = std::floor(blank_ / 8) - 1;
  const QRectF frame(o, o, size.side, size.side);
  const bool light = !gHighContrastFlag && (gAppearanceType == 2 || (gAppearanceType == 1 && !gDarkModeFlag));
  std::string look;
  if (!light) {
    if (gHighContrastFlag && gDarkModeFlag) look = "DarkHigh";
    else if (gHighContrastFlag) look = "High";
    else if (gDarkModeFlag) look = "Dark";
  } else {
    look = "Light";
    // A frosted backing in the button's round mask.
    closeBacking_ = Layer::make(LayerKind::Plain, "closeButtonBacking");
    closeBacking_->setFrame(frame);
    const QImage mask = closeButtonArtworkNamed("DWCloseButtonMask" + size.suffix);
    const double inset = size.side * 0.2;
    closeBacking_->setFrame(frame.adjusted(inset, inset, -inset, -inset));
    closeBacking_->setCornerRadius(closeBacking_->frame().width() / 2);
    closeBacking_->setBackgroundColor(mask.isNull() ? Qt::transparent : QColor(246, 246, 246, 220));
    rootLayer().addSublayer(closeBacking_);
  }
  closeImage_ = "DWCloseButton" + look + size.suffix;
  closeHighlightImage_ = "DWCloseButtonHighlight" + look + size.suffix;
  closeButton_ = Layer::make(LayerKind::Image, "closeButton");
  closeButton_->setFrame(frame);
  closeButton_->setGravity(ImageGravity::Center);
  closeButton_->setImage(closeButtonArtworkNamed(closeImage_));
  rootLayer().addSublayer(closeButton_);
  updateCloseButtonHidden();
}

bool DWCollectionViewItemView::closeButtonShown() const {
  return closeButton_ && selected_ && gridMouseIn_ && mouseIn_ && !magnify_;
}

void DWCollectionViewItemView::updateCloseButtonHidden() {
  const bool hidden = !closeButtonShown();
  if (closeButton_ && closeButton_->isHidden() != hidden) {
    closeButton_->setHidden(hidden);
    if (!hidden) {
      const QPoint centre = mapToGlobal(closeButton_->frame().center().toPoint());
      qCDebug(lcDesktopWindows) << "close button shown at" << centre.x() << centre.y();
    }
  }
  if (closeBacking_ && closeBacking_->isHidden() != hidden) closeBacking_->setHidden(hidden);
}

void DWCollectionViewItemView::setMouseInFlags(bool gridMouseIn, bool mouseIn) {
  if (gridMouseIn == gridMouseIn_ && mouseIn == mouseIn_) return;
  gridMouseIn_ = gridMouseIn;
  mouseIn_ = mouseIn;
  updateCloseButtonHidden();
}

QRectF DWCollectionViewItemView::closeButtonFrame() const { return closeButton_ ? closeButton_->frame() : QRectF(); }

void DWCollectionViewItemView::setCloseButtonPressed(bool pressed) {
  if (!closeButton_) return;
  closeButton_->setImage(closeButtonArtworkNamed(pressed ? closeHighlightImage_ : closeImage_));
}

void DWCollectionViewItemView::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (!itemView_) return;
  if (selected) {
    itemView_->setBorder(selectedBorderColor(), 1);
    itemView_->setBackgroundColor(selectedBackgroundColor());
    if (image_->opacity() != 1.0) image_->removeAnimation("opacity"), image_->setOpacity(1.0);
    if (icon_ && icon_->opacity() != 1.0) icon_->removeAnimation("opacity"), icon_->setOpacity(1.0);
  } else {
    itemView_->setBorder(unselectedBorderColor(), 1);
    itemView_->setBackgroundColor(Qt::transparent);
    if (image_->opacity() != imageOpacity_) image_->removeAnimation("opacity"), image_->setOpacity(imageOpacity_);
    if (icon_ && icon_->opacity() != appIconOpacity_) {
      icon_->removeAnimation("opacity"), icon_->setOpacity(appIconOpacity_);
    }
    magnifyImage(false);
  }
  badges_.setSelected(selected);
  updateCloseButtonHidden();
}

void DWCollectionViewItemView::magnifyImage(bool magnify) {
  if (!record_ || magnify == magnify_) return;
  magnify_ = magnify;
  emit magnifyFlagChanged(magnify);
  updateCloseButtonHidden();
  layoutImage(true);
  if (icon_) {
    const double o = magnify ? 0 : std::floor(blank_ / 2) - 1;
    ui::moveThumbnailLayer(*icon_, QRectF(o, item_->frame().height() - o - iconSize_, iconSize_, iconSize_), true);
  }
}

void DWCollectionViewItemView::updateImage(bool animate) {
  if (!record_) return;
  layoutImage(animate);
}

void DWCollectionViewItemView::updateImageRect(bool animate) {
  if (!record_) return;
  layoutImage(animate);
}

void DWCollectionViewItemView::updateTitleTextFieldString() {
  if (!record_ || !title_) return;
  title_->setText(record_->title ? QString::fromStdString(*record_->title) : QString());
  if (displayNumber_) layoutTitle();
}

void DWCollectionViewItemView::updateDisplayNumberTextFieldString() {
  if (!record_ || !displayNumber_) return;
  const QString text = recordDisplayNumber();
  const double w = naturalWidth(displayNumber_->font(), text);
  if (std::abs(w - displayNumber_->frame().width()) < 0.5) {
    displayNumber_->setText(text);
    return;
  }
  QRectF frame = displayNumber_->frame();
  frame.setSize(QSizeF(w, labelHeight()));
  displayNumber_->setFrame(frame);
  displayNumber_->setText(text);
  layoutTitle();
}

void DWCollectionViewItemView::updateParameters(bool animate) {
  if (!record_) return;
  imageOpacity_ = record_->minimized || record_->hidden || onOtherDisplay() ? 0.85 : 1.0;
  if (!selected_ && image_->opacity() != imageOpacity_) ui::fadeThumbnailLayer(*image_, imageOpacity_, animate);
  if (icon_) {
    appIconOpacity_ = record_->hidden ? 0.85 : 1.0;
    if (!selected_ && icon_->opacity() != appIconOpacity_) ui::fadeThumbnailLayer(*icon_, appIconOpacity_, animate);
  }
  const int mask = showMask();
  badges_.update(rootLayer(), badgePlace(), mask & kShowOtherDisplayIcon, onOtherDisplay(), mask & kShowMinimizedIcon,
                 minimizedHiddenBadgeType(record_->minimized, record_->hidden));
}

void DWCollectionViewItemView::resetParameters() {
  if (image_) image_->setImage(QImage()), image_->setBackgroundColor(Qt::transparent), image_->removeAllAnimations();
  if (imageFrame_) imageFrame_->removeAllAnimations();
  if (rim_) rim_->removeAllAnimations();
  if (icon_) icon_->setImage(QImage()), icon_->removeAllAnimations();
  if (closeButton_) closeButton_->removeFromSuperlayer(), closeButton_.reset();
  if (closeBacking_) closeBacking_->removeFromSuperlayer(), closeBacking_.reset();
  badges_.reset();
  if (title_) title_->setText(QString());
  if (displayNumber_) displayNumber_->setText(QString());
  if (itemView_ && selected_) itemView_->setBackgroundColor(Qt::transparent);
  blank_ = fontSize_ = 0;
  imageOpacity_ = appIconOpacity_ = 1;
  selected_ = false;
  screenID_ = -1;
  record_ = nullptr;
  if (magnify_) {
    magnify_ = false;
    emit magnifyFlagChanged(false);
  }
}

void DWCollectionViewItemView::empty() {
  resetParameters();
  if (itemView_) itemView_->setBorder(unselectedBorderColor(), 1);
  // The rasterized layers' painted copies (as large as the cell and its title) are stale, but their
  // buffers stay for a quick reopening that paints a cell again unchanged: a fresh one there would
  // touch every page anew once freed memory has gone back to the system.
  for (Layer* layer : {&rootLayer(), title_.get()}) {
    if (layer && layer->shouldRasterize()) layer->rasterCache().valid = layer->rasterCache().paintedUnkept = false;
  }
}

void DWCollectionViewItemView::paintEvent(QPaintEvent* event) {
  ui::LayerView::paintEvent(event);
  // Painted while its window's image is on its way, a cell whose copy's buffer was given back makes
  // none when painted again: the image's coming changes it, and a copy made meanwhile cost a rested
  // opening its fill and fresh pages for nothing (an opening paints its cells as they map and again
  // as the panels around them map, before the images come).
  ui::Layer::RasterCache& copy = rootLayer().rasterCache();
  if (copy.image.isNull() && record_ && recordImage().isNull() && !record_->noImage.value_or(false))
    copy.paintedUnkept = false;
}

void DWCollectionViewItemView::releasePaintedCopies() {
  for (Layer* layer : {&rootLayer(), title_.get()})
    if (layer && layer->shouldRasterize()) layer->rasterCache() = Layer::RasterCache{};
}

void DWCollectionViewItemView::resetAnimations() {
  if (!image_) return;
  if (selected_) {
    image_->removeAnimation("contents");
    image_->removeAnimation("opacity");
    if (icon_) icon_->removeAnimation("opacity");
    return;
  }
  for (Layer* layer : {image_.get(), imageFrame_.get(), rim_.get(), icon_.get()}) {
    if (layer) layer->removeAllAnimations();
  }
}

QRectF DWCollectionViewItemView::itemFrame() const {
  return QRectF(QPointF(pos()), itemView_ ? itemView_->frame().size() : QSizeF());
}

}  // namespace desktop_windows
