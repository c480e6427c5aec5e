// The settings store between real processes (zentile_store_helper): a write seen by the other
// process's watcher, two processes writing at once, a writer killed in the middle of writing, and
// the write at exit that waits for another's lock.
#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"

namespace platform {
namespace {

const char* kDomain = "com.example.Shared";

class SettingsStoreCrossProcessTest : public ::testing::Test {
 protected:
  void start(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(ZENTILE_STORE_HELPER, args);
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  // Bounded wait for one line of the helper's output.
  static std::string readLine(QProcess& p, int timeoutMs) {
    while (!p.canReadLine())
      if (!p.waitForReadyRead(timeoutMs)) return {};
    return p.readLine().trimmed().toStdString();
  }
  std::shared_ptr<SettingsStore> open() {
    SettingsStore::Options o;
    o.directory = dir();
    o.shared = false;
    o.watch = false;
    return SettingsStore::open(kDomain, o);
  }
  std::string dir() const { return tmp_.path().toStdString(); }
  std::string file() const { return dir() + "/" + kDomain + ".json"; }

  QTemporaryDir tmp_;
};

TEST_F(SettingsStoreCrossProcessTest, AWriteIsObservedByTheOtherProcess) {
  QProcess watcher;
  start(watcher, {"watch", tmp_.path(), kDomain, "FlagShared", "10"});
  ASSERT_EQ(readLine(watcher, 10000), "ready");
  auto s = open();
  s->set("FlagShared", PlistValue::boolean(true));
  ASSERT_TRUE(s->synchronize());
  EXPECT_EQ(readLine(watcher, 10000), "value " + PlistValue::boolean(true).debugString());
  ASSERT_TRUE(watcher.waitForFinished(10000));
  EXPECT_EQ(watcher.exitCode(), 0);
}

TEST_F(SettingsStoreCrossProcessTest, TwoProcessesWritingAtOnceLoseNoKey) {
  constexpr int kKeys = 1000;
  QProcess a, b;
  // Each writes its file after every 25 keys, so the two keep taking turns at the lock.
  start(a, {"write", tmp_.path(), kDomain, "A", QString::number(kKeys), "25"});
  start(b, {"write", tmp_.path(), kDomain, "B", QString::number(kKeys), "25"});
  ASSERT_TRUE(a.waitForFinished(120000));
  ASSERT_TRUE(b.waitForFinished(120000));
  ASSERT_EQ(a.exitCode(), 0);
  ASSERT_EQ(b.exitCode(), 0);
  auto values = open()->storedValues();
  EXPECT_EQ(values.size(), 2u * kKeys);
  for (const char* prefix : {"A", "B"})
    for (int i = 0; i < kKeys; ++i) {
      std::string key = prefix + std::to_string(i);
      auto it = values.find(key);
      ASSERT_NE(it, values.end()) << key;
      EXPECT_TRUE(plist_json::identical(it->second, PlistValue::integer32(i))) << key;
    }
}

TEST_F(SettingsStoreCrossProcessTest, AKilledWriterLeavesAWholeFile) {
  constexpr int kSize = 20000;  // a file of some 300 kB, so that a kill often lands mid-write
  for (int delayMs : {0, 37, 150}) {
    QProcess writer;
    start(writer, {"loop", tmp_.path(), kDomain, QString::number(kSize)});
    ASSERT_EQ(readLine(writer, 10000), "ready");
    if (delayMs) writer.waitForFinished(delayMs);  // let it write a while
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(10000));

    std::ifstream in(file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto values = plist_json::readSettingsFile(text.str(), &error);
    ASSERT_TRUE(values) << "after " << delayMs << " ms: " << error;
    ASSERT_EQ(values->size(), 1u);
    const PlistArray& blob = values->at("Blob").toArray();
    ASSERT_EQ(blob.size(), static_cast<std::size_t>(kSize));
    // One write holds one count throughout: a mix would mean a torn file.
    EXPECT_EQ(std::count(blob.begin(), blob.end(), blob.front()), kSize);
  }
  // The store takes it up without moving anything aside, and clears the dead writers' temporary files.
  auto s = open();
  EXPECT_EQ(s->storedObject("Blob").toArray().size(), static_cast<std::size_t>(kSize));
  for (const auto& e : std::filesystem::directory_iterator(dir())) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name == std::string(kDomain) + ".json" || name == std::string(kDomain) + ".json.lock") << name;
  }
}

// Another program's write holds the lock as this one ends (Zentile rewriting its settings
// application's file as it ends it): the write at exit waits, and once the lock is let go within the
// wait it writes the change; nothing is left unwritten to be named lost.
TEST_F(SettingsStoreCrossProcessTest, TheWriteAtExitWaitsForAnotherWritersLock) {
  auto s = open();
  s->set("Before", PlistValue::integer32(1));
  ASSERT_TRUE(s->synchronize());
  const int fd = ::open((file() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  s->set("Changed", PlistValue::integer32(2));

  // The holder lets go when the store says that it waits (a debug line), as a writer ends its write.
  static std::mutex mutex;
  static std::condition_variable said;
  static bool waits;
  waits = false;
  QLoggingCategory::setFilterRules("zentile.settings.store.debug=true");
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (!m.contains("for another program's write of the settings file")) return;
    std::lock_guard lock(mutex);
    waits = true;
    said.notify_all();
  });
  std::thread holder([fd] {
    std::unique_lock lock(mutex);
    said.wait(lock, [] { return waits; });
    ::close(fd);
  });
  const bool written = s->synchronizeAtExit();
  holder.join();
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules("");
  EXPECT_TRUE(written);
  EXPECT_TRUE(s->unwrittenKeys().empty());
  EXPECT_EQ(open()->integerForKey("Changed"), 2);
}

}  // namespace
}  // namespace platform
