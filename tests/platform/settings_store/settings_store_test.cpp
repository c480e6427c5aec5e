// The settings store in one process on virtual time: the two layers, the typed readers, refusals,
// observation and bindings on the main queue, and the file (merging, reloading), including files,
// folders, FIFOs, links and locks that stand in the way.
#include "platform/settings_store/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/settings_store/plist_json.h"
#include "tests/support/log_capture.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace platform {
namespace {

using K = PlistValue::Kind;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class SettingsStoreTest : public VirtualRuntimeTest {
 protected:
  // Another object on the same file, as the other program holds it.
  std::shared_ptr<SettingsStore> openOther(const std::string& domain = "com.example.Test") {
    SettingsStore::Options o;
    o.directory = dir();
    o.shared = false;
    o.watch = false;
    return SettingsStore::open(domain, o);
  }
  std::shared_ptr<SettingsStore> openShared(const std::string& domain = "com.example.Test") {
    SettingsStore::Options o;
    o.directory = dir();
    return SettingsStore::open(domain, o);
  }
  std::string dir() const { return tmp_.path().toStdString(); }
  std::string file(const std::string& domain = "com.example.Test") const { return dir() + "/" + domain + ".json"; }

  QTemporaryDir tmp_;
};

TEST_F(SettingsStoreTest, StoredValueOverRegisteredDefault) {
  auto s = openShared();
  ASSERT_TRUE(s);
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}, {"FlagB", PlistValue::boolean(true)}});
  EXPECT_EQ(s->object("TagA"), PlistValue::integer32(3));
  EXPECT_TRUE(s->object("Unknown").isNone());

  ASSERT_EQ(s->set("TagA", PlistValue::integer32(7)), SettingsStatus::Ok);
  EXPECT_EQ(s->object("TagA").toInt(), 7);
  EXPECT_EQ(s->registeredObject("TagA").toInt(), 3);

  ASSERT_EQ(s->remove("TagA"), SettingsStatus::Ok);
  EXPECT_EQ(s->object("TagA").toInt(), 3);
  EXPECT_TRUE(s->storedObject("TagA").isNone());

  // One object per domain in a process.
  EXPECT_EQ(openShared().get(), s.get());
}

TEST_F(SettingsStoreTest, ReadersTakeTheKindOfTheDefault) {
  struct Case {
    const char* what;
    PlistValue registered;
    PlistValue stored;
    PlistValue expected;
  };
  const Case cases[] = {
      {"integer into a switch", PlistValue::boolean(false), PlistValue::integer(1), PlistValue::boolean(true)},
      {"double into a tag", PlistValue::integer32(3), PlistValue::real(4.0), PlistValue::integer32(4)},
      {"Boolean into a double", PlistValue::real(0.5), PlistValue::boolean(true), PlistValue::real(1.0)},
      {"JSON integer into a 32-bit tag", PlistValue::integer32(3), PlistValue::integer(46), PlistValue::integer32(46)},
      {"huge integer into a 32-bit tag", PlistValue::integer32(3), PlistValue::integer(1LL << 40),
       PlistValue::integer32(3)},
      {"array where a number is registered", PlistValue::integer32(3), PlistValue::array(), PlistValue::integer32(3)},
      {"string where a list is registered", PlistValue::array({PlistValue::string("x")}), PlistValue::string("y"),
       PlistValue::array({PlistValue::string("x")})},
      {"number where a string is registered", PlistValue::string("~/x"), PlistValue::integer(1),
       PlistValue::string("~/x")},
      {"same kind passes", PlistValue::string("a"), PlistValue::string("b"), PlistValue::string("b")},
      {"no default: as stored", PlistValue(), PlistValue::array(), PlistValue::array()},
      {"nothing stored: the default", PlistValue::real(1.5), PlistValue(), PlistValue::real(1.5)},
  };
  auto s = openShared();
  int n = 0;
  for (const Case& c : cases) {
    std::string key = "Key" + std::to_string(n++);
    if (!c.registered.isNone()) s->registerDefaults({{key, c.registered}});
    if (!c.stored.isNone()) {
      ASSERT_EQ(s->set(key, c.stored), SettingsStatus::Ok);
    }
    EXPECT_TRUE(plist_json::identical(s->value(key), c.expected)) << c.what << ": got " << s->value(key).debugString();
    // The stored value itself is kept as written.
    if (!c.stored.isNone()) {
      EXPECT_TRUE(plist_json::identical(s->storedObject(key), c.stored)) << c.what;
    }
  }
  s->registerDefaults({{"FlagX", PlistValue::boolean(true)}, {"ListX", PlistValue::array({PlistValue::integer(1)})}});
  s->set("FlagX", PlistValue::string("no"));
  s->set("ListX", PlistValue::dictionary());
  EXPECT_TRUE(s->boolForKey("FlagX"));
  EXPECT_EQ(s->arrayForKey("ListX").size(), 1u);
  EXPECT_EQ(s->integerForKey("ListX"), 0);
  EXPECT_EQ(s->stringForKey("FlagX"), "");
}

