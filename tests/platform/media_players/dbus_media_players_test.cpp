// The media-player client against a small fake player this test publishes on its private session
// bus (own connection, own thread): a process finds the player it owns, commands and settings reach
// the player as the interface's methods and properties, its state reads back in the client's terms
// with texts made plain and bounded and wrong types ignored, an unanswering player costs one short
// time-out, and its property-change signal comes back as the process's change notice.
#include "platform/media_players/dbus_media_players.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <mutex>

#include "platform/runtime.h"

namespace platform {
namespace {

// Per process: ctest runs the cases as parallel processes on one bus.
const std::string kFakePlayerName = "org.mpris.MediaPlayer2.zentilefake.p" + std::to_string(getpid());

// Answers the player interface from a property map the test sets; records the calls it gets.
class MprisFakePlayer : public QDBusVirtualObject {
 public:
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    std::lock_guard lock(mu);
    calls.push_back(message.member());
    if (silent) return true;  // never answers
    const QList<QVariant> args = message.arguments();
    QDBusMessage reply = message.createReply();
    if (message.member() == "GetAll") {
      reply << QVariant::fromValue(props);
    } else if (message.member() == "Get" && args.size() == 2 && args[0].toString() == "org.mpris.MediaPlayer2") {
      reply << QVariant::fromValue(QDBusVariant(rootProps.value(args[1].toString())));
    } else if (message.member() == "Set" && args.size() == 3) {
      props[args[1].toString()] = args[2].value<QDBusVariant>().variant();
    } else if (message.member() == "PlayPause") {
      props["PlaybackStatus"] = props.value("PlaybackStatus") == "Playing" ? "Paused" : "Playing";
    } else if (message.member() == "Seek" && !args.isEmpty()) {
      seeks.push_back(args[0].toLongLong());
    }
    connection.send(reply);
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  std::mutex mu;
  QVariantMap props;
  QVariantMap rootProps;  // the root interface's (SupportedMimeTypes)
  QStringList calls;
  std::vector<qlonglong> seeks;
  bool silent = false;
};

class DBusMediaPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    fake.props = {{"PlaybackStatus", "Paused"},
                  {"Volume", 0.25},
                  {"LoopStatus", "None"},
                  {"Metadata", QVariantMap{{"xesam:title", "Song"}, {"xesam:artist", QStringList{"A", "B"}}}}};
    thread.start();
    fake.moveToThread(&thread);
    ASSERT_TRUE(playerBus.isConnected());
    ASSERT_TRUE(playerBus.registerVirtualObject(DBusMediaPlayers::kPath, &fake));
    ASSERT_TRUE(playerBus.registerService(QString::fromStdString(kFakePlayerName)));
  }
  void TearDown() override {
    playerBus.unregisterService(QString::fromStdString(kFakePlayerName));
    playerBus.unregisterObject(DBusMediaPlayers::kPath);
    QDBusConnection::disconnectFromBus("zentile-fake-player");
    thread.quit();
    thread.wait();
  }
  void setProps(const QVariantMap& changes) {
    std::lock_guard lock(fake.mu);
    for (auto it = changes.begin(); it != changes.end(); ++it) fake.props[it.key()] = it.value();
  }
  QVariant prop(const char* name) {
    std::lock_guard lock(fake.mu);
    return fake.props.value(name);
  }

  MprisFakePlayer fake;
  QThread thread;
  QDBusConnection playerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zentile-fake-player");
  DBusMediaPlayers players;
};

TEST_F(DBusMediaPlayersTest, TheProcessFindsItsPlayerAndReadsItsState) {
  EXPECT_EQ(players.playerOfProcess(getpid()), kFakePlayerName);
  EXPECT_EQ(players.playerOfProcess(getpid() + 100000), std::nullopt);
  const auto s = players.state(kFakePlayerName);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->playback, MediaPlayback::Paused);
  EXPECT_EQ(s->volume, 25);
  EXPECT_EQ(s->loop, MediaLoop::None);
  EXPECT_EQ(s->title, "Song");
  EXPECT_EQ(s->artist, "A, B");
  // Only player names are ever called.
  EXPECT_EQ(players.state("org.freedesktop.DBus"), std::nullopt);
}

TEST_F(DBusMediaPlayersTest, CommandsAndSettingsReachThePlayer) {
  EXPECT_TRUE(players.command(kFakePlayerName, MediaCommand::PlayPause));
  EXPECT_EQ(prop("PlaybackStatus").toString(), "Playing");
  EXPECT_TRUE(players.command(kFakePlayerName, MediaCommand::Next));
  EXPECT_TRUE(players.command(kFakePlayerName, MediaCommand::Previous));
  EXPECT_TRUE(players.command(kFakePlayerName, MediaCommand::Stop));
  EXPECT_TRUE(players.seekBy(kFakePlayerName, -10));
  EXPECT_TRUE(players.seekBy(kFakePlayerName, 2.5));
  EXPECT_TRUE(players.setVolume(kFakePlayerName, 140));  // clamped
  EXPECT_DOUBLE_EQ(prop("Volume").toDouble(), 1.0);
  EXPECT_TRUE(players.setVolume(kFakePlayerName, 40));
  EXPECT_DOUBLE_EQ(prop("Volume").toDouble(), 0.4);
  EXPECT_TRUE(players.setLoop(kFakePlayerName, MediaLoop::Track));
  EXPECT_EQ(prop("LoopStatus").toString(), "Track");
  std::lock_guard lock(fake.mu);
  EXPECT_EQ(fake.calls, (QStringList{"PlayPause", "Next", "Previous", "Stop", "Seek", "Seek", "Set", "Set", "Set"}));
  EXPECT_EQ(fake.seeks, (std::vector<qlonglong>{-10000000, 2500000}));
}

