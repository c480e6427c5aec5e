// The Qt alert the X11 backend borrows: the request's texts and buttons, the answer of the button
// the user pressed, the state of the suppression box, and the close by the alert's caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/localization.h"
#include "ui/system_panels.h"

namespace {

// Acts on the modal box once it is up.
void whenModal(std::function<void(QMessageBox&)> act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(*box);
  });
}

TEST(SystemPanels, AlertAnswersThePressedButtonAndTheSuppressionBox) {
  platform::AlertRequest request;
  request.style = platform::AlertStyle::Critical;
  request.messageText = "Zentile cannot show window thumbnails";
  request.informativeText = "Open the settings";
  request.buttons = {"Open System Settings", "Close"};
  request.showsSuppressionButton = true;

  whenModal([](QMessageBox& box) {
    EXPECT_EQ(box.text().toStdString(), "Zentile cannot show window thumbnails");
    EXPECT_EQ(box.informativeText().toStdString(), "Open the settings");
    ASSERT_NE(box.checkBox(), nullptr);
    box.checkBox()->setChecked(true);
    for (QAbstractButton* b : box.buttons())
      if (b->text() == "Close") b->click();
  });
  const platform::AlertResponse closed = ui::runAlert(request);
  EXPECT_EQ(closed.button, platform::kAlertFirstButtonReturn + 1);
  EXPECT_TRUE(closed.suppressed);

  request.showsSuppressionButton = false;
  whenModal([](QMessageBox& box) {
    EXPECT_EQ(box.checkBox(), nullptr);
    EXPECT_EQ(box.defaultButton()->text().toStdString(), "Open System Settings");
    box.defaultButton()->click();
  });
  const platform::AlertResponse opened = ui::runAlert(request);
  EXPECT_EQ(opened.button, platform::kAlertFirstButtonReturn);
  EXPECT_FALSE(opened.suppressed);
}

// Closed by the window's close (the window manager's close button), an alert answers its escape
// button as Cancel, or, with none, no button at all: never one of its buttons (Qt keeps a box with
// two buttons and no escape button open on a close).
TEST(SystemPanels, AClosedAlertAnswersItsEscapeButtonOrNoButton) {
  struct Case {
    int escapeButton;
    int answer;
  };
  for (const Case& c :
       {Case{-1, 0}, Case{1, platform::kAlertFirstButtonReturn + 1}, Case{0, platform::kAlertFirstButtonReturn}}) {
    SCOPED_TRACE(c.escapeButton);
    platform::AlertRequest request;
    request.messageText = "The workflow could not be run.";
    request.buttons = {"OK", "Open File"};
    request.escapeButton = c.escapeButton;
    bool closed = false;
    whenModal([&closed](QMessageBox& box) {
      closed = box.close();
      if (!closed) box.buttons().front()->click();  // ends it: the test fails, it does not hang
    });
    EXPECT_EQ(ui::runAlert(request).button, c.answer);
    EXPECT_TRUE(closed) << "the close is taken";
  }
}

// Closed by its caller (its reason gone), an alert answers as closed unanswered, even with the one
// button Qt takes as its escape; closed before it runs, it never shows.
TEST(SystemPanels, AnAlertItsCloserClosesAnswersNoButton) {
  platform::AlertRequest request;
  request.messageText = "No tray";
  request.closer = std::make_shared<platform::AlertCloser>();
  bool shown = false;
  whenModal([&shown, &request](QMessageBox& box) {
    shown = box.isVisible();
    request.closer->close();
  });
  EXPECT_EQ(ui::runAlert(request).button, 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  bool showedAgain = false;
  QTimer::singleShot(0, [&showedAgain] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      showedAgain = true;
      box->buttons().front()->click();  // ends it: the test fails, it does not hang
    }
  });
  EXPECT_EQ(ui::runAlert(request).button, 0);
  EXPECT_FALSE(showedAgain);
  QApplication::processEvents();
}

// The box of a message nobody asked for that stands now, if any.
QMessageBox* standingMessage() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// A message nobody asked for is modeless: the alert returns at once (as closed unanswered) and
// nothing is held from its input. Its button closes it, and so does its closer.
TEST(SystemPanels, AMessageNobodyAskedForIsModelessAndReturnsAtOnce) {
  platform::AlertRequest request;
  request.messageText = "Keys held by another program";
  request.buttons = {"OK", "Later"};
  request.escapeButton = 1;
  request.takesFocus = false;
  EXPECT_EQ(ui::runAlert(request).button, platform::kAlertFirstButtonReturn + 1);
  QMessageBox* box = standingMessage();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "Keys held by another program");
  EXPECT_EQ(box->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  box->buttons().front()->click();
  EXPECT_EQ(standingMessage(), nullptr) << "its button closes it";

  request.closer = std::make_shared<platform::AlertCloser>();
  ui::runAlert(request);
  ASSERT_NE(standingMessage(), nullptr);
  request.closer->close();
  EXPECT_EQ(standingMessage(), nullptr) << "its closer closes it";
}

// A request that names no button and no suppression title gets both from the string table.
TEST(SystemPanels, AlertWithoutTitlesTakesItsButtonAndCheckBoxFromTheStringTable) {
  core::setLocalizationTable({{"OK", "Okay"}, {"doNotShowAgainString", "Never again"}});
  platform::AlertRequest request;
  request.messageText = "Done";
  request.showsSuppressionButton = true;
  whenModal([](QMessageBox& box) {
    ASSERT_NE(box.checkBox(), nullptr);
    EXPECT_EQ(box.checkBox()->text().toStdString(), "Never again");
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.defaultButton()->text().toStdString(), "Okay");
    box.defaultButton()->click();
  });
  EXPECT_EQ(ui::runAlert(request).button, platform::kAlertFirstButtonReturn);
  core::resetLocalizationTable();
}

}  // namespace