TEST_F(SettingsStoreTest, ValuesThatCannotBeStoredAreRefused) {
  auto s = openShared();
  s->registerDefaults({{"A", PlistValue::integer32(1)}});
  EXPECT_EQ(s->set("A", PlistValue()), SettingsStatus::UnsupportedValue);
  EXPECT_EQ(s->set("A", PlistValue::array({PlistValue()})), SettingsStatus::UnsupportedValue);
  EXPECT_EQ(s->set("", PlistValue::integer(1)), SettingsStatus::InvalidKey);
  EXPECT_EQ(s->object("A").toInt(), 1);
  EXPECT_TRUE(s->storedValues().empty());

  auto wm = SettingsStore::foreign(SettingsStore::kWindowManagerDomain);
  ASSERT_TRUE(wm);
  EXPECT_TRUE(wm->isReadOnly());
  EXPECT_TRUE(wm->object("GloballyEnabled").isNone());
  EXPECT_EQ(wm->set("GloballyEnabled", PlistValue::boolean(true)), SettingsStatus::ReadOnlyDomain);
  EXPECT_EQ(wm->remove("GloballyEnabled"), SettingsStatus::ReadOnlyDomain);

  EXPECT_FALSE(SettingsStore::open("../escape"));
  EXPECT_FALSE(SettingsStore::open("a/b"));
}

