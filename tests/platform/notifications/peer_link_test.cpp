// The settings link: a key counts only when the process that was checked to run the settings
// application wrote it after the check, in answer to the challenge; a post counts only with a
// fresh proof under that key. The attacks are real processes (zentile_store_helper): one that
// connects and lets a forked child answer, one that answers before the challenge.
#include "platform/notifications/peer_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/notifications/in_process_notification_center.h"
#include "platform/runtime.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

class PeerLinkTest : public ::testing::Test {
 protected:
  template <typename Pred>
  static bool pumpUntil(Pred done, double seconds = 10) {
    const double end = runtime().uptime() + seconds;
    while (!done() && runtime().uptime() < end) runtime().runFor(0.01);
    return done();
  }
  // The next line of a helper, the server running meanwhile (the helper may wait on it); empty
  // when none came in time.
  static std::string nextLine(QProcess& p) {
    std::string line;
    pumpUntil([&] {
      if (p.canReadLine()) line = p.readLine().trimmed().toStdString();
      else p.waitForReadyRead(10);
      return !line.empty();
    });
    return line;
  }
  // A helper process of `mode` linking to `path`; the key it printed (empty when none in time).
  static std::string startHelper(QProcess& p, const char* mode, const std::string& path) {
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(ZENTILE_STORE_HELPER, {mode, QString::fromStdString(path)});
    if (!p.waitForStarted(10000)) return {};
    const std::string line = nextLine(p);
    return line.rfind("key ", 0) == 0 ? line.substr(4) : std::string();
  }
  static void stop(QProcess& p) {
    p.closeWriteChannel();
    if (!p.waitForFinished(10000)) p.kill();
  }
  static DistributedNotification signedPost(const std::string& key, std::uint64_t number, long pid,
                                            std::uint64_t receipt) {
    DistributedNotification n{"ZentilePreferences.importSettings", std::to_string(pid), {}, pid, ":1.7"};
    n.payloadDigest = peerPayloadDigest("payload");
    n.proof = peerPostProof(key, number, n.name, n.object, n.payloadDigest);
    n.receipt = receipt;
    return n;
  }

  QTemporaryDir dir;
};

TEST_F(PeerLinkTest, APostCountsOnlyWithAFreshProofUnderTheLinkedKey) {
  const long me = ::getpid();
  PeerLinkServer server(std::filesystem::read_symlink("/proc/self/exe").string());
  PeerLinkClient client;
  // The launch channel, with this process as the child started on it.
  const int childEnd = server.openLaunchChannel();
  ASSERT_GE(childEnd, 0);
  server.launchStarted(-1, me);
  ASSERT_TRUE(client.linkOver(childEnd));
  ASSERT_TRUE(server.hasKeyFor(me));
  const std::string key = client.key();
  ASSERT_EQ(key.size(), 64u);

  const DistributedNotification first = signedPost(key, 1, me, 10);
  EXPECT_TRUE(server.acceptsProof(first));
  EXPECT_TRUE(server.acceptsProof(first)) << "the same delivery asked about by its handler";
  DistributedNotification replay = first;
  replay.receipt = 11;
  const struct {
    const char* what;
    DistributedNotification n;
  } refused[] = {
      {"a replay of the post", replay},
      {"an older number", signedPost(key, 1, me, 12)},
      {"another key", signedPost(std::string(64, 'f'), 5, me, 13)},
      {"another sender process", signedPost(key, 6, me + 100000, 14)},
      {"no proof",
       [&] {
         DistributedNotification n = signedPost(key, 7, me, 15);
         n.proof.clear();
         return n;
       }()},
      {"another payload",
       [&] {
         DistributedNotification n = signedPost(key, 8, me, 16);
         n.payloadDigest = peerPayloadDigest("other");
         return n;
       }()},
  };
  for (const auto& c : refused) EXPECT_FALSE(server.acceptsProof(c.n)) << c.what;
  EXPECT_TRUE(server.acceptsProof(signedPost(key, 9, me, 17))) << "a later post";

  // The client's own proofs rise, and the centre signs its posts with them.
  InProcessNotificationCenter center;
  std::vector<DistributedNotification> heard;
  auto obs = center.observe("ZentilePreferences.importSettings", std::nullopt,
                            [&](const DistributedNotification& n) { heard.push_back(n); });
  center.setPostSigner([&client](const std::string& name, const std::string& object, const std::string& digest) {
    return client.proofFor(name, object, digest);
  });
  center.post("ZentilePreferences.importSettings", std::to_string(me), {{"path", PlistValue::string("/a")}}, true);
  ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  EXPECT_FALSE(server.acceptsProof(heard[0])) << "number 1 is older than the 9 accepted";
  center.post("ZentilePreferences.importSettings", std::to_string(me), {}, true);
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
  EXPECT_FALSE(server.acceptsProof(heard[1]));
  // A new link brings a new key and numbers from 1 again; the old key no longer counts.
  const int again = server.openLaunchChannel();
  server.launchStarted(-1, me);
  ASSERT_TRUE(client.linkOver(again));
  ASSERT_TRUE(server.hasKeyFor(me));
  EXPECT_NE(client.key(), key);
  center.post("ZentilePreferences.importSettings", std::to_string(me), {}, true);
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == 3; }));
  EXPECT_TRUE(server.acceptsProof(heard[2]));
  EXPECT_FALSE(server.acceptsProof(signedPost(key, 50, me, 99))) << "the first link's key";
}

