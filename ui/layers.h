// layers.h: the small layer model the drawn widgets are built from: a tree of plain, shape, text and
// image layers, each with a frame, opacity, background, border, corner radius, a scale-and-shift
// transform and timed animations of its opacity, frame and scale. Animations step on run-loop timers
// of the runtime substrate, so tests drive them on virtual time. LayerView (layer_view.h) paints a
// tree; tests read the tree as data. Nothing animates unless a widget adds an explicit animation.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace platform {
class Timer;
}

namespace ui {

enum class LayerKind { Plain, Shape, Text, Image };

// How an image fills its layer: stretched, fitted keeping its aspect, or centred at its own size.
enum class ImageGravity { Resize, ResizeAspect, Center };

// Scale about the layer's centre, then a shift (points).
struct LayerTransform {
  double scale = 1;
  double dx = 0, dy = 0;
  bool operator==(const LayerTransform&) const = default;
  bool isIdentity() const { return scale == 1 && dx == 0 && dy == 0; }
};

// An explicit animation of one property from one value to another over `duration` seconds; the
// layer's own (model) value is what shows once it ends, so callers set it to `to` themselves.
struct LayerAnimation {
  // Contents: an image layer's former image fades out over its new one.
  enum class Property { Opacity, Frame, Scale, Contents, BackgroundColor };
  Property property = Property::Opacity;
  double fromValue = 0, toValue = 0;  // Opacity and Scale
  QRectF fromFrame, toFrame;          // Frame
  QImage fromImage;                   // Contents
  QColor fromColor, toColor;          // BackgroundColor, each component on its own straight line
  double duration = 0.25;
  bool easeInOut = true;
  std::function<void(bool finished)> completion;  // finished false: removed before its end
};

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  static std::shared_ptr<Layer> make(LayerKind kind = LayerKind::Plain, std::string name = {});
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  LayerKind kind() const { return kind_; }
  const std::string& name() const { return name_; }

  // Geometry in the superlayer's coordinates (origin top left, y down).
  QRectF frame() const { return frame_; }
  void setFrame(const QRectF& frame);
  QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  LayerTransform transform() const { return transform_; }
  void setTransform(const LayerTransform& transform);

  QColor backgroundColor() const { return background_; }
  void setBackgroundColor(const QColor& color);
  QColor borderColor() const { return borderColor_; }
  double borderWidth() const { return borderWidth_; }
  void setBorder(const QColor& color, double width);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  // A soft shadow of the rounded bounds, drawn beneath the layer (outside its own clipping):
  // opacity 0 (none) to 1, blur radius and offset in points (y down).
  double shadowOpacity() const { return shadowOpacity_; }
  double shadowRadius() const { return shadowRadius_; }
  QPointF shadowOffset() const { return shadowOffset_; }
  void setShadow(double opacity, double radius, QPointF offset);
  // Clips the content and the sublayers to the rounded bounds.
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);

  // Shape layers: a path in the layer's coordinates, filled and then stroked.
  const QPainterPath& path() const { return path_; }
  void setPath(const QPainterPath& path);
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& color);
  QColor strokeColor() const { return stroke_; }
  double lineWidth() const { return lineWidth_; }
  void setStroke(const QColor& color, double lineWidth);

  // Text layers: one line (or wrapped text) in the bounds.
  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QFont& font() const { return font_; }
  void setFont(const QFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);

  // Image layers.
  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  ImageGravity gravity() const { return gravity_; }
  void setGravity(ImageGravity gravity);

  // The tree.
  Layer* superlayer() const { return super_; }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(std::shared_ptr<Layer> layer);
  void removeFromSuperlayer();
  void removeAllSublayers();
  // The first layer of that name in this subtree (depth first, this layer included), or null.
  Layer* find(const std::string& name);

  // Animations by key; adding under a used key replaces (and ends) the running one.
  void addAnimation(const std::string& key, LayerAnimation animation);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  std::vector<std::string> animationKeys() const;
  // What shows now: the animated value while an animation of the property runs, else the model's.
  double presentationOpacity() const;
  QRectF presentationFrame() const;
  LayerTransform presentationTransform() const;
  QColor presentationBackgroundColor() const;
  // While a contents animation runs: the former image and how far the new one has come (0 to 1).
  const QImage* presentationFormerImage() const;
  double presentationContentsProgress() const;

  // Called (on the root of the tree) after any change that needs a repaint.
  void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  // Paints this layer and its subtree into a kept image and blits that until something in the
  // subtree changes; a subtree with a running animation is painted afresh every time. The first
  // paint after a change is made directly, the image only when the layer is painted again
  // unchanged: a layer painted once (a cell showing its thumbnail) costs no copy. For layers whose
  // content is costly (clipped images, text) and rarely changes.
  bool shouldRasterize() const { return rasterize_; }
  void setShouldRasterize(bool rasterize);
  // True while this layer or one beneath it runs an animation.
  bool animatingInSubtree() const;
  bool isAnimating() const { return !animations_.empty(); }
  // True when no animation of another property runs.
  bool animatesOnly(LayerAnimation::Property property) const;
  // The kept image of a rasterized layer, for the painter (layer_view.cpp); an owner may mark it
  // stale to keep the buffer without its picture.
  struct RasterCache {
    QImage image;
    double scale = 0;
    QPointF phase;  // the sub-pixel offset it was painted at
    bool valid = false;
    // Painted directly (at `scale` and `phase`) since the last change: the next such paint keeps
    // an image.
    bool paintedUnkept = false;
  };
  RasterCache& rasterCache() const { return raster_; }
  // An image layer's image as painted under its superlayer's rounded mask, kept by the painter
  // (layer_view.cpp) for what it was made from; dropped with the image.
  struct MaskedImageCache {
    // The whole image clipped; or, when the image lies on whole device pixels at their size, only
    // its top and bottom rows (`band` of each), the rest being the image's own pixels.
    QImage image, bottom;
    int band = 0;
    qint64 sourceKey = 0;
    double radius = -1, scale = 0, ratio = 0;
    QSizeF size;
    QPointF phase;
    QPoint origin;  // the image's top left pixel from the layer's whole-pixel origin
  };
  MaskedImageCache& maskedImageCache() const { return masked_; }

 private:
  Layer(LayerKind kind, std::string name);
  void changed();
  void tick();
  struct Running {
    LayerAnimation animation;
    double start = 0;
  };
  double progress(const Running& r, double now) const;

  LayerKind kind_;
  std::string name_;
  QRectF frame_;
  double opacity_ = 1;
  bool hidden_ = false;
  LayerTransform transform_;
  QColor background_ = Qt::transparent;
  QColor borderColor_ = Qt::transparent;
  double borderWidth_ = 0;
  double cornerRadius_ = 0;
  double shadowOpacity_ = 0, shadowRadius_ = 0;
  QPointF shadowOffset_;
  bool masksToBounds_ = false;
  QPainterPath path_;
  QColor fill_ = Qt::transparent;
  QColor stroke_ = Qt::transparent;
  double lineWidth_ = 1;
  QString text_;
  QFont font_;
  QColor textColor_ = Qt::black;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  QImage image_;
  ImageGravity gravity_ = ImageGravity::Resize;

  Layer* super_ = nullptr;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::map<std::string, Running> animations_;
  std::shared_ptr<platform::Timer> timer_;
  std::function<void()> changed_;
  bool rasterize_ = false;
  mutable RasterCache raster_;
  mutable MaskedImageCache masked_;
};

}  // namespace ui
