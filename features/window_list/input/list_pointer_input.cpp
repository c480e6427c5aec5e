// list_pointer_input.cpp: pointer input over the open list's views: hovering selects the row under
// the pointer, a click switches, a right click (or Control-click) opens the item menu, the scroll
// wheel steps the selection, and the right-button gestures of the rows and of the window's picture
// perform the list's actions, spelt out by the gesture tooltip.
#include <algorithm>
#include <cmath>

#include <QPushButton>
#include <QSlider>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/window_list/input/list_mouse_gestures.h"
#include "features/window_list/panel/list_detail_area.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"
#include "ui/buttons.h"
#include "ui/circular_button.h"
#include "ui/gesture_tooltip_panel.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_view.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/screen_rects.h"
#include "ui/window_image_view.h"

namespace window_list {

namespace {

constexpr double kHoverQuietAfterGesture = 0.2;  // s

// The rows' delegate: everything goes back to the panels and, for gestures, to the controller.
class ListRowPointerDelegate final : public ui::WLCollectionViewDelegate {
 public:
  using Hover = std::function<void(ui::WLCollectionView&, QPointF, double, bool)>;
  using Menu = std::function<void(ui::WLCollectionView&, QPointF)>;
  ListRowPointerDelegate(Hover hover, Menu menu, std::function<void()> execute,
                         std::function<ListPointerHandler*()> handler)
      : hover_(std::move(hover)), menu_(std::move(menu)), execute_(std::move(execute)), handler_(std::move(handler)) {}

  void mouseMovedInWLCollectionView(ui::WLCollectionView& view, QPointF location, double timestamp,
                                    bool dragged) override {
    hover_(view, location, timestamp, dragged);
  }
  void executeWindowList() override { execute_(); }
  void controlMouseDownInWLCollectionView(ui::WLCollectionView& view, QPointF location) override {
    menu_(view, location);
  }
  // With gestures on the menu opens on the release of a right click without a gesture.
  void rightMouseDownInWLCollectionView(ui::WLCollectionView& view, QPointF location) override {
    if (!view.gestures().enableMouseGesture) menu_(view, location);
    else if (ListPointerHandler* h = handler_()) h->closeGestureTooltip();
  }
  void rightMouseUpInWLCollectionView(ui::WLCollectionView& view, QPointF location) override {
    if (view.gestures().enableMouseGesture) menu_(view, location);
  }
  void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) override {
    if (ListPointerHandler* h = handler_()) h->appendedMouseGesture(gesture, state);
  }
  void performMouseGesture(const QString& gesture, double timestamp) override {
    if (ListPointerHandler* h = handler_()) h->performMouseGesture(gesture, timestamp);
  }
  void performMouseGesture2(const QString& gesture) override {
    if (ListPointerHandler* h = handler_()) h->performMouseGesture2(gesture);
  }
  bool scrollWheelMouseGestureEvent(bool rightAlone, const ui::GestureScrollEvent& event) override {
    ListPointerHandler* h = handler_();
    return h ? h->scrollWheelMouseGesture(rightAlone, listScrollEvent(event)) : true;
  }

  static ListScrollEvent listScrollEvent(const ui::GestureScrollEvent& g) {
    ListScrollEvent e;
    e.deltaY = g.deltaY, e.deltaX = g.deltaX, e.precise = g.precise, e.timestamp = g.timestamp;
    using M = ui::GestureScrollEvent::Momentum;
    e.momentum = g.momentum == M::None    ? ListScrollEvent::Momentum::None
                 : g.momentum == M::Began ? ListScrollEvent::Momentum::Began
                                          : ListScrollEvent::Momentum::Other;
    return e;
  }

 private:
  Hover hover_;
  Menu menu_;
  std::function<void()> execute_;
  std::function<ListPointerHandler*()> handler_;
};

// The background panels' pointer: a click collapses the preview when nothing is selected and
// switches otherwise, a right click collapses it, gestures are the list's.
class ListBackgroundPointerDelegate final : public ui::WLBackgroundViewDelegate {
 public:
  ListBackgroundPointerDelegate(std::function<void(bool right)> click, std::function<ListPointerHandler*()> handler)
      : click_(std::move(click)), handler_(std::move(handler)) {}
  void mouseUpInWLBackgroundView(ui::WLBackgroundView&) override { click_(false); }
  void rightMouseDownInWLBackgroundView(ui::WLBackgroundView& view) override {
    if (ListPointerHandler* h = handler_(); h && view.gestures().enableMouseGesture) h->closeGestureTooltip();
  }
  void rightMouseUpInWLBackgroundView(ui::WLBackgroundView&) override { click_(true); }
  void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) override {
    if (ListPointerHandler* h = handler_()) h->appendedMouseGesture(gesture, state);
  }
  void performMouseGesture(const QString& gesture, double timestamp) override {
    if (ListPointerHandler* h = handler_()) h->performMouseGesture(gesture, timestamp);
  }
  void performMouseGesture2(const QString& gesture) override {
    if (ListPointerHandler* h = handler_()) h->performMouseGesture2(gesture);
  }
  bool scrollWheelMouseGestureEvent(bool rightAlone, const ui::GestureScrollEvent& event) override {
    ListPointerHandler* h = handler_();
    return h ? h->scrollWheelMouseGesture(rightAlone, ListRowPointerDelegate::listScrollEvent(event)) : true;
  }