TEST_F(SettingsStoreTest, DefaultEqualValuesAreStoredAndKindsSurviveTheFile) {
  auto s = openShared();
  s->registerDefaults({{"FlagA", PlistValue::boolean(true)}});
  const PlistDictionary values = {
      {"FlagA", PlistValue::boolean(true)},  // equal to its default, stored all the same
      {"TagB", PlistValue::integer32(1)},
      {"Wide", PlistValue::integer(1)},
      {"Name", PlistValue::string(std::string("x\0y", 3))},
      {"Blob", PlistValue::data({0, 255})},
      {"When", PlistValue::date({12.5})},
      {"AppList", PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/A.app")}})})},
  };
  for (const auto& [k, v] : values) ASSERT_EQ(s->set(k, v), SettingsStatus::Ok);
  ASSERT_TRUE(s->synchronize());
  EXPECT_NE(readText(file()).find(R"("FlagA": {"bool":true})"), std::string::npos) << readText(file());

  auto other = openOther();
  for (const auto& [k, v] : values)
    EXPECT_TRUE(plist_json::identical(other->storedObject(k), v)) << k << ": " << other->storedObject(k).debugString();
}

// A change the file already holds writes nothing (so a full disk fails no such write); any other
// change replaces the file.
TEST_F(SettingsStoreTest, OnlyAChangeTheFileDoesNotHoldIsWritten) {
  struct Case {
    const char* what;
    std::function<void(SettingsStore&)> change;
    bool written;
  };
  const Case cases[] = {
      {"the same value set again", [](SettingsStore& s) { s.set("Tag", PlistValue::integer32(1)); }, false},
      {"an absent key removed", [](SettingsStore& s) { s.remove("Absent"); }, false},
      {"the same number of another kind", [](SettingsStore& s) { s.set("Tag", PlistValue::real(1)); }, true},
      {"a present key removed", [](SettingsStore& s) { s.remove("Tag"); }, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string domain = "com.example.Same" + std::to_string(n++);
    writeText(file(domain), plist_json::writeSettingsFile({{"Tag", PlistValue::integer32(1)}}));
    auto s = openShared(domain);
    struct stat before {};
    ASSERT_EQ(::stat(file(domain).c_str(), &before), 0);
    c.change(*s);
    ASSERT_TRUE(s->synchronize()) << c.what;
    struct stat after {};
    ASSERT_EQ(::stat(file(domain).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.written) << c.what;
    s->set("Later", PlistValue::integer32(2));
    ASSERT_TRUE(s->synchronize()) << c.what;
    EXPECT_EQ(openOther(domain)->integerForKey("Later"), 2) << c.what << ": the store writes on afterwards";
  }
}

// Where the lock cannot be had (its file cannot be made, or the file system is mounted read-only),
// nothing is written: a change the file holds already is no unsaved change, any other one waits,
// named by its key, and the file stays as it was.
TEST_F(SettingsStoreTest, WithoutTheLockOnlyAChangeTheFileDoesNotHoldWaits) {
  struct Folder {
    const char* what;
    std::function<bool(const std::string& folder, const std::string& domain)> shut;
  } const folders[] = {
      {"a folder where the lock file goes",
       [](const std::string& folder, const std::string& domain) {
         return std::filesystem::create_directories(folder + "/" + domain + ".json.lock/held");
       }},
      // Root writes anywhere else; the lock file is there from an earlier write.
      {"a file system mounted read-only",
       [](const std::string& folder, const std::string&) {
         return ::getuid() == 0 && ::mount("zentile-ro", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
       }},
  };
  struct Change {
    const char* what;
    std::function<void(SettingsStore&)> change;
    std::vector<std::string> unwritten;
  } const changes[] = {
      {"an absent key removed", [](SettingsStore& s) { s.remove("Absent"); }, {}},
      {"the same value set again", [](SettingsStore& s) { s.set("Tag", PlistValue::integer32(1)); }, {}},
      {"a present key removed, another set and an absent one removed",
       [](SettingsStore& s) {
         s.remove("Tag");
         s.set("New", PlistValue::boolean(true));
         s.remove("Absent");
       },
       {"New", "Tag"}},
  };
  int n = 0;
  for (const Folder& f : folders) {
    for (const Change& c : changes) {
      const std::string folder = dir() + "/shut" + std::to_string(n++);
      ASSERT_TRUE(std::filesystem::create_directories(folder));
      const bool mounted = std::string(f.what).find("read-only") != std::string::npos;
      if (mounted && (::getuid() != 0 || ::mount("zentile-ro", folder.c_str(), "tmpfs", 0, "mode=0700") != 0)) continue;
      const std::string domain = "com.example.Shut";
      writeText(folder + "/" + domain + ".json", plist_json::writeSettingsFile({{"Tag", PlistValue::integer32(1)}}));
      if (mounted) writeText(folder + "/" + domain + ".json.lock", "");
      ASSERT_TRUE(f.shut(folder, domain)) << f.what;
      const std::string before = readText(folder + "/" + domain + ".json");
      SettingsStore::Options o;
      o.directory = folder;
      o.watch = false;
      o.shared = false;
      auto s = SettingsStore::open(domain, o);
      c.change(*s);
      EXPECT_EQ(s->synchronize(), c.unwritten.empty()) << f.what << ", " << c.what;
      EXPECT_EQ(s->hasUnwrittenChanges(), !c.unwritten.empty()) << f.what << ", " << c.what;
      EXPECT_EQ(s->unwrittenKeys(), c.unwritten) << f.what << ", " << c.what;
      EXPECT_EQ(readText(folder + "/" + domain + ".json"), before) << f.what << ", " << c.what;
      s.reset();
      if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
  }
}

TEST_F(SettingsStoreTest, TwoWritersOfDifferentKeysLoseNeither) {
  auto a = openOther();
  auto b = openOther();
  a->set("OnlyA", PlistValue::integer32(1));
  b->set("OnlyB", PlistValue::integer32(2));
  a->set("Both", PlistValue::string("a"));
  ASSERT_TRUE(a->synchronize());
  b->set("Both", PlistValue::string("b"));  // the later write of a shared key wins
  ASSERT_TRUE(b->synchronize());
  a->reloadFromDisk();

  auto fresh = openOther();
  for (const auto& s : {a, b, fresh}) {
    EXPECT_EQ(s->storedObject("OnlyA").toInt(), 1);
    EXPECT_EQ(s->storedObject("OnlyB").toInt(), 2);
    EXPECT_EQ(s->storedObject("Both").toString(), "b");
  }
  b->remove("OnlyA");
  ASSERT_TRUE(b->synchronize());
  a->reloadFromDisk();
  EXPECT_TRUE(a->storedObject("OnlyA").isNone());
}

// The change count moves with every effective change, observed or not, and with none else.
TEST_F(SettingsStoreTest, ObserversHearEffectiveChangesOnTheMainQueue) {
  auto s = openShared();
  auto other = openOther();
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}});
  std::uint64_t count = s->changeCount();
  const auto changedBy = [&](std::uint64_t n) {
    const bool moved = s->changeCount() == count + n;
    count = s->changeCount();
    return moved;
  };
  std::vector<std::string> heard;
  auto obs = s->observe("TagA", [&](const std::string& key, const PlistValue& v) {
    EXPECT_TRUE(rt.isMainThread());
    heard.push_back(key + "=" + v.debugString());
  });

  s->set("TagA", PlistValue::integer32(5));
  EXPECT_TRUE(heard.empty());  // not before the main queue runs
  EXPECT_TRUE(changedBy(1));
  rt.drain();
  s->set("TagA", PlistValue::real(5.0));  // the same typed value: no change to tell
  rt.drain();
  EXPECT_TRUE(changedBy(0));
  s->remove("TagA");  // reveals the default
  rt.drain();
  EXPECT_TRUE(changedBy(1));
  s->set("Other", PlistValue::integer32(1));
  rt.advance(0.1);  // the scheduled file write goes out
  EXPECT_TRUE(changedBy(1));

  other->set("TagA", PlistValue::integer32(9));  // the other program's write, seen by the watcher
  ASSERT_TRUE(other->synchronize());
  rt.advance(1.0);
  EXPECT_TRUE(changedBy(1));

  s->registerDefaults({{"TagA", PlistValue::integer32(4)}});  // hidden by the stored 9: no change
  rt.drain();
  EXPECT_TRUE(changedBy(0));
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], "TagA=" + PlistValue::integer32(5).debugString());
  EXPECT_EQ(heard[1], "TagA=" + PlistValue::integer32(3).debugString());
  EXPECT_EQ(heard[2], "TagA=" + PlistValue::integer32(9).debugString());

  obs->cancel();
  s->set("TagA", PlistValue::integer32(10));
  rt.drain();
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SettingsStoreTest, AWatchedStoreArmsNoTimerWhileIdleAndSeesFilesAsTheyAppear) {
  // The folder is watched: nothing wakes the program while no file changes, and a file that did
  // not exist when the store opened is seen once another program makes it by a rename.
  auto s = openShared("com.example.Idle");
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}});
  rt.drain();
  EXPECT_EQ(rt.activeTimers(), 0u);
  EXPECT_EQ(rt.pendingMainTasks(), 0u);

  const std::string made = dir() + "/made-elsewhere.json";
  writeText(made, plist_json::writeSettingsFile({{"TagA", PlistValue::integer32(8)}}));
  std::filesystem::rename(made, file("com.example.Idle"));
  rt.drain();  // no time passes: the folder's event alone brings the value
  EXPECT_EQ(s->integerForKey("TagA"), 8);

  // A later replacement, and a removal that reveals the default.
  auto other = openOther("com.example.Idle");
  other->set("TagA", PlistValue::integer32(9));
  ASSERT_TRUE(other->synchronize());
  rt.drain();
  EXPECT_EQ(s->integerForKey("TagA"), 9);
  std::filesystem::remove(file("com.example.Idle"));
  rt.advance(1.0);
  EXPECT_EQ(s->integerForKey("TagA"), 3);
  EXPECT_EQ(rt.activeTimers(), 0u);
  EXPECT_EQ(rt.pendingMainTasks(), 0u);
}

