#include "features/desktop_windows/panels/overlay_panels.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/event_forwarding_views.h"
#include "ui/pixels.h"

namespace desktop_windows {

// The display's picture under the dim, for desktops whose translucent panels show nothing behind.
// It covers its panel with opaque pixels, so nothing beneath it is painted.
class DWDisplayPictureView : public QWidget {
 public:
  explicit DWDisplayPictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
  }
  void setPicture(QImage picture, double dim) {
    picture_ = std::move(picture);
    dim_ = dim;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(rect(), picture_);
    p.fillRect(rect(), QColor(0, 0, 0, std::clamp(ui::toPixel(dim_ * 255), 0, 255)));
  }

 private:
  QImage picture_;
  double dim_ = 0;
};

namespace {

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
  if (cornerRadius <= 0) {
    // A kept panel may still have the rounded outline of an earlier opening.
    if (!panel.mask().isEmpty()) panel.clearMask();
    return;
  }
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(panel.size())), cornerRadius, cornerRadius);
  panel.setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

// The tint as the grid panel shows it: on an opaque one (where nothing composites the screen,
// ui::Panel::matchTranslucencyToScreen), the premultiplied pixel a see-through one holds and the
// server copies to the screen (painted the toolkit's way, which rounds as its own fills do).
QColor dwGridPanelBackground(const ui::Panel& panel, const QColor& tint) {
  if (panel.testAttribute(Qt::WA_TranslucentBackground) || tint.alpha() == 255) return tint;
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&pixel);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, 1, 1), tint);
  }
  return QColor::fromRgb(reinterpret_cast<const QRgb*>(pixel.constScanLine(0))[0]);
}