 private:
  std::function<void(bool)> click_;
  std::function<ListPointerHandler*()> handler_;
};

// The detail area's buttons: everything goes to the controller, but for the expand button's left
// click (the panels' own preview) and the screenshot's lock.
class ListDetailButtonsDelegate final : public ui::MyButtonDelegate, public ui::WLRoundButtonDelegate {
 public:
  using Input = std::function<void(QObject*, DetailButtonInput)>;
  explicit ListDetailButtonsDelegate(Input input) : input_(std::move(input)) {}
  void rightMouseClickInMyButton(ui::MyButton& b, const QMouseEvent&, bool periodic) override {
    if (!periodic) input_(&b, DetailButtonInput::RightClick);
  }
  void holdingLeftMouseClickInMyButton(ui::MyButton& b, const QMouseEvent&) override {
    input_(&b, DetailButtonInput::Hold);
  }
  void mouseDownActionInMyButton(ui::MyButton& b, const QMouseEvent&) override {
    input_(&b, DetailButtonInput::MouseDown);
  }
  void rightMouseClickInWLRoundButton(ui::WLRoundButton& b, const QMouseEvent&) override {
    input_(&b, DetailButtonInput::RightClick);
  }

 private:
  Input input_;
};

}  // namespace

// ---- the panels' side

void ListPanels::connectDetailButtons() {
  ui::WLPanelView& v = *view_;
  const std::pair<QObject*, DetailButton> buttons[] = {{v.windowListCloseButton, DetailButton::Close},
                                                       {v.windowListMinimizeButton, DetailButton::Minimize},
                                                       {v.windowListExpandButton, DetailButton::Expand},
                                                       {v.windowListOrderUpButton, DetailButton::OrderUp},
                                                       {v.windowListOrderDownButton, DetailButton::OrderDown},
                                                       {v.windowListMoveLeftSpaceButton, DetailButton::MoveLeftSpace},
                                                       {v.windowListMoveRightSpaceButton, DetailButton::MoveRightSpace},
                                                       {v.windowListMoveSpacesButton, DetailButton::MoveSpaces},
                                                       {v.windowListWindowAppIconButton, DetailButton::AppIcon}};
  std::vector<std::pair<QObject*, DetailButton>> known(std::begin(buttons), std::end(buttons));
  const auto which = [known](QObject* o) -> std::optional<DetailButton> {
    for (const auto& [object, button] : known)
      if (object == o) return button;
    return std::nullopt;
  };
  auto delegate = std::make_shared<ListDetailButtonsDelegate>([this, which](QObject* o, DetailButtonInput input) {
    const std::optional<DetailButton> b = which(o);
    if (!b || !pointer_) return;
    if (*b == DetailButton::Expand && input == DetailButtonInput::RightClick) {
      // The screenshot: not while the preview moves, and once per 0.1 s.
      ui::WLRoundButton* expand = view_->windowListExpandButton;
      if (!expand->rightMouseClickEnable() || (preview_ && preview_->running())) return;
      expand->setRightMouseClickEnable(false);
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(0.1, [this, alive] {
        if (alive.expired()) return;
        ui::WLRoundButton* e = view_->windowListExpandButton;
        e->setRightMouseClickEnable(e->isButtonEnabled() && detail_->rightClickSwitches().expand);
      });
    }
    pointer_->detailButtonInput(*b, input);
  });
  detailButtons_ = delegate;
  for (ui::WLRoundButton* b : {v.windowListCloseButton, v.windowListMinimizeButton, v.windowListExpandButton})
    b->setDelegate(delegate.get());
  for (QPushButton* b :
       {v.windowListOrderUpButton, v.windowListOrderDownButton, v.windowListMoveLeftSpaceButton,
        v.windowListMoveRightSpaceButton, v.windowListMoveSpacesButton, v.windowListWindowAppIconButton}) {
    if (auto* my = qobject_cast<ui::MyButton*>(b)) my->setDelegate(delegate);
    if (b == v.windowListMoveSpacesButton || b == v.windowListWindowAppIconButton) continue;
    // The order and space-move buttons repeat while held: first after 0.5 s, then every 0.1 s.
    auto* my = qobject_cast<ui::MyButton*>(b);
    if (my) {
      my->setAutoRepeat(true);
      my->setPeriodicDelay(0.5, 0.1);
    }
    QObject::connect(b, &QAbstractButton::clicked, panel_.get(), [this, b, my, which] {
      const auto button = which(b);
      if (!button || !pointer_) return;
      // A repetition comes while the button is still down; the first one counts as a click (it
      // may wrap round the list's ends), the later ones and the release that ends them do not.
      DetailButtonInput input = DetailButtonInput::Click;
      if (my && my->isDown()) {
        if (my->runningPeriodicEvent()) input = DetailButtonInput::Repeat;
        else my->setRunningPeriodicEvent(true);
      } else if (my && my->runningPeriodicEvent()) {
        my->setRunningPeriodicEvent(false);
        input = DetailButtonInput::Repeat;
      }
      pointer_->detailButtonInput(*button, input);
    });
  }
  for (ui::WLRoundButton* b : {v.windowListCloseButton, v.windowListMinimizeButton})
    QObject::connect(b, &QAbstractButton::clicked, panel_.get(), [this, b, which] {
      if (const auto button = which(b); button && pointer_)
        pointer_->detailButtonInput(*button, DetailButtonInput::Click);
    });
}