TEST_F(SettingsStoreTest, ANotANumberDateOrRealIsNoChangeOnUnrelatedWrites) {
  // NaN never equals itself; taken as a change, its observers heard every write of another key,
  // in this program and the other one.
  auto s = openShared();
  auto other = openOther();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  s->set("When", PlistValue::date({nan}));
  s->set("Share", PlistValue::real(nan));
  rt.advance(0.1);
  std::vector<std::string> heard;
  auto when = s->observe("When", [&](const std::string& key, const PlistValue&) { heard.push_back(key); });
  auto share = s->observe("Share", [&](const std::string& key, const PlistValue&) { heard.push_back(key); });
  s->set("Other", PlistValue::integer32(1));
  rt.advance(0.1);
  other->set("Other", PlistValue::integer32(2));
  ASSERT_TRUE(other->synchronize());
  rt.advance(1.0);
  EXPECT_EQ(s->object("Other"), PlistValue::integer32(2));
  EXPECT_TRUE(heard.empty());
  s->set("When", PlistValue::date({1.0}));
  rt.drain();
  EXPECT_EQ(heard, std::vector<std::string>{"When"});
}

TEST_F(SettingsStoreTest, BindingPushesTheCurrentValueThenEveryChange) {
  auto s = openShared();
  auto other = openOther();
  s->registerDefaults({{"FlagKeep", PlistValue::boolean(false)}});
  std::vector<PlistValue> pushed;
  auto binding = s->bind("values.FlagKeep", [&](const PlistValue& v) { pushed.push_back(v); });
  ASSERT_TRUE(binding);
  s->set("FlagKeep", PlistValue::integer(1));  // before the binding is made: included in its first push
  EXPECT_TRUE(pushed.empty());
  rt.advance(0.1);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_TRUE(plist_json::identical(pushed[0], PlistValue::boolean(true)));
  EXPECT_TRUE(openOther()->boolForKey("FlagKeep"));  // written by the scheduled file write

  other->set("FlagKeep", PlistValue::boolean(false));
  other->synchronize();
  rt.advance(1.0);
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_TRUE(plist_json::identical(pushed[1], PlistValue::boolean(false)));

  EXPECT_FALSE(s->bind("FlagKeep", [](const PlistValue&) {}));
  EXPECT_FALSE(s->bind("values.", [](const PlistValue&) {}));

  // A binding dropped before it is made never calls its setter.
  int late = 0;
  auto dropped = s->bind("values.FlagKeep", [&](const PlistValue&) { ++late; });
  dropped.reset();
  rt.drain();
  EXPECT_EQ(late, 0);
}

std::vector<std::string> namesContaining(const std::string& dir, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SettingsStoreTest, AFileCaughtHalfWrittenIsReadAgainAfterAPause) {
  const std::string whole = plist_json::writeSettingsFile({{"A", PlistValue::boolean(true)}});
  writeText(file(), whole.substr(0, whole.size() / 2));
  // The other program finishes its save while the store pauses.
  rt.setWaitListener([&](double, const char* kind, double) {
    if (std::string(kind) == "sleep") writeText(file(), whole);
  });
  zentile_test::LogCapture log("zentile.settings.store");
  auto s = openShared();
  rt.setWaitListener(nullptr);
  EXPECT_TRUE(s->boolForKey("A"));
  EXPECT_TRUE(log.lines.empty()) << log.text();
  EXPECT_TRUE(namesContaining(dir(), ".corrupt-").empty());
}

