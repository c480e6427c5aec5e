// The real Zentile on a private display under openbox with what an edited or imported settings file
// may hold. A hot-key record the shortcut recorder would refuse (the left-half key stored as a bare
// A): "a" typed into an xterm reaches the xterm (its cat writes it out) and the xterm stays where it
// is; Zentile logs that the record cannot be used and leaves the hot key's switch on. A Left
// Control double press running a workflow (a program file) that takes a minute: once the workflow
// has started, SIGTERM ends Zentile at once; the workflow is left running, not waited for. Numbers
// edited by hand that Zentile does not take as they stand are named, and left in the file.
#include <signal.h>

#include <cmath>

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

// Numbers edited by hand that Zentile does not take as they stand (out of range, not finite, text,
// not whole) and one it does: each of the first is named once as Zentile starts, with the value it
// uses instead; once Zentile has ended the file holds what the user wrote.
TEST_F(ZentileStoredValues, HandWrittenValuesNotTakenAsTheyStandAreNamedAndLeftInTheFile) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  struct Entry {
    const char* key;
    PlistValue value;
    const char* said;  // empty: taken as it stands
  } const entries[] = {
      {"DelayWindowList", PlistValue::real(-5), "-5.0, which is outside its range, 0 to 5; 0.0 is used instead"},
      {"WindowListListWidth", PlistValue::real(std::nan("")), "nan, which is not a finite number; 370.0 is used"},
      {"HotKeyCycleWindowsMinimumColumns", PlistValue::string("4"), "\"4\", which is not a number; 3 is used"},
      {"HotKeyCycleWindowsVerticalPosition", PlistValue::real(2.5), "2.5, which is not a whole number; 2 is used"},
      {"ThumbnailListLimitLengthMaximumCount", PlistValue::integer32(20), ""},
  };
  platform::PlistDictionary values;
  for (const Entry& e : entries) values.emplace(e.key, e.value);
  QDir(configDir.path()).mkpath("Zentile");
  QFile f(QString::fromStdString(settingsFile()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
  f.close();
  const std::string written = fileText(settingsFile());
  const std::string output = configDir.filePath("zentile.txt").toStdString();
  const pid_t zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output);
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const auto named = [&](const std::string& key) {
    const std::string log = fileText(output), line = "the setting " + key + " in the settings file is ";
    std::size_t n = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(named(e.key), *e.said ? 1U : 0U) << e.key << "\n" << fileText(output);
    if (*e.said) {
      EXPECT_NE(fileText(output).find("the setting " + std::string(e.key) + " in the settings file is " + e.said),
                std::string::npos)
          << fileText(output);
    }
  }
  ::kill(zentile, SIGTERM);
  ASSERT_TRUE(waitForExit(zentile, 10).has_value()) << fileText(output);
  const auto stored = platform::plist_json::readSettingsFile(fileText(settingsFile()));
  ASSERT_TRUE(stored);
  for (const Entry& e : entries) {
    ASSERT_EQ(stored->count(e.key), 1U) << e.key;
    EXPECT_TRUE(platform::plist_json::identical(stored->at(e.key), e.value)) << e.key;
  }
  EXPECT_EQ(fileText(settingsFile()), written);
}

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

// A file another program wrote, with a record one member of which no tag names, a value nested
// too deep, a string with half a surrogate, a key code that is no key and two hot keys on one
// combination: Zentile starts with the rest of the file, logs each as what it is, keeps the switches
// on, shows its message drawn, and what it writes is UTF-8 and keeps what it could not read.
TEST_F(ZentileStoredValues, AHostileFileCostsOnlyItsBadValuesAndEachKeyIsToldAsWhatItIs) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += R"({"array": [)";
  deep += R"({"int32": 1})";
  for (int i = 0; i < 300; ++i) deep += "]}";
  const std::string left =
      R"({"dict": {"keyCode": {"int32": 124}, "modifierFlags": {"int64": "786432"}, "characters": {"string": "x"}, )"
      R"("charactersIgnoringModifiers": {"string": "x"}, "extra": {"foo": 1}}})";
  const std::string sameKey =
      R"({"dict": {"keyCode": {"int32": 40}, "modifierFlags": {"int64": "1835008"}, "characters": {"string": "k"}, )"
      R"("charactersIgnoringModifiers": {"string": "k"}}})";
  QDir(configDir.path()).mkpath("Zentile");
  {
    QFile f(QString::fromStdString(settingsFile()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(
        R"({"format": "zentile-settings", "version": 1, "values": {)"
        R"("FlagDock": {"bool": true}, "HiddenRebootAppList": )" +
        deep + R"(, "windowOperationLeftHotKey": )" + left +
        R"(, "moveMouseCursorHotKey": {"dict": {"keyCode": {"int32": 99999999}, "modifierFlags": {"int64": "786432"}}})"
        R"(, "hideMouseCursorHotKey": )" +
        sameKey + R"(, "recentlyMinimizedWindowHotKey": )" + sameKey + R"(, "Odd": {"string": "a\ud800b"}}})"));
  }
  const std::string output = configDir.filePath("zentile.txt").toStdString();
  const pid_t zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output);
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const auto run = [this](const std::vector<std::string>& a) { return runOnDisplay(a); };
  std::string notice;
  ASSERT_TRUE(waitFor([&] { return !(notice = zentileNoticeWindow(zentile, run)).empty(); }, 20)) << fileText(output);
  const std::string log = fileText(output);
  for (const char* line :
       {"HiddenRebootAppList", "(windowOperationLeftHotKey) cannot be used; the hot key stays switched on",
        "the stored key of Zentile.hotkey.moveMouseCursor is no key (key code 99999999)",
        "set to the combination of another of Zentile's hot keys at start-up"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("held by another program at start-up"), std::string::npos) << log;
  EXPECT_EQ(log.find("cannot be used ("), std::string::npos) << "the rest of the file is used\n" << log;
  const platform::Rect shown = view.frameOf(static_cast<xcb_window_t>(std::strtoul(notice.c_str(), nullptr, 10)));
  pump(0.5);
  runOnDisplay({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "hostile_file_notice.png"});
  EXPECT_LT(view.shownBlackShare(shown), 0.2) << "the message is drawn";
  ASSERT_TRUE(answerZentileNotice(zentile, run));

  // Ended: the file as Zentile leaves it is UTF-8 and holds what Zentile could not read, as it was.
  ::kill(zentile, SIGTERM);
  ASSERT_TRUE(waitForExit(zentile, 20)) << fileText(output);
  const std::string written = fileText(settingsFile());
  EXPECT_EQ(written.find("\xED\xA0\x80"), std::string::npos);
  for (const std::string& kept : {deep, left}) EXPECT_NE(written.find(kept), std::string::npos) << written;
  std::vector<std::string> dropped;
  const auto values = platform::plist_json::readSettingsFile(written, nullptr, &dropped);
  ASSERT_TRUE(values) << written;
  EXPECT_TRUE(values->at("FlagDock").toBool());
  for (const char* switchKey : {"FlagWindowOperationLeftShortCut", "FlagMoveMouseCursorShortCut",
                                "FlagHideMouseCursorShortCut", "FlagRecentlyMinimizedWindowShortCut"})
    EXPECT_TRUE(!values->count(switchKey) || values->at(switchKey).toBool()) << switchKey << " stays on";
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
