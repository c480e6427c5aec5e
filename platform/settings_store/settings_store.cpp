#include "platform/settings_store/settings_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/bundle_identity.h"
#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"

namespace platform {

namespace {

// An advisory lock on a sibling file; the settings file itself is replaced by rename, so a lock on
// it would not outlive a write.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

std::mutex gRegistryMu;
std::unordered_map<std::string, std::weak_ptr<SettingsStore>>& registry() {
  static auto* r = new std::unordered_map<std::string, std::weak_ptr<SettingsStore>>();
  return *r;
}
std::string& directoryOverride() {
  static auto* s = new std::string();
  return *s;
}
std::atomic<bool> gWatchByDefault{true};
std::string& standardDomainName() {
  static auto* s = new std::string(bundle::kZentileIdentifier);
  return *s;
}

// Domain names become file names: no separators, no leading dot.
bool isSafeDomainName(const std::string& d) {
  if (d.empty() || d.size() > 200 || d[0] == '.') return false;
  for (char c : d)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
  return true;
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string timeStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool isNumberKind(PlistValue::Kind k) {
  return k == PlistValue::Kind::Boolean || k == PlistValue::Kind::Integer || k == PlistValue::Kind::Real;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* settingsStatusName(SettingsStatus s) {
  switch (s) {
    case SettingsStatus::Ok: return "ok";
    case SettingsStatus::UnsupportedValue: return "the value cannot be stored (null or unsupported type)";
    case SettingsStatus::InvalidKey: return "the key is empty";
    case SettingsStatus::ReadOnlyDomain: return "the domain is read-only";
  }
  return "?";
}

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

// ---- opening -------------------------------------------------------------------------------

std::string SettingsStore::directory() {
  {
    std::lock_guard lock(gRegistryMu);
    if (!directoryOverride().empty()) return directoryOverride();
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/Zentile";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : "/tmp") + "/.config/Zentile";
}

void SettingsStore::setDirectory(std::string dir) {
  std::lock_guard lock(gRegistryMu);
  directoryOverride() = std::move(dir);
}

void SettingsStore::setStandardDomainName(std::string domain) {
  std::lock_guard lock(gRegistryMu);
  standardDomainName() = std::move(domain);
}

std::shared_ptr<SettingsStore> SettingsStore::standard() {
  std::string name;
  {
    std::lock_guard lock(gRegistryMu);
    name = standardDomainName();
  }
  return open(name);
}

std::shared_ptr<SettingsStore> SettingsStore::suite(const std::string& bundleIdentifier) {
  return open(bundleIdentifier);
}

std::shared_ptr<SettingsStore> SettingsStore::foreign(const std::string& domain) {
  Options o;
  o.readOnly = true;
  o.watch = gWatchByDefault;
  return open(domain, o);
}

std::shared_ptr<SettingsStore> SettingsStore::open(const std::string& domain) {
  Options o;
  o.watch = gWatchByDefault;
  return open(domain, o);
}

void SettingsStore::setWatchByDefault(bool watch) { gWatchByDefault = watch; }

std::shared_ptr<SettingsStore> SettingsStore::open(const std::string& domain, const Options& options) {
  if (!isSafeDomainName(domain)) {
    std::fprintf(stderr, "zentile: refusing settings domain name \"%s\"\n", domain.c_str());
    return nullptr;
  }
  std::string dir = options.directory.empty() ? directory() : options.directory;
  std::string path = dir + "/" + domain + ".json";
  if (!options.shared) {
    std::shared_ptr<SettingsStore> store(new SettingsStore(domain, dir, options));
    store->load();
    store->startWatching();
    return store;
  }
  std::lock_guard lock(gRegistryMu);
  auto& slot = registry()[path];
  if (auto existing = slot.lock()) return existing;
  std::shared_ptr<SettingsStore> store(new SettingsStore(domain, dir, options));
  store->load();
  store->startWatching();
  slot = store;
  return store;
}

SettingsStore::SettingsStore(std::string domain, std::string directory, Options options)
    : domain_(std::move(domain)),
      directory_(std::move(directory)),
      path_(directory_ + "/" + domain_ + ".json"),
      options_(std::move(options)) {}

SettingsStore::~SettingsStore() {
  if (watchTimer_) watchTimer_->invalidate();
  flush();
}

void SettingsStore::removeStaleTemporaryFiles() {
  // A writer killed between creating and renaming its temporary file leaves it behind.
  const std::string prefix = domain_ + ".json.tmp-";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(directory_, ec)) {
    std::string name = e.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = std::atol(name.c_str() + prefix.size());
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(e.path().c_str());
  }
}

void SettingsStore::load() {
  if (!options_.readOnly) removeStaleTemporaryFiles();
  std::lock_guard flushLock(flushMu_);
  FileIdentity id;
  std::size_t hash = 0;
  auto file = readFile(&id, &hash, false);
  std::unique_lock lock(mu_);
  stored_.clear();
  if (file)
    for (auto& [k, v] : *file) stored_.emplace(k, std::move(v));
  known_ = id;
  knownHash_ = hash;
}

void SettingsStore::startWatching() {
  if (!options_.watch) return;
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  TimerOptions t;
  t.interval = options_.pollInterval;
  t.repeats = true;
  t.tolerance = options_.pollInterval / 2;
  t.mode = RunLoopMode::Common;
  watchTimer_ = runtime().scheduleTimer(t, [weak](Timer&) {
    if (auto s = weak.lock()) s->reloadFromDisk();
  });
}

// ---- reading -------------------------------------------------------------------------------

PlistValue SettingsStore::object(std::string_view key) const {
  std::shared_lock lock(mu_);
  if (auto it = stored_.find(key); it != stored_.end()) return it->second;
  if (auto it = registered_.find(key); it != registered_.end()) return it->second;
  return {};
}

PlistValue SettingsStore::storedObject(std::string_view key) const {
  std::shared_lock lock(mu_);
  auto it = stored_.find(key);
  return it != stored_.end() ? it->second : PlistValue();
}

PlistValue SettingsStore::registeredObject(std::string_view key) const {
  std::shared_lock lock(mu_);
  auto it = registered_.find(key);
  return it != registered_.end() ? it->second : PlistValue();
}

PlistDictionary SettingsStore::dictionaryRepresentation() const {
  std::shared_lock lock(mu_);
  PlistDictionary out(registered_.begin(), registered_.end());
  for (const auto& [k, v] : stored_) out.insert_or_assign(k, v);
  return out;
}

PlistDictionary SettingsStore::storedValues() const {
  std::shared_lock lock(mu_);
  return PlistDictionary(stored_.begin(), stored_.end());
}

PlistValue SettingsStore::typedValueLocked(std::string_view key) const {
  auto r = registered_.find(key);
  auto s = stored_.find(key);
  if (s == stored_.end()) return r != registered_.end() ? r->second : PlistValue();
  if (r == registered_.end()) return s->second;
  const PlistValue& def = r->second;
  const PlistValue& val = s->second;
  if (isNumberKind(def.kind())) {
    if (!val.isNumber()) return def;
    switch (def.kind()) {
      case PlistValue::Kind::Boolean: return PlistValue::boolean(val.toBool());
      case PlistValue::Kind::Real: return PlistValue::real(val.toDouble());
      default:
        if (def.isWideInteger()) return PlistValue::integer(val.toInt());
        // Out of range for 32 bits is outside input too: keep the default.
        if (val.toInt() < INT32_MIN || val.toInt() > INT32_MAX) return def;
        return PlistValue::integer32(static_cast<std::int32_t>(val.toInt()));
    }
  }
  return val.kind() == def.kind() ? val : def;
}

PlistValue SettingsStore::value(std::string_view key) const {
  std::shared_lock lock(mu_);
  return typedValueLocked(key);
}

bool SettingsStore::boolForKey(std::string_view key) const {
  PlistValue v = value(key);
  return v.isNumber() && v.toBool();
}

std::int64_t SettingsStore::integerForKey(std::string_view key) const {
  PlistValue v = value(key);
  return v.isNumber() ? v.toInt() : 0;
}

double SettingsStore::doubleForKey(std::string_view key) const {
  PlistValue v = value(key);
  return v.isNumber() ? v.toDouble() : 0.0;
}

std::string SettingsStore::stringForKey(std::string_view key) const { return value(key).toString(); }
PlistArray SettingsStore::arrayForKey(std::string_view key) const { return value(key).toArray(); }
PlistDictionary SettingsStore::dictionaryForKey(std::string_view key) const {
  return value(key).toDictionary();
}
PlistData SettingsStore::dataForKey(std::string_view key) const { return value(key).toData(); }

// ---- writing -------------------------------------------------------------------------------

void SettingsStore::registerDefaults(const PlistDictionary& defaults) {
  std::vector<std::string> changed;
  {
    std::unique_lock lock(mu_);
    for (const auto& [k, v] : defaults) {
      PlistValue before = typedValueLocked(k);
      registered_.insert_or_assign(k, v);
      if (!plist_json::identical(before, typedValueLocked(k))) changed.push_back(k);
    }
  }
  notify(changed);
}

SettingsStatus SettingsStore::set(const std::string& key, const PlistValue& value) {
  if (options_.readOnly) return SettingsStatus::ReadOnlyDomain;
  if (key.empty()) return SettingsStatus::InvalidKey;
  if (!plist_json::isStorable(value)) return SettingsStatus::UnsupportedValue;
  bool changed = false;
  {
    std::unique_lock lock(mu_);
    PlistValue before = typedValueLocked(key);
    stored_.insert_or_assign(key, value);
    pending_.insert_or_assign(key, value);
    pendingGeneration_[key] = ++generation_;
    changed = !plist_json::identical(before, typedValueLocked(key));
  }
  if (changed) notify({key});
  scheduleFlush();
  return SettingsStatus::Ok;
}

SettingsStatus SettingsStore::remove(const std::string& key) {
  if (options_.readOnly) return SettingsStatus::ReadOnlyDomain;
  if (key.empty()) return SettingsStatus::InvalidKey;
  bool changed = false;
  {
    std::unique_lock lock(mu_);
    PlistValue before = typedValueLocked(key);
    stored_.erase(key);
    pending_.insert_or_assign(key, PlistValue());
    pendingGeneration_[key] = ++generation_;
    changed = !plist_json::identical(before, typedValueLocked(key));
  }
  if (changed) notify({key});
  scheduleFlush();
  return SettingsStatus::Ok;
}

void SettingsStore::scheduleFlush() {
  if (flushScheduled_.exchange(true)) return;
  // A short wait gathers a burst of writes (an import, a dragged slider) into one file write, which
  // then runs on a background queue.
  constexpr double kGatherSeconds = 0.01;
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  runtime().after(kGatherSeconds, [weak] {
    runtime().global(QoS::Utility, [weak] {
      if (auto s = weak.lock()) {
        s->flushScheduled_ = false;
        s->flush();
      }
    });
  });
}

bool SettingsStore::synchronize() {
  if (!flush()) return false;
  reloadFromDisk();
  return true;
}

bool SettingsStore::flush() {
  std::lock_guard flushLock(flushMu_);
  std::unordered_map<std::string, PlistValue> changes;
  std::uint64_t coveredGeneration = 0;
  {
    std::shared_lock lock(mu_);
    if (pending_.empty()) return true;
    changes = pending_;
    coveredGeneration = generation_;
  }

  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  FileIdentity id;
  std::size_t hash = 0;
  std::string text;
  std::optional<PlistDictionary> file;
  {
    FileLock lock(path_ + ".lock");
    file = readFile(&id, &hash, true);
    if (!file) return false;  // a bad file that could not be moved aside is never overwritten
    for (auto& [k, v] : changes) {
      if (v.isNone()) file->erase(k);
      else file->insert_or_assign(k, v);
    }
    text = plist_json::writeSettingsFile(*file);
    static std::atomic<unsigned> counter{0};
    std::string tmp = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
      std::fprintf(stderr, "zentile: could not write the settings file %s: %s\n", path_.c_str(),
                   std::strerror(errno));
      ::unlink(tmp.c_str());
      return false;
    }
    id = statFile();
    hash = std::hash<std::string>()(text);
  }
  {
    std::unique_lock lock(mu_);
    for (const auto& [k, v] : changes) {
      auto g = pendingGeneration_.find(k);
      if (g != pendingGeneration_.end() && g->second <= coveredGeneration) {
        pendingGeneration_.erase(g);
        pending_.erase(k);
      }
    }
  }
  adoptFile(*file, id, hash);
  return true;
}

// ---- the file ------------------------------------------------------------------------------

SettingsStore::FileIdentity SettingsStore::statFile() const {
  struct stat st{};
  FileIdentity id;
  if (::stat(path_.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return id;
}

std::optional<PlistDictionary> SettingsStore::readFile(FileIdentity* identity, std::size_t* hash,
                                                       bool locked) {
  *identity = FileIdentity();
  *hash = 0;
  std::string reason;
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return PlistDictionary();
  std::string text;
  if (fd < 0) {
    reason = std::strerror(errno);
  } else {
    struct stat st{};
    if (::fstat(fd, &st) == 0) {
      identity->exists = true;
      identity->device = st.st_dev;
      identity->inode = st.st_ino;
      identity->size = st.st_size;
      identity->mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
      text.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[65536];
    while (true) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        reason = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  if (reason.empty()) {
    *hash = std::hash<std::string>()(text);
    std::string why;
    if (auto values = plist_json::readSettingsFile(text, &why)) return values;
    reason = why;
  }
  if (options_.readOnly) return PlistDictionary();  // never move another program's file
  if (!locked) {
    // Check again under the lock before moving anything: a writer may have just replaced it.
    FileLock lock(path_ + ".lock");
    return readFile(identity, hash, true);
  }
  const std::string base = path_ + ".corrupt-" + timeStamp();
  std::string aside = base;
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);
  *identity = FileIdentity();
  *hash = 0;
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    std::fprintf(stderr,
                 "zentile: the settings file %s cannot be read (%s) nor moved aside (%s); the "
                 "settings of %s use their defaults and the file is left untouched\n",
                 path_.c_str(), reason.c_str(), std::strerror(errno), domain_.c_str());
    return std::nullopt;
  }
  std::fprintf(stderr,
               "zentile: the settings file %s could not be read (%s); it was moved to %s and the "
               "settings of %s start from their defaults\n",
               path_.c_str(), reason.c_str(), aside.c_str(), domain_.c_str());
  return PlistDictionary();
}

bool SettingsStore::reloadFromDisk() {
  std::lock_guard flushLock(flushMu_);
  FileIdentity now = statFile();
  // A file replaced within the clock's granularity may look unchanged (same size, a reused inode
  // number, the same coarse time), so a recent file is compared by content as well.
  bool recent = now.exists && wallSeconds() - static_cast<double>(now.mtimeNs) / 1e9 < 2.0;
  if (now == known_ && !recent) return false;
  FileIdentity id;
  std::size_t hash = 0;
  auto file = readFile(&id, &hash, false);
  if (!file) return false;
  if (id == known_ && hash == knownHash_) return false;
  return adoptFile(*file, id, hash);
}

bool SettingsStore::adoptFile(const PlistDictionary& file, const FileIdentity& identity, std::size_t hash) {
  known_ = identity;
  knownHash_ = hash;
  std::vector<std::string> changed;
  {
    std::unique_lock lock(mu_);
    std::vector<std::string> keys;
    for (const auto& [k, v] : stored_) {
      if (pending_.count(k)) continue;
      auto f = file.find(k);
      if (f == file.end() || !plist_json::identical(f->second, v)) keys.push_back(k);
    }
    for (const auto& [k, v] : file)
      if (!pending_.count(k) && !stored_.count(k)) keys.push_back(k);
    for (const std::string& k : keys) {
      PlistValue before = typedValueLocked(k);
      auto f = file.find(k);
      if (f == file.end()) stored_.erase(k);
      else stored_.insert_or_assign(k, f->second);
      if (!plist_json::identical(before, typedValueLocked(k))) changed.push_back(k);
    }
    if (keys.empty()) return false;
  }
  notify(changed);
  return true;
}

// ---- observation ---------------------------------------------------------------------------

void SettingsStore::notify(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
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
    std::fprintf(stderr, "zentile: binding key path \"%.*s\" does not apply to the settings store\n",
                 static_cast<int>(keyPath.size()), keyPath.data());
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

}  // namespace platform