// A grid panel: its content view, scroll view and grid.
// The main display's panel takes the keyboard; the other displays' never do, so a click on one
// leaves the keys with the main grid.
std::unique_ptr<ui::Panel> makeDWGridPanel(const platform::Rect& frame, double cornerRadius, bool main,
                                           const QColor& tint, DWPanelView*& panelView, DWCollectionView*& grid) {
  std::unique_ptr<ui::Panel> panel =
      main ? std::unique_ptr<ui::Panel>(std::make_unique<ui::MyPanel>(frame, ui::kWindowStyleMaskBorderless))
           : std::make_unique<ui::MyPanel3>(frame,
                                            ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel->setLevel(kGridLevel);
  panel->setBypassesWindowManager(true);
  panel->matchTranslucencyToScreen();
  panel->setBackgroundColor(dwGridPanelBackground(*panel, tint));
  panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  roundDWGridPanel(*panel, cornerRadius);
  panelView = new DWPanelView(panel.get());
  panelView->setGeometry(QRect(QPoint(0, 0), panel->size()));
  panelView->geometry.cornerRadius = cornerRadius;
  auto* scroll = new ui::MyScrollView(panelView);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // See-through without a style sheet over the grid: under one, every kept cell's widgets are
  // polished by the style sheet's style, some 7 KB each that stay with the cells. The scroll bars
  // keep theirs, as they looked.
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->verticalScrollBar()->setStyleSheet("background: transparent;");
  scroll->horizontalScrollBar()->setStyleSheet("background: transparent;");
  grid = new DWCollectionView;
  scroll->setWidget(grid);
  grid->setAutoFillBackground(false);  // set by the scroll view for the widget it holds
  panelView->scrollView = scroll;
  panelView->collectionView = grid;
  return panel;
}

// A kept panel as a fresh one: a fade or the tweak's hand-over may have left it clear or letting
// the pointer through. Changed only where it differs: each change is a request to the window system.
// The background's picture of its display (or none, where window images hold their covered parts:
// then only its dim): shown by the window system from its held copy where it can, which costs no
// painting of ours and no display-sized store (made anew after every rest), the panel then drawing
// nothing at all; painted by the panel otherwise.
void showDisplayPicture(DWDisplayPanels& panels, QImage picture, const std::shared_ptr<platform::HeldScreenArea>& held,
                        double dimAlpha, const std::vector<platform::Rect>& covered) {
  DWBackgroundView* view = panels.backgroundView;
  // The picture is what the desktop looked like: dimmed at least a little, so it reads as behind.
  const double pictureDim = std::max(dimAlpha, 0.3);
  bool heldShown = false;
  if (held) {
    const bool fresh = !panels.background->testAttribute(Qt::WA_WState_Created);
    const std::uint32_t window = panels.background->windowNumber();
    // A window made just now must reach the server before another connection asks about it.
    if (fresh) QGuiApplication::sync();
    held->setCovered(covered);
    heldShown = held->showAsBackground(window, pictureDim);
  }
  // Where the window system cannot show it, the hold's picture (read ahead, as held) is painted.
  if (held && !heldShown && picture.isNull()) picture = held->read(platform::rectNull());
  panels.shownHeld = heldShown ? held : nullptr;
  panels.background->setUpdatesEnabled(!heldShown);
  if (!picture.isNull() && !heldShown) {
    if (!panels.pictureView) {
      panels.pictureView = new DWDisplayPictureView(view);
      panels.pictureView->setGeometry(view->rect());
    }
    panels.pictureView->setPicture(picture, pictureDim);
    if (panels.pictureView->isHidden()) panels.pictureView->show();
  } else if (panels.pictureView && !panels.pictureView->isHidden()) {
    panels.pictureView->hide();
  }
  if (heldShown || !picture.isNull()) {
    panels.background->setBackgroundColor(Qt::black);
    view->setBackgroundAlpha(-1);  // the black above is not the view's: applied afresh next time
  } else {
    view->updateBackgroundAlpha(dimAlpha, 0);
  }
}

// What an opaque grid panel of `frame` (bottom-left) hides of the backgrounds, in accessibility
// coordinates: its frame less its rounded corners, where the background shows.
void addCoveredByGridPanel(std::vector<platform::Rect>& covered, const platform::Rect& frame, double cornerRadius) {
  const platform::Rect r = MyMethod::convertRectFlipped(platform::rectStandardize(frame));
  const double corner = std::ceil(std::max(cornerRadius, 0.0));
  if (r.size.width <= 2 * corner || r.size.height <= 2 * corner) return;
  covered.emplace_back(r.origin.x + corner, r.origin.y, r.size.width - 2 * corner, r.size.height);
  covered.emplace_back(r.origin.x, r.origin.y + corner, r.size.width, r.size.height - 2 * corner);
}

void readyKeptDWPanel(ui::Panel& panel, bool ignoresMouseEvents) {
  if (panel.alphaValue() != 1.0) panel.setAlphaValue(1.0);
  if (panel.ignoresMouseEvents() != ignoresMouseEvents) panel.setIgnoresMouseEvents(ignoresMouseEvents);
}

// A kept grid panel as the screen shows panels now, with its tint to match.
void readyKeptDWGridPanel(ui::Panel& panel, const QColor& tint) {
  const bool translucent = panel.testAttribute(Qt::WA_TranslucentBackground);
  panel.matchTranslucencyToScreen();
  if (panel.testAttribute(Qt::WA_TranslucentBackground) != translucent)
    panel.setBackgroundColor(dwGridPanelBackground(panel, tint));
}

}  // namespace

void DWOverlayPanels::setGridTint(const QColor& tint) {
  if (tint == gridTint_) return;
  gridTint_ = tint;
  for (ui::Panel* panel : {grid_.get(), keptGrid_.panel.get()})
    if (panel) panel->setBackgroundColor(dwGridPanelBackground(*panel, tint));
  for (DWDisplayPanels& d : displays_)
    if (d.grid) d.grid->setBackgroundColor(dwGridPanelBackground(*d.grid, tint));
  for (auto& [id, kept] : keptOtherGrids_)
    if (kept.panel) kept.panel->setBackgroundColor(dwGridPanelBackground(*kept.panel, tint));
}