TEST_F(DBusMediaPlayersTest, TextsArePlainAndBoundedAndWrongTypesAreIgnored) {
  struct Case {
    const char* what;
    QVariantMap props;
    std::string title, artist;
    int volume;
    std::optional<MediaLoop> loop;
    MediaPlayback playback;
    QVariant mimeTypes = QStringList{"audio/mpeg"};
    bool video = false;
  };
  QStringList manyAudioThenVideo;
  for (int i = 0; i < DBusMediaPlayers::kMaxMimeTypes; ++i) manyAudioThenVideo << "audio/x-" + QString::number(i);
  manyAudioThenVideo << "video/mp4";
  const QString longTitle(5000, QChar('x'));
  auto metadata = [](const QVariant& title, const QVariant& artist) {
    return QVariant(QVariantMap{{"xesam:title", title}, {"xesam:artist", artist}});
  };
  const Case cases[] = {
      {"control characters dropped", QVariantMap{{"Metadata", metadata(QString("a\nb\x1b[1m<b>c</b>"), "solo")}},
       "ab[1m<b>c</b>", "solo", 25, MediaLoop::None, MediaPlayback::Paused},
      {"long title cut", QVariantMap{{"Metadata", metadata(longTitle, QStringList{})}},
       std::string(MediaPlayers::kMaxTextLength, 'x'), "", 25, MediaLoop::None, MediaPlayback::Paused},
      {"wrong types",
       QVariantMap{{"Volume", "loud"},
                   {"LoopStatus", 3},
                   {"PlaybackStatus", QStringList{"Playing"}},
                   {"Metadata", metadata(7, 9)}},
       "", "", -1, std::nullopt, MediaPlayback::Stopped},
      {"metadata not a map, volume out of range", QVariantMap{{"Metadata", "title"}, {"Volume", 7.0}}, "", "", 100,
       MediaLoop::None, MediaPlayback::Paused},
      {"a video type among audio ones plays video",
       {},
       "Song",
       "A, B",
       25,
       MediaLoop::None,
       MediaPlayback::Paused,
       QStringList{"audio/mpeg", "Video/MP4"},
       true},
      {"supported types of a wrong type",
       {},
       "Song",
       "A, B",
       25,
       MediaLoop::None,
       MediaPlayback::Paused,
       QString("video/mp4"),
       false},
      {"a video type past the bound is not looked at",
       {},
       "Song",
       "A, B",
       25,
       MediaLoop::None,
       MediaPlayback::Paused,
       manyAudioThenVideo,
       false},
  };
  const QVariantMap original = [&] {
    std::lock_guard lock(fake.mu);
    return fake.props;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(fake.mu);
      fake.props = original;
    }
    setProps(c.props);
    {
      std::lock_guard lock(fake.mu);
      fake.rootProps = {{"SupportedMimeTypes", c.mimeTypes}};
    }
    const auto s = players.state(kFakePlayerName);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->video, c.video);
    EXPECT_EQ(s->title, c.title);
    EXPECT_EQ(s->artist, c.artist);
    EXPECT_EQ(s->volume, c.volume);
    EXPECT_EQ(s->loop, c.loop);
    EXPECT_EQ(s->playback, c.playback);
  }
}

TEST_F(DBusMediaPlayersTest, AnUnansweringPlayerCostsOneShortTimeOut) {
  {
    std::lock_guard lock(fake.mu);
    fake.silent = true;
  }
  const double start = runtime().uptime();
  EXPECT_EQ(players.state(kFakePlayerName), std::nullopt);
  EXPECT_FALSE(players.command(kFakePlayerName, MediaCommand::PlayPause));
  EXPECT_LT(runtime().uptime() - start, 2 * DBusMediaPlayers::kCallTimeoutMs / 1000.0 + 1.0);
}

TEST_F(DBusMediaPlayersTest, ThePlayersChangeSignalIsItsProcesssChangeNotice) {
  std::vector<long> notices;
  players.observeChanges([&notices](long pid) { notices.push_back(pid); });
  auto signal = [this](const char* interface) {
    QDBusMessage m =
        QDBusMessage::createSignal(DBusMediaPlayers::kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    m << QString(interface) << QVariantMap{{"PlaybackStatus", "Playing"}} << QStringList{};
    playerBus.send(m);
  };
  auto pumpUntil = [](const std::function<bool()>& done) {
    const double end = runtime().uptime() + 10;
    while (!done() && runtime().uptime() < end) runtime().runFor(0.01);
    return done();
  };
  ASSERT_EQ(players.playerOfProcess(getpid()), kFakePlayerName);
  signal("org.mpris.MediaPlayer2.TrackList");  // another interface is no notice
  signal("org.mpris.MediaPlayer2.Player");
  ASSERT_TRUE(pumpUntil([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<long>{getpid()});
}

}  // namespace
}  // namespace platform
