// scripts/run stops the session bus it started (and Zentile, on a signal) however Zentile ends. The
// script runs in a copy of the scripts folder whose build and X steps are stubs and whose "Zentile"
// reports the bus daemon's pid.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime.h"

namespace {

// The source tree, as the build folder (two up from the helper program) records it.
std::string sourceDir() {
  QDir build = QFileInfo(ZENTILE_STORE_HELPER).dir();
  build.cdUp();
  std::ifstream cache(build.filePath("CMakeCache.txt").toStdString());
  std::string line;
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  while (std::getline(cache, line))
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return {};
}

void writeFile(const QString& path, const std::string& text, bool executable) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
  f.close();
  if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

bool gone(long pid) {
  // Bounded: the daemon notices its signal at once, but the test does not rely on how soon.
  for (int i = 0; i < 500; ++i) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    platform::runtime().sleep(0.02);
  }
  return false;
}

TEST(RunScriptTest, EverythingItStartedIsStopped) {
  const std::string src = sourceDir();
  ASSERT_FALSE(src.empty());
  QTemporaryDir tree;
  const QString root = tree.path();
  ASSERT_TRUE(QDir().mkpath(root + "/scripts"));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(src) + "/scripts/run", root + "/scripts/run"));
  writeFile(root + "/scripts/lib/deps.sh", "zentile_install_deps() { :; }\nzentile_build() { :; }\n", false);
  writeFile(root + "/scripts/lib/xsession.sh", "zentile_start_xsession() { :; }\n", false);
  writeFile(root + "/build/Zentile.app/Contents/MacOS/Zentile",
            "#!/bin/sh\n"
            "bus=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus | awk '/uint32/ {print $2}')\n"
            "echo \"bus $bus zentile $$\"\n"
            "case \"$ZENTILE_STUB\" in fail) exit 3 ;; wait) exec sleep 60 ;; esac\n",
            true);

  struct Case {
    const char* mode;
    bool interrupt;
    int exitCode;
  };
  const Case cases[] = {{"quit", false, 0}, {"fail", false, 3}, {"wait", true, 143}};
  for (const Case& c : cases) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("DISPLAY", ":zentile-test");  // taken as present: no X session is started
    env.insert("ZENTILE_STUB", c.mode);
    env.insert("XDG_DATA_HOME", root + "/data");  // where the desktop entries would go
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start("bash", {root + "/scripts/run"});
    ASSERT_TRUE(run.waitForStarted(10000));
    while (!run.canReadLine() && run.waitForReadyRead(20000)) {}
    std::istringstream line(run.readLine().trimmed().toStdString());
    std::string busWord, zentileWord;
    long bus = 0, zentile = 0;
    line >> busWord >> bus >> zentileWord >> zentile;
    ASSERT_GT(bus, 0) << c.mode;
    if (c.interrupt) run.terminate();
    ASSERT_TRUE(run.waitForFinished(20000)) << c.mode;
    EXPECT_EQ(run.exitCode(), c.exitCode) << c.mode;
    EXPECT_TRUE(gone(bus)) << c.mode << ": the bus daemon " << bus << " still runs";
    EXPECT_TRUE(gone(zentile)) << c.mode;
  }
}

}  // namespace