void ListPanels::makeExpandedPreview() {
  if (preview_) return;
  backgroundDelegate_ = std::make_unique<ListBackgroundPointerDelegate>(
      [this](bool right) {
        if (right) {
          preview_->windowListExpandWindowImage({true});
          return;
        }
        if (!preview_->closing() && preview_->previewVisible() && !model_.hasSelection())
          preview_->windowListExpandWindowImage({true});
        else if (switch_) switch_();
      },
      [this] { return pointer_; });
  ListExpandedPreview::Host host;
  host.source = [this]() -> std::optional<ExpandSource> {
    const WindowListWindowRecord* r = selectedRecord();
    if (!r) return std::nullopt;
    ExpandSource src;
    src.image = r->image.isNull() ? detailImage() : r->image;
    src.noImage = r->noImage;
    src.fullscreen = r->fullscreen;
    src.windowFrame = MyMethod::convertRectFlipped(r->rect);
    const ui::WLWindowImageView& iv = *view_->windowListWindowImageView;
    const QRectF f = iv.imageFrame();  // y up in the image view
    const QPoint topLeft = iv.mapToGlobal(QPoint(ui::toPixel(f.x()), ui::toPixel(iv.height() - f.bottom())));
    src.listImage = ui::screenRectFromQt(QRectF(QPointF(topLeft), f.size()));
    return src;
  };
  host.listOpen = [this] { return coreModel_.runningOpenWindowList.load() && panel_->isVisible(); };
  host.listLevel = [this] { return panel_->level(); };
  host.setRowTracking = [this](bool on) { collection_->setTrackingFlag(on); };
  host.showListImage = [this](bool show) { view_->windowListWindowImageView->showHideWindowImage(show); };
  host.displayFrames = [] {
    std::vector<platform::Rect> frames;
    for (const platform::ScreenInfo& s : platform::screens().screens())
      frames.push_back(MyMethod::convertRectFlipped(s.frame));
    return frames;
  };
  host.backgroundDelegate = backgroundDelegate_.get();
  host.setUpBackground = [this](ui::WLBackgroundView& b) {
    const ui::MouseGestureRecognizer& g = view_->windowListWindowImageView->gestures();
    b.gestures().enableMouseGesture = g.enableMouseGesture;
    b.gestures().enableMouseGestureScroll = g.enableMouseGestureScroll;
    b.gestures().scrollThreshold = g.scrollThreshold;
    b.gestures().preciseScrollThreshold = g.preciseScrollThreshold;
  };
  preview_ = std::make_unique<ListExpandedPreview>(std::move(host));
  if (ui::WLRoundButton* expand = view_->windowListExpandButton)
    QObject::connect(expand, &QAbstractButton::clicked, [this] { expandWindowImage(false); });
}

