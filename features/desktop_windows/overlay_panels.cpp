#include "features/desktop_windows/overlay_panels.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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

}  // namespace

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

    if (!d.main && displays.size() > 1) {
      auto* badgeView = new DWDisplayNumberPanelView(look.badgeFontSize, d.displayIndex, false);
      const double h = DWDisplayNumberPanelView::panelHeightForFontSize(look.badgeFontSize);
      const double w = std::max(badgeView->preferredWidth(), h * 2);
      const platform::Rect r(d.frame.origin.x + (d.frame.size.width - w) / 2,
                             d.frame.origin.y + (d.frame.size.height - h) / 2, w, h > 0 ? h : 30);
      panels.badge = std::make_unique<ui::MyPanel3>(r, ui::kWindowStyleMaskBorderless);
      panels.badge->setLevel(kGridLevel);
      panels.badge->setBackgroundColor(QColor(40, 40, 40, 230));
      badgeView->setParent(panels.badge.get());
      badgeView->setGeometry(QRect(QPoint(0, 0), panels.badge->size()));
    }
    displays_.push_back(std::move(panels));
  }

  grid_ = std::make_unique<ui::MyPanel>(gridFrame, ui::kWindowStyleMaskBorderless);
  grid_->setLevel(kGridLevel);
  grid_->setBackgroundColor(QColor(32, 32, 32, 235));
  grid_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  // Rounded corners also where no compositing manager blends the panel's transparent corners.
  if (cornerRadius > 0) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(grid_->size())), cornerRadius, cornerRadius);
    grid_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
  }
  panelView_ = new DWPanelView(grid_.get());
  panelView_->setGeometry(QRect(QPoint(0, 0), grid_->size()));
  panelView_->geometry.cornerRadius = cornerRadius;
  auto* scroll = new ui::MyScrollView(panelView_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("background: transparent;");
  collection_ = new DWCollectionView;
  scroll->setWidget(collection_);
  panelView_->scrollView = scroll;
  panelView_->collectionView = collection_;
  own_ = std::make_unique<DWOwnPanel>(*grid_, [this] {
    if (onOwnClose) onOwnClose();
  });
}

void DWOverlayPanels::show(bool makeKey) {
  if (!grid_) return;
  for (DWDisplayPanels& d : displays_) d.background->orderFrontRegardless();
  for (DWDisplayPanels& d : displays_)
    if (d.badge) d.badge->orderFrontRegardless();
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
