// Saving window screenshots: file names, formats, never replacing a file, the sound after a
// successful write, the beep after a failed one, and a missing folder on an unmounted disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "app/settings_link/window_screenshot_writer.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;
using app::WindowScreenshotWriter;

// Each test captures at 2023-11-14 22:45:07 UTC.
constexpr double kCaptureTime = 1700001907.0;
constexpr const char* kStamp = "2023-11-14 22.45.07";

class ScreenshotTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    const char* tz = std::getenv("TZ");
    oldTZ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    MyMethod::setSystemVersion(1300);
    ASSERT_LE(rt.wallClock(), kCaptureTime);
    rt.advance(kCaptureTime - rt.wallClock());

    home = tmp.path().toStdString() + "/home";
    desktop = home + "/Desktop";
    QDir().mkpath(QString::fromStdString(desktop));
    sim::SimWorkspace& ws = sim::simWorkspace(desk());
    ws.setHomeDirectory(home);
    ws.addFile(desktop, true);
    ws.addFile(app::kScreenShotSoundPathModern);
    ws.addFile(app::kScreenShotSoundPathLegacy);

    SettingsStore::Options o;
    o.directory = tmp.path().toStdString() + "/settings";
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    prefs->awakeFromNib();
    rt.drain();
    writer = std::make_unique<WindowScreenshotWriter>(*prefs);
    image = QImage(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
  }
  void TearDown() override {
    writer.reset();
    prefs.reset();
    store.reset();
    if (oldTZ) setenv("TZ", oldTZ->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
  std::vector<std::string> sounds() { return log().texts({sim::LogKind::Sound}); }
  static std::string playLine(float volume = 1) {
    return std::string("play ") + app::kScreenShotSoundPathModern + " volume " + sim::formatNumber(volume);
  }
  QStringList filesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  std::optional<std::string> oldTZ;
  QTemporaryDir tmp;
  std::string home, desktop;
  std::shared_ptr<SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<WindowScreenshotWriter> writer;
  QImage image;
};

TEST_F(ScreenshotTest, DefaultIsAPngOnTheDesktopNamedAfterTheApplicationAndTheTimeThenTheSound) {
  const auto path = writer->screenShotWithImage(image, "Notes");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, desktop + "/Notes " + kStamp + ".png");
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(*path), "png"));
  EXPECT_EQ(back.size(), image.size());
  EXPECT_EQ(sounds(), std::vector<std::string>{playLine()});
  EXPECT_EQ(filesIn(desktop), QStringList{QString::fromStdString("Notes " + std::string(kStamp) + ".png")});
}

TEST_F(ScreenshotTest, ASecondCaptureInTheSameSecondGetsACounterAndTheSoundStartsOver) {
  ASSERT_TRUE(writer->screenShotWithImage(image, "Notes"));
  const QByteArray first = [&] {
    QFile f(QString::fromStdString(desktop + "/Notes " + kStamp + ".png"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  QImage other(10, 10, QImage::Format_ARGB32);
  other.fill(Qt::red);
  rt.advance(0.2);  // the first sound is still playing
  EXPECT_EQ(writer->screenShotWithImage(other, "Notes"), desktop + "/Notes " + kStamp + " (2).png");
  EXPECT_EQ(writer->screenShotWithImage(other, "Notes"), desktop + "/Notes " + kStamp + " (3).png");
  QFile f(QString::fromStdString(desktop + "/Notes " + kStamp + ".png"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), first);
  const std::string stop = std::string("stop ") + app::kScreenShotSoundPathModern;
  EXPECT_EQ(sounds(), (std::vector<std::string>{playLine(), stop, playLine(), stop, playLine()}));
}

TEST_F(ScreenshotTest, FormatCodeChoosesTheExtension) {
  struct Case {
    int code;
    const char* extension;
  } cases[] = {{1, ".png"}, {2, ".bmp"}, {4, ".jpg"}, {0, ".tif"}, {6, ".tif"}, {-3, ".tif"}};
  int n = 0;
  for (const Case& c : cases) {
    store->set("TagWindowListScreenShotFormatPopUpButton", PlistValue::integer32(c.code));
    const std::string app = "App" + std::to_string(n++);
    EXPECT_EQ(writer->screenShotWithImage(image, app), desktop + "/" + app + " " + kStamp + c.extension) << c.code;
  }
}

TEST_F(ScreenshotTest, AFailedWriteBeepsInsteadOfTheSoundAndLeavesNoFile) {
  // A location that names a file rather than a folder passes the existence check but takes no file.
  const std::string notAFolder = home + "/notes.txt";
  QFile(QString::fromStdString(notAFolder)).open(QIODevice::WriteOnly);
  sim::simWorkspace(desk()).addFile(notAFolder);
  store->set("WindowListScreenShotLocationPath", PlistValue::string("~/notes.txt"));
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), std::nullopt);
  EXPECT_EQ(sounds(), std::vector<std::string>{"beep"});

  // So does an image the chosen format cannot hold (an empty capture) and, where the image writer
  // has no encoder for it, a format such as GIF.
  store->remove("WindowListScreenShotLocationPath");
  log().clear();
  EXPECT_EQ(writer->screenShotWithImage(QImage(), "Notes"), std::nullopt);
  if (!QImageWriter::supportedImageFormats().contains("gif")) {
    store->set("TagWindowListScreenShotFormatPopUpButton", PlistValue::integer32(3));
    EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), std::nullopt);
  }
  EXPECT_EQ(sounds().front(), "beep");
  EXPECT_TRUE(filesIn(desktop).isEmpty()) << filesIn(desktop).join(",").toStdString();
}

