// Zentile Preferences' entry point: the settings application inside Zentile's bundle. One copy runs
// per session: a later start brings the running window forward and ends.
#include <QApplication>
#include <memory>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/bundle_identity.h"
#include "platform/instance/application_instance.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/termination_signals.h"
#ifdef ZENTILE_HAS_X11
#include <QKeyEvent>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_services.h"
#endif
#include "preferences/app_delegate.h"
#include "preferences/modifier_measure_view.h"
#include "preferences/preferences_log.h"
#include "preferences/settings_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kPreferencesName);
  QApplication::setApplicationDisplayName(platform::bundle::kPreferencesName);
  preferences::applySettingsWindowStyle(app);
  // The texts ship in the bundle's resources, beside the folder of the executable.
  const QString table = QCoreApplication::applicationDirPath() + "/../Resources/Localizable.json";
  if (!core::loadLocalizationTable(table.toStdString()))
    qCWarning(lcPreferences) << "the string table" << table << "cannot be read; texts stay empty";

  // A second start hands over to the running copy, which brings its window forward.
  QPointer<QWidget> shownWindow;
  auto reopen = [&shownWindow] {
    if (!shownWindow) return;
    shownWindow->show();
    shownWindow->raise();
    shownWindow->activateWindow();
  };
  platform::ApplicationInstance::Claim claim = platform::ApplicationInstance::Claim::NoBus;
  auto instance = platform::ApplicationInstance::claim(platform::bundle::kPreferencesIdentifier, reopen, &claim);
  if (claim == platform::ApplicationInstance::Claim::HandedOver) {
    qCInfo(lcPreferences) << platform::bundle::kPreferencesName << "is running already; its window was brought forward";
    return 0;
  }
  // Zentile accepts this program's messages only from the connection that owns this name.
  platform::distributedCenter().claimName(platform::bundle::kPreferencesIdentifier);
  MyMethod::startUpSystemVersionAndMetrics(platform::SystemVersion{}, [] { return false; });

  // Quit cleanly on SIGTERM and SIGINT (Zentile ends this program so), so the go-back target and
  // pending settings are written.
  platform::TerminationSignals terminationSignals;

  // The few system facts the panes read (the keyboard controls) and the translation of this
  // program's own key events come from the X11 backend; the rest of the platform is not used here.
#ifdef ZENTILE_HAS_X11
  std::unique_ptr<platform::x11::Connection> x11 = platform::x11::Connection::open();
  std::unique_ptr<platform::x11::X11UiServices> uiServices;
  if (x11) {
    uiServices = std::make_unique<platform::x11::X11UiServices>(*x11);
    platform::Backend backend;
    backend.uiServices = uiServices.get();
    platform::installBackend(backend);
  }
  preferences::PModifierMeasureView::keyCodeOfEvent = [](const QKeyEvent& e) {
    return platform::x11::virtualKeyForKeysym(e.nativeVirtualKey());
  };
#endif
  platform::SettingsStore::setStandardDomainName(platform::bundle::kPreferencesIdentifier);
  preferences::AppDelegate delegate;
  preferences::WindowController window;
  shownWindow = &window;
  delegate.applicationDidFinishLaunching();
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                   [&delegate] { delegate.applicationWillTerminate(); });
  window.show();
  qCInfo(lcPreferences).noquote() << platform::bundle::kPreferencesName << platform::bundle::kVersion << "started";
  return app.exec();
}
