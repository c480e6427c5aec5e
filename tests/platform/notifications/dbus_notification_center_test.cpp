// The D-Bus notification centre between real processes (zentile_store_helper) on the test's
// private session bus: payload kinds survive, the sender's process id is the bus's, a forged
// message or a borrowed pid is told from the genuine peer, floods and oversized payloads are taken in
// stride, and a program without a bus works on.
#include "platform/notifications/dbus_notification_center.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

#include "platform/notifications/peer_check.h"
#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

class DBusNotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
  }
  // Bounded wait on the real main loop.
  template <typename Pred>
  static bool pumpUntil(Pred done, double seconds = 10) {
    double end = runtime().uptime() + seconds;
    while (!done() && runtime().uptime() < end) runtime().runFor(0.01);
    return done();
  }
  static void start(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(ZENTILE_STORE_HELPER, args);
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  static std::string readLine(QProcess& p, int timeoutMs = 10000) {
    while (!p.canReadLine())
      if (!p.waitForReadyRead(timeoutMs)) return {};
    return p.readLine().trimmed().toStdString();
  }

  DBusNotificationCenter center;
};

TEST_F(DBusNotificationCenterTest, PayloadKeepsItsKindsAndTheSenderIsTheBusOne) {
  const PlistDictionary info = {{"flag", PlistValue::boolean(true)},
                                {"count", PlistValue::integer32(1)},
                                {"wide", PlistValue::integer(1LL << 40)},
                                {"name", PlistValue::string(std::string("a\0b", 3))},
                                {"record", PlistValue::dictionary({{"keyCode", PlistValue::integer(-1)}})}};
  std::vector<DistributedNotification> got;
  auto obs =
      center.observe("Zentile.test.kinds", std::nullopt, [&](const DistributedNotification& n) { got.push_back(n); });
  auto other = center.observe("Zentile.test.unrelated", std::nullopt,
                              [&](const DistributedNotification& n) { got.push_back(n); });
  ASSERT_TRUE(center.isConnected());
  center.post("Zentile.test.kinds", "123", info, true);
  ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].object, "123");
  EXPECT_EQ(got[0].senderPid, ::getpid());
  for (const auto& [k, v] : info)
    EXPECT_TRUE(plist_json::identical(got[0].userInfo.at(k), v)) << k << ": " << got[0].userInfo.at(k).debugString();
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(DBusNotificationCenterTest, AForgedSenderAndABorrowedPidAreToldFromTheGenuinePeer) {
  const std::string name = "Zentile.test.peerCheck";  // a name no other test posts on the shared bus
  const std::string busName = "org.zentile.test.Peer";
  std::vector<DistributedNotification> got;
  std::vector<std::string> accepted;
  long peerPid = 0;
  // The handler as the programs write it: only the peer's messages are acted on.
  auto obs = center.observe(name, std::nullopt, [&](const DistributedNotification& n) {
    got.push_back(n);
    if (isMessageFromPeer(n, {peerPid, ZENTILE_STORE_HELPER, busName}, center))
      accepted.push_back(n.userInfo.at("tag").toString());
  });
  ASSERT_TRUE(pumpUntil([&] { return center.isConnected(); }));

  // It connects to the bus, forks, and becomes the genuine program (same pid, same executable).
  QProcess peer;
  start(peer, {"impersonate", QString::fromStdString(name), QString::fromStdString(busName), "borrowed"});
  std::string pidLine = readLine(peer);
  ASSERT_EQ(pidLine.rfind("pid ", 0), 0u) << pidLine;
  peerPid = std::stol(pidLine.substr(4));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(got[0].senderPid, peerPid);

  // The same program, but not the peer process. Each sender stays on the bus until its message is
  // in: one gone before the bus names its process is heard with none.
  QProcess forger;
  start(forger, {"post-and-stay", QString::fromStdString(name), QString::number(peerPid), "forged"});
  const qint64 forgerPid = forger.processId();
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
  forger.closeWriteChannel();
  EXPECT_EQ(got[1].object, std::to_string(peerPid));
  EXPECT_EQ(got[1].senderPid, forgerPid);

  // The child posts through the connection made before the fork: the bus reports the genuine pid.
  peer.write("go\n");
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 3; }));
  peer.closeWriteChannel();
  EXPECT_EQ(got[2].userInfo.at("tag").toString(), "borrowed");
  EXPECT_EQ(got[2].senderPid, peerPid);
  EXPECT_NE(got[2].senderName, got[0].senderName);
  EXPECT_EQ(accepted, std::vector<std::string>{"genuine"});
  peer.kill();
  peer.waitForFinished(10000);
  forger.waitForFinished(10000);
}