TEST_F(PeerLinkTest, OnlyTheCheckedProcessAnsweringTheChallengeLinks) {
  const std::string path = dir.filePath("link").toStdString();
  PeerLinkServer server(ZENTILE_STORE_HELPER);
  ASSERT_TRUE(server.listen(path));

  QProcess genuine;
  const std::string key = startHelper(genuine, "link", path);
  ASSERT_EQ(key.size(), 64u);
  const long pid = genuine.processId();
  ASSERT_TRUE(pumpUntil([&] { return server.hasKeyFor(pid); }));
  EXPECT_TRUE(server.acceptsProof(signedPost(key, 1, pid, 1)));
  // The link ends with the program: its key with it.
  stop(genuine);
  EXPECT_TRUE(pumpUntil([&] { return !server.hasKeyFor(pid); }));

  for (const char* mode : {"link-forked", "link-early"}) {
    QProcess attacker;
    attacker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    attacker.start(ZENTILE_STORE_HELPER, {mode, QString::fromStdString(path)});
    ASSERT_TRUE(attacker.waitForStarted(10000));
    const std::string sent(64, 'a');  // the key both answer with
    const long connecting = attacker.processId();
    // The server read the answer and closed the link.
    std::string line;
    for (int i = 0; i < 3 && line != "closed"; ++i) line = nextLine(attacker);
    ASSERT_EQ(line, "closed") << mode;
    EXPECT_FALSE(server.hasKeyFor(connecting)) << mode;
    EXPECT_FALSE(server.acceptsProof(signedPost(sent, 1, connecting, 2))) << mode;
    stop(attacker);
  }
}

TEST_F(PeerLinkTest, AProcessRunningAnotherProgramGetsNoChallenge) {
  const std::string path = dir.filePath("link").toStdString();
  PeerLinkServer server("/nonexistent/Zentile Preferences");
  ASSERT_TRUE(server.listen(path));
  QProcess other;
  EXPECT_TRUE(startHelper(other, "link", path).empty());
  EXPECT_FALSE(server.hasKeyFor(other.processId()));
  stop(other);
  EXPECT_FALSE(peerLinkSocketPath(1234).empty());
  EXPECT_NE(peerLinkSocketPath(1234).find("/link-1234"), std::string::npos);
}

// A socket's path holds at most 107 bytes; a link's folder under a longer cache path is listened at
// and reached all the same, and the socket is only the user's.
TEST_F(PeerLinkTest, ALinkInAFolderOfALongPathIsListenedAtAndReached) {
  std::string folder = dir.path().toStdString();
  while (folder.size() < 150) folder += "/a-rather-long-folder-name";
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  const std::string path = folder + "/link-" + std::to_string(::getpid());
  PeerLinkServer server(ZENTILE_STORE_HELPER);
  ASSERT_TRUE(server.listen(path));
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0) << "bound where it was asked, not beside it";
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QProcess client;
  const std::string key = startHelper(client, "link", path);
  ASSERT_EQ(key.size(), 64u);
  EXPECT_TRUE(pumpUntil([&] { return server.hasKeyFor(client.processId()); }));
  stop(client);
}

// The socket taken away while the server runs, with its folder (a cache cleaner) or alone: the
// server notices, has the folder made again and listens there, saying so once each time; a
// settings application started afterwards links.
TEST_F(PeerLinkTest, ASocketTakenAwayIsListenedAtAgain) {
  const std::string cache = dir.path().toStdString() + "/cache";
  const std::string path = cache + "/zentile-link/link-1";
  PeerLinkServer server(ZENTILE_STORE_HELPER);
  zentile_test::LogCapture log("zentile.notifications");
  ASSERT_TRUE(server.keepListening([&] {
    std::filesystem::create_directories(cache + "/zentile-link");
    return PeerLinkPlace{path, cache + "/zentile-link", ""};
  }));
  struct Case {
    const char* what;
    std::function<void()> takeAway;
  } const cases[] = {
      {"the cache folder removed", [&] { std::filesystem::remove_all(cache); }},
      {"the socket removed", [&] { std::filesystem::remove(path); }},
  };
  int told = 0;
  for (const Case& c : cases) {
    c.takeAway();
    ++told;
    EXPECT_TRUE(pumpUntil([&] { return log.count("was taken away; the link listens again at " + path) == told; }))
        << c.what << "\n"
        << log.text();
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << c.what;
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << c.what;
    QProcess client;
    ASSERT_EQ(startHelper(client, "link", path).size(), 64u) << c.what;
    EXPECT_TRUE(pumpUntil([&] { return server.hasKeyFor(client.processId()); })) << c.what;
    stop(client);
  }
  runtime().runFor(0.2);
  EXPECT_EQ(log.count("was taken away"), told) << log.text();
}

