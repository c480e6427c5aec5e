// The real Zentile on a private display under openbox with what an edited or imported settings file
// may hold. A hot-key record the shortcut recorder would refuse (the left-half key stored as a bare
// A): "a" typed into an xterm reaches the xterm (its cat writes it out) and the xterm stays where it
// is; Zentile logs that the record cannot be used and leaves the hot key's switch on. A Left
// Control double press running a workflow (a program file) that takes a minute: once the workflow
// has started, SIGTERM ends Zentile at once; the workflow is left running, not waited for.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileStoredValues : public X11Test {
 protected:
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string settingsFile() const {
    return configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json").toStdString();
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  OutsideView view{display.display()};
};

TEST_F(ZentileStoredValues, AStoredBareKeyIsLeftToTheApplications) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string typed = configDir.filePath("typed.txt").toStdString();
  children_.push_back(spawnWithEnv({"xterm", "-fn", "fixed", "-T", "bare-xterm", "-geometry", "50x10+400+300", "-e",
                                    "sh", "-c", "exec cat > \"$0\"", typed},
                                   {"DISPLAY=" + display.display()}));
  std::string id;
  ASSERT_TRUE(waitFor(
      [&] {
        id = searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                          {"--onlyvisible", "--name", "^bare-xterm$"});
        return !id.empty();
      },
      20));
  const auto xterm = static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));

  QDir(configDir.path()).mkpath("Zentile");
  QFile f(QString::fromStdString(settingsFile()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
      {{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)},
       {"windowOperationLeftHotKey",
        PlistValue::dictionary({{"keyCode", PlistValue::integer(platform::kVK_ANSI_A)},
                                {"modifierFlags", PlistValue::integer(0)},
                                {"characters", PlistValue::string("a")},
                                {"charactersIgnoringModifiers", PlistValue::string("a")}})}})));
  f.close();
  const std::string output = configDir.filePath("zentile.txt").toStdString();
  children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  EXPECT_NE(fileText(output).find("(windowOperationLeftHotKey) cannot be used"), std::string::npos) << fileText(output);

  runOnDisplay({"xdotool", "windowactivate", "--sync", id});
  const platform::Rect before = view.frameOf(xterm);
  runOnDisplay({"xdotool", "key", "a", "Return"});
  EXPECT_TRUE(waitFor([&] { return fileText(typed) == "a\n"; }, 10)) << "typed: " << fileText(typed) << "\n"
                                                                     << fileText(output);
  EXPECT_EQ(view.frameOf(xterm), before);
  // The record was not Zentile's to repair: its switch stays as it was.
  const auto stored = platform::plist_json::readSettingsFile(fileText(settingsFile()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->count("FlagWindowOperationLeftShortCut"), 0u) << "the switch was not written";
}

TEST_F(ZentileStoredValues, ARunningWorkflowDoesNotHoldZentilesEndUp) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const QString workflow = configDir.filePath("slow workflow");
  QFile script(workflow);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho $$ > \"$0.started\"\nexec sleep 60\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

  QDir(configDir.path()).mkpath("Zentile");
  QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
      {{"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
       {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(-1)},
       {"LeftControlDoublePressSelectFilePath", PlistValue::string("Execute Workflow: " + workflow.toStdString())}})));
  f.close();
  const std::string output = configDir.filePath("zentile.txt").toStdString();
  const pid_t zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output);
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);

  runOnDisplay({"xdotool", "key", "--delay", "150", "Control_L", "Control_L"});
  const std::string started = workflow.toStdString() + ".started";
  ASSERT_TRUE(waitFor([&] { return !fileText(started).empty(); }, 10)) << fileText(output);
  ::kill(zentile, SIGTERM);
  EXPECT_TRUE(waitForExit(zentile, 15).has_value()) << "Zentile still runs with its workflow";
  const pid_t sleeper = static_cast<pid_t>(std::atol(fileText(started).c_str()));
  EXPECT_EQ(::kill(sleeper, 0), 0) << "the workflow was left running";
  if (sleeper > 0) ::kill(sleeper, SIGTERM);
}

}  // namespace
}  // namespace zentile_test
