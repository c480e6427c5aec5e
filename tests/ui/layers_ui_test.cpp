// The layer model as data and as pixels: the tree, explicit animations on virtual time, painting of
// backgrounds, rounded masks, shapes, text and images, the kept decorations let go and painted
// again; and the stroke line view built on it.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"
#include "ui/my_stroke_line_view.h"

namespace {

using ui::Layer;
using ui::LayerAnimation;
using ui::LayerKind;

class LayersTest : public VirtualRuntimeTest {};

TEST_F(LayersTest, TreeFindsMovesAndRemovesLayers) {
  auto root = Layer::make(LayerKind::Plain, "root");
  auto a = Layer::make(LayerKind::Shape, "a");
  auto b = Layer::make(LayerKind::Text, "b");
  root->addSublayer(a);
  a->addSublayer(b);
  EXPECT_EQ(root->find("b"), b.get());
  EXPECT_EQ(b->superlayer(), a.get());
  root->addSublayer(b);  // moving a layer takes it from its old superlayer
  EXPECT_TRUE(a->sublayers().empty());
  ASSERT_EQ(root->sublayers().size(), 2u);
  EXPECT_EQ(b->superlayer(), root.get());
  b->removeFromSuperlayer();
  EXPECT_EQ(root->find("b"), nullptr);
  EXPECT_EQ(b->superlayer(), nullptr);

  int changes = 0;
  root->setChangeHandler([&] { ++changes; });
  a->setOpacity(0.5);
  a->setOpacity(0.5);  // no change, no repaint
  EXPECT_EQ(changes, 1);
}

TEST_F(LayersTest, AnimationsRunOnVirtualTimeAndEndWithTheModelValue) {
  auto layer = Layer::make(LayerKind::Plain, "fade");
  layer->setOpacity(1);
  std::vector<bool> ended;
  LayerAnimation fade;
  fade.property = LayerAnimation::Property::Opacity;
  fade.fromValue = 0;
  fade.toValue = 1;
  fade.duration = 0.2;
  fade.easeInOut = false;
  fade.completion = [&](bool finished) { ended.push_back(finished); };
  layer->addAnimation("opacity", fade);
  EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 0);
  rt.advance(0.1);
  EXPECT_NEAR(layer->presentationOpacity(), 0.5, 1e-9);
  rt.advance(0.12);
  EXPECT_TRUE(layer->animationKeys().empty());
  EXPECT_EQ(ended, std::vector<bool>{true});
  EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 1);

  // A frame animation removed half-way reports that it did not finish and shows the model frame.
  layer->setFrame(QRectF(100, 0, 10, 10));
  LayerAnimation move;
  move.property = LayerAnimation::Property::Frame;
  move.fromFrame = QRectF(0, 0, 10, 10);
  move.toFrame = QRectF(100, 0, 10, 10);
  move.duration = 1;
  move.easeInOut = false;
  move.completion = [&](bool finished) { ended.push_back(finished); };
  layer->addAnimation("frame", move);
  rt.advance(0.5);
  EXPECT_NEAR(layer->presentationFrame().x(), 50, 1e-6);
  layer->removeAnimation("frame");
  EXPECT_EQ(ended, (std::vector<bool>{true, false}));
  EXPECT_EQ(layer->presentationFrame(), QRectF(100, 0, 10, 10));
}

