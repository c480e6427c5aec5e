// Zentile Preferences' entry point: the settings application inside Zentile's bundle.
#include <QApplication>
#include <cstdio>

#include "platform/bundle_identity.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kPreferencesName);
  std::printf("%s %s started\n", platform::bundle::kPreferencesName, platform::bundle::kVersion);
  std::fflush(stdout);
  return app.exec();
}
