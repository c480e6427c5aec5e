#include "platform/media_players/dbus_media_players.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/media_players/media_log.h"

namespace platform {

Q_LOGGING_CATEGORY(lcMedia, "zentile.media", QtWarningMsg)

namespace {

constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int kMaxBusNameLength = 255;
// Of a desktop entry, at most this much is read.
constexpr qint64 kMaxDesktopEntryBytes = 256 * 1024;

// A player's text as plain text: control characters dropped, at most kMaxTextLength characters.
std::string mediaPlainText(const QString& text) {
  QString out;
  out.reserve(std::min<qsizetype>(text.size(), MediaPlayers::kMaxTextLength));
  for (QChar c : text) {
    if (out.size() >= MediaPlayers::kMaxTextLength) break;
    if (c.category() == QChar::Other_Control) continue;
    out.append(c);
  }
  // A surrogate pair cut in half at the bound would not be valid text.
  if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
  return out.toStdString();
}

bool isPlayerName(const std::string& name) {
  return name.size() > std::char_traits<char>::length(DBusMediaPlayers::kNamePrefix) &&
         name.size() <= kMaxBusNameLength && name.rfind(DBusMediaPlayers::kNamePrefix, 0) == 0;
}

// Sends `call` and waits at most the time-out; nullopt when refused or unanswered.
std::optional<QDBusMessage> mediaCall(const QDBusMessage& call) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage reply = bus.call(call, QDBus::Block, DBusMediaPlayers::kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    qCDebug(lcMedia, "media player call %s.%s: %s", qPrintable(call.interface()), qPrintable(call.member()),
            qPrintable(reply.errorMessage()));
    return std::nullopt;
  }
  return reply;
}

QDBusMessage playerMethod(const std::string& player, const char* member) {
  return QDBusMessage::createMethodCall(QString::fromStdString(player), DBusMediaPlayers::kPath, kPlayerInterface,
                                        member);
}

bool setPlayerProperty(const std::string& player, const char* name, const QVariant& value) {
  if (!isPlayerName(player)) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(player), DBusMediaPlayers::kPath,
                                                     kPropertiesInterface, "Set");
  call << QString(kPlayerInterface) << QString(name) << QVariant::fromValue(QDBusVariant(value));
  return mediaCall(call).has_value();
}

// The metadata's a{sv}, or an empty map when it is of another type.
QVariantMap mediaMetadata(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return {};
  const auto arg = value.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("a{sv}")) return {};
  return qdbus_cast<QVariantMap>(arg);
}

QString mediaArtists(const QVariant& value) {
  QStringList artists;
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const auto arg = value.value<QDBusArgument>();
    if (arg.currentSignature() == QLatin1String("as")) artists = qdbus_cast<QStringList>(arg);
  } else if (value.metaType() == QMetaType::fromType<QStringList>()) {
    artists = value.toStringList();
  } else if (value.metaType() == QMetaType::fromType<QString>()) {
    artists = QStringList{value.toString()};
  }
  // A list too long to show is cut before it is joined.
  if (artists.size() > 16) artists = artists.mid(0, 16);
  return artists.join(QStringLiteral(", "));
}

// Whether a SupportedMimeTypes value names a "video/" type among its first kMaxMimeTypes entries.
bool namesVideoType(const QVariant& value) {
  QStringList types;
  if (value.metaType() == QMetaType::fromType<QStringList>()) {
    types = value.toStringList();
  } else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const auto arg = value.value<QDBusArgument>();
    if (arg.currentSignature() == QLatin1String("as")) types = qdbus_cast<QStringList>(arg);
  }
  if (types.size() > DBusMediaPlayers::kMaxMimeTypes) types = types.mid(0, DBusMediaPlayers::kMaxMimeTypes);
  return std::any_of(types.begin(), types.end(),
                     [](const QString& t) { return t.startsWith(QLatin1String("video/"), Qt::CaseInsensitive); });
}

// A property of the player's root interface; an invalid variant when it does not answer.
QVariant rootProperty(const std::string& player, const char* name) {
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(player), DBusMediaPlayers::kPath,
                                                     kPropertiesInterface, "Get");
  call << QString(kRootInterface) << QString::fromLatin1(name);
  const auto reply = mediaCall(call);
  if (!reply || reply->arguments().isEmpty()) return {};
  const QVariant value = reply->arguments().front();
  if (value.metaType() != QMetaType::fromType<QDBusVariant>()) return {};
  return value.value<QDBusVariant>().variant();
}

