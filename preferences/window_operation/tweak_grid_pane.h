// tweak_grid_pane.h: PWOTweakGridViewController, the Window Manager's tweak grid page: the two hot
// keys that open the tweak overlay (normal and grid mode), the grid's columns and rows, and the
// key legends (moving and resizing by the alignment setting, quitting with the hot keys in use).
// Main thread.
#pragma once

#include <QLabel>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

// The quit legend: the tweak and grid hot keys in use (each given as its display text, empty when
// switched off or unassigned), then Escape, Return and Enter.
QString tweakQuitDescription(const QString& tweakHotKey, const QString& gridHotKey);

class PWOTweakGridViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  PWOTweakGridViewController(QString title, QWidget* parent = nullptr);
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

  ui::ShortcutRecorder* windowOperationTweakHotKey = nullptr;
  ui::ShortcutRecorder* windowOperationGridHotKey = nullptr;
  PStepper* windowOperationTweakGridWidthStepper = nullptr;
  PStepper* windowOperationTweakGridHeightStepper = nullptr;
  QLabel* repositionDescription = nullptr;
  QLabel* resizeDescription = nullptr;
  QLabel* quitDescription = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateDescriptions();
};

}  // namespace preferences