void ListPanels::logPointerTargets() const {
  if (!lcWindowList().isDebugEnabled()) return;
  // Where the pointer finds each row and the expand button (screen points, top left), for reports
  // and the end-to-end tests.
  const QWidget* viewport = collection_->viewport();
  for (std::size_t i = 0; i < model_.items.size(); ++i) {
    const WindowListItem& item = model_.items[i];
    if (!item.indexPath) continue;
    const auto e = collection_->layout().item(item.indexPath->section, item.indexPath->item);
    if (!e) continue;
    const QPointF centre = e->frame.center() - QPointF(0, collection_->visibleRect().top());
    const QPoint at = viewport->mapToGlobal(centre.toPoint());
    qCDebug(lcWindowList).nospace() << "row " << i << " \"" << qUtf8Printable(item.itemTitle) << "\" at " << at.x()
                                    << " " << at.y();
  }
  const std::pair<const QWidget*, const char*> buttons[] = {{view_->windowListOrderUpButton, "order up"},
                                                            {view_->windowListOrderDownButton, "order down"},
                                                            {view_->windowListMoveLeftSpaceButton, "move left space"},
                                                            {view_->windowListMoveRightSpaceButton, "move right space"},
                                                            {view_->windowListMoveSpacesButton, "move spaces"}};
  for (const auto& [button, name] : buttons)
    if (button && button->isVisible()) {
      const QPoint at = button->mapToGlobal(button->rect().center());
      qCDebug(lcWindowList).nospace() << name << " button at " << at.x() << " " << at.y();
    }
  if (const ui::WLRoundButton* expand = view_->windowListExpandButton) {
    const QPoint at = expand->mapToGlobal(expand->rect().center());
    qCDebug(lcWindowList).nospace() << "expand button at " << at.x() << " " << at.y();
  }
}

void ListPanels::expandWindowImage(bool closeOnly) {
  makeExpandedPreview();
  preview_->windowListExpandWindowImage({closeOnly});
}

bool ListPanels::previewShown() const { return preview_ && preview_->previewVisible() && !preview_->closing(); }

bool ListPanels::previewBackgroundPanel(std::uint32_t windowNumber) const {
  return preview_ && preview_->ownsBackgroundPanel(windowNumber);
}

bool ListPanels::windowListPreviewClose(const PreviewHandOver& handOver) {
  makeExpandedPreview();
  PreviewHandOver h = handOver;
  if (h.listedPicture.isNull())
    if (const WindowListWindowRecord* r = selectedRecord(); r && r->number == h.number)
      h.listedPicture = r->image.isNull() ? detailImage() : r->image;
  return preview_->windowListPreviewClose(h);
}

WindowListPanels::PanelPart ListPanels::panelPartAt(const platform::Event& e) const {
  if (!panel_->isVisible() || e.windowNumber == 0 || e.windowNumber != listPanelNumber()) return PanelPart::Outside;
  // The event's place in the window has its origin at the bottom left.
  const QPoint p(ui::toPixelFloor(e.locationInWindow.x), ui::toPixelFloor(panel_->height() - e.locationInWindow.y));
  const auto inside = [this, &p](const QWidget* w) {
    return w && w->isVisible() && QRect(w->mapTo(panel_.get(), QPoint(0, 0)), w->size()).contains(p);
  };
  const ui::WLWindowImageView* image = view_->windowListWindowImageView;
  if (inside(image)) return PanelPart::WindowImage;
  if (inside(collection_)) return PanelPart::Rows;
  if (inside(view_->windowListControlSlider)) return PanelPart::Slider;
  // Below the divider of the per-window controls: the controls and the slider row are theirs.
  if (const QWidget* line = view_->windowListControlHorizontalLine; line && line->isVisible()) {
    if (p.y() >= line->mapTo(panel_.get(), QPoint(0, 0)).y()) {
      for (const QWidget* b : view_->windowListControlButtons)
        if (inside(b)) return PanelPart::Control;
      const QWidget* left = view_->windowListControlSliderLeftButton;
      const QWidget* right = view_->windowListControlSliderRightButton;
      const QWidget* slider = view_->windowListControlSlider;
      if (left && right && slider && slider->isVisible()) {
        const QPoint l = left->mapTo(panel_.get(), QPoint(0, 0)), r = right->mapTo(panel_.get(), QPoint(0, 0));
        const QPoint s = slider->mapTo(panel_.get(), QPoint(0, 0));
        if (QRect(QPoint(l.x(), s.y()), QPoint(r.x() + right->width(), s.y() + slider->height())).contains(p))
          return PanelPart::Control;
      }
      return PanelPart::ControlsArea;
    }
  }
  // The strip under the picture, as wide as it, down to the panel's bottom edge.
  if (image && image->isVisible()) {
    const QRect f(image->mapTo(panel_.get(), QPoint(0, 0)), image->size());
    if (p.x() >= f.left() && p.x() <= f.right() + 1 && p.y() > f.bottom() && p.y() <= panel_->height())
      return PanelPart::BelowImage;
  }
  return PanelPart::Rest;
}

