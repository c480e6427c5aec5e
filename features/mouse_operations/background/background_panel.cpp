#include "features/mouse_operations/background/background_panel.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "core/displays/coordinate_flips.h"

namespace mouse_operations {

namespace {

constexpr std::uint64_t kMOBackgroundHudStyle = 1 << 13;
constexpr int kMOBackgroundPanelLevel = 100;

// Halves away from zero, in single precision.
double backgroundRound(double v) { return static_cast<double>(std::round(static_cast<float>(v))); }

}  // namespace

void MOBackgroundView::resetParameters() {
  setTrackingFlag(false);
  mouseDownIgnoreFlag_ = false;
  tabBarObject = {};
  tabBarChildrenFlag = false;
  tabBarRect = platform::Rect();
  menuBarScreenID = -1;
  menuBarHoldFlag = false;
  menuBarRunningSwitchSpace = false;
  menuBarSpaceIndexSwitchSpace = -1;
  menuBarBeforeSpaceIndexSwitchSpace = -1;
  menuBarBeforeScrollTimestampSwitchSpace = -1.0;
}

void MOBackgroundView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && mouseDownIgnoreFlag_) {
    mouseDownIgnoreFlag_ = false;
    event->accept();
    return;
  }
  ui::MyView3::mousePressEvent(event);
}

MOBackgroundPanel::MOBackgroundPanel(std::shared_ptr<ui::MyView3Delegate> delegate, std::function<void()> willClose)
    : PanelOwnWindow(Keys::Never),
      panel_(std::make_unique<ui::MyPanel2>(platform::Rect{0, 0, kBackgroundPanelSide, kBackgroundPanelSide},
                                            ui::kWindowStyleMaskNonactivatingPanel | kMOBackgroundHudStyle)),
      willClose_(std::move(willClose)) {
  setPanel(*panel_);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setLevel(kMOBackgroundPanelLevel);
  panel_->setBypassesWindowManager(true);
  panel_->setBackgroundColor(Qt::transparent);
  panel_->setAlphaValue(0.0);
  view_ = new MOBackgroundView(panel_.get());
  view_->setDelegate(std::move(delegate));
  auto* layout = new QVBoxLayout(panel_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

MOBackgroundPanel::~MOBackgroundPanel() = default;

void MOBackgroundPanel::close() {
  const bool was = panel_->isVisible();
  panel_->orderOut();
  if (was && willClose_) willClose_();
}

void MOBackgroundPanel::showAt(platform::Point point, bool allSpaces) {
  const std::uint64_t behaviour = allSpaces ? ui::kCollectionBehaviorCanJoinAllSpaces : 0;
  if (panel_->collectionBehavior() != behaviour) panel_->setCollectionBehavior(behaviour);
  view_->setTrackingFlag(true);
  view_->tabBarObject = {};
  const platform::Point topLeft{backgroundRound(point.x - kBackgroundPanelSide / 2),
                                backgroundRound(point.y + kBackgroundPanelSide / 2)};
  const platform::Point origin = MyMethod::convertPointFlipped(topLeft);
  panel_->setFrame(platform::Rect{origin.x, origin.y, kBackgroundPanelSide, kBackgroundPanelSide});
  panel_->orderFrontRegardless();
}

bool MOBackgroundPanel::containsPointer(platform::Point pointer) const {
  return platform::rectContainsPoint(panel_->frame(), MyMethod::convertPointFlipped(pointer));
}

}  // namespace mouse_operations