// Without a runtime folder the link's folder is made in the user's own cache folder, never in a
// folder all users share, where another user could make it first; a folder another user made, or
// one others may enter, is refused.
TEST_F(PeerLinkTest, TheLinksFolderIsOneNoOtherUserCanTakeFirst) {
  struct Environment {
    const char* name;
    std::optional<std::string> saved;
  } saved[] = {{"XDG_RUNTIME_DIR", {}}, {"XDG_CACHE_HOME", {}}, {"HOME", {}}};
  for (auto& e : saved)
    if (const char* v = std::getenv(e.name)) e.saved = v;
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string folder = dir.path().toStdString() + "/zentile-" + std::to_string(::getuid());

  struct Case {
    const char* what;
    const char* cacheVariable;  // XDG_CACHE_HOME, else HOME + "/.cache"
    std::string expectedFolder;
  } const cases[] = {
      {"the cache folder named", "XDG_CACHE_HOME", folder},
      {"the home's cache folder, made", "HOME",
       dir.path().toStdString() + "/.cache/zentile-" + std::to_string(::getuid())},
  };
  for (const Case& c : cases) {
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv(c.cacheVariable, dir.path().toStdString().c_str(), 1);
    const std::string path = peerLinkSocketPath(77);
    EXPECT_EQ(path, c.expectedFolder + "/link-77") << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(c.expectedFolder.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
    PeerLinkServer server("/nonexistent");
    EXPECT_TRUE(server.listen(path)) << c.what;
  }
  // A cache folder whose upper levels are missing: each level is made, for this user alone.
  {
    ::unsetenv("HOME");
    const std::string nest = dir.path().toStdString() + "/nest";
    ASSERT_TRUE(std::filesystem::create_directory(nest));
    ::setenv("XDG_CACHE_HOME", (nest + "/a/b").c_str(), 1);
    EXPECT_EQ(peerLinkSocketPath(77), nest + "/a/b/zentile-" + std::to_string(::getuid()) + "/link-77");
    for (const std::string level : {"/a", "/a/b"}) {
      struct stat st {};
      ASSERT_EQ(::lstat((nest + level).c_str(), &st), 0) << level;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
  }
  // A cache folder that cannot be made, or in which the link's folder cannot be: the log says which
  // folder and why.
  {
    const std::string file = dir.path().toStdString() + "/a-file";
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    const std::string shut = dir.path().toStdString() + "/shut";
    ASSERT_TRUE(std::filesystem::create_directory(shut));
    // Root writes into any folder it may not: a read-only file system stops it too.
    const bool shutFolder = ::getuid() == 0 ? ::mount("shut", shut.c_str(), "tmpfs", MS_RDONLY, "mode=0700") == 0
                                            : ::chmod(shut.c_str(), 0500) == 0;
    struct Unmade {
      std::string cache, told;
    } unmade[] = {{file + "/cache", "the folder " + file + "/cache cannot be made (Not a directory)"},
                  {shut, "the folder " + shut + "/zentile-" + std::to_string(::getuid()) + " cannot be made"}};
    for (const Unmade& u : unmade) {
      if (u.cache == shut && !shutFolder) continue;
      ::setenv("XDG_CACHE_HOME", u.cache.c_str(), 1);
      zentile_test::LogCapture log("zentile.notifications");
      EXPECT_EQ(peerLinkSocketPath(77), "") << u.cache;
      EXPECT_EQ(log.count(u.told), 1) << log.text();
      EXPECT_EQ(log.count("the settings link does not listen"), 1) << log.text();
    }
    if (shutFolder && ::getuid() == 0) ::umount2(shut.c_str(), MNT_DETACH);
    if (shutFolder) ::chmod(shut.c_str(), 0700);
  }

  // Made by someone else first: another owner where the test may give it one, else one others may enter.
  ::unsetenv("HOME");
  ::setenv("XDG_CACHE_HOME", dir.path().toStdString().c_str(), 1);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  }
  EXPECT_EQ(peerLinkSocketPath(77), "");
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  if (::getuid() == 0) {
    EXPECT_EQ(peerLinkSocketPath(77), "") << "700, but another user's";
  }
  // A cache folder others may write to could have the link's folder swapped under it.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(::chmod(dir.path().toStdString().c_str(), 0777), 0);
  EXPECT_EQ(peerLinkSocketPath(77), "");
  ASSERT_EQ(::chmod(dir.path().toStdString().c_str(), 0700), 0);

  for (const auto& e : saved) {
    if (e.saved) ::setenv(e.name, e.saved->c_str(), 1);
    else ::unsetenv(e.name);
  }
}

}  // namespace
}  // namespace platform