void placeDWScrollView(DWPanelView& view, const HotKeyCycleWindowsPanelGeometry& geometry) {
  if (!view.scrollView) return;
  const platform::Rect& sv = geometry.scrollViewFrame;
  view.scrollView->setGeometry(ui::toPixelRect(sv));
  const Qt::ScrollBarPolicy shown = geometry.scrollerShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  view.scrollView->setHorizontalScrollBarPolicy(geometry.horizontal ? shown : Qt::ScrollBarAlwaysOff);
  view.scrollView->setVerticalScrollBarPolicy(geometry.horizontal ? Qt::ScrollBarAlwaysOff : shown);
}

DWOverlayPanels::DWOverlayPanels() = default;

DWOverlayPanels::~DWOverlayPanels() {
  close();
  keptOwn_.reset();
}

void DWOverlayPanels::build(const std::vector<Display>& displays, const DWOverlayLook& look,
                            const platform::Rect& gridFrame, double cornerRadius) {
  close();
  // The last opening's panels serve again while the displays are the same ones.
  std::vector<DWDisplayPanels> kept = std::move(keptDisplays_);
  keptDisplays_.clear();
  bool same = kept.size() == displays.size();
  for (std::size_t i = 0; same && i < displays.size(); ++i)
    same = kept[i].screenID == displays[i].screenID && kept[i].frame == displays[i].frame &&
           kept[i].main == displays[i].main;
  if (!same) kept.clear();
  // Where nothing composites the screen the grid panel is opaque (ui::Panel::matchTranslucencyToScreen):
  // the backgrounds need not darken what it covers.
  std::vector<platform::Rect> covered;
  if (!platform::uiServices().translucentWindowsAvailable()) addCoveredByGridPanel(covered, gridFrame, cornerRadius);
  for (auto it = keptOtherGrids_.begin(); it != keptOtherGrids_.end();) {
    const std::int32_t id = it->first;
    const bool shown =
        std::any_of(displays.begin(), displays.end(), [id](const Display& d) { return d.screenID == id && !d.main; });
    it = shown ? std::next(it) : keptOtherGrids_.erase(it);
  }

  for (std::size_t i = 0; i < displays.size(); ++i) {
    const Display& d = displays[i];
    DWDisplayPanels panels = same ? std::move(kept[i]) : DWDisplayPanels{};
    panels.screenID = d.screenID;
    panels.frame = d.frame;
    panels.main = d.main;
    if (!panels.background) {
      panels.background = std::make_unique<ui::MyPanel3>(
          d.frame, ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
      panels.background->setLevel(kBackgroundLevel);
      panels.background->setHasShadow(false);
      panels.background->setBypassesWindowManager(true);
      panels.background->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces |
                                               ui::kCollectionBehaviorIgnoresCycle);
      auto* view = new DWBackgroundView(QRect(QPoint(0, 0), panels.background->size()), panels.background.get());
      view->setGeometry(QRect(QPoint(0, 0), panels.background->size()));
      view->installEventFilter(new DWBackgroundClickFilter(onBackgroundClick, onBackgroundRightClick, view));
      panels.backgroundView = view;
    } else {
      readyKeptDWPanel(*panels.background, false);
    }
    DWBackgroundView* view = panels.backgroundView;
    const QImage picture = i < look.displayPictures.size() ? look.displayPictures[i] : QImage();
    const std::shared_ptr<platform::HeldScreenArea> held =
        i < look.displayHolds.size() ? look.displayHolds[i] : nullptr;
    // A whole display's window that shows the picture is opaque: a see-through one is cleared and
    // blended all over at every paint, for the same pixels. It changes between the two only
    // without a window (the compositing manager started or ended since the last one).
    if (const bool translucent = picture.isNull() && !held;
        panels.background->testAttribute(Qt::WA_TranslucentBackground) != translucent) {
      panels.background->releaseNativeWindow();
      if (!panels.background->testAttribute(Qt::WA_WState_Created))
        panels.background->setAttribute(Qt::WA_TranslucentBackground, translucent);
    }
    showDisplayPicture(panels, picture, held, look.dimAlpha, covered);
    view->enableMouseGesture = look.mouseGesture;
    view->enableMouseGestureScroll = look.mouseGestureScroll;

    if (look.badgeHeight <= 0) {
      panels.badge.reset();
    } else if (!panels.badge || panels.badgeFontSize != look.badgeFontSize || panels.badgeHeight != look.badgeHeight) {
      // At the top of its display, one level under the grids; the pointer goes through it.
      auto* badgeView = new DWDisplayNumberPanelView(look.badgeFontSize, d.displayIndex, d.main);
      const double h = look.badgeHeight;
      const double w = std::max(badgeView->preferredWidth(), h * 2);
      const platform::Rect r(std::floor(static_cast<float>(d.frame.origin.x + d.frame.size.width / 2 - w / 2)),
                             d.frame.origin.y + d.frame.size.height - 5 - h, w, h);
      panels.badge = std::make_unique<ui::MyPanel3>(r, ui::kWindowStyleMaskBorderless);
      panels.badge->setLevel(kGridLevel - 1);
      panels.badge->setIgnoresMouseEvents(true);
      panels.badge->setBypassesWindowManager(true);
      panels.badge->setBackgroundColor(QColor(40, 40, 40, 230));
      badgeView->setParent(panels.badge.get());
      badgeView->setGeometry(QRect(QPoint(0, 0), panels.badge->size()));
      panels.badgeFontSize = look.badgeFontSize;
      panels.badgeHeight = look.badgeHeight;
    } else {
      readyKeptDWPanel(*panels.badge, true);
    }
    displays_.push_back(std::move(panels));
  }

  if (keptGrid_.panel) {
    grid_ = std::move(keptGrid_.panel);
    panelView_ = keptGrid_.panelView;
    collection_ = keptGrid_.collectionView;
    own_ = std::move(keptOwn_);
    keptGrid_ = GridPanel{};
    readyKeptDWPanel(*grid_, false);
    readyKeptDWGridPanel(*grid_, gridTint_);
    panelView_->geometry.cornerRadius = cornerRadius;
    placeGridPanel(collection_, gridFrame);
  } else {
    grid_ = makeDWGridPanel(gridFrame, cornerRadius, true, gridTint_, panelView_, collection_);
    own_ = std::make_unique<DWOwnPanel>(*grid_, [this] {
      if (onOwnClose) onOwnClose();
    });
  }
}

