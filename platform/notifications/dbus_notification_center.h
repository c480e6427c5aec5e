// dbus_notification_center.h: the distributed notification centre over the D-Bus session bus. A post
// is the signal "Post" (name, object, payload, deliver-immediately) on the object path
// /org/zentile/DistributedNotifications, interface org.zentile.DistributedNotifications; the payload
// is the user info in the tagged JSON of plist_json.h, so every value keeps its kind. The receiver
// asks the bus for the sender connection's process id (GetConnectionUnixProcessID), so a process
// cannot claim to be another. Without a session bus nothing is sent or received and one message on
// stderr says so; the programs work on without their link.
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

  DBusNotificationCenter();
  ~DBusNotificationCenter() override;

  void post(const std::string& name, const std::string& object, const PlistDictionary& userInfo,
            bool deliverImmediately) override;
  std::shared_ptr<Observation> observe(std::optional<std::string> name, std::optional<std::string> object,
                                       Handler handler) override;
  bool isConnected() const override;

  class Receiver;  // the Qt object that gets the bus's signals on the main thread

 private:
  bool connectOnce();

  mutable std::mutex mu_;
  bool tried_ = false;
  bool connected_ = false;
  Receiver* receiver_ = nullptr;
  NotificationObserverList observers_;
};

}  // namespace platform
