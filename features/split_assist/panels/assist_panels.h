// assist_panels.h: the on-screen part of the open split assist: the list panel (the candidates'
// thumbnails in one row or column, the keyboard's while the assist is open), the icon panel (the
// placed window's application icon), the toolbar panel (one button per opposite choice of the
// free area) and the opposite-side panel, which previews the selected candidate in the free area.
// The controller computes the frames (assist_layout.h) and fills the views; the panels are kept,
// hidden, between openings. Main thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;
namespace ui {
class MyPanel6;
class SnapPreviewView;
}  // namespace ui
namespace platform {
class Timer;
}
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/own_window.h"
#include "features/split_assist/panels/assist_buttons.h"
#include "features/split_assist/panels/assist_layout.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace split_assist {

// One thumbnail of the list.
struct AssistListItem {
  QImage image;
  QString title;
  Size size;            // the thumbnail's size inside the image box; empty: the whole box
  bool dimmed = false;  // minimised, hidden or on another display
};

// The list panel's content: the thumbnails laid out along the list, the selected one marked.
class WOAssistPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WOAssistPanelView(QWidget* parent);
  // A new list of another length ends a removal under way.
  void setItems(std::vector<AssistListItem> items) {
    if (items.size() != items_.size()) stopRemoval();
    items_ = std::move(items);
  }
  // The list without the thumbnail at `index`, `items` being what is left: over `duration` that
  // thumbnail fades where it stood while the ones after it close up; `done` once they have.
  void removeItemAnimated(int index, std::vector<AssistListItem> items, double duration, std::function<void()> done);
  bool removalAnimating() const { return removalTimer_ != nullptr; }
  // The list's geometry: the layout type, the spacing, the scroll view in the panel (flipped), the
  // item metrics and the larger side of the screen, which paces the edge buttons' glides.
  void setListGeometry(int layoutType, double spacing, const Rect& scroll, const AssistItemMetrics& metrics,
                       double screenExtent);
  void setCornerMask(std::uint32_t corners, double radius);
  std::uint32_t rectCorner() const { return corners_; }
  double cornerRadius() const { return radius_; }
  int selection() const { return selection_; }
  // Selects `index` (out of range: none) and scrolls it into view: centred, or for a step of
  // `nextIndex` looking ahead (assistScrollOffsetForItem).
  void setSelection(int index, bool center = true, int nextIndex = 0);
  // Selects `index` and leaves the strip where it is.
  void setSelectionInPlace(int index) {
    selection_ = index >= 0 && index < count() ? index : -1;
    update();
  }
  // The same, the strip gliding there: 0.25 to 0.5 s by the distance against `screenExtent`
  // (the larger side of the screen), easing in and out.
  void setSelectionAnimated(int index, bool center, int nextIndex, double screenExtent);
  bool scrollAnimating() const { return scrollTimer_ != nullptr; }
  // How long a glide over `distance` points takes on a screen of that larger side.
  static double assistScrollDuration(double distance, double screenExtent);
  // The strip along the list's axis, for the scroll rules.
  AssistStrip strip() const;
  // The scroll-edge buttons of a strip that scrolls (flipped view coordinates; empty otherwise)
  // and whether they show an arrow.
  QRectF leadingEdgeRect() const;
  QRectF trailingEdgeRect() const;
  AssistEdgeArrows edgeArrows() const { return assistEdgeArrows(strip(), scrollOffset_); }
  // An edge button's press: the strip glides to bring the item beyond that edge into view (from
  // where a glide under way was heading).
  void scrollFromEdge(bool leading);
  void setEdgeType(int edgeType, double scaleFactor) {
    edgeType_ = edgeType;
    scaleFactor_ = scaleFactor;
  }
  int count() const { return static_cast<int>(items_.size()); }
  // An item's frame in the view (flipped), after scrolling.
  QRectF itemFrame(int index) const;
  // Where it is drawn: the same, but for the ones still closing up after a removal.
  QRectF shownItemFrame(int index) const;
  // The selected thumbnail's image box relative to the panel's bottom-left corner, y up.
  Rect selectedItemRect() const;
  double scrollOffset() const { return scrollOffset_; }
  // The thumbnail under `at` (flipped view coordinates), -1 for none.
  int itemAt(QPointF at) const;
  // The pointer over the list (flipped view coordinates): a left press (`onButton`: on a
  // scroll-edge button, which scrolls the strip itself), its release, and moves with the buttons
  // held (a point off the view when the pointer left it).
  struct PointerHandlers {
    std::function<void(QPointF at, bool onButton)> leftDown;
    std::function<void()> leftUp;
    std::function<void(QPointF at, bool left, bool right)> moved;
    std::function<void()> scrolled;  // the strip scrolled by itself (wheel, edge button)
    // True while the panels glide to another area: the strip then stays where it is.
    std::function<bool()> scrollHeld;
  };
  void setPointerHandlers(PointerHandlers handlers) { pointer_ = std::move(handlers); }
  // The armed thumbnail is drawn a little larger; -1 none.
  void setMagnified(int index) {
    magnified_ = index;
    update();
  }
  int magnified() const { return magnified_; }
  // After a snap to a screen edge: a one-point line along the list's side away from that edge
  // (`edge` 1-4, 0 none), centred in the blank `insets` leave there.
  void setSnapSeparator(int edge, const AssistInsets& insets) {
    snapEdge_ = edge;
    insets_ = insets;
    update();
  }
  // The line in flipped view coordinates; empty without one.
  QRectF separatorRect() const;
  // How often the view has painted (the benchmark waits for the first paint of an opening).
  std::uint64_t paintCount() const { return paintCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  double maxScroll() const;
  void paintEdgeButtons(QPainter& p);
  std::vector<AssistListItem> items_;
  int layoutType_ = 0;
  double spacing_ = 0;
  Rect scroll_;
  AssistItemMetrics metrics_;
  std::uint32_t corners_ = kAssistCornersAll;
  double radius_ = 0;
  int selection_ = -1;
  double scrollOffset_ = 0;
  int edgeType_ = 0;
  double scaleFactor_ = 1;
  std::uint64_t paintCount_ = 0;
  int magnified_ = -1;
  PointerHandlers pointer_;
  int snapEdge_ = 0;
  AssistInsets insets_;
  std::shared_ptr<platform::Timer> scrollTimer_;
  // A removal under way: the thumbnail leaving, its index and how far the rest have closed up.
  std::shared_ptr<platform::Timer> removalTimer_;
  AssistListItem leaving_;
  int leavingIndex_ = -1;
  double removalProgress_ = 1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  void stopScrollAnimation();
  void stopRemoval();
  bool scrollHeld() const { return pointer_.scrollHeld && pointer_.scrollHeld(); }
  // Glides the strip from where it is to `to`, the duration by the distance against `screenExtent`.
  void glideScrollTo(double to, double screenExtent);
  double scrollTarget_ = 0;  // where the glide under way ends
  double screenExtent_ = 0;  // the larger side of the screen, as the layout or the last step gave it
  void paintItem(QPainter& p, const QRectF& f, const AssistListItem& item, bool selected, bool magnified);
};

