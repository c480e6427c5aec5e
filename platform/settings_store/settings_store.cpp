#include "platform/settings_store/settings_store.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/bundle_identity.h"
#include "platform/runtime.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store_log.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSettingsStore, "zentile.settings.store", QtWarningMsg)

namespace {

// An advisory lock on a sibling file; the settings file itself is replaced by rename, so a lock on
// it would not outlive a write. Taken without waiting: callers decide whether to try again.
class FileLock {
 public:
  enum class State { Held, Busy, Unavailable };

  explicit FileLock(const std::string& path) {
    // Never through a link: a lock file pointing out of the folder would make us create or lock
    // some other file.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    // A read-only lock file locks all the same, also on a file system mounted read-only; flock needs
    // no write access.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) {
      reason_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
      return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      reason_ = "it is not a regular file";
      return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc == 0) state_ = State::Held;
    else if (errno == EWOULDBLOCK) state_ = State::Busy;
    else reason_ = std::strerror(errno);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string reason_;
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

// Real time, not the runtime's: it is compared with the file system's timestamps.
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string homeFromPasswordDatabase() {
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_dir) return {};
  return pw.pw_dir;
}

// Why other users could write into `dir`, or empty when only this account can. A group-writable
// folder passes only for the account's own private group (the group named like the account, with
// no other members listed).
std::string foreignWriters(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return {};  // not there: nothing to read, created later
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (st.st_mode & S_IWOTH) return "every user can write to it";
  if (!(st.st_mode & S_IWGRP)) return {};
  struct passwd pw {};
  struct passwd* me = nullptr;
  struct group gr {};
  struct group* g = nullptr;
  std::vector<char> pbuf(16384), gbuf(65536);
  if (::getpwuid_r(::geteuid(), &pw, pbuf.data(), pbuf.size(), &me) == 0 && me &&
      ::getgrgid_r(st.st_gid, &gr, gbuf.data(), gbuf.size(), &g) == 0 && g &&
      std::strcmp(g->gr_name, me->pw_name) == 0) {
    bool others = false;
    for (char** m = g->gr_mem; m && *m; ++m) others = others || std::strcmp(*m, me->pw_name) != 0;
    if (!others) return {};
  }
  return "its group can write to it";
}

// Like mkdir -p; the last folder only for this account.
void makeDirectories(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path p(dir);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  ::mkdir(dir.c_str(), 0700);
}

// A temporary file of a dead writer: <domain>.json.tmp-<pid>-<n>, exactly; gives the pid or 0.
long temporaryFileOwner(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t i = prefix.size();
  auto digits = [&] {
    std::size_t from = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    return i > from;
  };
  std::size_t pidStart = i;
  if (!digits() || i >= name.size() || name[i] != '-') return 0;
  std::size_t pidEnd = i++;
  if (!digits() || i != name.size()) return 0;
  return std::atol(name.substr(pidStart, pidEnd - pidStart).c_str());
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

// ---- opening -------------------------------------------------------------------------------

std::string SettingsStore::directory() {
  {
    std::lock_guard lock(gRegistryMu);
    if (!directoryOverride().empty()) return directoryOverride();
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/Zentile";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/Zentile";
  // Never a shared temporary folder: without the environment, the account's own home.
  std::string pwHome = homeFromPasswordDatabase();
  if (!pwHome.empty() && pwHome[0] == '/') return pwHome + "/.config/Zentile";
  return {};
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
    qCWarning(lcSettingsStore) << "refusing settings domain name" << QString::fromStdString(domain);
    return nullptr;
  }
  std::string dir = options.directory.empty() ? directory() : options.directory;
  std::string path = dir + "/" + domain + ".json";
  if (!options.shared) {
    std::shared_ptr<SettingsStore> store(new SettingsStore(domain, dir, options));
    store->checkDirectory();
    store->load();
    store->startWatching();
    return store;
  }
  std::lock_guard lock(gRegistryMu);
  auto& slot = registry()[path];
  if (auto existing = slot.lock()) return existing;
  std::shared_ptr<SettingsStore> store(new SettingsStore(domain, dir, options));
  store->checkDirectory();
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
  // The program's end wrote already and named what it could not: a write now could make that untrue.
  if (settledAtEnd()) return;
  // The last chance to write: worth a short wait for another program's write to finish, unless the
  // program's end spent its wait already.
  if (!flush(endWritten_ ? 0 : 1.0))
    qCWarning(lcSettingsStore).noquote() << "changes to the settings of" << QString::fromStdString(domain_)
                                         << "could not be written and are lost";
}

void SettingsStore::checkDirectory() {
  std::string why;
  if (directory_.empty() || directory_[0] != '/') {
    why = "no home folder is known";
  } else {
    if (!options_.readOnly) makeDirectories(directory_);
    why = foreignWriters(directory_);
  }
  if (why.empty()) return;
  fileBacked_ = false;
  qCWarning(lcSettingsStore).noquote() << "the settings folder" << QString::fromStdString(directory_)
                                       << "is not used:" << QString::fromStdString(why) << "- the settings of"
                                       << QString::fromStdString(domain_) << "are kept in memory only";
}

void SettingsStore::removeStaleTemporaryFiles() {
  // A writer killed between creating and renaming its temporary file leaves it behind. The name is
  // matched exactly, so another domain's files ("a.json.tmp-1.json") are never taken for ours.
  const std::string prefix = domain_ + ".json.tmp-";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(directory_, ec)) {
    std::string name = e.path().filename().string();
    long pid = temporaryFileOwner(name, prefix);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(e.path().c_str());
  }
}

void SettingsStore::load() {
  if (!fileBacked_) return;
  if (!options_.readOnly) removeStaleTemporaryFiles();
  std::lock_guard flushLock(flushMu_);
  ReadResult r = readFile(path_);
  knownReadWall_ = wallSeconds();
  known_ = r.identity;
  knownHash_ = r.hash;
  reportUnusable(r);
  std::unique_lock lock(mu_);
  stored_.clear();
  for (auto& [k, v] : r.values) stored_.emplace(k, std::move(v));
  undecoded_ = std::move(r.undecoded);
}

void SettingsStore::startWatching() {
  if (!options_.watch) return;
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  // Another program replaces the file by a rename in the folder, so a watch on the folder sees it,
  // and sees a file that does not exist yet when it is made; nothing runs while nothing changes.
  if (fileBacked_) {
    folderWatch_ = runtime().watchFolder(directory_, [weak] {
      if (auto s = weak.lock()) s->fileMayHaveChanged();
    });
  }
  if (folderWatch_) {
    watchLinkTarget();
    return;
  }
  TimerOptions t;
  t.interval = options_.pollInterval;
  t.repeats = true;
  t.tolerance = options_.pollInterval / 2;
  t.mode = RunLoopMode::Common;
  watchTimer_ = runtime().scheduleTimer(t, [weak](Timer&) {
    if (auto s = weak.lock()) s->reloadFromDisk();
  });
}

void SettingsStore::watchLinkTarget() {
  // A domain file that links elsewhere is replaced in its target's folder.
  const std::string folder = std::filesystem::path(writeTarget()).parent_path().string();
  if (folder == directory_) {
    targetWatch_.reset();
    targetFolder_.clear();
    return;
  }
  if (targetWatch_ && folder == targetFolder_) return;
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  targetFolder_ = folder;
  targetWatch_ = runtime().watchFolder(folder, [weak] {
    if (auto s = weak.lock()) s->fileMayHaveChanged();
  });
}

void SettingsStore::fileMayHaveChanged() {
  watchLinkTarget();
  bool again = false;
  checkFile(&again);
  if (!again || recheckScheduled_.exchange(true)) return;
  // A write of this process is under way, or the file is too new to be told from its next
  // replacement by its times: look once more shortly.
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  runtime().after(kRecheckDelay, [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->recheckScheduled_ = false;
    s->fileMayHaveChanged();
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
    // Outside input (a file edited by hand): NaN is no switch's yes and no size at all.
    if (!val.isNumber() || !std::isfinite(val.toDouble())) return def;
    const auto range = ranges_.find(key);
    const bool ranged = range != ranges_.end();
    switch (def.kind()) {
      case PlistValue::Kind::Boolean: return PlistValue::boolean(val.toBool());
      case PlistValue::Kind::Real: {
        const double d = val.toDouble();
        return PlistValue::real(ranged ? std::clamp(d, range->second.minimum, range->second.maximum) : d);
      }
      default: {
        std::int64_t n = val.toInt();
        // Out of range for 32 bits is outside input too: keep the default.
        if (!def.isWideInteger() && (n < INT32_MIN || n > INT32_MAX)) return def;
        if (ranged)
          n = static_cast<std::int64_t>(
              std::clamp(static_cast<double>(n), std::ceil(range->second.minimum), std::floor(range->second.maximum)));
        if (def.isWideInteger()) return PlistValue::integer(n);
        return PlistValue::integer32(static_cast<std::int32_t>(n));
      }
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
PlistDictionary SettingsStore::dictionaryForKey(std::string_view key) const { return value(key).toDictionary(); }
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

void SettingsStore::scheduleFlush(double delaySeconds) {
  if (flushScheduled_.exchange(true)) return;
  // A short wait gathers a burst of writes (an import, a dragged slider) into one file write, which
  // then runs on a background queue.
  std::weak_ptr<SettingsStore> weak = weak_from_this();
  if (weak.expired()) {
    flushScheduled_ = false;
    return;  // being destroyed
  }
  runtime().after(delaySeconds, [weak] {
    runtime().global(QoS::Utility, [weak] {
      if (auto s = weak.lock()) {
        s->flushScheduled_ = false;
        if (!s->settledAtEnd()) s->flush(0);
      }
    });
  });
}

bool SettingsStore::synchronize() {
  // The main thread never waits for another program's lock; elsewhere a short wait is fine.
  if (!flush(runtime().isMainThread() ? 0 : 5.0)) return false;
  reloadFromDisk();
  return true;
}

bool SettingsStore::flush(double waitSeconds) {
  const double deadline = runtime().uptime() + waitSeconds;
  std::string failure;
  FlushResult result = flushOnce(&failure);
  if (result == FlushResult::Busy && waitSeconds > 0)
    qCDebug(lcSettingsStore).noquote() << "process" << ::getpid() << "waits up to" << waitSeconds
                                       << "s for another program's write of the settings file"
                                       << QString::fromStdString(path_);
  while (result == FlushResult::Busy && runtime().uptime() < deadline) {
    runtime().sleep(0.005);
    result = flushOnce(&failure);
  }
  if (result == FlushResult::Busy && !busyStreak_.exchange(true))
    qCDebug(lcSettingsStore).noquote() << "process" << ::getpid() << "finds the settings file"
                                       << QString::fromStdString(path_)
                                       << "locked by another program's write; the changes wait and are tried again";
  if (result != FlushResult::Busy) busyStreak_ = false;
  double retry = 0;
  {
    std::lock_guard flushLock(flushMu_);
    writeFailing_ = result == FlushResult::Failed;
    if (result == FlushResult::Done) {
      if (!warnedFailure_.empty())
        qCInfo(lcSettingsStore).noquote() << "the settings file" << QString::fromStdString(path_) << "is written again";
      warnedFailure_.clear();
      retryDelay_ = 0;
      if (failingStreak_.exchange(false)) tellWriteState(false);
      return true;
    }
    // An unsafe folder was reported once when the store opened.
    if (result == FlushResult::Failed && fileBacked_ && failure != warnedFailure_) {
      warnedFailure_ = failure;
      qCWarning(lcSettingsStore).noquote()
          << "the settings file" << QString::fromStdString(path_)
          << "is not written:" << QString::fromStdString(failure) << "- the changes are kept in memory and tried again";
    } else if (result == FlushResult::Failed && fileBacked_) {
      qCDebug(lcSettingsStore).noquote() << "the settings file" << QString::fromStdString(path_)
                                         << "is still not written:" << QString::fromStdString(failure);
    }
    if (result == FlushResult::Failed && fileBacked_ && !failingStreak_.exchange(true)) tellWriteState(true);
    // Another program's write is over in moments; a lasting fault is tried less and less often.
    retryDelay_ = result == FlushResult::Busy ? 0.05 : std::clamp(retryDelay_ * 2, 1.0, 30.0);
    retry = retryDelay_;
  }
  if (fileBacked_) scheduleFlush(retry);
  return false;
}

namespace {
// Writes `text` to a new file beside `target`, flushed, and renames it over `target`; why that
// failed, or empty.
std::string replaceFile(const std::string& target, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  const std::string tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), target.c_str()) == 0) return {};
  std::string why = std::strerror(errno);
  ::unlink(tmp.c_str());
  return why;
}
}  // namespace

SettingsStore::FlushResult SettingsStore::flushOnce(std::string* failure) {
  std::lock_guard flushLock(flushMu_);
  std::unordered_map<std::string, PlistValue> changes;
  PlistDictionary inMemory;
  std::uint64_t coveredGeneration = 0;
  {
    std::shared_lock lock(mu_);
    if (pending_.empty()) return FlushResult::Done;
    changes = pending_;
    coveredGeneration = generation_;
    inMemory = PlistDictionary(stored_.begin(), stored_.end());
  }
  if (!fileBacked_) {
    *failure = "the settings folder is not used";
    return FlushResult::Failed;
  }

  makeDirectories(directory_);
  FileIdentity id;
  std::size_t hash = 0;
  std::string text;
  PlistDictionary file;
  std::map<std::string, std::string> undecoded;
  {
    FileLock lock(path_ + ".lock");
    if (lock.state() == FileLock::State::Busy) return FlushResult::Busy;
    // Nothing is written without the lock, but changes the file holds already need no write: a
    // folder that cannot take the lock file (one mounted read-only) fails none of them. The file is
    // only read then, and a reader never sees half of one.
    const bool locked = lock.state() == FileLock::State::Held;
    const std::string noLock = "its lock file " + path_ + ".lock cannot be used (" + lock.reason() + ")";
    const std::string target = writeTarget();
    ReadResult r = readFile(target);
    if (!locked && r.kind != ReadResult::Ok && r.kind != ReadResult::Missing) {
      *failure = noLock;
      return FlushResult::Failed;
    }
    switch (r.kind) {
      case ReadResult::Missing:
      case ReadResult::Ok:
        file = std::move(r.values);
        undecoded = std::move(r.undecoded);
        break;
      case ReadResult::Unreadable:
        // Never written over: it may hold settings we cannot see (a root-owned file after sudo).
        *failure = "it cannot be read (" + r.reason + ")";
        return FlushResult::Failed;
      case ReadResult::Corrupt:
      case ReadResult::Refused: {
        // Kept for the user under another name; the values in memory are the last good ones.
        const std::string base = target + ".corrupt-" + timeStamp();
        std::string aside = base;
        struct stat taken {};
        for (int n = 2; ::lstat(aside.c_str(), &taken) == 0; ++n) aside = base + "-" + std::to_string(n);
        if (::rename(target.c_str(), aside.c_str()) != 0) {
          *failure = "it cannot be used (" + r.reason + ") nor moved aside (" + std::strerror(errno) + ")";
          return FlushResult::Failed;
        }
        qCWarning(lcSettingsStore).noquote()
            << "the settings file" << QString::fromStdString(target)
            << "could not be used (" + QString::fromStdString(r.reason) + "); it was moved to"
            << QString::fromStdString(aside);
        file = std::move(inMemory);
        {
          std::shared_lock lock(mu_);
          undecoded = undecoded_;
        }
        break;
      }
    }
    // Changes the file already holds (a value set again, an absent key removed) are not written and
    // wait no more: a full disk then fails no write that would change nothing, and names none of
    // them among what it could not write.
    const bool readWhole = r.kind == ReadResult::Ok || r.kind == ReadResult::Missing;
    if (readWhole) settleHeldChanges(file, undecoded, changes, coveredGeneration);
    const bool changesFile = !readWhole || !changes.empty();
    if (!locked && changesFile) {
      *failure = noLock;
      return FlushResult::Failed;
    }
    if (!changesFile) {
      id = r.identity;
      hash = r.hash;
    }
    // A value that could not be read and is now replaced or removed is kept beside the file, with
    // the files that could not be used, so that nothing the user had is lost unseen.
    std::map<std::string, std::string> replaced;
    for (auto& [k, v] : changes) {
      if (auto u = undecoded.find(k); u != undecoded.end()) {
        replaced.insert(*u);
        undecoded.erase(u);
      }
      if (v.isNone()) file.erase(k);
      else file.insert_or_assign(k, v);
    }
    if (!replaced.empty()) keepAside(target, replaced);
    text = plist_json::writeSettingsFile(file, undecoded);
    if (changesFile) {
      if (std::string why = replaceFile(target, text); !why.empty()) {
        *failure = std::move(why);
        return FlushResult::Failed;
      }
      id = statFile();
      hash = std::hash<std::string>()(text);
    }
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
  knownReadWall_ = wallSeconds();
  adoptFile(file, id, hash, undecoded);
  return FlushResult::Done;
}

// ---- the file ------------------------------------------------------------------------------

namespace {
SettingsStore::FileIdentity identityOf(const struct stat& st) {
  SettingsStore::FileIdentity id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return id;
}
}  // namespace

SettingsStore::FileIdentity SettingsStore::statFile() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return {};
  return identityOf(st);
}

std::string SettingsStore::writeTarget() const {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path_;
  // A user's link (a dotfile kept elsewhere) stays a link: the new file replaces its target.
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(path_, ec);
  if (ec) return path_;
  struct stat ts {};
  if (::stat(target.c_str(), &ts) == 0) return S_ISREG(ts.st_mode) ? target.string() : path_;
  return std::filesystem::is_directory(target.parent_path(), ec) ? target.string() : path_;
}

SettingsStore::ReadResult SettingsStore::readFileOnce(const std::string& path) const {
  ReadResult r;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return r;
    r.kind = ReadResult::Unreadable;
    r.reason = std::strerror(errno);
    return r;
  }
  r.identity = identityOf(st);
  // Never opened: a FIFO would block, a device could be endless.
  auto refuse = [&](const char* why) {
    r.kind = ReadResult::Refused;
    r.reason = why;
    return r;
  };
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  if (st.st_size > kMaxFileSize) return refuse("it is larger than 16 MB");
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult();
    r.kind = ReadResult::Unreadable;
    r.reason = std::strerror(errno);
    return r;
  }
  std::string text;
  if (::fstat(fd, &st) == 0) {  // replaced since the stat: judge what was opened
    r.identity = identityOf(st);
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
      ::close(fd);
      return refuse(!S_ISREG(st.st_mode) ? "it is not a regular file" : "it is larger than 16 MB");
    }
    text.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[65536];
  std::string readError;
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readError = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (static_cast<long long>(text.size()) > kMaxFileSize) break;  // growing while read
  }
  ::close(fd);
  if (!readError.empty()) {
    r.kind = ReadResult::Unreadable;
    r.reason = readError;
    return r;
  }
  if (static_cast<long long>(text.size()) > kMaxFileSize) return refuse("it is larger than 16 MB");
  r.hash = std::hash<std::string>()(text);
  std::string why;
  if (auto values = plist_json::readSettingsFile(text, &why, &r.dropped, &r.undecoded)) {
    r.kind = ReadResult::Ok;
    r.values = std::move(*values);
    return r;
  }
  r.kind = ReadResult::Corrupt;
  r.reason = why;
  return r;
}

