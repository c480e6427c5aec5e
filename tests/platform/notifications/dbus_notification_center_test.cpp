// The D-Bus notification centre between real processes (zentile_store_helper) on the test's
// private session bus: payload kinds survive, the sender's process id is the bus's, a forged
// message is told from the genuine one, and a program without a bus works on.
#include "platform/notifications/dbus_notification_center.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/notifications/peer_check.h"
#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"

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
  auto obs = center.observe("Zentile.test.kinds", std::nullopt,
                            [&](const DistributedNotification& n) { got.push_back(n); });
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

TEST_F(DBusNotificationCenterTest, AForgedSenderIsToldFromTheGenuinePeer) {
  const std::string name = "Zentile.test.peerCheck";  // a name no other test posts on the shared bus
  std::vector<DistributedNotification> got;
  std::vector<std::string> accepted;
  QProcess peer;
  start(peer, {"post-self", QString::fromStdString(name), "genuine"});
  std::string pidLine = readLine(peer);
  ASSERT_EQ(pidLine.rfind("pid ", 0), 0u) << pidLine;
  const long peerPid = std::stol(pidLine.substr(4));
  // The handler as the programs write it: only the peer's messages are acted on.
  auto obs = center.observe(name, std::nullopt, [&](const DistributedNotification& n) {
    got.push_back(n);
    if (isMessageFromPeer(n, peerPid, ZENTILE_STORE_HELPER)) accepted.push_back(n.userInfo.at("tag").toString());
  });
  ASSERT_TRUE(pumpUntil([&] { return center.isConnected(); }));

  QProcess forger;  // the same program, but not the peer process
  start(forger, {"post", QString::fromStdString(name), QString::number(peerPid), "forged"});
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(got[0].object, std::to_string(peerPid));
  EXPECT_EQ(got[0].senderPid, forger.processId());
  EXPECT_TRUE(accepted.empty());

  peer.write("go\n");
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1].senderPid, peerPid);
  EXPECT_EQ(accepted, std::vector<std::string>{"genuine"});
  peer.waitForFinished(10000);
  forger.waitForFinished(10000);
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
