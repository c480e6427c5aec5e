// header_views.h: the views that name a display in the desktop-windows overlay. A section header
// starts each display's section of the grid: the word for a display, its number, an arrow telling
// where it lies, its window count, and under the number of the overlay's main display the
// current-display line. Four kinds: a band above the section (column layout) or a strip beside it
// (row layout), each plain (a rounded grey fill) or in the macOS 11 style (a one-point separator
// before every section but the first). The display-number badge names a whole display's panel the
// same way. Drawn with the layer model; main thread only. The settings application's preview of
// the overlay uses them too.
#pragma once

#include <cstdint>
#include <memory>

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/geometry.h"
#include "ui/layer_view.h"

namespace desktop_windows {

enum class DWHeaderKind {
  Vertical,     // DWCollectionViewHeaderView
  Horizontal,   // DWCollectionViewHorizontalHeaderView
  Vertical2,    // DWCollectionViewHeaderView2
  Horizontal2,  // DWCollectionViewHorizontalHeaderView2
};

// The header kind for a layout and system version.
DWHeaderKind headerKindFor(bool horizontal, std::int32_t systemVersion);

// The header's size for a label font size (zero outside 11 to 18); the extent across the scroll
// direction is 0, filled in by the layout. Measured once per whole font size.
platform::Size headerSizeForFontSize(DWHeaderKind kind, double fontSize);
// Measures of the header's labels.
double displayHeightForFontSize(double fontSize);
double displayWidthForFontSize(double fontSize);
double displayPositionWidthForFont(const QFont& font);

// A straight line across its bounds: through the middle when at most 1 point thick, along the top
// when thicker. The current-display line of the headers and the badge.
std::shared_ptr<ui::Layer> makeCurrentDisplayLine(const QRectF& frame, const QColor& colour, double lineWidth);

class DWCollectionViewHeaderView : public ui::LayerView {
  Q_OBJECT

 public:
  explicit DWCollectionViewHeaderView(DWHeaderKind kind, QWidget* parent = nullptr);
  ~DWCollectionViewHeaderView() override;

  DWHeaderKind kind() const { return kind_; }
  // Fonts, colours and the layout of the labels for the grid's font size and blank; `section` is the
  // section's index (the macOS 11 kinds draw their separator for every section after the first).
  void initialize(double fontSize, double imageBlank, std::int64_t section = 0);
  // The number, the arrow (shown as given) and the count; the line only on the current display.
  void updateTextField(bool currentDisplay, std::int64_t displayIndex, const QString& displayPosition,
                       std::int64_t windowCount);
  // Below 0 clears the count; 1 "1 window"; any other count (0 too) "n windows".
  void updateWindowCountTextField(std::int64_t count);

  bool border() const { return border_; }
  QColor textColour() const { return colour_; }
  double lineWidth() const { return lineWidth_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutLabels();
  QColor fillColour() const;

  DWHeaderKind kind_;
  std::shared_ptr<ui::Layer> background_, display_, number_, position_, count_, line_;
  double fontSize_ = 0, blank_ = 0, lineWidth_ = 1, positionWidth_ = 0;
  bool border_ = false, current_ = false;
  QColor colour_ = Qt::white;
};

// DWDisplayNumberPanelView: the badge that names a display while the overlay is open on several:
// the word for a display and its number, with the current-display line on the main display.
class DWDisplayNumberPanelView : public ui::LayerView {
  Q_OBJECT

 public:
  DWDisplayNumberPanelView(double fontSize, std::int64_t displayNumber, bool currentDisplay, QWidget* parent = nullptr);
  ~DWDisplayNumberPanelView() override;

  // The badge's height for a label font size; 0 outside 11 to 18. Measured once per whole size.
  static double panelHeightForFontSize(double fontSize);
  static double textHeightForFontSize(double fontSize);
  // The width its labels and margins take.
  double preferredWidth() const { return preferredWidth_; }
  QColor textColour() const { return colour_; }

 private:
  std::shared_ptr<ui::Layer> display_, number_, line_;
  double preferredWidth_ = 0;
  QColor colour_ = Qt::white;
};

}  // namespace desktop_windows
