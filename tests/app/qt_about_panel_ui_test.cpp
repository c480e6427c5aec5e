// The about panel as a Qt dialog: made once and reused, with the name, the version, the home page
// link and every framework's credit; becoming active, minimising, restoring and closing reach the
// window delegate the application delegate installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "app/panels/qt_about_panel.h"

namespace {

TEST(QtAboutPanelTest, ShowsTheContentsInOneReusedDialogAndReportsBecomingActive) {
  app::QtAboutPanel panel;
  EXPECT_EQ(panel.window(), nullptr) << "made on first use";
  app::AboutPanelContents contents;
  contents.name = "Zentile";
  contents.version = "1.2.3";
  contents.homepageTitle = "Home <page>";
  contents.homepageURL = "https://example.org/?a=1&b=2";
  contents.frameworksHeading = "Frameworks:";
  contents.frameworks = {{"Recorder", "credit one"}, {"Hot Keys", "credit two"}, {"Update", "credit three"}};
  contents.rights = "Rights";
  panel.showAboutPanel(contents);
  QDialog* dialog = panel.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_NE(panel.window(), nullptr);

  QStringList labels;
  for (auto* label : dialog->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Zentile"));
  EXPECT_TRUE(labels.contains("Rights"));
  auto* credits = dialog->findChild<QTextBrowser*>();
  ASSERT_NE(credits, nullptr);
  const QString text = credits->toPlainText();
  for (const char* part : {"Home <page>", "Recorder", "credit two", "credit three"})
    EXPECT_TRUE(text.contains(part)) << part;
  EXPECT_TRUE(credits->toHtml().contains("https://example.org/?a=1&amp;b=2"));

  std::vector<std::string> heard;
  panel.setWindowDelegate({[&] { heard.push_back("key"); }, [&] { heard.push_back("close"); },
                           [&] { heard.push_back("minimise"); }, [&] { heard.push_back("restore"); }});
  EXPECT_TRUE(panel.hasWindowDelegate());
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(dialog, &activate);
  EXPECT_EQ(heard, std::vector<std::string>{"key"});

  dialog->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(panel.window()->isMiniaturized());
  dialog->setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(panel.window()->isMiniaturized());
  EXPECT_EQ(heard, (std::vector<std::string>{"key", "minimise", "restore"}));

  panel.showAboutPanel(contents);
  EXPECT_EQ(panel.dialog(), dialog) << "the second opening reuses the dialog";
  EXPECT_EQ(panel.window()->title(), dialog->windowTitle().toStdString());
  // Its own Close button closes it as the title bar would: the delegate hears of it once.
  for (auto* button : dialog->findChildren<QPushButton*>()) button->click();
  EXPECT_FALSE(dialog->isVisible());
  panel.window()->close();
  EXPECT_EQ(heard, (std::vector<std::string>{"key", "minimise", "restore", "close"}));
}

// A wait for the panel to become key runs once, at its activation (at once when it is active), and
// a close drops it; a delegate the wait installs is not told of that same activation again.
TEST(QtAboutPanelTest, AWaitForKeyRunsOnceAtTheActivationAndACloseDropsIt) {
  app::QtAboutPanel panel;
  panel.showAboutPanel({});
  QDialog* dialog = panel.dialog();
  QWidget other;
  other.show();
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    QApplication::processEvents();
  };
  activate(&other);
  ASSERT_FALSE(panel.window()->isKeyWindow());

  int ran = 0, told = 0;
  panel.whenKey([&] {
    ++ran;
    panel.setWindowDelegate({[&] { ++told; }, {}, {}, {}});
  });
  EXPECT_EQ(ran, 0) << "not key yet";
  activate(dialog);
  ASSERT_TRUE(panel.window()->isKeyWindow());
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(told, 0) << "the wait's delegate has heard of this activation through the wait";
  activate(&other);
  activate(dialog);
  EXPECT_EQ(ran, 1) << "once";
  EXPECT_EQ(told, 1);
  panel.whenKey([&] { ++ran; });
  EXPECT_EQ(ran, 2) << "key already: at once";

  activate(&other);
  panel.whenKey([&] { ++ran; });
  dialog->close();
  panel.showAboutPanel({});
  activate(dialog);
  EXPECT_EQ(ran, 2) << "the close dropped the wait";
}

}  // namespace
