// The style's kept drawings against the base style drawing in place: every control the panels draw
// through the style, in each of its looks, drawn first and again (from the kept picture, with Qt's
// own pixmap cache emptied between, as a rest does), pixel for pixel the same; and the kept pictures
// within their bound.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ui/kept_style.h"

namespace {

QIcon solidIcon(QColor c) {
  QPixmap p(16, 16);
  p.fill(c);
  return QIcon(p);
}

// One look of one control, made anew for each style it is drawn with.
struct Look {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

std::unique_ptr<QWidget> toolButton(const QString& text, bool checked, bool enabled = true,
                                    QToolButton::ToolButtonPopupMode menu = QToolButton::DelayedPopup) {
  auto b = std::make_unique<QToolButton>();
  b->setCheckable(true);
  b->setAutoRaise(false);
  b->setText(text);
  b->setChecked(checked);
  b->setEnabled(enabled);
  if (menu != QToolButton::DelayedPopup) {
    b->setPopupMode(menu);
    b->addAction(QStringLiteral("Item"));
  }
  b->resize(b->sizeHint().expandedTo(QSize(28, 20)));
  return b;
}

std::unique_ptr<QWidget> pushButton(const QString& text, bool isDefault, bool flat, bool enabled, QIcon icon = {}) {
  auto b = std::make_unique<QPushButton>(text);
  b->setDefault(isDefault);
  b->setFlat(flat);
  b->setEnabled(enabled);
  b->setIcon(icon);
  b->resize(b->sizeHint());
  return b;
}

// A tool button drawn from an option of its own: its font and parts apart from the painter's.
class OptionDrawnButton : public QWidget {
 public:
  explicit OptionDrawnButton(std::function<void(QStyleOptionToolButton&)> tweak) : tweak_(std::move(tweak)) {
    resize(90, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionToolButton o;
    o.initFrom(this);
    o.rect = rect();
    o.text = QStringLiteral("Desktop 3");
    o.font = font();
    o.toolButtonStyle = Qt::ToolButtonTextOnly;
    o.state |= QStyle::State_Raised;
    o.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    o.features = QStyleOptionToolButton::MenuButtonPopup;
    tweak_(o);
    style()->drawComplexControl(QStyle::CC_ToolButton, &o, &p, this);
  }

 private:
  std::function<void(QStyleOptionToolButton&)> tweak_;
};

std::unique_ptr<QWidget> optionDrawn(std::function<void(QStyleOptionToolButton&)> tweak) {
  return std::make_unique<OptionDrawnButton>(std::move(tweak));
}

std::unique_ptr<QWidget> comboBox(const QString& current, bool enabled, bool editable = false) {
  auto c = std::make_unique<QComboBox>();
  c->setEditable(editable);
  c->addItems({QStringLiteral("Application"), current});
  c->setCurrentIndex(1);
  c->setEnabled(enabled);
  c->resize(100, 22);
  return c;
}

// The looks in an order where each shares all but one thing with one before it (the state, the
// text, the size, the font, the direction, the palette), so a kept picture taken for the wrong one
// shows.
std::vector<Look> looks() {
  return {
      {"tool button", [] { return toolButton(QStringLiteral("Desktop 1"), false); }},
      {"tool button checked", [] { return toolButton(QStringLiteral("Desktop 1"), true); }},
      {"tool button disabled", [] { return toolButton(QStringLiteral("Desktop 1"), false, false); }},
      {"tool button other text", [] { return toolButton(QStringLiteral("Desktop 2"), false); }},
      {"tool button wider",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false);
         b->resize(80, 20);
         return b;
       }},
      {"tool button bold",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false);
         QFont f = b->font();
         f.setBold(true);
         b->setFont(f);
         return b;
       }},
      {"tool button right to left",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false, true, QToolButton::MenuButtonPopup);
         b->setLayoutDirection(Qt::RightToLeft);
         return b;
       }},
      {"tool button with a menu",
       [] { return toolButton(QStringLiteral("Desktop 2"), false, true, QToolButton::MenuButtonPopup); }},
      {"tool button with an instant menu",
       [] { return toolButton(QStringLiteral("Desktop 2"), false, true, QToolButton::InstantPopup); }},
      {"tool button with an icon",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false);
         static_cast<QToolButton*>(b.get())->setIcon(solidIcon(Qt::red));
         static_cast<QToolButton*>(b.get())->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
         return b;
       }},
      {"tool button in another palette",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false);
         QPalette p = b->palette();
         p.setColor(QPalette::Button, QColor(200, 60, 60));
         b->setPalette(p);
         return b;
       }},
      {"tool button raised automatically",
       [] {
         auto b = toolButton(QStringLiteral("Desktop 2"), false);
         static_cast<QToolButton*>(b.get())->setAutoRaise(true);
         return b;
       }},
      {"tool button from its option", [] { return optionDrawn([](QStyleOptionToolButton&) {}); }},
      {"tool button from its option, bold",
       [] { return optionDrawn([](QStyleOptionToolButton& o) { o.font.setBold(true); }); }},
      {"tool button from its option, its text in another colour than the painter's",
       [] {
         auto w = optionDrawn([](QStyleOptionToolButton&) {});
         QPalette p = w->palette();
         p.setColor(QPalette::ButtonText, QColor(200, 60, 60));
         w->setPalette(p);
         return w;
       }},
      {"tool button from its option, its button part pressed",
       [] {
         return optionDrawn([](QStyleOptionToolButton& o) {
           o.activeSubControls = QStyle::SC_ToolButton;
           o.state |= QStyle::State_Sunken;
         });
       }},
      {"tool button from its option, its menu part pressed",
       [] {
         return optionDrawn([](QStyleOptionToolButton& o) {
           o.activeSubControls = QStyle::SC_ToolButtonMenu;
           o.state |= QStyle::State_Sunken;
         });
       }},
      {"tool button from its option, without its menu part",
       [] { return optionDrawn([](QStyleOptionToolButton& o) { o.subControls = QStyle::SC_ToolButton; }); }},
      {"push button", [] { return pushButton(QStringLiteral("Close"), false, false, true); }},
      {"push button default", [] { return pushButton(QStringLiteral("Close"), true, false, true); }},
      {"push button disabled", [] { return pushButton(QStringLiteral("Close"), false, false, false); }},
      {"push button with an icon",
       [] { return pushButton(QStringLiteral("Close"), false, false, true, solidIcon(Qt::blue)); }},
      {"push button with another icon",
       [] { return pushButton(QStringLiteral("Close"), false, false, true, solidIcon(Qt::green)); }},
      {"push button bold",
       [] {
         auto b = pushButton(QStringLiteral("Close"), false, false, true, solidIcon(Qt::green));
         QFont f = b->font();
         f.setBold(true);
         b->setFont(f);
         return b;
       }},
      {"push button flat", [] { return pushButton(QStringLiteral("Close"), false, true, true); }},
      {"combo box", [] { return comboBox(QStringLiteral("Name"), true); }},
      {"combo box disabled", [] { return comboBox(QStringLiteral("Name"), false); }},
      {"combo box other text", [] { return comboBox(QStringLiteral("Order"), true); }},
      {"combo box editable", [] { return comboBox(QStringLiteral("Order"), true, true); }},
      {"line edit",
       [] {
         auto e = std::make_unique<QLineEdit>(QStringLiteral("search"));
         e->resize(345, 22);
         return e;
       }},
  };
}

