// settings_store.h: the settings store both programs share (the user-defaults stand-in). A domain
// has two layers: registered defaults, held in memory by each process, and stored values, kept in
// one file per domain and shared by both programs. A read answers the stored value, else the
// registered one; it never touches the disk.
//
// Files: <directory>/<domain>.json, directory $XDG_CONFIG_HOME/Zentile, else $HOME/.config/Zentile,
// else the account's home from the password database, unless set. A folder that other users can
// write is refused: the store then keeps its values in memory only. The format is the tagged JSON of
// plist_json.h, so every value keeps its kind (a Boolean stays a Boolean, a 32-bit integer stays
// 32-bit). Writes go to a temporary file that is flushed and renamed over the old one, under an
// advisory lock on <domain>.json.lock (never followed through a link), and merge the keys this
// process changed into the newest file, so two programs writing different keys at once lose
// neither. Without the lock, or when the write fails (a full disk), nothing is written: the changes
// stay in memory and are retried, a failing write less and less often (up to every 30 s), and the
// write-state handler hears when writes start failing and when they succeed again. A
// domain file that is a link is written through to its target, in the target's folder.
//
// A watch on the folder (the runtime's folder watch) checks the file whenever an entry of the folder
// changes, and delivers the differences another program wrote; it re-reads only when size, inode or
// modification time changed, and looks once more shortly after rather than wait while this process
// writes or when the file is too new to be told from its next replacement. Nothing runs while the
// folder is quiet. Where the folder cannot be watched, the file is polled (every 0.1 s) instead. Files that are not regular files or are
// larger than 16 MB are refused. A file that fails to parse twice (a short pause between, in case
// another program was caught saving it) keeps the last good values in memory and is renamed to
// <domain>.json.corrupt-<time>[-n] when this process next writes; a single value of the wrong form
// (an unknown tag, nesting deeper than 512 levels) reads as its default and the rest is kept, and
// the writes keep its text in the file as it was, for a later repair; once this process replaces or
// removes it, its text is kept in a <domain>.json.corrupt-<time> file of its own. Strings are read and written
// as UTF-8 (anything else becomes U+FFFD). A file that cannot be read (permissions) is left as it is and
// never written over. Each of these is a warning on "zentile.settings.store".
//
// The store never drops a value because it equals its registered default: callers that want that
// rule apply it themselves.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/plist_value.h"

namespace platform {

class Timer;
class FolderWatch;

// Result of a write.
enum class SettingsStatus {
  Ok,
  UnsupportedValue,  // None (a JSON null from an import), anywhere inside the value
  InvalidKey,        // the empty key
  ReadOnlyDomain,    // a foreign domain such as "com.apple.WindowManager"
};

const char* settingsStatusName(SettingsStatus s);

class SettingsStore : public std::enable_shared_from_this<SettingsStore> {
 public:
  struct Options {
    std::string directory;  // empty: SettingsStore::directory()
    bool readOnly = false;
    bool watch = true;          // take up other programs' writes
    double pollInterval = 0.1;  // only where the folder cannot be watched
    // False: a separate object outside the process's registry, as another process would hold
    // (tests of two writers on one file).
    bool shared = true;
  };

  // Observers and bindings get the key's value as the typed reader `value` gives it.
  using Observer = std::function<void(const std::string& key, const PlistValue& value)>;
  using Setter = std::function<void(const PlistValue& value)>;

  // Ends an observation or binding when cancelled or destroyed.
  class Subscription {
   public:
    virtual ~Subscription() = default;
    virtual void cancel() = 0;
  };

  // The domain named `domain` in the options' directory; one object per directory and domain in a
  // process, so every caller sees the same values and observers (a later open's options are not
  // applied). Nothing for a domain name that is not a plain file name.
  static std::shared_ptr<SettingsStore> open(const std::string& domain, const Options& options);
  static std::shared_ptr<SettingsStore> open(const std::string& domain);