// A rasterized layer keeps its painted image until something beneath it changes, is painted afresh
// while an animation runs beneath it, and lands on the same pixels at a half-point offset and at 2x.
TEST_F(LayersTest, RasterizedLayerRepaintsAfterChangesAndDuringAnimations) {
  auto root = Layer::make(LayerKind::Plain, "rasterRoot");
  root->setFrame(QRectF(0, 0, 40, 20));
  auto holder = Layer::make(LayerKind::Plain, "rasterHolder");
  holder->setFrame(QRectF(0, 0, 40, 20));
  holder->setShouldRasterize(true);
  root->addSublayer(holder);
  auto inner = Layer::make(LayerKind::Plain, "rasterInner");
  inner->setFrame(QRectF(10, 0, 20, 20));
  inner->setBackgroundColor(Qt::red);
  holder->addSublayer(inner);

  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(20, 10), QColor(Qt::red));
  // Painted again unchanged: now from a kept image.
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(20, 10), QColor(Qt::red));
  EXPECT_TRUE(holder->rasterCache().valid);
  inner->setBackgroundColor(Qt::blue);  // a change two levels down makes the kept image stale
  EXPECT_FALSE(holder->rasterCache().valid);
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(20, 10), QColor(Qt::blue));
  const QImage twice = ui::renderLayerTree(*root, 2);
  EXPECT_EQ(twice.pixelColor(19, 10), QColor(Qt::transparent));
  EXPECT_EQ(twice.pixelColor(20, 10), QColor(Qt::blue));

  // Half a point further right: the left column of the square is half covered, as when unkept.
  holder->setFrame(QRectF(0.5, 0, 40, 20));
  const QColor edge = ui::renderLayerTree(*root).pixelColor(10, 10);
  holder->setShouldRasterize(false);
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(10, 10), edge);
  holder->setShouldRasterize(true);

  LayerAnimation move;
  move.property = LayerAnimation::Property::Frame;
  move.fromFrame = QRectF(10, 0, 20, 20);
  move.toFrame = QRectF(0, 0, 20, 20);
  move.duration = 1;
  move.easeInOut = false;
  inner->setFrame(move.toFrame);
  inner->addAnimation("frame", move);
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(5, 10).alpha(), 0);
  rt.advance(0.6);
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(5, 10), QColor(Qt::blue));
}

// A shadow darkens a few points around the layer, more below it (its offset), for a small layer
// (drawn directly) and a large one (stretched from a kept corner tile) alike.
TEST_F(LayersTest, ShadowFallsAroundAndBelowTheLayer) {
  for (double size : {8.0, 100.0}) {
    auto root = Layer::make(LayerKind::Plain, "shadowRoot");
    root->setFrame(QRectF(0, 0, size + 40, size + 40));
    auto layer = Layer::make(LayerKind::Plain, "shadowed");
    layer->setFrame(QRectF(20, 20, size, size));
    layer->setBackgroundColor(Qt::white);
    layer->setShadow(0.25, 3, QPointF(0, 2));
    root->addSublayer(layer);
    const QImage out = ui::renderLayerTree(*root);
    const int mid = static_cast<int>(20 + size / 2), below = static_cast<int>(20 + size);
    EXPECT_GT(out.pixelColor(mid, below + 1).alpha(), out.pixelColor(mid, 19).alpha()) << size;
    EXPECT_GT(out.pixelColor(mid, 19).alpha(), 0) << size;
    EXPECT_EQ(out.pixelColor(mid, below + 8).alpha(), 0) << size;
    EXPECT_EQ(out.pixelColor(mid, mid), QColor(Qt::white)) << size;
  }
}

// The shadows and backgrounds kept for later paints can be let go, all or down to a budget that the
// last used stay within; the next paint makes the others again to the same pixels.
TEST_F(LayersTest, KeptDecorationsLetGoArePaintedAgainTheSame) {
  auto root = Layer::make(LayerKind::Plain, "decoratedRoot");
  root->setFrame(QRectF(0, 0, 140, 140));
  auto layer = Layer::make(LayerKind::Plain, "decorated");
  layer->setFrame(QRectF(20, 20, 100, 100));
  layer->setBackgroundColor(Qt::white);
  layer->setCornerRadius(8);
  layer->setBorder(QColor(40, 40, 200), 2);
  layer->setShadow(0.25, 3, QPointF(0, 2));
  root->addSublayer(layer);
  const QImage kept = ui::renderLayerTree(*root);
  ASSERT_GT(ui::keptDecorationCount(), 0u);
  ui::releaseKeptDecorations();
  EXPECT_EQ(ui::keptDecorationCount(), 0u);
  EXPECT_EQ(ui::renderLayerTree(*root), kept);
  EXPECT_GT(ui::keptDecorationCount(), 0u);

  // Let go down to a budget, the last used stay: here those of a larger tree painted since.
  const std::size_t firstCount = ui::keptDecorationCount();
  const qsizetype firstBytes = ui::keptDecorationBytes();
  layer->setFrame(QRectF(10, 10, 120, 120));
  const QImage larger = ui::renderLayerTree(*root);
  const std::size_t largerCount = ui::keptDecorationCount() - firstCount;
  ASSERT_GT(largerCount, 0u);
  ui::releaseKeptDecorations(ui::keptDecorationBytes() - firstBytes);
  EXPECT_EQ(ui::keptDecorationCount(), largerCount);
  EXPECT_EQ(ui::renderLayerTree(*root), larger);
  EXPECT_EQ(ui::keptDecorationCount(), largerCount) << "the kept ones serve the same tree";
  layer->setFrame(QRectF(20, 20, 100, 100));
  EXPECT_EQ(ui::renderLayerTree(*root), kept);
  EXPECT_EQ(ui::keptDecorationCount(), largerCount + firstCount) << "the others are made again";
}

