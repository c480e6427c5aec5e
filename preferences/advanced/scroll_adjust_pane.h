// scroll_adjust_pane.h: PAScrollAdjustViewController, the Advanced > adjust scrolling page. Two tabs
// edit the mouse wheel's and the trackpad's halves of the scroll-wheel settings, each beside a test
// bench (scroll_adjust_view.h) that applies them to the user's own scrolling. Scrolling with the
// other device over a bench switches to its tab; each half restores its defaults on request; the
// threshold sliders widen with the page in whole steps.
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preferences/framework/pane_base.h"

namespace preferences {

class PScrollAdjustView;
class PSlider;

// The six keys of one half, in the order of the test view's key names.
struct ScrollAdjustKeys {
  const char* invert;
  const char* horizontal;
  const char* horizontalInvert;
  const char* thresholdValue;
  const char* conversion;
  const char* conversionValue;
};
const ScrollAdjustKeys& scrollAdjustKeys(bool precise);

// The threshold slider's width for a page width left over `n` (already less the other width and
// the inset K): eight steps of 30 points until the page is wide enough, then whole steps up to 50.
struct ScrollSliderWidth {
  int step;
  double width;
};
ScrollSliderWidth scrollThresholdSliderWidth(int n, double inset);

class PAScrollAdjustViewController : public PViewController {
  Q_OBJECT

 public:
  PAScrollAdjustViewController(std::string className, QString title, QWidget* parent = nullptr);

  int scrollAdjustType() const { return scrollAdjustType_; }
  void setScrollAdjustType(int type);
  // The restore button of a half (tag 1 trackpad, else mouse); `confirm` asks the user (default: an
  // alert with the restore and cancel buttons).
  void restoreDefaults(int tag);
  std::function<bool(const QString& message)> confirm;
  void mismatchScrollInPScrollAdjustView(PScrollAdjustView* view);
  void viewDidDisappear();
  // One layout pass of the sliders for the page's width.
  void layoutSliders();

  QTabBar* scrollAdjustTypeSegmentedControl = nullptr;
  QStackedWidget* scrollAdjustTypeTabView = nullptr;
  PScrollAdjustView* scrollAdjustView = nullptr;
  PScrollAdjustView* preciseScrollAdjustView = nullptr;
  std::array<PSlider*, 2> thresholdSliders{};
  QCheckBox* checkHorizontalPreciseScrollInvert = nullptr;
  double scrollThresholdOtherWidth = 0;
  static constexpr double kSliderInset = 12.0;  // the slider inset of the current system look

 protected:
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* makeTab(bool precise);
  void tabChanged(int index);
  int scrollAdjustType_ = 0;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
