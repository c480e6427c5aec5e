// scripts/run as a person starts it, without a display, a session bus or a runtime folder, with the
// real Zentile of this build (the script runs in a copy of the scripts folder whose build step is a
// stub and whose build folder is this one): Zentile runs with a runtime folder only its user may
// enter, so it never writes that none is set; the script makes no menu entries and takes away the
// ones an earlier version of it left for this clone, keeping any other; stopped, it ends Zentile
// and the folder goes. Checked by Zentile's own output, its process's environment and the file
// system.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bundle_identity.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// A variable of a process's environment, empty when it has none.
std::string environmentOf(pid_t pid, const std::string& name) {
  const std::string all = fileText("/proc/" + std::to_string(pid) + "/environ");
  const std::string prefix = name + "=";
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\0', at);
    const std::string entry = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (entry.rfind(prefix, 0) == 0) return entry.substr(prefix.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// The process running this build's Zentile on `display`, 0 when there is none.
pid_t zentileOn(const std::string& display) {
  std::error_code ec;
  const auto program = std::filesystem::canonical(ZENTILE_PROGRAM, ec);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code readError;
    if (std::filesystem::read_symlink(entry.path() / "exe", readError) != program) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (environmentOf(pid, "DISPLAY") == display) return pid;
  }
  return 0;
}

class ZentileThroughTheRunScript : public X11Test {
 protected:
  void TearDown() override {
    if (script > 0 && !waitForExit(script, 0)) {
      ::kill(script, SIGTERM);
      if (!waitForExit(script, 20)) ::kill(script, SIGKILL), ::waitpid(script, nullptr, 0);
    }
    X11Test::TearDown();
  }
  std::string path(const std::string& relative) const {
    return dir.filePath(QString::fromStdString(relative)).toStdString();
  }

  QTemporaryDir dir;
  pid_t script = -1;
};

TEST_F(ZentileThroughTheRunScript, ZentileGetsAPrivateRuntimeFolderAndNoMenuEntriesAreMade) {
  const std::string root = path("clone");
  std::filesystem::create_directories(root + "/scripts/lib");
  for (const char* file : {"scripts/run", "scripts/lib/xsession.sh"})
    std::filesystem::copy_file(std::string(ZENTILE_SOURCE_ROOT) + "/" + file, root + "/" + file);
  writeText(root + "/scripts/lib/deps.sh", "zentile_install_deps() { :; }\nzentile_build() { :; }\n");
  std::filesystem::create_directory_symlink(ZENTILE_BUILD_DIR, root + "/build");
  // An entry an earlier run made for this clone, and one of another program under the same name.
  const std::string applications = path("data/applications");
  const std::string left = applications + "/org.zentile.Zentile.desktop";
  const std::string other = applications + "/org.zentile.ZentilePreferences.desktop";
  writeText(left, "[Desktop Entry]\nType=Application\nName=Zentile\nExec=\"" + root +
                      "/build/Zentile.app/Contents/MacOS/Zentile\"\n");
  writeText(other, "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/true\n");

  const std::string output = path("run.txt");
  // A person's shell outside a desktop session: none of the three is set.
  script = spawnWithEnv({"env", "-u", "DISPLAY", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "XDG_RUNTIME_DIR", "bash",
                         root + "/scripts/run"},
                        {"HOME=" + path("home"), "XDG_DATA_HOME=" + path("data"), "XDG_CONFIG_HOME=" + path("config"),
                         "QT_LOGGING_RULES=zentile.app.info=true"},
                        output);
  // Zentile's own start line: the session's lines share the output (a manager "started again").
  const std::string startLine =
      std::string(platform::bundle::kZentileName) + " " + platform::bundle::kVersion + " started";
  ASSERT_TRUE(waitFor([&] { return fileText(output).find(startLine) != std::string::npos; }, 60)) << fileText(output);
  const std::string text = fileText(output);
  const std::string marker = "Started a private X display ";
  const auto at = text.find(marker);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string display = text.substr(at + marker.size(), text.find(' ', at + marker.size()) - at - marker.size());

  const pid_t zentile = zentileOn(display);
  ASSERT_GT(zentile, 0) << "Zentile on " << display << "\n" << text;
  const std::string runtime = environmentOf(zentile, "XDG_RUNTIME_DIR");
  ASSERT_FALSE(runtime.empty()) << text;
  struct stat info {};
  ASSERT_EQ(::stat(runtime.c_str(), &info), 0) << runtime;
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0700u) << runtime;
  EXPECT_EQ(info.st_uid, ::getuid()) << runtime;
  EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << text;

  // What a login entry made from this Zentile starts: this clone's build.
  EXPECT_NE(text.find("makes a login entry that starts this clone's build\n  (" + root +
                      "/build/Zentile.app/Contents/MacOS/Zentile)"),
            std::string::npos)
      << text;
  EXPECT_FALSE(std::filesystem::exists(left)) << "the entry an earlier run left for this clone goes";
  EXPECT_TRUE(std::filesystem::exists(other)) << "another program's entry stays";
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(applications)) ++entries;
  EXPECT_EQ(entries, 1u) << "no entry made";

  ::kill(script, SIGTERM);
  ASSERT_TRUE(waitForExit(script, 20).has_value()) << fileText(output);
  script = -1;
  EXPECT_FALSE(std::filesystem::exists(runtime)) << "the runtime folder goes with the session";
  EXPECT_TRUE(waitFor([&] { return zentileOn(display) == 0; }, 10)) << "Zentile ends with the script";
}

}  // namespace
}  // namespace zentile_test
