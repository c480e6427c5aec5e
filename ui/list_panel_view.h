// list_panel_view.h: the window list's panel and the views it is made of. WLPanel is the panel: it
// tells its delegate when it gains or loses the keyboard focus and allows tool tips only while the
// list is open and Zentile is not gliding the pointer. WLPanelView holds every control of the panel
// and gives them their look for the list's appearance type (0 its own dark translucent look, 1 the
// system's, 2 light, 3 dark) and the system's dark and contrast flags: the backing tint (no blur on
// X11), text colours and separator lines. WLSearchField adds a double click on its magnifier area;
// WLFocusBarView is the field's focus bar in the accent colour. The views know no controller (only
// delegates), so the settings application's preview can use them. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include <functional>

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointF>
#include <QWidget>

#include "core/system/system_version_codes.h"
#include "ui/control_row_widgets.h"
#include "ui/list_panel_geometry.h"
#include "ui/panels.h"

class QLabel;
class QPushButton;
class QSlider;

namespace core {
class ModelRunningFlags;
}

namespace ui {

class SegmentedControl;
class WLMinHideIconImageView;
class WLMinimizedHiddenImageView;
class WLRoundButton;
class WLWindowImageView;
class WLPanel;
class WLSearchField;

// A pop-up button whose owner learns when its menu opens and closes, so it can show an item the
// menu otherwise leaves out only for as long as the menu is open.
class WLPopUpButton : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> menuWillOpen, menuDidClose;
  void showPopup() override {
    if (menuWillOpen) menuWillOpen();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (menuDidClose) menuDidClose();
  }
};

class WLPanelDelegate {
 public:
  virtual ~WLPanelDelegate() = default;
  virtual void becomeFirstResponderInWLPanel(WLPanel& panel) { (void)panel; }
  virtual void resignFirstResponderInWLPanel(WLPanel& panel) { (void)panel; }
};

class WLPanel : public MyPanel {
  Q_OBJECT

 public:
  WLPanel(const platform::Rect& contentRect, std::uint64_t styleMask);
  ~WLPanel() override;

  WLPanelDelegate* myDelegate() const { return delegate_; }
  void setMyDelegate(WLPanelDelegate* delegate) { delegate_ = delegate; }
  const core::ModelRunningFlags* model() const { return model_; }
  void setModel(const core::ModelRunningFlags* model) { model_ = model; }

  std::uint32_t shadowOptions() const override { return 1; }
  // Whether a tool tip may show now: always without a model; never while Zentile glides the
  // pointer; else only while the list is open.
  bool showToolTip() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  WLPanelDelegate* delegate_ = nullptr;
  const core::ModelRunningFlags* model_ = nullptr;
};

class WLSearchFieldDelegate {
 public:
  virtual ~WLSearchFieldDelegate() = default;
  // A double click on the magnifier area; true: handled, the field does not process the press.
  virtual bool mouseDoubleClickInWLSearchField(WLSearchField& field, const QPointF& location) {
    (void)field, (void)location;
    return false;
  }
  virtual void becomeFirstResponderInWLSearchField(WLSearchField& field) { (void)field; }
};

class WLSearchField : public QLineEdit {
  Q_OBJECT

 public:
  explicit WLSearchField(QWidget* parent = nullptr);

  WLSearchFieldDelegate* myDelegate() const { return delegate_; }
  void setMyDelegate(WLSearchFieldDelegate* delegate) { delegate_ = delegate; }

  // One press at `p` (field coordinates) at `time` seconds with `buttons` held; true when the
  // field's own handling must be skipped (a double click the delegate took).
  bool handlePress(QPointF p, double time, Qt::MouseButtons buttons);
  QPointF beforeMouseDownPoint() const { return beforePoint_; }
  double beforeMouseDownTimestamp() const { return beforeTime_; }
  // The system's double-click interval in seconds.
  static double doubleClickInterval();
  // As its panel's focus widget the field draws its focus ring from now until it has the keyboard
  // (or hides): the panel is drawn before it maps and shows frames before the window system makes
  // it key, and the ring would else come a frame after the rest.
  void drawFocusAhead() { focusDrawnAhead_ = true; }

 protected:
  void initStyleOption(QStyleOptionFrame* option) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool focusDrawnAhead_ = false;
  WLSearchFieldDelegate* delegate_ = nullptr;
  QPointF beforePoint_;
  double beforeTime_ = 0;
};

class WLFocusBarView : public QWidget {
  Q_OBJECT

 public:
  explicit WLFocusBarView(QWidget* parent = nullptr);
  // Expands the bar to the whole view with focus, collapses it to the middle line without. The
  // bar moves at once; `animate` is accepted for callers that ask for a glide.
  void updateFocus(bool focus, bool animate);
  QRectF barFrame() const { return bar_; }
  void setAccentColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRectF collapsed() const;
  QRectF bar_;
  bool focus_ = false;
  QColor accent_{0, 122, 255};
};

// A one-point line drawn in its fill colour.
class WLPanelLine : public QWidget {
  Q_OBJECT

