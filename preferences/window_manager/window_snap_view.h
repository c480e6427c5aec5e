// window_snap_view.h: PWindowSnapView, the snap target diagram of the snap assignment sheet: a
// miniature screen with four corner targets and four side targets (each side cut into one, two or
// three), the target under the pointer or of the open pop-up filled with the accent colour, and a
// miniature window showing where the previewed operation puts a window. Built on the layer model;
// the numbers come from snap_diagram_geometry.h. The sheet owns it, sets its outlets (the targets'
// pop-ups and each side's add and remove buttons, all in the diagram's parent, the "superview")
// and binds its segment counts. Main thread only.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/plist_value.h"
#include "platform/ui_services.h"
#include "preferences/window_manager/snap_diagram_geometry.h"
#include "ui/layer_view.h"

namespace preferences {

// What the diagram tells the sheet.
class PWindowSnapViewDelegate {
 public:
  virtual ~PWindowSnapViewDelegate() = default;
  // The diagram has just stored `key` (a side's segment count).
  virtual void changeWindowOperationWindowSnapAssignments(const std::string& key) = 0;
  // A target menu opens: the snap-bar list popover closes.
  virtual void closeSnapBarListPopover(bool immediately) = 0;
};

class PWindowSnapView : public ui::LayerView {
  Q_OBJECT

 public:
  explicit PWindowSnapView(QWidget* parent = nullptr);
  ~PWindowSnapView() override;

  PWindowSnapViewDelegate* delegate = nullptr;
  // Outlets, by target number 1-16 (index 0 unused) and by side (top, left, right, bottom).
  std::array<QPointer<QComboBox>, 17> popUpButtons;
  std::array<QPointer<QPushButton>, 4> addButtons, removeButtons;
  // A target's snap-bar list for the current modifier type (empty without one).
  std::function<platform::PlistArray(int snapEdge)> snapBarListOf;
  // The settings keys the four segment counts are bound to (set by the sheet when it binds them).
  std::array<std::string, 4> typeKeys;

  void setCustomizeDefaultDict(std::optional<platform::PlistDictionary> entry);
  void setAllPresetArray(std::optional<platform::PlistArray> presets);
  void setVisibleScreenRect(const platform::Rect& rect) { visibleScreenRect_ = rect; }
  const platform::Rect& visibleScreenRect() const { return visibleScreenRect_; }
  // A one-shot preset for the next preview of 35.
  void setCustomizePresetDict(std::optional<platform::PlistDictionary> entry) {
    customizePresetDict_ = std::move(entry);
  }

  // Segment counts: 0 one target, 1 two, 2 three (anything else counts as 0).
  void setSideType(SnapDiagramSide side, int count);
  int sideType(SnapDiagramSide side) const { return types_[static_cast<std::size_t>(side)]; }
  // The highlighted target, 0 none.
  void setSnapEdge(int snapEdge);
  int snapEdge() const { return snapEdge_; }
  // The previewed operation; 0 hides the miniature window.
  void setResizeRepositionNumber(std::uint64_t number);
  std::uint64_t resizeRepositionNumber() const { return resizeRepositionNumber_; }
  // Pauses hover tracking; clearing it takes effect 50 ms later unless another call comes first.
  void setTrackingDisableFlag(bool disable);
  bool trackingDisableFlag() const { return trackingDisableFlag_; }

  // Hit-tests a point of the superview (y down, as Qt gives it), or the pointer's position.
  void updateSnapEdge(std::optional<QPoint> superviewPoint = std::nullopt);
  // Previews the highlighted target's selected item (its snap bar's first operation for 500).
  void updateResizeRepositionNumber();
  // The operation of a target's snap bar: its first entry above 0, converted; 0 for none.
  std::uint64_t snapBarFirstResizeRepositionNumber(int snapEdge) const;

  // A target's pop-up opens, highlights an item (its tag, or nothing) and closes.
  void menuWillOpen(int snapEdge);
  void menuWillHighlightItem(int snapEdge, std::optional<std::int64_t> tag);
  void menuDidClose();

  // The add and remove buttons of a side.
  void addType(SnapDiagramSide side);
  void removeType(SnapDiagramSide side);

  // The appearance the diagram draws with (defaults to the application palette's).
  void setAppearance(const platform::Appearance& appearance);
  bool darkModeFlag() const { return darkModeFlag_; }
  bool highContrastFlag() const { return highContrastFlag_; }
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double scale);

  // The diagram's current bounds in its own (y up) coordinates.
  platform::Rect diagramBounds() const;

  // The layers by the names the design gives them ("topLayer", "corner1Layer", "windowLayer").
  ui::Layer* layer(const std::string& name) { return rootLayer().find(name); }

  // Hover tracking follows pointer moves in the superview (set once the sheet has laid it out).
  void followPointerIn(QWidget* superview);

  // 480 x 270: the height 9/16 of the width (the sheet keeps that size fixed).
  QSize sizeHint() const override { return QSize(480, 270); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayers();
  void layoutLayers();
  void updateSideLayers(SnapDiagramSide side);
  void updateLayersFillColor();
  void updateWindowLayerBackgroundColor();
  void updateColors();
  void updateTypeDefault(SnapDiagramSide side, int value);
  int targetOfMenu(int snapEdge) const { return snapEdge; }
  QRectF flipped(const platform::Rect& r) const;

  std::array<int, 4> types_{-1, -1, -1, -1};
  int snapEdge_ = 0;
  std::uint64_t resizeRepositionNumber_ = 0;
  bool trackingDisableFlag_ = false;
  bool darkModeFlag_ = false, highContrastFlag_ = false;
  double scaleFactor_ = 1;
  int customizePresetTransformType_ = 0;
  platform::Rect visibleScreenRect_;
  platform::Rect beforeRect_;
  std::optional<platform::PlistDictionary> customizeDefaultDict_, customizePresetDict_;
  std::optional<platform::PlistArray> allPresetArray_;
  platform::Appearance appearance_;
  bool appearanceSet_ = false;
  QPointer<QWidget> superview_;
  std::shared_ptr<ui::Layer> imageLayer_, windowLayer_;
  std::array<std::shared_ptr<ui::Layer>, 17> targets_;      // by target number
  std::array<std::shared_ptr<ui::Layer>, 17> backgrounds_;  // their outlines
};

// The tracking generation shared by every diagram (the design keeps it class-wide).
std::uint64_t windowSnapTrackingGeneration();

}  // namespace preferences