void DWOverlayPanels::buildOtherGrid(std::size_t display, const platform::Rect& gridFrame, double cornerRadius) {
  if (display >= displays_.size() || displays_[display].main) return;
  DWDisplayPanels& d = displays_[display];
  if (d.grid) return;
  const auto kept = keptOtherGrids_.find(d.screenID);
  if (kept == keptOtherGrids_.end()) {
    d.grid = makeDWGridPanel(gridFrame, cornerRadius, false, gridTint_, d.panelView, d.collectionView);
    return;
  }
  d.grid = std::move(kept->second.panel);
  d.panelView = kept->second.panelView;
  d.collectionView = kept->second.collectionView;
  keptOtherGrids_.erase(kept);
  readyKeptDWPanel(*d.grid, false);
  readyKeptDWGridPanel(*d.grid, gridTint_);
  d.panelView->geometry.cornerRadius = cornerRadius;
  placeGridPanel(d.collectionView, gridFrame);
}

std::size_t DWOverlayPanels::panelsMade() const {
  std::size_t n = (grid_ ? 1 : 0) + (keptGrid_.panel ? 1 : 0) + keptOtherGrids_.size();
  for (const auto* list : {&displays_, &keptDisplays_})
    for (const DWDisplayPanels& d : *list) n += (d.background ? 1 : 0) + (d.badge ? 1 : 0) + (d.grid ? 1 : 0);
  return n;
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
  // The backgrounds darken what the panel leaves uncovered before it does.
  coverBackgrounds(panel, frame);
  panel->setFrame(frame);
  view->setGeometry(QRect(QPoint(0, 0), panel->size()));
  roundDWGridPanel(*panel, view->geometry.cornerRadius);
}

