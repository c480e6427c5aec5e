// The Qt alert the X11 backend borrows: the request's texts and buttons, the answer of the button
// the user pressed and the state of the suppression box.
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
