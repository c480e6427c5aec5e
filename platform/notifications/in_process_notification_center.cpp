#include "platform/notifications/in_process_notification_center.h"

#include <unistd.h>

namespace platform {

void InProcessNotificationCenter::post(const std::string& name, const std::string& object,
                                       const PlistDictionary& userInfo, bool deliverImmediately) {
  {
    std::lock_guard lock(mu_);
    posts_.push_back({name, object, userInfo, deliverImmediately});
  }
  observers_.deliver({name, object, userInfo, static_cast<long>(::getpid())});
}

std::shared_ptr<DistributedNotificationCenter::Observation> InProcessNotificationCenter::observe(
    std::optional<std::string> name, std::optional<std::string> object, Handler handler) {
  return observers_.add(std::move(name), std::move(object), std::move(handler));
}

void InProcessNotificationCenter::inject(const std::string& name, const std::string& object,
                                         const PlistDictionary& userInfo, long senderPid) {
  observers_.deliver({name, object, userInfo, senderPid});
}

std::vector<InProcessNotificationCenter::Post> InProcessNotificationCenter::posts() const {
  std::lock_guard lock(mu_);
  return posts_;
}

std::vector<InProcessNotificationCenter::Post> InProcessNotificationCenter::postsNamed(
    const std::string& name) const {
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