void ListPanels::magnifySelectedPicture(bool magnify) {
  if (view_ && view_->windowListWindowImageView) view_->windowListWindowImageView->magnifyWindowImage(magnify);
}

void ListPanels::refreshSelectedPicture(bool refreshDetail) {
  const WindowListItem* item = model_.hasSelection() ? &model_.items[model_.selection] : nullptr;
  if (item && item->dict && item->dict->number >= 1) {
    // The picture the click below the image takes goes into a shown preview too; the controls
    // area's click refreshes the detail area instead.
    std::function<void(const WindowListWindowRecord&)> taken;
    if (!refreshDetail)
      taken = [this](const WindowListWindowRecord& record) {
        if (preview_ && selectedRecord() == &record) preview_->showFreshPicture();
      };
    detail_->refreshWindowListImageAndTitle(*item->dict, std::move(taken));
  }
  if (refreshDetail) detail_->selectionDidChange();
}

void ListPanels::showCapturedPicture(const QImage& image, const platform::Rect& frame) {
  if (image.isNull() || !model_.hasSelection()) return;
  WindowListItem& item = model_.items[model_.selection];
  if (!item.dict) return;
  const ui::WLWindowImageView& view = *view_->windowListWindowImageView;
  const QImage thumbnail = platform::rectIsEmpty(frame)
                               ? QImage()
                               : ui::makeWindowImageThumbnail(image, QSizeF(frame.size.width, frame.size.height),
                                                              view.maximumSize, view.screenResolution);
  const int renewed = detail_->applyRefresh(*item.dict, std::nullopt, image, thumbnail, frame, false);
  if ((renewed & ListDetailArea::kRefreshedImage) && preview_ && !preview_->running()) preview_->showFreshPicture();
}

void ListPanels::previewKey(bool repeat) {
  makeExpandedPreview();
  // A repeat only opens, and not while a move runs.
  if (repeat && (preview_->running() || preview_->previewVisible())) return;
  preview_->windowListExpandWindowImage({false, true});
}

void ListPanels::previewKeyUp() {
  if (preview_) preview_->previewKeyUp();
}

void ListPanels::stopPreviewHandOver() {
  if (preview_) preview_->stopHandOver();
}

bool ListPanels::expandButtonEnabled() const {
  const ui::WLRoundButton* expand = view_->windowListExpandButton;
  return expand && expand->isButtonEnabled();
}

void ListPanels::makeRowDelegate() {
  rowMenus_ = std::make_unique<ListRowPointerDelegate>([this](ui::WLCollectionView& view, QPointF location, double t,
                                                              bool dragged) { hoverAt(view, location, t, dragged); },
                                                       [this](ui::WLCollectionView& view, QPointF location) {
                                                         if (const auto path = view.indexPathForPoint(location))
                                                           if (const WindowListItem* item = source_->itemAt(*path))
                                                             for (std::size_t i = 0; i < model_.items.size(); ++i)
                                                               if (&model_.items[i] == item && i != model_.selection)
                                                                 selectItem(i);
                                                         if (itemMenu_) itemMenu_();
                                                       },
                                                       [this] {
                                                         if (switch_) switch_();
                                                       },
                                                       [this] { return pointer_; });
  collection_->setMyDelegate(rowMenus_.get());
}

void ListPanels::setPointerHandler(ListPointerHandler* handler) {
  pointer_ = handler;
  if (!detailButtons_) connectDetailButtons();
  makeRowDelegate();
  makeExpandedPreview();
}

void ListPanels::hoverAt(ui::WLCollectionView& view, QPointF location, double timestamp, bool dragged) {
  if (!coreModel_.runningOpenWindowList.load() || coreModel_.runningShowPopupContextMenu.load() ||
      coreModel_.runningMouseMove.load())
    return;
  if (pointer_ && !pointer_->hoverMaySelect(timestamp)) return;
  const auto path = view.indexPathForPoint(location);
  if (!path) {
    view.mouseMovedChangeSelectionIndexPath.reset();
    return;
  }
  // Still over the row it selected: the keys may have moved the selection meanwhile.
  if (!dragged && view.mouseMovedChangeSelectionIndexPath == path) return;
  if (const WindowListItem* item = source_->itemAt(*path))
    for (std::size_t i = 0; i < model_.items.size(); ++i)
      if (&model_.items[i] == item && i != model_.selection) selectItem(i);
  view.mouseMovedChangeSelectionIndexPath = path;
}

