#include "features/desktop_windows/overlay_panels.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/runtime.h"
#include "ui/event_forwarding_views.h"

namespace desktop_windows {

namespace {

// The display's picture under the dim, for desktops whose translucent panels show nothing behind.
class DWDisplayPictureView : public QWidget {
 public:
  DWDisplayPictureView(QImage picture, double dim, QWidget* parent)
      : QWidget(parent), picture_(std::move(picture)), dim_(dim) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(rect(), picture_);
    p.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(dim_ * 255)));
  }

 private:
  QImage picture_;
  double dim_;
};

// Reports a left click released over the background, and a right click (press and release) while
// the view does not take the right button for gestures.
class DWBackgroundClickFilter : public QObject {
 public:
  DWBackgroundClickFilter(std::function<void()>& left, std::function<void()>& right, DWBackgroundView* view)
      : QObject(view), left_(left), right_(right), view_(view) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return QObject::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::LeftButton && release && left_) {
      auto handler = left_;
      handler();
      return true;
    }
    if (button == Qt::RightButton && !view_->enableMouseGesture) {
      // Only with no other button held does the press count.
      if (press) rightDown_ = static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton;
      if (release && rightDown_ && right_) {
        rightDown_ = false;
        auto handler = right_;
        handler();
      }
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()>& left_;
  std::function<void()>& right_;
  DWBackgroundView* view_;
  bool rightDown_ = false;
};

constexpr int kBackgroundLevel = DWOverlayPanels::kBackgroundLevel;
constexpr int kGridLevel = DWOverlayPanels::kGridLevel;

// Rounded corners also where no compositing manager blends the panel's transparent corners.
void roundDWGridPanel(ui::Panel& panel, double cornerRadius) {
  if (cornerRadius <= 0) return;
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(panel.size())), cornerRadius, cornerRadius);
  panel.setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

// A grid panel: its content view, scroll view and grid.
// The main display's panel takes the keyboard; the other displays' never do, so a click on one
// leaves the keys with the main grid.
std::unique_ptr<ui::Panel> makeDWGridPanel(const platform::Rect& frame, double cornerRadius, bool main,
                                           DWPanelView*& panelView, DWCollectionView*& grid) {
  std::unique_ptr<ui::Panel> panel =
      main ? std::unique_ptr<ui::Panel>(std::make_unique<ui::MyPanel>(frame, ui::kWindowStyleMaskBorderless))
           : std::make_unique<ui::MyPanel3>(frame,
                                            ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(kGridLevel);
  panel->setBackgroundColor(QColor(32, 32, 32, 235));
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  roundDWGridPanel(*panel, cornerRadius);
  panelView = new DWPanelView(panel.get());
  panelView->setGeometry(QRect(QPoint(0, 0), panel->size()));
  panelView->geometry.cornerRadius = cornerRadius;
  auto* scroll = new ui::MyScrollView(panelView);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("background: transparent;");
  grid = new DWCollectionView;
  scroll->setWidget(grid);
  panelView->scrollView = scroll;
  panelView->collectionView = grid;
  return panel;
}

}  // namespace

void placeDWScrollView(DWPanelView& view, const HotKeyCycleWindowsPanelGeometry& geometry) {
  if (!view.scrollView) return;
  const platform::Rect& sv = geometry.scrollViewFrame;
  view.scrollView->setGeometry(QRect(static_cast<int>(sv.origin.x), static_cast<int>(sv.origin.y),
                                     static_cast<int>(sv.size.width), static_cast<int>(sv.size.height)));
  const Qt::ScrollBarPolicy shown = geometry.scrollerShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  view.scrollView->setHorizontalScrollBarPolicy(geometry.horizontal ? shown : Qt::ScrollBarAlwaysOff);
  view.scrollView->setVerticalScrollBarPolicy(geometry.horizontal ? Qt::ScrollBarAlwaysOff : shown);
}

void DWOwnPanel::close() {
  if (closeHandler_) closeHandler_();
}

DWOverlayPanels::DWOverlayPanels() = default;

DWOverlayPanels::~DWOverlayPanels() { close(); }