TEST_F(SettingsStoreTest, ACorruptFileKeepsTheLastGoodValuesUntilTheNextWrite) {
  const std::string garbage = "{\"format\": \"zentile-settings\", \"version\": 1, \"values\": {\"A\": {\"bool\"";
  writeText(file(), plist_json::writeSettingsFile({{"A", PlistValue::boolean(true)}, {"B", PlistValue::integer32(2)}}));
  auto s = openShared();
  s->registerDefaults({{"A", PlistValue::boolean(false)}});
  std::vector<PlistValue> heard;
  auto obs = s->observe("A", [&](const std::string&, const PlistValue& v) { heard.push_back(v); });

  // Something else breaks the file while the program runs: nothing changes, one warning.
  zentile_test::LogCapture log("zentile.settings.store");
  writeText(file(), garbage);
  rt.advance(1.0);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(s->boolForKey("A"));
  EXPECT_EQ(s->integerForKey("B"), 2);
  EXPECT_EQ(log.lines.size(), 1u) << log.text();
  EXPECT_NE(log.text().find(file()), std::string::npos) << log.text();
  EXPECT_EQ(readText(file()), garbage);  // not ours to move until we write
  EXPECT_TRUE(namesContaining(dir(), ".corrupt-").empty());

  // The next write moves it aside and writes the values in memory.
  s->set("C", PlistValue::string("c"));
  ASSERT_TRUE(s->synchronize());
  auto aside = namesContaining(dir(), ".corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), garbage);
  auto fresh = openOther();
  EXPECT_TRUE(fresh->boolForKey("A"));
  EXPECT_EQ(fresh->integerForKey("B"), 2);
  EXPECT_EQ(fresh->stringForKey("C"), "c");

  // Corrupt from the start: defaults apply; a second file moved aside gets a name of its own.
  writeText(file("com.example.Bad"), "garbage");
  auto bad = openShared("com.example.Bad");
  bad->registerDefaults({{"A", PlistValue::boolean(false)}});
  EXPECT_FALSE(bad->boolForKey("A"));
  bad->set("A", PlistValue::boolean(true));
  ASSERT_TRUE(bad->synchronize());
  writeText(file("com.example.Bad"), "garbage 2");
  bad->set("A", PlistValue::boolean(false));
  ASSERT_TRUE(bad->synchronize());
  std::set<std::string> texts;
  for (const auto& f : namesContaining(dir(), "com.example.Bad.json.corrupt-")) texts.insert(readText(f));
  EXPECT_EQ(texts, (std::set<std::string>{"garbage", "garbage 2"}));
}

TEST_F(SettingsStoreTest, AValueOfTheWrongFormDropsOnlyThatKey) {
  // One value nested deeper than any reader follows is of the wrong form too.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += R"({"array": [)";
  deep += R"({"bool": true})";
  for (int i = 0; i < 300; ++i) deep += "]}";
  writeText(file(), R"({"format": "zentile-settings", "version": 1, "values": {
    "TagA": {"int32": "5"}, "TagB": {"int32": 7}, "Odd": {"nonsense": 1}, "FlagC": {"bool": true}, "Deep": )" +
                        deep + "}}");
  zentile_test::LogCapture log("zentile.settings.store");
  auto s = openShared();
  s->registerDefaults({{"TagA", PlistValue::integer32(3)}});
  EXPECT_EQ(s->integerForKey("TagA"), 3);
  EXPECT_EQ(s->integerForKey("TagB"), 7);
  EXPECT_TRUE(s->boolForKey("FlagC"));
  EXPECT_TRUE(s->storedObject("Odd").isNone());
  EXPECT_TRUE(s->storedObject("Deep").isNone());
  ASSERT_EQ(log.lines.size(), 1u) << log.text();
  for (const char* key : {"Odd", "TagA", "Deep"}) {
    EXPECT_NE(log.lines[0].find(key), std::string::npos) << key;
    EXPECT_TRUE(s->holdsUndecodedValue(key)) << key;
  }
  EXPECT_FALSE(s->holdsUndecodedValue("TagB"));
  s->set("TagB", PlistValue::integer32(8));  // the other values survive a write
  ASSERT_TRUE(s->synchronize());
  EXPECT_EQ(log.lines.size(), 1u) << log.text();
  EXPECT_TRUE(openOther()->boolForKey("FlagC"));
  EXPECT_TRUE(namesContaining(dir(), ".corrupt-").empty());
  // What could not be read stays in the file as it was, so repairing it by hand brings it back.
  std::string text = readText(file());
  for (const std::string& kept :
       {std::string(R"("Odd": {"nonsense": 1})"), std::string(R"("TagA": {"int32": "5"})"), "\"Deep\": " + deep})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  text.replace(text.find(R"({"int32": "5"})"), 14, R"({"int32": 5})");
  writeText(file(), text);
  s->reloadFromDisk();
  EXPECT_EQ(s->integerForKey("TagA"), 5);
  EXPECT_FALSE(s->holdsUndecodedValue("TagA"));
  // A value set here replaces what could not be read, which is then kept beside the file.
  s->set("Odd", PlistValue::boolean(true));
  EXPECT_FALSE(s->holdsUndecodedValue("Odd"));
  ASSERT_TRUE(s->synchronize());
  EXPECT_EQ(readText(file()).find("nonsense"), std::string::npos);
  EXPECT_TRUE(openOther()->boolForKey("Odd"));
  const auto aside = namesContaining(dir(), ".corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(readText(aside[0]).find(R"("Odd": {"nonsense": 1})"), std::string::npos) << readText(aside[0]);
  EXPECT_EQ(readText(aside[0]).find("Deep"), std::string::npos) << "still in the file itself";
}

TEST_F(SettingsStoreTest, FilesThatAreNotRegularOrTooLargeAreRefused) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a link to an endless device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a file above 16 MB",
       [](const std::string& p) {
         writeText(p, plist_json::writeSettingsFile({{"A", PlistValue::boolean(true)}}));
         std::filesystem::resize_file(p, SettingsStore::kMaxFileSize + 1);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string domain = "com.example.Odd" + std::to_string(n++);
    c.make(file(domain));
    zentile_test::LogCapture log("zentile.settings.store");
    auto s = openShared(domain);
    s->registerDefaults({{"A", PlistValue::boolean(false)}});
    EXPECT_FALSE(s->boolForKey("A")) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << log.text();
    rt.advance(1.0);  // the watcher neither hangs nor warns again
    EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << log.text();
    // Our next write puts it aside, as it is, and writes a proper file.
    s->set("A", PlistValue::boolean(true));
    ASSERT_TRUE(s->synchronize()) << c.what;
    EXPECT_EQ(namesContaining(dir(), domain + ".json.corrupt-").size(), 1u) << c.what;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file(domain)))) << c.what;
    EXPECT_TRUE(openOther(domain)->boolForKey("A")) << c.what;
  }
}

