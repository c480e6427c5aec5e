// The real Zentile and Zentile Preferences on a private display with openbox. Start at login: the
// General page's check box, switched with real key presses, adds Zentile's autostart entry once
// and removes it; an entry written from outside shows in the box, which then removes it. Export and
// import: the Others page (row 14 of the sidebar: X11 has no Stage Manager section) takes the next
// display order from its pop-up and exports the settings to a file through its save panel, a
// setting is then changed behind both programs' backs, and importing the file into the running
// Zentile (its confirmation answered with Return) brings the setting back and starts the settings
// application again; a file whose keys sit at its top level is refused with Zentile's message and
// changes nothing; one confirmed while the settings cannot be written says so and is written once
// they can. Each program's windows carry its own icon. Every check reads the files, the programs'
// log or an X query of the test's own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileGeneralPages : public BothProgramsTest {
 protected:
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  PlistDictionary readDomain(const char* identifier) {
    return platform::plist_json::readSettingsFile(fileText(domainPath(identifier).toStdString()))
        .value_or(PlistDictionary{});
  }
  std::optional<double> storedWidth() {
    const auto values = readDomain(platform::bundle::kZentileIdentifier);
    const auto it = values.find("WidthSliderValue");
    if (it == values.end()) return std::nullopt;
    return it->second.toDouble();
  }
  std::string activeWindowName() {
    std::string name = run({"xdotool", "getactivewindow", "getwindowname"});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  // Starts Zentile, then its settings window through the opener (a second start hands over).
  xcb_window_t startBoth() {
    zentile = startZentile(log);
    if (!zentileStarted()) return 0;
    return openSettingsThroughZentile();
  }
  // The autostart entries that name Zentile's program.
  int zentileEntries() {
    int n = 0;
    QDirIterator it(dir.filePath("autostart"), {"*.desktop"}, QDir::Files);
    while (it.hasNext()) n += fileText(it.next().toStdString()).find("/MacOS/Zentile\"") != std::string::npos;
    return n;
  }
  // The pixel at (x, y) of a window's icon of `size` pixels, as _NET_WM_ICON holds it (width,
  // height, then ARGB rows, for each size the window gives).
  std::optional<std::uint32_t> wmIconPixel(const std::string& window, int size, int x, int y) {
    std::istringstream text(run({"xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"}));
    std::string word;
    std::vector<std::uint32_t> values;
    // "_NET_WM_ICON(CARDINAL) = 16, 16, 4281023061, ..."
    while (text >> word) {
      if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) continue;
      values.push_back(static_cast<std::uint32_t>(std::stoul(word)));
    }
    for (std::size_t at = 0; at + 2 <= values.size();) {
      const std::size_t w = values[at], h = values[at + 1];
      if (w == 0 || h == 0 || at + 2 + w * h > values.size()) break;
      if (w == std::size_t(size) && h == std::size_t(size)) return values[at + 2 + y * w + x];
      at += 2 + w * h;
    }
    return std::nullopt;
  }
  // Fills the open file panel's name field with `path` and confirms.
  void answerFilePanel(const std::string& path) {
    ASSERT_TRUE(waitFor([&] { return activeWindowName() != platform::bundle::kPreferencesName; }, 10))
        << "the file panel has the focus";
    pump(0.3);
    run({"xdotool", "key", "ctrl+a"});
    run({"xdotool", "type", "--delay", "20", path});
    run({"xdotool", "key", "Return"});
  }
};

