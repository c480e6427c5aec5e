// in_process_notification_center.h: a distributed notification centre that stays inside one process,
// for tests. It records every post in order and delivers it to this process's observers as a real
// centre would (sender: this process); a test injects posts from any sender process id.
#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/notifications/distributed_notification_center.h"

namespace platform {

class InProcessNotificationCenter : public DistributedNotificationCenter {
 public:
  struct Post {
    std::string name;
    std::string object;
    PlistDictionary userInfo;
    bool deliverImmediately = false;
    std::string proof;  // what the post signer gave it; empty unsigned
  };

  void post(const std::string& name, const std::string& object, const PlistDictionary& userInfo,
            bool deliverImmediately) override;
  std::shared_ptr<Observation> observe(std::optional<std::string> name, std::optional<std::string> object,
                                       Handler handler, SenderCheck senderCheck = {}) override;
  bool isConnected() const override { return true; }
  bool claimName(const std::string& busName) override;
  std::string nameOwner(const std::string& busName) override;
  BusNameOwner nameOwnerProcess(const std::string& busName) override;
  void setPostSigner(PostSigner signer) override;

  // This process's connection as senders and owners see it.
  static constexpr const char* kOwnConnection = ":in-process";

  // As if another process `senderPid`, on connection `senderName`, had posted; observers hear it on
  // the main queue, with `proof` as its signature (signed over the payload as the bus carries it).
  // Not recorded.
  void inject(const std::string& name, const std::string& object, const PlistDictionary& userInfo, long senderPid,
              const std::string& senderName = {}, const std::string& proof = {});
  // The digest a post of `userInfo` is signed over.
  static std::string payloadDigest(const PlistDictionary& userInfo);
  // As if connection `owner` (empty: none) of this process had claimed `busName` now.
  void setNameOwner(const std::string& busName, const std::string& owner);
  // As if `owner.connection` had claimed `busName` while its process was as `owner` describes.
  void setNameOwnerProcess(const std::string& busName, const BusNameOwner& owner);

  // Every post of this process so far, in order.
  std::vector<Post> posts() const;
  // The posts named `name`, in order.
  std::vector<Post> postsNamed(const std::string& name) const;
  void clear();

 private:
  mutable std::mutex mu_;
  std::vector<Post> posts_;
  std::unordered_map<std::string, BusNameOwner> owners_;
  NotificationObserverList observers_;
  PostSigner signer_;
};

}  // namespace platform
