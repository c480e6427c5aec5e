#include "features/hot_corners/panels/corner_panels.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "ui/pixels.h"

namespace hot_corners {

namespace {

constexpr int kBadgeLevel = 31;
constexpr std::uint64_t kHudWindowStyle = 1 << 13;

QFont::Weight badgeWeight(std::int64_t weightType) {
  switch (weightType) {
    case 1: return QFont::ExtraLight;
    case 2: return QFont::Thin;
    case 4: return QFont::Normal;
    case 5: return QFont::Medium;
    default: return QFont::Light;
  }
}

}  // namespace

HCOwnPanel::HCOwnPanel(std::unique_ptr<ui::Panel> panel, std::function<void(HCOwnPanel&)> willClose)
    : PanelOwnWindow(Keys::Never), panel_(std::move(panel)), willClose_(std::move(willClose)) {
  if (panel_) setPanel(*panel_);
}

HCOwnPanel::~HCOwnPanel() = default;

void HCOwnPanel::close() {
  if (!panel_) return;
  panel_->orderOut();
  if (willClose_) willClose_(*this);
}

void HCCornerArea::show(const platform::Rect& frame) {
  if (!shown_ || !(frame == frame_)) {
    releaseWheel();
    wheelToken_ = platform::events().catchDesktopWheel(frame);
  }
  frame_ = frame;
  shown_ = true;
}

void HCCornerArea::close() {
  shown_ = false;
  releaseWheel();
  if (willClose_) willClose_(*this);
}

void HCCornerArea::releaseWheel() {
  if (wheelToken_) platform::events().releaseDesktopWheel(wheelToken_);
  wheelToken_ = 0;
}

HCSpaceIndexPanelView::HCSpaceIndexPanelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

platform::Size HCSpaceIndexPanelView::panelSizeForSizeType(std::int64_t t) {
  switch (t) {
    case 1: return {40, 34};
    case 3: return {72, 66};
    case 4: return {92, 86};
    case 5: return {128, 122};
    default: return {52, 46};
  }
}

double HCSpaceIndexPanelView::fontSizeForSizeType(std::int64_t t) {
  switch (t) {
    case 1: return 26;
    case 3: return 51;
    case 4: return 66;
    case 5: return 100;
    default: return 33;
  }
}

platform::Size HCSpaceIndexPanelView::edgeSizeForSizeType(std::int64_t t) {
  switch (t) {
    case 1: return {4, 12};
    case 3: return {6, 24};
    case 4: return {7, 32};
    case 5: return {8, 48};
    default: return {5, 16};
  }
}

double HCSpaceIndexPanelView::edgeThicknessForSizeType(std::int64_t size, std::int64_t weight) {
  // clang-format off
  static const double table[5][5] = {{1, 1, 1, 2, 2},
                                     {1, 1, 2, 2, 3},
                                     {1, 2, 3, 3, 4},
                                     {1, 2, 3, 4, 5},
                                     {2, 3, 4, 5, 6}};
  // clang-format on
  if (size < 1 || size > 5) return 1;
  if (weight <= 0) return 1;
  return table[size - 1][std::min<std::int64_t>(weight, 5) - 1];
}

double HCSpaceIndexPanelView::iconSizeForSizeType(std::int64_t t) {
  switch (t) {
    case 1: return 24;
    case 3: return 48;
    case 4: return 64;
    case 5: return 96;
    default: return 32;
  }
}

namespace {

// The icons of a full-screen space at side s (points) for the scale factor: one icon s × s, or the
// first's left half and the second's right half in (s + 2) × s; none without the first icon.
QImage composeSpaceIcons(const QImage& first, const QImage& second, double s, double scale) {
  if (first.isNull()) return {};
  const bool two = !second.isNull();
  const double width = two ? s + 2 : s;
  QImage out(ui::toPixel(width * scale), ui::toPixel(s * scale), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(scale);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!two) {
    p.drawImage(QRectF(0, 0, s, s), first);
    return out;
  }
  const QRectF left(0, 0, first.width() / 2.0, first.height());
  const QRectF right(second.width() / 2.0, 0, second.width() / 2.0, second.height());
  p.drawImage(QRectF(0, 0, s / 2, s), first, left);
  p.drawImage(QRectF(s / 2 + 2, 0, s / 2, s), second, right);
  return out;
}

}  // namespace

void HCSpaceIndexPanelView::initialize(std::int64_t sizeType, std::int64_t weightType, int spaceIndex,
                                       const std::string& appPath, const std::string& app2Path, bool leftEdge,
                                       bool rightEdge, double scaleFactor) {
  const bool sameShape = sizeType == sizeType_ && weightType == weightType_ && scaleFactor == scaleFactor_;
  if (spaceIndex > 0 || appPath.empty()) {
    iconImage_ = QImage();
  } else if (!sameShape || iconImage_.isNull() || appPath != appPath_ || app2Path != app2Path_) {
    // Composed again only when the applications or the badge's metrics change.
    auto& workspace = platform::workspace();
    iconImage_ =
        composeSpaceIcons(workspace.iconForFile(appPath), app2Path.empty() ? QImage() : workspace.iconForFile(app2Path),
                          iconSizeForSizeType(sizeType), scaleFactor >= 2 ? 2.0 : 1.0);
  }
  // A new showing starts without the underline; the owner sets it again.
  showBorder_ = false;
  sizeType_ = sizeType;
  weightType_ = weightType;
  spaceIndex_ = spaceIndex;
  appPath_ = appPath;
  app2Path_ = app2Path;
  leftEdge_ = leftEdge;
  rightEdge_ = rightEdge;
  scaleFactor_ = scaleFactor;
  update();
}

void HCSpaceIndexPanelView::setAppearanceType(std::int64_t type) {
  if (appearanceType_ == type) return;
  appearanceType_ = type;
  update();
}

void HCSpaceIndexPanelView::setShowBorder(bool show) {
  if (showBorder_ == show) return;
  showBorder_ = show;
  update();
}

void HCSpaceIndexPanelView::resetParameters() {
  spaceIndex_ = 0;
  appPath_.clear();
  app2Path_.clear();
  leftEdge_ = rightEdge_ = false;
  showBorder_ = false;
  iconImage_ = QImage();
  update();
}

void HCSpaceIndexPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // 2 light, 3 dark, 1 the system's; anything else white content on the dark material.
  const bool dark = appearanceType_ == 3 ||
                    (appearanceType_ == 1 && palette().color(QPalette::Window).lightness() < 128) ||
                    (appearanceType_ < 1 || appearanceType_ > 3);
  const QColor material = appearanceType_ == 2 ? QColor(236, 236, 236, 235)
                          : dark               ? QColor(28, 28, 30, 235)
                                               : QColor(246, 246, 246, 235);
  const QColor content = dark ? QColor(255, 255, 255) : QColor(20, 20, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(material);
  p.drawRoundedRect(rect(), 8, 8);
  p.setPen(content);
  if (spaceIndex_ > 0) {
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(fontSizeForSizeType(sizeType_)));
    font.setWeight(badgeWeight(weightType_));
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter, QString::number(spaceIndex_));
  } else if (!iconImage_.isNull()) {
    const QSizeF size = iconImage_.deviceIndependentSize();
    p.drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), iconImage_);
  }
  const platform::Size edge = edgeSizeForSizeType(sizeType_);
  const double thickness = edgeThicknessForSizeType(sizeType_, weightType_);
  const double top = (height() - edge.height) / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(content);
  if (leftEdge_) p.drawRect(QRectF(edge.width, top, thickness, edge.height));
  if (rightEdge_) p.drawRect(QRectF(width() - edge.width - thickness, top, thickness, edge.height));
  if (showBorder_) {
    p.setBrush(palette().color(QPalette::Highlight));
    p.drawRect(QRectF(edge.width, height() - edge.width / 2 - 2, width() - 2 * edge.width, 2));
  }
}

std::unique_ptr<ui::Panel> makeSpaceIndexPanel(platform::Point origin, platform::Size size, std::int64_t appearance) {
  auto panel = std::make_unique<ui::MyPanel2>(platform::Rect{origin.x, origin.y, size.width, size.height},
                                              ui::kWindowStyleMaskNonactivatingPanel | kHudWindowStyle);
  panel->setHidesOnDeactivate(false);
  panel->setLevel(kBadgeLevel);
  panel->setBackgroundColor(Qt::transparent);
  panel->setIgnoresMouseEvents(true);
  panel->setCollectionBehavior(ui::kCollectionBehaviorStationary);
  auto* view = new HCSpaceIndexPanelView(panel.get());
  view->setAppearanceType(appearance);
  auto* layout = new QVBoxLayout(panel.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  return panel;
}

HCSpaceIndexPanelView* spaceIndexViewOf(const ui::Panel& panel) { return panel.findChild<HCSpaceIndexPanelView*>(); }

}  // namespace hot_corners
