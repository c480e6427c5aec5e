// layer_view.h: painting of the layer model (layers.h): LayerView, the one widget that shows a layer
// tree (its root layer follows the widget's size and a change anywhere in the tree repaints it),
// and the painting function the view and the tests' offscreen renders share.
#pragma once

#include <memory>

#include <QImage>
#include <QWidget>

#include "ui/layers.h"

class QPainter;

namespace ui {

// Paints `layer` and its sublayers with their presentation values; the painter is in the
// coordinates of the layer's superlayer.
void paintLayer(QPainter& painter, const Layer& layer);

// The painter keeps what a changed tree would otherwise fill afresh (shadows, backgrounds and
// borders per size, scale and look; images already clipped to their superlayer's rounded bounds)
// and leaves out rounded clips that change no pixel. On by default; off paints every layer
// directly, to compare the two.
void setLayerPaintShortcutsEnabled(bool enabled);
// The shadows, backgrounds and borders kept so far are let go (the next paints make them again)
// but for the last used up to `keepBytes`: for a long idle time, past the quick reopenings they
// all serve. A few cells' worth is cheap to keep and costly to paint again (rings, shadows). How
// many are kept now, and their pixels' bytes.
void releaseKeptDecorations(qsizetype keepBytes = 0);
inline constexpr qsizetype kRestingDecorationBytes = qsizetype(2) << 20;
std::size_t keptDecorationCount();
qsizetype keptDecorationBytes();
// Text layers' lines are laid out once and kept (up to that many characters, the oldest going
// first), drawn again from what was kept as the painter would draw them anew. How many are kept.
inline constexpr qsizetype kKeptTextLayoutCharacters = 32 * 1024;
qsizetype keptTextLayoutCharacters();

// The tree rendered into a transparent image of the root's frame size at `scale` pixels a point.
QImage renderLayerTree(const Layer& root, double scale = 1);

class LayerView : public QWidget {
  Q_OBJECT

 public:
  explicit LayerView(QWidget* parent = nullptr);
  ~LayerView() override;

  Layer& rootLayer() { return *root_; }
  const Layer& rootLayer() const { return *root_; }

 protected:
  // Lets a subclass bring its layers up to date just before they are painted (as a view draws
  // itself when it is displayed).
  virtual void updateLayers() {}
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<Layer> root_;
  bool painting_ = false;
};

}  // namespace ui
