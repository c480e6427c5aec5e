// distributed_notification_center.h: notifications between processes of the same user (the link
// between Zentile and Zentile Preferences). Posts carry a name, an object string and a property-list
// dictionary; observers get a copy on the main queue together with the sender's process id as the
// transport reports it, never as the payload claims. Two implementations: the D-Bus session bus
// (dbus_notification_center.h) for the programs and an in-process recorder
// (in_process_notification_center.h) for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/plist_value.h"

namespace platform {

struct DistributedNotification {
  std::string name;
  std::string object;
  PlistDictionary userInfo;
  long senderPid = 0;      // 0 when the transport could not tell
  std::string senderName;  // the sender connection's unique bus name; empty when unknown
  // What the sender signed the post with (peer_link.h), and the digest of its payload as it came;
  // both empty for an unsigned post.
  std::string proof{};
  std::string payloadDigest{};
  // This process's number for the delivery, the same for every observer's copy; 0 unknown.
  std::uint64_t receipt = 0;
};

// The connection that owns a well-known bus name, and its process as it was the moment the name
// changed hands to it (or, for a name owned before this process first asked, at that first look).
struct BusNameOwner {
  std::string connection;            // unique bus name; empty when nobody owns the name
  long pid = 0;                      // 0 while unknown
  unsigned long long startTime = 0;  // the process's start time (executableStartTime), 0 unknown
  std::string executable;            // what the process ran then; empty when unknown
};

class DistributedNotificationCenter {
 public:
  using Handler = std::function<void(const DistributedNotification&)>;
  // Asked about a notification before its user info is decoded (the notification's userInfo is
  // empty then): only a notification it accepts is decoded and handed to the handler.
  using SenderCheck = std::function<bool(const DistributedNotification&)>;

  // Ends an observation when cancelled or destroyed.
  class Observation {
   public:
    virtual ~Observation() = default;
    virtual void cancel() = 0;
  };

  virtual ~DistributedNotificationCenter() = default;

  // Posts to every observing process, this one included. `deliverImmediately` asks receivers not to
  // hold the notification back while suspended; the programs always pass true.
  virtual void post(const std::string& name, const std::string& object, const PlistDictionary& userInfo,
                    bool deliverImmediately) = 0;
  // Observes notifications named `name` (nullopt: any name) whose object equals `object` (nullopt:
  // any object); the handler runs on the main queue. With `senderCheck`, a notification whose
  // sender it refuses is dropped before its payload is decoded.
  [[nodiscard]] virtual std::shared_ptr<Observation> observe(std::optional<std::string> name,
                                                             std::optional<std::string> object, Handler handler,
                                                             SenderCheck senderCheck = {}) = 0;
  // Whether posts reach other processes.
  virtual bool isConnected() const = 0;

  // Claims the well-known bus name `busName` for this process's connection. Each program claims its
  // bundle identifier when it starts, so that its peer can tell its messages from those of another
  // connection of the same process (peer_check.h). False, with a warning, when another connection
  // holds the name already.
  virtual bool claimName(const std::string& busName) = 0;
  // The unique name of the connection that owns `busName` as of the notifications delivered so far;
  // empty when none does. Main thread.
  virtual std::string nameOwner(const std::string& busName) = 0;
  // The owner of `busName` with its process as it was when it took the name; from the first call on
  // the name is followed, so a later change of hands is seen as it happens. Main thread.
  virtual BusNameOwner nameOwnerProcess(const std::string& busName) = 0;

  // Signs this process's posts from now on: `signer` gets the name, the object and the payload's
  // digest (peerPayloadDigest) and answers the proof to carry (empty: none). Null: posts go unsigned.
  using PostSigner =
      std::function<std::string(const std::string& name, const std::string& object, const std::string& digest)>;
  virtual void setPostSigner(PostSigner signer) = 0;
};

// The process's centre: the D-Bus one unless a test installed another.
DistributedNotificationCenter& distributedCenter();
// Installs `center` (not owned; nullptr goes back to the D-Bus centre).
void installDistributedCenter(DistributedNotificationCenter* center);

// A delivery's receipt number (DistributedNotification::receipt): unique in this process, never 0.
std::uint64_t nextNotificationReceipt();

// Shared bookkeeping of observers for implementations: matching and main-queue delivery.
class NotificationObserverList {
 public:
  NotificationObserverList();
  ~NotificationObserverList();
  std::shared_ptr<DistributedNotificationCenter::Observation> add(
      std::optional<std::string> name, std::optional<std::string> object, DistributedNotificationCenter::Handler h,
      DistributedNotificationCenter::SenderCheck check = {});
  // Queues delivery of a copy of `n` on the main queue to every matching observer whose sender
  // check (if any) accepts it.
  void deliver(const DistributedNotification& n);
  // The same for a notification whose user info is still the tagged JSON `payload`: it is decoded
  // on the main queue only once an observer accepted the sender, at most once; a payload that is
  // not a tagged dictionary reaches nobody.
  void deliverEncoded(const DistributedNotification& n, std::shared_ptr<const std::string> payload);
  bool hasObserverFor(const std::string& name) const;

  struct State;  // shared with the observations, which may outlive the list

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
