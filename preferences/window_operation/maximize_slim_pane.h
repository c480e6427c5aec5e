// maximize_slim_pane.h: PWOMaximizeSlimViewController, the Window Manager's Maximize slim page: the
// operation's hot key, its width in one of three units (points, percent of the usable width, a
// multiple of the usable height; switching the unit keeps the width's size), its horizontal
// position, and a preview panel where the operation would put a window on the settings window's
// display. The width's size and place are pure (maximizeSlimPreviewFrame). Main thread.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/window_operation/unit_width_stepper.h"
#include "settings/preference_spec.h"

namespace preferences {

class WindowOperationPreviewPanels;

// What the operation's frame depends on (screen coordinates, y up); the settings start from their
// defaults.
struct MaximizeSlimInputs {
  using K = settings::PreferenceKey;
  platform::Rect screenFrame, visibleFrame;
  double width = settings::preferenceFallbackNumber(K::WindowOperationMaximizeSlimWidth);
  // 0 points, 1 percent of the usable width, 2 multiple of the usable height
  int unit = static_cast<int>(settings::preferenceFallbackInteger(K::TagWindowOperationMaximizeSlimWidth));
  // 0 the window's left edge, 1 left, 2 centre, 3 right
  int position = static_cast<int>(settings::preferenceFallbackInteger(K::TagWindowOperationMaximizeSlimXPosition));
  double windowX = 0;
  bool margin = settings::preferenceFallbackFlag(K::FlagWindowOperationMargin);
  double marginValue = settings::preferenceFallbackNumber(K::WindowOperationMargin);
  bool marginExcludingMaximize = settings::preferenceFallbackFlag(K::FlagWindowOperationMarginExcludingMaximize);
  double stageManagerInset = 0;
  bool fixCenter = false;
};
// The usable rectangle: the visible frame less the margin (when it applies to a maximize) or the
// one-point Dock gap, and less the Stage Manager band.
platform::Rect maximizeSlimUsableRect(const MaximizeSlimInputs& in);
// The frame the operation gives a window: the usable height, the width in points (at most the
// visible frame's width), placed by the position and kept on the visible frame.
platform::Rect maximizeSlimPreviewFrame(const MaximizeSlimInputs& in);
// A width in `from` as the same size in `to` on `usable`, within 0 and the unit's maximum.
double maximizeSlimConvertedWidth(double width, int from, int to, const platform::Rect& usable);
double maximizeSlimMaximum(int unit);
// A width as the menus show it: points grouped by thousands without fraction digits, percent with
// two, multiples of the height with three; nothing for any other unit.
std::optional<QString> maximizeSlimWidthString(double value, int tag);

class PWOMaximizeSlimViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOMaximizeSlimViewController(QString title, QWidget* parent = nullptr);
  ~PWOMaximizeSlimViewController() override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  // The unit pop-up's choice: the width is converted to the same size in the new unit.
  void changeUnit(int unit);
  MaximizeSlimInputs inputs() const;
  void showWindowOperationPreview();
  WindowOperationPreviewPanels* previewPanels() const { return preview_.get(); }

  ui::ShortcutRecorder* windowOperationMaximizeSlimHotKey = nullptr;
  PWOUnitWidthStepper* windowOperationMaximizeSlimWidthStepper = nullptr;
  QToolButton* windowOperationMaximizeSlimWidthSliderButton = nullptr;
  QComboBox* windowOperationMaximizeSlimWidthUnitPopUpButton = nullptr;  // item data 0-2
  QComboBox* windowOperationMaximizeSlimXPositionPopUpButton = nullptr;  // item data 0-3
  QPushButton* windowOperationPreviewButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void updateUnitParameters(int unit);
  std::unique_ptr<WindowOperationPreviewPanels> preview_;
};

}  // namespace preferences