// The folders desktop entries are installed in, the user's first (XDG base directories).
QStringList desktopEntryFolders() {
  QStringList folders;
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (!dataHome.isEmpty()) folders << dataHome;
  else if (const QString home = qEnvironmentVariable("HOME"); !home.isEmpty())
    folders << home + QStringLiteral("/.local/share");
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& d : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << d;
  for (QString& f : folders) f += QStringLiteral("/applications/");
  return folders;
}

// Whether the desktop entry a player names (its file's name without ".desktop") lists a "video/"
// type in its MimeType key; false for a name that is no plain file name or an entry not found.
bool desktopEntryNamesVideoType(const QString& entry) {
  if (entry.isEmpty() || entry.size() > kMaxBusNameLength || entry.startsWith(QLatin1Char('.')) ||
      entry.contains(QLatin1Char('/')))
    return false;
  for (const QString& folder : desktopEntryFolders()) {
    QFile file(folder + entry + QStringLiteral(".desktop"));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // The first installed entry of that name is the one that counts, as for a launcher.
    bool inMain = false;
    for (qint64 read = 0; read < kMaxDesktopEntryBytes && !file.atEnd();) {
      const QByteArray line = file.readLine(kMaxDesktopEntryBytes).trimmed();
      read += line.size() + 1;
      if (line.startsWith('[')) {
        inMain = line == "[Desktop Entry]";
        continue;
      }
      if (!inMain || !line.startsWith("MimeType")) continue;
      const qsizetype equals = line.indexOf('=');
      if (equals < 0 || line.left(equals).trimmed() != "MimeType") continue;
      QStringList types;
      for (const QByteArray& t : line.mid(equals + 1).split(';'))
        if (!t.trimmed().isEmpty()) types << QString::fromUtf8(t.trimmed());
      return namesVideoType(QVariant(types));
    }
    return false;
  }
  return false;
}

// Whether the player plays video: its root SupportedMimeTypes, or where that names no "video/"
// type, its desktop entry's MimeType (mpv's MPRIS plug-in lists no types of its own).
bool playsVideo(const std::string& player) {
  if (namesVideoType(rootProperty(player, "SupportedMimeTypes"))) return true;
  const QVariant entry = rootProperty(player, "DesktopEntry");
  return entry.metaType() == QMetaType::fromType<QString>() && desktopEntryNamesVideoType(entry.toString());
}

}  // namespace

class DBusMediaPlayers::Receiver : public QObject {
  Q_OBJECT
 public:
  explicit Receiver(DBusMediaPlayers& players) : players_(players) {}

 public slots:
  void onPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.isEmpty() || args.front().metaType() != QMetaType::fromType<QString>()) return;
    if (args.front().toString() != QLatin1String(kPlayerInterface)) return;
    const long pid = players_.processOfConnection(message.service().toStdString());
    if (pid > 0) players_.notifyChanged(pid);
  }

 private:
  DBusMediaPlayers& players_;
};

DBusMediaPlayers::DBusMediaPlayers() = default;

DBusMediaPlayers::~DBusMediaPlayers() {
  if (receiver_) {
    QDBusConnection::sessionBus().disconnect(QString(), kPath, kPropertiesInterface, "PropertiesChanged", receiver_,
                                             SLOT(onPropertiesChanged(QDBusMessage)));
    delete receiver_;
  }
}

std::optional<std::string> DBusMediaPlayers::playerOfProcess(long pid) {
  if (pid <= 0) return std::nullopt;
  const auto names = mediaCall(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                              "org.freedesktop.DBus", "ListNames"));
  if (!names || names->arguments().isEmpty()) return std::nullopt;
  const QVariant list = names->arguments().front();
  if (list.metaType() != QMetaType::fromType<QStringList>()) return std::nullopt;
  QStringList players;
  for (const QString& name : list.toStringList()) {
    if (isPlayerName(name.toStdString())) players.append(name);
  }
  players.sort();  // the same player each time when a process owns more than one
  if (players.size() > kMaxPlayers) players = players.mid(0, kMaxPlayers);
  for (const QString& name : players) {
    QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    ask << name;
    const auto answer = mediaCall(ask);
    if (!answer || answer->arguments().isEmpty()) continue;
    const QVariant owner = answer->arguments().front();
    if (owner.metaType() != QMetaType::fromType<uint>() || static_cast<long>(owner.toUInt()) != pid) continue;
    QDBusMessage unique = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "GetNameOwner");
    unique << name;
    if (const auto u = mediaCall(unique);
        u && !u->arguments().isEmpty() && u->arguments().front().metaType() == QMetaType::fromType<QString>()) {
      std::lock_guard lock(mu_);
      // Players come and go under new connection names; the map is only a cache of found ones.
      if (owners_.size() >= static_cast<std::size_t>(kMaxPlayers) * 4) owners_.clear();
      owners_[u->arguments().front().toString().toStdString()] = pid;
    }
    return name.toStdString();
  }
  return std::nullopt;
}