void ListPanels::appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) {
  if (pointer_) pointer_->appendedMouseGesture(gesture, state);
}

void ListPanels::performMouseGesture(const QString& gesture, double timestamp) {
  if (pointer_) pointer_->performMouseGesture(gesture, timestamp);
}

void ListPanels::performMouseGesture2(const QString& gesture) {
  if (pointer_) pointer_->performMouseGesture2(gesture);
}

bool ListPanels::scrollWheelMouseGestureEvent(bool rightAlone, const ui::GestureScrollEvent& event) {
  return pointer_ ? pointer_->scrollWheelMouseGesture(rightAlone, ListRowPointerDelegate::listScrollEvent(event))
                  : true;
}

// ---- the controller's side

void WindowListController::detailButtonInput(DetailButton button, DetailButtonInput input) {
  if (!model_.runningOpenWindowList.load()) return;
  using B = DetailButton;
  const bool right = input == DetailButtonInput::RightClick;
  switch (input) {
    case DetailButtonInput::Click:
    case DetailButtonInput::RightClick:
      switch (button) {
        case B::Close: right ? windowListQuitApplication() : windowListCloseWindow(); return;
        case B::Minimize: right ? windowListHideApplication() : windowListMinimizeWindow(); return;
        case B::Expand:
          if (right) windowListScreenShot();
          return;
        case B::OrderUp: windowListOrderUpDown(FixedOrderMove{right ? -100 : -1, right, false}, false); return;
        case B::OrderDown: windowListOrderUpDown(FixedOrderMove{right ? 100 : 1, right, false}, false); return;
        case B::MoveLeftSpace: windowListMoveToLeftRightSpace(false, right, false); return;
        case B::MoveRightSpace: windowListMoveToLeftRightSpace(true, right, false); return;
        case B::MoveSpaces:
          if (right) windowListMoveToSpace(std::nullopt, true);
          return;
        case B::AppIcon: return;
      }
      return;
    case DetailButtonInput::Repeat:
      switch (button) {
        case B::OrderUp: windowListOrderUpDown(FixedOrderMove{-1, false, true}, false); return;
        case B::OrderDown: windowListOrderUpDown(FixedOrderMove{1, false, true}, false); return;
        case B::MoveLeftSpace: windowListMoveToLeftRightSpace(false, false, true); return;
        case B::MoveRightSpace: windowListMoveToLeftRightSpace(true, false, true); return;
        default: return;
      }
    case DetailButtonInput::Hold:
      if (button == B::MoveSpaces) windowListMoveToSpace(std::nullopt, false);
      return;
    case DetailButtonInput::MouseDown:
      if (button == B::MoveSpaces) showWindowListMoveSpacesMenu(false);
      else if (button == B::AppIcon) showApplicationMenuBarPopup();
      return;
  }
}

void WindowListController::showApplicationMenuBarPopup() {
  const WindowListWindowRecord* record = selectedListRecord();
  MenuBarPopupHooks* popup = controlHooks_.menuBarPopup;
  if (!record || record->pid <= 0 || !popup) return;
  // The menu opens where the icon was pressed, on the list panel's display.
  app::MenuBarPopupRequest request;
  request.pid = record->pid;
  request.location = platform::events().mouseLocation();
  request.location.x -= 1;
  request.location.y -= 5;
  if (core::OwnWindow* panel = panels_->listPanel()) {
    const platform::Rect frame = panel->frame();
    for (const platform::ScreenInfo& s : platform::screens().screens()) {
      if (platform::rectIntersectsRect(s.frame, frame)) {
        request.screenRect = s.frame;
        request.visibleScreenRect = s.visibleFrame;
        break;
      }
    }
  }
  popup->showMenuBarPopupRequest(request);
}

bool WindowListController::hoverMaySelect(double t) const {
  return !(t >= mouseGestureTimestamp_ && t - mouseGestureTimestamp_ < kHoverQuietAfterGesture);
}

