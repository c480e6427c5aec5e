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
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/model/own_window.h"
#include "features/split_assist/panels/assist_layout.h"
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
  void setItems(std::vector<AssistListItem> items) { items_ = std::move(items); }
  // The list's geometry: the layout type, the spacing, the scroll view in the panel (flipped) and
  // the item metrics.
  void setListGeometry(int layoutType, double spacing, const Rect& scroll, const AssistItemMetrics& metrics);
  void setCornerMask(std::uint32_t corners, double radius);
  std::uint32_t rectCorner() const { return corners_; }
  double cornerRadius() const { return radius_; }
  int selection() const { return selection_; }
  // Selects `index` (out of range: none) and scrolls it into view: centred, or for a step of
  // `nextIndex` looking ahead (assistScrollOffsetForItem).
  void setSelection(int index, bool center = true, int nextIndex = 0);
  // The strip along the list's axis, for the scroll rules.
  AssistStrip strip() const;
  // The scroll-edge buttons of a strip that scrolls (flipped view coordinates; empty otherwise)
  // and whether they show an arrow.
  QRectF leadingEdgeRect() const;
  QRectF trailingEdgeRect() const;
  AssistEdgeArrows edgeArrows() const { return assistEdgeArrows(strip(), scrollOffset_); }
  // An edge button's press: the item beyond that edge brought into view.
  void scrollFromEdge(bool leading);
  void setEdgeType(int edgeType, double scaleFactor) {
    edgeType_ = edgeType;
    scaleFactor_ = scaleFactor;
  }
  int count() const { return static_cast<int>(items_.size()); }
  // An item's frame in the view (flipped), after scrolling.
  QRectF itemFrame(int index) const;
  // The selected thumbnail's image box relative to the panel's bottom-left corner, y up.
  Rect selectedItemRect() const;
  double scrollOffset() const { return scrollOffset_; }
  // The thumbnail under `at` (flipped view coordinates), -1 for none.
  int itemAt(QPointF at) const;
  // A completed left click on a thumbnail: pressed and released over the same one.
  void setPicked(std::function<void(int)> picked) { picked_ = std::move(picked); }
  // How often the view has painted (the benchmark waits for the first paint of an opening).
  std::uint64_t paintCount() const { return paintCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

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
  int pressedItem_ = -1;
  std::function<void(int)> picked_;
};

// The application icon of the placed window.
class WOAssistIconPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WOAssistIconPanelView(QWidget* parent) : QWidget(parent) {}
  void setIcon(const QImage& icon, double iconSize) {
    icon_ = icon;
    iconSize_ = iconSize;
  }
  // A click on the icon switches to the next free area.
  void setActivated(std::function<void()> activated) { activated_ = std::move(activated); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> activated_;
  QImage icon_;
  double iconSize_ = 32;
};

// One button per opposite choice, each showing where in the area its choice puts the window.
class WOAssistToolbarPanelView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kButtonSize = 24, kButtonGap = 4, kInset = 5;
  explicit WOAssistToolbarPanelView(QWidget* parent) : QWidget(parent) {}
  // `choices`: the choices' rectangles relative to their free area's unit square (x, y, w, h in
  // 0-1, y down); the buttons run along the list's layout type.
  void initialize(int layoutType, std::vector<Rect> choices, int selected);
  Size panelSize() const;
  int selected() const { return selected_; }
  void setSelected(int selected) {
    selected_ = selected;
    update();
  }
  // The button at a point of the view; -1 off every button.
  int buttonAt(const QPointF& at) const;
  // A left click on a choice button hands its index over.
  void setChosen(std::function<void(int)> chosen) { chosen_ = std::move(chosen); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF buttonRect(std::size_t index) const;
  std::function<void(int)> chosen_;
  int layoutType_ = 0;
  std::vector<Rect> choices_;
  int selected_ = 0;
};

// The selected candidate as it would stand in the free area.
class WOAssistOppositeSidePanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WOAssistOppositeSidePanelView(QWidget* parent) : QWidget(parent) {}
  void initializeImage(const QImage& preview, const QString& title, std::int32_t windowNumber, bool noImage);
  void resetImage() { initializeImage(QImage(), QString(), 0, true); }
  std::int32_t windowNumber() const { return windowNumber_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage preview_;
  QString title_;
  std::int32_t windowNumber_ = 0;
  bool noImage_ = true;
};

// The list panel as Zentile's own window.
class AssistOwnPanel : public core::OwnWindow {
 public:
  AssistOwnPanel(ui::Panel& panel, std::function<void()> closeHandler)
      : panel_(&panel), closeHandler_(std::move(closeHandler)) {}
  std::uint32_t windowNumber() const override { return panel_ ? panel_->windowNumber() : 0; }
  bool isVisible() const override { return panel_ && panel_->isVisible(); }
  bool isKeyWindow() const override { return panel_ && panel_->isKeyWindow(); }
  bool canBecomeKey() const override { return panel_ && panel_->canBecomeKeyWindow(); }
  int level() const override { return panel_ ? panel_->level() : 0; }
  bool ignoresMouseEvents() const override { return panel_ && panel_->ignoresMouseEvents(); }
  Rect frame() const override { return panel_ ? panel_->frame() : Rect(); }
  void close() override {
    if (closeHandler_) closeHandler_();
  }
  void makeKeyWindow() override {
    if (panel_) panel_->makeKeyWindow();
  }

 private:
  QPointer<ui::Panel> panel_;
  std::function<void()> closeHandler_;
};

// The four panels, made at the first opening and kept.
class AssistPanels {
 public:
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
  void orderOutAll();

 private:
  std::unique_ptr<ui::Panel> list_, icon_, toolbar_, opposite_;
  WOAssistPanelView* listView_ = nullptr;
  WOAssistIconPanelView* iconView_ = nullptr;
  WOAssistToolbarPanelView* toolbarView_ = nullptr;
  WOAssistOppositeSidePanelView* oppositeView_ = nullptr;
};

}  // namespace split_assist
