// Zentile Preferences' entry point: the settings application inside Zentile's bundle. One copy runs
// per display: a later start on the same display brings the running window forward and ends.
#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/bundle_identity.h"
#include "platform/instance/application_instance.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/peer_link.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/termination_signals.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_keys.h"
#include "preferences/app_delegate.h"
#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/modifier_key_twice/modifier_measure_view.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/settings_window.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_preview_panel.h"
#include "ui/program_command_line.h"
#include "ui/program_icons.h"
#include "ui/system_panels.h"

namespace {

// What is answered before the toolkit starts: the command line's options, and, where the toolkit
// draws on X, a display that is not set or that no X server answers on (the toolkit would abort
// there). The status to end with, or nothing when the program goes on.
std::optional<int> answerBeforeTheToolkit(int argc, char** argv) {
  const ui::ProgramCommandLine program{platform::bundle::kPreferencesCommand, platform::bundle::kPreferencesName,
                                       platform::bundle::kVersion, preferences::texts::kCommandLineDescription};
  if (const auto status = ui::answerCommandLine(argc, argv, program)) return status;
  return ui::answerForTheDisplay(program, lcPreferences(), platform::x11::X11Backend::displayProblem, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = answerBeforeTheToolkit(argc, argv)) return *status;
  // Taken first, before this program starts any of its own: the link Zentile started it with.
  platform::PeerLinkClient link;
  const bool inheritedLink = link.linkInherited();
  QApplication app(argc, argv);
  QApplication::setApplicationName(platform::bundle::kPreferencesName);
  QApplication::setApplicationDisplayName(platform::bundle::kPreferencesName);
  // Its windows, sheets and panels carry the program's own icon, as the menu entry does.
  QApplication::setWindowIcon(ui::preferencesIcon());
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
  const std::string busName = platform::preferencesBusName();
  auto instance = platform::ApplicationInstance::claim(busName, reopen, &claim);
  if (claim == platform::ApplicationInstance::Claim::HandedOver) {
    qCInfo(lcPreferences) << platform::bundle::kPreferencesName << "is running already; its window was brought forward";
    return 0;
  }
  // Zentile accepts this program's messages only from the connection that owns this name.
  platform::distributedCenter().claimName(busName);
  MyMethod::startUpSystemVersionAndMetrics(platform::SystemVersion{}, [] { return false; });

  // The desktop's applications and windows, for the application lists and the window picker, and
  // the keyboard controls the Modifier Key Twice page warns with.
  std::unique_ptr<platform::x11::X11Backend> backend;
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    backend = platform::x11::X11Backend::create(display);
    if (backend) {
      backend->install();
      backend->uiServices().setPresenter(platform::x11::UiPresenter{ui::runAlert, ui::runOpenPanel, ui::runSavePanel,
                                                                    ui::makeStatusItem, ui::showNotice});
    } else {
      qCWarning(lcPreferences) << "the X display" << display
                               << "cannot be reached: application lists and the window picker stay empty";
    }
  }

  // Quit cleanly on SIGTERM, SIGINT and SIGHUP (Zentile ends this program so), so the go-back target and
  // pending settings are written.
  platform::TerminationSignals terminationSignals;

  // The measuring field of the Modifier Key Twice page reads its keys as the backend names them.
  preferences::PModifierMeasureView::keyCodeOfEvent = [](const QKeyEvent& e) {
    return platform::x11::virtualKeyForKeysym(e.nativeVirtualKey());
  };
  platform::SettingsStore::setStandardDomainName(platform::bundle::kPreferencesIdentifier);
  preferences::AppDelegate delegate;
  // Zentile takes this program's messages only with a proof under the key given over the link:
  // the one Zentile started it with, else one made on Zentile's socket (again when Zentile has
  // started anew since).
  // Without the link Zentile hears nothing this window asks of it (an import, a hot key being
  // recorded): the user is told once, rather than left to wonder.
  bool toldUnreachable = false;
  auto tellUnreachable = [&toldUnreachable, &delegate] {
    if (toldUnreachable) return;
    toldUnreachable = true;
    qCWarning(lcPreferences) << "Zentile runs, but its settings link cannot be made; it does not hear this program";
    // After the request that found it out has returned, and once the window is up.
    platform::runtime().async([&delegate] {
      platform::AlertRequest alert;
      alert.messageText = core::localizedString(preferences::texts::kZentileUnreachable);
      alert.informativeText = core::localizedString(preferences::texts::kZentileUnreachableInformative);
      delegate.runModalAlert(alert);
    });
  };
  auto linkToZentile = [&link, &delegate, tellUnreachable] {
    if (link.linked()) return true;
    const long zentile = delegate.runningZentile();
    if (zentile <= 0) return false;
    if (link.linkTo(platform::peerLinkSocketPath(zentile))) return true;
    tellUnreachable();
    return false;
  };
  if (!inheritedLink) linkToZentile();
  platform::distributedCenter().setPostSigner(
      [&link, linkToZentile](const std::string& name, const std::string& object, const std::string& digest) {
        return linkToZentile() ? link.proofFor(name, object, digest) : std::string();
      });
  // The Window List appearance page previews the list beside the settings window.
  preferences::PWLAppearanceViewController::makePreviewHost = [](preferences::PWLAppearanceViewController& page) {
    return std::make_unique<preferences::WLPreview>(page, preferences::PViewController::pUDC());
  };
  // The Desktop Windows appearance page previews the overlay with the overlay's own views.
  preferences::PDWAppearanceViewController::makePreviewHost = [](preferences::PDWAppearanceViewController&) {
    return std::make_unique<preferences::DWPreview>(preferences::PViewController::pUDC());
  };
  preferences::WindowController window;
  shownWindow = &window;
  delegate.applicationDidFinishLaunching();
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                   [&delegate] { delegate.applicationWillTerminate(); });
  window.show();
  qCInfo(lcPreferences).noquote() << platform::bundle::kPreferencesName << platform::bundle::kVersion << "started";
  const int status = app.exec();
  platform::distributedCenter().setPostSigner(nullptr);
  return status;
}