bool WindowListController::windowListScrollWheel(const ListScrollEvent& event, bool category) {
  if (!model_.runningOpenWindowList.load()) return false;
  ListModel& list = shownListModel();
  ListScrollSettings s;
  if (event.precise) {
    s = {prefs_.TagHorizontalPreciseScroll(),  prefs_.PreciseScrollThresholdValue(),
         prefs_.FlagPreciseScrollConversion(), prefs_.PreciseScrollConversionValue(),
         prefs_.FlagPreciseScrollInvert(),     prefs_.FlagHorizontalPreciseScrollInvert()};
  } else {
    s = {prefs_.TagHorizontalScroll(),   prefs_.ScrollThresholdValue(), prefs_.FlagScrollConversion(),
         prefs_.ScrollConversionValue(), prefs_.FlagScrollInvert(),     prefs_.FlagHorizontalScrollInvert()};
  }
  std::vector<std::optional<IndexPath>> paths;
  if (list.sections)
    for (const WindowListItem& item : list.items) paths.push_back(item.indexPath);
  // Input events and button presses are stamped on the runtime's clock.
  ListScrollEvent e = event;
  e.timestamp = platform::runtime().uptime();
  const ListScrollOutcome out = listScrollWheel(scroll_, e, s, category, list.items.size(), list.selection,
                                                list.sections ? &paths : nullptr, model_.mouseDownUpTimestamp.load());
  if (out.select) {
    list.selection = *out.select;
    if (&list == &listModel_) listHooks_->selectionDidChange();
    else panels_->showSelection();
  } else if (out.scrollOnly) {
    panels_->showSelection();
  }
  return out.used;
}

bool WindowListController::scrollWheelMouseGesture(bool rightAlone, const ListScrollEvent& event) {
  if (!rightAlone) return windowListScrollWheel(event, false);
  if (prefs_.TagWindowListLocalMouseGestureScroll() == 2) return windowListScrollWheel(event, true);
  // The per-window slider is not there yet: the scroll is swallowed, as over a disabled slider.
  return true;
}

GestureTitleFacts WindowListController::gestureTitleFacts() {
  GestureTitleFacts f;
  auto segmentOf = [this](FilterKind kind) {
    const std::vector<std::int64_t> tags = panels_->filterControlTags(kind);
    const std::int64_t selected = panels_->selectedFilterControlTag(kind);
    const auto at = std::find(tags.begin(), tags.end(), selected);
    return at == tags.end() ? -1 : static_cast<std::int32_t>(at - tags.begin());
  };
  f.previewShown = panels_->previewShown();
  f.spaceSegment = segmentOf(FilterKind::Space);
  f.appSegment = segmentOf(FilterKind::Application);
  std::int32_t order = 0;
  panels_->changeConditions([&](ListConditions& c) {
    f.minimizedSegment = c.minimizedIndex;
    f.hiddenSegment = c.hiddenIndex;
    order = c.order;
    return ListTrigger::Nothing;
  });
  if (const WindowListWindowRecord* r = selectedListRecord()) {
    f.hasRecord = true;
    f.spaceIndex = r->spaceIndex;
    f.spacePID = r->spacePID;
    f.owner = QString::fromStdString(r->owner);
  }
  const std::int32_t order1 = prefs_.TagWindowListLocalMouseGestureOrder1();
  f.toggledOrderTitle = windowListOrderTitle(order == order1 ? prefs_.TagWindowListLocalMouseGestureOrder2() : order1);
  const std::int32_t scroll = prefs_.TagWindowListLocalMouseGestureScroll();
  f.scrollSections = !(scroll == 2 && !shownListModel().sections);
  f.scrollTitle = mouseGestureScrollTitle(scroll);
  return f;
}

void WindowListController::appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) {
  if (!model_.runningOpenWindowList.load() || !prefs_.FlagWindowListLocalMouseGestureShowTooltip()) return;
  const std::optional<QString> text = mouseGestureTooltip(gesture, state, gestureTitleFacts());
  if (!text) return;
  const core::OwnWindow* panel = panels_->listPanel();
  if (!panel) return;
  if (!gestureTooltip_) gestureTooltip_ = std::make_unique<ui::MGTooltipPanel>(panel->level() + 1);
  // The list's light and dark looks carry over; with the system's look and the list's own darkest
  // one (its panel then has no appearance of its own) the tooltip follows the system.
  gestureTooltip_->setAppearance(appearanceTag_ == 2   ? core::OwnWindowAppearance::Light
                                 : appearanceTag_ == 3 ? core::OwnWindowAppearance::Dark
                                                       : core::OwnWindowAppearance::System);
  gestureTooltip_->setMouseGestureString(*text, panel->frame(), state >= ui::MouseGestureState::Performed);
}

void WindowListController::closeGestureTooltip() {
  if (!gestureTooltip_) return;
  gestureTooltip_->reset();
  gestureTooltip_->orderOut();
}

void WindowListController::changeStateFilter(bool hidden, bool alternative) {
  panels_->changeConditions([&](ListConditions& c) {
    std::int32_t& index = hidden ? c.hiddenIndex : c.minimizedIndex;
    index = toggledStateSegment(index, alternative);
    return hidden ? ListTrigger::HiddenControl : ListTrigger::MinimizedControl;
  });
}