// A rasterized layer is painted directly the first time after a change and keeps an image (into
// its buffer, when it has one) only when painted again unchanged; both paints give the same pixels,
// and under a partial opacity the image is kept at once, blended as one.
TEST_F(LayersTest, ARasterizedLayerKeepsAnImageOnlyWhenPaintedAgainUnchanged) {
  auto root = Layer::make(LayerKind::Plain, "againRoot");
  root->setFrame(QRectF(0, 0, 40, 20));
  auto holder = Layer::make(LayerKind::Plain, "againHolder");
  holder->setFrame(QRectF(0.5, 0, 30, 20));
  holder->setShouldRasterize(true);
  holder->setBackgroundColor(Qt::red);
  holder->setCornerRadius(6);
  root->addSublayer(holder);
  auto inner = Layer::make(LayerKind::Plain, "againInner");
  inner->setFrame(QRectF(4, 4, 10, 10));
  inner->setBackgroundColor(QColor(0, 0, 255, 128));
  holder->addSublayer(inner);

  const QImage direct = ui::renderLayerTree(*root);
  EXPECT_TRUE(holder->rasterCache().image.isNull()) << "painted once: no copy";
  EXPECT_FALSE(holder->rasterCache().valid);
  EXPECT_EQ(ui::renderLayerTree(*root), direct) << "painted again from a copy, the same pixels";
  ASSERT_TRUE(holder->rasterCache().valid);
  const uchar* buffer = holder->rasterCache().image.constBits();
  EXPECT_EQ(ui::renderLayerTree(*root), direct);
  EXPECT_EQ(holder->rasterCache().image.constBits(), buffer);

  inner->setBackgroundColor(Qt::green);
  const QImage changed = ui::renderLayerTree(*root);
  EXPECT_EQ(changed.pixelColor(10, 8), QColor(Qt::green));
  EXPECT_FALSE(holder->rasterCache().valid) << "the first paint after a change is direct";
  EXPECT_EQ(ui::renderLayerTree(*root), changed);
  EXPECT_TRUE(holder->rasterCache().valid);
  EXPECT_EQ(holder->rasterCache().image.constBits(), buffer) << "drawn into the buffer it had";

  holder->setOpacity(0.5);
  const QImage faint = ui::renderLayerTree(*root);
  EXPECT_TRUE(holder->rasterCache().valid) << "kept at once under a partial opacity";
  EXPECT_EQ(ui::renderLayerTree(*root), faint);
}

// A contents animation dissolves the former image into the new one.
TEST_F(LayersTest, ContentsAnimationCrossFadesImages) {
  auto layer = Layer::make(LayerKind::Image, "crossFade");
  layer->setFrame(QRectF(0, 0, 4, 4));
  QImage red(4, 4, QImage::Format_ARGB32_Premultiplied), blue = red;
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  layer->setImage(blue);
  LayerAnimation fade;
  fade.property = LayerAnimation::Property::Contents;
  fade.fromImage = red;
  fade.duration = 0.2;
  fade.easeInOut = false;
  layer->addAnimation("contents", fade);
  rt.advance(0.1);
  const QColor half = ui::renderLayerTree(*layer).pixelColor(2, 2);
  EXPECT_NEAR(half.red(), 128, 3);
  EXPECT_NEAR(half.blue(), 128, 3);
  EXPECT_EQ(half.alpha(), 255);
  rt.advance(0.2);
  EXPECT_EQ(ui::renderLayerTree(*layer).pixelColor(2, 2), QColor(Qt::blue));
}