// The widget drawn as the panels draw theirs: its children and itself, without a window background,
// over the panel's tint (opaque, or see-through as where a compositing manager runs).
QImage drawn(QWidget& w, QColor beneath) {
  QImage image(w.size() + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
  image.fill(beneath);
  QPainter p(&image);
  w.render(&p, QPoint(3, 3), QRegion(), QWidget::DrawChildren);
  return image;
}

std::unique_ptr<QWidget> styled(const Look& look, QStyle* style) {
  auto w = look.make();
  w->setStyle(style);
  for (QWidget* child : w->findChildren<QWidget*>()) child->setStyle(style);
  w->ensurePolished();
  return w;
}

TEST(KeptStyleTest, KeptDrawingsAreTheBaseStylesOwnPixelForPixel) {
  const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
  ui::KeptStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
  for (const QColor beneath : {QColor(236, 236, 236), QColor(30, 30, 40, 140)}) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const Look& look : looks()) {
        SCOPED_TRACE(std::string(look.name) + (pass ? ", drawn again" : ", drawn first") + " over " +
                     beneath.name(QColor::HexArgb).toStdString());
        auto plain = styled(look, base.get());
        auto keptWidget = styled(look, &kept);
        const QImage expected = drawn(*plain, beneath);
        // What a rest does to Qt's own cache of the style's pictures.
        QPixmapCache::clear();
        const QImage actual = drawn(*keptWidget, beneath);
        ASSERT_EQ(actual.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < actual.height(); ++y)
          for (int x = 0; x < actual.width(); ++x) differing += actual.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
      }
    }
  }
  EXPECT_GT(kept.keptBytes(), 0);
}

TEST(KeptStyleTest, KeptDrawingsStayWithinTheirBound) {
  ui::KeptStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
  QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < 600; ++i) {
    QToolButton b;
    b.setStyle(&kept);
    b.setCheckable(true);
    b.setText(QStringLiteral("Application %1").arg(i));
    b.resize(300 + i % 100, 30);
    QPainter p(&image);
    b.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_LE(kept.keptBytes(), ui::KeptStyle::kKeptBytesBound);
  }
  EXPECT_GT(kept.keptBytes(), ui::KeptStyle::kKeptBytesBound / 2);
}

}  // namespace
