// scroll_adjust_view.h: PScrollAdjustView, the test bench of the adjust-scrolling page. The user
// scrolls over it; it applies the scroll settings of one device (mouse wheel or trackpad) to that
// scrolling and shows the last delta, the running total below the threshold, the rows the last step
// moved and the largest delta and movement of the current direction, and moves the selected row of
// the list beside it the way a list driven by the scroll wheel would move. ScrollAdjustArithmetic is
// the whole computation on numbers; the view feeds it its own wheel events.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"

namespace preferences {

// The settings one instance applies (absent settings read as 0 or false).
struct ScrollAdjustSettings {
  bool invert = false;
  std::int64_t horizontalMode = 0;  // 1 two axes, 2 swipe, other: horizontal scrolling ignored
  bool horizontalInvert = false;
  double threshold = 0.01;  // the setting's single-precision value widened, at least 0.01
  bool conversion = false;
  double conversionValue = 0.1;  // at least 0.1
  // The effective values of stored ones.
  static double thresholdOf(double stored);
  static double conversionOf(double stored);
};

// One scroll event as the view sees it.
struct ScrollWheelInput {
  enum class Momentum { None, Began, Continued };
  double dx = 0, dy = 0;
  bool precise = false;  // a trackpad's deltas (a mouse wheel has none)
  Momentum momentum = Momentum::None;
  double timestamp = 0;  // seconds
};

class ScrollAdjustArithmetic {
 public:
  enum class Outcome { Ignored, Mismatch, Shown };
  // One event over the view of kind `precise`, moving `selectedRow` of a list of `rows` rows.
  Outcome scrollWheel(const ScrollWheelInput& in, bool precise, const ScrollAdjustSettings& s, int rows,
                      int& selectedRow);
  void resetParameters();
  // After the readings of a shown event: the last non-zero delta of each axis is kept, so a zero
  // delta shows the previous direction.
  void keepDirections();

  bool runningScrollWheel = false;
  bool swipeFlag = false;
  bool totalDelta1Flag = false, totalDelta2Flag = false;
  std::int32_t scrollMovement = 0;
  std::int32_t maxScrollMovement = 0;
  double scrollDelta1 = 0, scrollDelta2 = 0;
  double totalDelta1 = 0, totalDelta2 = 0;
  double beforeTotalDelta = 0;
  double maxScrollDelta = 0;
  double beforeDelta1 = 0, beforeDelta2 = 0;
  double beforeScrollTimestamp = 0;

 private:
  double pendingV_ = 0, pendingH_ = 0;
};

// The reading texts.
QString scrollNumberText(double x);
QString scrollArrowText(double x, double before);
QString scrollCountText(std::int32_t m, const QString& zero);
// The middle row of a list of `rows` rows.
inline int scrollMiddleRow(int rows) { return static_cast<int>(rows * 0.5); }

class PScrollAdjustView : public QWidget {
  Q_OBJECT

 public:
  explicit PScrollAdjustView(QWidget* parent = nullptr);
  ~PScrollAdjustView() override;

  bool precise = false;
  // The page: called when the view receives the other kind of scrolling.
  std::function<void(PScrollAdjustView*)> mismatchScroll;
  QPointer<QListWidget> scrollMovementMatrix;
  // The settings keys of this instance; binding follows each (empty: not bound).
  void bindKeys(platform::SettingsStore& store, const std::string& invertKey, const std::string& horizontalKey,
                const std::string& horizontalInvertKey, const std::string& thresholdValueKey,
                const std::string& conversionKey, const std::string& conversionValueKey);
  ScrollAdjustSettings settings;
  void setTagHorizontalScroll(std::int64_t mode);

  // Feeds one event (the wheel handler and tests); `inside`: the pointer is over the view.
  void scrollWheel(const ScrollWheelInput& in, bool inside);
  void mouseEntered();
  void mouseExited();
  void buttonDown();
  void buttonUp();
  void resetScrollAdjustView();
  void updateScrollText();
  void updateHorizontalScrollText();
  void setIsTextFieldHidden(bool hidden);
  bool isTextFieldHidden() const { return isTextFieldHidden_; }

  ScrollAdjustArithmetic state;
  bool mouseInFlag = false;
  double backgroundOpacity = 0;
  std::optional<double> newBackgroundOpacity;
  void updateBackground(bool dim);
  void timerDraw();
  int postedZeroScrolls = 0;

  QLabel *scrollTextField, *deltaTextField, *deltaValueTextField, *deltaArrowTextField, *totalTextField,
      *totalValueTextField, *movementTextField, *movementValueTextField, *maxTextField, *maxDeltaTextField,
      *maxMovementTextField;
  QLabel* horizontalScrollTextField = nullptr;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* makeField(const QString& text, bool monospaced, Qt::Alignment alignment);
  void layoutFields();
  void selectMiddleRow();
  void place(QLabel* field, double x, double y, double w, double h);  // y upwards from the bottom
  int rows() const;

  bool isTextFieldHidden_ = false;
  bool momentumSeen_ = false;
  double valueH_ = 0, totalH_ = 0;
  std::shared_ptr<platform::Timer> drawTimer_;
  double timerDate_ = 0;
  double fadeProgress_ = 0;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