// The application icon of the placed window, with up to three next-area buttons (each an arrow
// towards the side of a further free area) along the bottom for a column of thumbnails, down the
// right side for a row.
class WOAssistIconPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WOAssistIconPanelView(QWidget* parent);
  void setIcon(const QImage& icon, double iconSize) {
    icon_ = icon;
    iconSize_ = iconSize;
  }
  void setIconLayout(int layoutType, double iconBlank, double iconOffset, double scaleFactor) {
    layoutType_ = layoutType;
    iconBlank_ = iconBlank;
    iconOffset_ = iconOffset;
    scaleFactor_ = scaleFactor;
  }
  // The next-area buttons for areas `e1` to `e3` (0: no such button; a 0 drops the ones after it).
  void initializeNextButton(int e1, int e2, int e3);
  // Places the next-area buttons in a panel of that size, then the icon clear of them.
  void updateNextButtonOrigin(Size panel);
  void updateIconFrame();
  struct NextButton {
    QRectF frame;  // flipped view coordinates
    int edge = 0;
    QString tooltip;
  };
  const std::vector<NextButton>& nextButtons() const { return next_; }
  QRectF iconButtonFrame() const { return iconButton_; }
  QRectF iconImageRect() const { return iconImage_; }  // in the icon button
  static QString nextTooltipForEdge(int edge);
  // A click on the icon hands over -1 (the next free area), on a next-area button its area code.
  void setActivated(std::function<void(int)> activated) { activated_ = std::move(activated); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int nextButtonAt(const QPointF& at) const;
  std::function<void(int)> activated_;
  QImage icon_;
  double iconSize_ = 32;
  int layoutType_ = 1;
  double iconBlank_ = 0, iconOffset_ = 5, scaleFactor_ = 1;
  std::vector<NextButton> next_;
  QRectF iconButton_, iconImage_;
  int hovered_ = -2;  // -1 the icon, a next-area button's index, -2 none
};

