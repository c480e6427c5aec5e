#include "platform/notifications/dbus_notification_center.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>
#include <QThread>
#include <cstdio>
#include <unordered_map>

#include "platform/settings_store/plist_json.h"

namespace platform {

class DBusNotificationCenter::Receiver : public QObject {
  Q_OBJECT
 public:
  explicit Receiver(NotificationObserverList* observers) : observers_(observers) {}

 public slots:
  void onPost(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 4) return;
    DistributedNotification n;
    n.name = args[0].toString().toStdString();
    n.object = args[1].toString().toStdString();
    QByteArray payload = args[2].toByteArray();
    // Outside input: a payload that is not a tagged dictionary is dropped.
    auto tree = plist_json::parse(std::string_view(payload.constData(), static_cast<std::size_t>(payload.size())));
    if (!tree) return;
    auto info = plist_json::decodeTagged(*tree);
    if (!info || info->kind() != PlistValue::Kind::Dictionary) return;
    n.userInfo = info->toDictionary();
    n.senderPid = senderPid(message.service());
    observers_->deliver(n);
  }

 private:
  long senderPid(const QString& uniqueName) {
    if (uniqueName.isEmpty()) return 0;
    auto it = pids_.find(uniqueName.toStdString());
    if (it != pids_.end()) return it->second;
    long pid = 0;
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (bus) {
      QDBusReply<uint> reply = bus->servicePid(uniqueName);
      if (reply.isValid()) pid = static_cast<long>(reply.value());
    }
    // Unique names are never reused on a bus, so the answer holds for the connection's life.
    if (pids_.size() > 256) pids_.clear();
    if (pid > 0) pids_.emplace(uniqueName.toStdString(), pid);
    return pid;
  }

  NotificationObserverList* observers_;
  std::unordered_map<std::string, long> pids_;
};

DBusNotificationCenter::DBusNotificationCenter() = default;

DBusNotificationCenter::~DBusNotificationCenter() {
  if (receiver_) {
    QDBusConnection::sessionBus().disconnect(QString(), kPath, kInterface, kSignal, receiver_,
                                             SLOT(onPost(QDBusMessage)));
    delete receiver_;
  }
}

bool DBusNotificationCenter::connectOnce() {
  std::lock_guard lock(mu_);
  if (tried_) return connected_;
  tried_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr,
                 "zentile: no D-Bus session bus (%s); Zentile and Zentile Preferences run without "
                 "their link\n",
                 bus.lastError().message().toLocal8Bit().constData());
    return false;
  }
  receiver_ = new Receiver(&observers_);
  // Signals arrive on the receiver's thread; that must be the main thread.
  if (QCoreApplication* app = QCoreApplication::instance(); app && receiver_->thread() != app->thread())
    receiver_->moveToThread(app->thread());
  connected_ = bus.connect(QString(), kPath, kInterface, kSignal, receiver_, SLOT(onPost(QDBusMessage)));
  if (!connected_)
    std::fprintf(stderr, "zentile: could not listen on the D-Bus session bus (%s)\n",
                 bus.lastError().message().toLocal8Bit().constData());
  return connected_;
}

bool DBusNotificationCenter::isConnected() const {
  const_cast<DBusNotificationCenter*>(this)->connectOnce();
  std::lock_guard lock(mu_);
  return connected_;
}

void DBusNotificationCenter::post(const std::string& name, const std::string& object,
                                  const PlistDictionary& userInfo, bool deliverImmediately) {
  if (!connectOnce()) return;
  PlistValue tagged = plist_json::encodeTagged(PlistValue::dictionary(userInfo));
  if (tagged.isNone()) {
    std::fprintf(stderr, "zentile: notification \"%s\" not posted: its user info holds an empty value\n",
                 name.c_str());
    return;
  }
  std::string payload = plist_json::write(tagged);
  QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, kSignal);
  signal << QString::fromStdString(name) << QString::fromStdString(object)
         << QByteArray(payload.data(), static_cast<qsizetype>(payload.size())) << deliverImmediately;
  QDBusConnection::sessionBus().send(signal);
}

std::shared_ptr<DistributedNotificationCenter::Observation> DBusNotificationCenter::observe(
    std::optional<std::string> name, std::optional<std::string> object, Handler handler) {
  connectOnce();
  return observers_.add(std::move(name), std::move(object), std::move(handler));
}

}  // namespace platform

#include "dbus_notification_center.moc"