TEST_F(SettingsStoreTest, TheCheckReReadsOnlyWhenTheFileChanged) {
  // A modification time a day ahead: it never looks recent, so it is not read again and again.
  writeText(file(), plist_json::writeSettingsFile({{"Tag", PlistValue::integer32(1)}}));
  const auto future = std::filesystem::last_write_time(file()) + std::chrono::hours(24);
  std::filesystem::last_write_time(file(), future);
  auto s = openShared();
  ASSERT_EQ(s->integerForKey("Tag"), 1);
  // Rewritten in place with the same size, inode and time: not looked at.
  {
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    std::string text = readText(file());
    text[text.find("1}")] = '2';
    f << text;
  }
  std::filesystem::last_write_time(file(), future);
  rt.advance(5.0);
  EXPECT_EQ(s->integerForKey("Tag"), 1);
  // Any change of size is seen.
  writeText(file(), plist_json::writeSettingsFile({{"Tag", PlistValue::integer32(33)}}));
  std::filesystem::last_write_time(file(), future);
  rt.advance(0.5);
  EXPECT_EQ(s->integerForKey("Tag"), 33);
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsLeftAsItIs) {
  const std::string text = plist_json::writeSettingsFile({{"A", PlistValue::boolean(true)}});
  std::string unreadable = file();
  writeText(file(), text);
  ::chmod(file().c_str(), 0);
  if (::access(file().c_str(), R_OK) == 0) {
    // Root reads every file; a kernel setting without read permission stands in for one.
    unreadable = "/proc/sys/vm/compact_memory";
    if (::access(unreadable.c_str(), R_OK) == 0 || !std::filesystem::exists(unreadable)) GTEST_SKIP();
    std::filesystem::remove(file());
    std::filesystem::create_symlink(unreadable, file());
  }
  zentile_test::LogCapture log("zentile.settings.store");
  auto s = openShared();
  s->registerDefaults({{"A", PlistValue::boolean(false)}});
  EXPECT_FALSE(s->boolForKey("A"));
  ASSERT_EQ(log.lines.size(), 1u) << log.text();
  EXPECT_NE(log.lines[0].find("cannot be read"), std::string::npos) << log.text();
  s->set("B", PlistValue::integer32(1));
  EXPECT_FALSE(s->synchronize());
  rt.advance(10.0);  // retried, never written over
  EXPECT_EQ(s->integerForKey("B"), 1);
  EXPECT_TRUE(namesContaining(dir(), ".corrupt-").empty());
  EXPECT_TRUE(namesContaining(dir(), ".tmp-").empty());
  if (unreadable == file()) {
    ::chmod(file().c_str(), 0600);
    EXPECT_EQ(readText(file()), text);
  } else {
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
  }
}