  // The folder of the settings files: set, else $XDG_CONFIG_HOME/Zentile, else ~/.config/Zentile.
  static std::string directory();
  static void setDirectory(std::string directory);  // empty goes back to the default
  // The running program's own domain: Zentile's bundle identifier unless set (the settings
  // application sets its own).
  static void setStandardDomainName(std::string domain);
  static std::shared_ptr<SettingsStore> standard();
  // Whether stores opened without options (standard, suite) watch their file; tests on virtual
  // time that count timers may turn it off and call reloadFromDisk themselves.
  static void setWatchByDefault(bool watch);
  // Another program's domain opened by its bundle identifier, readable and writable.
  static std::shared_ptr<SettingsStore> suite(const std::string& bundleIdentifier);
  // A domain this system only reads. The system window manager's domain has no file on Linux, so
  // every read finds nothing.
  static std::shared_ptr<SettingsStore> foreign(const std::string& domain);
  static constexpr const char* kWindowManagerDomain = "com.apple.WindowManager";

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::string& domain() const { return domain_; }
  // Counts the changes observers could be told of (a key's effective value changed, here or in
  // another program's write): what was drawn from the settings is current while it stays.
  std::uint64_t changeCount() const { return changeCount_.load(std::memory_order_relaxed); }
  const std::string& filePath() const { return path_; }
  bool isReadOnly() const { return options_.readOnly; }

  // Adds `defaults` to the registered layer (a key registered again takes the new value). Never
  // written to disk. Observers of keys whose effective value changes are told.
  void registerDefaults(const PlistDictionary& defaults);
  // The range of numbers a key takes, both ends included: a stored number outside it reads as the
  // nearer end through `value`, the typed readers, observers and bindings alike, so every reader
  // of the key reads the same number. A key registered again takes the new range.
  struct Range {
    double minimum, maximum;
  };
  void registerRanges(const std::map<std::string, Range>& ranges);

  // The effective value: stored, else registered, else None. Any thread; in memory only.
  PlistValue object(std::string_view key) const;
  PlistValue storedObject(std::string_view key) const;
  PlistValue registeredObject(std::string_view key) const;
  // Every effective value, stored ones over registered ones.
  PlistDictionary dictionaryRepresentation() const;
  PlistDictionary storedValues() const;

  // The value taken as the kind of its registered default: numbers convert among Boolean, integer
  // (of the default's width) and double, inside the key's registered range; a number that is not
  // finite (NaN, an infinity), an integer too large for a 32-bit default and any other mismatch give
  // the registered default. Without a registered default, the stored value as it is.
  PlistValue value(std::string_view key) const;
  // Typed readers: the effective value when it is of a fitting kind, else the registered default
  // when that is, else the empty value of the kind.
  bool boolForKey(std::string_view key) const;
  std::int64_t integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  std::string stringForKey(std::string_view key) const;
  PlistArray arrayForKey(std::string_view key) const;
  PlistDictionary dictionaryForKey(std::string_view key) const;
  PlistData dataForKey(std::string_view key) const;

