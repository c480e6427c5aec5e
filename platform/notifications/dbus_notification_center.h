// dbus_notification_center.h: the distributed notification centre over the D-Bus session bus. A post
// is the signal "Post" (name, object, payload, deliver-immediately) on the object path
// /org/zentile/DistributedNotifications, interface org.zentile.DistributedNotifications, with a fifth
// argument, the proof, when this process signs its posts (peer_link.h); the payload
// is the user info in the tagged JSON of plist_json.h, so every value keeps its kind. A process
// listens only once it observes something, and decodes a payload only when it observes the name and
// the observer's sender check accepted the sender; payloads above 1 MB are refused on both ends. The receiver asks the bus, without blocking, for the
// sender connection's process id (GetConnectionUnixProcessID), so a process cannot claim to be
// another; a sender's notifications wait in order for that answer. Without a session bus nothing is
// sent or received and one warning says so; the programs work on without their link. Warnings go to
// "zentile.notifications".
#pragma once

#include <memory>
#include <mutex>

#include "platform/notifications/distributed_notification_center.h"

namespace platform {

class DBusNotificationCenter : public DistributedNotificationCenter {
 public:
  static constexpr const char* kPath = "/org/zentile/DistributedNotifications";
  static constexpr const char* kInterface = "org.zentile.DistributedNotifications";
  static constexpr const char* kSignal = "Post";
  // The largest payload sent or taken (the user info as tagged JSON), and the largest name or object.
  static constexpr long long kMaxPayloadBytes = 1 << 20;
  static constexpr long long kMaxNameBytes = 64 << 10;

  DBusNotificationCenter();
  ~DBusNotificationCenter() override;

  void post(const std::string& name, const std::string& object, const PlistDictionary& userInfo,
            bool deliverImmediately) override;
  std::shared_ptr<Observation> observe(std::optional<std::string> name, std::optional<std::string> object,
                                       Handler handler, SenderCheck senderCheck = {}) override;
  bool isConnected() const override;
  bool claimName(const std::string& busName) override;
  std::string nameOwner(const std::string& busName) override;
  BusNameOwner nameOwnerProcess(const std::string& busName) override;
  void setPostSigner(PostSigner signer) override;

  class Receiver;  // the Qt object that gets the bus's signals on the bus connection's thread

 private:
  bool connectOnce();
  bool listenOnce();

  mutable std::mutex mu_;
  bool tried_ = false;
  bool connected_ = false;
  bool listening_ = false;
  Receiver* receiver_ = nullptr;
  class OwnerTracker* owners_ = nullptr;
  NotificationObserverList observers_;
  PostSigner signer_;
};

}  // namespace platform
