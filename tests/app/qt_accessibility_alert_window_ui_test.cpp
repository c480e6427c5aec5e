// The program's accessibility alert: its buttons reach the delegate's handlers, and its origin is
// given in screen coordinates (bottom left, y up).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/panels/qt_accessibility_alert_window.h"
#include "core/localization.h"

namespace {

TEST(QtAccessibilityAlertWindow, ButtonsReachTheirHandlersAndTheWindowSitsAtTheTopOfTheScreen) {
  core::setLocalizationTable({{"openSystemPreferencesString", "Open System Preferences"},
                              {"quitString", "Quit"},
                              {"continueString", "Continue"}});
  app::QtAccessibilityAlertWindow window;
  std::vector<std::string> pressed;
  window.onOpen = [&] { pressed.push_back("open"); };
  window.onQuit = [&] { pressed.push_back("quit"); };
  window.onContinue = [&] { pressed.push_back("continue"); };
  window.setOpenButtonTitle("Open System Settings");
  window.makeKeyAndOrderFront();
  ASSERT_TRUE(window.isVisible());

  QDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  for (const char* title : {"Continue", "Open System Settings", "Quit"}) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == title) b->click();
  }
  EXPECT_EQ(pressed, (std::vector<std::string>{"continue", "open", "quit"}));

  // Touching the top of the primary screen: its origin y is the screen height minus its own.
  const double height = QGuiApplication::primaryScreen()->geometry().height();
  window.setFrameOrigin({40, height - window.size().height});
  EXPECT_EQ(dialog->pos().y(), 0);
  EXPECT_EQ(dialog->pos().x(), 40);
  window.close();
  EXPECT_FALSE(window.isVisible());
  core::resetLocalizationTable();
}

}  // namespace
