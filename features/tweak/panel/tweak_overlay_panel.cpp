#include "features/tweak/panel/tweak_overlay_panel.h"

#include <QBitmap>
#include <QEvent>
#include <QRegion>

#include "ui/layer_view.h"

namespace tweak {

namespace {

class TweakFocusWatch : public QObject {
 public:
  explicit TweakFocusWatch(WOTweakPanel& panel) : panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && panel_.didBecomeKey) panel_.didBecomeKey();
    if (e->type() == QEvent::WindowDeactivate && panel_.didResignKey) panel_.didResignKey();
    return false;
  }

 private:
  WOTweakPanel& panel_;
};

// The overlay lies above ordinary windows and Zentile's other panels, below its control panel.
constexpr int kOverlayLevel = 31;
}  // namespace

WOTweakPanel::WOTweakPanel()
    : PanelOwnWindow(Keys::Always),
      panel_(std::make_unique<ui::MyPanel>(platform::Rect(0, 0, 100, 100), ui::kWindowStyleMaskBorderless)) {
  setPanel(*panel_);
  panel_->setLevel(kOverlayLevel);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setBackgroundColor(Qt::transparent);
  panel_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  // It shows at once, unframed, and takes the keys it is given without waiting for the manager.
  panel_->setBypassesWindowManager(true);
  view_ = new WOTweakPanelView(panel_.get());
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  view_->passDrawn = [this] {
    if (cut_) applyCut();
  };
  focusWatch_ = std::make_unique<TweakFocusWatch>(*this);
  panel_->installEventFilter(focusWatch_.get());
}

WOTweakPanel::~WOTweakPanel() {
  if (panel_ && focusWatch_) panel_->removeEventFilter(focusWatch_.get());
}

void WOTweakPanel::setPanelFrame(const platform::Rect& frame) {
  panel_->setFrame(frame);
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  view_->setNeedsDisplay();
}

void WOTweakPanel::show(bool key) {
  if (key) panel_->makeKeyAndOrderFront();
  else panel_->orderFront();
}

void WOTweakPanel::cutToWindowOutline(const platform::Rect& w) {
  cut_ = true;
  outlineAlone_ = false;
  cutWindow_ = w;
  applyCut();
}

void WOTweakPanel::cutToOutlineAlone(const platform::Rect& w) {
  cut_ = true;
  outlineAlone_ = true;
  cutWindow_ = w;
  applyCut();
}

void WOTweakPanel::applyCut() {
  const int h = panel_->height();
  // The outline and a point either side of it, in the panel's y-down pixels, and whatever the last
  // pass drew: the guides, labels and key hints.
  const platform::Rect& w = cutWindow_;
  const QRect outer(int(w.origin.x) - 2, h - int(w.origin.y + w.size.height) - 2, int(w.size.width) + 4,
                    int(w.size.height) + 4);
  const QRect inner = outer.adjusted(3, 3, -3, -3);
  QRegion region = QRegion(outer).subtracted(QRegion(inner));
  if (!outlineAlone_) {
    const QImage drawn = ui::renderLayerTree(view_->rootLayer());
    if (!drawn.isNull() && drawn.hasAlphaChannel()) region += QRegion(QBitmap::fromImage(drawn.createAlphaMask()));
  }
  if (panel_->mask() == region) return;
  panel_->setOutlineMask(region);
  // The cut follows the pass that is being painted: what it adds is painted next.
  view_->update();
}

void WOTweakPanel::uncut() {
  cut_ = false;
  outlineAlone_ = false;
  const QRect whole(QPoint(0, 0), panel_->size());
  // Kept as a mask of the whole panel: the panel stays opaque where nothing composites the screen.
  if (panel_->mask() != QRegion(whole)) panel_->setOutlineMask(QRegion(whole));
}

bool WOTweakPanel::isKeyWindow() const { return panel_->isVisible() && panel_->isKeyWindow(); }

void WOTweakPanel::close() {
  // A close handler that closes again (a monitor meeting its own close) runs once.
  if (closing_ || !panel_->isVisible()) return;
  closing_ = true;
  panel_->orderOut();
  if (closeHandler_) closeHandler_();
  closing_ = false;
}

}  // namespace tweak
