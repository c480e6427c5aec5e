// settings_store_observation.cpp: SettingsStore's observers: a key's handlers, told on the main
// queue when its value changes (from this process or from the file), the bindings that set a
// property from a key, and the state of the writes (what waits unwritten, the handler told when
// writes start and stop failing), and the write at exit with what it leaves unwritten.
#include <algorithm>

#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"

namespace platform {

struct SettingsStore::Entry {
  Observer fn;
  std::atomic<bool> active{true};
  // Main queue only, after the entry is listed.
  bool attached = false;
  PlistValue last;
};

class SettingsStore::EntrySubscription : public SettingsStore::Subscription {
 public:
  EntrySubscription(std::weak_ptr<SettingsStore> store, std::string key, std::shared_ptr<Entry> entry)
      : store_(std::move(store)), key_(std::move(key)), entry_(std::move(entry)) {}
  ~EntrySubscription() override { cancel(); }
  void cancel() override {
    if (!entry_->active.exchange(false)) return;
    if (auto s = store_.lock()) {
      std::lock_guard lock(s->observersMu_);
      auto it = s->observers_.find(key_);
      if (it == s->observers_.end()) return;
      std::erase(it->second, entry_);
      if (it->second.empty()) s->observers_.erase(it);
    }
  }

 private:
  std::weak_ptr<SettingsStore> store_;
  std::string key_;
  std::shared_ptr<Entry> entry_;
};

// ---- observation ---------------------------------------------------------------------------

void SettingsStore::notify(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  changeCount_.fetch_add(1, std::memory_order_relaxed);
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  if (weak.expired()) return;  // being destroyed
  {
    std::lock_guard lock(observersMu_);
    bool any = false;
    for (const std::string& k : keys) any = any || observers_.count(k);
    if (!any) return;
  }
  for (const std::string& key : keys) {
    // The value is read when the observer runs, so observers always end on the newest value even
    // when two threads' notifications interleave; unchanged values are not repeated.
    runtime().async([weak, key] {
      auto s = weak.lock();
      if (!s) return;
      std::vector<std::shared_ptr<Entry>> entries;
      {
        std::lock_guard lock(s->observersMu_);
        auto it = s->observers_.find(key);
        if (it == s->observers_.end()) return;
        entries = it->second;
      }
      PlistValue v = s->value(key);
      for (const auto& e : entries) {
        if (!e->active || !e->attached || plist_json::identical(e->last, v)) continue;
        e->last = v;
        e->fn(key, v);
      }
    });
  }
}

std::shared_ptr<SettingsStore::Subscription> SettingsStore::addEntry(const std::string& key,
                                                                     std::shared_ptr<Entry> entry) {
  {
    std::lock_guard lock(observersMu_);
    observers_[key].push_back(entry);
  }
  return std::make_shared<EntrySubscription>(weak_from_this(), key, std::move(entry));
}

std::shared_ptr<SettingsStore::Subscription> SettingsStore::observe(const std::string& key, Observer handler) {
  auto entry = std::make_shared<Entry>();
  entry->fn = std::move(handler);
  entry->attached = true;
  entry->last = value(key);
  return addEntry(key, std::move(entry));
}

std::shared_ptr<SettingsStore::Subscription> SettingsStore::bind(std::string_view keyPath, Setter setter) {
  constexpr std::string_view kPrefix = "values.";
  if (keyPath.substr(0, kPrefix.size()) != kPrefix || keyPath.size() == kPrefix.size()) {
    qCWarning(lcSettingsStore) << "binding key path"
                               << QString::fromUtf8(keyPath.data(), static_cast<qsizetype>(keyPath.size()))
                               << "does not apply to the settings store";
    return nullptr;
  }
  std::string key(keyPath.substr(kPrefix.size()));
  auto entry = std::make_shared<Entry>();
  entry->fn = [setter = std::move(setter)](const std::string&, const PlistValue& v) { setter(v); };
  auto subscription = addEntry(key, entry);
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  runtime().async([weak, entry, key] {
    auto s = weak.lock();
    if (!s || !entry->active) return;
    entry->last = s->value(key);
    entry->attached = true;
    entry->fn(key, entry->last);
  });
  return subscription;
}

// ---- the ranges of numbers

void SettingsStore::registerRanges(const std::map<std::string, Range>& ranges) {
  std::vector<std::string> changed;
  {
    std::unique_lock lock(mu_);
    for (const auto& [k, range] : ranges) {
      PlistValue before = typedValueLocked(k);
      ranges_.insert_or_assign(k, range);
      if (!plist_json::identical(before, typedValueLocked(k))) changed.push_back(k);
    }
  }
  notify(changed);
}

// ---- the state of the writes

bool SettingsStore::hasUnwrittenChanges() const {
  if (!writeFailing_) return false;
  std::shared_lock lock(mu_);
  return !pending_.empty();
}

std::vector<std::string> SettingsStore::unwrittenKeys() const {
  std::shared_lock lock(mu_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : pending_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool SettingsStore::writesFail() const {
  if (!fileBacked_ || !failingStreak_) return false;
  std::shared_lock lock(mu_);
  return !pending_.empty();
}

bool SettingsStore::synchronizeAtExit(double waitSeconds) {
  const bool written = flush(std::max(0.0, waitSeconds));
  if (written) reloadFromDisk();
  else settleWithoutLock();
  std::unique_lock lock(mu_);
  endGeneration_ = generation_;
  endWritten_ = true;
  return written;
}

bool SettingsStore::settledAtEnd() const {
  if (!endWritten_) return false;
  std::shared_lock lock(mu_);
  return generation_ == endGeneration_;
}

namespace {
// Whether the file's values (`file`, with `undecoded` as they were) hold `key` as `value` (None: hold
// no value under it) already.
bool fileHolds(const PlistDictionary& file, const std::map<std::string, std::string>& undecoded, const std::string& key,
               const PlistValue& value) {
  if (undecoded.count(key) > 0) return false;
  const auto it = file.find(key);
  return value.isNone() ? it == file.end() : it != file.end() && plist_json::identical(it->second, value);
}
}  // namespace

void SettingsStore::settleWithoutLock() {
  if (!fileBacked_) return;
  std::lock_guard flushLock(flushMu_);
  std::unordered_map<std::string, PlistValue> changes;
  std::uint64_t covered = 0;
  {
    std::shared_lock lock(mu_);
    if (pending_.empty()) return;
    changes = pending_;
    covered = generation_;
  }
  // A writer replaces the file by a rename, so a reader without the lock sees one whole state of it.
  ReadResult r = readFile(writeTarget());
  if (r.kind == ReadResult::Ok || r.kind == ReadResult::Missing)
    settleHeldChanges(r.values, r.undecoded, changes, covered);
}

void SettingsStore::settleHeldChanges(const PlistDictionary& file, const std::map<std::string, std::string>& undecoded,
                                      std::unordered_map<std::string, PlistValue>& changes, std::uint64_t covered) {
  std::unique_lock lock(mu_);
  for (auto it = changes.begin(); it != changes.end();) {
    if (!fileHolds(file, undecoded, it->first, it->second)) {
      ++it;
      continue;
    }
    if (auto g = pendingGeneration_.find(it->first); g != pendingGeneration_.end() && g->second <= covered) {
      pendingGeneration_.erase(g);
      pending_.erase(it->first);
    }
    it = changes.erase(it);
  }
}

void SettingsStore::setWriteStateHandler(WriteStateHandler handler) {
  std::lock_guard lock(writeStateMu_);
  writeStateHandler_ = std::move(handler);
}

void SettingsStore::tellWriteState(bool failing) {
  // Not while the store is being destroyed: its last write has no one left to tell.
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  if (weak.expired()) return;
  runtime().async([weak, failing] {
    auto s = weak.lock();
    if (!s) return;
    WriteStateHandler handler;
    {
      std::lock_guard lock(s->writeStateMu_);
      handler = s->writeStateHandler_;
    }
    if (handler) handler(failing);
  });
}

}  // namespace platform
