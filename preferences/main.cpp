// Zentile Preferences' entry point: the settings application inside Zentile's bundle.
#include <QApplication>
#include <QLoggingCategory>

#include "platform/bundle_identity.h"
#include "platform/notifications/distributed_notification_center.h"

namespace {
// The settings application's own lines; quiet below warnings unless QT_LOGGING_RULES switches them on.
Q_LOGGING_CATEGORY(lcPreferences, "zentile.preferences", QtWarningMsg)
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kPreferencesName);
  // Zentile accepts this program's messages only from the connection that owns this name.
  platform::distributedCenter().claimName(platform::bundle::kPreferencesIdentifier);
  qCInfo(lcPreferences).noquote() << platform::bundle::kPreferencesName << platform::bundle::kVersion << "started";
  return app.exec();
}
