#include "ui/list_badge_views.h"

#include <QPixmap>

#include "ui/list_artwork.h"
#include "ui/list_panel_artwork.h"
#include "ui/ui_texts.h"

namespace ui {

namespace {

// The named image, made once per view: as drawn, or in the fill colour.
QImage badgeImageNamed(std::map<std::string, QImage>& cache, const std::string& name, const QColor& fill) {
  if (name.empty()) return {};
  auto it = cache.find(name);
  if (it == cache.end()) {
    const QImage drawn = listPanelArtworkNamed(name);
    it = cache.emplace(name, fill.isValid() ? tintedImage(drawn, fill) : drawn).first;
  }
  return it->second;
}

void showBadgeImage(QLabel& label, const QImage& image) {
  label.setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

}  // namespace

// ---- WLMinimizedHiddenImageView

WLMinimizedHiddenImageView::WLMinimizedHiddenImageView(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  resetParameters();
}

std::string WLMinimizedHiddenImageView::imageName(std::int32_t type) {
  const bool hidden = type & 1, minimized = type & 2;
  if (hidden && minimized) return "WLWindowMinimizedHidden";
  if (minimized) return "WLWindowMinimized";
  if (hidden) return "WLWindowHidden";
  return {};
}

void WLMinimizedHiddenImageView::setMinimizedHiddenType(std::int32_t type) {
  if (type == type_) return;
  type_ = type;
  shown_ = imageName(type);
  image_ = badgeImageNamed(cache_, shown_, fill_);
  showBadgeImage(*this, image_);
}

void WLMinimizedHiddenImageView::resetParameters() {
  cache_.clear();
  fill_ = QColor();
  setMinimizedHiddenType(0);
}

// ---- WLMinHideIconImageView

WLMinHideIconImageView::WLMinHideIconImageView(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  resetParameters();
}

WLMinHideIconImageView::Names WLMinHideIconImageView::names(std::int32_t minType, std::int32_t hideType) {
  const auto state = [](std::int32_t t) -> const char* { return t == 0 ? "0" : t == 1 ? "1" : nullptr; };
  const char* m = state(minType);
  const char* h = state(hideType);
  if (!m && !h) return {};
  std::string part;
  if (m) part += std::string("Min") + m;
  if (h) part += std::string("Hide") + h;
  std::string key;
  if (m) key += std::string("min") + m;
  if (h) key += std::string(m ? "Hide" : "hide") + h;
  return {"WL" + part + "Icon", key + "TooltipString_WLMinHideIconImageView"};
}

void WLMinHideIconImageView::updateMinTypeHideType(std::int32_t minType, std::int32_t hideType) {
  if (minType == minType_ && hideType == hideType_) return;
  minType_ = minType;
  hideType_ = hideType;
  const Names n = names(minType, hideType);
  shown_ = n.image;
  image_ = badgeImageNamed(cache_, shown_, fill_);
  showBadgeImage(*this, image_);
  // Plain text: the tool tip is the table's wording, never markup.
  setToolTip(n.toolTipKey.empty() ? QString()
                                  : QString::fromStdString(core::localizedString(n.toolTipKey)).toHtmlEscaped());
}

void WLMinHideIconImageView::resetParameters() {
  cache_.clear();
  fill_ = QColor();
  updateMinTypeHideType(-1, -1);
}

}  // namespace ui
