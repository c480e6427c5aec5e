#include "ui/layers.h"

#include <algorithm>

#include "platform/runtime.h"

namespace ui {

namespace {

// Animation frames step at 60 per second on the main run loop, in every mode, so that a menu or a
// tracking loop does not freeze them.
constexpr double kFrameInterval = 1.0 / 60;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

std::shared_ptr<Layer> Layer::make(LayerKind kind, std::string name) {
  return std::shared_ptr<Layer>(new Layer(kind, std::move(name)));
}

Layer::Layer(LayerKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

Layer::~Layer() {
  if (timer_) timer_->invalidate();
  for (auto& s : sublayers_) s->super_ = nullptr;
}

void Layer::changed() {
  // A change anywhere beneath a rasterized layer makes its kept image stale.
  Layer* root = this;
  root->raster_.valid = root->raster_.paintedUnkept = false;
  while (root->super_) {
    root = root->super_;
    root->raster_.valid = root->raster_.paintedUnkept = false;
  }
  if (root->changed_) root->changed_();
}

void Layer::setShouldRasterize(bool rasterize) {
  if (rasterize_ == rasterize) return;
  rasterize_ = rasterize;
  if (!rasterize) raster_ = RasterCache{};
  changed();
}

bool Layer::animatingInSubtree() const {
  if (!animations_.empty()) return true;
  for (const auto& s : sublayers_)
    if (s->animatingInSubtree()) return true;
  return false;
}

bool Layer::animatesOnly(LayerAnimation::Property property) const {
  return std::all_of(animations_.begin(), animations_.end(),
                     [property](const auto& entry) { return entry.second.animation.property == property; });
}

#define ZENTILE_LAYER_SET(member, value) \
  do {                                   \
    if (member == (value)) return;       \
    member = (value);                    \
    changed();                           \
  } while (0)

void Layer::setFrame(const QRectF& frame) { ZENTILE_LAYER_SET(frame_, frame); }
void Layer::setOpacity(double opacity) { ZENTILE_LAYER_SET(opacity_, std::clamp(opacity, 0.0, 1.0)); }
void Layer::setHidden(bool hidden) { ZENTILE_LAYER_SET(hidden_, hidden); }
void Layer::setTransform(const LayerTransform& transform) { ZENTILE_LAYER_SET(transform_, transform); }
void Layer::setBackgroundColor(const QColor& color) { ZENTILE_LAYER_SET(background_, color); }
void Layer::setBorder(const QColor& color, double width) {
  borderColor_ = color;
  borderWidth_ = width;
  changed();
}
void Layer::setCornerRadius(double radius) { ZENTILE_LAYER_SET(cornerRadius_, std::max(0.0, radius)); }
void Layer::setMasksToBounds(bool masks) { ZENTILE_LAYER_SET(masksToBounds_, masks); }
void Layer::setShadow(double opacity, double radius, QPointF offset) {
  shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
  shadowRadius_ = std::max(0.0, radius);
  shadowOffset_ = offset;
  changed();
}
void Layer::setPath(const QPainterPath& path) {
  path_ = path;
  changed();
}
void Layer::setFillColor(const QColor& color) { ZENTILE_LAYER_SET(fill_, color); }
void Layer::setStroke(const QColor& color, double lineWidth) {
  stroke_ = color;
  lineWidth_ = lineWidth;
  changed();
}
void Layer::setText(const QString& text) { ZENTILE_LAYER_SET(text_, text); }
void Layer::setFont(const QFont& font) { ZENTILE_LAYER_SET(font_, font); }
void Layer::setTextColor(const QColor& color) { ZENTILE_LAYER_SET(textColor_, color); }
void Layer::setAlignment(Qt::Alignment alignment) { ZENTILE_LAYER_SET(alignment_, alignment); }
void Layer::setImage(const QImage& image) {
  if (image.cacheKey() != image_.cacheKey()) masked_ = MaskedImageCache{};
  image_ = image;
  changed();
}
void Layer::setGravity(ImageGravity gravity) { ZENTILE_LAYER_SET(gravity_, gravity); }

#undef ZENTILE_LAYER_SET

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
  if (!layer || layer.get() == this) return;
  layer->removeFromSuperlayer();
  layer->super_ = this;
  sublayers_.push_back(std::move(layer));
  changed();
}

void Layer::removeFromSuperlayer() {
  Layer* parent = super_;
  if (!parent) return;
  // Keep this layer alive until it is out of the list (the list may hold the last reference).
  auto self = shared_from_this();
  auto& list = parent->sublayers_;
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  super_ = nullptr;
  parent->changed();
}

void Layer::removeAllSublayers() {
  for (auto& s : sublayers_) s->super_ = nullptr;
  sublayers_.clear();
  changed();
}

Layer* Layer::find(const std::string& name) {
  if (name_ == name) return this;
  for (auto& s : sublayers_)
    if (Layer* hit = s->find(name)) return hit;
  return nullptr;
}

void Layer::addAnimation(const std::string& key, LayerAnimation animation) {
  removeAnimation(key);
  animations_[key] = Running{std::move(animation), platform::runtime().uptime()};
  if (!timer_) {
    std::weak_ptr<Layer> weak = weak_from_this();
    platform::TimerOptions options;
    options.interval = kFrameInterval;
    options.repeats = true;
    options.mode = platform::RunLoopMode::Common;
    timer_ = platform::runtime().scheduleTimer(options, [weak](platform::Timer&) {
      if (auto self = weak.lock()) self->tick();
    });
  }
  changed();
}

void Layer::removeAnimation(const std::string& key) {
  auto it = animations_.find(key);
  if (it == animations_.end()) return;
  auto completion = std::move(it->second.animation.completion);
  animations_.erase(it);
  if (animations_.empty() && timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  changed();
  if (completion) completion(false);
}

void Layer::removeAllAnimations() {
  while (!animations_.empty()) removeAnimation(animations_.begin()->first);
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, r] : animations_) keys.push_back(k);
  return keys;
}

double Layer::progress(const Running& r, double now) const {
  const double d = r.animation.duration;
  double t = d <= 0 ? 1 : std::clamp((now - r.start) / d, 0.0, 1.0);
  // The system's ease-in-ease-out curve, close enough: a smoothstep.
  if (r.animation.easeInOut) t = t * t * (3 - 2 * t);
  return t;
}

void Layer::tick() {
  const double now = platform::runtime().uptime();
  std::vector<std::function<void(bool)>> done;
  for (auto it = animations_.begin(); it != animations_.end();) {
    if (now - it->second.start >= it->second.animation.duration) {
      if (it->second.animation.completion) done.push_back(std::move(it->second.animation.completion));
      it = animations_.erase(it);
    } else {
      ++it;
    }
  }
  if (animations_.empty() && timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  changed();
  // Completions run last: they may start new animations on this layer.
  auto keepAlive = shared_from_this();
  for (auto& c : done) c(true);
}

double Layer::presentationOpacity() const {
  const double now = platform::runtime().uptime();
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::Opacity)
      return lerp(r.animation.fromValue, r.animation.toValue, progress(r, now));
  return opacity_;
}

QRectF Layer::presentationFrame() const {
  const double now = platform::runtime().uptime();
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::Frame) {
      const double t = progress(r, now);
      const QRectF& a = r.animation.fromFrame;
      const QRectF& b = r.animation.toFrame;
      return QRectF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                    lerp(a.height(), b.height(), t));
    }
  return frame_;
}

LayerTransform Layer::presentationTransform() const {
  const double now = platform::runtime().uptime();
  LayerTransform t = transform_;
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::Scale)
      t.scale = lerp(r.animation.fromValue, r.animation.toValue, progress(r, now));
  return t;
}

QColor Layer::presentationBackgroundColor() const {
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::BackgroundColor) {
      const double t = progress(r, platform::runtime().uptime());
      const QColor a = r.animation.fromColor.toRgb(), b = r.animation.toColor.toRgb();
      QColor c;
      c.setRgbF(static_cast<float>(lerp(a.redF(), b.redF(), t)), static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
                static_cast<float>(lerp(a.blueF(), b.blueF(), t)), static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
      return c;
    }
  return background_;
}

const QImage* Layer::presentationFormerImage() const {
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::Contents) return &r.animation.fromImage;
  return nullptr;
}

double Layer::presentationContentsProgress() const {
  const double now = platform::runtime().uptime();
  for (const auto& [k, r] : animations_)
    if (r.animation.property == LayerAnimation::Property::Contents) return progress(r, now);
  return 1;
}

}  // namespace ui
