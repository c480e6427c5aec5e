// The real Zentile and the real Zentile Preferences on a private display with openbox, and a
// process that attacks their link the way a local program can: it claims the settings
// application's bus name, forks, and lets its parent become the genuine settings application
// while the child sends a request ("open the about panel") through the connection made before the
// fork, under the genuine program's process id, bus name and executable. Zentile refuses it, as its
// log says, and no about panel opens: the request carries no proof of the key a settings
// application gives Zentile over its own link.
#include <signal.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "platform/bundle_identity.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentilePeerLink : public BothProgramsTest {
 protected:
  bool aboutPanelShown() { return shownWindowNamed("About Zentile") != XCB_WINDOW_NONE; }
};

TEST_F(ZentilePeerLink, AForkOfTheSettingsApplicationsConnectionIsNotHeard) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);

  QProcess attacker;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const std::string& entry : programEnvironment()) {
    const auto at = entry.find('=');
    env.insert(QString::fromStdString(entry.substr(0, at)), QString::fromStdString(entry.substr(at + 1)));
  }
  attacker.setProcessEnvironment(env);
  attacker.setStandardOutputFile(QString::fromStdString(log), QIODevice::Append);
  attacker.setStandardErrorFile(QString::fromStdString(log), QIODevice::Append);
  const QString request =
      R"({"dict":{"selector":{"string":"openAboutPanel:"},"sender":{"string":"ZentilePreferences"}}})";
  attacker.start(ZENTILE_STORE_HELPER,
                 {"claim-fork-exec", "ZentilePreferences.performSelector", platform::bundle::kPreferencesIdentifier,
                  request, QString::fromStdString(settingsApplicationProgram().string())});
  ASSERT_TRUE(attacker.waitForStarted(10000));
  const std::string pid = std::to_string(attacker.processId());
  // The parent now runs the genuine settings application (which finds its name taken and waits to
  // hand over to the holder, under the genuine executable, all the while).
  std::error_code ec;
  ASSERT_TRUE(waitFor(
      [&] { return std::filesystem::read_symlink("/proc/" + pid + "/exe", ec) == settingsApplicationProgram(); }, 20))
      << fileText(log);

  attacker.write("\n");  // the child sends
  EXPECT_TRUE(waitFor(
      [&] {
        return fileText(log).find("refused ZentilePreferences.performSelector from process " + pid) !=
               std::string::npos;
      },
      10))
      << fileText(log);
  EXPECT_FALSE(aboutPanelShown()) << fileText(log);

  attacker.closeWriteChannel();
  ::kill(static_cast<pid_t>(attacker.processId()), SIGTERM);
  attacker.waitForFinished(10000);
}

}  // namespace
}  // namespace zentile_test
