// zentile_fake_media_player <window title> <player name> [--video | --desktop-entry <name>]: a media
// player of our own for the end-to-end tests. It shows one window with the given title and owns
// "org.mpris.MediaPlayer2.<player name>" on the session bus with the player interface: the methods
// Previous, Next, PlayPause, Play, Pause, Stop and Seek, the properties PlaybackStatus, Volume,
// LoopStatus and Metadata (Get, GetAll; Set for Volume and LoopStatus), and PropertiesChanged after
// each change; and the root interface's SupportedMimeTypes, which lists a video type with --video,
// and DesktopEntry with --desktop-entry (as mpv's MPRIS plug-in gives, listing no types). It starts
// paused at volume 0.25 playing "First Song" by "Tester", and reports on
// standard output: "ready" once the name is owned and the window shows, then every change as
// "PlaybackStatus Playing", "Volume 0.40", "Title Second Song", and each call of Previous and Next,
// and Seek with its offset in microseconds ("Seek -30000000"). SIGUSR1 changes the title to
// "Second Song" by itself, as a player moving to its next track does.
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

volatile std::sig_atomic_t gNextTitle = 0;

void report(const QString& line) {
  std::fputs(qPrintable(line + "\n"), stdout);
  std::fflush(stdout);
}

class FakeMediaPlayer : public QDBusVirtualObject {
 public:
  FakeMediaPlayer(bool video, const QString& desktopEntry) {
    rootProps_ = {{"Identity", "Zentile test player"},
                  {"SupportedMimeTypes", video ? QStringList{"audio/mpeg", "video/mp4"} : QStringList{"audio/mpeg"}}};
    if (!desktopEntry.isEmpty()) rootProps_["DesktopEntry"] = desktopEntry;
    props_ = {{"PlaybackStatus", "Paused"}, {"Volume", 0.25},        {"LoopStatus", "None"},
              {"CanControl", true},         {"CanPlay", true},       {"CanPause", true},
              {"CanGoNext", true},          {"CanGoPrevious", true}, {"CanSeek", true}};
    setTitle("First Song");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    QDBusMessage reply = message.createReply();
    const bool root = args.value(0).toString() == QLatin1String(kRoot);
    if (message.interface() == kProperties && member == "GetAll") {
      reply << QVariant::fromValue(args.value(0).toString() == kPlayer ? props_ : root ? rootProps_ : QVariantMap());
    } else if (message.interface() == kProperties && member == "Get" && args.size() == 2) {
      reply << QVariant::fromValue(QDBusVariant((root ? rootProps_ : props_).value(args[1].toString())));
    } else if (message.interface() == kProperties && member == "Set" && args.size() == 3) {
      const QString name = args[1].toString();
      const QVariant value = args[2].value<QDBusVariant>().variant();
      if (name == "Volume") change("Volume", std::clamp(value.toDouble(), 0.0, 1.0));
      else if (name == "LoopStatus") change("LoopStatus", value.toString());
    } else if (member == "PlayPause") {
      change("PlaybackStatus", props_.value("PlaybackStatus") == "Playing" ? "Paused" : "Playing");
    } else if (member == "Play" || member == "Pause" || member == "Stop") {
      change("PlaybackStatus", member == "Play" ? "Playing" : member == "Pause" ? "Paused" : "Stopped");
    } else if (member == "Seek") {
      // The offset in microseconds.
      report(member + " " + QString::number(args.value(0).toLongLong()));
    } else if (member == "Next" || member == "Previous") {
      report(member);
    } else if (message.interface() != QLatin1String(kPlayer)) {
      reply = message.createErrorReply(QDBusError::UnknownMethod, member);
    }
    connection.send(reply);
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  void setTitle(const QString& title) {
    props_["Metadata"] = QVariantMap{{"xesam:title", title}, {"xesam:artist", QStringList{"Tester"}}};
  }
  void nextTitle() {
    setTitle("Second Song");
    report("Title Second Song");
    announce("Metadata");
  }

 private:
  void change(const QString& name, const QVariant& value) {
    props_[name] = value;
    report(name + " " +
           (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 2) : value.toString()));
    announce(name);
  }
  void announce(const QString& name) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, "PropertiesChanged");
    signal << QString(kPlayer) << QVariantMap{{name, props_.value(name)}} << QStringList();
    QDBusConnection::sessionBus().send(signal);
  }

  QVariantMap props_;
  QVariantMap rootProps_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool video = argc == 4 && std::strcmp(argv[3], "--video") == 0;
  const bool entry = argc == 5 && std::strcmp(argv[3], "--desktop-entry") == 0;
  if (argc != 3 && !video && !entry) {
    std::fprintf(stderr, "usage: %s <window title> <player name> [--video | --desktop-entry <name>]\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  FakeMediaPlayer player(video, entry ? QString::fromLocal8Bit(argv[4]) : QString());
  if (!bus.isConnected() || !bus.registerVirtualObject(kPath, &player) ||
      !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "the player name could not be owned\n");
    return 1;
  }
  QLabel window(QStringLiteral("a media player"));
  window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
  window.resize(360, 200);
  window.show();
  std::signal(SIGUSR1, [](int) { gNextTitle = 1; });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&player] {
    if (gNextTitle) {
      gNextTitle = 0;
      player.nextTitle();
    }
  });
  poll.start(20);
  QTimer::singleShot(0, [] { report("ready"); });
  return app.exec();
}
