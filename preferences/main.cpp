// Zentile Preferences' entry point: the settings application inside Zentile's bundle.
#include <QApplication>
#include <cstdio>

#include "platform/bundle_identity.h"
#include "platform/notifications/distributed_notification_center.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kPreferencesName);
  // Zentile accepts this program's messages only from the connection that owns this name.
  platform::distributedCenter().claimName(platform::bundle::kPreferencesIdentifier);
  std::printf("%s %s started\n", platform::bundle::kPreferencesName, platform::bundle::kVersion);
  std::fflush(stdout);
  return app.exec();
}
