#include "preferences/window_manager/window_snap_view.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "core/system/appearance.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

using platform::Rect;

namespace {

std::uint64_t snapTrackingGeneration = 0;

constexpr int kSnapSideBase[4][3] = {{3, 9, 10}, {1, 13, 14}, {2, 15, 16}, {4, 11, 12}};  // whole, 1, 2
constexpr const char* kSnapSideNames[4] = {"top", "left", "right", "bottom"};

// A corner triangle with slightly rounded vertices, in its 15-point layer with y up; `turns`
// quarter turns (x, y) -> (15 - y, x) take the bottom-left corner to the bottom-right, top-right
// and top-left ones.
QPainterPath snapCornerPath(int turns) {
  std::vector<QPointF> points;
  auto arc = [&points](double cx, double cy, double r, double from, double to) {
    for (int i = 0; i <= 4; ++i) {
      const double a = (from + (to - from) * i / 4) * M_PI / 180;
      points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
  };
  arc(0.5, 0.5, 0.5, 180, 270);
  arc(14.75, 0.25, 0.25, 270, 405);
  arc(0.25, 14.75, 0.25, 45, 180);
  QPainterPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    QPointF p = points[i];
    for (int t = 0; t < turns; ++t) p = QPointF(15 - p.y(), p.x());
    const QPointF down(p.x(), 15 - p.y());  // the layers' y runs down
    if (i == 0) {
      path.moveTo(down);
    } else {
      path.lineTo(down);
    }
  }
  path.closeSubpath();
  return path;
}

QColor snapArgb(std::uint32_t v) { return QColor::fromRgba(v); }

}  // namespace

std::uint64_t windowSnapTrackingGeneration() { return snapTrackingGeneration; }

PWindowSnapView::PWindowSnapView(QWidget* parent) : ui::LayerView(parent) {
  setObjectName("windowOperationWindowSnapView");
  snapTrackingGeneration = 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) scaleFactor_ = screen->devicePixelRatio();
  buildLayers();
  updateColors();
}

PWindowSnapView::~PWindowSnapView() {
  if (superview_) qApp->removeEventFilter(this);
}

QRectF PWindowSnapView::flipped(const Rect& r) const {
  return QRectF(r.origin.x, height() - r.origin.y - r.size.height, r.size.width, r.size.height);
}

Rect PWindowSnapView::diagramBounds() const { return Rect(0, 0, width(), height()); }

void PWindowSnapView::buildLayers() {
  ui::Layer& root = rootLayer();
  imageLayer_ = ui::Layer::make(ui::LayerKind::Image, "imageLayer");
  imageLayer_->setMasksToBounds(true);
  imageLayer_->setGravity(ui::ImageGravity::ResizeAspect);
  root.addSublayer(imageLayer_);
  // Corners: 1 bottom left (target 6), 2 bottom right (8), 3 top right (7), 4 top left (5).
  constexpr int kSnapCornerTargets[4] = {6, 8, 7, 5};
  for (int i = 0; i < 4; ++i) {
    auto background = ui::Layer::make(ui::LayerKind::Shape, "corner" + std::to_string(i + 1) + "BackgroundLayer");
    background->setPath(snapCornerPath(i));
    backgrounds_[static_cast<std::size_t>(kSnapCornerTargets[i])] = background;
    root.addSublayer(background);
  }
  for (int i = 0; i < 4; ++i) {
    auto corner = ui::Layer::make(ui::LayerKind::Shape, "corner" + std::to_string(i + 1) + "Layer");
    corner->setPath(snapCornerPath(i));
    targets_[static_cast<std::size_t>(kSnapCornerTargets[i])] = corner;
  }
  for (int i = 0; i < 4; ++i) root.addSublayer(targets_[static_cast<std::size_t>(kSnapCornerTargets[i])]);
  for (int pass = 0; pass < 2; ++pass) {
    for (int side = 0; side < 4; ++side) {
      for (int part = 0; part < 3; ++part) {
        const std::string name = std::string(kSnapSideNames[side]) + (part == 0 ? "" : std::to_string(part));
        const auto target = static_cast<std::size_t>(kSnapSideBase[side][part]);
        auto made = ui::Layer::make(ui::LayerKind::Plain, name + (pass == 0 ? "BackgroundLayer" : "Layer"));
        made->setCornerRadius(pass == 0 ? 3 : 2);
        made->setHidden(part != 0);
        (pass == 0 ? backgrounds_ : targets_)[target] = made;
        root.addSublayer(made);
      }
    }
  }
  windowLayer_ = ui::Layer::make(ui::LayerKind::Plain, "windowLayer");
  windowLayer_->setCornerRadius(5);
  windowLayer_->setOpacity(0);
  root.addSublayer(windowLayer_);
}