SettingsStore::ReadResult SettingsStore::readFile(const std::string& path) const {
  ReadResult r = readFileOnce(path);
  if (r.kind != ReadResult::Corrupt) return r;
  // Perhaps caught in the middle of another program's save in place: look once more.
  runtime().sleep(0.05);
  return readFileOnce(path);
}

void SettingsStore::keepAside(const std::string& target, const std::map<std::string, std::string>& values) {
  const std::string base = target + ".corrupt-" + timeStamp();
  std::string aside = base;
  struct stat taken {};
  for (int n = 2; ::lstat(aside.c_str(), &taken) == 0; ++n) aside = base + "-" + std::to_string(n);
  const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  const bool ok = fd >= 0 && writeAll(fd, plist_json::writeSettingsFile({}, values));
  if (fd >= 0) ::close(fd);
  QStringList keys;
  for (const auto& [k, v] : values) keys << QString::fromStdString(k);
  if (ok)
    qCWarning(lcSettingsStore).noquote() << "values of the settings file" << QString::fromStdString(target)
                                         << "that could not be read were replaced; they are kept in"
                                         << QString::fromStdString(aside) + ":" << keys.join(", ");
  else
    qCWarning(lcSettingsStore).noquote() << "values of the settings file" << QString::fromStdString(target)
                                         << "that could not be read were replaced and could not be kept aside:"
                                         << keys.join(", ");
}