TEST_F(ZentileGeneralPages, StartAtLoginIsOneAutostartEntryTheBoxAddsRemovesAndFollows) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
  const xcb_window_t settings = startBoth();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  EXPECT_GE(count("start at login shows off"), 1U) << fileText(log);

  // From the sections to the first control of the General page: the start-at-login box.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  run({"xdotool", "key", "--delay", "80", "Tab", "space"});
  ASSERT_TRUE(waitFor([&] { return zentileEntries() == 1; }, 5)) << fileText(log);
  const QString entry = QDir(dir.filePath("autostart")).entryList({"*.desktop"}).value(0);
  const std::string written = fileText(dir.filePath("autostart/" + entry).toStdString());
  EXPECT_NE(written.find("\nExec=\"" + std::string(ZENTILE_PROGRAM) + "\""), std::string::npos) << written;
  // Skipped at login once this build is gone, rather than failing at every login.
  EXPECT_NE(written.find("\nTryExec=" + std::string(ZENTILE_PROGRAM) + "\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Type=Application"), std::string::npos);

  const std::size_t offBefore = count("start at login shows off");
  run({"xdotool", "key", "space"});
  ASSERT_TRUE(waitFor([&] { return zentileEntries() == 0; }, 5)) << fileText(log);
  EXPECT_TRUE(QDir(dir.filePath("autostart")).entryList({"*.desktop"}).isEmpty()) << "nothing left behind";
  // The press ends with the folder read back and shown: an entry written before that would be read
  // as one the removal left, and told as a failure.
  ASSERT_TRUE(waitFor([&] { return count("start at login shows off") > offBefore; }, 5)) << fileText(log);

  // Written from outside: the box follows, so pressing it now removes the entry.
  const std::size_t onBefore = count("start at login shows on");
  {
    QFile f(dir.filePath("autostart/by-hand.desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(written));
  }
  ASSERT_EQ(zentileEntries(), 1);
  ASSERT_TRUE(waitFor([&] { return count("start at login shows on") > onBefore; }, 5)) << fileText(log);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  run({"xdotool", "key", "space"});
  EXPECT_TRUE(waitFor([&] { return zentileEntries() == 0; }, 5)) << fileText(log);
  EXPECT_EQ(count("could not be switched"), 0U) << fileText(log);
}

// Without a release feed the update button gets an answer a person sees: Zentile's message says
// there is nothing to check, and Escape closes it.
TEST_F(ZentileGeneralPages, CheckingForUpdatesWithoutAFeedSaysSo) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
  const xcb_window_t settings = startBoth();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  // Zentile's shown dialogs, as xdotool and xprop read them.
  const auto zentileDialogs = [&] {
    std::vector<std::string> out;
    std::istringstream ids(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--all", "--onlyvisible", "--pid", std::to_string(zentile), "--name", ""}));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() &&
          run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
        out.push_back(id);
    return out;
  };
  ASSERT_TRUE(zentileDialogs().empty());
  // From the sections past the two boxes of the page and the automatic-check box to the button.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  run({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "Tab", "space"});
  ASSERT_TRUE(waitFor([&] { return count("no update feed is set") == 1; }, 10)) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return zentileDialogs().size() == 1; }, 10)) << "Zentile's message shows";
  // Each program's windows carry its own icon, as the server gives it to a task bar: the settings
  // window its slider's knob where Zentile's message shows the upper of its two stacked panes.
  struct Icon {
    std::string window;
    std::uint32_t at94x52;  // ARGB at (94, 52) of the 128-pixel picture
  } icons[] = {{std::to_string(settings), 0xfff2b134}, {zentileDialogs()[0], 0xffe8eef9}};
  for (const Icon& icon : icons) {
    const std::optional<std::uint32_t> pixel = wmIconPixel(icon.window, 128, 94, 52);
    ASSERT_TRUE(pixel.has_value()) << icon.window << " has no 128-pixel icon";
    EXPECT_EQ(*pixel, icon.at94x52) << icon.window;
  }
  run({"xdotool", "windowactivate", "--sync", zentileDialogs()[0]});
  pump(0.3);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return zentileDialogs().empty(); }, 10)) << "Escape closes it";
}