void PWindowSnapView::layoutLayers() {
  const Rect b = diagramBounds();
  if (b == beforeRect_) return;
  imageLayer_->setFrame(QRectF(0, 0, b.size.width, b.size.height));
  const Rect corners[4] = {Rect(b.minX() + 5, b.minY() + 5, 15, 15), Rect(b.maxX() - 20, b.minY() + 5, 15, 15),
                           Rect(b.maxX() - 20, b.maxY() - 20, 15, 15), Rect(b.minX() + 5, b.maxY() - 20, 15, 15)};
  constexpr int kSnapCornerTargets[4] = {6, 8, 7, 5};
  for (int i = 0; i < 4; ++i) {
    targets_[static_cast<std::size_t>(kSnapCornerTargets[i])]->setFrame(flipped(corners[i]));
    backgrounds_[static_cast<std::size_t>(kSnapCornerTargets[i])]->setFrame(flipped(corners[i]));
  }
  for (int side = 0; side < 4; ++side) updateSideLayers(static_cast<SnapDiagramSide>(side));
  beforeRect_ = b;
}

void PWindowSnapView::updateSideLayers(SnapDiagramSide side) {
  const auto s = static_cast<std::size_t>(side);
  const SnapSideBars bars = snapSideBars(side, diagramBounds(), types_[s], scaleFactor_);
  const Rect frames[3] = {bars.whole, bars.segment1, bars.segment2};
  for (int part = 0; part < 3; ++part) {
    const auto target = static_cast<std::size_t>(kSnapSideBase[s][part]);
    const QRectF f = flipped(frames[part]);
    targets_[target]->setFrame(f);
    backgrounds_[target]->setFrame(f.adjusted(-1, -1, 1, 1));
    backgrounds_[target]->setHidden(targets_[target]->isHidden());
  }
}

void PWindowSnapView::setSideType(SnapDiagramSide side, int count) {
  const auto s = static_cast<std::size_t>(side);
  if (types_[s] == count) return;
  types_[s] = count;
  const bool two = count == 1, three = count == 2;
  targets_[static_cast<std::size_t>(kSnapSideBase[s][0])]->setHidden(two);
  targets_[static_cast<std::size_t>(kSnapSideBase[s][1])]->setHidden(!two && !three);
  targets_[static_cast<std::size_t>(kSnapSideBase[s][2])]->setHidden(!two && !three);
  if (addButtons[s]) addButtons[s]->setEnabled(!three);
  if (removeButtons[s]) removeButtons[s]->setEnabled(two || three);
  if (auto* whole = popUpButtons[static_cast<std::size_t>(kSnapSideBase[s][0])].data()) whole->setHidden(two);
  for (int part = 1; part < 3; ++part) {
    if (auto* segment = popUpButtons[static_cast<std::size_t>(kSnapSideBase[s][part])].data()) {
      segment->setHidden(!two && !three);
    }
  }
  for (int part = 0; part < 3; ++part) {
    const auto target = static_cast<std::size_t>(kSnapSideBase[s][part]);
    backgrounds_[target]->setHidden(targets_[target]->isHidden());
  }
  updateSideLayers(side);
}

void PWindowSnapView::setScaleFactor(double scale) {
  if (scale == scaleFactor_) return;
  scaleFactor_ = scale;
  for (int side = 0; side < 4; ++side) updateSideLayers(static_cast<SnapDiagramSide>(side));
}

void PWindowSnapView::setSnapEdge(int snapEdge) {
  if (snapEdge == snapEdge_) return;
  snapEdge_ = snapEdge;
  updateLayersFillColor();
  updateResizeRepositionNumber();
}

void PWindowSnapView::updateLayersFillColor() {
  const SnapDiagramColors colors = snapDiagramColors(darkModeFlag_, highContrastFlag_);
  const QColor highlight = snapArgb(appearance_.accentColor);
  for (std::size_t target = 1; target <= 16; ++target) {
    const QColor fill = static_cast<int>(target) == snapEdge_ ? highlight : colors.normalFill;
    if (target >= 5 && target <= 8) {
      targets_[target]->setFillColor(fill);
    } else {
      targets_[target]->setBackgroundColor(fill);
    }
  }
}

void PWindowSnapView::updateWindowLayerBackgroundColor() {
  windowLayer_->setBackgroundColor(snapPreviewColor(
      snapPreviewTint(resizeRepositionNumber_, customizePresetTransformType_), darkModeFlag_, highContrastFlag_));
}