TEST_F(DBusNotificationCenterTest, ANameClaimedBeforeTheGenuineProgramRanNeverCounts) {
  const std::string name = "Zentile.test.claimedFirst";
  const std::string busName = "org.zentile.test.ClaimedFirst";
  // The genuine program is a copy of the helper at a path of its own, so the claimer (the helper
  // itself) runs another program when it takes the name.
  QTemporaryDir dir;
  const QString genuine = dir.filePath("genuine-program");
  ASSERT_TRUE(QFile::copy(ZENTILE_STORE_HELPER, genuine));
  ASSERT_TRUE(QFile::setPermissions(genuine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  std::vector<DistributedNotification> got;
  std::vector<std::string> accepted, decodedForChecked;
  long peerPid = 0;
  const PeerIdentity peer{0, genuine.toStdString(), busName};
  auto check = [&](const DistributedNotification& n) {
    PeerIdentity p = peer;
    p.pid = peerPid;
    return isMessageFromPeer(n, p, center);
  };
  // Every message, and, apart, only those whose sender passed the check before decoding.
  auto all = center.observe(name, std::nullopt, [&](const DistributedNotification& n) {
    got.push_back(n);
    if (check(n)) accepted.push_back(n.userInfo.at("tag").toString());
  });
  auto checked = center.observe(
      name, std::nullopt,
      [&](const DistributedNotification& n) { decodedForChecked.push_back(n.userInfo.at("tag").toString()); }, check);
  ASSERT_TRUE(pumpUntil([&] { return center.isConnected(); }));
  EXPECT_TRUE(center.nameOwnerProcess(busName).connection.empty());  // followed from now on

  QProcess claimer;
  start(claimer,
        {"claim-then-exec", QString::fromStdString(name), QString::fromStdString(busName), genuine, "claimed-first"});
  ASSERT_EQ(readLine(claimer), "claimed");
  ASSERT_TRUE(pumpUntil([&] { return center.nameOwnerProcess(busName).pid == claimer.processId(); }));
  EXPECT_EQ(center.nameOwnerProcess(busName).executable, std::filesystem::canonical(ZENTILE_STORE_HELPER).string());
  claimer.write("exec\n");
  const std::string pidLine = readLine(claimer);
  ASSERT_EQ(pidLine.rfind("pid ", 0), 0u) << pidLine;
  peerPid = std::stol(pidLine.substr(4));
  EXPECT_EQ(peerPid, claimer.processId()) << "the genuine program runs in the claimer's process";
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));  // its own post, on a connection without the name
  // The child posts through the connection that owns the name, under the genuine program's pid.
  claimer.write("go\n");
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1].userInfo.at("tag").toString(), "claimed-first");
  EXPECT_EQ(got[1].senderPid, peerPid);
  EXPECT_EQ(got[1].senderName, center.nameOwner(busName));
  EXPECT_TRUE(accepted.empty());
  claimer.closeWriteChannel();  // the child leaves, and with it the name's owner
  claimer.kill();
  claimer.waitForFinished(10000);
  ASSERT_TRUE(pumpUntil([&] { return center.nameOwner(busName).empty(); }));

  // The genuine program taking its name itself is heard, and its payload decoded.
  QProcess real;
  real.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  real.start(genuine, {"genuine", QString::fromStdString(name), QString::fromStdString(busName), "genuine"});
  ASSERT_TRUE(real.waitForStarted(10000));
  const std::string realPid = readLine(real);
  ASSERT_EQ(realPid.rfind("pid ", 0), 0u) << realPid;
  peerPid = std::stol(realPid.substr(4));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(accepted, std::vector<std::string>{"genuine"});
  EXPECT_EQ(decodedForChecked, std::vector<std::string>{"genuine"});
  real.kill();
  real.waitForFinished(10000);
}