void DWOverlayPanels::coverBackgrounds(const ui::Panel* placed, const platform::Rect& frame) {
  if (std::none_of(displays_.begin(), displays_.end(), [](const DWDisplayPanels& d) { return d.shownHeld; })) return;
  std::vector<platform::Rect> covered;
  const auto add = [&](const ui::Panel* panel, const DWPanelView* view) {
    if (!panel || !view || panel->testAttribute(Qt::WA_TranslucentBackground)) return;
    addCoveredByGridPanel(covered, panel == placed ? frame : panel->frame(), view->geometry.cornerRadius);
  };
  add(grid_.get(), panelView_);
  for (const DWDisplayPanels& d : displays_) add(d.grid.get(), d.panelView);
  for (const DWDisplayPanels& d : displays_)
    if (d.shownHeld) d.shownHeld->setCovered(covered);
}

void DWOverlayPanels::show(bool makeKey, const std::function<void()>& beforeGrids) {
  if (!grid_ || showing_) return;
  showing_ = true;
  struct Showing {
    bool& flag;
    ~Showing() { flag = false; }
  } showing{showing_};
  if (beforeGrids) beforeGrids();
  for (DWDisplayPanels& d : displays_)
    if (d.grid) d.grid->orderFrontRegardless();
  if (makeKey) grid_->makeKeyAndOrderFront();
  else grid_->orderFrontRegardless();
  // The backgrounds last, beneath the rest: from its map a background is drawn only where the
  // grids leave it (where they cover it, its copy of the screen is not darkened, and may still
  // hold an earlier picture), and the server fills no more of it than shows.
  for (DWDisplayPanels& d : displays_)
    if (d.badge) d.badge->orderFrontBeneathHigherLevels();
  for (DWDisplayPanels& d : displays_) d.background->orderFrontBeneathHigherLevels();
  shown_ = true;
}

void DWOverlayPanels::holdHidden() {
  if (held_ || !grid_) return;
  held_ = true;
  if (own_) own_->heldHidden = true;
  std::vector<ui::Panel*> shown;
  for (DWDisplayPanels& d : displays_) shown.push_back(d.background.get());
  for (DWDisplayPanels& d : displays_) shown.push_back(d.badge.get());
  for (DWDisplayPanels& d : displays_) shown.push_back(d.grid.get());
  shown.push_back(grid_.get());
  // Each stand-in first, so that no press falls through between the hide and the catch.
  for (ui::Panel* panel : shown)
    if (panel && panel->isVisible()) {
      pressCatches_.push_back(platform::events().catchPresses(panel->windowNumber(), panel->frame()));
      panel->orderOut();
    }
}

void DWOverlayPanels::showBackgroundsWithoutCompositor(
    const std::map<std::int32_t, std::shared_ptr<platform::HeldScreenArea>>& held, double dimAlpha) {
  if (!shown_ || held_ || platform::uiServices().translucentWindowsAvailable()) return;
  for (DWDisplayPanels& d : displays_) {
    const auto it = held.find(d.screenID);
    if (!d.background || !d.background->isVisible() || it == held.end() || !it->second ||
        !d.background->testAttribute(Qt::WA_TranslucentBackground))
      continue;
    // A window's visual is fixed once made: the see-through one goes, an opaque one takes its place.
    d.background->orderOut();
    d.background->releaseNativeWindow();
    if (!d.background->testAttribute(Qt::WA_WState_Created)) {
      d.background->setAttribute(Qt::WA_TranslucentBackground, false);
      showDisplayPicture(d, QImage(), it->second, dimAlpha, {});
    }
    d.background->orderFrontBeneathHigherLevels();
  }
}