// The toolbar: two toggles for the free area's alternative width and height, a separator, and one
// toggle per opposite choice showing the icon of the operation that choice runs under the assist
// type (its title as tooltip); the selected choice's is on.
class WOAssistToolbarPanelView : public QWidget {
  Q_OBJECT

 public:
  // The gap between the list panel and the toolbar panel.
  static constexpr double kPanelOffset = 5;
  explicit WOAssistToolbarPanelView(QWidget* parent);
  // Rebuilds the toolbar for choices of area codes `edges` beside a row (`layoutType` 0) or a
  // column; `selectedEdge` is on.
  void initialize(int layoutType, std::vector<int> edges, int selectedEdge, int assistType, bool altWidth,
                  bool altHeight);
  // The buttons' states again without rebuilding.
  void updateOppositeSelection(int selectedEdge, bool altWidth, bool altHeight);
  Size panelSize() const { return frames_.panel; }
  int assistType() const { return assistType_; }
  // The choices show the operations of `type`; counted whether or not it changed.
  void setAssistType(int type);
  std::uint64_t assistTypeCount() const { return assistTypeCount_; }
  struct Button {
    QRectF frame;  // flipped view coordinates
    int tag = 0;   // a choice: its area code
    bool on = false;
    QString tooltip;
    QImage image;  // a template; null for the alternative-size toggles, which are drawn
  };
  const std::vector<Button>& choiceButtons() const { return choices_; }
  const std::optional<Button>& altWidthButton() const { return altWidth_; }
  const std::optional<Button>& altHeightButton() const { return altHeight_; }
  QRectF separatorRect() const;
  // The index of the choice that is on, -1 none.
  int selected() const;
  // The choice button at a point of the view; -1 off every choice.
  int buttonAt(const QPointF& at) const;
  // A left click on a choice button hands its index over.
  void setChosen(std::function<void(int)> chosen) { chosen_ = std::move(chosen); }
  // A click on a toggle asks for the alternative width (true) or height; a refusal (false) puts
  // the toggle back and beeps.
  void setAltPushed(std::function<bool(bool)> pushed) { altPushed_ = std::move(pushed); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refreshChoiceImages();
  int hoveredAt(const QPointF& at) const;  // -3 width toggle, -4 height toggle, a choice, -1 none
  std::function<void(int)> chosen_;
  std::function<bool(bool)> altPushed_;
  int layoutType_ = 0;
  int assistType_ = 0;
  std::uint64_t assistTypeCount_ = 0;
  AssistToolbarFrames frames_ = assistToolbarFrames(0, 0);
  std::vector<Button> choices_;
  std::optional<Button> altWidth_, altHeight_;
  int hovered_ = -1;
};

// The selected candidate as it would stand in the free area.
class WOAssistOppositeSidePanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WOAssistOppositeSidePanelView(QWidget* parent) : QWidget(parent) {}
  void initializeImage(const QImage& preview, const QString& title, std::int32_t windowNumber, bool noImage);
  void resetImage() { initializeImage(QImage(), QString(), 0, true); }
  std::int32_t windowNumber() const { return windowNumber_; }
  // While a thumbnail is armed the picture comes nearer, filling the area (blurred where it is
  // stretched from its own size).
  void setMagnified(bool on) {
    if (magnified_ == on) return;
    magnified_ = on;
    update();
  }
  bool magnified() const { return magnified_; }
  // The operation the placement would run, named at the top with a mark telling whether the
  // window can be resized; an empty label shows none.
  void setOperationLabel(const QString& label, bool resizable) {
    if (label == label_ && resizable == resizable_) return;
    label_ = label;
    resizable_ = resizable;
    update();
  }
  const QString& operationLabel() const { return label_; }
  // The picture's rectangle in the view: the window's shape fitted into the area, never larger
  // than the window (`window`: its size), or the whole inner area when magnified.
  QRectF imageRect(const QSizeF& window) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool magnified_ = false;
  QString label_;
  bool resizable_ = true;
  QImage preview_;
  QString title_;
  std::int32_t windowNumber_ = 0;
  bool noImage_ = true;
};