 public:
  explicit WLPanelLine(QWidget* parent = nullptr) : QWidget(parent) {}
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

class WLPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit WLPanelView(std::int32_t systemVersion = MyMethod::kSystemVersion13, QWidget* parent = nullptr);

  long long appearanceType() const { return appearanceType_; }
  bool darkModeFlag() const { return darkModeFlag_; }
  bool highContrastFlag() const { return highContrastFlag_; }
  void setDarkModeFlag(bool on) { darkModeFlag_ = on; }
  void setHighContrastFlag(bool on) { highContrastFlag_ = on; }
  // A new type restyles the panel and passes the type to the circular buttons.
  void setAppearanceType(long long type);
  // New flags restyle the panel and pass the changed flags on to the circular buttons.
  void updateDarkMode(bool dark, bool highContrast);
  void updateAppearance();
  void updateColors();
  void updateSizes();

  // Whether the look is dark (white text): the own look always, else by type and the dark flag.
  bool looksDark() const;
  QColor primaryTextColor() const;
  QColor secondaryTextColor() const;
  QColor mainLineColor() const;
  QColor lightLineColor() const;
  QColor backingColor() const;
  // The tint as painted: premultiplied and opaque on a panel that cannot be see-through.
  QColor shownBackingColor() const;
  // Set by the list's own panel when its window is opaque; a view inside another window (the
  // settings' preview) keeps the see-through tint.
  void setShownOpaque(bool on) {
    if (shownOpaque_ == on) return;
    shownOpaque_ = on;
    // Shown opaque, the view fills every pixel it covers: the window's own background beneath it
    // need not be filled first.
    setAttribute(Qt::WA_OpaquePaintEvent, on);
    update();
  }

  // ---- the controls
  WLSearchField* windowListSearchField;
  WLFocusBarView* windowListSearchFieldFocusBar;
  QLabel* windowListNowSpaceIndexTextField;
  QLabel* windowListNowSpaceIconImageView;
  QLabel* windowListOrderTextField;
  WLPopUpButton* windowListOrderPopUpButton;
  QLabel* windowListSpaceTextField;
  SegmentedControl* windowListSpaceSegmentedControl;
  QLabel* windowListAppTextField;
  SegmentedControl* windowListAppSegmentedControl;
  QLabel* windowListMinimizedWindowTextFiled;
  SegmentedControl* windowListMinimizedWindowSegmentedControl;
  QLabel* windowListHiddenWindowTextFiled;
  SegmentedControl* windowListHiddenWindowSegmentedControl;
  SegmentedControl* windowListConditionSegmentedControl;
  WLMinHideIconImageView* windowListMinHideIconImageView;
  // MyButtons: the order and space buttons and the application's icon.
  QPushButton* windowListOrderUpButton;
  QPushButton* windowListOrderDownButton;
  WLRoundButton* windowListCloseButton;
  WLRoundButton* windowListMinimizeButton;
  WLRoundButton* windowListExpandButton;
  WLRoundButton* windowListExpandOffButton = nullptr;  // lives on the enlarged preview's panel
  QPushButton* windowListMoveLeftSpaceButton;
  QPushButton* windowListMoveRightSpaceButton;
  QPushButton* windowListMoveSpacesButton;
  QWidget* windowListWindowActiveSpaceView;
  QLabel* windowListWindowSpaceIndexTextField;
  QLabel* windowListWindowSpaceIconImageView;
  QPushButton* windowListWindowAppIconButton;
  QLabel* windowListWindowAppNameTextField;
  WLMinimizedHiddenImageView* windowListWindowMinimizedHiddenImageView;
  QLabel* windowListWindowTitleTextField;
  std::array<WLControlButton*, 3> windowListControlButtons;
  WLControlSliderButton* windowListControlSliderLeftButton;
  WLControlSlider* windowListControlSlider;
  WLControlSliderButton* windowListControlSliderRightButton;
  WLWindowImageView* windowListWindowImageView;  // the selected window's large image
  QWidget* windowListScrollView = nullptr;       // the list of rows, set by the owner
  WLPanelLine* windowListHorizontalLine;
  WLPanelLine* windowListVerticalLine;
  WLPanelLine* windowListControlHorizontalLine;
  WLPanelLine* windowListScrollHorizontalLine;
  WLPanelLine* windowListWindowImageHorizontalLine1;
  WLPanelLine* windowListWindowImageHorizontalLine2;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<WLRoundButton*, 4> roundButtons() const;
  std::int32_t systemVersion_;
  long long appearanceType_ = -1;
  bool darkModeFlag_ = false;
  bool shownOpaque_ = false;
  bool highContrastFlag_ = false;
};

// A frame of the list's layout (origin bottom left) as widget geometry in a panel `panelHeight` high.
QRect listPanelViewRect(const platform::Rect& r, double panelHeight);
// The sizes of the panel's views that the layout keeps (fitted to their texts), as they are now.
void readListControlSizes(const WLPanelView& view, window_list::ListControlSizes& sizes);
// Gives every control of `view`, and `scrollView` (the list of rows), its frame and shown state.
void placeListControls(WLPanelView& view, QWidget& scrollView, const window_list::ListControlLayout& layout,
                       double panelHeight);

}  // namespace ui