TEST_F(ZentileGeneralPages, AnExportedFileImportedIntoTheRunningZentileBringsTheSettingBack) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kZentileIdentifier, {{"WidthSliderValue", PlistValue::real(80.5)}});
  // Advanced, Others: row 14, as X11 has no Stage Manager section before it.
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(14)},
                                                         {"AdvancedSelectedIndex", PlistValue::integer32(1)},
                                                         {"RecordWidthSliderValue", PlistValue::real(70)}});
  const xcb_window_t settings = startBoth();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const std::vector<pid_t> firstSettings = settingsApplicationsOn(display.display());
  ASSERT_EQ(firstSettings.size(), 1U);

  // The page sidebar, then the folder pop-up, the volume and pointer-glide sliders, the display
  // order (stepped to the next order with the arrow key) and the export button.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  run({"xdotool", "key", "--delay", "80", "Right", "Tab", "Tab", "Tab", "Tab", "Down", "Tab", "space"});
  EXPECT_TRUE(waitFor(
      [&] {
        const auto values = readDomain(platform::bundle::kZentileIdentifier);
        const auto it = values.find("TagMultiDisplayOrder");
        return it != values.end() && it->second.toInt() == 1;
      },
      5))
      << "left to right, after the system's order\n"
      << fileText(log);
  const std::string file = dir.filePath("exported.json").toStdString();
  answerFilePanel(file);
  ASSERT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(file)); }, 10)) << fileText(log);
  const std::string exported = fileText(file);
  EXPECT_NE(exported.find("\"WidthSliderValue\": 80.5"), std::string::npos) << exported;
  EXPECT_NE(exported.find("\"RecordWidthSliderValue\": 70.0"), std::string::npos) << exported;

  // Changed behind both programs' backs.
  auto values = readDomain(platform::bundle::kZentileIdentifier);
  values["WidthSliderValue"] = PlistValue::real(60);
  writeDomain(platform::bundle::kZentileIdentifier, values);
  ASSERT_EQ(storedWidth(), std::optional<double>(60));

  // The import button is next to the export button.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.3);
  run({"xdotool", "key", "--delay", "80", "Tab", "space"});
  answerFilePanel(file);
  ASSERT_TRUE(waitFor([&] { return fileText(log).find("asking Zentile to import") != std::string::npos; }, 10))
      << fileText(log);
  // Zentile's confirmation, answered with its default button.
  ASSERT_TRUE(waitFor([&] { return activeWindowName() != platform::bundle::kPreferencesName; }, 10)) << fileText(log);
  pump(0.3);
  run({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return storedWidth() == std::optional<double>(80.5); }, 15))
      << (storedWidth() ? *storedWidth() : -1) << "\n"
      << fileText(log);
  // The settings application was ended and started again, with its remembered value.
  EXPECT_TRUE(waitFor(
      [&] {
        const auto now = settingsApplicationsOn(display.display());
        return now.size() == 1 && now[0] != firstSettings[0];
      },
      15))
      << fileText(log);
  const auto own = readDomain(platform::bundle::kPreferencesIdentifier);
  ASSERT_TRUE(own.count("RecordWidthSliderValue"));
  EXPECT_EQ(own.at("RecordWidthSliderValue").toDouble(), 70);
}

