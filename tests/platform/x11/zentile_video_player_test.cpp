// The real Zentile program's video player keys on a private display under openbox, with the test
// media player standing in for mpv with its MPRIS plug-in: the player lists no video type of its
// own but names its desktop entry, installed in the session's data folder, whose MimeType lists
// one. With the player's window in front Zentile takes it as the video player, and Shift-Right
// seeks it ten seconds on, as the player itself reports.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileVideoPlayerByDesktopEntry : public X11Test {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  std::string windowId(const std::string& title) {
    const std::string id = searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  bool active(const std::string& title) {
    const std::string id = windowId(title);
    const std::string out = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = out.find("# ");
    return !id.empty() && at != std::string::npos &&
           std::strtol(out.c_str() + at + 2, nullptr, 16) == std::atol(id.c_str());
  }
  void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.c_str());
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir dir;
};

TEST_F(ZentileVideoPlayerByDesktopEntry, APlayerWhoseDesktopEntryListsAVideoTypeTakesTheSeekKeys) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  const QString data = dir.filePath("data");
  writeFile(data + "/applications/zentile-test-video.desktop",
            "[Desktop Entry]\nType=Application\nName=Test video player\nExec=true %U\n"
            "MimeType=audio/mpeg;video/mp4;video/x-matroska;\n");
  writeFile(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"),
            platform::plist_json::writeSettingsFile({}));
  const std::string output = dir.filePath("zentile.txt").toStdString();
  children_.push_back(
      spawnWithEnv({ZENTILE_PROGRAM},
                   {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "XDG_DATA_HOME=" + data.toStdString(),
                    "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
                    "QT_LOGGING_RULES=zentile.app.info=true;zentile.features.controls.info=true"},
                   output));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);

  const std::string said = dir.filePath("player.txt").toStdString();
  children_.push_back(
      spawnWithEnv({ZENTILE_FAKE_MEDIA_PLAYER, "entry-player", "zentiletest.e" + std::to_string(::getpid()),
                    "--desktop-entry", "zentile-test-video"},
                   {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, said));
  ASSERT_TRUE(waitFor([&] { return fileText(said).find("ready") != std::string::npos; }, 20)) << fileText(said);
  ASSERT_TRUE(waitFor([&] { return !windowId("entry-player").empty(); }, 20));
  activateTitled([&](const std::vector<std::string>& a) { return run(a); }, "entry-player");
  ASSERT_TRUE(waitFor([&] { return active("entry-player"); }, 10));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("is in front") != std::string::npos; }, 10))
      << "Zentile takes the player in front as the video player\n"
      << fileText(output);

  run({"xdotool", "key", "shift+Right"});
  EXPECT_TRUE(waitFor([&] { return fileText(said).find("Seek 10000000") != std::string::npos; }, 10))
      << fileText(said) << "\n"
      << fileText(output);
}

}  // namespace
}  // namespace zentile_test
