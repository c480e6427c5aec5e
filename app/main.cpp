// Zentile's entry point: the menu-bar application.
#include <QApplication>
#include <cstdio>

#include "platform/bundle_identity.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kZentileName);
  QApplication::setQuitOnLastWindowClosed(false);
  std::printf("%s %s started\n", platform::bundle::kZentileName, platform::bundle::kVersion);
  std::fflush(stdout);
  return app.exec();
}