// A background colour animation moves each component (alpha included) from the old colour to the
// new, and the paint shows the colour of the moment, also under a kept layer image.
TEST_F(LayersTest, BackgroundColourAnimationShowsTheColourOfTheMoment) {
  auto root = Layer::make(LayerKind::Plain, "recolourRoot");
  root->setFrame(QRectF(0, 0, 8, 8));
  root->setShouldRasterize(true);
  auto layer = Layer::make(LayerKind::Plain, "recoloured");
  layer->setFrame(QRectF(0, 0, 8, 8));
  layer->setBackgroundColor(QColor(0, 0, 255, 255));
  root->addSublayer(layer);
  LayerAnimation recolour;
  recolour.property = LayerAnimation::Property::BackgroundColor;
  recolour.fromColor = QColor(200, 0, 0, 55);
  recolour.toColor = layer->backgroundColor();
  recolour.duration = 0.2;
  recolour.easeInOut = false;
  layer->addAnimation("backgroundColor", recolour);
  EXPECT_EQ(layer->presentationBackgroundColor(), QColor(200, 0, 0, 55).toRgb());
  rt.advance(0.1);
  const QColor half = layer->presentationBackgroundColor();
  EXPECT_NEAR(half.red(), 100, 1);
  EXPECT_NEAR(half.blue(), 128, 1);
  EXPECT_NEAR(half.alpha(), 155, 1);
  const QColor shown = ui::renderLayerTree(*root).pixelColor(4, 4);
  EXPECT_NEAR(shown.alpha(), 155, 2);
  EXPECT_NEAR(shown.red(), 100, 2);
  rt.advance(0.2);
  EXPECT_TRUE(layer->animationKeys().empty());
  EXPECT_EQ(ui::renderLayerTree(*root).pixelColor(4, 4), QColor(0, 0, 255));
}

TEST_F(LayersTest, PaintsBackgroundsMasksShapesTextAndImages) {
  auto root = Layer::make(LayerKind::Plain, "root");
  root->setFrame(QRectF(0, 0, 120, 40));
  auto rounded = Layer::make(LayerKind::Plain, "rounded");
  rounded->setFrame(QRectF(0, 0, 40, 40));
  rounded->setBackgroundColor(Qt::red);
  rounded->setCornerRadius(12);
  root->addSublayer(rounded);
  auto image = Layer::make(LayerKind::Image, "image");
  QImage blue(10, 20, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  image->setImage(blue);
  image->setGravity(ui::ImageGravity::ResizeAspect);  // 20 x 40 in the middle of a 40 x 40 box
  image->setFrame(QRectF(40, 0, 40, 40));
  root->addSublayer(image);
  auto text = Layer::make(LayerKind::Text, "text");
  text->setFrame(QRectF(80, 0, 40, 40));
  text->setText("W");
  text->setTextColor(Qt::green);
  text->setAlignment(Qt::AlignCenter);
  root->addSublayer(text);

  const QImage out = ui::renderLayerTree(*root);
  EXPECT_EQ(out.pixelColor(1, 1).alpha(), 0);  // outside the rounded corner
  EXPECT_EQ(out.pixelColor(20, 20), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(60, 20), QColor(Qt::blue));
  EXPECT_EQ(out.pixelColor(45, 20).alpha(), 0);  // left of the aspect-fitted image
  bool anyText = false;
  for (int x = 80; x < 120; ++x)
    for (int y = 0; y < 40; ++y) anyText = anyText || out.pixelColor(x, y).green() > 128;
  EXPECT_TRUE(anyText);

  // A hidden or transparent layer draws nothing; a scaled one draws about its centre.
  rounded->setHidden(true);
  image->setTransform({0.5, 0, 0});
  const QImage out2 = ui::renderLayerTree(*root);
  EXPECT_EQ(out2.pixelColor(20, 20).alpha(), 0);
  EXPECT_EQ(out2.pixelColor(60, 20), QColor(Qt::blue));
  EXPECT_EQ(out2.pixelColor(60, 5).alpha(), 0);
}

// ---- text kept laid out

struct TextPaintCase {
  const char* what;
  QString text;
  int pixelSize;
  bool bold;
  QRectF frame;
  Qt::Alignment alignment;
  double scale;
  bool opaque;  // on a filled background, where glyphs blend with what is beneath
};

// The largest difference of one channel between two renders of one size.
int largestChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                       std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
    }
  return most;
}