  // Stores a value (kept exactly as given) and schedules the file write: 10 ms later on a
  // background queue, so a burst of writes costs one file write.
  SettingsStatus set(const std::string& key, const PlistValue& value);
  // Removes the stored value; the registered default applies again.
  SettingsStatus remove(const std::string& key);
  // Writes pending changes now and picks up other programs' writes. False when the file could not
  // be written (the changes stay pending and a later write is scheduled): no lock, another program
  // holding the lock (on the main thread, which never waits for it), an unusable file or folder.
  bool synchronize();
  // The write as the program ends: waits up to `waitSeconds` for another program's lock, also on
  // the main thread (its write is over in moments, the other program may be ending too, and a
  // debug line says that this process waits), and writes what waits. False when it could not;
  // what stays in unwrittenKeys then is only what the file does not hold already (it is read
  // without the lock for that, as any reader may). It is the store's last write: what it left
  // unwritten is not tried again (neither later nor as the store is destroyed), so what the program
  // names lost at its end is what the file lacks; only a change made after it is written once more.
  bool synchronizeAtExit(double waitSeconds = kExitLockWait);
  // The whole wait of a program's end for other programs' locks, shared by all its stores.
  static constexpr double kExitLockWait = 0.3;
  // Checks the file at once instead of waiting for the watcher; true when it changed. False too
  // when a write of this process is in progress (the write takes the file up itself).
  bool reloadFromDisk();
  // Whether the file holds a value under `key` that could not be decoded (of the wrong form), which
  // this process has not replaced: the key reads as its registered default meanwhile, but the
  // value is not the user's choice of the default. Such values stay in the file as they are.
  bool holdsUndecodedValue(std::string_view key) const;
  // Whether the last write failed and changes wait in memory (they are retried while the program
  // runs). A folder that is not used reads as failing too once something is changed.
  bool hasUnwrittenChanges() const;
  // The keys changed here and not written yet, in order: what is lost when the program ends now.
  std::vector<std::string> unwrittenKeys() const;
  // Whether writes into the folder fail (a full disk, a folder this user may not write) and changes
  // wait in memory for a later attempt; a folder refused at the start does not count.
  bool writesFail() const;
  // Called on the main queue when the writes start failing (the first failed attempt after a
  // success) and when one succeeds again, with whether they fail; one handler a store, empty for none.
  using WriteStateHandler = std::function<void(bool failing)>;
  void setWriteStateHandler(WriteStateHandler handler);

  // What tells one state of a file from another.
  struct FileIdentity {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  // Files above this size are refused.
  static constexpr long long kMaxFileSize = 16LL << 20;

  // Per-key observation of the typed value; the handler runs on the main queue after every change
  // (a write here, another program's write, a removal that reveals the default, a registration).
  [[nodiscard]] std::shared_ptr<Subscription> observe(const std::string& key, Observer handler);
  // Binds a property to `keyPath`, "values." followed by the key. The binding is made later on the
  // main queue: it then calls `setter` with the current value and after that with every change.
  // Returns nullptr for a key path that does not apply (no "values." or an empty key).
  [[nodiscard]] std::shared_ptr<Subscription> bind(std::string_view keyPath, Setter setter);

 private:
  struct Entry;
  class EntrySubscription;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using Map = std::unordered_map<std::string, PlistValue, StringHash, std::equal_to<>>;

  // What a read of the domain file found.
  struct ReadResult {
    enum Kind { Missing, Ok, Corrupt, Refused, Unreadable } kind = Missing;
    PlistDictionary values;
    std::vector<std::string> dropped;              // keys of values of the wrong form, left out
    std::map<std::string, std::string> undecoded;  // their text, written back as it was
    std::string reason;
    FileIdentity identity;
    std::size_t hash = 0;
  };
  enum class FlushResult { Done, Busy, Failed };

