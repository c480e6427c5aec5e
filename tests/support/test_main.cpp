// The test programs' main: a Qt application on the offscreen platform, so widget tests run headless,
// then GoogleTest.
#include <gmock/gmock.h>
#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // As the program does: the accessibility client's thread alone serves GLib's default context.
  qputenv("QT_NO_GLIB", "1");
  QApplication app(argc, argv);
  qunsetenv("QT_NO_GLIB");
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