std::optional<MediaPlayerState> DBusMediaPlayers::state(const std::string& player) {
  if (!isPlayerName(player)) return std::nullopt;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromStdString(player), kPath, kPropertiesInterface, "GetAll");
  call << QString(kPlayerInterface);
  const auto reply = mediaCall(call);
  if (!reply || reply->arguments().isEmpty()) return std::nullopt;
  const QVariantMap props = mediaMetadata(reply->arguments().front());
  MediaPlayerState s;
  const QVariant status = props.value(QStringLiteral("PlaybackStatus"));
  if (status.metaType() == QMetaType::fromType<QString>()) {
    if (status.toString() == QLatin1String("Playing")) s.playback = MediaPlayback::Playing;
    if (status.toString() == QLatin1String("Paused")) s.playback = MediaPlayback::Paused;
  }
  const QVariant volume = props.value(QStringLiteral("Volume"));
  if (volume.metaType() == QMetaType::fromType<double>() && std::isfinite(volume.toDouble())) {
    s.volume = static_cast<int>(std::lround(std::clamp(volume.toDouble(), 0.0, 1.0) * 100));
  }
  const QVariant loop = props.value(QStringLiteral("LoopStatus"));
  if (loop.metaType() == QMetaType::fromType<QString>()) {
    if (loop.toString() == QLatin1String("None")) s.loop = MediaLoop::None;
    if (loop.toString() == QLatin1String("Track")) s.loop = MediaLoop::Track;
    if (loop.toString() == QLatin1String("Playlist")) s.loop = MediaLoop::Playlist;
  }
  const QVariantMap metadata = mediaMetadata(props.value(QStringLiteral("Metadata")));
  const QVariant title = metadata.value(QStringLiteral("xesam:title"));
  if (title.metaType() == QMetaType::fromType<QString>()) s.title = mediaPlainText(title.toString());
  s.artist = mediaPlainText(mediaArtists(metadata.value(QStringLiteral("xesam:artist"))));
  s.video = playsVideo(player);
  return s;
}

bool DBusMediaPlayers::command(const std::string& player, MediaCommand command) {
  if (!isPlayerName(player)) return false;
  const char* member = "PlayPause";
  switch (command) {
    case MediaCommand::Previous: member = "Previous"; break;
    case MediaCommand::Next: member = "Next"; break;
    case MediaCommand::PlayPause: member = "PlayPause"; break;
    case MediaCommand::Stop: member = "Stop"; break;
  }
  return mediaCall(playerMethod(player, member)).has_value();
}

bool DBusMediaPlayers::seekBy(const std::string& player, double seconds) {
  if (!isPlayerName(player) || !std::isfinite(seconds)) return false;
  QDBusMessage call = playerMethod(player, "Seek");
  // Microseconds; a step beyond a day is taken as a day.
  call << static_cast<qlonglong>(std::llround(std::clamp(seconds, -86400.0, 86400.0) * 1e6));
  return mediaCall(call).has_value();
}

bool DBusMediaPlayers::setVolume(const std::string& player, int volume) {
  return setPlayerProperty(player, "Volume", std::clamp(volume, 0, 100) / 100.0);
}

bool DBusMediaPlayers::setLoop(const std::string& player, MediaLoop loop) {
  const char* text = loop == MediaLoop::Track ? "Track" : loop == MediaLoop::Playlist ? "Playlist" : "None";
  return setPlayerProperty(player, "LoopStatus", QString(text));
}

void DBusMediaPlayers::observeChanges(std::function<void(long pid)> changed) {
  {
    std::lock_guard lock(mu_);
    observers_.push_back(std::move(changed));
  }
  if (receiver_) return;
  receiver_ = new Receiver(*this);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.connect(QString(), kPath, kPropertiesInterface, "PropertiesChanged", receiver_,
                                         SLOT(onPropertiesChanged(QDBusMessage)))) {
    qCWarning(lcMedia, "no session bus: media players' changes are not followed");
  }
}

long DBusMediaPlayers::processOfConnection(const std::string& uniqueName) const {
  std::lock_guard lock(mu_);
  const auto it = owners_.find(uniqueName);
  return it == owners_.end() ? 0 : it->second;
}

void DBusMediaPlayers::notifyChanged(long pid) {
  std::vector<std::function<void(long)>> observers;
  {
    std::lock_guard lock(mu_);
    observers = observers_;
  }
  for (const auto& o : observers) o(pid);
}

}  // namespace platform

#include "dbus_media_players.moc"