void WindowListController::performMouseGesture(const QString& gesture, double timestamp) {
  if (!model_.runningOpenWindowList.load()) return;
  mouseGestureTimestamp_ = timestamp;
  const core::OwnWindow* panel = panels_->listPanel();
  const WindowListWindowRecord* record = selectedListRecord();
  std::weak_ptr<int> alive = alive_;
  switch (releaseGesture(gesture)) {
    case ListGesture::None: break;
    case ListGesture::ExpandPreview:
      if (panels_->expandButtonEnabled()) panels_->expandWindowImage(false);
      break;
    case ListGesture::CollapseOrClose:
      if (panels_->previewShown()) panels_->expandWindowImage(false);
      else if (panel && panel->isVisible()) closeWindowList();
      break;
    case ListGesture::SpaceFilter: panels_->toggleFilterSegment(false); break;
    case ListGesture::AppFilter: panels_->toggleFilterSegment(true); break;
    case ListGesture::MoveSpacesMenu:
      platform::runtime().async([this, alive] {
        if (!alive.expired() && model_.runningOpenWindowList.load()) showWindowListMoveSpacesMenu(false);
      });
      break;
    case ListGesture::MinimizedFilter: changeStateFilter(false, false); break;
    case ListGesture::HiddenFilter: changeStateFilter(true, false); break;
    case ListGesture::SelectedSpace: {
      const std::int64_t tag = !record                   ? 0
                               : record->spaceIndex >= 1 ? record->spaceIndex
                               : record->spacePID >= 1   ? -2
                                                         : 0;
      if (!record || !panels_->selectFilterControlTag(FilterKind::Space, tag)) platform::uiServices().beep();
      break;
    }
    case ListGesture::SelectedApp: {
      bool ok = record != nullptr;
      if (ok) {
        const auto active = model_.activeApp.get();
        const std::int64_t tag = active && active->pid == record->pid ? -1 : record->pid;
        ok = panels_->selectFilterControlTag(FilterKind::Application, tag);
      }
      if (!ok) platform::uiServices().beep();
      break;
    }
    case ListGesture::MoveLeftSpace: windowListMoveToLeftRightSpace(false, false, false); break;
    case ListGesture::MoveRightSpace: windowListMoveToLeftRightSpace(true, false, false); break;
    case ListGesture::ToggleOrder: {
      const std::int32_t order1 = prefs_.TagWindowListLocalMouseGestureOrder1();
      const std::int32_t order2 = prefs_.TagWindowListLocalMouseGestureOrder2();
      panels_->changeConditions([&](ListConditions& c) {
        c.order = c.order == order1 ? order2 : order1;
        return ListTrigger::OrderPopUp;
      });
      break;
    }
    case ListGesture::RestoreDefault: restoreWindowListConditionDefault(true); break;
    case ListGesture::ControlButton1: pushWindowListControlButton(1, true); break;
    case ListGesture::ControlButton2: pushWindowListControlButton(2, true); break;
    case ListGesture::ControlButton3: pushWindowListControlButton(3, true); break;
    case ListGesture::MenuBarPopup:
      // The menu-bar tools take the selected window's application while the list shows.
      if (MenuBarPopupHooks* popup = controlHooks_.menuBarPopup) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([popup, alive] {
          if (!alive.expired()) popup->showMenuBarPopupAtPointer();
        });
      }
      break;
  }
}

void WindowListController::performMouseGesture2(const QString& gesture) {
  if (!model_.runningOpenWindowList.load()) return;
  switch (leftPressGesture(gesture)) {
    case ListGesture2::None: break;
    case ListGesture2::MoveToActiveSpace: windowListMoveToSpace(std::nullopt, true); break;
    case ListGesture2::MinimizedFilter: changeStateFilter(false, true); break;
    case ListGesture2::HiddenFilter: changeStateFilter(true, true); break;
    case ListGesture2::MoveLeftEdgeSpace: windowListMoveToLeftRightSpace(false, true, false); break;
    case ListGesture2::MoveRightEdgeSpace: windowListMoveToLeftRightSpace(true, true, false); break;
    case ListGesture2::FavoriteWindow: selectWindowListFavoriteWindow(); break;
    case ListGesture2::ControlButton1Right: rightMousePushWindowListControlButton(1, true); break;
    case ListGesture2::ControlButton2Right: rightMousePushWindowListControlButton(2, true); break;
    case ListGesture2::ControlButton3Right:
      rightMousePushWindowListControlButton(3, true);
      break;
      qCDebug(lcWindowList) << "the alternative gesture" << gesture << "has nothing to do yet";
      break;
  }
}

}  // namespace window_list
