// Which of Zentile's own windows the fit and the window behind may treat as ordinary windows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "features/window_operation/own_titled_windows.h"

namespace {

std::int32_t shownNumber(QWidget& w) {
  w.show();
  return static_cast<std::int32_t>(w.winId());
}

TEST(OwnTitledWindows, TitledWindowsCountPanelsAndUnknownNumbersDoNot) {
  QDialog titled;
  QWidget frameless(nullptr, Qt::Window | Qt::FramelessWindowHint);
  QWidget tool(nullptr, Qt::Tool);
  QWidget neverShown;
  const std::int32_t titledNumber = shownNumber(titled);
  const std::int32_t framelessNumber = shownNumber(frameless);
  const std::int32_t toolNumber = shownNumber(tool);

  EXPECT_TRUE(WindowOperation::isOwnTitledWindow(titledNumber));
  EXPECT_FALSE(WindowOperation::isOwnTitledWindow(framelessNumber));
  EXPECT_FALSE(WindowOperation::isOwnTitledWindow(toolNumber));
  EXPECT_FALSE(WindowOperation::isOwnTitledWindow(0));
  EXPECT_FALSE(WindowOperation::isOwnTitledWindow(titledNumber + framelessNumber + toolNumber + 7));
  EXPECT_FALSE(neverShown.testAttribute(Qt::WA_WState_Created)) << "the lookup made a native window";
}

}  // namespace
