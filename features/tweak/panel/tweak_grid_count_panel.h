// tweak_grid_count_panel.h: the small panel grid mode shows at the overlay's top-left corner with
// the numbers of grid columns and rows and a stepper for each (1 to 10, no wrapping), the grid icon
// while the overlay is in the grid mode it opened in. A stepper writes its count to the settings
// and tells the controller, which rebuilds the grid; the numbers follow the settings each time the
// panel is placed. Main thread.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "ui/panels.h"

class QLabel;

namespace tweak {

// A stepper: an up half and a down half.
class WOTweakGridCountStepper : public QWidget {
  Q_OBJECT

 public:
  explicit WOTweakGridCountStepper(QWidget* parent = nullptr);
  int value() const { return value_; }
  void setValue(int value);
  // Pressed: the new value (already stored in the stepper).
  std::function<void(int)> changed;
  // One step as a press on the upper (true) or lower half does it.
  void step(bool up);

  static constexpr int kMinimum = 1, kMaximum = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int value_ = 1;
};

class WOTweakGridCountPanelView : public QWidget {
  Q_OBJECT

 public:
  // `read` gives the counts (columns, rows) from the settings; `write` stores one and tells the
  // controller.
  WOTweakGridCountPanelView(std::function<std::pair<int, int>()> read, std::function<void(bool rows, int)> write,
                            QWidget* parent = nullptr);

  // Lays the controls out for the counts now stored; the width the panel needs.
  double updateStringAndSizeToFit();
  void setGridMode(bool gridMode);
  bool gridMode() const { return gridMode_; }

  QLabel* iconImageView = nullptr;
  WOTweakGridCountStepper* widthStepper = nullptr;
  QLabel* widthTextField = nullptr;
  WOTweakGridCountStepper* heightStepper = nullptr;
  QLabel* heightTextField = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<std::pair<int, int>()> read_;
  bool gridMode_ = false;
};

class WOTweakGridCountPanel {
 public:
  WOTweakGridCountPanel(std::function<std::pair<int, int>()> read, std::function<void(bool rows, int)> write);
  ui::MyPanel& panel() { return *panel_; }
  WOTweakGridCountPanelView& view() { return *view_; }

 private:
  std::unique_ptr<ui::MyPanel> panel_;
  WOTweakGridCountPanelView* view_ = nullptr;
};

}  // namespace tweak