TEST_F(SettingsStoreTest, WithoutTheLockNothingIsWrittenAndTheWriteIsRetried) {
  const std::string outside = tmp_.path().toStdString() + "/outside";
  std::filesystem::create_directory(outside);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> block;
  };
  const Case cases[] = {
      {"the lock file is a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"the lock file links out of the folder",
       [&](const std::string& p) { std::filesystem::create_symlink(outside + "/victim", p); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string domain = "com.example.Lock" + std::to_string(n++);
    const std::string lock = file(domain) + ".lock";
    c.block(lock);
    auto s = openShared(domain);
    zentile_test::LogCapture log("zentile.settings.store");
    s->set("Kept", PlistValue::integer32(1));
    EXPECT_FALSE(s->synchronize()) << c.what;
    s->set("Later", PlistValue::integer32(2));
    EXPECT_FALSE(s->synchronize()) << c.what;
    rt.advance(5.0);
    EXPECT_FALSE(std::filesystem::exists(file(domain))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(outside + "/victim")) << c.what;
    EXPECT_EQ(s->integerForKey("Kept"), 1) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what << ": " << log.text();  // once, not at every try
    EXPECT_NE(log.text().find(lock), std::string::npos) << log.text();
    // Once the lock can be taken, a retry writes everything.
    std::filesystem::remove(lock);
    rt.advance(60.0);
    auto fresh = openOther(domain);
    EXPECT_EQ(fresh->integerForKey("Kept"), 1) << c.what;
    EXPECT_EQ(fresh->integerForKey("Later"), 2) << c.what;
  }
}

TEST_F(SettingsStoreTest, ALockHeldElsewhereNeverStopsTheMainThread) {
  auto s = openShared();
  auto other = openOther();
  ASSERT_EQ(s->set("First", PlistValue::integer32(1)), SettingsStatus::Ok);
  ASSERT_TRUE(s->synchronize());
  // Another process holds the lock, through a read-only lock file (which locks all the same).
  const std::string lock = file() + ".lock";
  ::chmod(lock.c_str(), 0400);
  int fd = ::open(lock.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  s->set("Second", PlistValue::integer32(2));
  rt.advance(0.05);
  rt.runBackground();  // the background write finds the lock taken and tries later
  EXPECT_FALSE(s->synchronize());
  other->set("Theirs", PlistValue::integer32(3));
  EXPECT_FALSE(other->synchronize());
  rt.advance(1.0);  // the file check goes on all the while
  rt.runBackground();
  EXPECT_EQ(s->integerForKey("Second"), 2);
  EXPECT_TRUE(openOther()->storedObject("Second").isNone());

  ::close(fd);
  for (int i = 0; i < 20; ++i) {
    rt.advance(0.1);
    rt.runBackground();
  }
  auto fresh = openOther();
  EXPECT_EQ(fresh->integerForKey("Second"), 2);
  EXPECT_EQ(fresh->integerForKey("Theirs"), 3);
  EXPECT_EQ(s->integerForKey("Theirs"), 3);
}

// The write as the program ends, while another program holds the lock throughout: it waits its
// moment and no longer, also on the main thread, and then leaves unwritten only what the file does
// not hold already (one released within the wait: the cross-process test). It is the last write:
// the lock let go later, nothing is tried again (what the program named lost stays what the file
// lacks), not even as the store goes; a change made after it is written as the store goes.
TEST_F(SettingsStoreTest, AtExitALockHeldElsewhereIsWaitedForAMomentAndOnlyRealChangesAreUnwritten) {
  auto s = openShared();
  ASSERT_EQ(s->set("Kept", PlistValue::integer32(1)), SettingsStatus::Ok);
  ASSERT_TRUE(s->synchronize());
  const int fd = ::open((file() + ".lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  s->set("Kept", PlistValue::integer32(1));  // the value the file holds
  s->remove("Absent");                       // a key the file never held
  s->set("Changed", PlistValue::integer32(2));
  const double before = rt.uptime();
  EXPECT_FALSE(s->synchronizeAtExit());
  EXPECT_NEAR(rt.uptime() - before, SettingsStore::kExitLockWait, 0.01);
  EXPECT_EQ(s->unwrittenKeys(), std::vector<std::string>{"Changed"});
  EXPECT_FALSE(s->writesFail()) << "another program's lock is no failure of the folder";

  ::close(fd);
  rt.advance(1.0);
  EXPECT_EQ(openOther()->integerForKey("Changed"), 0);
  s.reset();
  EXPECT_EQ(openOther()->integerForKey("Changed"), 0);

  auto again = openShared();
  EXPECT_TRUE(again->synchronizeAtExit(0));
  again->set("Later", PlistValue::integer32(4));
  again.reset();
  EXPECT_EQ(openOther()->integerForKey("Later"), 4);
}

TEST_F(SettingsStoreTest, ALinkedDomainFileIsWrittenThroughToItsTarget) {
  const std::string dotfiles = dir() + "/dotfiles";
  std::filesystem::create_directory(dotfiles);
  const std::string target = dotfiles + "/zentile.json";
  writeText(target, plist_json::writeSettingsFile({{"A", PlistValue::integer32(1)}}));
  std::filesystem::create_symlink(target, file());
  auto s = openShared();
  EXPECT_EQ(s->integerForKey("A"), 1);
  s->set("B", PlistValue::integer32(2));
  ASSERT_TRUE(s->synchronize());
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
  EXPECT_EQ(std::filesystem::read_symlink(file()), target);
  auto values = plist_json::readSettingsFile(readText(target));
  ASSERT_TRUE(values);
  EXPECT_EQ(values->at("B").toInt(), 2);
  EXPECT_TRUE(namesContaining(dotfiles, ".tmp-").empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file() + ".lock")));

  // The other program's write lands in the target's folder, which is watched too.
  auto other = openOther();
  other->set("A", PlistValue::integer32(5));
  ASSERT_TRUE(other->synchronize());
  rt.drain();
  EXPECT_EQ(s->integerForKey("A"), 5);
}

TEST_F(SettingsStoreTest, OnlyThisDomainsDeadTemporaryFilesAreRemoved) {
  // No process has a pid above the kernel's limit (4194304 at most), so these writers are dead.
  const std::vector<std::string> others = {"a.json.tmp-4194305.json", "a.json.tmp-4194305-1.json",
                                           "a.json.tmp-4194305-x", "a.json.tmp-4194305-1-2"};
  for (const auto& name : others) writeText(dir() + "/" + name, "another domain's file");
  writeText(dir() + "/a.json.tmp-4194305-7", "a dead writer's temporary file");
  auto s = openShared("a");
  ASSERT_TRUE(s);
  EXPECT_FALSE(std::filesystem::exists(dir() + "/a.json.tmp-4194305-7"));
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir() + "/" + name)) << name;
}