void DWOverlayPanels::showHeld(bool makeKey) {
  if (!held_) return;
  held_ = false;
  if (own_) own_->heldHidden = false;
  show(makeKey);
  for (int token : pressCatches_) platform::events().releasePresses(token);
  pressCatches_.clear();
}

void DWOverlayPanels::forEachKeptPanel(const std::function<void(ui::Panel&)>& apply) {
  if (keptGrid_.panel) apply(*keptGrid_.panel);
  for (auto& [screenID, kept] : keptOtherGrids_)
    if (kept.panel) apply(*kept.panel);
  for (DWDisplayPanels& d : keptDisplays_) {
    if (d.background) apply(*d.background);
    if (d.badge) apply(*d.badge);
  }
}

void DWOverlayPanels::releaseKeptBackingStores() {
  // The main grid's store stays: made again, its fresh pages (a display's picture) were a sixth of a
  // rested opening's processor time, and it is the one panel every opening draws into.
  forEachKeptPanel([this](ui::Panel& panel) {
    if (&panel != keptGrid_.panel.get()) panel.releaseBackingStore();
  });
  if (keptGrid_.collectionView) keptGrid_.collectionView->releaseSpareCellsPaintedCopies();
  for (auto& [screenID, kept] : keptOtherGrids_)
    if (kept.collectionView) kept.collectionView->releaseSpareCellsPaintedCopies();
}

void DWOverlayPanels::readyKeptBackingStores() {
  forEachKeptPanel([](ui::Panel& panel) { panel.readyBackingStore(); });
}

void DWOverlayPanels::close() {
  held_ = false;
  if (own_) own_->heldHidden = false;
  for (int token : pressCatches_) platform::events().releasePresses(token);
  pressCatches_.clear();
  if (!grid_ && displays_.empty()) return;
  // A background showing the held display lets go of it as its picture first: else the server
  // paints it again wherever the panels above uncover it, only to take it away next.
  for (DWDisplayPanels& d : displays_)
    if (d.shownHeld && d.background && d.background->isVisible())
      platform::uiServices().setOwnWindowPicture(d.background->windowNumber(), QImage());
  if (grid_) grid_->orderOut();
  for (DWDisplayPanels& d : displays_) {
    if (d.grid) d.grid->orderOut();
    if (d.badge) d.badge->orderOut();
    if (d.background) d.background->orderOut();
  }
  // Nothing of this opening stays in what is kept: no record, window image or display picture; and
  // the next opening's grids start scrolled to their start, as new ones would.
  for (DWCollectionView* grid : grids()) {
    grid->emptyCells();
    if (DWPanelView* view = panelViewOf(grid); view && view->scrollView) {
      view->scrollView->horizontalScrollBar()->setValue(0);
      view->scrollView->verticalScrollBar()->setValue(0);
    }
  }
  for (DWDisplayPanels& d : displays_) {
    if (d.pictureView) d.pictureView->setPicture(QImage(), 0);
    // Its window hidden, the background lets go of the held display (the window system's copy).
    d.shownHeld.reset();
    if (d.grid) keptOtherGrids_[d.screenID] = GridPanel{std::move(d.grid), d.panelView, d.collectionView};
    d.panelView = nullptr;
    d.collectionView = nullptr;
  }
  keptDisplays_ = std::move(displays_);
  displays_.clear();
  keptGrid_ = GridPanel{std::move(grid_), panelView_, collection_};
  keptOwn_ = std::move(own_);
  collection_ = nullptr;
  panelView_ = nullptr;
  shown_ = false;
}

}  // namespace desktop_windows
