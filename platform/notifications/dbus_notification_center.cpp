#include "platform/notifications/dbus_notification_center.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/notifications/default_notification_center.h"
#include "platform/notifications/notifications_log.h"
#include "platform/notifications/peer_check.h"
#include "platform/notifications/peer_link.h"
#include "platform/settings_store/plist_json.h"

namespace platform {

Q_LOGGING_CATEGORY(lcNotifications, "zentile.notifications", QtWarningMsg)

// The main thread's side: looks the senders' process ids up without blocking (a sender's
// notifications wait in order for the answer), and follows the owners of the bus names asked about:
// asked once at the first use, then kept current by the bus's owner-changed signals.
class OwnerTracker : public QObject {
 public:
  // The list is shared with the centre, so a late message never reaches a destroyed centre.
  explicit OwnerTracker(const NotificationObserverList& observers) : observers_(observers) {}

  // A notification on its way to the observers, its user info still undecoded.
  struct Pending {
    DistributedNotification n;
    std::shared_ptr<const std::string> payload;
  };

  void deliverWithPid(Pending p) {
    if (p.n.senderName.empty()) return observers_.deliverEncoded(p.n, std::move(p.payload));
    if (auto it = pids_.find(p.n.senderName); it != pids_.end()) {
      p.n.senderPid = it->second;
      return observers_.deliverEncoded(p.n, std::move(p.payload));
    }
    auto& waiting = waiting_[p.n.senderName];
    // A sender that floods before its process id is known keeps only so much waiting here.
    constexpr std::size_t kMaxWaiting = 64;
    if (waiting.size() >= kMaxWaiting) {
      if (waiting.size() == kMaxWaiting && floodedBy_.insert(p.n.senderName).second)
        qCWarning(lcNotifications).noquote() << "dropping notifications from" << QString::fromStdString(p.n.senderName)
                                             << "- it sends faster than its process id can be looked up";
      return;
    }
    waiting.push_back(std::move(p));
    if (waiting.size() > 1) return;  // asked already
    const QString sender = QString::fromStdString(waiting.front().n.senderName);
    askPid(sender, [this, sender](long pid) {
      std::string key = sender.toStdString();
      // Unique names are never reused on a bus, so the answer holds for the connection's life.
      if (pids_.size() > 256) pids_.clear();
      if (pid > 0) pids_.emplace(key, pid);
      auto it = waiting_.find(key);
      if (it == waiting_.end()) return;
      std::deque<Pending> ready = std::move(it->second);
      waiting_.erase(it);
      for (Pending& r : ready) {
        r.n.senderPid = pid;
        observers_.deliverEncoded(r.n, std::move(r.payload));
      }
    });
  }

  BusNameOwner nameOwnerProcess(const std::string& busName) {
    auto it = owners_.find(busName);
    if (it != owners_.end()) return it->second;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!watcher_) {
      watcher_ = new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
      connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
              [this](const QString& name, const QString&, const QString& newOwner) {
                auto found = owners_.find(name.toStdString());
                if (found == owners_.end()) return;
                // The name changed hands: its new owner's process is taken as it is now, so a
                // connection that claimed it before its process became the peer never counts.
                found->second = BusNameOwner();
                found->second.connection = newOwner.toStdString();
                if (!newOwner.isEmpty()) learnOwnerProcess(name.toStdString(), newOwner);
              });
    }
    watcher_->addWatchedService(QString::fromStdString(busName));
    BusNameOwner owner;
    if (QDBusConnectionInterface* iface = bus.interface()) {
      // The first look, made once (the programs make it at start): the current owner's process.
      QDBusReply<QString> reply = iface->serviceOwner(QString::fromStdString(busName));
      if (reply.isValid()) owner.connection = reply.value().toStdString();
      if (!owner.connection.empty()) {
        QDBusReply<uint> pid = iface->servicePid(QString::fromStdString(owner.connection));
        if (pid.isValid()) fillProcess(owner, static_cast<long>(pid.value()));
      }
    }
    owners_[busName] = owner;
    return owner;
  }

 private:
  static void fillProcess(BusNameOwner& owner, long pid) {
    if (pid < 1) return;
    owner.pid = pid;
    owner.startTime = executableStartTime(pid);
    owner.executable = executableOfProcess(pid).value_or(std::string());
  }

  void learnOwnerProcess(const std::string& busName, const QString& connection) {
    askPid(connection, [this, busName, connection](long pid) {
      auto found = owners_.find(busName);
      if (found == owners_.end() || found->second.connection != connection.toStdString()) return;
      fillProcess(found->second, pid);
    });
  }

  // Asks the bus for a connection's process id without blocking; `done` gets 0 when it could not
  // tell. Replies come in the order asked, so an owner's process is known before the process id
  // of a message it sent after taking the name.
  void askPid(const QString& connection, std::function<void(long)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    ask << connection;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
              QDBusPendingReply<uint> reply = *finished;
              finished->deleteLater();
              done(reply.isValid() ? static_cast<long>(reply.value()) : 0);
            });
  }

  NotificationObserverList observers_;
  std::unordered_map<std::string, long> pids_;
  std::unordered_map<std::string, std::deque<Pending>> waiting_;
  std::unordered_map<std::string, BusNameOwner> owners_;
  std::unordered_set<std::string> floodedBy_;
  QDBusServiceWatcher* watcher_ = nullptr;
};

