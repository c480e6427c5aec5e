#include "platform/notifications/in_process_notification_center.h"

#include <unistd.h>

#include "platform/notifications/peer_check.h"
#include "platform/notifications/peer_link.h"
#include "platform/settings_store/plist_json.h"

namespace platform {

std::string InProcessNotificationCenter::payloadDigest(const PlistDictionary& userInfo) {
  return peerPayloadDigest(plist_json::write(plist_json::encodeTagged(PlistValue::dictionary(userInfo))));
}

void InProcessNotificationCenter::post(const std::string& name, const std::string& object,
                                       const PlistDictionary& userInfo, bool deliverImmediately) {
  PostSigner signer;
  {
    std::lock_guard lock(mu_);
    signer = signer_;
  }
  const std::string digest = signer ? payloadDigest(userInfo) : std::string();
  const std::string proof = signer ? signer(name, object, digest) : std::string();
  {
    std::lock_guard lock(mu_);
    posts_.push_back({name, object, userInfo, deliverImmediately, proof});
  }
  observers_.deliver({name, object, userInfo, static_cast<long>(::getpid()), kOwnConnection, proof,
                      proof.empty() ? std::string() : digest, nextNotificationReceipt()});
}

void InProcessNotificationCenter::setPostSigner(PostSigner signer) {
  std::lock_guard lock(mu_);
  signer_ = std::move(signer);
}

namespace {
BusNameOwner thisProcessAs(const std::string& connection) {
  BusNameOwner owner;
  owner.connection = connection;
  owner.pid = static_cast<long>(::getpid());
  owner.startTime = executableStartTime(owner.pid);
  owner.executable = executableOfProcess(owner.pid).value_or(std::string());
  return owner;
}
}  // namespace

bool InProcessNotificationCenter::claimName(const std::string& busName) {
  std::lock_guard lock(mu_);
  auto it = owners_.find(busName);
  if (it == owners_.end()) {
    owners_.emplace(busName, thisProcessAs(kOwnConnection));
    return true;
  }
  return it->second.connection == kOwnConnection;
}

std::string InProcessNotificationCenter::nameOwner(const std::string& busName) {
  return nameOwnerProcess(busName).connection;
}

BusNameOwner InProcessNotificationCenter::nameOwnerProcess(const std::string& busName) {
  std::lock_guard lock(mu_);
  auto it = owners_.find(busName);
  return it != owners_.end() ? it->second : BusNameOwner();
}

void InProcessNotificationCenter::setNameOwner(const std::string& busName, const std::string& owner) {
  setNameOwnerProcess(busName, owner.empty() ? BusNameOwner() : thisProcessAs(owner));
}

void InProcessNotificationCenter::setNameOwnerProcess(const std::string& busName, const BusNameOwner& owner) {
  std::lock_guard lock(mu_);
  if (owner.connection.empty()) owners_.erase(busName);
  else owners_[busName] = owner;
}

std::shared_ptr<DistributedNotificationCenter::Observation> InProcessNotificationCenter::observe(
    std::optional<std::string> name, std::optional<std::string> object, Handler handler, SenderCheck senderCheck) {
  return observers_.add(std::move(name), std::move(object), std::move(handler), std::move(senderCheck));
}

void InProcessNotificationCenter::inject(const std::string& name, const std::string& object,
                                         const PlistDictionary& userInfo, long senderPid, const std::string& senderName,
                                         const std::string& proof) {
  observers_.deliver({name, object, userInfo, senderPid, senderName, proof,
                      proof.empty() ? std::string() : payloadDigest(userInfo), nextNotificationReceipt()});
}

std::vector<InProcessNotificationCenter::Post> InProcessNotificationCenter::posts() const {
  std::lock_guard lock(mu_);
  return posts_;
}

std::vector<InProcessNotificationCenter::Post> InProcessNotificationCenter::postsNamed(const std::string& name) const {
  std::lock_guard lock(mu_);
  std::vector<Post> out;
  for (const Post& p : posts_)
    if (p.name == name) out.push_back(p);
  return out;
}

void InProcessNotificationCenter::clear() {
  std::lock_guard lock(mu_);
  posts_.clear();
}

}  // namespace platform