  SettingsStore(std::string domain, std::string directory, Options options);
  void checkDirectory();
  void load();
  void removeStaleTemporaryFiles();
  void startWatching();
  // Watches the folder of the domain file's link target too, when that is another folder.
  void watchLinkTarget();
  // The folder changed: checks the file, and once more shortly when it must.
  void fileMayHaveChanged();
  // reloadFromDisk; `lookAgain` (optional) is set when the check must be repeated shortly.
  bool checkFile(bool* lookAgain);
  static constexpr double kRecheckDelay = 0.1;
  void scheduleFlush(double delaySeconds = 0.01);
  // Writes pending changes, trying for the lock until `waitSeconds` pass (0: once). On failure a
  // later attempt is scheduled.
  bool flush(double waitSeconds);
  // Drops from what waits every change the file holds already, read without the lock.
  void settleWithoutLock();
  FlushResult flushOnce(std::string* failure);
  // Drops from `changes`, and from what waits unless changed again since `covered`, every change the
  // file (`file`, with `undecoded`) holds already.
  void settleHeldChanges(const PlistDictionary& file, const std::map<std::string, std::string>& undecoded,
                         std::unordered_map<std::string, PlistValue>& changes, std::uint64_t covered);
  // Replaces the stored layer with `file` except for keys with changes not yet written, and tells
  // observers; true when a stored value changed. Needs flushMu_.
  bool adoptFile(const PlistDictionary& file, const FileIdentity& identity, std::size_t hash,
                 const std::map<std::string, std::string>& undecoded);
  // Reads `path`; a file that fails to parse is read once more after a short pause.
  ReadResult readFile(const std::string& path) const;
  ReadResult readFileOnce(const std::string& path) const;
  // Writes `values` (the text of values that could not be decoded, by key) into a file of their own
  // beside `target`, named as a file moved aside, and says so.
  static void keepAside(const std::string& target, const std::map<std::string, std::string>& values);
  // Warns once per file state about a file that cannot be used. Needs flushMu_.
  void reportUnusable(const ReadResult& r);
  // Where a write goes: the domain file, or the target of a domain file that links to a regular
  // (or not yet existing) file.
  std::string writeTarget() const;
  FileIdentity statFile() const;
  // Queues the write-state handler's call on the main queue.
  void tellWriteState(bool failing);
  PlistValue typedValueLocked(std::string_view key) const;
  // Queues, for each key, a main-queue pass over its observers with the value current then.
  void notify(const std::vector<std::string>& keys);
  std::shared_ptr<Subscription> addEntry(const std::string& key, std::shared_ptr<Entry> entry);

  const std::string domain_;
  const std::string directory_;
  const std::string path_;
  const Options options_;

  mutable std::shared_mutex mu_;  // guards the two layers and pending_
  Map stored_;
  Map registered_;
  std::unordered_map<std::string, Range, StringHash, std::equal_to<>> ranges_;
  // The text of the file's values that could not be decoded, by key (kept in the file as they are).
  std::map<std::string, std::string> undecoded_;
  // Keys changed here and not yet written: the value, or None for a removal.
  std::unordered_map<std::string, PlistValue> pending_;
  std::uint64_t generation_ = 0;  // counts local changes, so a flush knows what it covered
  std::atomic<std::uint64_t> changeCount_{0};
  std::unordered_map<std::string, std::uint64_t> pendingGeneration_;

  bool fileBacked_ = true;  // false: the folder is unsafe, values stay in memory

  std::mutex flushMu_;  // one file write or read at a time; never held while waiting for the lock
  // Guarded by flushMu_: the file as last read or written, when it was read (real wall seconds, to
  // compare with file times), the last warned-about state and failure.
  FileIdentity known_;
  std::size_t knownHash_ = 0;
  double knownReadWall_ = 0;
  FileIdentity warnedIdentity_;
  std::string warnedFailure_;
  std::vector<std::string> warnedDropped_;
  std::atomic<bool> flushScheduled_{false};
  std::atomic<bool> writeFailing_{false};
  // From a failed write to the next one that succeeds; another program's lock held meanwhile does
  // not end it.
  std::atomic<bool> failingStreak_{false};
  std::atomic<bool> busyStreak_{false};  // another program's lock held since the last try that was not refused
  // Set by synchronizeAtExit, with the count of local changes then (guarded by mu_).
  std::atomic<bool> endWritten_{false};
  std::uint64_t endGeneration_ = 0;
  // Whether synchronizeAtExit ran and nothing was changed here since: no write is tried again.
  bool settledAtEnd() const;
  std::mutex writeStateMu_;
  WriteStateHandler writeStateHandler_;  // guarded by writeStateMu_
  double retryDelay_ = 0;                // guarded by flushMu_

  std::mutex observersMu_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> observers_;

  std::shared_ptr<Timer> watchTimer_;
  std::shared_ptr<FolderWatch> folderWatch_;
  std::shared_ptr<FolderWatch> targetWatch_;  // main thread, as targetFolder_
  std::string targetFolder_;
  std::atomic<bool> recheckScheduled_{false};
};

}  // namespace platform