void PWindowSnapView::updateColors() {
  if (!appearanceSet_) {
    const QPalette palette = QApplication::palette();
    appearance_.dark = palette.color(QPalette::Window).lightness() < 128;
    appearance_.accentColor = palette.color(QPalette::Highlight).rgba();
  }
  MyMethod::updateSystemAppearance(appearance_);
  darkModeFlag_ = MyMethod::systemDarkModeFlag();
  highContrastFlag_ = MyMethod::systemHighContrastFlag();
  const SnapDiagramColors colors = snapDiagramColors(darkModeFlag_, highContrastFlag_);
  rootLayer().setBackgroundColor(colors.background);
  rootLayer().setBorder(colors.border, 1);
  for (std::size_t target = 1; target <= 16; ++target) {
    if (target >= 5 && target <= 8) {
      backgrounds_[target]->setStroke(colors.outline, 2);
      backgrounds_[target]->setFillColor(Qt::transparent);
    } else {
      backgrounds_[target]->setBorder(colors.outline, 2);
    }
  }
  windowLayer_->setBorder(colors.windowBorder, 1);
  updateLayersFillColor();
  updateWindowLayerBackgroundColor();
}

void PWindowSnapView::setAppearance(const platform::Appearance& appearance) {
  appearance_ = appearance;
  appearanceSet_ = true;
  updateColors();
}

void PWindowSnapView::setCustomizeDefaultDict(std::optional<platform::PlistDictionary> entry) {
  customizeDefaultDict_ = std::move(entry);
}

void PWindowSnapView::setAllPresetArray(std::optional<platform::PlistArray> presets) {
  allPresetArray_ = std::move(presets);
}

void PWindowSnapView::setResizeRepositionNumber(std::uint64_t number) {
  if (number != 35 && number == resizeRepositionNumber_) return;
  resizeRepositionNumber_ = number;
  if (number != 35) customizePresetDict_.reset();
  SnapPreviewInputs in;
  in.customizeDefault = customizeDefaultDict_ ? &*customizeDefaultDict_ : nullptr;
  in.allPresets = allPresetArray_ ? &*allPresetArray_ : nullptr;
  in.highlightedPreset = customizePresetDict_ ? &*customizePresetDict_ : nullptr;
  in.visibleScreenRect = visibleScreenRect_;
  in.scaleFactor = scaleFactor_;
  const SnapPreviewWindow preview = snapPreviewWindow(number, diagramBounds(), in);
  customizePresetDict_.reset();
  customizePresetTransformType_ = preview.transformType;
  if (preview.frame.size.width == 0 || preview.frame.size.height == 0) {
    if (windowLayer_->opacity() > 0) windowLayer_->setOpacity(0);
    return;
  }
  windowLayer_->setFrame(flipped(preview.frame));
  updateWindowLayerBackgroundColor();
  windowLayer_->setOpacity(1);
}

void PWindowSnapView::setTrackingDisableFlag(bool disable) {
  const std::uint64_t generation = ++snapTrackingGeneration;
  if (disable) {
    trackingDisableFlag_ = true;
    return;
  }
  // The pointer event that follows a closing menu or alert must not retarget the diagram.
  QPointer<PWindowSnapView> self(this);
  platform::runtime().after(0.05, [self, generation] {
    if (self && snapTrackingGeneration == generation) self->trackingDisableFlag_ = false;
  });
}

void PWindowSnapView::updateSnapEdge(std::optional<QPoint> superviewPoint) {
  QWidget* superview = parentWidget();
  if (!superview) {
    setSnapEdge(0);
    return;
  }
  const double sh = superview->height();
  const QPoint p = superviewPoint ? *superviewPoint : superview->mapFromGlobal(QCursor::pos());
  const QRect g = geometry();
  const SnapHitAreas areas =
      snapHitAreas(Rect(0, 0, superview->width(), sh), Rect(g.x(), sh - g.y() - g.height(), g.width(), g.height()));
  std::array<std::vector<Rect>, 4> buttons;
  for (std::size_t side = 0; side < 4; ++side) {
    for (QPushButton* b : {addButtons[side].data(), removeButtons[side].data()}) {
      if (!b || !b->isVisible()) continue;
      const QRect r(b->mapTo(superview, QPoint(0, 0)), b->size());
      buttons[side].push_back(Rect(r.x(), sh - r.y() - r.height(), r.width(), r.height()));
    }
  }
  setSnapEdge(snapTargetAtPoint(platform::Point{static_cast<double>(p.x()), sh - p.y()}, areas,
                                {types_[0], types_[1], types_[2], types_[3]}, buttons));
}

