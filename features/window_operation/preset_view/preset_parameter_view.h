// preset_parameter_view.h: the editor of one window-frame definition — a window preset or an
// application's custom frame: mode, transform, display, the margin and restore switches, x, y,
// width and height with their anchors, units and steppers, the grid cells, quick positions, the
// live-preview switch, and a screen map of the target display that shows the frame and edits it by
// dragging. The parameters live in a PresetParameterSet (pure, preset_parameters.h); every change
// goes through changeParameter, which converts, records one undo step, recomputes the frame and
// tells the host. The host sets the window context, loads a definition, reads it back. Main thread.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"

#include "features/window_operation/geometry/preset_parameters.h"
#include "features/window_operation/preset_view/preset_parameter_controls.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace ui {
class UndoManager;
}

namespace WindowOperation {

class PresetScreenMap;

// The texts the editor shows, which both programs' string tables hold (it is embedded in both).
std::vector<core::TextKey> presetParameterViewTextKeys();

// Preview states the host hears: just switched on (fade in), just switched off, moved.
enum PresetPreviewState : int { kPresetPreviewOff = 0, kPresetPreviewOn = 1, kPresetPreviewMoved = -1 };

class WOCustomizePresetView : public QWidget, private WOCustomizePresetTextFieldDelegate {
 public:
  explicit WOCustomizePresetView(QWidget* parent = nullptr);
  ~WOCustomizePresetView() override;

  // ---- the host's side
  // The preview frame (top-left screen coordinates) and the state, after each change while the
  // preview switch is on and when it is switched.
  std::function<void(const Rect& previewRect, int previewState)> didChangeParameters;
  void setContext(const PresetEditContext& context) { context_ = context; }
  const PresetEditContext& context() const { return context_; }
  // Loads a definition (bounded as the fields allow): the initial values, an empty undo history,
  // the preview switch off; the host is not told.
  void updateParameters(const PresetParameterSet& parameters);
  const PresetParameterSet& parameters() const { return p_; }
  // A picked window's frame (top-left coordinates; the context set for its window first) as the
  // values, or as the cells: they become the initial values; in the current mode the map shows
  // them and the undo history starts anew. The host is not told.
  void updateValueParameters(const Rect& frame);
  void updateGridParameters(const Rect& frame);
  // Commits the number being typed in a field.
  void updateFirstResponder();
  // Clears the context, the preview and the undo history; keeps the parameters.
  void resetParameters();
  std::string titleString() const;
  // The desktop picture behind the map, of the preview display; fetched when that display changes.
  const QImage& backgroundImage() const { return backgroundImage_; }
  void clearBackgroundImage();
  // The undo history (the view's own unless the host gives one).
  void setUndoManager(ui::UndoManager* undo) { undo_ = undo ? undo : ownUndo_.get(); }
  ui::UndoManager& undoManager() { return *undo_; }

  // ---- state, for the map and the tests
  const PresetPreviewScreen& previewScreen() const { return screen_; }
  const Rect& previewRect() const { return previewRect_; }
  PresetScreenMap* screenMap() const { return map_; }
  QPushButton* previewButton() const { return preview_; }
  QComboBox* modeControl() const { return mode_; }
  QCheckBox* checkBox(int axis) const { return axes_[static_cast<std::size_t>(axis)].check; }
  WOCustomizePresetTextField* valueField(int axis) const { return axes_[static_cast<std::size_t>(axis)].value; }
  QComboBox* unitPopUp(int axis) const { return axes_[static_cast<std::size_t>(axis)].unit; }
  QComboBox* anchorPopUp(int axis) const { return axes_[static_cast<std::size_t>(axis)].anchor; }
  // Grid fields: 0 x, 1 width, 2 columns, 3 y, 4 height, 5 rows.
  WOCustomizePresetTextField* gridField(int i) const { return grid_[static_cast<std::size_t>(i)]; }
  // Quick buttons: 0-4 x left, third, centre, two thirds, right, 5 full width; 6-11 the same for y.
  QPushButton* quickButton(int i) const { return quick_[static_cast<std::size_t>(i)]; }
  QComboBox* displayPopUp() const { return display_; }
  QComboBox* transformPopUp() const { return transform_; }

  // What a change came from; Drag without recording is a live update of a drag.
  enum class Sender { None, Control, View, Stepper, Key };
  // Sets the parameters from a drag or a host and runs the change handling.
  void applyParameters(const PresetParameterSet& p, Sender sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Axis {
    QCheckBox* check = nullptr;
    QComboBox* anchor = nullptr;
    WOCustomizePresetTextField* value = nullptr;
    QComboBox* unit = nullptr;
  };
  void changeParameter(WOCustomizePresetTextField& field) override;
  std::optional<std::string> initialString(WOCustomizePresetTextField& field) override;
  void changed(Sender sender, bool previewSwitched = false);
  void recordUndo(Sender sender);
  void undoParameters(const PresetParameterSet& snapshot);
  void syncControls();
  void showPicked(const PresetPreviewScreen& working);
  void updateBackgroundScreenRect(const Rect& screenRect);
  void fillDisplayPopUp();
  void anchorChanged(int axis, int index);
  void unitChanged(int axis, int index);
  void quickPosition(int i);
  bool typedCommand(WOCustomizePresetTextField& field, int key, Qt::KeyboardModifiers modifiers, bool repeat);
  int axisOf(const WOCustomizePresetTextField* field) const;
  int gridOf(const WOCustomizePresetTextField* field) const;
  std::int64_t& gridNumber(int i);

  PresetParameterSet p_;
  PresetParameterSet initial_;
  PresetParameterSet beforeUndo_;
  bool loaded_ = false;
  bool syncing_ = false;
  bool repeating_ = false;  // the change comes from a held key or a held stepper arrow after its first step
  PresetEditContext context_;
  PresetPreviewScreen screen_;
  Rect previewRect_;
  std::optional<Rect> backgroundScreenRect_;
  QImage backgroundImage_;
  std::unique_ptr<ui::UndoManager> ownUndo_;
  ui::UndoManager* undo_ = nullptr;

  QComboBox* mode_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::array<Axis, 4> axes_;
  std::array<WOCustomizePresetTextField*, 6> grid_{};
  std::array<QPushButton*, 12> quick_{};
  QComboBox *display_ = nullptr, *transform_ = nullptr;
  QCheckBox *resetRestore_ = nullptr, *ignoreMargin_ = nullptr;
  QPushButton* preview_ = nullptr;
  PresetScreenMap* map_ = nullptr;
  bool stepperHeld_ = false;
};

// The screen map: the target display's margin rectangle, the grid or the anchor guides, and the
// frame, which a drag moves and resizes (value mode) or chooses cells for (grid mode).
class PresetScreenMap : public QWidget {
 public:
  explicit PresetScreenMap(WOCustomizePresetView& view);
  // The frame as drawn, view coordinates (written by painting and by layout).
  Rect viewRect() const;
  Rect mapArea() const;
  int dragType() const { return drag_.dragType; }
  bool dragging() const { return pressed_; }
  PresetDragCursor cursorShape() const { return cursor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void setShape(PresetDragCursor cursor);
  void hover(Point p);
  void update(Point p, Qt::KeyboardModifiers modifiers, bool release);

  WOCustomizePresetView& view_;
  PresetDragStart drag_;
  PresetParameterSet startParameters_;
  bool pressed_ = false, moved_ = false;
  Point last_;
  PresetDragCursor cursor_ = PresetDragCursor::Arrow;
};

}  // namespace WindowOperation
