// The real Zentile program's messages on a private display under a real window manager (openbox,
// and IceWM with its task bar): a workflow that fails, run by a double press of the left Control
// key, brings up the "could not be run" message. The message is kept out of task bars and pagers
// (its _NET_WM_STATE, as the manager keeps it), closes on the manager's close (_NET_CLOSE_WINDOW,
// as a title bar's close button asks) with Zentile still running, and SIGTERM sent while it is open
// ends Zentile promptly. Every check is an X query of the test's own or the process's exit.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileMessages : public X11Test, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileMessages() : display(GetParam()) {}
  void TearDown() override {
    if (zentile > 0 && !waitForExit(zentile, 0)) {
      ::kill(zentile, SIGKILL);
      ::waitpid(zentile, nullptr, 0);
    }
    X11Test::TearDown();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  void startZentileWithFailingWorkflow() {
    const QString script = dir.filePath("fails.sh");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\necho 'broken on purpose' >&2\nexit 3\n");
    s.close();
    ASSERT_TRUE(s.setPermissions(s.permissions() | QFileDevice::ExeOwner));
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const platform::PlistDictionary settings{
        {"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
        {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(-1)},
        {"LeftControlDoublePressSelectFilePath", PlistValue::string("Execute Workflow: " + script.toStdString())}};
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = dir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), dir.path().toStdString(), output);
    ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
    if (fileText(output).find("held by another program at start-up") != std::string::npos) {
      ASSERT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& a) { return run(a); }));
    }
  }
  // Double-presses the left Control key until the message shows (the window tracking may still be
  // starting for the first press); its window.
  std::string openFailureMessage() {
    const std::size_t before = failures();
    run({"xdotool", "mousemove", "600", "400"});
    run({"xdotool", "key", "Control_L", "Control_L"});
    if (!waitFor([&] { return failures() > before; }, 15)) return "";
    std::string message;
    waitFor(
        [&] {
          message = zentileNoticeWindow(zentile, [this](const std::vector<std::string>& a) { return run(a); });
          return !message.empty();
        },
        15);
    return message;
  }
  std::size_t failures() const {
    const std::string all = fileText(output);
    std::size_t n = 0;
    for (auto at = all.find("could not be run"); at != std::string::npos; at = all.find("could not be run", at + 1))
      ++n;
    return n;
  }
  bool mapped(const std::string& window) {
    return run({"xwininfo", "-id", window}).find("IsViewable") != std::string::npos;
  }

  PrivateDisplay display;
  QTemporaryDir dir;
  std::string output;
  pid_t zentile = 0;
};

TEST_P(ZentileMessages, AMessageStaysOutOfTaskBarsClosesOnTheManagersCloseAndLetsSigtermEndZentile) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  startZentileWithFailingWorkflow();

  std::string message = openFailureMessage();
  ASSERT_FALSE(message.empty()) << fileText(output);
  // The manager's view of the message: mapped, and its states as the manager keeps them.
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string states = run({"xprop", "-id", message, "_NET_WM_STATE"});
        return states.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
               states.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
      },
      10))
      << run({"xprop", "-id", message});

  // The manager's close, as its title bar's close button asks for it.
  run({"wmctrl", "-i", "-c", message});
  EXPECT_TRUE(waitFor([&] { return !mapped(message); }, 10)) << "the message closes on the manager's close";
  EXPECT_FALSE(waitForExit(zentile, 0).has_value()) << "closing the message leaves Zentile running";

  message = openFailureMessage();
  ASSERT_FALSE(message.empty()) << fileText(output);
  ::kill(zentile, SIGTERM);
  EXPECT_TRUE(waitForExit(zentile, 5).has_value()) << "SIGTERM ends Zentile while its message is open\n"
                                                   << fileText(output);
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileMessages, ::testing::Values("openbox", "icewm"));

}  // namespace
}  // namespace zentile_test