// Gets the bus's signals on the bus connection's own thread, where it drops what nobody here observes
// or what is too large, parses the rest and hands it to the main queue. Two reasons for that
// thread: the bus library stops reading once the messages it holds undelivered pass its size limit
// (some 127 MB) and resumes only when a message freed on that thread says so; and it never makes a
// blocking call, which would wait for its reply behind every message already on the way.
class DBusNotificationCenter::Receiver : public QObject {
  Q_OBJECT
 public:
  Receiver(const NotificationObserverList& observers, OwnerTracker* main) : observers_(observers), main_(main) {}

 public slots:
  void onPost(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 4 && args.size() != 5) return;
    // Only names someone here observes are looked at further; the rest is dropped at once.
    std::string name = args[0].toString().toStdString();
    if (!observers_.hasObserverFor(name)) return;
    const QString sender = message.service();
    QByteArray payload = args[2].toByteArray();
    if (payload.size() > kMaxPayloadBytes) {
      if (oversizedFrom_.insert(sender.toStdString()).second)
        qCWarning(lcNotifications).noquote()
            << "refused notification" << QString::fromStdString(name) << "from" << sender << "- its payload of"
            << payload.size() << "bytes is above the limit of" << kMaxPayloadBytes;
      return;
    }
    // The payload is decoded only on the main queue, and only once an observer's sender check
    // accepted the sender: a forged sender's payloads cost no more than being copied.
    OwnerTracker::Pending p;
    p.n.name = std::move(name);
    p.n.object = args[1].toString().toStdString();
    p.n.senderName = sender.toStdString();
    p.n.receipt = nextNotificationReceipt();
    if (args.size() == 5) {
      p.n.proof = args[4].toString().left(128).toStdString();
      p.n.payloadDigest =
          peerPayloadDigest(std::string_view(payload.constData(), static_cast<std::size_t>(payload.size())));
    }
    p.payload = std::make_shared<const std::string>(payload.constData(), static_cast<std::size_t>(payload.size()));
    // Bus calls are made from the main thread: from the connection's own thread they would wait
    // on it.
    OwnerTracker* main = main_.data();
    if (!main) return;
    QMetaObject::invokeMethod(
        main, [main, p = std::move(p)]() mutable { main->deliverWithPid(std::move(p)); }, Qt::QueuedConnection);
  }

 private:
  NotificationObserverList observers_;
  QPointer<OwnerTracker> main_;
  std::unordered_set<std::string> oversizedFrom_;
};

DistributedNotificationCenter& defaultDistributedCenter() {
  static DBusNotificationCenter* center = new DBusNotificationCenter();
  return *center;
}

DBusNotificationCenter::DBusNotificationCenter() = default;

DBusNotificationCenter::~DBusNotificationCenter() {
  if (receiver_) {
    if (listening_)
      QDBusConnection::sessionBus().disconnect(QString(), kPath, kInterface, kSignal, receiver_,
                                               SLOT(onPost(QDBusMessage)));
    // Destroyed on the main thread: the bus library's clean-up of a destroyed receiver waits on
    // the connection's thread, so it must not run there.
    QThread* mainThread = owners_->thread();
    QMetaObject::invokeMethod(
        receiver_,
        [r = receiver_, mainThread] {
          r->moveToThread(mainThread);
          r->deleteLater();
        },
        Qt::QueuedConnection);
  }
  if (owners_) owners_->deleteLater();
}