TEST_F(ZentileGeneralPages, TheImportConfirmationOpensInFrontIsAloneAndEscapeCancelsItAndANoSettingsFileIsRefused) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kZentileIdentifier, {{"WidthSliderValue", PlistValue::real(60)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(14)}, {"AdvancedSelectedIndex", PlistValue::integer32(1)}});
  const std::string file = dir.filePath("to import.json").toStdString();
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Zentile":{"WidthSliderValue":80.5},"ZentilePreferences":{}})");
  }
  const xcb_window_t settings = startBoth();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const std::vector<pid_t> firstSettings = settingsApplicationsOn(display.display());
  ASSERT_EQ(firstSettings.size(), 1U);
  // The dialogs Zentile shows, as the window manager lists them bottom to top.
  const auto zentileDialogs = [&] {
    std::vector<std::string> out;
    std::string ids = searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                   {"--all", "--onlyvisible", "--pid", std::to_string(zentile), "--name", ""});
    std::size_t at = 0;
    while (at < ids.size()) {
      const std::size_t end = ids.find('\n', at);
      const std::string id = ids.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? ids.size() : end + 1;
      if (id.empty()) continue;
      if (run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
        out.push_back(id);
    }
    return out;
  };
  const auto stackingIndex = [&](unsigned long id) {
    const std::string list = run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", id);
    const std::size_t at = list.find(hex);
    return at == std::string::npos ? -1L : static_cast<long>(at);
  };
  const auto activeId = [&] { return std::strtoul(run({"xdotool", "getactivewindow"}).c_str(), nullptr, 10); };
  // From the page sidebar to the import button: the folder pop-up, two sliders, the display order
  // and the export button come first.
  const auto askForImport = [&] {
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    pump(0.5);
    run({"xdotool", "key", "--delay", "80", "Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    answerFilePanel(file);
  };

  // Once the import button has the focus: a request of the file as it now is.
  const auto askAgain = [&] {
    const std::size_t asked = count("asking Zentile to import");
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    pump(0.5);
    run({"xdotool", "key", "space"});
    answerFilePanel(file);
    return waitFor([&] { return count("asking Zentile to import") > asked; }, 10);
  };
  const auto escapeFrom = [&](unsigned long dialog) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(dialog)});
    pump(0.3);
    run({"xdotool", "key", "Escape"});
    return waitFor([&] { return zentileDialogs().empty(); }, 10);
  };

  askForImport();
  ASSERT_TRUE(waitFor([&] { return zentileDialogs().size() == 1; }, 10)) << fileText(log);
  const unsigned long alert = std::strtoul(zentileDialogs()[0].c_str(), nullptr, 10);
  // In front: it has the focus and stands above the settings window.
  EXPECT_TRUE(waitFor([&] { return activeId() == alert; }, 5)) << activeWindowName();
  EXPECT_GT(stackingIndex(alert), stackingIndex(settings)) << run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});

  // A second request meanwhile is refused: still the one confirmation.
  ASSERT_TRUE(askAgain()) << fileText(log);
  pump(1.0);
  EXPECT_EQ(zentileDialogs().size(), 1U);

  // Escape answers it as Cancel: nothing imported, the same settings application comes forward.
  EXPECT_TRUE(escapeFrom(alert)) << fileText(log);
  pump(1.0);
  EXPECT_EQ(storedWidth(), std::optional<double>(60));
  EXPECT_EQ(settingsApplicationsOn(display.display()), firstSettings);

  // A file whose keys sit at its top level names no setting: Zentile says so in a message of its
  // own instead of asking, and nothing changes.
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(R"({ "WidthSliderValue": 80.5, "HotCornerRightTopCorner": 1 })");
  }
  ASSERT_TRUE(askAgain()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return zentileDialogs().size() == 1; }, 10)) << fileText(log);
  EXPECT_NE(fileText(log).find("holds no settings of Zentile's"), std::string::npos) << fileText(log);
  const unsigned long refusal = std::strtoul(zentileDialogs()[0].c_str(), nullptr, 10);
  EXPECT_TRUE(escapeFrom(refusal)) << fileText(log);
  EXPECT_EQ(storedWidth(), std::optional<double>(60));
  EXPECT_EQ(settingsApplicationsOn(display.display()), firstSettings) << "the settings application keeps running";
}

// An import confirmed while Zentile's settings cannot be written (the folder's lock file cannot be
// made, which stops every write, also root's): Zentile says so in a message of its own, uses the
// values, and writes them as soon as the folder takes them again.
TEST_F(ZentileGeneralPages, AnImportThatCannotBeSavedSaysSoAndIsSavedOnceTheFolderTakesIt) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kZentileIdentifier, {{"WidthSliderValue", PlistValue::real(60)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(14)}, {"AdvancedSelectedIndex", PlistValue::integer32(1)}});
  const std::string file = dir.filePath("to import.json").toStdString();
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Zentile":{"WidthSliderValue":80.5}})");
  }
  const xcb_window_t settings = startBoth();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  run({"xdotool", "key", "--delay", "80", "Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  answerFilePanel(file);
  ASSERT_TRUE(waitFor([&] { return fileText(log).find("asking Zentile to import") != std::string::npos; }, 10))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return activeWindowName() != platform::bundle::kPreferencesName; }, 10)) << fileText(log);
  const std::string lock = domainPath(platform::bundle::kZentileIdentifier).toStdString() + ".lock";
  std::filesystem::remove(lock);
  ASSERT_TRUE(std::filesystem::create_directories(lock + "/held"));
  pump(0.3);
  run({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor(
      [&] { return fileText(log).find("the imported settings could not be saved in") != std::string::npos; }, 15))
      << fileText(log);
  // The message: a window of Zentile's with the focus.
  ASSERT_TRUE(waitFor([&] { return activeWindowName() == "Zentile"; }, 10)) << activeWindowName();
  pump(0.5);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "import_not_saved.png"});
  EXPECT_EQ(storedWidth(), std::optional<double>(60)) << "not on disk yet";

  std::filesystem::remove_all(lock);
  EXPECT_TRUE(waitFor([&] { return storedWidth() == std::optional<double>(80.5); }, 40)) << fileText(log);
  run({"xdotool", "key", "Return"});
}

}  // namespace
}  // namespace zentile_test