// A line laid out once and drawn again from what was kept is the painter's own text, pixel for
// pixel: every alignment, fractional frames and scales, a line wider than its frame (clipped), the
// same text in another font or weight (not the layout kept for the first), and texts the kept
// layout does not stand for (more lines, tabs, right to left), on clear and filled backgrounds.
TEST_F(LayersTest, TextDrawnFromItsKeptLayoutIsThePaintersOwnText) {
  const QString title = QStringLiteral("Terminal — ~/src/zentile (main) ÿ ﬁ");
  // clang-format off
  const TextPaintCase cases[] = {
      {"left",            title, 13, false, {3, 2, 300, 24},          Qt::AlignLeft | Qt::AlignVCenter, 1,   false},
      {"leftOpaque",      title, 13, false, {3, 2, 300, 24},          Qt::AlignLeft | Qt::AlignVCenter, 1,   true},
      {"sameTextBold",    title, 13, true,  {3, 2, 300, 24},          Qt::AlignLeft | Qt::AlignVCenter, 1,   true},
      {"sameTextLarger",  title, 17, false, {3, 2, 300, 24},          Qt::AlignLeft | Qt::AlignVCenter, 1,   true},
      {"centredHalf",     title, 13, false, {2.5, 1.25, 301.5, 23.5}, Qt::AlignCenter,                  1,   true},
      {"rightRetina",     title, 11, false, {0, 0, 290, 18},          Qt::AlignRight | Qt::AlignVCenter, 2,  true},
      {"bottomScaled",    title, 12, true,  {1.5, 0, 280, 30},        Qt::AlignHCenter | Qt::AlignBottom, 1.5, false},
      {"topLeading",      title, 12, false, {0, 0, 280, 30},          Qt::AlignLeading | Qt::AlignTop,  1,   true},
      {"clipped",         title, 13, false, {4, 3, 60, 10},           Qt::AlignCenter,                  1,   true},
      {"clippedRight",    title, 13, false, {4, 3, 60, 24},           Qt::AlignRight | Qt::AlignVCenter, 2,  false},
      {"short",           QStringLiteral("3"), 10, true, {0, 0, 16, 16}, Qt::AlignCenter,               1,   true},
      {"twoLines",        QStringLiteral("one\ntwo"), 12, false, {0, 0, 100, 40}, Qt::AlignCenter,      1,   true},
      {"tabbed",          QStringLiteral("a\tb"), 12, false, {0, 0, 100, 20}, Qt::AlignLeft,           1,   true},
      {"rightToLeft",     QStringLiteral("שלום עולם "), 12, false, {0, 0, 100, 20}, Qt::AlignRight,     1,   true},
      {"empty",           QString(), 12, false, {0, 0, 100, 20}, Qt::AlignCenter,                       1,   true},
  };
  // clang-format on
  for (const TextPaintCase& c : cases) {
    auto root = Layer::make(LayerKind::Plain, "root");
    root->setFrame(QRectF(0, 0, 310, 34));
    if (c.opaque) root->setBackgroundColor(QColor(236, 236, 236));
    auto text = Layer::make(LayerKind::Text, "text");
    text->setFrame(c.frame);
    text->setText(c.text);
    QFont font;
    font.setPixelSize(c.pixelSize);
    font.setBold(c.bold);
    text->setFont(font);
    text->setTextColor(QColor(30, 30, 30, 230));
    text->setAlignment(c.alignment);
    root->addSublayer(text);
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage direct = ui::renderLayerTree(*root, c.scale);
    ui::setLayerPaintShortcutsEnabled(true);
    const QImage first = ui::renderLayerTree(*root, c.scale);
    const QImage again = ui::renderLayerTree(*root, c.scale);
    EXPECT_EQ(largestChannelDifference(first, direct), 0) << c.what;
    EXPECT_EQ(largestChannelDifference(again, direct), 0) << c.what;
  }
}