bool DBusNotificationCenter::connectOnce() {
  std::lock_guard lock(mu_);
  if (tried_) return connected_;
  tried_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    qCWarning(lcNotifications).noquote() << "no D-Bus session bus (" + bus.lastError().message() + ");"
                                         << "Zentile and Zentile Preferences run without their link";
    return false;
  }
  owners_ = new OwnerTracker(observers_);
  if (QCoreApplication* app = QCoreApplication::instance(); app && owners_->thread() != app->thread())
    owners_->moveToThread(app->thread());
  receiver_ = new Receiver(observers_, owners_);
  // The bus's own objects live on the connection's thread; the receiver joins them there.
  if (QDBusConnectionInterface* iface = bus.interface(); iface && receiver_->thread() != iface->thread())
    receiver_->moveToThread(iface->thread());
  connected_ = true;
  return true;
}

bool DBusNotificationCenter::listenOnce() {
  if (!connectOnce()) return false;
  std::lock_guard lock(mu_);
  if (listening_) return true;
  // Only a process that observes listens: one that merely posts would otherwise get every post,
  // its own included, and hold them until its main loop runs.
  QDBusConnection bus = QDBusConnection::sessionBus();
  listening_ = bus.connect(QString(), kPath, kInterface, kSignal, receiver_, SLOT(onPost(QDBusMessage)));
  if (!listening_)
    qCWarning(lcNotifications).noquote() << "could not listen on the D-Bus session bus (" + bus.lastError().message() +
                                                ")";
  return listening_;
}

bool DBusNotificationCenter::isConnected() const { return const_cast<DBusNotificationCenter*>(this)->connectOnce(); }

void DBusNotificationCenter::post(const std::string& name, const std::string& object, const PlistDictionary& userInfo,
                                  bool deliverImmediately) {
  if (!connectOnce()) return;
  const QString qname = QString::fromStdString(name);
  // The bus library aborts the process on what it cannot carry (a NUL in a string, an array above
  // 64 MB), so what it would refuse is refused here first.
  auto unfit = [](const std::string& s) {
    return static_cast<long long>(s.size()) > kMaxNameBytes || s.find('\0') != std::string::npos;
  };
  if (unfit(name) || unfit(object)) {
    qCWarning(lcNotifications).noquote() << "notification not posted: its name or object is too long or holds a NUL";
    return;
  }
  PlistValue tagged = plist_json::encodeTagged(PlistValue::dictionary(userInfo));
  if (tagged.isNone()) {
    qCWarning(lcNotifications).noquote() << "notification" << qname << "not posted: its user info holds an empty value";
    return;
  }
  std::string payload = plist_json::write(tagged);
  if (static_cast<long long>(payload.size()) > kMaxPayloadBytes) {
    qCWarning(lcNotifications).noquote() << "notification" << qname << "not posted: its payload of" << payload.size()
                                         << "bytes is above the limit of" << kMaxPayloadBytes;
    return;
  }
  PostSigner signer;
  {
    std::lock_guard lock(mu_);
    signer = signer_;
  }
  const std::string proof = signer ? signer(name, object, peerPayloadDigest(payload)) : std::string();
  QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, kSignal);
  signal << qname << QString::fromStdString(object)
         << QByteArray(payload.data(), static_cast<qsizetype>(payload.size())) << deliverImmediately;
  if (!proof.empty()) signal << QString::fromStdString(proof);
  QDBusConnection::sessionBus().send(signal);
}

void DBusNotificationCenter::setPostSigner(PostSigner signer) {
  std::lock_guard lock(mu_);
  signer_ = std::move(signer);
}

std::shared_ptr<DistributedNotificationCenter::Observation> DBusNotificationCenter::observe(
    std::optional<std::string> name, std::optional<std::string> object, Handler handler, SenderCheck senderCheck) {
  listenOnce();
  return observers_.add(std::move(name), std::move(object), std::move(handler), std::move(senderCheck));
}

bool DBusNotificationCenter::claimName(const std::string& busName) {
  if (!connectOnce()) return false;
  QDBusConnectionInterface* iface = QDBusConnection::sessionBus().interface();
  if (!iface) return false;
  QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      iface->registerService(QString::fromStdString(busName), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return true;
  qCWarning(lcNotifications).noquote() << "the bus name" << QString::fromStdString(busName)
                                       << "is held by another connection (" +
                                              iface->serviceOwner(QString::fromStdString(busName)).value() + ");"
                                       << "the peer program will refuse this program's messages";
  return false;
}

std::string DBusNotificationCenter::nameOwner(const std::string& busName) {
  return nameOwnerProcess(busName).connection;
}

BusNameOwner DBusNotificationCenter::nameOwnerProcess(const std::string& busName) {
  if (!connectOnce()) return {};
  return owners_->nameOwnerProcess(busName);
}

}  // namespace platform

#include "dbus_notification_center.moc"