void SettingsStore::reportUnusable(const ReadResult& r) {
  if (r.kind == ReadResult::Ok && !r.dropped.empty()) {
    std::vector<std::string> fresh;
    for (const std::string& k : r.dropped)
      if (std::find(warnedDropped_.begin(), warnedDropped_.end(), k) == warnedDropped_.end()) fresh.push_back(k);
    if (fresh.empty()) return;
    warnedDropped_.insert(warnedDropped_.end(), fresh.begin(), fresh.end());
    QStringList keys;
    for (const std::string& k : fresh) keys << QString::fromStdString(k);
    qCWarning(lcSettingsStore).noquote() << "the settings file" << QString::fromStdString(path_)
                                         << "holds values of the wrong form; their defaults apply:" << keys.join(", ");
    return;
  }
  if (r.kind == ReadResult::Ok || r.kind == ReadResult::Missing) return;
  if (r.identity == warnedIdentity_ && r.identity.exists) return;
  warnedIdentity_ = r.identity;
  const QString file = QString::fromStdString(path_);
  const QString why = QString::fromStdString(r.reason);
  if (r.kind == ReadResult::Unreadable)
    qCWarning(lcSettingsStore).noquote() << "the settings file" << file << "cannot be read (" + why + ");"
                                         << "it is left as it is and not written over";
  else
    qCWarning(lcSettingsStore).noquote() << "the settings file" << file << "cannot be used (" + why + ");"
                                         << "the settings keep their current values, and the file is moved"
                                         << "aside when Zentile next writes them";
}