void DWOverlayPanels::build(const std::vector<Display>& displays, const DWOverlayLook& look,
                            const platform::Rect& gridFrame, double cornerRadius) {
  close();
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const Display& d = displays[i];
    DWDisplayPanels panels;
    panels.screenID = d.screenID;
    panels.frame = d.frame;
    panels.main = d.main;
    panels.background = std::make_unique<ui::MyPanel3>(
        d.frame, ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    panels.background->setLevel(kBackgroundLevel);
    panels.background->setHasShadow(false);
    panels.background->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces |
                                             ui::kCollectionBehaviorIgnoresCycle);
    auto* view = new DWBackgroundView(QRect(QPoint(0, 0), panels.background->size()), panels.background.get());
    view->setGeometry(QRect(QPoint(0, 0), panels.background->size()));
    const QImage picture = i < look.displayPictures.size() ? look.displayPictures[i] : QImage();
    if (!picture.isNull()) {
      // The picture is what the desktop looked like: dimmed at least a little, so it reads as behind.
      auto* pictureView = new DWDisplayPictureView(picture, std::max(look.dimAlpha, 0.3), view);
      pictureView->setGeometry(view->rect());
      panels.background->setBackgroundColor(Qt::black);
    } else {
      view->updateBackgroundAlpha(look.dimAlpha, 0);
    }
    view->enableMouseGesture = look.mouseGesture;
    view->enableMouseGestureScroll = look.mouseGestureScroll;
    view->installEventFilter(new DWBackgroundClickFilter(onBackgroundClick, onBackgroundRightClick, view));
    panels.backgroundView = view;

    if (look.badgeHeight > 0) {
      // At the top of its display, one level under the grids; the pointer goes through it.
      auto* badgeView = new DWDisplayNumberPanelView(look.badgeFontSize, d.displayIndex, d.main);
      const double h = look.badgeHeight;
      const double w = std::max(badgeView->preferredWidth(), h * 2);
      const platform::Rect r(std::floor(static_cast<float>(d.frame.origin.x + d.frame.size.width / 2 - w / 2)),
                             d.frame.origin.y + d.frame.size.height - 5 - h, w, h);
      panels.badge = std::make_unique<ui::MyPanel3>(r, ui::kWindowStyleMaskBorderless);
      panels.badge->setLevel(kGridLevel - 1);
      panels.badge->setIgnoresMouseEvents(true);
      panels.badge->setBackgroundColor(QColor(40, 40, 40, 230));
      badgeView->setParent(panels.badge.get());
      badgeView->setGeometry(QRect(QPoint(0, 0), panels.badge->size()));
    }
    displays_.push_back(std::move(panels));
  }

  grid_ = makeDWGridPanel(gridFrame, cornerRadius, true, panelView_, collection_);
  own_ = std::make_unique<DWOwnPanel>(*grid_, [this] {
    if (onOwnClose) onOwnClose();
  });
}

void DWOverlayPanels::buildOtherGrid(std::size_t display, const platform::Rect& gridFrame, double cornerRadius) {
  if (display >= displays_.size() || displays_[display].main) return;
  DWDisplayPanels& d = displays_[display];
  d.grid = makeDWGridPanel(gridFrame, cornerRadius, false, d.panelView, d.collectionView);
}

std::vector<DWCollectionView*> DWOverlayPanels::grids() const {
  std::vector<DWCollectionView*> out;
  if (collection_) out.push_back(collection_);
  for (const DWDisplayPanels& d : displays_)
    if (d.collectionView) out.push_back(d.collectionView);
  return out;
}

ui::Panel* DWOverlayPanels::panelOf(const DWCollectionView* grid) const {
  if (grid && grid == collection_) return grid_.get();
  for (const DWDisplayPanels& d : displays_)
    if (grid && d.collectionView == grid) return d.grid.get();
  return nullptr;
}

DWPanelView* DWOverlayPanels::panelViewOf(const DWCollectionView* grid) const {
  if (grid && grid == collection_) return panelView_;
  for (const DWDisplayPanels& d : displays_)
    if (grid && d.collectionView == grid) return d.panelView;
  return nullptr;
}

void DWOverlayPanels::placeGridPanel(const DWCollectionView* grid, const platform::Rect& frame) {
  ui::Panel* panel = panelOf(grid);
  DWPanelView* view = panelViewOf(grid);
  if (!panel || !view) return;
  panel->setFrame(frame);
  view->setGeometry(QRect(QPoint(0, 0), panel->size()));
  roundDWGridPanel(*panel, view->geometry.cornerRadius);
}

void DWOverlayPanels::show(bool makeKey) {
  if (!grid_) return;
  for (DWDisplayPanels& d : displays_) d.background->orderFrontRegardless();
  for (DWDisplayPanels& d : displays_)
    if (d.badge) d.badge->orderFrontRegardless();
  for (DWDisplayPanels& d : displays_)
    if (d.grid) d.grid->orderFrontRegardless();
  if (makeKey) grid_->makeKeyAndOrderFront();
  else grid_->orderFrontRegardless();
  shown_ = true;
}

void DWOverlayPanels::closeLater() {
  struct Remains {
    std::vector<DWDisplayPanels> displays;
    std::unique_ptr<ui::Panel> grid;
  };
  auto remains = std::make_shared<Remains>();
  if (grid_) grid_->orderOut();
  for (DWDisplayPanels& d : displays_) {
    if (d.grid) d.grid->orderOut();
    if (d.badge) d.badge->orderOut();
    if (d.background) d.background->orderOut();
  }
  own_.reset();
  collection_ = nullptr;
  panelView_ = nullptr;
  remains->grid = std::move(grid_);
  remains->displays = std::move(displays_);
  displays_.clear();
  shown_ = false;
  platform::runtime().async([remains] { remains->grid.reset(); });
}

void DWOverlayPanels::close() {
  if (grid_) grid_->orderOut();
  for (DWDisplayPanels& d : displays_) {
    if (d.grid) d.grid->orderOut();
    if (d.badge) d.badge->orderOut();
    if (d.background) d.background->orderOut();
  }
  own_.reset();
  collection_ = nullptr;
  panelView_ = nullptr;
  grid_.reset();
  displays_.clear();
  shown_ = false;
}

}  // namespace desktop_windows
