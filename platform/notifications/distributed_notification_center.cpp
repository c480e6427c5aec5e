#include "platform/notifications/distributed_notification_center.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/notifications/default_notification_center.h"
#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"

namespace platform {

namespace {
std::atomic<DistributedNotificationCenter*> gInstalled{nullptr};
}  // namespace

DistributedNotificationCenter& distributedCenter() {
  if (DistributedNotificationCenter* c = gInstalled.load()) return *c;
  return defaultDistributedCenter();
}

void installDistributedCenter(DistributedNotificationCenter* center) { gInstalled = center; }

std::uint64_t nextNotificationReceipt() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

struct NotificationObserverList::State {
  struct Entry {
    std::optional<std::string> name;
    std::optional<std::string> object;
    DistributedNotificationCenter::Handler handler;
    DistributedNotificationCenter::SenderCheck check;
    std::atomic<bool> active{true};
  };
  mutable std::mutex mu;
  std::vector<std::shared_ptr<Entry>> entries;
};

namespace {
class ListObservation : public DistributedNotificationCenter::Observation {
 public:
  ListObservation(std::weak_ptr<NotificationObserverList::State> state,
                  std::shared_ptr<NotificationObserverList::State::Entry> entry)
      : state_(std::move(state)), entry_(std::move(entry)) {}
  ~ListObservation() override { cancel(); }
  void cancel() override {
    if (!entry_->active.exchange(false)) return;
    if (auto s = state_.lock()) {
      std::lock_guard lock(s->mu);
      std::erase(s->entries, entry_);
    }
  }

 private:
  std::weak_ptr<NotificationObserverList::State> state_;
  std::shared_ptr<NotificationObserverList::State::Entry> entry_;
};
}  // namespace

NotificationObserverList::NotificationObserverList() : state_(std::make_shared<State>()) {}
NotificationObserverList::~NotificationObserverList() = default;

std::shared_ptr<DistributedNotificationCenter::Observation> NotificationObserverList::add(
    std::optional<std::string> name, std::optional<std::string> object, DistributedNotificationCenter::Handler h,
    DistributedNotificationCenter::SenderCheck check) {
  auto e = std::make_shared<State::Entry>();
  e->name = std::move(name);
  e->object = std::move(object);
  e->handler = std::move(h);
  e->check = std::move(check);
  {
    std::lock_guard lock(state_->mu);
    state_->entries.push_back(e);
  }
  return std::make_shared<ListObservation>(state_, std::move(e));
}

bool NotificationObserverList::hasObserverFor(const std::string& name) const {
  std::lock_guard lock(state_->mu);
  for (const auto& e : state_->entries)
    if (!e->name || *e->name == name) return true;
  return false;
}

namespace {
std::vector<std::shared_ptr<NotificationObserverList::State::Entry>> matchingEntries(
    const NotificationObserverList::State& state, const DistributedNotification& n) {
  std::vector<std::shared_ptr<NotificationObserverList::State::Entry>> out;
  std::lock_guard lock(state.mu);
  for (const auto& e : state.entries)
    if ((!e->name || *e->name == n.name) && (!e->object || *e->object == n.object)) out.push_back(e);
  return out;
}
}  // namespace

void NotificationObserverList::deliver(const DistributedNotification& n) {
  auto entries = matchingEntries(*state_, n);
  if (entries.empty()) return;
  runtime().async([entries = std::move(entries), n] {
    for (const auto& e : entries) {
      // An observation cancelled meanwhile hears nothing more.
      if (e->active && (!e->check || e->check(n))) e->handler(n);
    }
  });
}

void NotificationObserverList::deliverEncoded(const DistributedNotification& n,
                                              std::shared_ptr<const std::string> payload) {
  auto entries = matchingEntries(*state_, n);
  if (entries.empty()) return;
  runtime().async([entries = std::move(entries), header = n, payload = std::move(payload)] {
    std::optional<DistributedNotification> decoded;
    bool undecodable = false;
    for (const auto& e : entries) {
      if (!e->active || (e->check && !e->check(header))) continue;
      if (!decoded && !undecodable) {
        // Outside input: a payload that is not a tagged dictionary is dropped.
        auto tree = plist_json::parse(*payload);
        auto info = tree ? plist_json::decodeTagged(*tree) : std::nullopt;
        if (!info || info->kind() != PlistValue::Kind::Dictionary) {
          undecodable = true;
        } else {
          decoded = header;
          decoded->userInfo = info->toDictionary();
        }
      }
      if (undecodable) return;
      e->handler(*decoded);
    }
  });
}

}  // namespace platform