std::uint64_t PWindowSnapView::snapBarFirstResizeRepositionNumber(int snapEdge) const {
  if (snapEdge < 1 || snapEdge > 16 || !snapBarListOf) return 0;
  for (const platform::PlistValue& entry : snapBarListOf(snapEdge)) {
    if (!entry.isNumber() || entry.toInt() <= 0) continue;
    return static_cast<std::uint64_t>(MyMethod::windowOperationResizeRepositionNumberForTag(entry.toInt()));
  }
  return 0;
}

void PWindowSnapView::updateResizeRepositionNumber() {
  std::uint64_t number = 0;
  if (snapEdge_ >= 1 && snapEdge_ <= 16) {
    if (QComboBox* popUp = popUpButtons[static_cast<std::size_t>(snapEdge_)].data()) {
      const std::int64_t tag = popUp->currentData().toLongLong();
      number = tag == 500 ? snapBarFirstResizeRepositionNumber(snapEdge_)
                          : static_cast<std::uint64_t>(std::max<std::int64_t>(tag, 0));
    }
  }
  setResizeRepositionNumber(number);
}

void PWindowSnapView::menuWillOpen(int snapEdge) {
  setTrackingDisableFlag(true);
  setSnapEdge(snapEdge);
  if (delegate) delegate->closeSnapBarListPopover(false);
}

void PWindowSnapView::menuWillHighlightItem(int snapEdge, std::optional<std::int64_t> tag) {
  std::uint64_t number = 0;
  if (tag && *tag == 500) {
    number = snapBarFirstResizeRepositionNumber(snapEdge);
  } else if (tag && *tag > 0) {
    number = static_cast<std::uint64_t>(*tag);
  }
  setResizeRepositionNumber(number);
}

void PWindowSnapView::menuDidClose() {
  QPointer<PWindowSnapView> self(this);
  platform::runtime().async([self] {
    if (!self) return;
    QWidget* superview = self->parentWidget();
    if (superview && superview->rect().contains(superview->mapFromGlobal(QCursor::pos()))) {
      self->updateResizeRepositionNumber();
    } else {
      self->setSnapEdge(0);
    }
    self->setTrackingDisableFlag(false);
  });
}

void PWindowSnapView::addType(SnapDiagramSide side) {
  const auto s = static_cast<std::size_t>(side);
  int value = types_[s] == 1 || types_[s] == 2 ? types_[s] : 0;
  if (value >= 2) {
    if (addButtons[s]) addButtons[s]->setEnabled(false);
  } else {
    ++value;
  }
  setSideType(side, value);
  updateTypeDefault(side, value);
}

void PWindowSnapView::removeType(SnapDiagramSide side) {
  const auto s = static_cast<std::size_t>(side);
  int value = types_[s] == 1 || types_[s] == 2 ? types_[s] : 0;
  if (value < 1) {
    if (removeButtons[s]) removeButtons[s]->setEnabled(false);
  } else {
    --value;
  }
  setSideType(side, value);
  updateTypeDefault(side, value);
}

void PWindowSnapView::updateTypeDefault(SnapDiagramSide side, int value) {
  const std::string& key = typeKeys[static_cast<std::size_t>(side)];
  if (key.empty()) return;
  // Stored even when it equals the registered default: a segment change is the user's choice.
  platform::SettingsStore& store = PViewController::pUDC();
  store.set(key, platform::PlistValue::integer32(value));
  store.synchronize();
  if (delegate) delegate->changeWindowOperationWindowSnapAssignments(key);
}

void PWindowSnapView::followPointerIn(QWidget* superview) {
  if (superview_) qApp->removeEventFilter(this);
  superview_ = superview;
  if (!superview) return;
  superview->setMouseTracking(true);
  for (QWidget* child : superview->findChildren<QWidget*>()) child->setMouseTracking(true);
  qApp->installEventFilter(this);
}

bool PWindowSnapView::eventFilter(QObject* watched, QEvent* event) {
  if (superview_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inside = widget && (widget == superview_ || superview_->isAncestorOf(widget));
    if (inside && event->type() == QEvent::MouseMove && !trackingDisableFlag_) {
      const auto* move = static_cast<QMouseEvent*>(event);
      updateSnapEdge(superview_->mapFromGlobal(move->globalPosition().toPoint()));
    } else if (widget == superview_ && event->type() == QEvent::Leave && !trackingDisableFlag_) {
      setSnapEdge(0);
      setResizeRepositionNumber(0);
    }
  }
  return ui::LayerView::eventFilter(watched, event);
}

void PWindowSnapView::resizeEvent(QResizeEvent* event) {
  ui::LayerView::resizeEvent(event);
  // The segments end on whole pixels of the screen the view is on.
  if (isVisible()) setScaleFactor(devicePixelRatioF());
  layoutLayers();
}

void PWindowSnapView::changeEvent(QEvent* event) {
  ui::LayerView::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) updateColors();
}

}  // namespace preferences