// A gradient shows any shift or resampling of an image; a solid fill would hide it.
QImage gradientImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
  return image;
}

// A rounded mask drawn the short ways paints what the clip paints: an image layer masked to its own
// bounds (the large preview: its image kept already clipped, also while it fades) and a plain layer
// clipping only the sublayer that reaches past its corner (a cell's icon and its shadow).
TEST_F(LayersTest, RoundedMasksLeftToKeptImagesAndSmallClipsPaintWhatTheClipDoes) {
  struct MaskCase {
    const char* what;
    double scale;
    QSize imageSize;  // the image's pixels, at the layer's size or not
    bool fading;
  };
  const MaskCase cases[] = {
      {"onPixels", 1, {200, 140}, false}, {"fading", 1, {200, 140}, true},      {"scaled", 1, {333, 250}, false},
      {"retina", 2, {400, 280}, false},   {"scale1.5", 1.5, {200, 140}, false},
  };
  for (const MaskCase& c : cases) {
    ui::LayerView view;
    view.resize(480, 200);
    Layer* root = &view.rootLayer();
    root->setFrame(QRectF(0, 0, 480, 200));
    auto preview = Layer::make(LayerKind::Image, "preview");
    preview->setFrame(QRectF(10, 10, 200, 140));
    preview->setMasksToBounds(true);
    preview->setCornerRadius(10);
    preview->setShadow(0.25, 12, QPointF(0, 8));
    preview->setBorder(QColor(255, 255, 255, 51), 1);
    preview->setImage(gradientImage(c.imageSize.width(), c.imageSize.height()));
    root->addSublayer(preview);
    auto cell = Layer::make(LayerKind::Plain, "cell");
    cell->setFrame(QRectF(260, 20, 200, 140));
    cell->setMasksToBounds(true);
    cell->setCornerRadius(9);
    auto picture = Layer::make(LayerKind::Image, "picture");
    picture->setFrame(QRectF(10, 10, 180, 110));
    picture->setImage(gradientImage(180, 110).mirrored(true, false));
    auto icon = Layer::make(LayerKind::Image, "icon");
    icon->setFrame(QRectF(2, 106, 32, 32));
    icon->setShadow(0.25, 3, QPointF(0, 2));
    QImage orange(32, 32, QImage::Format_ARGB32_Premultiplied);
    orange.fill(QColor(250, 200, 40));
    icon->setImage(orange);
    cell->addSublayer(picture);
    cell->addSublayer(icon);
    root->addSublayer(cell);
    if (c.fading) {
      LayerAnimation fade;
      fade.property = LayerAnimation::Property::Opacity;
      fade.fromValue = 0;
      fade.toValue = 1;
      fade.duration = 0.2;
      fade.easeInOut = false;
      preview->addAnimation("opacity", fade);
      rt.advance(0.1);
    }
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage direct = ui::renderLayerTree(*root, c.scale);
    ui::setLayerPaintShortcutsEnabled(true);
    const QImage first = ui::renderLayerTree(*root, c.scale);
    const QImage again = ui::renderLayerTree(*root, c.scale);
    // A fade's fractional opacity is rounded twice on the short way: at most two levels.
    const int allowed = c.fading ? 2 : 1;
    EXPECT_LE(largestChannelDifference(first, direct), allowed) << c.what;
    EXPECT_LE(largestChannelDifference(again, direct), allowed) << c.what;
    EXPECT_FALSE(preview->maskedImageCache().image.isNull()) << c.what;

    // The icon is kept finished (shadow, image and clip): one made anew for a new image or place,
    // and none under a partial opacity, whose parts blend one by one.
    struct IconChange {
      const char* what;
      QRectF frame;
      QColor colour;
      double opacity;
    };
    const IconChange changes[] = {
        {"newImage", QRectF(2, 106, 32, 32), QColor(40, 120, 250), 1},
        {"inside", QRectF(20, 20, 32, 32), QColor(40, 120, 250), 1},
        {"translucent", QRectF(2, 106, 32, 32), QColor(40, 120, 250), 0.85},
    };
    for (const IconChange& change : changes) {
      QImage coloured(32, 32, QImage::Format_ARGB32_Premultiplied);
      coloured.fill(change.colour);
      icon->setImage(coloured);
      icon->setFrame(change.frame);
      icon->setOpacity(change.opacity);
      ui::setLayerPaintShortcutsEnabled(false);
      const QImage changedDirect = ui::renderLayerTree(*root, c.scale);
      ui::setLayerPaintShortcutsEnabled(true);
      EXPECT_LE(largestChannelDifference(ui::renderLayerTree(*root, c.scale), changedDirect), allowed)
          << c.what << " " << change.what;
      EXPECT_LE(largestChannelDifference(ui::renderLayerTree(*root, c.scale), changedDirect), allowed)
          << c.what << " " << change.what;
    }
    icon->setImage(orange);
    icon->setFrame(QRectF(2, 106, 32, 32));
    icon->setOpacity(1);

    // Shaped as a window is where nothing composites: its paints are clipped to the outline's rows.
    if (c.scale != 1) continue;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(8, 8, 464, 184), 16, 16);
    const QRegion outline(shape.toFillPolygon().toPolygon());
    const auto rendered = [&] {
      QImage image(480, 200, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      view.render(&image, QPoint(), outline, QWidget::DrawChildren);
      return image;
    };
    ui::setLayerPaintShortcutsEnabled(false);
    const QImage directShaped = rendered();
    ui::setLayerPaintShortcutsEnabled(true);
    EXPECT_LE(largestChannelDifference(rendered(), directShaped), allowed) << c.what;
    EXPECT_LE(largestChannelDifference(rendered(), directShaped), allowed) << c.what;
  }
}