TEST_F(DBusNotificationCenterTest, ThePeerIsJudgedByWhatItsProcessRunsWhenEachMessageArrives) {
  const std::string name = "Zentile.test.execAfter";
  const std::string busName = "org.zentile.test.ExecAfter";
  std::vector<DistributedNotification> got;
  std::vector<std::string> accepted;
  long peerPid = 0;
  auto obs = center.observe(name, std::nullopt, [&](const DistributedNotification& n) {
    got.push_back(n);
    if (isMessageFromPeer(n, {peerPid, ZENTILE_STORE_HELPER, busName}, center))
      accepted.push_back(n.userInfo.at("tag").toString());
  });
  ASSERT_TRUE(pumpUntil([&] { return center.isConnected(); }));

  // The genuine program takes its name and is heard...
  QProcess peer;
  start(peer, {"genuine-then-exec", QString::fromStdString(name), QString::fromStdString(busName), "after-exec"});
  const std::string pidLine = readLine(peer);
  ASSERT_EQ(pidLine.rfind("pid ", 0), 0u) << pidLine;
  peerPid = std::stol(pidLine.substr(4));
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(accepted, std::vector<std::string>{"genuine"});

  // ...then its process runs another program; a message on the same connection, from the same
  // pid that owns the name, is no longer the peer's.
  peer.write("exec\n");
  const std::string helper = std::filesystem::canonical(ZENTILE_STORE_HELPER).string();
  ASSERT_TRUE(pumpUntil([&] {
    const auto exe = executableOfProcess(peerPid);
    return exe && *exe != helper;
  }));
  peer.write("go\n");
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1].userInfo.at("tag").toString(), "after-exec");
  EXPECT_EQ(got[1].senderPid, peerPid);
  EXPECT_EQ(got[1].senderName, got[0].senderName);
  EXPECT_EQ(accepted, std::vector<std::string>{"genuine"});
  peer.closeWriteChannel();
  peer.kill();
  peer.waitForFinished(10000);
}

TEST_F(DBusNotificationCenterTest, AFloodOfLargeMessagesNeitherHangsTheSenderNorTheReceiver) {
  // Some 200 messages of 500 KB once hung a sender that heard its own posts and looked the sender's
  // process id up with a blocking call, whose reply the bus library no longer read.
  const std::string name = "Zentile.test.flood";
  constexpr int kCount = 400;
  int heard = 0;
  bool last = false;
  auto obs = center.observe(name, std::nullopt, [&](const DistributedNotification& n) {
    if (n.userInfo.count("last")) last = true;
    else if (n.userInfo.at("blob").toString().size() == 500000) ++heard;
  });
  ASSERT_TRUE(center.isConnected());
  QProcess sender;
  start(sender, {"flood", QString::fromStdString(name), QString::number(kCount), "500000"});
  ASSERT_TRUE(pumpUntil([&] { return sender.state() == QProcess::NotRunning; }, 120)) << heard << " heard";
  EXPECT_EQ(sender.exitCode(), 0);
  EXPECT_EQ(readLine(sender), "posted");
  // The receiver takes what it can (a sender that outruns the look-up of its process id loses the
  // excess) and goes on hearing afterwards.
  center.post(name, "1", {{"last", PlistValue::boolean(true)}}, true);
  ASSERT_TRUE(pumpUntil([&] { return last; }, 60));
  EXPECT_GT(heard, 0);
}

TEST_F(DBusNotificationCenterTest, OversizedPayloadsAreRefusedOnBothEnds) {
  const std::string name = "Zentile.test.size";
  std::vector<std::size_t> heard;
  auto obs =
      center.observe(name, std::nullopt, [&](const DistributedNotification& n) { heard.push_back(n.userInfo.size()); });
  ASSERT_TRUE(center.isConnected());
  zentile_test::LogCapture log("zentile.notifications");
  // Refused before the bus library sees it (64 MB aborted the sender there).
  for (std::size_t size : {std::size_t(2) << 20, std::size_t(64) << 20})
    center.post(name, "1", {{"blob", PlistValue::string(std::string(size, 'x'))}}, true);
  EXPECT_EQ(log.count("not posted"), 2) << log.text();
  // A payload sent past the check, as another program could, is refused by the receiver.
  QDBusMessage raw = QDBusMessage::createSignal(DBusNotificationCenter::kPath, DBusNotificationCenter::kInterface,
                                                DBusNotificationCenter::kSignal);
  raw << QString::fromStdString(name) << QString("1") << QByteArray(3 << 20, ' ') << true;
  ASSERT_TRUE(QDBusConnection::sessionBus().send(raw));
  center.post(name, "1", {{"small", PlistValue::integer(1)}}, true);
  ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<std::size_t>{1});
  EXPECT_EQ(log.count("refused notification"), 1) << log.text();
}

TEST(DBusNotificationCenterNoBusTest, AProgramWithoutABusWorksOnWithOneMessage) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zentile-test-bus");
  p.setProcessEnvironment(env);
  p.start(ZENTILE_STORE_HELPER, {"post", "Zentile.test", "1", "x"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), "posted");
  QString err = QString::fromLocal8Bit(p.readAllStandardError());
  EXPECT_EQ(err.count("no D-Bus session bus"), 1) << err.toStdString();
}

}  // namespace
}  // namespace platform