TEST_F(ScreenshotTest, AMissingFolderSendsThisScreenshotToTheDesktopAndKeepsTheSetting) {
  store->set("WindowListScreenShotLocationPath", PlistValue::string("/Volumes/Backup/Shots"));
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), desktop + "/Notes " + kStamp + ".png");
  EXPECT_EQ(store->object("WindowListScreenShotLocationPath"), PlistValue::string("/Volumes/Backup/Shots"));

  // Once the disk is back, screenshots go there again.
  const std::string shots = tmp.path().toStdString() + "/Backup/Shots";
  QDir().mkpath(QString::fromStdString(shots));
  sim::simWorkspace(desk()).addFile(shots, true);
  store->set("WindowListScreenShotLocationPath", PlistValue::string(shots));
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), shots + "/Notes " + kStamp + ".png");
}

TEST_F(ScreenshotTest, WithoutADesktopFolderTheScreenshotGoesToThePicturesFolderMadeWhenMissing) {
  sim::SimWorkspace& ws = sim::simWorkspace(desk());
  ws.removeFile(desktop);
  QDir(QString::fromStdString(desktop)).removeRecursively();
  const std::string pictures = home + "/Pictures";
  QDir().mkpath(QString::fromStdString(pictures));
  ws.addFile(pictures, true);
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), pictures + "/Notes " + kStamp + ".png");
  EXPECT_FALSE(QDir(QString::fromStdString(desktop)).exists());

  // Neither folder (a fresh home): the pictures folder is made, and the Desktop is not.
  ws.removeFile(pictures);
  QDir(QString::fromStdString(pictures)).removeRecursively();
  log().clear();
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), pictures + "/Notes " + kStamp + ".png");
  ASSERT_FALSE(sounds().empty());
  EXPECT_EQ(sounds().back(), playLine());
  EXPECT_FALSE(QDir(QString::fromStdString(desktop)).exists());

  // One that cannot be made (a file in its place): a beep, and nothing is written.
  QDir(QString::fromStdString(pictures)).removeRecursively();
  QFile blocker(QString::fromStdString(pictures));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  log().clear();
  EXPECT_EQ(writer->screenShotWithImage(image, "Notes"), std::nullopt);
  EXPECT_EQ(sounds(), std::vector<std::string>{"beep"});
}

TEST_F(ScreenshotTest, ApplicationNamesCannotLeaveTheFolderOrHideTheFile) {
  const std::string names[] = {"../../etc/passwd", ".profile", "a/b", "", "..", "\x01\n"};
  for (const std::string& name : names) {
    const auto path = writer->screenShotWithImage(image, name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(path->rfind(desktop + "/", 0), 0u) << *path;
    const std::string file = path->substr(desktop.size() + 1);
    EXPECT_EQ(file.find('/'), std::string::npos) << file;
    EXPECT_NE(file.front(), '.') << file;
  }
  EXPECT_EQ(filesIn(desktop).size(), static_cast<qsizetype>(std::size(names)));
  EXPECT_TRUE(filesIn(home).isEmpty());
}

TEST_F(ScreenshotTest, SoundIsMadeOnlyWhenSwitchedOnWithTheVolumeHeldThen) {
  store->set("FlagWindowListScreenShotPlaySound", PlistValue::boolean(false));
  ASSERT_TRUE(writer->screenShotWithImage(image, "Notes"));
  EXPECT_EQ(prefs->screenShotSound(), nullptr);
  EXPECT_TRUE(sounds().empty());

  store->set("WindowListScreenShotSoundVolume", PlistValue::real(0.25));
  rt.drain();  // the binding brings the new volume
  store->set("FlagWindowListScreenShotPlaySound", PlistValue::boolean(true));
  ASSERT_TRUE(writer->screenShotWithImage(image, "Mail"));
  ASSERT_NE(prefs->screenShotSound(), nullptr);
  EXPECT_EQ(sounds(), std::vector<std::string>{playLine(0.25f)});
}

TEST(ScreenshotNames, StemsAreSafeFileNamesAndTheSoundFollowsTheSystemVersion) {
  struct Case {
    const char* app;
    const char* stem;
  } cases[] = {
      {"Notes", "Notes"}, {"../x", "-x"},       {"a/b/c", "a-b-c"},        {"...Hidden", "Hidden"}, {" .x", "x"},
      {"", "Screenshot"}, {"..", "Screenshot"}, {"Tab\there", "Tab-here"}, {"Café", "Café"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::screenshotFileNameStem(c.app), c.stem) << c.app;
  // A long name is cut at a character boundary.
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "é";
  const std::string stem = app::screenshotFileNameStem(longName);
  EXPECT_LE(stem.size(), 200u);
  EXPECT_EQ(stem.size() % 2, 0u);

  EXPECT_STREQ(app::screenShotSoundPath(15), app::kScreenShotSoundPathLegacy);
  EXPECT_STREQ(app::screenShotSoundPath(1100), app::kScreenShotSoundPathModern);
}

}  // namespace
