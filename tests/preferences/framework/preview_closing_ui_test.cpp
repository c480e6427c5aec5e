// The ways a preview closes besides its button, as a press of the button would: Escape in the
// button's window, and a press on a panel the preview shows. Escape goes on to the window when no
// preview shows, and in another window it is that window's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "preferences/framework/preview_closing.h"

namespace {

struct PreviewClosingScene {
  PreviewClosingScene() {
    auto* layout = new QVBoxLayout(&window);
    button = new QPushButton("Preview", &window);
    button->setCheckable(true);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    preferences::markPreviewButton(button);
    window.show();
    panel.resize(100, 60);
    preferences::markPreviewPanel(&panel);
    panel.show();
    other.show();
  }
  void escape(QWidget* to) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
  }
  void pressOn(QWidget& target) {
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target.windowHandle(), &press);
  }
  QWidget window, panel, other;
  QPushButton* button = nullptr;
  int clicks = 0;
};

TEST(PreviewClosing, EscapeInTheButtonsWindowAndAPressOnThePanelCloseAsTheButtonWould) {
  PreviewClosingScene scene;
  scene.button->setChecked(true);
  // Escape in another window is that window's.
  scene.escape(&scene.other);
  EXPECT_TRUE(scene.button->isChecked());
  scene.escape(scene.button);
  EXPECT_FALSE(scene.button->isChecked());
  EXPECT_EQ(scene.clicks, 1) << "as the person's press, which the page's own handler hears";

  scene.button->setChecked(true);
  scene.pressOn(scene.other);
  EXPECT_TRUE(scene.button->isChecked()) << "a press elsewhere is not on the preview";
  scene.pressOn(scene.panel);
  EXPECT_FALSE(scene.button->isChecked());
  EXPECT_EQ(scene.clicks, 2);

  // No preview shown: nothing is toggled on.
  scene.escape(scene.button);
  scene.pressOn(scene.panel);
  EXPECT_FALSE(scene.button->isChecked());
  EXPECT_EQ(scene.clicks, 2);
}

}  // namespace