bool SettingsStore::reloadFromDisk() { return checkFile(nullptr); }

bool SettingsStore::holdsUndecodedValue(std::string_view key) const {
  std::shared_lock lock(mu_);
  return undecoded_.find(std::string(key)) != undecoded_.end() && !pending_.count(std::string(key));
}

bool SettingsStore::checkFile(bool* lookAgain) {
  if (!fileBacked_) return false;
  // Never behind a write: the writer adopts the file itself, and this check comes round again.
  std::unique_lock flushLock(flushMu_, std::try_to_lock);
  if (!flushLock.owns_lock()) {
    if (lookAgain) *lookAgain = true;
    return false;
  }
  FileIdentity now = statFile();
  // A file replaced within the file system's timestamp granularity may look unchanged (same size,
  // a reused inode number, the same time); so a file is read once more after that granularity has
  // surely passed. A time far in the future never comes near now and costs nothing.
  constexpr double kTimestampSlack = 0.05;
  const double mtime = static_cast<double>(now.mtimeNs) / 1e9;
  const double wall = wallSeconds();
  bool unsettled = now.exists && knownReadWall_ <= mtime + kTimestampSlack && wall >= mtime - kTimestampSlack;
  if (now == known_ && !unsettled) return false;
  ReadResult r = readFile(path_);
  knownReadWall_ = wall;
  if (lookAgain && r.identity.exists && wall <= mtime + kTimestampSlack) *lookAgain = true;
  reportUnusable(r);
  switch (r.kind) {
    case ReadResult::Ok:
    case ReadResult::Missing: {
      if (r.identity == known_ && r.hash == knownHash_) return false;
      const bool tell = lcSettingsStore().isDebugEnabled();
      const PlistDictionary before = tell ? storedValues() : PlistDictionary{};
      if (!adoptFile(r.values, r.identity, r.hash, r.undecoded)) return false;
      if (tell) {
        // Says which keys another program's write changed, so a reader can tell when it has them.
        QStringList keys;
        for (const auto& [k, v] : r.values) {
          const auto old = before.find(k);
          if (old == before.end() || !plist_json::identical(old->second, v)) keys << QString::fromStdString(k);
        }
        for (const auto& [k, v] : before)
          if (!r.values.count(k)) keys << QString::fromStdString(k);
        qCDebug(lcSettingsStore).noquote()
            << "the settings file" << QString::fromStdString(path_) << "was read again:" << keys.join(' ');
      }
      return true;
    }
    default:
      // The last good values stay; the file is looked at again when it changes.
      known_ = r.identity;
      knownHash_ = r.hash;
      return false;
  }
}

bool SettingsStore::adoptFile(const PlistDictionary& file, const FileIdentity& identity, std::size_t hash,
                              const std::map<std::string, std::string>& undecoded) {
  known_ = identity;
  knownHash_ = hash;
  std::vector<std::string> changed;
  {
    std::unique_lock lock(mu_);
    undecoded_ = undecoded;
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

}  // namespace platform
