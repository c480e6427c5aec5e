#include "features/hot_corners/previous/corner_tooltip_panels.h"

#include <QLabel>
#include <QPixmap>

#include "core/system/appearance.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"

namespace hot_corners {

namespace {

constexpr int kTooltipLevel = 31;
constexpr double kArrowSide = 28, kIconPanelSide = 20;

std::unique_ptr<ui::Panel> makeTooltipPanel(platform::Size size, int level) {
  auto panel = std::make_unique<ui::MyPanel2>(platform::Rect{0, 0, size.width, size.height},
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(level);
  // Mapped at once over whatever is at the corner, as the corner's own panel is.
  panel->setBypassesWindowManager(true);
  panel->setHidesOnDeactivate(false);
  panel->setHasShadow(false);
  panel->setIgnoresMouseEvents(true);
  panel->setBackgroundColor(Qt::transparent);
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces);
  return panel;
}

QLabel* makeImageLabel(QWidget* parent, int at) {
  auto* label = new QLabel(parent);
  label->setGeometry(at, at, 16, 16);
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return label;
}

}  // namespace

CornerTooltipPanels::CornerTooltipPanels(std::function<void()> tooltipWillClose) {
  auto tooltip = makeTooltipPanel({100, 100}, kTooltipLevel);
  view_ = new ui::PreviousWindowView(tooltip.get());
  tooltip_ = std::make_unique<HCOwnPanel>(std::move(tooltip), [done = std::move(tooltipWillClose)](HCOwnPanel&) {
    if (done) done();
  });
  auto arrow = makeTooltipPanel({kArrowSide, kArrowSide}, kTooltipLevel + 1);
  arrowImage_ = makeImageLabel(arrow.get(), 6);
  arrow_ = std::make_unique<HCOwnPanel>(std::move(arrow), nullptr);
  auto count = makeTooltipPanel({40, ui::PreviousWindowCountView::countHeight()}, kTooltipLevel + 3);
  countView_ = new ui::PreviousWindowCountView(count.get());
  count_ = std::make_unique<HCOwnPanel>(std::move(count), nullptr);
  auto icon1 = makeTooltipPanel({kIconPanelSide, kIconPanelSide}, kTooltipLevel + 2);
  icon1Image_ = makeImageLabel(icon1.get(), 2);
  icon1_ = std::make_unique<HCOwnPanel>(std::move(icon1), nullptr);
  auto icon2 = makeTooltipPanel({kIconPanelSide, kIconPanelSide}, kTooltipLevel + 2);
  icon2Image_ = makeImageLabel(icon2.get(), 2);
  icon2_ = std::make_unique<HCOwnPanel>(std::move(icon2), nullptr);
}

CornerTooltipPanels::~CornerTooltipPanels() = default;

void CornerTooltipPanels::setPanelFrame(HCOwnPanel& panel, const platform::Rect& frame) {
  panel.panel().setFrame(frame);
  // The content view fills the panel (the image labels keep their own places).
  for (QObject* child : panel.panel().children())
    if (auto* w = qobject_cast<ui::LayerView*>(child))
      w->setGeometry(0, 0, ui::toPixel(frame.size.width), ui::toPixel(frame.size.height));
}

namespace {
void tooltipShowImage(QLabel* label, const QImage& image) {
  const QPixmap pixmap = image.isNull()
                             ? QPixmap()
                             : QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  label->setPixmap(pixmap);
  QWidget* panel = label->parentWidget();
  if (!panel) return;
  if (platform::uiServices().translucentWindowsAvailable()) {
    if (!panel->mask().isEmpty()) panel->clearMask();
    return;
  }
  // Without a compositing manager the see-through parts around the image show black: only the
  // image's own pixels are drawn.
  // Without an image nothing is: the mask lies outside the panel (an empty one would show it all).
  QRegion shown = pixmap.isNull()             ? QRegion(-2, -2, 1, 1)
                  : !pixmap.hasAlphaChannel() ? QRegion(label->geometry())
                                              : QRegion(pixmap.mask()).translated(label->pos());
  if (shown.isEmpty()) shown = QRegion(-2, -2, 1, 1);
  panel->setMask(shown);
}
}  // namespace

void CornerTooltipPanels::keepCountOpaque() {
  // Without a compositing manager its see-through background shows black: it takes the look's own
  // opaque colour.
  ui::Panel& panel = count_->panel();
  if (platform::uiServices().translucentWindowsAvailable()) panel.setBackgroundColor(Qt::transparent);
  else panel.setBackgroundColor(MyMethod::systemDarkModeFlag() ? QColor(44, 44, 46) : QColor(236, 236, 236));
}

void CornerTooltipPanels::setArrowImage(const QImage& image) { tooltipShowImage(arrowImage_, image); }
void CornerTooltipPanels::setIcon1(const QImage& image) { tooltipShowImage(icon1Image_, image); }
void CornerTooltipPanels::setIcon2(const QImage& image) { tooltipShowImage(icon2Image_, image); }

void CornerTooltipPanels::closeCompanions() {
  for (HCOwnPanel* p : {arrow_.get(), count_.get(), icon1_.get(), icon2_.get()})
    if (p->isVisible()) p->close();
}

std::vector<HCOwnPanel*> CornerTooltipPanels::all() const {
  return {tooltip_.get(), arrow_.get(), count_.get(), icon1_.get(), icon2_.get()};
}

}  // namespace hot_corners