TEST_F(SettingsStoreTest, AFolderOtherUsersCanWriteIsNotUsed) {
  for (mode_t mode : {0777, 01777, 0757}) {
    const std::string shared = dir() + "/shared" + std::to_string(mode);
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), mode);
    zentile_test::LogCapture log("zentile.settings.store");
    SettingsStore::Options o;
    o.directory = shared;
    auto s = SettingsStore::open("com.example.Test", o);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->set("A", PlistValue::integer32(1)), SettingsStatus::Ok);
    EXPECT_EQ(s->integerForKey("A"), 1);  // in memory all the same
    EXPECT_FALSE(s->synchronize());
    rt.advance(5.0);
    EXPECT_TRUE(std::filesystem::is_empty(shared)) << std::oct << mode;
    EXPECT_EQ(log.lines.size(), 1u) << log.text();
  }
}

TEST_F(SettingsStoreTest, PendingChangesSurviveAReloadAndTheStoreWritesOnDestruction) {
  auto s = openOther();
  auto other = openOther();
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);  // hold the scheduled write back
  s->set("Mine", PlistValue::integer32(1));
  other->set("Theirs", PlistValue::integer32(2));
  ASSERT_TRUE(other->synchronize());
  s->reloadFromDisk();
  EXPECT_EQ(s->storedObject("Mine").toInt(), 1);  // not lost to the file that lacks it
  EXPECT_EQ(s->storedObject("Theirs").toInt(), 2);
  s.reset();  // writes what is pending
  rt.runBackground();
  auto fresh = openOther();
  EXPECT_EQ(fresh->storedObject("Mine").toInt(), 1);
  EXPECT_EQ(fresh->storedObject("Theirs").toInt(), 2);
}

TEST(SettingsStoreDirectoryTest, ConfigurationFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/config", "/home/u", "/x/config/Zentile"},
      {nullptr, "/home/u", "/home/u/.config/Zentile"},
      {"", "/home/u", "/home/u/.config/Zentile"},
      {"relative/config", "/home/u", "/home/u/.config/Zentile"},  // only an absolute path counts
      {nullptr, nullptr, nullptr},                                // neither: the account's home, never a shared folder
      {nullptr, "", nullptr},
  };
  std::string savedXdg = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  std::string savedHome = qEnvironmentVariable("HOME").toStdString();
  for (const Case& c : cases) {
    if (c.xdg) qputenv("XDG_CONFIG_HOME", c.xdg);
    else qunsetenv("XDG_CONFIG_HOME");
    if (c.home) qputenv("HOME", c.home);
    else qunsetenv("HOME");
    const std::string expected =
        c.expected ? c.expected : std::string(::getpwuid(::getuid())->pw_dir) + "/.config/Zentile";
    EXPECT_EQ(SettingsStore::directory(), expected) << (c.xdg ? c.xdg : "(unset)");
  }
  SettingsStore::setDirectory("/tests/dir");
  EXPECT_EQ(SettingsStore::directory(), "/tests/dir");
  SettingsStore::setDirectory("");
  if (hadXdg) qputenv("XDG_CONFIG_HOME", savedXdg.c_str());
  else qunsetenv("XDG_CONFIG_HOME");
  qputenv("HOME", savedHome.c_str());
}

}  // namespace
}  // namespace platform