// The list panel as Zentile's own window.
// Closing runs the close handler only: the assist's own close orders the panels out.
class AssistOwnPanel : public ui::PanelOwnWindow {
 public:
  AssistOwnPanel(ui::Panel& panel, std::function<void()> closeHandler)
      : PanelOwnWindow(
            panel, Keys::Panel, closeHandler ? std::move(closeHandler) : [] {}) {}
};

// An outline of an area left free beside the chosen one.
struct AssistOtherAreaPanel {
  std::unique_ptr<ui::MyPanel6> panel;
  ui::SnapPreviewView* view = nullptr;
  int number = 0;  // the operation number of the area it outlines
  bool shaped = false;
  bool fadingIn = false;
  ~AssistOtherAreaPanel();
};

// The panels' look: light for appearance type 2 and for 1 (follow the system) on a light system;
// dark for 3 and the default.
bool assistLightAppearance(std::int64_t appearanceType, bool systemDark);
// Set for all the assist's panels (and the settings' preview of them) before they draw.
void setAssistPanelsLight(bool light);
bool assistPanelsLight();

// The four panels, made at the first opening and kept.
class AssistPanels {
 public:
  // From the bottom: the other areas' outlines (25), the preview (26), this base level (27), the
  // list (28), the icon panel and the toolbar (29).
  static constexpr int kLevel = ui::kStatusWindowLevel + 2;

  AssistPanels();
  ~AssistPanels();
  ui::Panel& listPanel() { return *list_; }
  ui::Panel& iconPanel() { return *icon_; }
  ui::Panel& toolbarPanel() { return *toolbar_; }
  ui::Panel& oppositePanel() { return *opposite_; }
  WOAssistPanelView& listView() { return *listView_; }
  WOAssistIconPanelView& iconView() { return *iconView_; }
  WOAssistToolbarPanelView& toolbarView() { return *toolbarView_; }
  WOAssistOppositeSidePanelView& oppositeView() { return *oppositeView_; }
  // Gives a panel its frame and its content view the panel's size.
  static void place(ui::Panel& panel, QWidget& view, const Rect& frame);
  // Rounds the list panel's corners in `corners` by `radius`.
  void roundList(std::uint32_t corners, double radius);
  bool anyVisible() const;
  // Orders every panel out (the preview too unless `keepOpposite`) and forgets the thumbnails.
  void orderOutAll(bool keepOpposite = false);
  // The hidden panels give back their backing stores (made anew at the next show).
  void releaseBackingStores();
  // The preview's given-back store (the largest by far) made again at its last size, its pages
  // brought in on a background queue (ui::Panel::readyBackingStore): for an opening that starts.
  void readyPreviewStore();

 private:
  std::unique_ptr<ui::Panel> list_, icon_, toolbar_, opposite_;
  WOAssistPanelView* listView_ = nullptr;
  WOAssistIconPanelView* iconView_ = nullptr;
  WOAssistToolbarPanelView* toolbarView_ = nullptr;
  WOAssistOppositeSidePanelView* oppositeView_ = nullptr;
};

}  // namespace split_assist