// A panel's picture rendered before its map paints with the painter's automatic direction, the shown
// panel left to right: a left-to-right line is laid out once for both, and drawn from it as each
// painter draws it itself.
TEST_F(LayersTest, ALeftToRightLineKeptForOnePaintersDirectionServesTheOther) {
  auto text = Layer::make(LayerKind::Text, "text");
  text->setFrame(QRectF(0, 0, 300, 24));
  text->setText(QStringLiteral("Terminal — one title (kept once) 12"));
  QFont font;
  font.setPixelSize(13);
  text->setFont(font);
  text->setTextColor(QColor(30, 30, 30, 230));
  text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto paintWith = [&](Qt::LayoutDirection direction) {
    QImage image(300, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    ui::paintLayer(painter, *text);
    painter.end();
    return image;
  };
  ui::setLayerPaintShortcutsEnabled(false);
  const QImage directAutomatic = paintWith(Qt::LayoutDirectionAuto), directLeftToRight = paintWith(Qt::LeftToRight);
  ui::setLayerPaintShortcutsEnabled(true);
  const QImage automatic = paintWith(Qt::LayoutDirectionAuto);
  const qsizetype kept = ui::keptTextLayoutCharacters();
  const QImage leftToRight = paintWith(Qt::LeftToRight);
  EXPECT_EQ(largestChannelDifference(automatic, directAutomatic), 0);
  EXPECT_EQ(largestChannelDifference(leftToRight, directLeftToRight), 0);
  EXPECT_EQ(ui::keptTextLayoutCharacters(), kept) << "no second line for the other direction";
}

// Laid-out lines are kept within a bound, however many titles pass.
TEST_F(LayersTest, KeptTextLayoutsStayWithinTheirBound) {
  auto root = Layer::make(LayerKind::Plain, "root");
  root->setFrame(QRectF(0, 0, 200, 20));
  auto text = Layer::make(LayerKind::Text, "text");
  text->setFrame(QRectF(0, 0, 200, 20));
  root->addSublayer(text);
  for (int i = 0; i < 3000; ++i) {
    text->setText(QStringLiteral("window title number %1 of many").arg(i));
    (void)ui::renderLayerTree(*root);
    ASSERT_LE(ui::keptTextLayoutCharacters(), ui::kKeptTextLayoutCharacters);
  }
  EXPECT_GT(ui::keptTextLayoutCharacters(), ui::kKeptTextLayoutCharacters / 2);
}

// ---- the stroke line view

struct StrokeCase {
  const char* what;
  QSize size;
  double alpha, radius, border;
  QColor color;
  bool drawn;
  QRectF shapeBounds;  // the path's bounds when drawn
};

TEST_F(LayersTest, StrokeLineViewShapes) {
  const StrokeCase cases[] = {
      {"alpha 0 draws nothing", {20, 20}, 0, 0, 0, Qt::black, false, {}},
      {"filled bounds", {20, 10}, 1, 0, 0, Qt::black, true, {0, 0, 20, 10}},
      {"outline inset by half the border", {4, 4}, 1, 2, 1, Qt::black, true, {0.5, 0.5, 3, 3}},
      {"narrower than the border", {1, 10}, 1, 0, 2, Qt::black, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::MyStrokeLineView view(QRect(QPoint(0, 0), c.size));
    view.setStrokeAlpha(c.alpha);
    view.setStrokeRadius(c.radius);
    view.setBorderWidth(c.border);
    view.display();
    EXPECT_EQ(!view.shapeLayer().isHidden(), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(view.shapeLayer().path().boundingRect(), c.shapeBounds);
    }
  }
}

TEST_F(LayersTest, StrokeLineViewColourAndCorners) {
  ui::MyStrokeLineView view(QRect(0, 0, 100, 20));
  EXPECT_EQ(view.strokeColor(), QColor(Qt::black));
  QColor red(255, 0, 0);
  red.setAlphaF(0.8f);
  view.setStrokeColor(red);
  view.setStrokeAlpha(0.5);
  view.display();
  EXPECT_NEAR(view.shapeLayer().fillColor().alphaF(), 0.4, 0.01);
  view.setStrokeAlpha(1.5);
  view.display();
  EXPECT_NEAR(view.shapeLayer().fillColor().alphaF(), 0.8, 0.01);

  // A radius beyond half the height gives a capsule: the end circles are round, not stretched.
  view.setStrokeColor(Qt::red);
  view.setStrokeRadius(50);
  view.display();
  QImage pixels = view.grab().toImage();
  EXPECT_EQ(pixels.pixelColor(10, 10), QColor(Qt::red));  // centre of the left end circle
  EXPECT_EQ(pixels.pixelColor(8, 3), QColor(Qt::red));    // inside the end circle, outside an ellipse
  EXPECT_EQ(pixels.pixelColor(1, 1).alpha(), 0);          // cut corner
  EXPECT_EQ(pixels.pixelColor(50, 1), QColor(Qt::red));   // straight top edge
  // A negative radius draws square corners.
  view.setStrokeRadius(-4);
  view.update();
  pixels = view.grab().toImage();
  EXPECT_EQ(pixels.pixelColor(0, 0), QColor(Qt::red));

  // Outline: a one-point line, the inside left clear.
  view.setStrokeRadius(0);
  view.setBorderWidth(4);
  view.update();
  pixels = view.grab().toImage();
  EXPECT_EQ(pixels.pixelColor(50, 10).alpha(), 0);
  EXPECT_GT(pixels.pixelColor(50, 2).alpha(), 0);
  EXPECT_EQ(pixels.pixelColor(50, 0).alpha(), 0);
  EXPECT_EQ(view.shapeLayer().lineWidth(), 1);
}

}  // namespace
